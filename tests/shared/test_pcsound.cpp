// PC speaker effects: the tone table, lump names per mission, tone lumps
// accepted and refused (with one message per bad lump), the driver choice
// by "PCSOUND_DRIVER", and the square wave through SDL's disk driver,
// compared sample by sample with the tones of the lump: 7 ms a tone, phase
// kept across equal tones, one effect at a time.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "i_pcsound_tables.h"
#include "i_sound.h"
#include "m_config.h"
#include "mix_capture.h"
#include "process.h"
#include "test_args.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

// The lump is a 4-byte header, a 16-bit format of 0 and a 16-bit tone count, followed by one byte
// per tone: {10, 20, 30} gives 7 bytes. Tests damage the result on purpose, so the header must
// stay in front and the count must match what was passed in.
std::string ToneLump(const std::vector<uint8_t> &tones)
{
    std::string lump;
    AppendInt16(lump, 0);
    AppendInt16(lump, static_cast<int32_t>(tones.size()));
    lump.append(tones.begin(), tones.end());
    return lump;
}

TEST(PcSpeakerTones, FrequenciesOfTheToneNumbers)
{
    // Tone 0 has to come out as 0 Hz, so a zero divisor is caught before the integer division.
    auto freq = [](int tone) { return pcs_divisors[tone] ? PCS_TIMER_CLOCK / pcs_divisors[tone] : 0; };
    EXPECT_EQ(freq(0), 0u);
    EXPECT_EQ(freq(1), 175u);
    EXPECT_EQ(freq(60), 960u);
    EXPECT_EQ(freq(127), 6665u);
    // Higher tone numbers never sound lower.
    for (int t = 2; t < 128; ++t)
    {
        // The comparison is strict, so two neighbouring tone numbers with the same frequency fail
        // too.
        EXPECT_GT(freq(t), freq(t - 1)) << t;
    }
}

// A test calls Load, then Start, then Sfx: the lumps must be in the directory and the mission
// known before a record's lump is looked up. TearDown closes both module and WAD files, so each
// test begins from an empty lump directory.
class PcSpeaker : public ::testing::Test
{
  protected:
    static void SetUpTestSuite() { Z_Init(); }

    void SetUp() override
    {
        SetArgs({"test"});
        // SDL reads this when the audio device is opened, so it must be set before Start. The
        // output test replaces it with "disk" after SetUp has run.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("PCSOUND_DRIVER");
        snd_samplerate = 44100;
        pack_dir_ = dir_.path();
        // music_pack_path points into pack_dir_'s own buffer, so that string must not be changed
        // or destroyed while the path may still be read.
        music_pack_path = pack_dir_.data();
        M_BindStringVariable("music_pack_path", &music_pack_path);
    }

    void TearDown() override
    {
        // Several tests have already shut the module down themselves, so this call must also work
        // on a module that is not running.
        sound_pcsound_module.ShutdownSound();
        W_Shutdown();
        unsetenv("PCSOUND_DRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    // Returns void because the ASSERT macros need it; a failure here leaves Load but not the
    // calling test. The hash table is built after the file is added so that lookups by name see
    // the new lumps.
    void Load(const std::vector<std::pair<std::string, std::string>> &lumps)
    {
        WadWriter wad;
        for (const auto &[name, data] : lumps)
        {
            wad.Add(name, data);
        }
        ASSERT_NE(W_AddFile(wad.Write(dir_.file("speaker.wad")).c_str()), nullptr);
        W_GenerateHashTable();
    }

    // Both captures end before returning, whether or not the caller wants the text, because
    // googletest allows one capture per stream at a time.
    bool Start(int mission = 0, std::string *out = nullptr, std::string *err = nullptr)
    {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const bool started = sound_pcsound_module.InitSound(mission);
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

    // A sound record named name, looked up as the module does.
    sfxinfo_t *Sfx(const char *name)
    {
        // A deque keeps its elements in place when it grows at the end, so pointers returned
        // earlier stay valid while a test collects several records. A vector could move them.
        sfxinfo_t &sfx = sounds_.emplace_back();
        memset(&sfx, 0, sizeof(sfx));
        strncpy(sfx.name, name, 8);
        sfx.pitch = sfx.volume = sfx.usefulness = -1;
        sfx.lumpnum = sound_pcsound_module.GetSfxLumpNum(&sfx);
        return &sfx;
    }

    TempDir dir_;
    std::string pack_dir_;
    std::deque<sfxinfo_t> sounds_;
};

TEST_F(PcSpeaker, LumpNamesFollowTheMission)
{
    Load({{"DPPISTOL", ToneLump({1})}, {"DPRIFLE", ToneLump({2})}, {"PISTOL", ToneLump({3})}});
    struct case_t
    {
        int mission;
        const char *sound;
        const char *lump;  // null: none
    };
    // Missions 0 and 8 put "DP" before the name, mission 7 uses the bare name. A missing lump
    // falls back to DPRIFLE for mission 8 alone: "other" gives DPRIFLE there and -1 for 0 and 7.
    const case_t cases[] = {
        {0, "pistol", "DPPISTOL"}, {0, "other", nullptr},   {8, "pistol", "DPPISTOL"},
        {8, "other", "DPRIFLE"},   {7, "pistol", "PISTOL"}, {7, "other", nullptr},
    };
    for (const case_t &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mission) + " " + c.sound);
        // The mission is handed over in InitSound, so each case needs its own start and shutdown.
        ASSERT_TRUE(Start(c.mission));
        EXPECT_EQ(Sfx(c.sound)->lumpnum, c.lump ? W_CheckNumForName(c.lump) : -1);
        sound_pcsound_module.ShutdownSound();
    }
}

TEST_F(PcSpeaker, ToneLumpsAreCheckedBeforeTheyPlay)
{
    // Two tones make 6 bytes, and the change to the first byte makes the format nonzero while
    // count and length still agree, so the format alone can be the cause of the refusal.
    std::string format1 = ToneLump({10, 10});
    format1[0] = 1;
    Load({
        {"DPFULL", ToneLump({10, 20, 30})},
        {"DPLONG", ToneLump({10, 20, 30}).substr(0, 6)},  // count 3, two tones
        {"DPSHORT", std::string(3, '\0')},
        {"DPFORMAT", format1},
        {"DPEMPTY", ToneLump({})},
        {"DPPOSACT", ToneLump({10})},
        {"DPRIFLE", ToneLump({10})},
    });
    ASSERT_TRUE(Start());
    struct case_t
    {
        const char *sound;
        bool plays;
        const char *why;  // what the one warning naming the lump and its file says, or null
    };
    // DPEMPTY has a count of 0 and still starts. DPPOSACT and DPRIFLE hold well-formed lumps, so
    // their refusal brings no warning, and neither does a sound without a lump.
    const case_t cases[] = {
        {"full", true, nullptr},
        {"long", false, "6 bytes, tone count runs past the end of the lump"},
        {"short", false, "3 bytes, shorter than its 4-byte header"},
        {"format", false, "6 bytes, format is not 0"},
        {"empty", true, nullptr},
        {"posact", false, nullptr},  // never played on the speaker
        {"rifle", false, nullptr},
        {"missing", false, nullptr},
    };
    for (const case_t &c : cases)
    {
        SCOPED_TRACE(c.sound);
        sfxinfo_t *sfx = Sfx(c.sound);
        std::string lump = std::string("DP") + c.sound;
        for (char &ch : lump)
        {
            ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
        }
        const std::string message = c.why == nullptr ? ""
                                                     : "Warning: lump " + lump + " of " + dir_.file("speaker.wad") +
                                                           " is not a valid PC speaker sound (" + c.why +
                                                           "); it is not played.\n";
        // The second attempt must give the same result without output: the warning comes once per
        // lump, not once per start.
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            testing::internal::CaptureStderr();
            // A started effect returns the channel it was given, here 5, and a refused one returns
            // -1.
            EXPECT_EQ(sound_pcsound_module.StartSound(sfx, 5, 127, 128, 127), c.plays ? 5 : -1);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), attempt == 0 ? message : "");
        }
    }
}

TEST_F(PcSpeaker, DriverChoiceFollowsTheEnvironment)
{
    struct case_t
    {
        const char *value;  // null: unset
        bool starts;
        const char *out;
        const char *err;
    };
    // The value is compared with case: "sdl" is refused just like a driver that does not exist.
    const case_t cases[] = {
        {nullptr, true, "Using PC sound driver: 'SDL'.\n", ""},
        {"SDL", true, "Using PC sound driver: 'SDL'.\n", ""},
        {"ALSA", false, "", "Failed to find a working PC sound driver.\n"},
        {"sdl", false, "", "Failed to find a working PC sound driver.\n"},
    };
    for (const case_t &c : cases)
    {
        SCOPED_TRACE(c.value ? c.value : "unset");
        if (c.value)
        {
            setenv("PCSOUND_DRIVER", c.value, 1);
        }
        else
        {
            unsetenv("PCSOUND_DRIVER");
        }
        std::string out, err;
        EXPECT_EQ(Start(0, &out, &err), c.starts);
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(err, c.err);
        sound_pcsound_module.ShutdownSound();
    }

    // Through the start-up: device 1 falls back to no effects at all.
    setenv("PCSOUND_DRIVER", "ALSA", 1);
    snd_sfxdevice = SNDDEVICE_PCSPEAKER;
    snd_musicdevice = SNDDEVICE_NONE;
    testing::internal::CaptureStderr();
    I_InitSound(0);
    // I_InitSound may print other lines as well, so the message is searched for instead of
    // compared whole.
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "Failed to find a working PC sound driver.\n"),
              std::string::npos);
    EXPECT_EQ(sound_module, &sound_null_module);
    unsetenv("PCSOUND_DRIVER");
    // A second start-up in the same process must pick the speaker again, so the earlier failure
    // may leave nothing behind.
    I_InitSound(0);
    EXPECT_EQ(sound_module, &sound_pcsound_module);
    // These globals outlive the fixture, so they are put back for the tests that follow in this
    // process.
    sound_module = &sound_null_module;
    snd_sfxdevice = SNDDEVICE_SB;
    snd_musicdevice = SNDDEVICE_SB;
}

TEST_F(PcSpeaker, EverySampleEffectHasAToneLumpThatPlays)
{
    ASSERT_NE(W_AddFile(MARL_SAMPLE_WAD), nullptr);
    W_GenerateHashTable();
    ASSERT_TRUE(Start());
    int effects = 0;
    for (lumpindex_t lump = 0; lump < numlumps; ++lump)
    {
        // A lump name of 8 letters has no terminator in the directory; the ninth byte supplies it.
        char name[9] = {};
        memcpy(name, lumpinfo[lump]->name, 8);
        if (strncmp(name, "DS", 2) != 0)
        {
            continue;
        }
        SCOPED_TRACE(name);
        ++effects;
        std::string sound = name + 2;
        for (char &c : sound)
        {
            c = static_cast<char>(tolower(c));
        }
        sfxinfo_t *sfx = Sfx(sound.c_str());
        ASSERT_GE(sfx->lumpnum, 0);
        testing::internal::CaptureStderr();
        const int handle = sound_pcsound_module.StartSound(sfx, 0, 127, 128, 127);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        // Monster noises the speaker never played.
        const bool silent = sound == "posact" || sound == "bgact" || sound == "popain";
        EXPECT_EQ(handle, silent ? -1 : 0);
        // More than the 4-byte header, so even the effects that stay silent must carry at least
        // one byte of tones.
        EXPECT_GT(W_LumpLength(sfx->lumpnum), 4);
    }
    // Without this floor the test would pass on a WAD in which the loop found no effects.
    EXPECT_GE(effects, 40);
}

// ---- Output ----

size_t FirstSound(const std::vector<int16_t> &samples, size_t from_frame)
{
    // Samples are interleaved in pairs, so frame i has its left sample at 2 * i. The result is a
    // frame number, and the right side is not looked at.
    for (size_t i = from_frame; 2 * i < samples.size(); ++i)
    {
        if (samples[2 * i] != 0)
        {
            return i;
        }
    }
    return SIZE_MAX;
}

// The square wave of tones at the volume, 7 ms each at the rate: the
// frames the effect should add to silence.
std::vector<int16_t> ExpectedWave(const std::vector<uint8_t> &tones, int volume, int rate)
{
    std::vector<int16_t> out;
    uint32_t freq = 0;
    uint64_t phase = 0;
    for (uint8_t tone : tones)
    {
        // The range is checked before the table is read: tone 200 lies past its 128 entries and
        // counts as silence.
        const uint32_t f = tone < 128 && pcs_divisors[tone] ? PCS_TIMER_CLOCK / pcs_divisors[tone] : 0;
        // Equal tones in a row continue the wave, while a change restarts it at its positive half.
        // In 60, 200, 60 the silence sets the frequency to 0, so the second 60 starts afresh.
        if (f != freq)
        {
            freq = f;
            phase = 0;
        }
        // Integer division cuts 308.7 down to 308 frames a tone at 44100 Hz.
        for (int i = 0; i < 7 * rate / 1000; ++i)
        {
            int value = 0;
            if (freq != 0)
            {
                // The quotient counts the half periods passed, and even ones are positive. For
                // tone 60, 960 Hz at 44100: phase 22 gives 42240 / 44100 = 0, positive; phase 23
                // gives 44160 / 44100 = 1, negative.
                const int amplitude = (freq * phase * 2 / rate) % 2 == 0 ? volume : -volume;
                // Volume 127 gives 8192 and volume 100 gives 6450, the fraction dropped.
                value = amplitude * 8192 / 127;
                ++phase;
            }
            out.push_back(static_cast<int16_t>(value));
        }
    }
    return out;
}

TEST_F(PcSpeaker, MixedOutputIsTheSquareWaveOfTheTones)
{
    // A tone held over two steps (phase kept), silence, a second tone, a
    // tone number past the table (silence), the second tone again.
    const std::vector<uint8_t> first = {20, 20, 0, 60, 200, 60, 33};
    const std::vector<uint8_t> second = {90, 90, 90};
    // 150 tones last over a second, so this effect is still sounding when it is cut off or stopped
    // after 200 ms.
    std::vector<uint8_t> long_tones(150, 40);
    Load({{"DPFIRST", ToneLump(first)}, {"DPSECOND", ToneLump(second)}, {"DPLONG", ToneLump(long_tones)}});
    const std::string out = dir_.file("out.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    ASSERT_TRUE(Start());
    sfxinfo_t *sfx_first = Sfx("first");
    sfxinfo_t *sfx_second = Sfx("second");
    sfxinfo_t *sfx_long = Sfx("long");

    // Everything between two renders happens between two mixed chunks.
    MixCapture capture;
    ASSERT_TRUE(capture.ok());
    ASSERT_EQ(capture.rate(), 44100);
    ASSERT_TRUE(capture.RenderMs(100));
    ASSERT_EQ(sound_pcsound_module.StartSound(sfx_first, 3, 100, 0, 0), 3);
    EXPECT_TRUE(sound_pcsound_module.SoundIsPlaying(3));
    ASSERT_TRUE(capture.RenderMs(300));
    // Seven tones take about 49 ms, so the effect has ended by itself well within the 300 ms
    // rendered.
    EXPECT_FALSE(sound_pcsound_module.SoundIsPlaying(3));

    // A long effect cut off by a second one; stopping the first handle
    // afterwards leaves the second alone.
    ASSERT_EQ(sound_pcsound_module.StartSound(sfx_long, 1, 127, 0, 0), 1);
    ASSERT_TRUE(capture.RenderMs(200));
    ASSERT_EQ(sound_pcsound_module.StartSound(sfx_second, 2, 127, 0, 0), 2);
    EXPECT_FALSE(sound_pcsound_module.SoundIsPlaying(1));
    sound_pcsound_module.StopSound(1);
    EXPECT_TRUE(sound_pcsound_module.SoundIsPlaying(2));
    ASSERT_TRUE(capture.RenderMs(300));

    // A stop lets the tone being rendered finish, then silence.
    ASSERT_EQ(sound_pcsound_module.StartSound(sfx_long, 4, 127, 0, 0), 4);
    ASSERT_TRUE(capture.RenderMs(200));
    sound_pcsound_module.StopSound(4);
    EXPECT_FALSE(sound_pcsound_module.SoundIsPlaying(4));
    ASSERT_TRUE(capture.RenderMs(300));
    const std::vector<int16_t> samples = capture.Samples();
    sound_pcsound_module.ShutdownSound();

    const size_t tone_frames = 308;  // 7 ms at 44100 Hz

    // The first effect, sample by sample, on both sides alike.
    const size_t onset = FirstSound(samples, 0);
    ASSERT_NE(onset, SIZE_MAX);
    const std::vector<int16_t> wave = ExpectedWave(first, 100, 44100);
    ASSERT_EQ(wave.size(), first.size() * tone_frames);
    // The loop below indexes samples without a bound check of its own and relies on this length.
    ASSERT_GT(samples.size() / 2, onset + wave.size() + 44100);
    int mismatches = 0;
    // The extra 4410 frames, 100 ms, must be silent, so an effect that runs on too long is
    // noticed.
    for (size_t i = 0; i < wave.size() + 4410; ++i)
    {
        const int16_t expected = i < wave.size() ? wave[i] : 0;
        mismatches += samples[2 * (onset + i)] != expected || samples[2 * (onset + i) + 1] != expected;
    }
    EXPECT_EQ(mismatches, 0);

    // The long effect, then the whole second one at once, on a tone
    // boundary of the long one, and nothing of the long one after it.
    const size_t long_onset = FirstSound(samples, onset + wave.size() + 4410);
    ASSERT_NE(long_onset, SIZE_MAX);
    const std::vector<int16_t> long_wave = ExpectedWave(long_tones, 127, 44100);
    const std::vector<int16_t> second_wave = ExpectedWave(second, 127, 44100);
    // Past the end of expected it demands silence, and running out of samples counts as no match.
    // It compares the left side alone.
    auto matches = [&](size_t from, const std::vector<int16_t> &expected, size_t count) {
        for (size_t i = 0; i < count; ++i)
        {
            const int16_t value = i < expected.size() ? expected[i] : 0;
            if (2 * (from + i) + 1 >= samples.size() || samples[2 * (from + i)] != value)
            {
                return false;
            }
        }
        return true;
    };
    size_t cut = SIZE_MAX;
    // No silence separates the two effects, so FirstSound cannot find the change. Each tone
    // boundary of the long effect is tried until the whole second wave and 100 ms of silence fit
    // there.
    for (size_t tones = 1; tones < long_tones.size() && cut == SIZE_MAX; ++tones)
    {
        const size_t at = long_onset + tones * tone_frames;
        if (matches(at, second_wave, second_wave.size() + 4410))
        {
            cut = at;
        }
    }
    ASSERT_NE(cut, SIZE_MAX) << "the second effect did not follow on a tone boundary";
    EXPECT_TRUE(matches(long_onset, long_wave, cut - long_onset));

    // The stopped effect: whole tones, fewer than the lump holds, and
    // then silence to the end.
    const size_t stop_onset = FirstSound(samples, cut + second_wave.size() + 4410);
    ASSERT_NE(stop_onset, SIZE_MAX);
    size_t last = stop_onset;
    for (size_t i = stop_onset; 2 * i < samples.size(); ++i)
    {
        if (samples[2 * i] != 0)
        {
            last = i;
        }
    }
    // A sounding square wave is never 0, so the first and last nonzero frames bound the effect
    // exactly: ten tones would give 3080.
    const size_t heard = last + 1 - stop_onset;
    EXPECT_EQ(heard % tone_frames, 0u);
    EXPECT_LT(heard, long_wave.size() - 10 * tone_frames);
    // About 200 ms were rendered before the stop, so much more than ten tones, 70 ms, must be
    // heard; less would mean the effect was cut early.
    EXPECT_GT(heard, 10 * tone_frames);
}

}  // namespace
