// Logs written line by line while the program runs (the network debug log,
// Mirel's debug file). Unlike the files of the atomic writer they are not
// replaced in one step at the end, but they are opened under the same
// rules: symbolic links are followed only as M_ResolveLinks follows them,
// and what the name leads to must be a regular file that may be written or
// a character device (the terminal, /dev/null); a name of the program's own
// output or error stream ("/dev/stderr") writes to that stream, whatever it
// is; any other named pipe is refused without waiting on it.
// Depends on: m_atomic.h (the rule for links), POSIX file calls.
#pragma once

#include <cstdio>
#include <string>

// Opens path for writing from its start (made when missing, else emptied;
// a device or the program's own stream is not emptied). Null, with the
// reason in why in the words the atomic writer uses, when a link on the way
// is not followed, the file is a named pipe, neither a regular file nor a
// character device, read-only, or cannot be opened; nothing is printed then.
FILE *M_OpenLogFile(const char *path, std::string *why);
