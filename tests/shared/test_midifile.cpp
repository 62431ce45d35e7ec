// The MIDI file reader: decoded events (running status, SysEx, meta, data
// bytes kept as read), the messages of every refusal, tick timing and the
// track cursors.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "midi_writer.h"
#include "midifile.h"
#include "z_zone.h"

namespace
{

// Builds MIDI files in memory with the writer helpers, loads them and compares the decoded events,
// messages and cursor steps. The tests go through Load, which hands back the file pointer and the
// message text together, so a refusal shows as a null file plus its exact messages. The fixture
// starts the zone once, before the first load. A file that did load is released with
// MIDI_FreeFile, after its cursor is closed.
class MidiFile_ : public ::testing::Test
{
  protected:
    static void SetUpTestSuite() { Z_Init(); }
};

// A byte string from a literal, NUL bytes included.
template <size_t N>
std::string B(const char (&text)[N])
{
    // N counts the literal's closing NUL, which is dropped here. Passing the length keeps NUL
    // bytes inside the text, where a plain C string would end.
    return std::string(text, N - 1);
}

// Loads bytes and returns what the reader printed; *file gets the result.
// Loads bytes; the messages of the load (which prints nothing itself).
std::string Load(const std::string &bytes, midi_file_t **file)
{
    ::testing::internal::CaptureStderr();
    *file = MIDI_LoadFileFromData(bytes.data(), bytes.size());
    // Checked inside the helper, so each load in these tests also proves that nothing went to
    // stderr.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    return MIDI_LoadMessages();
}

}  // namespace

TEST_F(MidiFile_, DecodesEventsOfEveryKind)
{
    MidiTrack t0;
    t0.Tempo(0, 400000).SysEx(5, 0xF0, "\x7E\x7F").SysEx(0, 0xF0, "").End(3);
    MidiTrack t1;
    t1.Event(0, 0xC3, 12)
        .NoteOn(10, 3, 60, 100)
        .Raw(std::string("\x05\x3E\x00", 3))  // running status: note on, key 62, velocity 0
        .Event(1, 0xE3, 0x00, 0x50)
        .Event(0, 0x93, 0x85, 0x40)  // a data byte of 0x85 is kept as read
        .End();
    // The last argument replaces the chunk lengths of the two tracks with 3 and 99. Both tracks
    // must still decode in full, because the reader goes on to the end of track event and does not
    // stop at the stated length.
    const std::string bytes = MidiFile(1, 0x01E0, {t0, t1}, {3, 99});

    midi_file_t *file;
    EXPECT_EQ(Load(bytes, &file), "") << "wrong chunk lengths bound nothing";
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(MIDI_NumTracks(file), 2u);
    EXPECT_EQ(MIDI_TicksPerBeat(file), 480u);
    // The stated length is kept as read, even though it is not the real size.
    EXPECT_EQ(file->tracks[1].data_len, 99u);

    const std::vector<midi_event_t> &a = file->tracks[0].events;
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0].event_type, MIDI_EVENT_META);
    EXPECT_EQ(a[0].meta_type, MIDI_META_SET_TEMPO);
    EXPECT_EQ(a[0].length, 3u);
    // The buffer has one byte more than the event's length: 4 for the three tempo bytes, and 1 for
    // the empty SysEx below.
    EXPECT_EQ(a[0].data.size(), 4u) << "length + 1 bytes";
    EXPECT_EQ(a[1].event_type, MIDI_EVENT_SYSEX);
    EXPECT_EQ(a[1].delta_time, 5u);
    EXPECT_EQ(a[1].data[1], 0x7F);
    EXPECT_EQ(a[2].length, 0u);
    EXPECT_EQ(a[2].data.size(), 1u) << "an empty SysEx gets a one-byte buffer";
    EXPECT_EQ(a[3].meta_type, MIDI_META_END_OF_TRACK);
    EXPECT_EQ(a[3].delta_time, 3u);

    const std::vector<midi_event_t> &b = file->tracks[1].events;
    // Six events: program change, two note ons, pitch bend, the note on with the odd data byte,
    // and end of track.
    ASSERT_EQ(b.size(), 6u);
    EXPECT_EQ(b[0].event_type, MIDI_EVENT_PROGRAM_CHANGE);
    EXPECT_EQ(b[0].channel, 3u);
    EXPECT_EQ(b[0].param1, 12u);
    EXPECT_EQ(b[1].event_type, MIDI_EVENT_NOTE_ON);
    EXPECT_EQ(b[1].delta_time, 10u);
    // Velocity 0 does not turn the event into a note off; it stays a note on with param2 of 0.
    EXPECT_EQ(b[2].event_type, MIDI_EVENT_NOTE_ON);
    EXPECT_EQ(b[2].param1, 0x3Eu);
    EXPECT_EQ(b[2].param2, 0u);
    EXPECT_EQ(b[3].event_type, MIDI_EVENT_PITCH_BEND);
    EXPECT_EQ(b[3].param2, 0x50u);
    EXPECT_EQ(b[4].param1, 0x85u);
    MIDI_FreeFile(file);
}

TEST_F(MidiFile_, RunningStatusAfterAMetaEventReadsAnotherMetaEvent)
{
    MidiTrack t;
    // The raw bytes are a delta of 0, then 0x2F and 0x00. As 0x2F has its top bit clear it is no
    // status byte, so the meta status 0xFF is used again: 0x2F becomes the meta type and 0x00 its
    // length.
    t.Meta(0, 0x01, "ab").Raw(std::string("\x00\x2F\x00", 3));
    midi_file_t *file;
    EXPECT_EQ(Load(MidiFile(0, 96, {t}), &file), "");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->tracks[0].events.size(), 2u);
    EXPECT_EQ(file->tracks[0].events[1].meta_type, MIDI_META_END_OF_TRACK);
    MIDI_FreeFile(file);
}

TEST_F(MidiFile_, RefusedFilesAndTheirMessages)
{
    // The broken variants below patch this file at fixed offsets: the header id at 0, the chunk
    // size at 4 to 7, the format at 8 and 9, and the track id at 14, after the 14-byte header.
    const std::string good = MidiFile(0, 96, {MidiTrack().NoteOn(0, 0, 60, 1).End()});
    std::string riff = good;
    riff.replace(0, 4, "RIFF");
    std::string size7 = good;
    // Byte 7 is the low byte of the big-endian chunk size, so the size becomes 7 instead of 6.
    size7[7] = 7;
    std::string format2 = good;
    format2[9] = 2;
    std::string no_tracks = MidiFile(0, 96, {});
    std::string bad_track = good;
    bad_track.replace(14, 4, "MTrx");

    const std::string eof = "ReadByte: Unexpected end of file\n";
    struct bad_t
    {
        const char *what;
        std::string bytes;
        std::string messages;
    };
    // The first two cases are each one byte short: 13 of the 14 header bytes, and 14 + 7 of the 22
    // that include the track header. They are refused without a message. The others list the
    // innermost message first, followed by that of the caller that gave up. The last length, FF FF
    // FF 7F, decodes to 268435455 with only the length bytes present, so it must fail as a short
    // read.
    const bad_t cases[] = {
        {"13 bytes", good.substr(0, 13), ""},
        {"header and 7 bytes", good.substr(0, 21), ""},
        {"RIFF data", riff,
         "CheckChunkHeader: Expected 'MThd' chunk header, got 'RIFF'\n"
         "ReadFileHeader: Invalid MIDI chunk header! chunk_size=6\n"},
        {"chunk size 7", size7, "ReadFileHeader: Invalid MIDI chunk header! chunk_size=7\n"},
        {"format 2", format2, "ReadFileHeader: Only type 0/1 MIDI files supported!\n"},
        {"no tracks", no_tracks, "ReadFileHeader: Only type 0/1 MIDI files supported!\n"},
        {"track chunk id", bad_track,
         "CheckChunkHeader: Expected 'MTrk' chunk header, got 'MTrx'\n"},
        {"no end of track", MidiFile(0, 96, {MidiTrack().NoteOn(0, 0, 60, 1)}),
         eof + "ReadVariableLength: Error while reading variable-length value\n"
               "ReadEvent: Failed to read event timestamp\n"},
        {"data byte as first status", MidiFile(0, 96, {MidiTrack().Raw(B("\x00\x3C\x40"))}),
         "ReadEvent: Unknown MIDI event type: 0x0\n"},
        {"system common status", MidiFile(0, 96, {MidiTrack().Raw(B("\x00\xF2\x01\x02"))}),
         "ReadEvent: Unknown MIDI event type: 0xf2\n"},
        {"five-byte delta", MidiFile(0, 96, {MidiTrack().Raw(B("\x81\x81\x81\x81\x01"))}),
         "ReadVariableLength: Variable-length value too long: maximum of four bytes\n"
         "ReadEvent: Failed to read event timestamp\n"},
        {"status missing", MidiFile(0, 96, {MidiTrack().Raw(std::string("\x00", 1))}),
         eof + "ReadEvent: Failed to read event type\n"},
        {"channel event cut short", MidiFile(0, 96, {MidiTrack().Raw(B("\x00\x90\x3C"))}),
         eof + "ReadChannelEvent: Error while reading channel event parameters\n"},
        {"meta type missing", MidiFile(0, 96, {MidiTrack().Raw(B("\x00\xFF"))}),
         eof + "ReadMetaEvent: Failed to read meta event type\n"},
        {"SysEx length missing", MidiFile(0, 96, {MidiTrack().Raw(B("\x00\xF0\x81"))}),
         eof + "ReadVariableLength: Error while reading variable-length value\n"
               "ReadSysExEvent: Failed to read length of SysEx block\n"},
        {"SysEx cut short", MidiFile(0, 96, {MidiTrack().Raw(B("\x00\xF0\x05\x01\x02"))}),
         "ReadByteSequence: Error while reading data\n"
         "ReadSysExEvent: Failed while reading SysEx event\n"},
        {"SysEx length of 256 MiB", MidiFile(0, 96, {MidiTrack().Raw(B("\x00\xF7\xFF\xFF\xFF\x7F"))}),
         "ReadByteSequence: Error while reading data\n"
         "ReadSysExEvent: Failed while reading SysEx event\n"},
    };
    for (const bad_t &c : cases)
    {
        midi_file_t *file;
        EXPECT_EQ(Load(c.bytes, &file), c.messages) << c.what;
        EXPECT_EQ(file, nullptr) << c.what;
    }
}

TEST_F(MidiFile_, TicksPerBeatFromTheTimeDivision)
{
    // With the top bit clear the value is the ticks per beat itself, as in 0x01E0 = 480. With it
    // set, the high byte is a negative frame rate and the low byte the ticks per frame: 0xE728 has
    // 0xE7 = -25 and 0x28 = 40, giving 1000.
    const std::pair<uint16_t, uint32_t> divisions[] = {
        {0x01E0, 480}, {0xE728, 25 * 40}, {0xE250, 30 * 80}, {0, 0}, {0x7FFF, 32767}};
    for (const auto &[division, ticks] : divisions)
    {
        midi_file_t *file;
        Load(MidiFile(0, division, {MidiTrack().End()}), &file);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(MIDI_TicksPerBeat(file), ticks) << std::hex << division;
        MIDI_FreeFile(file);
    }
}

TEST_F(MidiFile_, CursorWalksRewindsAndStopsAtTheEnd)
{
    midi_file_t *file;
    Load(MidiFile(0, 96, {MidiTrack().NoteOn(7, 0, 60, 1).End(9)}), &file);
    ASSERT_NE(file, nullptr);
    midi_track_cursor_t *cursor = MIDI_OpenTrackCursor(file, 0);
    // The delay belongs to the event that comes next and reading it does not move the cursor;
    // MIDI_CursorNextEvent does.
    EXPECT_EQ(MIDI_CursorDelay(cursor), 7u);
    EXPECT_EQ(MIDI_CursorNextEvent(cursor)->event_type, MIDI_EVENT_NOTE_ON);
    EXPECT_EQ(MIDI_CursorDelay(cursor), 9u);
    EXPECT_EQ(MIDI_CursorNextEvent(cursor)->meta_type, MIDI_META_END_OF_TRACK);
    // Past the last event the delay is 0 and the event null, so a delay of 0 alone does not tell
    // the end from an event due at once.
    EXPECT_EQ(MIDI_CursorDelay(cursor), 0u);
    EXPECT_EQ(MIDI_CursorNextEvent(cursor), nullptr);
    MIDI_RewindCursor(cursor);
    EXPECT_EQ(MIDI_CursorDelay(cursor), 7u);
    MIDI_CloseCursor(cursor);
    MIDI_FreeFile(file);
}
