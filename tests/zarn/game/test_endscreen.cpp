// The end screen at quit: when it is shown (the setting, where the lump
// comes from, whether the main loop ran), and the whole program quitting
// on data whose add-on brings an end screen, in a real X window: the
// screen shows the lump's cells and the program exits with status 0.

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "child_process.h"
#include "d_main.h"
#include "d_display.h"
#include "i_video.h"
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

// ---- The whole program in a real window ----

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

// The game runs on the sample data with an add-on that brings an end
// screen and "vid_enzarn 2". A termination signal quits as the quit
// question's "yes" does; the end screen then holds the window until a key
// (here a further signal) and the program ends with status 0.
TEST(EndScreenProgram, QuittingShowsTheAddonsEndScreen)
{
    if (const char *tool = MissingXTool())
    {
        GTEST_SKIP() << tool << " is not installed";
    }
    XvfbServer server("1024x768x24", 250, 380);
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    // The screenshots are taken of this display.
    setenv("DISPLAY", server.display().c_str(), 1);

    TempDir dir;
    const std::string pwad = WadWriter().Add("ENZARN", HalvesEndScreen()).Write(dir.file("end.wad"));
    const std::string config = dir.write("end.ini", "vid_enzarn 2\nvid_fullscreen 0\n");
    const std::vector<std::string> env = {
        "HOME=" + dir.path(), "XDG_DATA_HOME=" + dir.file("xdg"),
        "XDG_CONFIG_HOME=" + dir.file("xdgconfig"), "XDG_DATA_DIRS=" + dir.file("xdgdirs"),
        "ZARNWADDIR=", "ZARNWADPATH=", "DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11",
        "SDL_AUDIODRIVER=dummy",
        // In sanitized builds: the X and D-Bus libraries that SDL loads keep
        // memory of their own past exit; the engine's own leaks are checked
        // by the in-process test above.
        "ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1"};
    ChildProcess game(MARL_ZARN_BINARY,
                      {MARL_ZARN_BINARY, "-nogui", "-iwad", MARL_SAMPLE_WAD, "-file", pwad,
                       "-config", config},
                      env, dir.path());

    // The program catches the termination signal from its start on.
    for (int i = 0; i < 600 && game.Running() && !game.CatchesSignal(SIGTERM); ++i)
    {
        usleep(100000);
    }
    ASSERT_TRUE(game.Running()) << game.Output() << game.Errors();
    sleep(2);

    // Quit events until the end screen shows; each one is given time to
    // show it (one may be lost while the window is still starting).
    bool seen = false;
    x_shot_t shot;
    colour_count_t count;
    for (int attempt = 0; attempt < 6 && !seen && game.Running(); ++attempt)
    {
        game.Signal(SIGTERM);
        for (int look = 0; look < 40 && !seen; ++look)
        {
            usleep(200000);
            shot = XScreenshot(dir.path());
            count = CountHalves(shot);
            seen = count.red > 20000 && count.green > 20000;
        }
    }
    if (const char *keep = getenv(SHOT_VARIABLE))
    {
        const std::string command = "convert " + dir.file("root.ppm") + " " + keep;
        EXPECT_EQ(system(command.c_str()), 0);
    }
    EXPECT_TRUE(seen) << "red " << count.red << " green " << count.green << "\n"
                      << game.Output() << game.Errors();
    // The halves are the same size.
    EXPECT_NEAR(count.red, count.green, count.green / 10 + 1);

    // The program still waits on the end screen; a key ends it.
    EXPECT_TRUE(game.Running());
    process_result_t result;
    for (int attempt = 0; attempt < 10 && game.Running(); ++attempt)
    {
        game.Signal(SIGTERM);
        usleep(500000);
    }
    result = game.Wait(30);
    EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
}

}  // namespace
