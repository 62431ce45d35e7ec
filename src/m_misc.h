// String, path and file helpers. The allocating helpers never return null:
// a failed allocation ends the program with a fixed message.
#pragma once

#include <cstddef>

char *M_StringDuplicate(const char *text);
// Pointer just after the last '/', or path itself.
const char *M_BaseName(const char *path);
// Heap copy of path up to its last '/'; "." without one.
char *M_DirName(const char *path);
