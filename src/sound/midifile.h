// The MIDI file reader: a standard MIDI file held in memory becomes a
// midi_file_t, its header and per track an array of decoded events, which
// the OPL music player walks with track cursors. Nothing refers back into
// the input bytes, so the caller may release them as soon as loading
// returns.
// Depends on: memio (the read stream).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum midi_event_type_t : uint32_t
{
    MIDI_EVENT_NOTE_OFF = 0x80,
    MIDI_EVENT_NOTE_ON = 0x90,
    MIDI_EVENT_AFTERTOUCH = 0xA0,
    MIDI_EVENT_CONTROLLER = 0xB0,
    MIDI_EVENT_PROGRAM_CHANGE = 0xC0,
    MIDI_EVENT_CHAN_AFTERTOUCH = 0xD0,
    MIDI_EVENT_PITCH_BEND = 0xE0,
    MIDI_EVENT_SYSEX = 0xF0,
    MIDI_EVENT_SYSEX_SPLIT = 0xF7,
    MIDI_EVENT_META = 0xFF,
};

constexpr uint32_t MIDI_META_END_OF_TRACK = 0x2F;
constexpr uint32_t MIDI_META_SET_TEMPO = 0x51;

constexpr uint32_t MIDI_CONTROLLER_VOLUME = 7;
constexpr uint32_t MIDI_CONTROLLER_PAN = 10;
constexpr uint32_t MIDI_CONTROLLER_ALL_NOTES_OFF = 123;

struct midi_event_t
{
    uint32_t delta_time;  // ticks since the track's previous event
    uint32_t event_type;  // the status high nibble for channel events, else the status
    // Channel events: data bytes as read (not masked to 7 bits).
    uint32_t channel;
    uint32_t param1;
    uint32_t param2;
    // Meta and SysEx events.
    uint32_t meta_type;
    uint32_t length;
    std::vector<uint8_t> data;  // length + 1 bytes, the last unused
};

struct midi_track_t
{
    uint32_t data_len;  // the chunk's length field, recorded only
    std::vector<midi_event_t> events;  // the last is the end-of-track event
};

struct midi_header_t
{
    uint8_t chunk_id[4];
    uint32_t chunk_size;
    uint16_t format_type;
    uint16_t num_tracks;
    int16_t time_division;
};

struct midi_file_t
{
    midi_header_t header;
    std::vector<midi_track_t> tracks;
    uint32_t num_tracks;
};

struct midi_track_cursor_t
{
    const midi_track_t *track;
    uint32_t position;  // index of the next event
};

// Parses size bytes; null when they are not a type 0 or 1 MIDI file, with
// what failed in MIDI_LoadMessages (nothing is printed: the caller names
// the song's lump with it).
midi_file_t *MIDI_LoadFileFromData(const void *data, size_t size);
// The messages of the last load, one line each ("ReadByte: Unexpected end
// of file\n..."), empty when it succeeded or failed without one.
const std::string &MIDI_LoadMessages();
// The same on one line, the messages parted by "; ".
std::string MIDI_LoadError();
void MIDI_FreeFile(midi_file_t *file);

uint32_t MIDI_NumTracks(const midi_file_t *file);
// Ticks per beat from the time division (SMPTE divisions: frames per
// second times ticks per frame); 0 for a division of 0.
uint32_t MIDI_TicksPerBeat(const midi_file_t *file);

midi_track_cursor_t *MIDI_OpenTrackCursor(const midi_file_t *file, uint32_t track);
void MIDI_CloseCursor(midi_track_cursor_t *cursor);
// Delta time of the next event; 0 when the track is exhausted.
uint32_t MIDI_CursorDelay(const midi_track_cursor_t *cursor);
// The next event, advancing the cursor; null when the track is exhausted.
const midi_event_t *MIDI_CursorNextEvent(midi_track_cursor_t *cursor);
void MIDI_RewindCursor(midi_track_cursor_t *cursor);
