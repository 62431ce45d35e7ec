// Music packs: substitution files (good lines, each kind of bad line with
// its file and line, names kept inside the folder), the built-in names and
// which of several fitting files wins, tag times, the metadata of FLAC and
// Ogg files (also malformed ones), and a real Ogg track through SDL's disk
// driver whose loop tags bring it back to the tagged position.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "i_mixer.h"
#include "i_mixlib.h"
#include "i_musicpack.h"
#include "i_sound.h"
#include "m_config.h"
#include "mix_capture.h"
#include "ogg_writer.h"
#include "pipe_guard.h"
#include "process.h"
#include "sha1.h"
#include "test_args.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

// Gives the hash as 40 lower-case digits, the form that the tests write into a pack's
// configuration as the key of a song lump. Tests may cut it to any prefix, as two digits stand for
// each byte and the order is kept.
std::string Sha1Hex(const std::string &data)
{
    sha1_context_t context;
    sha1_digest_t digest;
    SHA1_Init(&context);
    SHA1_Update(&context, data.data(), data.size());
    SHA1_Final(digest, &context);
    std::string text;
    for (uint8_t byte : digest)
    {
        // Two digits and the terminating zero. The width of 02 keeps the leading zero, so a byte
        // of 10 gives "0a"; without it the later digits would shift and no longer match.
        char pair[3];
        snprintf(pair, sizeof(pair), "%02x", byte);
        text += pair;
    }
    return text;
}

// One held note: a song lump to be replaced.
std::string SongLump()
{
    // The length 7 has to be given because the data contains zero bytes: without it the string
    // would end after three bytes, at the first zero.
    return MakeMusLump(std::string("\x90\x3c\x81\x00\x00\x3c\x60", 7), {0});
}

// Gives each test an empty pack folder of its own and a stopped module. A test writes its files
// into the folder first and calls Init afterwards, since the configuration files are read when the
// module starts. It may choose another audio driver before Init, too.
class MusicPack : public ::testing::Test
{
  protected:
    static void SetUpTestSuite() { Z_Init(); }

    void SetUp() override
    {
        SetArgs({"test"});
        // The dummy driver needs no sound hardware. It is set anew for each test, which also
        // undoes the change to the disk driver made by the playing tests.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        folder_ = dir_.file("packs");
        ASSERT_EQ(mkdir(folder_.c_str(), 0755), 0);
        // The setting points into the buffer of folder_, so the string must not be changed or
        // moved while the module uses the path.
        music_pack_path = folder_.data();
        snd_samplerate = 44100;
    }

    void TearDown() override
    {
        // The module is stopped before the mixer is looked at. The mixer can still be open after
        // that, as when a test opened it itself, and is then closed here so that the next test
        // starts without one.
        music_pack_module.ShutdownMusic();
        if (I_MixerIsOpen())
        {
            I_CloseMusicMixer();
        }
        // SetUp does not touch this variable, so it is cleared here; the driver's name needs no
        // such step.
        unsetenv("SDL_DISKAUDIOFILE");
    }

    // Starts the module with its messages captured.
    bool Init(std::string *out = nullptr, std::string *err = nullptr)
    {
        // Both streams are captured on each call and dropped if the caller passes null. GoogleTest
        // allows one capture of a stream at a time, so a caller must not have its own running.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const bool started = music_pack_module.InitMusic();
        const std::string o = testing::internal::GetCapturedStdout();
        const std::string e = testing::internal::GetCapturedStderr();
        if (out != nullptr)
        {
            *out = o;
        }
        if (err != nullptr)
        {
            *err = e;
        }
        return started;
    }

    // The full path in the form that lookups and error messages give it, for comparison with them.
    std::string Pack(const std::string &name) const { return folder_ + "/" + name; }

    TempDir dir_;
    std::string folder_;
};

// ---- Substitution files ----

TEST_F(MusicPack, SubstitutionLinesAreReadOrReportedWithFileAndLine)
{
    const std::string cfg = dir_.write("packs/pack.cfg",
                                       "# Tracks of the test pack\n"                          // 1
                                       "  0c0acce4   =   intro.ogg    # the title song\n"    // 2
                                       "ABCDEF=upper.ogg\n"                                   // 3
                                       "0123456789012345678901234567890123456789a = x.ogg\n"  // 4
                                       "12Z4 = bad.ogg\n"                                     // 5
                                       "1234 song.ogg\n"                                      // 6
                                       "5678 =   \n"                                          // 7
                                       "9abc = /etc/passwd\n"                                 // 8
                                       "9abd = sub/../../elsewhere.ogg\n"                     // 9
                                       "\n"                                                   // 10
                                       "= x.ogg\n"                                            // 11
                                       "dead = sub dir/my song.flac\r\n"                      // 12
                                       "beef = " + folder_ + "/abs.ogg\n"                     // 13
                                       "0123456789012345678901234567890123456789 = full.ogg"  // 14
    );
    std::string out, err;
    ASSERT_TRUE(Init(&out, &err));
    EXPECT_EQ(err, cfg + ":4: Error: Invalid hash prefix\n" +          //
                       cfg + ":5: Error: Invalid hash prefix\n" +      //
                       cfg + ":6: Error: Expected '='\n" +             //
                       cfg + ":7: Error: No filename specified for music substitution\n" +
                       cfg + ":8: Error: Music file outside the music pack folder\n" +
                       cfg + ":9: Error: Music file outside the music pack folder\n" +
                       cfg + ":11: Error: Invalid hash prefix\n");
    EXPECT_EQ(out, "Loaded 5 music substitutions from config files.\n");

    struct case_t
    {
        std::string hash;
        const char *file;  // null: no substitute
    };
    // Fills a prefix up to the 40 digits of a full hash: eight digits of prefix take 32 zeros.
    const std::string zeros(40, '0');
    // The hashes asked for are in lower case, so "abcdef" shows that the case of a prefix in the
    // file does not matter. "0c0acce5" differs from a known prefix in its last digit alone and
    // must find nothing. The prefixes of two refused lines, 6 and 8, must be unknown as well.
    const case_t cases[] = {
        {"0c0acce4" + zeros.substr(8), "intro.ogg"},
        {"abcdef" + zeros.substr(6), "upper.ogg"},
        {"dead" + zeros.substr(4), "sub dir/my song.flac"},
        {"beef" + zeros.substr(4), "abs.ogg"},
        {"0123456789012345678901234567890123456789", "full.ogg"},
        {"9abc" + zeros.substr(4), nullptr},
        {"1234" + zeros.substr(4), nullptr},
        {"0c0acce5" + zeros.substr(8), nullptr},
    };
    for (const case_t &c : cases)
    {
        SCOPED_TRACE(c.hash);
        // None of these tracks was created, so a lookup must name the file even when it does not
        // exist.
        const char *found = I_MP_FindSubstitute(c.hash.c_str());
        if (c.file == nullptr)
        {
            EXPECT_EQ(found, nullptr);
        }
        else
        {
            // Must stop the test on null, since a std::string cannot be built from a null pointer.
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(std::string(found), Pack(c.file));
        }
    }
}

TEST_F(MusicPack, TheFirstFittingFileThatExistsWinsAndBuiltInNamesComeLast)
{
    // Two files claim the title song before the built-in name does; only
    // the built-in one exists. FLAC is preferred to Ogg for ".{ext}".
    dir_.write("packs/b.cfg", "0c0a = missing.ogg\n");
    // The upper-case extension must be accepted too. The longer prefix "0c0acce4513" and the
    // "0c0a" of b.cfg both fit the title's hash, so the lookup has to go past two missing files.
    dir_.write("packs/A.CFG", "0c0acce4513 = also-missing.ogg\nfca40869 = victory.{ext}\n");
    // One byte of content is enough, because this test looks the files up but does not load them.
    dir_.write("packs/d_intro.ogg", "x");
    dir_.write("packs/d_intro.flac", "x");
    dir_.write("packs/victory.mp3", "x");
    std::string out;
    ASSERT_TRUE(Init(&out));
    // Three is one line of b.cfg and two of A.CFG. The title song counts once by its built-in
    // name, although both an Ogg and a FLAC file are there.
    EXPECT_EQ(out,
              "Loaded 3 music substitutions from config files.\n"
              "Configured 1 music substitutions based on filename.\n");

    // The first 20 digits matter here and the rest is filler, so an entry must match as a prefix
    // and not as a whole hash.
    const std::string title = "0c0acce45130bab935d2" + std::string(20, '7');
    ASSERT_NE(I_MP_FindSubstitute(title.c_str()), nullptr);
    EXPECT_EQ(std::string(I_MP_FindSubstitute(title.c_str())), Pack("d_intro.flac"));
    const std::string victory = "fca4086939a68ae4ed84" + std::string(20, '1');
    ASSERT_NE(I_MP_FindSubstitute(victory.c_str()), nullptr);
    // With neither a FLAC nor an Ogg file of that name present, "{ext}" has to end at the MP3.
    EXPECT_EQ(std::string(I_MP_FindSubstitute(victory.c_str())), Pack("victory.mp3"));

    // None of the fitting files exists: the last one that fitted is tried.
    ASSERT_EQ(unlink(Pack("d_intro.ogg").c_str()), 0);
    ASSERT_EQ(unlink(Pack("d_intro.flac").c_str()), 0);
    // The module was not started again after the files went, so this also shows that a lookup
    // checks for existence at the time of the call.
    EXPECT_EQ(std::string(I_MP_FindSubstitute(title.c_str())), Pack("d_intro.flac"));
}

// Configuration files that cannot be read are skipped with the reason and
// the others still count; a song file that is a pipe is refused before the
// mixer could wait on it.
TEST_F(MusicPack, WhatCannotBeReadIsSkippedWithItsReason)
{
    const std::string song = SongLump();
    // Uses the real hash of the lump, so that RegisterSong below reaches song.ogg, which is made
    // as a pipe.
    dir_.write("packs/good.cfg", Sha1Hex(song) + " = song.ogg\n");
    ASSERT_EQ(mkdir(Pack("folder.cfg").c_str(), 0755), 0);
    PipeGuard config_pipe(Pack("pipe.cfg"));
    PipeGuard song_pipe(Pack("song.ogg"));
    ASSERT_TRUE(config_pipe.made() && song_pipe.made());
    const std::string locked = dir_.write("packs/locked.cfg", "0c0a = intro.ogg\n");
    // Without any permission bits an ordinary user cannot open the file, which gives the
    // "Permission denied" expected below.
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);

    std::string out, err;
    ASSERT_TRUE(Init(&out, &err));
    // Permissions do not stop the superuser; a folder is not even listed.
    const bool root = geteuid() == 0;
    // The superuser reads locked.cfg as well, so its line is added to the one of good.cfg. The
    // pipe and the folder add nothing in either case.
    EXPECT_EQ(out, root ? "Loaded 2 music substitutions from config files.\n"
                        : "Loaded 1 music substitutions from config files.\n");
    // The comparison is exact, so the order counts: locked.cfg is reported before pipe.cfg, and
    // folder.cfg must not appear at all.
    std::string expected;
    if (!root)
    {
        expected += "Music pack configuration " + locked + " is skipped: Permission denied.\n";
    }
    expected += "Music pack configuration " + Pack("pipe.cfg") + " is skipped: it is not a regular file.\n";
    EXPECT_EQ(err, expected);

    std::string data = song;
    testing::internal::CaptureStderr();
    // The lump's hash fits the entry in good.cfg, so the refusal concerns the track and not a
    // missing substitute.
    EXPECT_EQ(music_pack_module.RegisterSong(data.data(), static_cast<int>(data.size())), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Failed to load substitute music file: " + Pack("song.ogg") +
                  ": it is not a regular file\n");
    // Checked at the end, so that it covers both the start of the module and the loading of the
    // song.
    EXPECT_FALSE(config_pipe.released());
    EXPECT_FALSE(song_pipe.released());
}

// An empty folder is no error: the start fails without a message on standard output, and
// registering a song on the module that did not start must simply return null.
TEST_F(MusicPack, WithoutSubstitutionsTheModuleStaysOff)
{
    std::string out;
    EXPECT_FALSE(Init(&out));
    EXPECT_EQ(out, "");
    std::string song = SongLump();
    EXPECT_EQ(music_pack_module.RegisterSong(song.data(), static_cast<int>(song.size())), nullptr);
}

// ---- Tag times and metadata ----

TEST(MusicPackTags, TimesAreFramesOrClockTimesAtTheRate)
{
    struct case_t
    {
        const char *text;
        int32_t frames;
    };
    // A plain number is a count of frames and loses its fraction, so "12.5" gives 12. With a colon
    // it is a time: "0:02.25" is 2 * 44100 + 11025 = 99225 frames. Results too large for 32 bits
    // stop at INT32_MAX, also when the seconds themselves overflow as in "1.5e999", and a leading
    // minus makes the whole time negative.
    const case_t cases[] = {
        {"88200", 88200},        {"12.5", 12},         {"1:30", 90 * 44100},
        {"1:30.5", 90 * 44100 + 22050}, {"1:00:00", 3600 * 44100}, {"0:02.25", 2 * 44100 + 11025},
        {"", 0},                 {"abc", 0},           {"99999999999", INT32_MAX},
        {"99999:00:00", INT32_MAX}, {"0:01.5e999", INT32_MAX}, {"-1:00", -60 * 44100},
    };
    for (const case_t &c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(I_MP_ParseVorbisTime(44100, c.text), c.frames);
    }
}

// A Vorbis comment structure.
std::string Comments(const std::vector<std::string> &comments, uint32_t vendor_length = 4)
{
    // Layout: vendor length, vendor text, number of comments, then a length and a text for each.
    // With the true vendor length the first comment's length is at byte 12 and its text at byte
    // 16. The malformed cases below rely on these offsets.
    std::string out;
    // The text that follows is four bytes long whatever is passed, so any other value makes a
    // structure whose declared length is false.
    AppendInt32(out, static_cast<int32_t>(vendor_length));
    out += "test";
    AppendInt32(out, static_cast<int32_t>(comments.size()));
    for (const std::string &c : comments)
    {
        AppendInt32(out, static_cast<int32_t>(c.size()));
        out += c;
    }
    return out;
}

// A FLAC metadata block: one byte with the type and, in its top bit, the mark of the last block,
// then the body's length in three bytes, highest first. The 34 bytes of a stream info give 00 00
// 22. A body has to stay below 16 MiB to fit.
std::string FlacBlock(int type, const std::string &body, bool last)
{
    std::string out;
    out += static_cast<char>((last ? 0x80 : 0) | type);
    out += static_cast<char>(body.size() >> 16);
    out += static_cast<char>(body.size() >> 8);
    out += static_cast<char>(body.size());
    return out + body;
}

std::string StreamInfo(uint32_t rate)
{
    // The rate takes 20 bits, highest first: bytes 10 and 11 and the upper half of byte 12. 44100
    // is 0xAC44 and gives 0A, C4 and 40. The other fields stay zero, which is enough for reading
    // tags but describes no playable stream.
    std::string info(34, '\0');
    info[10] = static_cast<char>(rate >> 12);
    info[11] = static_cast<char>(rate >> 4);
    info[12] = static_cast<char>((rate & 15) << 4);
    return info;
}

// The Vorbis headers as they lie in an Ogg file, without the page framing
// (the reader looks for the headers, not the pages).
std::string OggHeaders(uint32_t rate, const std::string &comments, size_t gap = 30)
{
    // After the seven bytes of the mark come the version, one channel and the rate, which puts the
    // rate at byte 12 of the header. The header is 28 bytes long here, so with the 28 bytes before
    // it the comment header starts at byte 56 + gap.
    std::string id = "\x01vorbis";
    AppendInt32(id, 0);
    id += '\x01';
    AppendInt32(id, static_cast<int32_t>(rate));
    id.append(12, '\0');
    return "OggS" + std::string(24, '\0') + id + std::string(gap, '\0') + "\x03vorbis" + comments;
}

TEST(MusicPackTags, MetadataOfFlacAndOggFiles)
{
    TempDir dir;
    // 5007 bytes with its key. The tag that follows must still be found after it.
    const std::string long_comment = "ARTIST=" + std::string(5000, 'a');
    struct case_t
    {
        const char *what;
        std::string file;
        // In order: valid, rate, loop start, loop end. Untagged values are 0 for the start and -1
        // for the end. The entry is invalid without a rate and also when both tags are 0.
        mp_metadata_t expected;
    };
    // A first comment "LOOP_START=7" ends at byte 28 of its structure. Cutting at 30 leaves half
    // of the second length, and replacing four bytes at 28 makes that length huge; the first tag
    // must survive both. With a gap of 102400 - 70 the comment header's mark covers bytes 102386
    // to 102392, inside the limit, while the tag itself runs past it and must still be read.
    const case_t cases[] = {
        {"FLAC with both tags",
         "fLaC" + FlacBlock(0, StreamInfo(44100), false) +
             FlacBlock(1, std::string(10, '\0'), false) +
             FlacBlock(4, Comments({"LOOP_START=88200", "TITLE=a=b", "LOOP_END=441000"}), true),
         {true, 44100, 88200, 441000}},
        {"FLAC: comments before the rate are not read",
         "fLaC" + FlacBlock(4, Comments({"LOOP_START=5"}), false) +
             FlacBlock(0, StreamInfo(48000), true),
         {true, 48000, 0, -1}},
        {"FLAC: both tags 0", "fLaC" + FlacBlock(0, StreamInfo(44100), false) +
                                  FlacBlock(4, Comments({"LOOP_START=0", "LOOP_END=0"}), true),
         {false, 44100, 0, 0}},
        {"FLAC without a rate", "fLaC" + FlacBlock(4, Comments({"LOOP_START=5"}), true),
         {false, 0, 0, -1}},
        {"FLAC block past the end", "fLaC" + FlacBlock(0, StreamInfo(44100), false) + "\x04\xff\xff",
         {true, 44100, 0, -1}},
        {"Ogg with a clock time",
         OggHeaders(22050, Comments({"LOOP_START=0:01.5", "LOOP_END=1:00"})),
         {true, 22050, 33075, 60 * 22050}},
        {"Ogg: keys are case-sensitive", OggHeaders(22050, Comments({"loop_start=5"})),
         {true, 22050, 0, -1}},
        {"Ogg: a long comment is passed over",
         OggHeaders(22050, Comments({long_comment, "LOOP_START=7"})), {true, 22050, 7, -1}},
        {"Ogg: comment header beyond the first 102400 bytes",
         OggHeaders(22050, Comments({"LOOP_START=7"}), 110000), {true, 22050, 0, -1}},
        {"Ogg: comment header just inside",
         OggHeaders(22050, Comments({"LOOP_START=7"}), 102400 - 70), {true, 22050, 7, -1}},
        {"Ogg: vendor length past the end", OggHeaders(22050, Comments({"LOOP_START=7"}, 0xfffffff0u)),
         {true, 22050, 0, -1}},
        {"Ogg: comments cut short",
         OggHeaders(22050, Comments({"LOOP_START=7", "LOOP_END=9"}).substr(0, 30)),
         {true, 22050, 7, -1}},
        {"Ogg: a comment length past the end",
         OggHeaders(22050, Comments({"LOOP_START=7", "LOOP_END=5"}).replace(28, 4, "\xff\xff\xff\x7f")),
         {true, 22050, 7, -1}},
        {"MP3", "ID3\x04" + std::string(100, '\0'), {false, 0, 0, -1}},
        {"three bytes", "fLa", {false, 0, 0, -1}},
    };
    for (const case_t &c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = dir.write("track", c.file);
        // Filled with values that no case expects, so a field that the reader leaves untouched
        // shows up.
        mp_metadata_t m = {true, 1, 2, 3};
        I_MP_ReadMetadata(path.c_str(), &m);
        EXPECT_EQ(m.valid, c.expected.valid);
        EXPECT_EQ(m.samplerate_hz, c.expected.samplerate_hz);
        EXPECT_EQ(m.start_time, c.expected.start_time);
        EXPECT_EQ(m.end_time, c.expected.end_time);
    }
    mp_metadata_t m;
    // A file that cannot be opened must also set the result, since nothing is filled in beforehand
    // here.
    I_MP_ReadMetadata(dir.file("absent").c_str(), &m);
    EXPECT_FALSE(m.valid);
    EXPECT_EQ(m.end_time, -1);
}

// ---- Playing ----

size_t FirstLoudFrame(const std::vector<int16_t> &samples, int limit)
{
    // Samples are interleaved in pairs, so frame i has its left sample at index 2 * i. The result
    // is a frame number, not an index into the samples.
    for (size_t i = 0; 2 * i < samples.size(); ++i)
    {
        if (std::abs(samples[2 * i]) > limit)
        {
            return i;
        }
    }
    // No frame is louder than the limit. Callers must check for this before using the result as a
    // position.
    return SIZE_MAX;
}

// Frequency of the left channel over count frames from frame `from`, by
// its rising zero crossings.
double Frequency(const std::vector<int16_t> &samples, size_t from, size_t count, int rate)
{
    int crossings = 0;
    for (size_t i = from + 1; i < from + count && 2 * i < samples.size(); ++i)
    {
        // A step from negative to zero or above happens once in each period of a clean tone, so
        // the count is the number of periods.
        crossings += samples[2 * (i - 1)] < 0 && samples[2 * i] >= 0;
    }
    // In 4410 frames at 44100 Hz, 30 crossings give 300 Hz, so one crossing is worth 10 Hz. The
    // division uses the full count even if the samples end earlier, which would make the result
    // too low; callers keep their windows inside the capture.
    return crossings * static_cast<double>(rate) / count;
}

// Three seconds in three tones; the loop is the middle second.
std::string LoopedTrack()
{
    std::vector<float> samples;
    for (double freq : {300.0, 600.0, 1200.0})
    {
        const std::vector<float> part = SineWave(22050, 1.0, freq);
        samples.insert(samples.end(), part.begin(), part.end());
    }
    // One tag is a clock time and the other a frame number, so both forms are used in real
    // playing. At 22050 Hz they are frames 22050 and 44100, the bounds of the 600 Hz second.
    return MakeOggVorbis(22050, samples, {"LOOP_START=0:01", "LOOP_END=44100"});
}

TEST_F(MusicPack, LoopTagsBringTheTrackBackToTheTaggedPosition)
{
    // The song's lump is named by a prefix of its hash; the track runs at
    // half the mixer's rate, so the tags must be read in the file's frames.
    const std::string song = SongLump();
    dir_.write("packs/track.ogg", LoopedTrack());
    dir_.write("packs/pack.cfg", Sha1Hex(song).substr(0, 12) + " = track.ogg\n");
    const std::string out = dir_.file("out.raw");
    // The driver has to be chosen before Init.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    ASSERT_TRUE(Init());
    // The times and windows below are worked out for this rate, twice that of the track. Loop tags
    // taken as mixer frames would land at half the intended time.
    ASSERT_EQ(I_MixerRate(), 44100);

    std::string data = song;
    void *handle = music_pack_module.RegisterSong(data.data(), static_cast<int>(data.size()));
    ASSERT_NE(handle, nullptr);
    music_pack_module.SetMusicVolume(127);
    // Made before the song starts, so that the capture holds the track from its beginning.
    MixCapture capture;
    ASSERT_TRUE(capture.ok());
    music_pack_module.PlaySong(handle, true);
    // Polled once a tic of mixed audio, as the game polls it.
    while (capture.Frames() < 44100 * 9 / 2)
    {
        // One step is 1260 frames, a 35th of a second. The loop runs for at least 4.5 seconds of
        // sound, longer than the three-second track, so it is still playing afterwards only if it
        // went back.
        ASSERT_TRUE(capture.Render(44100 / 35));
        music_pack_module.PollMusic();
    }
    EXPECT_TRUE(music_pack_module.MusicIsPlaying());
    music_pack_module.StopSong();
    music_pack_module.UnRegisterSong(handle);
    const std::vector<int16_t> samples = capture.Samples();
    music_pack_module.ShutdownMusic();

    // Times are counted from the first loud frame, which leaves out any silence before the track.
    const size_t start = FirstLoudFrame(samples, 1000);
    ASSERT_NE(start, SIZE_MAX);
    // At least four seconds must follow the start, so that the last window, around 3.5 seconds, is
    // complete.
    ASSERT_GT(samples.size() / 2, start + 4 * 44100);
    const size_t window = 4410;
    auto at = [&](double seconds) {
        // Centres a window of a tenth of a second on the given time: 0.5 covers 0.45 to 0.55, well
        // away from the changes of tone.
        return Frequency(samples, start + static_cast<size_t>(seconds * 44100) - window / 2,
                         window, 44100);
    };
    // The tolerance of 40 Hz is four crossings in such a window, far less than the distance
    // between the three tones.
    EXPECT_NEAR(at(0.5), 300, 40);
    EXPECT_NEAR(at(1.5), 600, 40);
    // Past the loop end the middle second plays again, never the last.
    EXPECT_NEAR(at(2.5), 600, 40);
    EXPECT_NEAR(at(3.5), 600, 40);
    int late_windows = 0;
    for (size_t f = start; f + 2205 < samples.size() / 2; f += 2205)
    {
        // In 50 ms the 1200 Hz tone has 60 crossings and the 600 Hz tone 30, so the limit of 1000
        // Hz picks out the last tone.
        late_windows += Frequency(samples, f, 2205, 44100) > 1000;
    }
    // Two windows, a tenth of a second in all, are tolerated around the jumps back. Playing the
    // last second through once would give about 20.
    EXPECT_LE(late_windows, 2);
}

TEST_F(MusicPack, PositionCountsOnceAfterARestartAndNotWhilePaused)
{
    const std::string song = SongLump();
    dir_.write("packs/track.ogg", LoopedTrack());
    dir_.write("packs/pack.cfg", Sha1Hex(song) + " = track.ogg\n");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", dir_.file("out.raw").c_str(), 1);
    // Someone else keeps the mixer open while the module starts twice, as
    // when the sound options restart the sound layer.
    bool opened = false;
    ASSERT_TRUE(I_OpenMusicMixer(&opened));
    ASSERT_TRUE(Init());
    music_pack_module.ShutdownMusic();
    // The module did not open this mixer, so its shutdown has to leave it open.
    ASSERT_TRUE(I_MixerIsOpen());
    // The second start meets the same open mixer. Were the frames then counted twice, the 600 ms
    // below would move the position by 52920 frames instead of 26460.
    ASSERT_TRUE(Init());

    std::string data = song;
    void *handle = music_pack_module.RegisterSong(data.data(), static_cast<int>(data.size()));
    ASSERT_NE(handle, nullptr);
    // The position counts every mixed frame once, and none while paused.
    MixCapture capture;
    ASSERT_TRUE(capture.ok());
    music_pack_module.PlaySong(handle, true);
    // Nothing is rendered between making the capture and this line, so the difference to this
    // value can be compared with all the frames captured.
    const uint64_t started = I_MP_TrackPosition();
    ASSERT_TRUE(capture.RenderMs(600));
    EXPECT_EQ(I_MP_TrackPosition() - started, capture.Frames());

    music_pack_module.PauseSong();
    const uint64_t paused_at = I_MP_TrackPosition();
    ASSERT_TRUE(capture.RenderMs(400));
    // Polling goes on in a paused game too and must not move the position.
    music_pack_module.PollMusic();
    EXPECT_EQ(I_MP_TrackPosition(), paused_at);
    music_pack_module.ResumeSong();
    // The capture went on counting during the pause while the position stood still, so from here
    // each is measured from its own starting value.
    const uint64_t resumed_at = capture.Frames();
    ASSERT_TRUE(capture.RenderMs(200));
    EXPECT_EQ(I_MP_TrackPosition() - paused_at, capture.Frames() - resumed_at);
    music_pack_module.StopSong();
    music_pack_module.UnRegisterSong(handle);
}

TEST_F(MusicPack, AFileThatIsNoMusicIsReported)
{
    const std::string song = SongLump();
    // The name and the first four bytes look like Ogg, so the file is found and the failure comes
    // from loading it.
    dir_.write("packs/broken.ogg", "OggS but nothing more");
    dir_.write("packs/pack.cfg", Sha1Hex(song).substr(0, 40) + " = broken.ogg\n");
    ASSERT_TRUE(Init());
    std::string data = song;
    testing::internal::CaptureStderr();
    EXPECT_EQ(music_pack_module.RegisterSong(data.data(), static_cast<int>(data.size())), nullptr);
    // Compares the beginning alone: rfind with position 0 can match nowhere else. The reason after
    // the colon is left open, as its wording is not this test's concern.
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind(
                  "Failed to load substitute music file: " + Pack("broken.ogg") + ": ", 0),
              0u);
}

}  // namespace
