// Memory streams.
// Depends on: z_zone (stream records and write buffers), i_system (I_Error).

#include "memio.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "i_system.h"
#include "z_zone.h"

// Largest data a write stream may hold. Zone block sizes and the position
// are 32-bit; doubling from below this stays under 1 GiB.
static constexpr int64_t kMaxWriteBuffer = int64_t{1} << 29;

// Shared start of both kinds of stream. Every field is set here because nothing in this file
// relies on the zone handing out cleared memory; the openers then fill in buf and the sizes.
static memfile_t *NewStream(memfile_mode_t mode)
{
    auto *stream = static_cast<memfile_t *>(Z_Malloc(sizeof(memfile_t), PU_STATIC, nullptr));
    stream->buf = nullptr;
    stream->buflen = 0;
    stream->alloced = 0;
    stream->position = 0;
    stream->mode = mode;
    return stream;
}

memfile_t *mem_open_read(const void *bytes, size_t length)
{
    memfile_t *stream = NewStream(MODE_READ);
    // A read stream never writes through buf.
    stream->buf = static_cast<uint8_t *>(const_cast<void *>(bytes));
    stream->buflen = static_cast<int64_t>(length);
    return stream;
}

memfile_t *mem_open_write(size_t initial_size)
{
    if (initial_size == 0)
    {
        // Growth works by doubling, and doubling zero would loop forever in mem_fwrite, so the
        // capacity is at least 1.
        initial_size = 1;
    }
    if (initial_size > static_cast<size_t>(kMaxWriteBuffer))
    {
        I_Error("mem_open_write: buffer of %zu bytes is too large", initial_size);
    }
    memfile_t *stream = NewStream(MODE_WRITE);
    stream->alloced = static_cast<int64_t>(initial_size);
    stream->buf = static_cast<uint8_t *>(Z_Malloc(initial_size, PU_STATIC, nullptr));
    return stream;
}

size_t mem_fread(void *dest, size_t size, size_t count, memfile_t *stream)
{
    if (stream->mode != MODE_READ)
    {
        printf("not a read stream\n");
        return 0;
    }
    if (size == 0)
    {
        return 0;
    }

    // The position may have been set directly past the data.
    uint64_t left = static_cast<uint64_t>(stream->buflen) > stream->position
                        ? static_cast<uint64_t>(stream->buflen) - stream->position
                        : 0;
    // Dividing instead of multiplying keeps a huge count from overflowing. With 10 bytes left and
    // items of 4, a request for 5 items becomes 2, and the last 2 bytes stay unread.
    if (count > left / size)
    {
        count = static_cast<size_t>(left / size);
    }
    if (count > 0)
    {
        memcpy(dest, stream->buf + stream->position, size * count);
        stream->position += static_cast<uint32_t>(size * count);
    }
    return count;
}

size_t mem_fwrite(const void *source, size_t size, size_t count, memfile_t *stream)
{
    if (stream->mode != MODE_WRITE)
    {
        return 0;
    }
    // Checked before multiplying, since a wrapped product would pass the size limit below with far
    // too few bytes.
    if (size != 0 && count > SIZE_MAX / size)
    {
        I_Error("mem_fwrite: %zu items of %zu bytes is too much", count, size);
    }
    uint64_t bytes = static_cast<uint64_t>(size) * count;
    uint64_t end = stream->position + bytes;
    // bytes is tested by itself as well because position + bytes can wrap in 64 bits and leave a
    // small end.
    if (bytes > static_cast<uint64_t>(kMaxWriteBuffer) || end > static_cast<uint64_t>(kMaxWriteBuffer))
    {
        I_Error("mem_fwrite: memory stream would grow beyond %lli bytes",
                static_cast<long long>(kMaxWriteBuffer));
    }

    if (end > static_cast<uint64_t>(stream->alloced))
    {
        // Doubles until the write fits: from 1024 with end at 3000 it goes through 2048 to 4096.
        // The old buffer is freed only after its contents are copied.
        int64_t alloced = stream->alloced;
        while (static_cast<uint64_t>(alloced) < end)
        {
            alloced *= 2;
        }
        auto *buf = static_cast<uint8_t *>(Z_Malloc(static_cast<size_t>(alloced), PU_STATIC, nullptr));
        memcpy(buf, stream->buf, static_cast<size_t>(stream->alloced));
        Z_Free(stream->buf);
        stream->buf = buf;
        stream->alloced = alloced;
    }

    if (bytes > 0)
    {
        memcpy(stream->buf + stream->position, source, static_cast<size_t>(bytes));
    }
    stream->position = static_cast<uint32_t>(end);
    // Only a write past the old end extends the data. After 100 bytes, a seek to 10 and a write of
    // 4, position is 14 and buflen is still 100.
    if (static_cast<int64_t>(end) > stream->buflen)
    {
        stream->buflen = static_cast<int64_t>(end);
    }
    return count;
}

void mem_fputs(const char *text, memfile_t *stream)
{
    if (text == nullptr || stream->mode != MODE_WRITE)
    {
        return;
    }
    mem_fwrite(text, 1, strlen(text), stream);
}

int mem_seek(memfile_t *stream, uint32_t position)
{
    // A position equal to buflen is accepted, so a write stream can return to its end and append.
    if (position > stream->buflen)
    {
        printf("Error seeking to %u\n", position);
        return -1;
    }
    stream->position = position;
    return 0;
}

uint32_t mem_tell(const memfile_t *stream)
{
    return stream->position;
}

// For a write stream the pointer holds only until a write makes the buffer grow or the stream is
// closed, as both free the old block.
void mem_buffer(const memfile_t *stream, void **buffer, size_t *length)
{
    *buffer = stream->buf;
    *length = static_cast<size_t>(stream->buflen);
}

void mem_close(memfile_t *stream)
{
    // A read stream's bytes belong to the caller, so only a write stream's buffer goes back to the
    // zone.
    if (stream->mode == MODE_WRITE)
    {
        Z_Free(stream->buf);
    }
    Z_Free(stream);
}
