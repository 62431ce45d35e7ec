// The automap in the running engine, in a real window under Xvfb: the
// sample game is started on its first map, the map key goes through SDL's
// event queue, the event pump, the responders and the game tic, and the
// next frames show the automap (walls on its background, the status bar
// below) on the screen exactly as the frame buffer holds them; a second
// press of the key returns to the player's view.
//
// MARL_AUTOMAP_SHOT=<file.png> keeps the screenshot of the map.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "am_map.h"
#include "d_display.h"
#include "d_loop.h"
#include "d_main.h"
#include "frame_on_screen.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_shot.h"
#include "i_timer.h"
#include "i_video.h"
#include "process.h"
#include "test_args.h"
#include "xvfb.h"

namespace
{

constexpr const char *WINDOW_CHILD = "MARL_AUTOMAP_WINDOW_CHILD";

TEST(AutomapWindow, MapKeyShowsTheMapOnTheScreen)
{
    if (getenv(WINDOW_CHILD) != nullptr)
    {
        GTEST_SKIP() << "inside the child";
    }
    if (const char *tool = MissingXTool())
    {
        GTEST_SKIP() << tool << " is not installed";
    }
    XvfbServer server("1024x768x24", 360, 480);
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    const std::string self = SelfPath();
    ASSERT_FALSE(self.empty());

    TempDir dir;
    const std::vector<std::string> env = {
        "HOME=" + dir.path(), "XDG_DATA_HOME=" + dir.file("xdg"),
        "XDG_CONFIG_HOME=" + dir.file("xdgconfig"), "XDG_DATA_DIRS=" + dir.file("xdgdirs"),
        "ZARNWADDIR=", "ZARNWADPATH=", "DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11",
        "SDL_AUDIODRIVER=dummy", std::string(WINDOW_CHILD) + "=" + dir.path()};
    std::vector<std::string> child_env = env;
    if (const char *keep = getenv("MARL_AUTOMAP_SHOT"))
    {
        child_env.push_back(std::string("MARL_AUTOMAP_SHOT=") + keep);
    }
    const process_result_t r =
        RunEngine(self, {self, "--gtest_filter=AutomapWindowChild.*"}, child_env, dir.path(), 120);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("automap on screen"), std::string::npos) << r.out << r.err;
    EXPECT_NE(r.out.find("view back on screen"), std::string::npos) << r.out << r.err;
}

// ---- Child side ----

bool FrameOnScreen()
{
    return PresentUntilOnScreen(getenv(WINDOW_CHILD)) == 0;
}

// Pixels of the map area (above the status bar) in colour c.
int MapAreaPixels(pixel_t c)
{
    int n = 0;
    for (int x = 0; x < SCREENWIDTH; ++x)
    {
        for (int y = 0; y < SCREENHEIGHT - 32 * vid_resolution; ++y)
        {
            n += I_VideoBuffer[x * SCREENHEIGHT + y] == c;
        }
    }
    return n;
}

[[noreturn]] void Finish(bool ok, const char *what)
{
    printf("%s (state %d, gametic %d, automap %d)\n", what, gamestate, gametic, automapactive);
    fflush(stdout);
    _exit(ok ? 0 : 1);
}

void PressMapKey()
{
    for (uint32_t type : {SDL_KEYDOWN, SDL_KEYUP})
    {
        SDL_Event ev{};
        ev.type = type;
        ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        ev.key.keysym.scancode = SDL_SCANCODE_TAB;
        ev.key.keysym.sym = SDLK_TAB;
        ev.key.windowID = SDL_GetWindowID(screen);
        SDL_PushEvent(&ev);
    }
}

// Runs after the frame that shows the map has been presented.
void CheckMap()
{
    const pixel_t background = pal_color[0];
    const int back = MapAreaPixels(background);
    const int walls = MapAreaPixels(pal_color[176]);
    const bool ok = automapactive && back > SCREENWIDTH * 100 && walls > 20 && FrameOnScreen();
    printf("background %d, wall pixels %d\n", back, walls);
    if (!ok)
    {
        Finish(false, "no automap on screen");
    }
    // MARL_AUTOMAP_SHOT=file.png keeps the screenshot of the map.
    if (const char *keep = getenv("MARL_AUTOMAP_SHOT"))
    {
        const std::string command = std::string("convert ") + getenv(WINDOW_CHILD) + "/root.ppm " + keep;
        if (system(command.c_str()) != 0)
        {
            printf("could not keep the screenshot\n");
        }
    }
    printf("automap on screen\n");
    fflush(stdout);
    PressMapKey();
}

void CheckView()
{
    const bool ok = !automapactive && MapAreaPixels(pal_color[0]) < SCREENWIDTH * 50 && FrameOnScreen();
    Finish(ok, ok ? "view back on screen" : "the view did not come back");
}

// The child's clock: SDL's counters, with the test's steps on the way.
uint64_t start_ms;
int phase;
int phase_tic;

uint64_t ChildCounter()
{
    const uint64_t now = SDL_GetTicks64();
    start_ms = start_ms == 0 ? now : start_ms;
    if (now - start_ms > 60000)
    {
        Finish(false, "timed out");
    }
    if (screen != nullptr && gamestate == GS_LEVEL && post_rendering_hook == nullptr)
    {
        if (phase == 0 && gametic > 35)
        {
            PressMapKey();
            phase = 1;
            phase_tic = gametic;
        }
        else if (phase == 1 && automapactive && gametic > phase_tic + 5)
        {
            post_rendering_hook = CheckMap;
            phase = 2;
            phase_tic = gametic;
        }
        else if (phase == 2 && !automapactive && gametic > phase_tic + 5)
        {
            post_rendering_hook = CheckView;
            phase = 3;
        }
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

TEST(AutomapWindowChild, OpensTheMapAndComparesTheScreen)
{
    const char *folder = getenv(WINDOW_CHILD);
    if (folder == nullptr)
    {
        GTEST_SKIP() << "runs only as the child of AutomapWindow.MapKeyShowsTheMapOnTheScreen";
    }
    const std::string config = std::string(folder) + "/window.ini";
    FILE *file = fopen(config.c_str(), "w");
    ASSERT_NE(file, nullptr);
    fputs("vid_aspect_ratio_correct 0\nvid_resolution 1\nvid_widescreen 0\nvid_fullscreen 0\n"
          "vid_startup_delay 0\nvid_vsync 0\nvid_screenwipe 0\nvid_smooth_scaling 0\n"
          "vid_window_position_x 0\nvid_window_position_y 0\nmouse_enable 0\n"
          "dp_screen_size 10\n",
          file);
    fclose(file);

    static const timer_source_t clock = {ChildCounter, ChildFrequency, ChildTicks};
    I_SetTimerSource(&clock);
    SetArgs({"marl-zarn", "-nogui", "-iwad", MARL_SAMPLE_WAD, "-config", config, "-warp", "1",
             "-window", "-geometry", "320x200", "-nograbmouse"});
    D_ZarnMain();
}

}  // namespace
