// Fuzzes the MUS to MIDI converter.
//
// Each input is converted as a MUS lump. A conversion that succeeds must
// give a well-formed format-0 MIDI file: the fixed header, a track length
// that counts exactly the bytes after it, and a track of events that the
// MIDI rules can walk (delta times of at most five bytes, channel events
// with data bytes below 0x80, one end-of-track event at the very end).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "m_argv.h"
#include "memio.h"
#include "mus2mid.h"
#include "z_zone.h"

namespace
{

void Check(bool condition)
{
    if (!condition)
    {
        abort();
    }
}

uint32_t Be32(const uint8_t *p)
{
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void CheckMidi(const uint8_t *midi, size_t length)
{
    static constexpr uint8_t header[18] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0,
                                           0,   1,   0,   0x46, 'M', 'T', 'r', 'k'};
    Check(length >= 22 && memcmp(midi, header, sizeof(header)) == 0);
    Check(Be32(midi + 18) == length - 22);

    size_t pos = 22;
    bool ended = false;
    while (pos < length)
    {
        Check(!ended);
        int vlq = 0;
        while (midi[pos] & 0x80)
        {
            ++pos;
            Check(++vlq < 5 && pos < length);
        }
        ++pos;
        Check(pos < length);
        const uint8_t status = midi[pos++];
        size_t data = 0;
        switch (status & 0xF0)
        {
        case 0x80: case 0x90: case 0xB0: case 0xE0:
            data = 2;
            break;
        case 0xC0:
            data = 1;
            break;
        default:
            Check(status == 0xFF && pos + 2 == length && midi[pos] == 0x2F && midi[pos + 1] == 0);
            ended = true;
            data = 2;
            break;
        }
        Check(pos + data <= length);
        for (size_t i = 0; i < data && !ended; ++i)
        {
            Check(midi[pos + i] < 0x80);
        }
        pos += data;
    }
    Check(ended);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = false;
    if (!ready)
    {
        static char *args[] = {const_cast<char *>("fuzz"), const_cast<char *>("-nogui"), nullptr};
        myargc = 2;
        myargv = args;
        Z_Init();
        ready = true;
    }

    memfile_t *in = mem_open_read(data, size);
    memfile_t *out = mem_open_write(1024);
    if (mus2mid(in, out) == 0)
    {
        void *bytes;
        size_t length;
        mem_buffer(out, &bytes, &length);
        CheckMidi(static_cast<const uint8_t *>(bytes), length);
    }
    mem_close(in);
    mem_close(out);
    return 0;
}
