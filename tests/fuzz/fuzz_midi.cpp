// Fuzzes the MIDI file reader: every input is parsed; an accepted file is
// walked through a cursor on each track (with a rewind) and its tick
// timing read, then freed. Refusals only print their messages.
//
// An input whose first byte is even is parsed as it stands. Otherwise the
// rest is wrapped in a file so that the fuzzer works on events: two bytes
// of time division, then tracks separated by the byte 0xF5; bit 1 of the
// first byte closes each track with an end-of-track event, bit 2 gives the
// chunks a wrong length, bit 3 makes the header say format 2.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <string>
#include <vector>

#include "midi_writer.h"
#include "midifile.h"
#include "z_zone.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = false;
    if (!ready)
    {
        Z_Init();
        ready = true;
    }

    std::string bytes(reinterpret_cast<const char *>(data), size);
    if (size >= 3 && (data[0] & 1))
    {
        const uint8_t control = data[0];
        const uint16_t division = static_cast<uint16_t>((data[1] << 8) | data[2]);
        std::vector<MidiTrack> tracks;
        std::vector<uint32_t> lengths;
        size_t start = 3;
        while (start <= bytes.size() && tracks.size() < 16)
        {
            size_t end = bytes.find('\xF5', start);
            if (end == std::string::npos)
            {
                end = bytes.size();
            }
            MidiTrack track;
            track.Raw(bytes.substr(start, end - start));
            if (control & 2)
            {
                track.End();
            }
            lengths.push_back(control & 4 ? static_cast<uint32_t>(end - start) / 2 : 
                                            static_cast<uint32_t>(track.bytes().size()));
            tracks.push_back(track);
            start = end + 1;
        }
        bytes = MidiFile(control & 8 ? 2 : 1, division, tracks, lengths);
    }
    midi_file_t *file = MIDI_LoadFileFromData(bytes.data(), bytes.size());
    if (file == nullptr)
    {
        return 0;
    }
    uint64_t sum = MIDI_TicksPerBeat(file);
    for (uint32_t t = 0; t < MIDI_NumTracks(file); ++t)
    {
        midi_track_cursor_t *cursor = MIDI_OpenTrackCursor(file, t);
        for (int pass = 0; pass < 2; ++pass)
        {
            while (const midi_event_t *event = MIDI_CursorNextEvent(cursor))
            {
                sum += event->delta_time + event->param1 + event->length;
                if (event->length > 0)
                {
                    sum += event->data[event->length - 1];
                }
                sum += MIDI_CursorDelay(cursor);
            }
            MIDI_RewindCursor(cursor);
        }
        MIDI_CloseCursor(cursor);
    }
    MIDI_FreeFile(file);
    return sum == 1 ? 1 : 0;
}
