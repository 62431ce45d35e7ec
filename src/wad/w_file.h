// WAD file access: the class through which every WAD or single-lump file is
// opened, read and closed. The only class opens files through stdio and
// reads lumps with pread on the stream's descriptor; files are never
// mapped into memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct wad_file_class_t;

// One opened file, allocated in the zone with the static tag.
struct wad_file_t
{
    const wad_file_class_t *file_class;  // the class that opened it
    uint8_t *mapped;                     // memory image of the file; always null here
    int32_t length;                      // file length in bytes, measured at open
    char *path;                          // private copy of the path as opened
    FILE *fstream;                       // the open stream
};

struct wad_file_class_t
{
    // New file record, or null when the file cannot be opened.
    wad_file_t *(*OpenFile)(const char *path);
    void (*CloseFile)(wad_file_t *file);
    // Reads up to length bytes at offset; returns the number read.
    size_t (*Read)(wad_file_t *file, unsigned int offset, void *buffer, size_t length);
};

extern const wad_file_class_t stdc_wad_file;

// The three operations through the class that opened (or will open) the file.
wad_file_t *W_OpenFile(const char *path);
void W_CloseFile(wad_file_t *file);
// Why the last W_OpenFile that failed did so ("it is not a regular file",
// the system's text), or null when the file does not exist.
const char *W_OpenFailure();
size_t W_Read(wad_file_t *file, unsigned int offset, void *buffer, size_t length);
