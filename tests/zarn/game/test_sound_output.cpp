// The engine's sound through SDL's disk audio driver: a short demo on a
// fixture level with a monster to the player's left and a song played by
// FluidSynth writes audio that is not silence, at the configured rate, with
// the monster's sound on the left; the same run without sound ends cleanly.
// Devices changed on the sound options page restart the sound layer for
// real, and the effects are still found and heard afterwards on a data set
// whose mission is not the first.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "d_display.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "engine_script.h"
#include "i_sound.h"
#include "m_local.h"
#include "m_options.h"
#include "process.h"
#include "s_sound.h"
#include "sounds.h"
#include "w_wad.h"
#include "wad_writer.h"

namespace
{

std::vector<std::string> IsolatedEnv(const TempDir &dir)
{
    return {"HOME=" + dir.path(),
            "XDG_DATA_HOME=" + dir.file("xdg"),
            "XDG_CONFIG_HOME=" + dir.file("xdgconfig"),
            "XDG_DATA_DIRS=" + dir.file("xdgdirs"),
            "ZARNWADDIR=",
            "ZARNWADPATH=",
            "SDL_VIDEODRIVER=dummy",
            "SDL_AUDIODRIVER=disk",
            "SDL_DISKAUDIOFILE=" + dir.file("out.raw")};
}

// A tone of freq Hz, 8-bit at 11025 Hz.
std::vector<uint8_t> Tone(double seconds, double freq)
{
    std::vector<uint8_t> out(static_cast<size_t>(seconds * 11025));
    for (size_t i = 0; i < out.size(); ++i)
    {
        out[i] = static_cast<uint8_t>(128 + std::lround(110 * std::sin(2 * M_PI * freq * i / 11025)));
    }
    return out;
}

// A song of held chords that starts on its first tick and lasts a while.
std::string Song()
{
    std::string score;
    auto add = [&](std::initializer_list<int> bytes) {
        for (int b : bytes)
        {
            score += static_cast<char>(b);
        }
    };
    add({0x40, 0x00, 0x00});  // piano
    for (int bar = 0; bar < 8; ++bar)
    {
        add({0x10, 0x80 | 48, 120, 0x10, 52, 0x90, 55, 0x81, 0x0C});  // hold 140 ticks
        add({0x00, 48, 0x00, 52, 0x00, 55});
    }
    add({0x60});
    return MakeMusLump(score, {0});
}

// The sample IWAD's first map replaced by a room where a monster stands
// north of the player, who faces east: the monster is on the left.
std::string FixtureWad()
{
    wad_map_t map = MakeSquareRoom(768);
    for (wad_sidedef_t &side : map.sidedefs)
    {
        side.middle = "MWALL1";
    }
    map.sectors[0].floor_flat = "FLOOR1";
    map.sectors[0].ceiling_flat = "CEIL1";
    map.things = {{384, 384, 0, 1, 7}, {384, 640, 270, 3004, 7}};

    // A version 1.9 demo of three seconds standing still on map 1.
    std::string demo;
    for (int b : {109, 2, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0})
    {
        demo += static_cast<char>(b);
    }
    demo.append(3 * 35 * 4, '\0');
    demo += static_cast<char>(0x80);

    WadWriter wad;
    AddMap(wad, "MAP01", map);
    const std::string sight = MakeSfxLump(11025, Tone(0.4, 1000));
    wad.Add("DSPOSIT1", sight).Add("DSPOSIT2", sight).Add("DSPOSIT3", sight);
    wad.Add("D_RUNNIN", Song());
    wad.Add("SNDDEMO", demo);
    return wad.Build();
}

struct run_t
{
    process_result_t result;
    std::vector<int16_t> frames;  // left, right, left, right ...
    double seconds;               // wall time of the run
};

run_t RunDemo(const TempDir &dir, const std::string &config, const std::vector<std::string> &extra)
{
    remove(dir.file("out.raw").c_str());
    WriteWholeFile(dir.file("fixture.wad"), FixtureWad());
    WriteWholeFile(dir.file("test.ini"), config);
    std::vector<std::string> args = {MARL_ZARN_BINARY, "-nogui", "-iwad", MARL_SAMPLE_WAD,
                                     "-file", dir.file("fixture.wad"), "-config",
                                     dir.file("test.ini"), "-playdemo", "SNDDEMO"};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto began = std::chrono::steady_clock::now();
    run_t run;
    run.result = RunEngine(MARL_ZARN_BINARY, args, IsolatedEnv(dir), dir.path(), 120);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const std::string raw = ReadWholeFile(dir.file("out.raw"));
    run.frames.resize(raw.size() / 2);
    if (!run.frames.empty())
    {
        memcpy(run.frames.data(), raw.data(), run.frames.size() * 2);
    }
    return run;
}

struct energy_t
{
    double left = 0;
    double right = 0;
};

energy_t Energy(const std::vector<int16_t> &frames, size_t from, size_t count)
{
    energy_t e;
    for (size_t i = from; i < from + count && 2 * i + 1 < frames.size(); ++i)
    {
        e.left += double(frames[2 * i]) * frames[2 * i];
        e.right += double(frames[2 * i + 1]) * frames[2 * i + 1];
    }
    e.left = std::sqrt(e.left / count);
    e.right = std::sqrt(e.right / count);
    return e;
}

// The first frame whose left and right differ by more than limit: the
// song plays centred (left equal to right), so this is the first sound
// placed to one side.
size_t FirstSidedFrame(const std::vector<int16_t> &frames, int limit)
{
    for (size_t i = 0; 2 * i + 1 < frames.size(); ++i)
    {
        if (std::abs(frames[2 * i] - frames[2 * i + 1]) > limit)
        {
            return i;
        }
    }
    return SIZE_MAX;
}

size_t FirstLoudFrame(const std::vector<int16_t> &frames, int limit)
{
    for (size_t i = 0; 2 * i + 1 < frames.size(); ++i)
    {
        if (std::abs(frames[2 * i]) > limit || std::abs(frames[2 * i + 1]) > limit)
        {
            return i;
        }
    }
    return SIZE_MAX;
}

const std::string music_config =
    "snd_sfxdevice 3\n"
    "snd_musicdevice 11\n"
    "fsynth_sf_path \"/usr/share/sounds/sf2/TimGM6mb.sf2\"\n"
    "fsynth_chorus_active 0\n"
    "fsynth_reverb_active 0\n";

TEST(SoundOutput, DemoPlaysTheSongAndTheMonsterOnTheLeft)
{
    TempDir dir;
    const run_t run = RunDemo(dir, music_config + "snd_samplerate 44100\n", {});
    ASSERT_EQ(run.result.exit_status, 0) << run.result.err;
    EXPECT_NE(run.result.err.find("I_InitSound: SDL audio driver is disk\n"), std::string::npos);
    EXPECT_NE(run.result.out.find("I_FL_InitMusic: Using '/usr/share/sounds/sf2/TimGM6mb.sf2' "
                                  "(config file).\n"),
              std::string::npos)
        << run.result.out;

    // The file runs at the mixer's rate: as long as the run, no longer.
    const double seconds = run.frames.size() / 2 / 44100.0;
    EXPECT_GT(seconds, 2.5);
    EXPECT_LT(seconds, run.seconds * 1.1);

    // The song starts first, centred.
    const size_t song = FirstLoudFrame(run.frames, 300);
    ASSERT_NE(song, SIZE_MAX);
    const energy_t music = Energy(run.frames, song, 4410);
    EXPECT_GT(music.left, 100.0);
    EXPECT_NEAR(music.left, music.right, music.left * 0.05);

    // The monster's sight sound comes after, from the left: it looks for
    // the player within its first ten tics, which follow the screen wipe
    // into the level (the song starts before the wipe; the wipe's length
    // depends on how fast frames are drawn, so the bound is loose here; the
    // effects module's own test times an effect to the tic).
    const size_t sided = FirstSidedFrame(run.frames, 500);
    ASSERT_NE(sided, SIZE_MAX);
    EXPECT_GT(sided, song);
    EXPECT_LT(sided - song, 5 * 44100u);
    const energy_t monster = Energy(run.frames, sided, 4410);
    EXPECT_GT(monster.left, 1.5 * monster.right);
}

TEST(SoundOutput, RateFollowsTheConfiguration)
{
    TempDir dir;
    const run_t run = RunDemo(dir, "snd_sfxdevice 3\nsnd_musicdevice 0\nsnd_samplerate 22050\n", {});
    ASSERT_EQ(run.result.exit_status, 0) << run.result.err;
    // Counted at 22050 frames a second the file fits the run; had the
    // mixer run at 44100 it would be twice as long.
    const double seconds = run.frames.size() / 2 / 22050.0;
    EXPECT_GT(seconds, 2.5);
    EXPECT_LT(seconds, run.seconds * 1.1);
    // Effects only: the monster is heard, on the left.
    const size_t loud = FirstLoudFrame(run.frames, 1000);
    ASSERT_NE(loud, SIZE_MAX);
    const energy_t monster = Energy(run.frames, loud, 2205);
    EXPECT_GT(monster.left, 1.5 * monster.right);
}

TEST(SoundOutput, WithoutSoundTheRunEndsCleanly)
{
    TempDir dir;
    for (const char *off : {"-nosound", "-nosfx"})
    {
        SCOPED_TRACE(off);
        const run_t run = RunDemo(dir, "snd_sfxdevice 3\nsnd_musicdevice 0\n", {off});
        EXPECT_EQ(run.result.exit_status, 0) << run.result.err;
        EXPECT_NE(run.result.err.find("I_InitSound: SDL audio driver is "), std::string::npos);
        // Nothing was played: no output, or only silence.
        EXPECT_EQ(FirstLoudFrame(run.frames, 0), SIZE_MAX);
    }
}

// ---- Restarts from the options page ----

// The script child: the sample's map set is not the first mission, so a
// restart that forgot the mission start-up gave would look the effects up
// under the wrong names.
void OptionsRestartScript()
{
    static long heard_from = 0;
    auto lump_of = [](int sfx) { return I_GetSfxLumpNum(&S_sfx[sfx]); };
    auto choose = [](int row, int choice) { MK_Def_Sound.menuitems[row].handler(choice); };
    RunEngineScript(
        {"-file", ScriptFolder() + "/pc.wad"},
        {
            {"the title loop runs", [] { return main_loop_started && gametic > 5; }, nullptr, 1},
            {"effects off, PC speaker, digital again, then another music device", nullptr,
             [&] {
                 SCRIPT_CHECK(gamemission != mission_zarn);
                 SCRIPT_CHECK(sound_module == &sound_sdl_module);
                 constexpr int SFX_ROW = 7;
                 constexpr int MUSIC_ROW = 8;
                 choose(SFX_ROW, 0);
                 SCRIPT_CHECK(sound_module == &sound_null_module);
                 choose(SFX_ROW, 0);
                 SCRIPT_CHECK(sound_module == &sound_pcsound_module);
                 SCRIPT_CHECK_EQ(lump_of(sfx_pistol), W_CheckNumForName("DPPISTOL"));
                 choose(SFX_ROW, 0);
                 SCRIPT_CHECK(sound_module == &sound_sdl_module);
                 SCRIPT_CHECK_EQ(lump_of(sfx_pistol), W_CheckNumForName("DSPISTOL"));
                 // Changing only the music restarts the effects module too.
                 choose(MUSIC_ROW, 1);
                 // The device starts at the menu's next tic (at once with
                 // the menu closed, as here).
                 SCRIPT_CHECK(M_MK_MusicRestartPending());
                 M_MK_MusicRestartTicker();
                 SCRIPT_CHECK(!M_MK_MusicRestartPending());
                 SCRIPT_CHECK(sound_module == &sound_sdl_module);
                 SCRIPT_CHECK_EQ(lump_of(sfx_shotgn), W_CheckNumForName("DSSHOTGN"));
                 SCRIPT_CHECK(W_CheckNumForName("DSSHOTGN") >= 0);

                 FILE *out = fopen((ScriptFolder() + "/out.raw").c_str(), "rb");
                 SCRIPT_CHECK(out != nullptr);
                 if (out != nullptr)
                 {
                     fseek(out, 0, SEEK_END);
                     heard_from = ftell(out);
                     fclose(out);
                 }
                 S_StartSound(nullptr, sfx_pistol);
             },
             105},
            {"the pistol is heard after the restarts", nullptr,
             [] {
                 const std::string raw = ReadWholeFile(ScriptFolder() + "/out.raw");
                 int peak = 0;
                 for (size_t i = static_cast<size_t>(heard_from); i + 1 < raw.size(); i += 2)
                 {
                     int16_t sample;
                     memcpy(&sample, raw.data() + i, 2);
                     peak = std::max(peak, std::abs(static_cast<int>(sample)));
                 }
                 SCRIPT_CHECK(raw.size() > static_cast<size_t>(heard_from));
                 SCRIPT_CHECK(peak > 1000);
             },
             0},
        },
        // Music stays silent, so only effects are heard.
        "snd_sfxdevice 3\n"
        "snd_musicdevice 0\n"
        "sfx_volume 15\n"
        "music_volume 0\n");
}

TEST(SoundOptions, RestartsKeepTheEffectsOfTheGamesDataSet)
{
    if (IsScriptChild())
    {
        OptionsRestartScript();
    }
    TempDir dir;
    // A PC speaker tone for the pistol.
    WadWriter().Add("DPPISTOL", std::string("\0\0\4\0\x20\x30\x40\x50", 8))
        .Write(dir.file("pc.wad"));
    const process_result_t r =
        RunScriptChild("SoundOptions.RestartsKeepTheEffectsOfTheGamesDataSet", dir,
                       {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + dir.file("out.raw"),
                        "PCSOUND_DRIVER="});
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
}

}  // namespace
