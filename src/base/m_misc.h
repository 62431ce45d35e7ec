// String, path and file helpers. The allocating helpers never return null:
// a failed allocation ends the program with a fixed message. Paths use '/'
// as their only separator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Heap copy (malloc) of text.
char *M_StringDuplicate(const char *text);

// Copies at most size - 1 characters into dest (size at least 1) and always
// terminates; true when the whole of src fitted.
bool M_StringCopy(char *dest, const char *src, size_t size);

// New heap string holding all the arguments in order; the list ends with a
// null pointer.
char *M_StringJoin(const char *first, ...) __attribute__((sentinel));

// New heap string with every occurrence of needle (not empty), found left to
// right without overlapping, replaced by replacement.
char *M_StringReplace(const char *haystack, const char *needle, const char *replacement);

// True when text ends with suffix, compared with case.
bool M_StringEndsWith(const char *text, const char *suffix);

// First occurrence of needle in haystack ignoring case, or null.
const char *M_StrCaseStr(const char *haystack, const char *needle);
inline char *M_StrCaseStr(char *haystack, const char *needle)
{
    return const_cast<char *>(M_StrCaseStr(static_cast<const char *>(haystack), needle));
}

// Upper-cases text in place, byte by byte.
void M_ForceUppercase(char *text);

// Pointer just after the last '/', or path itself.
const char *M_BaseName(const char *path);
// Heap copy of path up to its last '/'; "." without one; "" for "/name".
char *M_DirName(const char *path);

// Heap copy of the first spelling of path that exists: as given, then the
// file-name part in lower case, upper case, upper case with a lower-case
// extension, and capitalised, then any entry of its folder equal to it
// without case (the first in byte order). A directory counts as found.
// Null when none.
char *M_FileCaseExists(const char *path);

// Opens path for reading when it is a regular file (a stream in binary
// mode). A named pipe, device or folder is refused without waiting for a
// writer, so that no file name can hold up the engine. Null when the file
// is not opened, with errno set (ENOENT: it does not exist) and, when why
// is not null, *why set to the reason ("it is not a regular file", "it is
// a symbolic link to X: " and the system's text, or the system's text).
FILE *M_OpenRegularFile(const char *path, const char **why = nullptr);

// False only when nothing of that name is there (not even a broken link):
// a name that may be a file or something else is looked up as a file only
// when it is taken.
bool M_NameTaken(const char *path);

// Reads a whole file into a new zone block (static tag) of length + 1 bytes
// ending in a zero byte, stores it in *buffer and returns the length. A file
// that cannot be opened or read completely is fatal.
int M_ReadFile(const char *path, uint8_t **buffer);

// Growable arrays: the array is a pointer to element 0; the 8 bytes before it
// hold the capacity and the count. A null pointer is an empty array. Callers
// keep the count; M_ArrayGrow adds n slots of capacity and returns the
// (possibly moved) array.
struct m_array_header_t
{
    int32_t capacity;
    int32_t count;
};

void *M_ArrayGrow(void *array, size_t element_size, int n);

inline m_array_header_t *M_ArrayHeader(void *array)
{
    return static_cast<m_array_header_t *>(array) - 1;
}
inline int M_ArrayCapacity(const void *array)
{
    return array == nullptr ? 0 : (static_cast<const m_array_header_t *>(array) - 1)->capacity;
}
inline int M_ArrayCount(const void *array)
{
    return array == nullptr ? 0 : (static_cast<const m_array_header_t *>(array) - 1)->count;
}
// Frees the array's storage; a null array is ignored.
void M_ArrayFree(void *array);

// snprintf that always terminates; returns the characters stored: 0 when size
// is 0, the full length when it fitted, size - 1 when the output was cut.
int M_snprintf(char *buffer, size_t size, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
