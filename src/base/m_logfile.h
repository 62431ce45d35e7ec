// Logs written line by line while the program runs (the network debug log,
// Mirel's debug file). Unlike the files of the atomic writer they are not
// replaced in one step at the end, but they are opened under the same
// rules: symbolic links are followed only as M_ResolveLinks follows them,
// and what the name leads to must be a regular file that may be written;
// a pipe or a device is refused without waiting on it.
// Depends on: m_atomic.h (the rule for links), POSIX file calls.
#pragma once

#include <cstdio>
#include <string>

// Opens path for writing from its start (made when missing, else
// emptied). Null, with the reason in why in the words the atomic writer
// uses, when a link on the way is not followed, the file is not a regular
// file or is read-only, or it cannot be opened; nothing is printed then.
FILE *M_OpenLogFile(const char *path, std::string *why);
