// The end screen at quit: when it is shown (the setting, where the lump
// comes from, whether the main loop ran), and the whole program quitting
// on data whose add-on brings an end screen: from the menu the real X
// window shows the lump's cells until a key, and a termination signal
// ends the program at once. Both exit with status 0.

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "d_main.h"
#include "d_display.h"
#include "engine_script.h"
#include "i_input.h"
#include "i_system.h"
#include "i_video.h"
#include "m_local.h"
#include "process.h"
#include "test_args.h"
#include "textscreen/txt_main.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "xvfb.h"

namespace
{

// An end screen whose left half is red and right half green (blank cells),
// with a line of yellow on blue text in the middle row.
std::string HalvesEndScreen()
{
    std::string cells;
    for (int row = 0; row < 25; ++row)
    {
        for (int col = 0; col < 80; ++col)
        {
            cells.push_back(' ');
            cells.push_back(static_cast<char>(col < 40 ? 0x40 : 0x20));
        }
    }
    const std::string text = "THE END";
    for (size_t i = 0; i < text.size(); ++i)
    {
        const size_t cell = 12 * 80 + 36 + i;
        cells[cell * 2] = text[i];
        cells[cell * 2 + 1] = 0x1E;
    }
    return cells;
}

bool KeyWaiting()
{
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN) > 0;
}

// Whether the end screen shows is seen from the key it waits for: a shown
// screen takes the key that was waiting, a skipped one leaves it.
TEST(EndScreen, ShownAsTheSettingAndTheLumpsOriginSay)
{
    TempDir dir;
    const std::string iwad = WadWriter(true)
                                 .Add("PLAYPAL", MakePlaypal())
                                 .Add("ENZARN", HalvesEndScreen())
                                 .Write(dir.file("main.wad"));
    const std::string pwad = WadWriter().Add("ENZARN", HalvesEndScreen()).Write(dir.file("end.wad"));
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);

    const struct
    {
        int setting;
        bool from_addon;
        bool loop_started;
        const char *extra_arg;
        bool shown;
    } cases[] = {
        {0, true, true, nullptr, false},
        {1, false, true, nullptr, true},
        {1, true, true, nullptr, true},
        {2, false, true, nullptr, false},
        {2, true, true, nullptr, true},
        {3, true, true, nullptr, false},
        {1, true, false, nullptr, false},
        {1, true, true, "-testcontrols", false},
    };
    for (const auto &c : cases)
    {
        W_Shutdown();
        ASSERT_NE(W_AddFile(iwad.c_str()), nullptr);
        if (c.from_addon)
        {
            ASSERT_NE(W_AddFile(pwad.c_str()), nullptr);
        }
        W_GenerateHashTable();
        std::vector<std::string> args = {"marl-zarn"};
        if (c.extra_arg != nullptr)
        {
            args.push_back(c.extra_arg);
        }
        SetArgs(args);
        vid_enzarn = c.setting;
        main_loop_started = c.loop_started;

        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.scancode = SDL_SCANCODE_SPACE;
        key.key.keysym.sym = SDLK_SPACE;
        ASSERT_EQ(SDL_PushEvent(&key), 1);
        D_Enzarn();
        EXPECT_EQ(!KeyWaiting(), c.shown)
            << "setting " << c.setting << (c.from_addon ? " add-on" : " main file");
        EXPECT_EQ(enzarn_screen_active, 0);
        EXPECT_EQ(screendata, nullptr);
    }
    vid_enzarn = 0;
    main_loop_started = 0;
    W_Shutdown();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// ---- The whole program ----

// The end-screen add-on of the script children, written by the parent.
std::string ScriptEndWad()
{
    return ScriptFolder() + "/end.wad";
}

// A child that has not ended this long after its quit is stuck in a wait:
// the alarm ends it with a status the parent tells from a quit.
constexpr unsigned QUIT_DEADLINE_S = 10;

// A termination signal with the end screen on: the settings are saved and
// the program ends at once, with nobody asked for a key.
TEST(EndScreenChild, SignalQuit)
{
    if (!IsScriptChild())
        GTEST_SKIP() << "runs only as the child of EndScreenProgram";
    std::vector<script_step_t> steps = {
        {"the title runs", [] { return main_loop_started != 0; },
         [] {
             // The program entry's handlers (the script enters the game's
             // main function past it).
             I_InstallQuitSignals();
             alarm(QUIT_DEADLINE_S);
             kill(getpid(), SIGTERM);
         },
         200},
    };
    RunEngineScript({"-file", ScriptEndWad()}, steps, "vid_enzarn 1\n");
}

// The quit question answered from the menu: the end screen holds the
// window until a key is pressed on it.
TEST(EndScreenChild, MenuQuit)
{
    if (!IsScriptChild())
        GTEST_SKIP() << "runs only as the child of EndScreenProgram";
    std::vector<script_step_t> steps = {
        {"the title runs", [] { return main_loop_started != 0; },
         [] {
             // The program entry's handlers (the script enters the game's
             // main function past it).
             I_InstallQuitSignals();
             PostKey(KEY_F10);
         },
         2},
        {"the quit question", [] { return messageToPrint != 0; }, [] { PostKey('y', 'y'); }, 200},
    };
    RunEngineScript({"-file", ScriptEndWad(), "-nograbmouse"}, steps,
                    "vid_enzarn 2\naud_exit_sounds 0\nvid_graphical_startup 0\n");
}

TEST(EndScreenProgram, TerminationSignalEndsTheProgramAtOnce)
{
    if (IsScriptChild())
        GTEST_SKIP() << "inside the child";
    TempDir dir;
    WadWriter().Add("ENZARN", HalvesEndScreen()).Write(dir.file("end.wad"));
    const process_result_t r = RunScriptChild("EndScreenChild.SignalQuit", dir, {}, 120);
    EXPECT_EQ(r.signal, 0) << "still waiting " << QUIT_DEADLINE_S << " s after the signal\n"
                           << r.out << r.err;
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("step: the title runs"), std::string::npos) << r.out;
    // The quit was the program's own, not the end of the script.
    EXPECT_EQ(r.out.find("script done"), std::string::npos) << r.out;
}

constexpr const char *SHOT_VARIABLE = "MARL_ENDSCREEN_SHOT";

struct colour_count_t
{
    int red = 0;
    int green = 0;
};

colour_count_t CountHalves(const x_shot_t &shot)
{
    colour_count_t count;
    for (int y = 0; y < shot.height; ++y)
    {
        for (int x = 0; x < shot.width; ++x)
        {
            const uint32_t c = shot.At(x, y);
            count.red += c == 0xA80000;
            count.green += c == 0x00A800;
        }
    }
    return count;
}

// In a real window on a managed desktop: after the menu's quit the window
// shows the add-on's end screen until a key is pressed on it or a
// termination signal comes; either ends the program with status 0.
TEST(EndScreenProgram, MenuQuitShowsTheAddonsEndScreenUntilAKey)
{
    if (IsScriptChild())
        GTEST_SKIP() << "inside the child";
    if (const char *tool = MissingWindowManagerTool())
    {
        GTEST_SKIP() << tool << " is not installed";
    }
    XvfbServer server("1024x768x24", 250, 380);
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    WindowManager manager(server.display());
    ASSERT_TRUE(manager.running()) << "openbox did not start";
    // The screenshots and the key go to this display.
    setenv("DISPLAY", server.display().c_str(), 1);

    for (const bool by_key : {true, false})
    {
        SCOPED_TRACE(by_key ? "a key" : "a termination signal");
        TempDir dir;
        WadWriter().Add("ENZARN", HalvesEndScreen()).Write(dir.file("end.wad"));
        std::unique_ptr<ChildProcess> game = StartScriptChild(
            "EndScreenChild.MenuQuit", dir,
            {"DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
             XWINDOW_CHILD_ASAN_OPTIONS});

        bool seen = false;
        x_shot_t shot;
        colour_count_t count;
        for (int look = 0; look < 600 && !seen && game->Running(); ++look)
        {
            usleep(200000);
            shot = XScreenshot(dir.path());
            count = CountHalves(shot);
            seen = count.red > 5000 && count.green > 5000;
        }
        if (const char *keep = getenv(SHOT_VARIABLE))
        {
            const std::string command = "convert " + dir.file("root.ppm") + " " + keep;
            EXPECT_EQ(system(command.c_str()), 0);
        }
        ASSERT_TRUE(seen) << "red " << count.red << " green " << count.green << "\n"
                          << game->Output() << game->Errors();
        // The halves are the same size.
        EXPECT_NEAR(count.red, count.green, count.green / 10 + 1);

        // The program waits on the end screen until it is dismissed.
        EXPECT_TRUE(game->Running());
        if (by_key)
        {
            EXPECT_TRUE(RunXTool("xdotool key space"));
        }
        else
        {
            game->Signal(SIGTERM);
        }
        const process_result_t result = game->Wait(10);
        EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
    }
}

}  // namespace
