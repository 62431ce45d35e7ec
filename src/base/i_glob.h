// Directory globbing: an iterator over the files of one folder whose names
// match any of a list of wildcard patterns ('*' any run of characters, '?'
// any one character). Sub-folders are never entered nor returned.
#pragma once

// Compare names ignoring case.
constexpr int GLOB_FLAG_NOCASE = 1;
// Return the matches sorted (byte order, or ignoring case with the flag above).
constexpr int GLOB_FLAG_SORTED = 2;

struct glob_s;
using glob_t = glob_s;

// Opens folder and returns an iterator over the files matching any of the
// patterns, given as further arguments ended by a null pointer; null when the
// folder cannot be opened.
glob_t *I_StartMultiGlob(const char *folder, int flags, const char *pattern, ...)
    __attribute__((sentinel));

// Next matching path ("folder/name"), or null at the end and for a null
// iterator. Unsorted, the string is valid until the next call; sorted, until
// I_EndGlob. Either way it belongs to the iterator.
const char *I_NextGlob(glob_t *glob);

// Frees the iterator and everything it returned; null is ignored.
void I_EndGlob(glob_t *glob);
