// The sample IWAD as a game: every frame the game's tables name has its
// pictures, every map loads at every skill without a warning and places
// more monsters the harder the skill, and every title-loop demo, played
// by the whole program, runs to its end in step with its recording: it
// ends in the state that was recorded with it.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "d_iwad.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_player.h"
#include "d_zarnloop.h"
#include "g_game.h"
#include "i_system.h"
#include "i_timer.h"
#include "info.h"
#include "p_init.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "play_state.h"
#include "process.h"
#include "r_data.h"
#include "r_things.h"
#include "sample_demo_data.h"
#include "test_args.h"
#include "v_video.h"
#include "w_wad.h"
#include "xvfb.h"
#include "z_zone.h"

namespace
{

class SampleData : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        W_Shutdown();
        R_ShutdownData();
        if (mainzone == nullptr)
        {
            Z_Init();
        }
        const bool added = W_AddFile(MARL_SAMPLE_WAD) != nullptr;
        W_GenerateHashTable();
        R_InitData();
        P_Init();
        ::testing::internal::GetCapturedStdout();
        startup_errors_ = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(added);
    }

    void TearDown() override
    {
        W_Shutdown();
        R_ShutdownData();
        ResetPlayState();
        ResetGameSession();
    }

    std::string startup_errors_;
};

TEST_F(SampleData, EveryFrameOfTheGameTablesHasItsPictures)
{
    // Nothing was missing or malformed while the pictures were numbered.
    EXPECT_EQ(startup_errors_, "");
    int checked = 0;
    for (int s = 1; s < NUMDEFINEDSTATES; ++s)
    {
        const state_t &st = states[s];
        // The invisible marker sprite has no pictures by design.
        if (st.sprite == SPR_QRB1)
        {
            continue;
        }
        const spritedef_t &def = sprites[st.sprite];
        const int frame = st.frame & FF_FRAMEMASK;
        ASSERT_LT(frame, def.numframes) << "state " << s << " sprite " << sprnames[st.sprite];
        EXPECT_GE(def.spriteframes[frame].rotate, 0)
            << "state " << s << " " << sprnames[st.sprite] << static_cast<char>('A' + frame);
        ++checked;
    }
    EXPECT_GT(checked, 1000);
}

// The save and load pages draw a slot's frame 7 rows below its text: the
// frame pieces' offsets must put the frame round the text, not under it.
TEST_F(SampleData, SaveSlotFramesSitRoundTheirText)
{
    const patch_t *letter = static_cast<const patch_t *>(W_CacheLumpName("STCFN065", PU_STATIC));
    const int text_rows = letter->height - letter->topoffset;
    for (const char *name : {"M_LSLEFT", "M_LSCNTR", "M_LSRGHT"})
    {
        const patch_t *piece = static_cast<const patch_t *>(W_CacheLumpName(name, PU_STATIC));
        const int top = 7 - piece->topoffset;
        const int bottom = top + piece->height;
        EXPECT_LT(top, 0) << name;
        EXPECT_GT(bottom, text_rows) << name;
    }
}

TEST_F(SampleData, EveryMapLoadsAtEverySkillWithMoreMonstersForTheHarder)
{
    for (int map = 1; map <= 3; ++map)
    {
        int kills[5] = {};
        for (int skill = 0; skill < 5; ++skill)
        {
            SCOPED_TRACE("map " + std::to_string(map) + " skill " + std::to_string(skill));
            ResetPlayState();
            ResetGameSession();
            gamemode = mode_commercial;
            gamemission = mission_zarn2;
            gameskill = skill;
            ::testing::internal::CaptureStdout();
            ::testing::internal::CaptureStderr();
            P_SetupLevel(1, map);
            const std::string out = ::testing::internal::GetCapturedStdout();
            const std::string err = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(err, "");
            EXPECT_NE(out.find("P_SetupLevel: MAP0" + std::to_string(map)), std::string::npos);
            ASSERT_NE(players[0].mobj, nullptr);
            EXPECT_GT(totalsecret, 0);
            kills[skill] = totalkills;
        }
        // Skills 1 and 2 share their things, as do 4 and 5.
        EXPECT_EQ(kills[0], kills[1]);
        EXPECT_LT(kills[1], kills[2]);
        EXPECT_LT(kills[2], kills[3]);
        EXPECT_EQ(kills[3], kills[4]);
    }
}

// ---- The demos, played by the whole program ----

constexpr const char *DEMO_CHILD = "MARL_SAMPLE_DEMO_CHILD";

TEST(SampleDemos, EachPlaysToItsEndInStepWithItsRecording)
{
    if (getenv(DEMO_CHILD) != nullptr)
    {
        GTEST_SKIP() << "inside the child";
    }
    for (int n = 1; n <= SAMPLE_DEMOS; ++n)
    {
        SCOPED_TRACE("demo " + std::to_string(n));
        const sample_demo_t &demo = sample_demos[n - 1];
        // Long enough to watch.
        EXPECT_GE(demo.tics, 15 * 35);
        TempDir dir;
        std::vector<std::string> env = {"HOME=" + dir.path(), "XDG_DATA_HOME=" + dir.file("xdg"),
                                        "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                        std::string(DEMO_CHILD) + "=" + std::to_string(n)};
        const std::string self = SelfPath();
        const process_result_t r =
            RunEngine(self, {self, "--gtest_filter=SampleDemoChild.*"}, env, dir.path(), 120);
        EXPECT_NE(r.out.find("demo " + std::to_string(n) + " in step"), std::string::npos)
            << r.out << r.err
            << "\nIf a deliberate change of the game's rules moved the demos, record them again "
               "with \"make sample-demos\".";
    }
    // At least one of them finishes its level, and the last one the game.
    EXPECT_EQ(sample_demos[0].gamestate, GS_INTERMISSION);
    EXPECT_EQ(sample_demos[SAMPLE_DEMOS - 1].gamestate, GS_FINALE);
}

// ---- Child side ----

struct snapshot_t
{
    int tics = 0;
    int gamestate = -1;
    int gamemap = 0;
    int32_t x = 0, y = 0;
    int health = 0, armor = 0, kills = 0, items = 0, secrets = 0;
};

snapshot_t last;
int demo_number;
loop_interface_t wrapped;

void ChildRunTic(ticcmd_t *cmds, int32_t *ingame)
{
    RunTic(cmds, ingame);
    if (demoplayback)
    {
        const player_t &p = players[consoleplayer];
        last.tics += 1;
        last.gamestate = gamestate;
        last.gamemap = gamemap;
        last.x = p.mobj != nullptr ? p.mobj->x : 0;
        last.y = p.mobj != nullptr ? p.mobj->y : 0;
        last.health = p.health;
        last.armor = p.armor_points;
        last.kills = p.kill_count;
        last.items = p.item_count;
        last.secrets = p.secret_count;
    }
}

// At the demo's end the program quits; the state after its last command
// is compared then.
void CompareAtExit()
{
    const sample_demo_t &d = sample_demos[demo_number - 1];
    const bool same = last.tics == d.tics && last.gamestate == d.gamestate &&
                      last.gamemap == d.gamemap && last.x == d.x && last.y == d.y &&
                      last.health == d.health && last.armor == d.armor && last.kills == d.kills &&
                      last.items == d.items && last.secrets == d.secrets;
    printf("demo %d %s: tics %d state %d map %d at %d %d health %d armor %d kills %d items %d "
           "secrets %d\n",
           demo_number, same ? "in step" : "out of step", last.tics, last.gamestate, last.gamemap,
           last.x, last.y, last.health, last.armor, last.kills, last.items, last.secrets);
    printf("recorded: tics %d state %d map %d at %d %d health %d armor %d kills %d items %d "
           "secrets %d\n",
           d.tics, d.gamestate, d.gamemap, d.x, d.y, d.health, d.armor, d.kills, d.items,
           d.secrets);
    fflush(stdout);
}

// Wraps the game's loop interface once it is registered.
uint64_t ChildCounter()
{
    if (loop_interface != nullptr && loop_interface->RunTic == RunTic)
    {
        wrapped = *loop_interface;
        wrapped.RunTic = ChildRunTic;
        D_RegisterLoopCallbacks(&wrapped);
    }
    return SDL_GetPerformanceCounter();
}

uint64_t ChildFrequency()
{
    return SDL_GetPerformanceFrequency();
}

uint32_t ChildTicks()
{
    return SDL_GetTicks();
}

TEST(SampleDemoChild, PlaysTheDemo)
{
    const char *number = getenv(DEMO_CHILD);
    if (number == nullptr)
    {
        GTEST_SKIP() << "runs only as the child of SampleDemos";
    }
    demo_number = atoi(number);
    ASSERT_GE(demo_number, 1);
    ASSERT_LE(demo_number, SAMPLE_DEMOS);
    // A timed demo ends the program through the error path (as a success).
    I_AtExit(CompareAtExit, true);
    static const timer_source_t clock = {ChildCounter, ChildFrequency, ChildTicks};
    I_SetTimerSource(&clock);
    SetArgs({"marl-zarn", "-nogui", "-iwad", MARL_SAMPLE_WAD, "-timedemo",
             "demo" + std::to_string(demo_number), "-nodraw", "-nosound"});
    D_ZarnMain();
}

}  // namespace
