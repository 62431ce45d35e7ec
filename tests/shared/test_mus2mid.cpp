// MUS to MIDI conversion: byte-exact output for small scores (channel
// assignment and percussion, velocity memory, controllers, pitch wheel,
// delays), and refusal of bad or truncated scores.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memio.h"
#include "mus2mid.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

// Feeds small hand-made scores to the converter and compares the whole output with expected MIDI
// bytes. A score is wrapped into a lump, Convert runs it from a read stream into a write stream,
// and Midi puts the fixed header in front of the expected track. The fixture keeps the zone alive
// for the whole suite. Velocities persist between conversions, so they are reset before each test,
// and only the test of that carry-over converts twice without a reset to see it.
class Mus2Mid : public ::testing::Test
{
  protected:
    static void SetUpTestSuite() { Z_Init(); }
    static void TearDownTestSuite() { Z_Shutdown(); }
    void SetUp() override { MUS_ResetVelocities(); }

    // Converts lump; returns the result code and fills midi.
    static int Convert(const std::string &lump, std::string *midi)
    {
        memfile_t *in = mem_open_read(lump.data(), lump.size());
        memfile_t *out = mem_open_write(1024);
        const int result = mus2mid(in, out);
        void *bytes;
        size_t length;
        mem_buffer(out, &bytes, &length);
        // The bytes are copied before the output stream is closed, since the pointer comes from
        // that stream.
        midi->assign(static_cast<const char *>(bytes), length);
        mem_close(in);
        mem_close(out);
        return result;
    }
};

// Takes ints so that values above 0x7F can be written without a narrowing error, then stores each
// as one byte.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
    {
        s += static_cast<char>(v);
    }
    return s;
}

// The fixed header with the track length filled in, then the track.
std::string Midi(const std::string &track)
{
    std::string s = "MThd" + Bytes({0, 0, 0, 6, 0, 0, 0, 1, 0, 0x46}) + "MTrk";
    const size_t n = track.size();
    // The length is stored high byte first: a track of 8 bytes gives 00 00 00 08.
    s += Bytes({int(n >> 24) & 0xFF, int(n >> 16) & 0xFF, int(n >> 8) & 0xFF, int(n) & 0xFF});
    return s + track;
}

// A MIDI channel other than 9 gets this event, with its own channel number, at first use.
const std::string all_notes_off_0 = Bytes({0x00, 0xB0, 0x7B, 0x00});
const std::string end_track = Bytes({0x00, 0xFF, 0x2F, 0x00});

TEST_F(Mus2Mid, ScoresConvertByteForByte)
{
    struct case_t
    {
        const char *what;
        std::string score;
        std::string track;
    };
    std::string sixteen_score;
    std::string sixteen_track;
    // Channels are given out in order of first use, skipping 9, which is kept for MUS channel 15.
    // MUS channel 9 therefore lands on 10, and 14 on 15.
    const int midi_of_mus[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 9};
    for (int ch = 0; ch < 16; ++ch)
    {
        // The key byte has its top bit clear, so no velocity follows and the reset value 0x7F is
        // expected.
        sixteen_score += Bytes({0x10 | ch, 0x3C});
        const int m = midi_of_mus[ch];
        if (ch != 15)
        {
            sixteen_track += Bytes({0x00, 0xB0 | m, 0x7B, 0x00});
        }
        sixteen_track += Bytes({0x00, 0x90 | m, 0x3C, 0x7F});
    }

    // In the velocity case, 0x90 is a note on with its top bit set, which announces a delay after
    // the event. 0xBC is key 0x3C with a velocity byte to follow, 0x50. The delay 81 00 goes in
    // front of the release, and the last note reuses 0x50. In the wheel case the value is scaled
    // by 64: 0x80 gives 8192, sent as 00 40, and 0xFF gives 16320, sent as 40 7F.
    const case_t cases[] = {
        // Even the score end names a channel, which is assigned first.
        {"score end only", Bytes({0x60}), all_notes_off_0 + end_track},
        {"score end on the percussion channel", Bytes({0x6F}), end_track},
        {"channels in order of first use, percussion on 9 unsilenced",
         Bytes({0x13, 0x3C, 0x10, 0x40, 0x1F, 0x24, 0x60}),
         Bytes({0x00, 0xB0, 0x7B, 0x00, 0x00, 0x90, 0x3C, 0x7F,  //
                0x00, 0xB1, 0x7B, 0x00, 0x00, 0x91, 0x40, 0x7F,  //
                0x00, 0x99, 0x24, 0x7F}) +
             end_track},
        {"sixteen channels", sixteen_score + Bytes({0x60}), sixteen_track + end_track},
        {"velocity remembered, delay carried to the next event",
         Bytes({0x90, 0xBC, 0x50, 0x81, 0x00, 0x00, 0x3C, 0x10, 0x3C, 0x60}),
         all_notes_off_0 + Bytes({0x00, 0x90, 0x3C, 0x50,        //
                                  0x81, 0x00, 0x80, 0x3C, 0x00,  //
                                  0x00, 0x90, 0x3C, 0x50}) +
             end_track},
        {"pitch wheel centre and top", Bytes({0x20, 0x80, 0x20, 0xFF, 0x20, 0x00, 0x60}),
         all_notes_off_0 + Bytes({0x00, 0xE0, 0x00, 0x40, 0x00, 0xE0, 0x40, 0x7F, 0x00, 0xE0, 0x00,
                                  0x00}) +
             end_track},
        {"controllers, program change and system events",
         Bytes({0x40, 0x03, 0xC8, 0x40, 0x00, 0x1E, 0x30, 0x0B, 0x40, 0x01, 0x05, 0x30, 0x0A,
                0x30, 0x0E, 0x40, 0x09, 0x7F, 0x60}),
         all_notes_off_0 + Bytes({0x00, 0xB0, 0x07, 0x7F,  // volume 200 limited to 127
                                  0x00, 0xC0, 0x1E,        //
                                  0x00, 0xB0, 0x7B, 0x00,  //
                                  0x00, 0xB0, 0x20, 0x05,  //
                                  0x00, 0xB0, 0x78, 0x00,  //
                                  0x00, 0xB0, 0x79, 0x00,  //
                                  0x00, 0xB0, 0x43, 0x7F}) +
             end_track},
        {"long delays: four and five byte quantities",
         Bytes({0x80, 0x3C, 0xFF, 0xFF, 0xFF, 0x7F, 0x80, 0x3C, 0x81, 0x80, 0x80, 0x80, 0x00, 0x60}),
         all_notes_off_0 + Bytes({0x00, 0x80, 0x3C, 0x00,                    //
                                  0xFF, 0xFF, 0xFF, 0x7F, 0x80, 0x3C, 0x00,  //
                                  0x81, 0x80, 0x80, 0x80, 0x00, 0xFF, 0x2F, 0x00})},
        {"events after the score end are not read", Bytes({0x6F, 0x50, 0x70}), end_track},
    };
    for (const case_t &c : cases)
    {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole table, so without this a velocity such as the 0x50 above
        // would leak into later cases.
        MUS_ResetVelocities();
        std::string midi;
        ASSERT_EQ(Convert(MakeMusLump(c.score, {1, 2}), &midi), 0);
        EXPECT_EQ(midi, Midi(c.track));
    }
}

TEST_F(Mus2Mid, ScoreStartSkipsTheInstrumentListAndMayPointAnywhere)
{
    // A score start of 20 with garbage between the header and the score.
    std::string lump = MakeMusLump(Bytes({0x6F}));
    // The inserted bytes move the score from offset 16 to 20. They begin with 0x50 and 0x70, event
    // types that fail a conversion, so the test passes only if they are skipped.
    lump.insert(16, Bytes({0x50, 0x70, 0x00, 0x00}));
    // Byte 6 is the low byte of the little-endian score start.
    lump[6] = 20;
    std::string midi;
    ASSERT_EQ(Convert(lump, &midi), 0);
    EXPECT_EQ(midi, Midi(end_track));
}

TEST_F(Mus2Mid, VelocityCarriesIntoTheNextSong)
{
    std::string midi;
    // Sets velocity 0x21 on channel 0. The second song gives none and must play with 0x21; its
    // output replaces the first in midi.
    ASSERT_EQ(Convert(MakeMusLump(Bytes({0x10, 0xBC, 0x21, 0x60})), &midi), 0);
    ASSERT_EQ(Convert(MakeMusLump(Bytes({0x10, 0x3C, 0x60})), &midi), 0);
    EXPECT_EQ(midi, Midi(all_notes_off_0 + Bytes({0x00, 0x90, 0x3C, 0x21}) + end_track));
}

TEST_F(Mus2Mid, BadScoresFail)
{
    struct case_t
    {
        const char *what;
        std::string lump;
    };
    const std::string header_only = MakeMusLump("");
    // The cases with a bad event still end in 0x60, so their failure comes from that event and not
    // from a missing score end. The truncated ones stop right where another byte is due.
    const case_t cases[] = {
        {"shorter than the header", header_only.substr(0, 13)},
        {"wrong id", "MUS\x1b" + header_only.substr(4) + Bytes({0x60})},
        {"no score end", MakeMusLump(Bytes({0x10, 0x3C}))},
        {"truncated note", MakeMusLump(Bytes({0x10}))},
        {"truncated velocity", MakeMusLump(Bytes({0x10, 0xBC}))},
        {"truncated controller", MakeMusLump(Bytes({0x40, 0x03}))},
        {"truncated delay", MakeMusLump(Bytes({0x90, 0x3C, 0x81}))},
        {"system event 9", MakeMusLump(Bytes({0x30, 0x09, 0x60}))},
        {"system event 15", MakeMusLump(Bytes({0x30, 0x0F, 0x60}))},
        {"controller 10", MakeMusLump(Bytes({0x40, 0x0A, 0x00, 0x60}))},
        {"measure end", MakeMusLump(Bytes({0x50, 0x60}))},
        {"type 7", MakeMusLump(Bytes({0x70, 0x60}))},
    };
    for (const case_t &c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string midi;
        EXPECT_EQ(Convert(c.lump, &midi), 1);
    }
}

// The failure is the caller's to tell, with the song's lump.
TEST_F(Mus2Mid, ScoreStartBeyondTheDataFailsQuietly)
{
    std::string lump = MakeMusLump(Bytes({0x60}));
    // 500 is 0x01F4, stored low byte first as F4 01.
    lump[6] = static_cast<char>(0xF4);
    lump[7] = 0x01;  // 500
    std::string midi;
    testing::internal::CaptureStdout();
    EXPECT_EQ(Convert(lump, &midi), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
