// The screens between levels inside the running game: the level start
// setting the intermission record's frags and par time; a recorded demo
// that leaves a level through its exit switch, hurries the intermission
// and walks on in the next level, played back in step with the recording
// tic by tic; and the whole program under Xvfb showing the intermission
// of the sample data (reached by such a demo, with a wipe) in its window.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "d_display.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_zarnloop.h"
#include "frame_on_screen.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "i_shot.h"
#include "i_timer.h"
#include "i_video.h"
#include "m_random.h"
#include "p_init.h"
#include "p_setup.h"
#include "play_state.h"
#include "process.h"
#include "r_data.h"
#include "test_args.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "wi_local.h"
#include "wi_stuff.h"
#include "world_checksum.h"
#include "xvfb.h"
#include "z_zone.h"

namespace
{

// Two square rooms as MAP01 and MAP02 in the sample's textures and flats;
// the east wall of each is an exit switch.
std::string ExitMaps(const TempDir &dir)
{
    WadWriter wad(false);
    for (const char *marker : {"MAP01", "MAP02"})
    {
        wad_map_t map = MakeSquareRoom(256);
        map.sectors[0].floor_flat = "FLOOR1";
        map.sectors[0].ceiling_flat = "CEIL1";
        for (wad_sidedef_t &side : map.sidedefs)
        {
            side.middle = "MWALL1";
        }
        map.linedefs[2].special = 11;  // the east wall: switch, exit
        AddMap(wad, marker, map);
    }
    return wad.Write(dir.file("exits.wad"));
}

// One tic of the scripted player: walk to the switch and use it, then
// press attack twice in the intermission (every figure, then leave), then
// walk on in the next map.
ticcmd_t Script(int tic)
{
    ticcmd_t cmd{};
    if (tic < 40)
    {
        cmd.forwardmove = 25;
        cmd.buttons = tic == 20 ? BT_USE : 0;
    }
    else if (tic < 160)
    {
        cmd.buttons = tic == 80 || tic == 120 ? BT_ATTACK : 0;
    }
    else
    {
        cmd.forwardmove = tic % 40 < 20 ? 50 : -50;
        cmd.angleturn = 0x200;
    }
    return cmd;
}

void ResetGame()
{
    ResetGameSession();
    gamemode = mode_commercial;
    gamemission = mission_zarn2;
    timingdemo = 0;
    advancedemo = 0;
    singletics = 0;
    nodrawers = 0;
    demobuffer = demo_p = demoend = nullptr;
    longtics = 0;
    mk_rand_seed = 1;
}

// The course of a tic: the world and where the game is.
uint64_t Course()
{
    const uint64_t stage = gamestate == GS_INTERMISSION
                               ? static_cast<uint64_t>(wi.bcnt) << 32 ^ static_cast<uint64_t>(wi.state + 1) << 40
                               : 0;
    return FullWorldChecksum() ^ static_cast<uint64_t>(gamestate) << 56 ^
           static_cast<uint64_t>(gamemap) << 48 ^ stage;
}

class ScreensFlowTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        ResetGame();
        memset(cmds, 0, sizeof(cmds));
        for (int i = 0; i < NET_MAXPLAYERS; ++i)
        {
            ingame[i] = i == 0;
        }
        ASSERT_NE(getcwd(old_dir, sizeof(old_dir)), nullptr);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        const std::string maps = ExitMaps(dir);
        Quiet([&] {
            if (mainzone == nullptr)
            {
                Z_Init();
            }
            W_Shutdown();
            R_ShutdownData();
            ASSERT_NE(W_AddFile(MARL_SAMPLE_WAD), nullptr);
            ASSERT_NE(W_AddFile(maps.c_str()), nullptr);
            W_GenerateHashTable();
            R_InitData();
            P_Init();
        });
    }

    void TearDown() override
    {
        if (demorecording && demobuffer != nullptr)
        {
            Z_Free(demobuffer);
        }
        EXPECT_EQ(chdir(old_dir), 0);
        WI_ReleasePictures();
        W_Shutdown();
        R_ShutdownData();
        ResetGame();
    }

    void Quiet(const std::function<void()> &work)
    {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        work();
        out = ::testing::internal::GetCapturedStdout();
        err = ::testing::internal::GetCapturedStderr();
    }

    void Tic()
    {
        Quiet([this] { RunTic(cmds, ingame); });
        ++gametic;
    }

    TempDir dir;
    char old_dir[4096] = {};
    ticcmd_t cmds[NET_MAXPLAYERS];
    int32_t ingame[NET_MAXPLAYERS];
    std::string out, err;
};

TEST_F(ScreensFlowTest, TheLevelStartSetsTheRecordsFragsAndParTime)
{
    wminfo.maxfrags = 7;
    wminfo.partime = 1;
    wminfo.next = 5;
    Quiet([] { G_InitNew(2, 1, 1); });
    EXPECT_EQ(wminfo.maxfrags, 0);
    EXPECT_EQ(wminfo.partime, 180);
    EXPECT_EQ(wminfo.next, 5);  // the rest is the completion's
}

TEST_F(ScreensFlowTest, ADemoThroughTheIntermissionPlaysBackInStep)
{
    constexpr int TICS = 260;
    std::vector<uint64_t> recorded;
    std::vector<int> states;
    Quiet([] {
        G_RecordDemo("exit");
        G_InitNew(2, 1, 1);
        G_BeginRecording();
    });
    for (int t = 0; t < TICS; ++t)
    {
        cmds[0] = Script(t);
        Tic();
        recorded.push_back(Course());
        states.push_back(gamestate);
    }
    // The switch ends the level, the intermission runs and MAP02 follows.
    const auto first = [&states](int state) {
        for (size_t t = 0; t < states.size(); ++t)
        {
            if (states[t] == state)
            {
                return static_cast<int>(t);
            }
        }
        return -1;
    };
    const int intermission = first(GS_INTERMISSION);
    ASSERT_GT(intermission, 20);
    ASSERT_LT(intermission, 40);
    EXPECT_EQ(states.back(), GS_LEVEL);
    EXPECT_EQ(gamemap, 2);
    // The second press (tic 120) leaves the statistics; ten closing tics
    // later the next tic loads the map.
    EXPECT_EQ(states[130], GS_INTERMISSION);
    EXPECT_EQ(states[131], GS_LEVEL);
    EXPECT_EXIT(G_CheckDemoStatus(), ::testing::ExitedWithCode(0), "Demo exit\\.lmp recorded");
    Z_Free(demobuffer);
    demobuffer = nullptr;
    demorecording = 0;

    // Played back with no input of its own, tic by tic in step.
    ResetGame();
    WI_ReleasePictures();
    const std::string path = dir.file("exit.lmp");
    Quiet([&] {
        ASSERT_NE(W_AddFile(path.c_str()), nullptr);
        W_GenerateHashTable();
    });
    static char name[9];
    snprintf(name, sizeof(name), "%s",
             std::string(lumpinfo[numlumps - 1]->name, strnlen(lumpinfo[numlumps - 1]->name, 8)).c_str());
    defdemoname = name;
    gameaction = ga_playdemo;
    memset(cmds, 0, sizeof(cmds));
    for (int t = 0; t < TICS; ++t)
    {
        Tic();
        ASSERT_EQ(demoplayback, 1) << "tic " << t << err;
        ASSERT_EQ(Course(), recorded[static_cast<size_t>(t)]) << "the courses part at tic " << t;
    }
}

// ---- The intermission in a real window ----
// The parent starts its own Xvfb server and runs this program again as a
// child; the child plays the exit demo on the sample data through the
// whole program with the melt wipe on, and once the intermission has shown
// for a while compares an X screenshot of the window with the presented
// frame.

constexpr const char *WINDOW_CHILD = "MARL_SCREENS_WINDOW_CHILD";

// The child's home and data folders lie in the test's own folder.
std::vector<std::string> IsolatedEnv(const TempDir &dir)
{
    return {"HOME=" + dir.path(), "XDG_DATA_HOME=" + dir.file("xdg"),
            "XDG_CONFIG_HOME=" + dir.file("xdgconfig"), "XDG_DATA_DIRS=" + dir.file("xdgdirs"),
            "ZARNWADDIR=", "ZARNWADPATH="};
}

TEST(ScreensWindow, TheIntermissionReachesTheScreen)
{
    if (getenv(WINDOW_CHILD) != nullptr)
    {
        GTEST_SKIP() << "inside the child";
    }
    if (const char *tool = MissingXTool())
    {
        GTEST_SKIP() << tool << " is not installed";
    }
    XvfbServer server("1024x768x24", 240, 360);
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    const std::string self = SelfPath();
    ASSERT_FALSE(self.empty());

    TempDir dir;
    std::vector<std::string> env = IsolatedEnv(dir);
    env.push_back("DISPLAY=" + server.display());
    env.push_back("SDL_VIDEODRIVER=x11");
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back(std::string(WINDOW_CHILD) + "=" + dir.path());
    if (const char *keep = getenv("MARL_SCREENS_SHOT"))
    {
        env.push_back(std::string("MARL_SCREENS_SHOT=") + keep);
    }
    const process_result_t r =
        RunEngine(self, {self, "--gtest_filter=ScreensWindowChild.*"}, env, dir.path(), 120);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("intermission on screen matches"), std::string::npos) << r.out << r.err;
}

// ---- Child side ----

[[noreturn]] void CompareAndExit()
{
    const std::string folder = getenv(WINDOW_CHILD);
    std::string first;
    const int bad = PresentUntilOnScreen(folder, &first);
    if (const char *keep = getenv("MARL_SCREENS_SHOT"))
    {
        const std::string command = "convert " + folder + "/root.ppm " + keep;
        if (system(command.c_str()) != 0)
        {
            printf("could not keep the screenshot\n");
        }
    }
    std::set<uint32_t> colours;
    for (int i = 0; i < SCREENAREA; ++i)
    {
        colours.insert(I_VideoBuffer[i] & 0xffffff);
    }
    printf("state %d, stage %d, sp_state %d, %d colours, %d mismatches %s\n", gamestate,
           wi.state, wi.sp_state, static_cast<int>(colours.size()), bad, first.c_str());
    const bool ok = bad == 0 && gamestate == GS_INTERMISSION && colours.size() >= 8;
    if (ok)
    {
        printf("intermission on screen matches\n");
    }
    fflush(stdout);
    _exit(ok ? 0 : 1);
}

uint64_t child_start_ms;
bool comparison_armed;

uint64_t ChildCounter()
{
    const uint64_t now = SDL_GetTicks64();
    if (child_start_ms == 0)
    {
        child_start_ms = now;
    }
    // The demo's first press in the intermission shows every figure; the
    // frames of the tics after it show them all.
    static int figures_at = -1;
    if (figures_at < 0 && gamestate == GS_INTERMISSION && wi.sp_state == 10)
    {
        figures_at = wi.bcnt;
    }
    if (!comparison_armed && figures_at >= 0 && wi.bcnt >= figures_at + 3)
    {
        comparison_armed = true;
        post_rendering_hook = CompareAndExit;
    }
    if (now - child_start_ms > 60000)
    {
        printf("no intermission within a minute (state %d, gametic %d)\n", gamestate, gametic);
        fflush(stdout);
        _exit(2);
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

// The demo of the in-process test, written as a file.
std::string ExitDemo(const TempDir &dir)
{
    std::string demo;
    for (int b : {109, 2, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0})
    {
        demo.push_back(static_cast<char>(b));
    }
    for (int t = 0; t < 260; ++t)
    {
        const ticcmd_t cmd = Script(t);
        demo.push_back(static_cast<char>(cmd.forwardmove));
        demo.push_back(static_cast<char>(cmd.sidemove));
        demo.push_back(static_cast<char>((cmd.angleturn + 128) >> 8));
        demo.push_back(static_cast<char>(cmd.buttons));
    }
    demo.push_back(static_cast<char>(DEMOMARKER));
    return dir.write("exit.lmp", demo);
}

TEST(ScreensWindowChild, PlaysIntoTheIntermissionAndComparesItsFrame)
{
    const char *folder = getenv(WINDOW_CHILD);
    if (folder == nullptr)
    {
        GTEST_SKIP() << "runs only as the child of ScreensWindow.TheIntermissionReachesTheScreen";
    }
    TempDir dir;
    const std::string maps = ExitMaps(dir);
    const std::string demo = ExitDemo(dir);
    const std::string config = std::string(folder) + "/window.ini";
    FILE *file = fopen(config.c_str(), "w");
    ASSERT_NE(file, nullptr);
    fputs("vid_aspect_ratio_correct 0\nvid_resolution 1\nvid_widescreen 0\nvid_fullscreen 0\n"
          "vid_startup_delay 0\nvid_vsync 0\nvid_screenwipe 1\nvid_smooth_scaling 0\n"
          "vid_window_position_x 0\nvid_window_position_y 0\nmouse_enable 0\n",
          file);
    fclose(file);

    static const timer_source_t clock = {ChildCounter, ChildFrequency, ChildTicks};
    I_SetTimerSource(&clock);
    SetArgs({"marl-zarn", "-nogui", "-iwad", MARL_SAMPLE_WAD, "-file", maps, "-config", config,
             "-playdemo", demo, "-window", "-geometry", "320x200", "-nograbmouse"});
    D_ZarnMain();
}

}  // namespace
