// The MIDI file reader. See midifile.h.
// Depends on: memio.

#include "midifile.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "memio.h"

// What the last load found wrong, a line for each step that failed: kept
// for the caller, which names the song's lump with it, not printed.
static std::string load_messages;

static void Complain(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Each message is formatted into a fixed buffer and appended to load_messages. vsnprintf cuts a
// text at 255 characters, which would also cut off its closing newline, so messages have to stay
// short.
static void Complain(const char *format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    load_messages += text;
}

// The 14 bytes are the 8-byte chunk header plus the 6 data bytes that ReadFileHeader insists on.
static constexpr size_t HEADER_SIZE = 14;
static constexpr size_t CHUNK_HEADER_SIZE = 8;

static uint32_t BigEndian32(const uint8_t *p)
{
    // The casts come before the shifts because a plain byte promotes to int, where 0x80 or more
    // shifted by 24 would reach the sign bit.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

static uint16_t BigEndian16(const uint8_t *p)
{
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// ---- Reading ----

static bool ReadByte(uint8_t *result, memfile_t *stream)
{
    if (mem_fread(result, 1, 1, stream) != 1)
    {
        Complain("ReadByte: Unexpected end of file\n");
        return false;
    }
    return true;
}

// Each byte adds seven bits, most significant first, and a clear bit 7 ends the value: 0x81 0x48
// gives (1 << 7) | 0x48 = 200. Four bytes hold at most 0x0FFFFFFF. On failure *result is left
// untouched.
static bool ReadVariableLength(uint32_t *result, memfile_t *stream)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
    {
        uint8_t b;
        if (!ReadByte(&b, stream))
        {
            Complain("ReadVariableLength: Error while reading variable-length value\n");
            return false;
        }
        value = (value << 7) | (b & 0x7F);
        if ((b & 0x80) == 0)
        {
            *result = value;
            return true;
        }
    }
    Complain("ReadVariableLength: Variable-length value too long: maximum of four bytes\n");
    return false;
}

static bool ReadByteSequence(std::vector<uint8_t> *out, uint32_t length, memfile_t *stream)
{
    // The length comes from the file: refuse it before anything of that
    // size is allocated when the data cannot hold it.
    const uint64_t left = static_cast<uint64_t>(stream->buflen) - mem_tell(stream);
    if (length > left)
    {
        Complain("ReadByteSequence: Error while reading data\n");
        return false;
    }
    // The extra zero byte keeps the vector non-empty even for a zero length.
    out->assign(size_t{length} + 1, 0);
    if (length > 0 && mem_fread(out->data(), 1, length, stream) != length)
    {
        out->clear();
        Complain("ReadByteSequence: Error while reading data\n");
        return false;
    }
    return true;
}

// Shared by the one- and two-parameter events. With a single parameter param2 keeps the 0 it got
// when ReadTrack created the event.
static bool ReadChannelEvent(midi_event_t *event, uint8_t status, bool two_params,
                             memfile_t *stream)
{
    // A status of 0x93 splits into event type 0x90, note on, and channel 3.
    event->event_type = status & 0xF0;
    event->channel = status & 0x0F;
    uint8_t b;
    if (!ReadByte(&b, stream))
    {
        Complain("ReadChannelEvent: Error while reading channel event parameters\n");
        return false;
    }
    event->param1 = b;
    if (two_params)
    {
        if (!ReadByte(&b, stream))
        {
            Complain("ReadChannelEvent: Error while reading channel event parameters\n");
            return false;
        }
        event->param2 = b;
    }
    return true;
}

// The payload of a SysEx or meta event: its length, then the bytes.
static bool ReadSysExPayload(midi_event_t *event, memfile_t *stream)
{
    if (!ReadVariableLength(&event->length, stream))
    {
        Complain("ReadSysExEvent: Failed to read length of SysEx block\n");
        return false;
    }
    if (!ReadByteSequence(&event->data, event->length, stream))
    {
        Complain("ReadSysExEvent: Failed while reading SysEx event\n");
        return false;
    }
    return true;
}

// After the type byte a meta event is laid out like a SysEx event, so the same payload reader
// serves both, and a bad meta payload is reported under the ReadSysExEvent name.
static bool ReadMetaEvent(midi_event_t *event, memfile_t *stream)
{
    event->event_type = MIDI_EVENT_META;
    uint8_t b;
    if (!ReadByte(&b, stream))
    {
        Complain("ReadMetaEvent: Failed to read meta event type\n");
        return false;
    }
    event->meta_type = b;
    return ReadSysExPayload(event, stream);
}

static bool ReadEvent(midi_event_t *event, uint8_t *last_status, memfile_t *stream)
{
    if (!ReadVariableLength(&event->delta_time, stream))
    {
        Complain("ReadEvent: Failed to read event timestamp\n");
        return false;
    }

    uint8_t status;
    if (!ReadByte(&status, stream))
    {
        Complain("ReadEvent: Failed to read event type\n");
        return false;
    }
    if (status < 0x80)
    {
        // Running status: the byte is the first data byte.
        mem_seek(stream, mem_tell(stream) - 1);
        // ReadTrack starts each track with a last status of 0, so a track that opens with a data
        // byte matches no event type and ends in the unknown-type message below.
        status = *last_status;
    }
    else
    {
        *last_status = status;
    }

    // Masking the low nibble lets one case cover all 16 channels. SysEx and meta statuses share
    // the high nibble 0xF0, so they fall to the default and are told apart by the full byte
    // afterwards.
    switch (status & 0xF0)
    {
    case MIDI_EVENT_NOTE_OFF:
    case MIDI_EVENT_NOTE_ON:
    case MIDI_EVENT_AFTERTOUCH:
    case MIDI_EVENT_CONTROLLER:
    case MIDI_EVENT_PITCH_BEND:
        return ReadChannelEvent(event, status, true, stream);
    // These two carry one data byte. Reading a second would swallow the start of the next event's
    // delta time.
    case MIDI_EVENT_PROGRAM_CHANGE:
    case MIDI_EVENT_CHAN_AFTERTOUCH:
        return ReadChannelEvent(event, status, false, stream);
    default:
        break;
    }

    if (status == MIDI_EVENT_SYSEX || status == MIDI_EVENT_SYSEX_SPLIT)
    {
        event->event_type = status;
        return ReadSysExPayload(event, stream);
    }
    if (status == MIDI_EVENT_META)
    {
        return ReadMetaEvent(event, stream);
    }
    Complain("ReadEvent: Unknown MIDI event type: 0x%x\n", status);
    return false;
}

// The id has no terminating zero, hence the four-byte memcmp and the four separate %c in the
// message.
static bool CheckChunkHeader(const uint8_t *id, const char *expected)
{
    if (memcmp(id, expected, 4) != 0)
    {
        Complain("CheckChunkHeader: Expected '%s' chunk header, got '%c%c%c%c'\n", expected,
                id[0], id[1], id[2], id[3]);
        return false;
    }
    return true;
}

static bool ReadTrack(midi_track_t *track, memfile_t *stream)
{
    uint8_t chunk[CHUNK_HEADER_SIZE];
    // A short read here fails without a message of its own, so a load can return null with
    // load_messages still empty.
    if (mem_fread(chunk, 1, sizeof(chunk), stream) != sizeof(chunk))
    {
        return false;
    }
    if (!CheckChunkHeader(chunk, "MTrk"))
    {
        return false;
    }
    track->data_len = BigEndian32(chunk + 4);

    // Events follow back to back up to the end-of-track event; the chunk
    // length bounds nothing.
    uint8_t last_status = 0;
    for (;;)
    {
        track->events.emplace_back();
        // This pointer holds for one pass only, since the next emplace_back may move the whole
        // array.
        midi_event_t *event = &track->events.back();
        if (!ReadEvent(event, &last_status, stream))
        {
            return false;
        }
        if (event->event_type == MIDI_EVENT_META && event->meta_type == MIDI_META_END_OF_TRACK)
        {
            return true;
        }
    }
}

static bool ReadFileHeader(midi_file_t *file, memfile_t *stream)
{
    uint8_t raw[HEADER_SIZE];
    if (mem_fread(raw, 1, sizeof(raw), stream) != sizeof(raw))
    {
        return false;
    }
    midi_header_t &h = file->header;
    memcpy(h.chunk_id, raw, 4);
    h.chunk_size = BigEndian32(raw + 4);
    h.format_type = BigEndian16(raw + 8);
    h.num_tracks = BigEndian16(raw + 10);
    // Kept signed because a negative division marks SMPTE timing, which MIDI_TicksPerBeat tests
    // for.
    h.time_division = static_cast<int16_t>(BigEndian16(raw + 12));

    // A wrong id leaves two messages, one from CheckChunkHeader and one from here; a wrong size
    // leaves just the second.
    if (!CheckChunkHeader(h.chunk_id, "MThd") || h.chunk_size != 6)
    {
        Complain("ReadFileHeader: Invalid MIDI chunk header! chunk_size=%i\n",
                static_cast<int>(h.chunk_size));
        return false;
    }
    if (h.num_tracks < 1 || (h.format_type != 0 && h.format_type != 1))
    {
        Complain("ReadFileHeader: Only type 0/1 MIDI files supported!\n");
        return false;
    }
    file->num_tracks = h.num_tracks;
    return true;
}

// The reference is to the shared string that the next load clears, so copy the text if it must
// outlive that.
const std::string &MIDI_LoadMessages()
{
    return load_messages;
}

std::string MIDI_LoadError()
{
    std::string line;
    for (const char c : load_messages)
    {
        line += c == '\n' ? std::string("; ") : std::string(1, c);
    }
    // Every newline became "; ", the last one too: "a\nb\n" is now "a; b; " and is trimmed to "a;
    // b".
    while (!line.empty() && (line.back() == ' ' || line.back() == ';'))
    {
        line.pop_back();
    }
    return line;
}

midi_file_t *MIDI_LoadFileFromData(const void *data, size_t size)
{
    load_messages.clear();
    auto *file = new midi_file_t{};
    memfile_t *stream = mem_open_read(data, size);

    bool ok = ReadFileHeader(file, stream);
    if (ok)
    {
        file->tracks.resize(file->num_tracks);
        // The first track that fails stops the loop, and the whole file is then dropped, tracks
        // already read included.
        for (uint32_t i = 0; i < file->num_tracks && ok; ++i)
        {
            ok = ReadTrack(&file->tracks[i], stream);
        }
    }
    mem_close(stream);

    if (!ok)
    {
        MIDI_FreeFile(file);
        return nullptr;
    }
    return file;
}

// Cursors point into the file's tracks, so none may be used after this.
void MIDI_FreeFile(midi_file_t *file)
{
    delete file;
}

// ---- Timing and cursors ----

uint32_t MIDI_NumTracks(const midi_file_t *file)
{
    return file->num_tracks;
}

uint32_t MIDI_TicksPerBeat(const midi_file_t *file)
{
    const int16_t division = file->header.time_division;
    if (division >= 0)
    {
        return static_cast<uint32_t>(division);
    }
    // SMPTE: the high byte is minus the frames per second.
    const auto fps = static_cast<int8_t>((division >> 8) & 0xFF);
    const uint32_t ticks_per_frame = static_cast<uint32_t>(division) & 0xFF;
    // For a division of 0xE728 the high byte is -25 and the low byte 40, giving 25 * 40 = 1000.
    return static_cast<uint32_t>(-fps) * ticks_per_frame;
}

// The index is used directly, so track must be below MIDI_NumTracks. The caller releases the
// cursor with MIDI_CloseCursor.
midi_track_cursor_t *MIDI_OpenTrackCursor(const midi_file_t *file, uint32_t track)
{
    return new midi_track_cursor_t{&file->tracks[track], 0};
}

void MIDI_CloseCursor(midi_track_cursor_t *cursor)
{
    delete cursor;
}

// Looks ahead without advancing, so ask for the delay before taking the event. A 0 can also be a
// real delta time; only the null from MIDI_CursorNextEvent tells that the track has ended.
uint32_t MIDI_CursorDelay(const midi_track_cursor_t *cursor)
{
    if (cursor->position < cursor->track->events.size())
    {
        return cursor->track->events[cursor->position].delta_time;
    }
    return 0;
}

const midi_event_t *MIDI_CursorNextEvent(midi_track_cursor_t *cursor)
{
    if (cursor->position < cursor->track->events.size())
    {
        // The event stays owned by the file, and the pointer is good until MIDI_FreeFile.
        return &cursor->track->events[cursor->position++];
    }
    return nullptr;
}

void MIDI_RewindCursor(midi_track_cursor_t *cursor)
{
    cursor->position = 0;
}
