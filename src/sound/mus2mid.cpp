// MUS to MIDI conversion.
// MUS: a 14-byte little-endian header ("MUS" 0x1A, score length, score
// start, channel and instrument counts), then events: a descriptor byte
// (bit 7 a delay follows, bits 4..6 the type, bits 0..3 the MUS channel),
// the type's data bytes and the optional variable-length delay in ticks.
// MIDI output: one track, 70 ticks per beat and no tempo event, so the
// player's default 120 beats per minute gives the MUS rate of 140 Hz.
// Depends on: memio.

#include "mus2mid.h"

#include <cstdint>
#include <cstring>

namespace
{

enum mus_event_t
{
    MUS_RELEASE_KEY = 0x00,
    MUS_PRESS_KEY = 0x10,
    MUS_PITCH_WHEEL = 0x20,
    MUS_SYSTEM_EVENT = 0x30,
    MUS_CHANGE_CONTROLLER = 0x40,
    MUS_MEASURE_END = 0x50,
    MUS_SCORE_END = 0x60,
    MUS_UNUSED = 0x70,
};

enum midi_event_t
{
    MIDI_RELEASE_KEY = 0x80,
    MIDI_PRESS_KEY = 0x90,
    MIDI_CHANGE_CONTROLLER = 0xB0,
    MIDI_CHANGE_PATCH = 0xC0,
    MIDI_PITCH_WHEEL = 0xE0,
};

constexpr int NUM_CHANNELS = 16;
constexpr int MUS_PERCUSSION_CHAN = 15;
constexpr int MIDI_PERCUSSION_CHAN = 9;
constexpr int MIDI_TRACKLENGTH_OFFSET = 18;
constexpr uint8_t MIDI_ALL_NOTES_OFF = 0x7B;

// MUS controller number to MIDI controller; MUS controller 0 is a program
// change and has no entry of its own.
constexpr uint8_t controller_map[15] = {
    0x00, 0x20, 0x01, 0x07, 0x0A, 0x0B, 0x5B, 0x5D, 0x40, 0x43, 0x78, 0x7B, 0x7E, 0x7F, 0x79,
};

constexpr uint8_t midi_header[22] = {
    'M', 'T', 'h', 'd',
    0x00, 0x00, 0x00, 0x06,  // header size
    0x00, 0x00,              // format 0: one track
    0x00, 0x01,              // one track
    0x00, 0x46,              // 70 ticks per beat
    'M', 'T', 'r', 'k',
    0x00, 0x00, 0x00, 0x00,  // track length, filled in at the end
};

// Each MIDI channel's last velocity; kept from one song to the next.
uint8_t channel_velocities[NUM_CHANNELS] = {
    127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127,
};

// State of one conversion.
struct converter_t
{
    memfile_t *out;
    uint32_t queued_time;  // delay since the last event written
    uint32_t track_size;   // track bytes written so far
    int channel_map[NUM_CHANNELS];
};

bool WriteBytes(converter_t &c, const uint8_t *bytes, size_t count)
{
    if (mem_fwrite(bytes, 1, count, c.out) != count)
    {
        return false;
    }
    c.track_size += static_cast<uint32_t>(count);
    return true;
}

// The pending delay as a variable-length quantity: 7-bit groups, most
// significant first, bit 7 set on all but the last.
bool WriteTime(converter_t &c)
{
    uint32_t time = c.queued_time;
    uint8_t groups[5];
    int n = 0;
    do
    {
        groups[n++] = static_cast<uint8_t>(time & 0x7F);
        time >>= 7;
    } while (time != 0);

    uint8_t bytes[5];
    for (int i = 0; i < n; ++i)
    {
        bytes[i] = groups[n - 1 - i] | (i < n - 1 ? 0x80 : 0x00);
    }
    c.queued_time = 0;
    return WriteBytes(c, bytes, static_cast<size_t>(n));
}

bool WriteEvent(converter_t &c, const uint8_t *bytes, size_t count)
{
    return WriteTime(c) && WriteBytes(c, bytes, count);
}

bool WriteController(converter_t &c, int channel, uint8_t controller, uint8_t value)
{
    // Values above 127 are not valid MIDI data bytes.
    const uint8_t bytes[3] = {static_cast<uint8_t>(MIDI_CHANGE_CONTROLLER | channel),
                              static_cast<uint8_t>(controller & 0x7F),
                              static_cast<uint8_t>(value & 0x80 ? 0x7F : value)};
    return WriteEvent(c, bytes, 3);
}

// The next free MIDI channel: one above the highest in use, skipping the
// percussion channel.
int AllocateMIDIChannel(const converter_t &c)
{
    int highest = -1;
    for (int mapped : c.channel_map)
    {
        if (mapped > highest)
        {
            highest = mapped;
        }
    }
    int result = highest + 1;
    if (result == MIDI_PERCUSSION_CHAN)
    {
        ++result;
    }
    return result;
}

// The MIDI channel of a MUS channel; a first use assigns one and silences
// it. Returns -1 when the silencing event cannot be written.
int GetMIDIChannel(converter_t &c, int mus_channel)
{
    if (mus_channel == MUS_PERCUSSION_CHAN)
    {
        return MIDI_PERCUSSION_CHAN;
    }
    if (c.channel_map[mus_channel] == -1)
    {
        c.channel_map[mus_channel] = AllocateMIDIChannel(c);
        if (!WriteController(c, c.channel_map[mus_channel], MIDI_ALL_NOTES_OFF, 0))
        {
            return -1;
        }
    }
    return c.channel_map[mus_channel];
}

bool ReadByte(memfile_t *in, uint8_t *value)
{
    return mem_fread(value, 1, 1, in) == 1;
}

uint16_t Le16(const uint8_t *p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

void MUS_ResetVelocities()
{
    memset(channel_velocities, 127, sizeof(channel_velocities));
}

int mus2mid(memfile_t *musinput, memfile_t *midioutput)
{
    converter_t c = {};
    c.out = midioutput;
    for (int &mapped : c.channel_map)
    {
        mapped = -1;
    }

    uint8_t header[14];
    if (mem_fread(header, 1, sizeof(header), musinput) != sizeof(header))
    {
        return 1;
    }
    if (memcmp(header, "MUS\x1a", 4) != 0)
    {
        return 1;
    }
    // A score start past the data fails the conversion without a word of
    // its own: the music module names the song's lump with the reason.
    const uint16_t score_start = Le16(header + 6);
    if (score_start > musinput->buflen || mem_seek(musinput, score_start) != 0)
    {
        return 1;
    }

    if (mem_fwrite(midi_header, 1, sizeof(midi_header), midioutput) != sizeof(midi_header))
    {
        return 1;
    }

    for (;;)
    {
        uint8_t descriptor;
        if (!ReadByte(musinput, &descriptor))
        {
            return 1;
        }
        const int channel = GetMIDIChannel(c, descriptor & 0x0F);
        if (channel < 0)
        {
            return 1;
        }
        const uint8_t status_channel = static_cast<uint8_t>(channel);

        uint8_t a;
        uint8_t b;
        switch (descriptor & 0x70)
        {
        case MUS_RELEASE_KEY:
        {
            if (!ReadByte(musinput, &a))
            {
                return 1;
            }
            const uint8_t bytes[3] = {static_cast<uint8_t>(MIDI_RELEASE_KEY | status_channel),
                                      static_cast<uint8_t>(a & 0x7F), 0};
            if (!WriteEvent(c, bytes, 3))
            {
                return 1;
            }
            break;
        }
        case MUS_PRESS_KEY:
        {
            if (!ReadByte(musinput, &a))
            {
                return 1;
            }
            if (a & 0x80)
            {
                if (!ReadByte(musinput, &b))
                {
                    return 1;
                }
                channel_velocities[channel] = b & 0x7F;
            }
            const uint8_t bytes[3] = {static_cast<uint8_t>(MIDI_PRESS_KEY | status_channel),
                                      static_cast<uint8_t>(a & 0x7F), channel_velocities[channel]};
            if (!WriteEvent(c, bytes, 3))
            {
                return 1;
            }
            break;
        }
        case MUS_PITCH_WHEEL:
        {
            if (!ReadByte(musinput, &a))
            {
                return 1;
            }
            // 8 bits of MUS bend become the top of MIDI's 14 bits.
            const unsigned wheel = static_cast<unsigned>(a) * 64u;
            const uint8_t bytes[3] = {static_cast<uint8_t>(MIDI_PITCH_WHEEL | status_channel),
                                      static_cast<uint8_t>(wheel & 0x7F),
                                      static_cast<uint8_t>((wheel >> 7) & 0x7F)};
            if (!WriteEvent(c, bytes, 3))
            {
                return 1;
            }
            break;
        }
        case MUS_SYSTEM_EVENT:
            if (!ReadByte(musinput, &a) || a < 10 || a > 14)
            {
                return 1;
            }
            if (!WriteController(c, channel, controller_map[a], 0))
            {
                return 1;
            }
            break;
        case MUS_CHANGE_CONTROLLER:
            if (!ReadByte(musinput, &a) || !ReadByte(musinput, &b))
            {
                return 1;
            }
            if (a == 0)
            {
                const uint8_t bytes[2] = {static_cast<uint8_t>(MIDI_CHANGE_PATCH | status_channel),
                                          static_cast<uint8_t>(b & 0x7F)};
                if (!WriteEvent(c, bytes, 2))
                {
                    return 1;
                }
            }
            else if (a > 9 || !WriteController(c, channel, controller_map[a], b))
            {
                return 1;
            }
            break;
        case MUS_SCORE_END:
        {
            static constexpr uint8_t end_track[3] = {0xFF, 0x2F, 0x00};
            if (!WriteEvent(c, end_track, 3))
            {
                return 1;
            }
            if (mem_seek(midioutput, MIDI_TRACKLENGTH_OFFSET) != 0)
            {
                return 1;
            }
            const uint32_t size = c.track_size;
            const uint8_t length[4] = {static_cast<uint8_t>(size >> 24),
                                       static_cast<uint8_t>(size >> 16),
                                       static_cast<uint8_t>(size >> 8),
                                       static_cast<uint8_t>(size)};
            return mem_fwrite(length, 1, 4, midioutput) == 4 ? 0 : 1;
        }
        default:  // measure end and the unused type are not valid here
            return 1;
        }

        if (descriptor & 0x80)
        {
            uint32_t delay = 0;
            uint8_t working;
            do
            {
                if (!ReadByte(musinput, &working))
                {
                    return 1;
                }
                delay = delay * 128u + (working & 0x7Fu);
            } while (working & 0x80);
            c.queued_time += delay;
        }
    }
}
