// SDL mixer sound effects: effect lumps accepted and refused, the three
// conversion paths, the cache and its limit, pitch copies, channels, lump
// names, and real output through SDL's disk audio driver (onset within a
// few tics of the start, left and right following the separation).

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "i_sdlsound.h"
#include "i_sound.h"
#include "mix_capture.h"
#include "process.h"
#include "test_args.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

// ---- Lump data ----

std::vector<uint8_t> Constant(size_t n, uint8_t value)
{
    // Parentheses pick the constructor that takes a count and a value; braces would be read as a
    // list of two elements.
    return std::vector<uint8_t>(n, value);
}

// An 8-bit sine.
std::vector<uint8_t> Tone(size_t n, double freq, int rate)
{
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; ++i)
    {
        // Silence is 128 in unsigned 8-bit samples. The swing of 100 keeps the values within 28 to
        // 228, so the cast cannot wrap.
        out[i] = static_cast<uint8_t>(128 + std::lround(100 * std::sin(2 * M_PI * freq * i / rate)));
    }
    return out;
}

// Feeds hand-built lumps straight to the parser, without a WAD or a running module. In a format 3
// lump of count 100 the samples start at offset 24 and 68 are left; a count of 49 leaves 17, and
// 48 is already refused.
TEST(SfxLump, FormatsAreAcceptedAndRefusedByTheirFields)
{
    // Format 3 with a count of n: samples at offset 24, n - 32 of them.
    auto format3 = [](int rate, uint32_t count, size_t actual) {
        std::string lump;
        AppendInt16(lump, 3);
        AppendInt16(lump, rate);
        AppendInt32(lump, static_cast<int32_t>(count));
        // The number of bytes present is independent of the declared count, so a row can declare
        // more than the lump holds (101 against 100) or less (49 against 60).
        lump.append(actual, '\x80');
        return lump;
    };
    const std::string pcm16(200, '\x01');
    struct case_t
    {
        const char *what;
        std::string lump;
        bool accepted;
        // The defaults let refused rows stop after the flag; these four fields are compared only
        // for accepted lumps.
        uint32_t rate = 0;
        int bits = 0;
        uint32_t length = 0;
        size_t offset = 0;
    };
    std::string short_data = MakeWaveLump(22050, 16, pcm16);
    // The lump now ends 50 bytes after the 44-byte header. Unlike format 3, where an excessive
    // count is refused, a wave is accepted with its length cut to those 50 bytes.
    short_data.resize(44 + 50);  // header claims 200 bytes
    std::string big_fmt = MakeWaveLump(22050, 8, pcm16);
    // Byte 16 is the low byte of the format chunk's size, normally 16. With 18 the samples would
    // no longer start at offset 44, so such a lump has to be refused.
    big_fmt[16] = 18;

    const case_t cases[] = {
        {"format 3", format3(11025, 100, 100), true, 11025, 8, 68, 24},
        {"format 3, count of 49", format3(11025, 49, 60), true, 11025, 8, 17, 24},
        {"format 3, count of 48", format3(11025, 48, 60), false},
        {"format 3, count beyond the lump", format3(11025, 101, 100), false},
        {"format 3, rate 0", format3(0, 100, 100), false},
        {"format 2", "\x02" + format3(11025, 100, 100).substr(1), false},
        {"seven bytes", format3(11025, 100, 100).substr(0, 7), false},
        {"8-bit wave", MakeWaveLump(22050, 8, pcm16), true, 22050, 8, 200, 44},
        {"16-bit wave", MakeWaveLump(44100, 16, pcm16), true, 44100, 16, 200, 44},
        {"wave data cut to the lump", short_data, true, 22050, 16, 50, 44},
        {"stereo wave", MakeWaveLump(22050, 16, pcm16, 2), false},
        {"float wave", MakeWaveLump(22050, 32, pcm16, 1, 3), false},
        {"24-bit wave", MakeWaveLump(22050, 24, pcm16), false},
        {"wave with an 18-byte format chunk", big_fmt, false},
        {"wave with rate 0", MakeWaveLump(0, 8, pcm16), false},
        {"wave without data", MakeWaveLump(22050, 16, "") + "x", false},
        // 44 bytes or fewer is never a wave: read as format 3, refused.
        {"bare wave header", MakeWaveLump(22050, 8, ""), false},
    };
    for (const case_t &c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto *bytes = reinterpret_cast<const uint8_t *>(c.lump.data());
        sfx_samples_t out = {};
        // Fatal on a mismatch, because the fields below mean nothing if the parser's answer was
        // wrong.
        ASSERT_EQ(I_SDL_ParseSfxLump(bytes, c.lump.size(), &out), c.accepted);
        if (c.accepted)
        {
            EXPECT_EQ(out.rate, c.rate);
            EXPECT_EQ(out.bits, c.bits);
            // Length counts bytes, not samples: the 200 bytes of 16-bit data give 200, not 100.
            EXPECT_EQ(out.length, c.length);
            // The result points into the lump itself, so it is usable only as long as the lump's
            // bytes stay in place.
            EXPECT_EQ(out.data, bytes + c.offset);
        }
    }
}

// ---- The module ----

class SdlSound : public ::testing::Test
{
  protected:
    // The zone is set up once for the whole suite; the tests share it and TearDown leaves it
    // alone.
    static void SetUpTestSuite() { Z_Init(); }

    void SetUp() override
    {
        SetArgs({"test"});
        // The dummy driver needs no audio device. The last argument overwrites an existing value,
        // which matters after the output test has selected the disk driver.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        snd_samplerate = 44100;
        snd_maxslicetime_ms = 28;
        use_libsamplerate = 0;
        libsamplerate_scale = 0.65f;
        snd_cachesize = 64 * 1024 * 1024;
        snd_pitchshift = 0;
    }

    // Also runs after tests that have already shut the module down or never started it, so
    // ShutdownSound must accept both. Channels are stopped first, since FreeUnlockedSounds leaves
    // alone what is still held; the WAD goes last.
    void TearDown() override
    {
        sound_sdl_module.ShutdownSound();
        I_SDL_FreeUnlockedSounds();
        W_Shutdown();
        snd_samplerate = 44100;
        use_libsamplerate = 1;
        snd_cachesize = 64 * 1024 * 1024;
        snd_pitchshift = -1;
    }

    // Replaces the loaded WAD with one holding these lumps. Call it before Sfx, which looks its
    // lump up at once. A failed assertion here ends only this helper, not the test that called it.
    void Load(const std::vector<std::pair<std::string, std::string>> &lumps)
    {
        W_Shutdown();
        WadWriter wad;
        // A filler takes lump number 0, so the lumps under test are numbered from 1.
        wad.Add("FIRST", "x");
        for (const auto &[name, data] : lumps)
        {
            wad.Add(name, data);
        }
        ASSERT_NE(W_AddFile(wad.Write(dir_.file("sounds.wad")).c_str()), nullptr);
        // The table is built after the file is added, so that name lookups cover the new lumps.
        W_GenerateHashTable();
    }

    // Mission 0 gives lump names with the DS prefix, 7 gives bare names. The settings a test
    // changes for start-up must be assigned before this call.
    void Start(int mission = 0)
    {
        ASSERT_TRUE(sound_sdl_module.InitSound(mission));
        // The byte counts expected by the tests are worked out from the requested rate, so a mixer
        // opened at another rate would make them wrong.
        ASSERT_EQ(I_SDL_MixerRate(), snd_samplerate);
    }

    // A sound record named name, its lump looked up as the game does.
    sfxinfo_t *Sfx(const std::string &name, sfxinfo_t *link = nullptr)
    {
        sfxinfo_t &s = sounds_.emplace_back();
        memset(&s, 0, sizeof(s));
        // A name of 8 characters gets no terminator from strncpy; the record was zeroed
        // beforehand, so shorter names are always terminated.
        strncpy(s.name, name.c_str(), 8);
        // The link has to be in place before the lookup, which takes the linked record's lump when
        // there is one.
        s.link = link;
        s.lumpnum = sound_sdl_module.GetSfxLumpNum(&s);
        return &s;
    }

    // Returns 0 when nothing is cached for this sound at this pitch, so one call tests both
    // presence and size. Pitch 127 is the plain conversion; another pitch asks for that pitch's
    // copy.
    static size_t CachedBytes(const sfxinfo_t *sfx, int pitch = 127)
    {
        size_t bytes = 0;
        return I_SDL_CachedSound(sfx, pitch, &bytes) != nullptr ? bytes : 0;
    }

    TempDir dir_;
    // A deque keeps its elements in place when it grows at the end, so the pointers handed out by
    // Sfx stay valid. As a fixture member it also outlives TearDown, which frees the cached
    // sounds.
    std::deque<sfxinfo_t> sounds_;
};

// Each row plays a constant level and checks the cached result. For 192, SDL's converter gives
// (192 - 128) * 256 = 16384 and the stepping path 192 * 257 - 32768 = 16576; libsamplerate gives
// about 0.65 * 16576 = 10775. The frame count is n * 44100 / rate, so 1200 samples at 12000 Hz
// become 4410.
TEST_F(SdlSound, ConversionPathsByRateAndSetting)
{
    // Level 192 becomes 16384 through SDL's converter, 16576 through the
    // stepping path and 10775 (0.65 of full scale) through libsamplerate.
    struct case_t
    {
        const char *what;
        int use_src;
        int rate;
        size_t n;
        size_t frames;   // expected output frames
        size_t slack;    // frames of tolerance
        int level;       // the middle frame's value
        int tolerance;
    };
    const case_t cases[] = {
        {"11025 Hz: SDL's converter (4 x)", 0, 11025, 1000, 4000, 0, 16384, 40},
        {"22050 Hz: SDL's converter (2 x)", 0, 22050, 1000, 2000, 0, 16384, 40},
        {"12000 Hz: stepping and the filter", 0, 12000, 1200, 4410, 0, 16576, 2},
        {"33075 Hz: 4/3 is no power of two, stepping", 0, 33075, 300, 400, 0, 16576, 2},
        {"libsamplerate, linear", 1, 11025, 1000, 4000, 8, 10775, 40},
        {"libsamplerate, best sinc", 5, 12000, 1200, 4410, 8, 10775, 40},
    };
    std::vector<std::pair<std::string, std::string>> lumps;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        lumps.push_back({"DSC" + std::to_string(i), MakeSfxLump(cases[i].rate, Constant(cases[i].n, 192))});
    }
    Load(lumps);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const case_t &c = cases[i];
        SCOPED_TRACE(c.what);
        // Assigned before Start because InitSound examines the setting, as the test of an invalid
        // value shows.
        use_libsamplerate = c.use_src;
        Start();
        sfxinfo_t *sfx = Sfx("c" + std::to_string(i));
        // The arguments after the record are channel, volume, separation and pitch. Success
        // returns the channel number and refusal -1, so the expected value here is channel 0.
        ASSERT_EQ(sound_sdl_module.StartSound(sfx, 0, 127, 128, 127), 0);
        size_t bytes = 0;
        const int16_t *samples = I_SDL_CachedSound(sfx, 127, &bytes);
        ASSERT_NE(samples, nullptr);
        // A frame is two 16-bit values, left and right, hence 4 bytes.
        const size_t frames = bytes / 4;
        EXPECT_NEAR(static_cast<double>(frames), static_cast<double>(c.frames),
                    static_cast<double>(c.slack));
        // Effects have one channel; the conversion must write the same value to both sides and
        // leave panning to playback.
        for (size_t f = 0; f < frames; ++f)
        {
            ASSERT_EQ(samples[2 * f], samples[2 * f + 1]) << "frame " << f;
        }
        // The middle frame is far from both ends, where a resampling filter may not have settled.
        EXPECT_NEAR(samples[2 * (frames / 2)], c.level, c.tolerance);
        // The module is stopped so that the next row can start it with its own resampler setting.
        sound_sdl_module.ShutdownSound();
    }
}

TEST_F(SdlSound, SteppingPathSmoothsASuddenStep)
{
    std::vector<uint8_t> step = Constant(600, 64);
    const std::vector<uint8_t> high = Constant(600, 192);
    step.insert(step.end(), high.begin(), high.end());
    // 44100 / 12000 is 3.675, not a power of two, so this lump takes the stepping path with its
    // smoothing filter.
    Load({{"DSSTEP", MakeSfxLump(12000, step)}});
    Start();
    sfxinfo_t *sfx = Sfx("step");
    ASSERT_EQ(sound_sdl_module.StartSound(sfx, 0, 127, 128, 127), 0);
    size_t bytes = 0;
    const int16_t *s = I_SDL_CachedSound(sfx, 127, &bytes);
    ASSERT_NE(s, nullptr);
    // Multiplying by 257 spreads 0 to 255 over the full 16-bit range. The low level is 16448 -
    // 32768 = -16320 and the high one 16576.
    const int low_level = 64 * 257 - 32768;
    const int high_level = 192 * 257 - 32768;
    EXPECT_EQ(s[0], low_level);  // the first frame is not filtered
    size_t at = 0;
    // Finds the first frame clearly above the low level. The index counts frames, while bytes / 2
    // counts single 16-bit values, hence the factor of 2 on the left.
    while (2 * at < bytes / 2 && s[2 * at] < low_level + 100)
    {
        ++at;
    }
    // The step lands about halfway and rises from there; unfiltered it
    // would jump straight to the high level.
    EXPECT_GT(s[2 * at], low_level + 0.3 * (high_level - low_level));
    // With a step of 32896 the two bounds are about -6451 and 6707, so the first risen frame must
    // lie in the middle 40 percent of the step.
    EXPECT_LT(s[2 * at], high_level - 0.3 * (high_level - low_level));
    EXPECT_GT(s[2 * (at + 1)], s[2 * at]);
    // Fifty frames later the filter must have closed the gap to within 4 units.
    EXPECT_NEAR(s[2 * (at + 50)], high_level, 4);
}

TEST_F(SdlSound, LibsamplerateClippingIsReportedAndTheSoundStillPlays)
{
    std::vector<uint8_t> square(800);
    for (size_t i = 0; i < square.size(); ++i)
    {
        // The level flips between the two extremes every 20 samples, so the input is at full scale
        // throughout.
        square[i] = (i / 20) % 2 ? 255 : 0;
    }
    Load({{"DSLOUD", MakeSfxLump(11025, square)}});
    use_libsamplerate = 1;
    // Doubling a full-scale signal goes past the 16-bit range, which forces the clipping this test
    // needs.
    libsamplerate_scale = 2.0f;
    Start();
    sfxinfo_t *sfx = Sfx("loud");
    // Capturing begins after Start, so that only what StartSound prints is compared.
    testing::internal::CaptureStderr();
    EXPECT_EQ(sound_sdl_module.StartSound(sfx, 0, 127, 128, 127), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The clipped amount that follows is left open.
    EXPECT_EQ(err.rfind("Sound 'loud': clipped ", 0), 0u) << err;
    EXPECT_NE(err.find(" %)\n"), std::string::npos);
}

TEST_F(SdlSound, CacheEvictsTheLeastRecentlyUsedUnheldSound)
{
    // Three sounds of one second each at 11025 Hz: 176400 bytes converted.
    Load({{"DSA", MakeSfxLump(11025, Tone(11025, 300, 11025))},
          {"DSB", MakeSfxLump(11025, Tone(11025, 400, 11025))},
          {"DSC", MakeSfxLump(11025, Tone(11025, 500, 11025))}});
    constexpr size_t one = 176400;
    // The limit is 441000 bytes: two conversions (352800) fit, a third (529200) does not, so
    // starting C must push one out.
    snd_cachesize = static_cast<int>(one * 5 / 2);
    Start();
    sfxinfo_t *a = Sfx("a");
    sfxinfo_t *b = Sfx("b");
    sfxinfo_t *c = Sfx("c");

    // B plays on: held. A is used after B, then C needs room.
    ASSERT_EQ(sound_sdl_module.StartSound(b, 1, 127, 128, 127), 1);
    ASSERT_EQ(sound_sdl_module.StartSound(a, 0, 127, 128, 127), 0);
    // Stopping releases A but leaves it cached, as the next check confirms; only then is it a
    // candidate for eviction.
    sound_sdl_module.StopSound(0);
    ASSERT_EQ(CachedBytes(a), one);
    ASSERT_EQ(sound_sdl_module.StartSound(c, 2, 127, 128, 127), 2);
    sound_sdl_module.StopSound(2);

    // B was the least recently used but is held; A went instead.
    EXPECT_EQ(CachedBytes(a), 0u);
    EXPECT_EQ(CachedBytes(b), one);
    EXPECT_EQ(CachedBytes(c), one);
    EXPECT_EQ(I_SDL_CacheBytes(), 2 * one);

    // Without a limit nothing is evicted for space.
    snd_cachesize = 0;
    // A was evicted, so this start converts it afresh, and the total grows to three conversions.
    ASSERT_EQ(sound_sdl_module.StartSound(a, 0, 127, 128, 127), 0);
    EXPECT_EQ(I_SDL_CacheBytes(), 3 * one);
}

TEST_F(SdlSound, PitchCopiesLiveWhileTheirChannelPlays)
{
    Load({{"DSP", MakeSfxLump(11025, Tone(5000, 300, 11025))}});
    snd_pitchshift = 1;
    Start();
    sfxinfo_t *sfx = Sfx("p");
    // Pitch 143 is above the normal 127, so a shortened copy is made beside the plain conversion,
    // and both are cached.
    ASSERT_EQ(sound_sdl_module.StartSound(sfx, 0, 127, 128, 143), 0);
    const size_t plain = CachedBytes(sfx);
    ASSERT_EQ(plain, 5000u * 4 * 4);
    // The length factor is 2 - pitch / 127. For 143 it is about 0.874, making about 69921 of the
    // 80000 bytes; for 112 below it is about 1.118, making about 89449. The tolerance covers
    // rounding to whole frames.
    EXPECT_NEAR(static_cast<double>(CachedBytes(sfx, 143)), plain * (2 - 143.0 / 127), 2.0);
    ASSERT_EQ(sound_sdl_module.StartSound(sfx, 1, 127, 128, 112), 1);
    EXPECT_NEAR(static_cast<double>(CachedBytes(sfx, 112)), plain * (2 - 112.0 / 127), 2.0);

    // Taking the channel for another sound frees the copy; the plain
    // conversion stays.
    ASSERT_EQ(sound_sdl_module.StartSound(sfx, 0, 127, 128, 127), 0);
    EXPECT_EQ(CachedBytes(sfx, 143), 0u);
    sound_sdl_module.StopSound(1);
    EXPECT_EQ(CachedBytes(sfx, 112), 0u);
    EXPECT_EQ(CachedBytes(sfx), plain);

    // The top pitches leave no length for a copy: the plain sound plays.
    for (int pitch : {254, 255})
    {
        // At 254 the factor 2 - 254 / 127 is exactly 0, and at 255 it is negative; the start must
        // still succeed on the requested channel.
        EXPECT_EQ(sound_sdl_module.StartSound(sfx, 2, 127, 128, pitch), 2);
    }
    // CachedBytes gives 0 when there is no copy for 254, so the sum holds whether or not one is
    // kept.
    EXPECT_EQ(I_SDL_CacheBytes(), plain + CachedBytes(sfx, 254));

    // With shifting off every pitch plays the plain conversion.
    snd_pitchshift = 0;
    // The setting is changed without a restart, so it has to be consulted when a sound starts.
    EXPECT_EQ(sound_sdl_module.StartSound(sfx, 3, 127, 128, 143), 3);
    EXPECT_EQ(CachedBytes(sfx, 143), 0u);
}

TEST_F(SdlSound, BadHandlesLumpsAndChannelsAreRefused)
{
    std::string bad = MakeSfxLump(11025, Constant(16, 128));  // count 48
    Load({{"DSGOOD", MakeSfxLump(11025, Tone(2000, 300, 11025))},
          {"DSBAD", bad},
          {"DSSLOW", MakeSfxLump(100, Tone(2000, 10, 100))}});
    sfxinfo_t *good = Sfx("good");
    // Sfx ran before Start here, so the number is set from the full lump name instead of relying
    // on the module's prefix.
    good->lumpnum = W_CheckNumForName("DSGOOD");
    // Not started yet.
    EXPECT_EQ(sound_sdl_module.StartSound(good, 0, 127, 128, 127), -1);
    EXPECT_FALSE(sound_sdl_module.SoundIsPlaying(0));
    Start();
    EXPECT_EQ(sound_sdl_module.StartSound(good, -1, 127, 128, 127), -1);
    // Channels count from 0, so NUM_SDL_CHANNELS is the first number past the end.
    EXPECT_EQ(sound_sdl_module.StartSound(good, NUM_SDL_CHANNELS, 127, 128, 127), -1);

    sfxinfo_t *missing = Sfx("nothere");
    EXPECT_EQ(missing->lumpnum, -1);
    EXPECT_EQ(sound_sdl_module.StartSound(missing, 0, 127, 128, 127), -1);
    // A number beyond the lump directory must be refused before it is used as an index.
    missing->lumpnum = numlumps + 5;
    EXPECT_EQ(sound_sdl_module.StartSound(missing, 0, 127, 128, 127), -1);
    sfxinfo_t *refused = Sfx("bad");
    EXPECT_EQ(sound_sdl_module.StartSound(refused, 0, 127, 128, 127), -1);
    // 100 Hz would grow 441 times: refused before anything is allocated.
    sfxinfo_t *slow = Sfx("slow");
    testing::internal::CaptureStderr();
    EXPECT_EQ(sound_sdl_module.StartSound(slow, 0, 127, 128, 127), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: lump DSSLOW of " + dir_.file("sounds.wad") +
                  " is not a valid sound (a sample rate of 100 Hz, too low to play); it is not played.\n");
    // None of the refusals above may leave anything behind in the cache.
    EXPECT_EQ(I_SDL_CacheBytes(), 0u);

    // Out-of-range handles are ignored.
    sound_sdl_module.StopSound(-3);
    sound_sdl_module.UpdateSoundParams(99, 127, 0);
    EXPECT_FALSE(sound_sdl_module.SoundIsPlaying(40));

    // The same record that was refused before Start and on bad channels plays now, so those
    // refusals left no lasting mark on it.
    ASSERT_EQ(sound_sdl_module.StartSound(good, 5, 127, 128, 127), 5);
    EXPECT_TRUE(sound_sdl_module.SoundIsPlaying(5));
}

// Every damaged effect lump is left out with one line naming the lump, its
// file and what is wrong, however often the game starts the sound, in
// both engines' naming (the Zarn engine's "ds" prefix, the Mirel engine's
// bare names); the other sounds play on.
TEST_F(SdlSound, DamagedLumpsAreNamedOnceWithTheirFile)
{
    auto format3 = [](int rate, uint32_t count, size_t actual) {
        std::string lump;
        AppendInt16(lump, 3);
        AppendInt16(lump, rate);
        AppendInt32(lump, static_cast<int32_t>(count));
        lump.append(actual, '\x80');
        return lump;
    };
    const struct
    {
        const char *name;
        std::string lump;
        // The text expected between the brackets of the warning. The sizes in it are of the whole
        // lump: HALVED keeps the 8 header bytes and 46 samples, 54 in all, and HUGE has 8 + 100 =
        // 108.
        const char *why;
    } cases[] = {
        {"CUT", format3(11025, 100, 100).substr(0, 5), "5 bytes, too short for a sound header"},
        {"RATE0", format3(0, 100, 100), "a sample rate of 0"},
        {"HALVED", format3(11025, 100, 100).substr(0, 54), "100 samples declared, more than its 54 bytes hold"},
        {"HUGE", format3(11025, 0x7fffffff, 100), "2147483647 samples declared, more than its 108 bytes hold"},
        {"TINY", format3(11025, 40, 40), "40 samples declared, no more than its lead-in and tail"},
        {"FORM2", "\x02" + format3(11025, 100, 100).substr(1), "neither a WAVE file nor a sound of format 3"},
        {"STEREO", MakeWaveLump(22050, 16, std::string(200, '\x01'), 2),
         "a WAVE file, but not of 8- or 16-bit samples on one channel"},
        {"WAVE0", MakeWaveLump(0, 8, std::string(200, '\x01')), "a sample rate of 0"},
    };
    for (const int mission : {0, 7})
    {
        SCOPED_TRACE(mission);
        const std::string prefix = mission == 0 ? "DS" : "";
        std::vector<std::pair<std::string, std::string>> lumps = {
            {prefix + "GOOD", MakeSfxLump(11025, Tone(2000, 300, 11025))}};
        for (const auto &c : cases)
        {
            lumps.push_back({prefix + c.name, c.lump});
        }
        // Both rounds add their lumps in the same order, so a record of lumps already reported
        // must not carry over, or the second round would stay silent.
        Load(lumps);
        Start(mission);
        for (const auto &c : cases)
        {
            SCOPED_TRACE(c.name);
            sfxinfo_t *sfx = Sfx(c.name);
            // The lump must be found, so that the refusal below comes from its contents and not
            // from a missing name.
            ASSERT_GE(sfx->lumpnum, 0);
            for (int attempt = 0; attempt < 3; ++attempt)
            {
                testing::internal::CaptureStderr();
                EXPECT_EQ(sound_sdl_module.StartSound(sfx, attempt, 127, 128, 127), -1);
                const std::string line = "Warning: lump " + prefix + c.name + " of " + dir_.file("sounds.wad") +
                                         " is not a valid sound (" + c.why + "); it is not played.\n";
                // Only the first attempt prints; the two later ones, on other channels, are
                // refused in silence.
                EXPECT_EQ(testing::internal::GetCapturedStderr(), attempt == 0 ? line : "");
            }
        }
        EXPECT_EQ(sound_sdl_module.StartSound(Sfx("GOOD"), 5, 127, 128, 127), 5);
        sound_sdl_module.ShutdownSound();
        // Drops this round's conversions before the next Load replaces the WAD they were made
        // from.
        I_SDL_FreeUnlockedSounds();
    }
}

TEST_F(SdlSound, FinishedSoundsAreReleasedByTheUpdate)
{
    Load({{"DSBLIP", MakeSfxLump(11025, Tone(300, 800, 11025))}});
    snd_pitchshift = 1;
    Start();
    sfxinfo_t *sfx = Sfx("blip");
    ASSERT_EQ(sound_sdl_module.StartSound(sfx, 4, 127, 128, 140), 4);
    // Makes sure the pitch copy exists; otherwise finding none at the end would prove nothing.
    ASSERT_GT(CachedBytes(sfx, 140), 0u);
    MixCapture capture;
    ASSERT_TRUE(capture.ok());
    ASSERT_TRUE(capture.RenderMs(200));  // the effect lasts about 50 ms
    EXPECT_FALSE(sound_sdl_module.SoundIsPlaying(4));
    // The end of playback is noticed here: the update releases the finished channel and its pitch
    // copy goes, while the plain conversion stays cached for the next start.
    sound_sdl_module.UpdateSound();
    EXPECT_EQ(CachedBytes(sfx, 140), 0u);
    EXPECT_GT(CachedBytes(sfx), 0u);
}

TEST_F(SdlSound, LumpNamesTakeThePrefixAndTheLink)
{
    Load({{"DSPISTOL", MakeSfxLump(11025, Tone(200, 300, 11025))},
          {"PISTOL", MakeSfxLump(11025, Tone(200, 300, 11025))},
          {"DSABCDEF", MakeSfxLump(11025, Tone(200, 300, 11025))}});
    Start(0);
    sfxinfo_t *pistol = Sfx("pistol");
    EXPECT_EQ(pistol->lumpnum, W_CheckNumForName("DSPISTOL"));
    // There is no lump for "chgun"; the number comes from the linked record.
    EXPECT_EQ(Sfx("chgun", pistol)->lumpnum, W_CheckNumForName("DSPISTOL"));
    // With the prefix the name would have 10 characters; lump names hold 8, so it is cut to
    // DSABCDEF.
    EXPECT_EQ(Sfx("abcdefgh")->lumpnum, W_CheckNumForName("DSABCDEF"));
    sound_sdl_module.ShutdownSound();

    Start(7);
    // The WAD holds both PISTOL and DSPISTOL, so a prefix wrongly kept from the first start would
    // show as a different number, not as a failed lookup.
    EXPECT_EQ(Sfx("pistol")->lumpnum, W_CheckNumForName("PISTOL"));
}

TEST_F(SdlSound, PrecacheStoresLumpNumbersAndConvertsOnFirstPlay)
{
    Load({{"DSONE", MakeSfxLump(11025, Tone(200, 300, 11025))},
          {"DSTWO", MakeSfxLump(11025, Tone(200, 400, 11025))}});
    Start();
    sfxinfo_t table[7] = {};
    const char *names[7] = {"none", "one", "x1", "x2", "x3", "x4", "two"};
    for (int i = 0; i < 7; ++i)
    {
        strcpy(table[i].name, names[i]);
        // The value -7 is neither a lump number nor the -1 for a missing lump, so the checks below
        // show that PrecacheSounds wrote the field.
        table[i].lumpnum = -7;
    }
    testing::internal::CaptureStdout();
    sound_sdl_module.PrecacheSounds(table, 7);
    sound_sdl_module.PrecacheSounds(table, 7);
    // The line is expected once for two calls, so the second call must print nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "I_SDL_PrecacheSounds: Precaching all sound effects - [..]\n");
    EXPECT_EQ(table[0].lumpnum, -1);
    EXPECT_EQ(table[1].lumpnum, W_CheckNumForName("DSONE"));
    EXPECT_EQ(table[6].lumpnum, W_CheckNumForName("DSTWO"));
    // Nothing is converted until a sound is first played.
    EXPECT_EQ(I_SDL_CacheBytes(), 0u);
    ASSERT_EQ(sound_sdl_module.StartSound(&table[1], 0, 127, 128, 127), 0);
    EXPECT_EQ(CachedBytes(&table[1]), 200u * 4 * 4);
    EXPECT_EQ(CachedBytes(&table[6]), 0u);
    sound_sdl_module.StopSound(0);
    // The records are in a local array that is gone before TearDown runs, so their sounds are
    // released while the array still exists. Stopping comes first, because a held sound would not
    // be freed.
    I_SDL_FreeUnlockedSounds();
}

TEST_F(SdlSound, ARestartAtAnotherRateConvertsAgain)
{
    Load({{"DSR", MakeSfxLump(11025, Tone(1000, 300, 11025))}});
    Start();
    sfxinfo_t *sfx = Sfx("r");
    ASSERT_EQ(sound_sdl_module.StartSound(sfx, 0, 127, 128, 127), 0);
    EXPECT_EQ(CachedBytes(sfx), 1000u * 4 * 4);
    sound_sdl_module.ShutdownSound();

    snd_samplerate = 22050;
    Start();
    // The old conversion was made for 44100 Hz and would last twice as long at 22050 Hz, so it
    // must not be found after the restart. The new one has 2 frames per sample instead of 4.
    EXPECT_EQ(CachedBytes(sfx), 0u);
    ASSERT_EQ(sound_sdl_module.StartSound(sfx, 0, 127, 128, 127), 0);
    EXPECT_EQ(CachedBytes(sfx), 1000u * 2 * 4);
}

TEST_F(SdlSound, AnInvalidResamplerSettingIsFatal)
{
    // In this style the child process runs the test program anew instead of continuing from a
    // fork, which is sounder where threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    use_libsamplerate = 6;
    // The call runs in the child, so the exit does not end the test program. The text is matched
    // against what the child writes to stderr.
    EXPECT_EXIT(sound_sdl_module.InitSound(0), ::testing::ExitedWithCode(255),
                "I_SDL_InitSound: Invalid value for use_libsamplerate: 6");
}

// ---- Real output ----

struct energy_t
{
    double left;
    double right;
};

// Root mean square of each side over count frames. The divisor stays count even if the recording
// ends early, so missing frames count as silence; count must not be 0.
energy_t Energy(const std::vector<int16_t> &frames, size_t from, size_t count)
{
    double l = 0;
    double r = 0;
    for (size_t i = from; i < from + count && 2 * i + 1 < frames.size(); ++i)
    {
        l += double(frames[2 * i]) * frames[2 * i];
        r += double(frames[2 * i + 1]) * frames[2 * i + 1];
    }
    return {std::sqrt(l / count), std::sqrt(r / count)};
}

// The first frame from `from` on whose left or right value passes 1000.
size_t Onset(const std::vector<int16_t> &frames, size_t from)
{
    for (size_t i = from; 2 * i + 1 < frames.size(); ++i)
    {
        if (std::abs(frames[2 * i]) > 1000 || std::abs(frames[2 * i + 1]) > 1000)
        {
            return i;
        }
    }
    // No sound found. Callers must check for this before using the result as a position.
    return SIZE_MAX;
}

// The tone's frequency from the zero crossings of the left side.
double LeftFrequency(const std::vector<int16_t> &frames, size_t from, size_t count, int rate)
{
    int crossings = 0;
    for (size_t i = from + 1; i < from + count && 2 * i < frames.size(); ++i)
    {
        crossings += (frames[2 * i - 2] < 0) != (frames[2 * i] < 0);
    }
    // A sine crosses zero twice per period. At 440 Hz, 8000 frames at 44100 Hz hold about 160
    // crossings, and 160 / 2 * 44100 / 8000 = 441. One crossing more or less shifts the result by
    // about 2.8 Hz.
    return crossings / 2.0 * rate / count;
}

TEST_F(SdlSound, OutputPlacesTheEffectInTimeAndSide)
{
    // Replaces the dummy driver chosen in SetUp. This and the file name must be set before Start
    // opens the audio device.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", dir_.file("out.raw").c_str(), 1);
    Load({{"DSTONE", MakeSfxLump(11025, Tone(2756, 440, 11025))}});  // 0.25 s
    Start();
    sfxinfo_t *sfx = Sfx("tone");
    MixCapture capture;
    ASSERT_TRUE(capture.ok());
    ASSERT_EQ(capture.rate(), 44100);

    ASSERT_TRUE(capture.RenderMs(200));
    // The frames rendered so far mark the moment of the start request, from which the delay is
    // measured later.
    const size_t left_at = capture.Frames();
    ASSERT_EQ(sound_sdl_module.StartSound(sfx, 0, 127, 0, 127), 0);
    // Half a second outlasts the quarter-second tone, so the first effect is over before the
    // second starts and cannot be taken for its onset.
    ASSERT_TRUE(capture.RenderMs(500));
    const size_t right_at = capture.Frames();
    ASSERT_EQ(sound_sdl_module.StartSound(sfx, 1, 127, 254, 127), 1);
    ASSERT_TRUE(capture.RenderMs(500));
    const std::vector<int16_t> frames = capture.Samples();
    sound_sdl_module.ShutdownSound();
    unsetenv("SDL_DISKAUDIOFILE");

    // The game runs 35 tics a second, so a tic is 1260 frames; the 3 tics allowed below are 3780
    // frames, about 86 ms.
    constexpr size_t tic = 44100 / 35;
    // Nothing before the first start.
    ASSERT_GT(left_at, 0u);
    EXPECT_LT(Energy(frames, 0, left_at).left, 1.0);

    const size_t first = Onset(frames, left_at);
    ASSERT_NE(first, SIZE_MAX);
    EXPECT_LT(first - left_at, 3 * tic);
    // Converted to the mixer's rate, the tone keeps its pitch.
    EXPECT_NEAR(LeftFrequency(frames, first, 8000, 44100), 440.0, 10.0);
    // The tone lasts about 11024 frames after conversion, so a window of 8000 from the onset lies
    // within it.
    const energy_t e1 = Energy(frames, first, 8000);
    EXPECT_GT(e1.left, 3000.0);
    EXPECT_LT(e1.right, 1.0);

    const size_t second = Onset(frames, right_at);
    ASSERT_NE(second, SIZE_MAX);
    EXPECT_LT(second - right_at, 3 * tic);
    const energy_t e2 = Energy(frames, second, 8000);
    EXPECT_GT(e2.right, 3000.0);
    EXPECT_LT(e2.left, 1.0);
}

}  // namespace
