// Memory streams: file-like reading from bytes in memory and writing into a
// buffer that grows as needed.
#pragma once

#include <cstddef>
#include <cstdint>

enum memfile_mode_t : int32_t
{
    MODE_READ = 0,
    MODE_WRITE = 1,
};

// Kept in the zone (static tag).
struct memfile_t
{
    uint8_t *buf;
    int64_t buflen;     // valid bytes
    int64_t alloced;    // size of a write stream's buffer
    uint32_t position;  // offset of the next read or write
    memfile_mode_t mode;
};

// A read stream over the caller's bytes, which are neither copied nor owned
// and must outlive the stream.
memfile_t *mem_open_read(const void *bytes, size_t length);
// A write stream with a zone buffer owned by the stream, doubling as needed.
memfile_t *mem_open_write(size_t initial_size = 1024);

// Number of whole items read (at most the whole items left); 0 for a write
// stream or a zero item size.
size_t mem_fread(void *dest, size_t size, size_t count, memfile_t *stream);
// count, or 0 when nothing can be written (a read stream).
size_t mem_fwrite(const void *source, size_t size, size_t count, memfile_t *stream);
// Writes text without its terminator; null text or a read stream: nothing.
void mem_fputs(const char *text, memfile_t *stream);

// Moves to position from the start: 0, or -1 (with a message) when the
// position lies beyond the data.
int mem_seek(memfile_t *stream, uint32_t position);
uint32_t mem_tell(const memfile_t *stream);

// The stream's bytes and their count; they stay owned by the stream.
void mem_buffer(const memfile_t *stream, void **buffer, size_t *length);

// Frees a write stream's buffer, then the stream.
void mem_close(memfile_t *stream);
