// Sound sequences heard through SDL's disk audio driver: on the sample's
// first map a script opens a door a second after the start, and the door's
// sequence writes sound that is not silence; with that sequence emptied
// the same run writes silence. A music device changed on the sound options
// page restarts the sound layer for real, and the effects are found by
// their own lump names afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "d_loop.h"
#include "engine_script.h"
#include "g_game.h"
#include "i_sound.h"
#include "mirel_fixture.h"
#include "mn_local.h"
#include "mn_options.h"
#include "sounds.h"
#include "w_wad.h"

namespace
{

struct run_t
{
    process_result_t result;
    std::vector<int16_t> frames;  // left, right, left, right ...
};

// Runs the engine for four seconds of real time on map 1 with effects
// only.
run_t RunMap(const TempDir &dir, const std::vector<std::string> &extra)
{
    remove(dir.file("out.raw").c_str());
    const std::string config = dir.write("sound.ini", "snd_sfxdevice 3\n"
                                                      "snd_musicdevice 0\n"
                                                      "snd_samplerate 22050\n"
                                                      "sfx_volume 15\n"
                                                      "vid_graphical_startup 0\n");
    // Screen-saver mode would turn sound off, and without it a terminate
    // signal only opens the quit prompt: the run is ended by force.
    std::vector<std::string> env;
    for (const std::string &e : IsolatedEngineEnv(dir))
    {
        if (e.rfind("SDL_AUDIODRIVER=", 0) == 0)
        {
            env.push_back("SDL_AUDIODRIVER=disk");
        }
        else if (e.rfind("XSCREENSAVER_WINDOW=", 0) != 0)
        {
            env.push_back(e);
        }
    }
    env.push_back("SDL_DISKAUDIOFILE=" + dir.file("out.raw"));

    // Four seconds are counted from the level's start, which a loaded
    // machine can delay by seconds (up to a minute is waited for).
    static const char script[] =
        "\"$@\" > level.log & pid=$!\n"
        "i=0\n"
        "while [ $i -lt 600 ] && ! grep -q '^P_SetupLevel: MAP01' level.log; do\n"
        "  sleep 0.1; i=$((i + 1))\n"
        "done\n"
        "sleep 4\n"
        "kill -KILL $pid 2>/dev/null\n"
        "wait $pid\n";
    std::vector<std::string> args = {"sh",           "-c",   script,   "sh",   MARL_MIREL_BINARY,
                                     "-nogui",       "-iwad", MARL_MIREL_SAMPLE_WAD, "-config", config,
                                     "-warp",        "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    run_t run;
    run.result = RunEngine("/bin/sh", args, env, dir.path(), 120);
    const std::string raw = ReadWholeFile(dir.file("out.raw"));
    run.frames.resize(raw.size() / 2);
    if (!run.frames.empty())
    {
        memcpy(run.frames.data(), raw.data(), run.frames.size() * 2);
    }
    return run;
}

int Peak(const std::vector<int16_t> &frames)
{
    int peak = 0;
    for (int16_t s : frames)
    {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
}

TEST(MirelSoundOutput, DoorSequenceIsHeard)
{
    TempDir dir;
    const run_t run = RunMap(dir, {});
    EXPECT_NE(run.result.err.find("I_InitSound: SDL audio driver is disk\n"), std::string::npos)
        << run.result.err;
    // At least two seconds were written (22050 stereo frames a second).
    ASSERT_GT(run.frames.size(), 2u * 2 * 22050);
    EXPECT_GT(Peak(run.frames), 1000);

    // The same run with the door's sequence emptied is silent.
    WadWriter quiet_wad;
    quiet_wad.Add("SNDSEQ", ":DoorNormal\nend\n");
    const std::string quiet = quiet_wad.Write(dir.file("quiet.wad"));
    TempDir dir2;
    const run_t silent = RunMap(dir2, {"-file", quiet});
    EXPECT_NE(silent.result.err.find("I_InitSound: SDL audio driver is disk\n"), std::string::npos);
    ASSERT_GT(silent.frames.size(), 2u * 2 * 22050);
    EXPECT_LT(Peak(silent.frames), 50);
}

// ---- Restarts from the options page ----

// Every effect whose lump the data holds is found under that name.
bool EffectsFoundByTheirNames()
{
    int found = 0;
    for (int i = 1; i < NUMSFX; ++i)
    {
        const int lump = W_CheckNumForName(S_sfx[i].name);
        if (lump >= 0)
        {
            if (I_GetSfxLumpNum(&S_sfx[i]) != lump)
            {
                printf("effect %d (%s) not found after the restart\n", i, S_sfx[i].name);
                return false;
            }
            ++found;
        }
    }
    return found > 0;
}

void OptionsRestartScript()
{
    RunEngineScript(
        {},
        {
            {"the title loop runs", [] { return gametic > 5; }, nullptr, 1},
            {"another music device", nullptr,
             [] {
                 SCRIPT_CHECK(sound_module == &sound_sdl_module);
                 SCRIPT_CHECK(EffectsFoundByTheirNames());
                 constexpr int MUSIC_ROW = 7;
                 MK_Def_Sound.items[MUSIC_ROW].handler(1);
                 // The device starts at the menu's next tic (at once with
                 // the menu closed, as here).
                 SCRIPT_CHECK(MN_MusicRestartPending());
                 MN_MusicRestartTicker();
                 SCRIPT_CHECK(!MN_MusicRestartPending());
                 SCRIPT_CHECK(sound_module == &sound_sdl_module);
                 SCRIPT_CHECK(EffectsFoundByTheirNames());
             },
             0},
        },
        "snd_sfxdevice 3\n"
        "snd_musicdevice 0\n"
        "vid_graphical_startup 0\n");
}

TEST(MirelSoundOptions, RestartKeepsTheEffectLumpNames)
{
    if (IsScriptChild())
    {
        OptionsRestartScript();
    }
    TempDir dir;
    const process_result_t r =
        RunScriptChild("MirelSoundOptions.RestartKeepsTheEffectLumpNames", dir,
                       {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + dir.file("out.raw")});
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
}

}  // namespace
