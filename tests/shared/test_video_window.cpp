// Presentation in a real X window: the parent test starts its own Xvfb
// server and runs this program again as a child with DISPLAY set and the
// x11 video driver; the child tests open windows, present known patterns
// and compare a screenshot of the X display (xwd piped to convert) with
// what the frame buffer held. Without Xvfb, xwd or convert the parent
// skips; without the child's environment variable the child tests skip.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "test_args.h"
#include "d_iwad.h"
#include "frame_on_screen.h"
#include "i_pal.h"
#include "i_probememo.h"
#include "i_video.h"
#include "m_argv.h"
#include "m_config.h"
#include "child_process.h"
#include "fake_net.h"
#include "manager_stop.h"
#include "preload.h"
#include "process.h"
#include "start_stall.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "xvfb.h"
#include "z_zone.h"

namespace
{

constexpr const char *CHILD_VARIABLE = "MARL_VIDEO_WINDOW_CHILD";

// ---- Parent side ----

// Runs the child tests the filter names in a process of their own on a
// private Xvfb server; every one must run and pass.
void RunChildren(const char *filter, int timeout_s)
{
    if (getenv(CHILD_VARIABLE) != nullptr)
    {
        GTEST_SKIP() << "inside the child";
    }
    if (const char *tool = MissingXTool())
    {
        GTEST_SKIP() << tool << " is not installed";
    }
    XvfbServer server("1280x1024x24", 90, 200);
    ASSERT_TRUE(server.running()) << "Xvfb did not start";

    const std::string self = SelfPath();
    ASSERT_FALSE(self.empty());

    const process_result_t result =
        RunProcess(self, {self, std::string("--gtest_filter=") + filter},
                   {"DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11",
                    std::string(CHILD_VARIABLE) + "=1", XWINDOW_CHILD_ASAN_OPTIONS},
                   "", timeout_s);
    EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("[  PASSED  ]"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("[  SKIPPED ]"), std::string::npos) << result.out;
}

TEST(VideoWindow, RealWindowShowsTheFrameBuffer)
{
    RunChildren("VideoWindowChild.*", 240);
}

// The software renderer draws into the window's own framebuffer, so a
// start on it loads no OpenGL library (SDL would otherwise make a hidden
// OpenGL window to choose how to keep that framebuffer). Its own child
// process: libraries another test loaded would stay mapped.
TEST(VideoWindow, SoftwareRendererLoadsNoOpenGl)
{
    RunChildren("VideoWindowAloneChild.*", 120);
}

// A window manager that is slow to map a window (one that a machine under
// full load starves, here one stopped outright) holds no start for longer
// than a few seconds: each engine shows its window, the Mirel start-up
// screen its own and the network's dialog its own, says that the manager
// did not, and the start runs on (to the first tic; the dialog to its
// attempt's end). Once the manager runs again, it shows the window.
TEST(VideoWindow, NoStartWaitsLongForTheWindowManagerToShowItsWindow)
{
    if (const char *tool = MissingWindowManagerTool())
    {
        GTEST_SKIP() << tool << " is not installed";
    }
    XvfbServer server("1024x768x24", 90, 200);
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    WindowManager manager(server.display());
    ASSERT_TRUE(manager.running()) << "openbox did not start";
    // Stopped until the test lets it go, or ends however it ends.
    struct held_t
    {
        pid_t pid;
        explicit held_t(pid_t p) : pid(p) {}
        ~held_t() { kill(pid, SIGCONT); }
    };
    ASSERT_TRUE(StopWindowManagerIdle(manager.pid(), server.display())) << "the manager held the server grabbed each time it was stopped";
    std::unique_ptr<held_t> held = std::make_unique<held_t>(manager.pid());

    const std::string nobody = "127.0.0.1:" + std::to_string(FreeUdpPort());
    const struct
    {
        const char *what;
        const char *binary;
        const char *iwad;
        const char *config;  // settings of the run
        std::vector<std::string> args;
        std::string until;
    } cases[] = {
        {"marl-zarn's window", MARL_ZARN_BINARY, MARL_SAMPLE_WAD, "", {}, FIRST_TIC_LINE},
        {"marl-mirel's start-up screen and window", MARL_MIREL_BINARY, MARL_MIREL_SAMPLE_WAD,
         "vid_graphical_startup 1\n", {}, FIRST_TIC_LINE},
        // Nothing answers there: the dialog shows the attempt until it fails.
        {"the network's dialog", MARL_ZARN_BINARY, MARL_SAMPLE_WAD, "", {"-connect", nobody},
         "D_InitNetGame: Failed to connect to " + nobody},
    };
    // All at once, so that the test waits for the manager's few seconds once.
    std::vector<std::unique_ptr<TempDir>> dirs;
    std::vector<std::unique_ptr<ChildProcess>> engines;
    for (const auto &c : cases)
    {
        dirs.push_back(std::make_unique<TempDir>());
        const TempDir &dir = *dirs.back();
        const std::string config = dir.write("settings.ini", std::string("vid_fullscreen 0\n") + c.config);
        std::vector<std::string> args = {c.binary, "-nogui", "-iwad", c.iwad, "-config", config, "-nosound"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<std::string> env = IsolatedEngineEnv(dir);
        env.insert(env.end(), {"DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
                               "XSCREENSAVER_WINDOW=", XWINDOW_CHILD_ASAN_OPTIONS});
        engines.push_back(std::make_unique<ChildProcess>(c.binary, args, env, dir.path()));
        engines.back()->WatchStart(0, {c.until});
    }
    for (size_t i = 0; i < engines.size(); ++i)
    {
        SCOPED_TRACE(cases[i].what);
        ChildProcess &engine = *engines[i];
        const auto through = [&] { return (engine.Output() + engine.Errors()).find(cases[i].until) != std::string::npos; };
        for (int wait = 0; wait < 500 && !through() && engine.Running(); ++wait)
        {
            usleep(50000);
        }
        EXPECT_TRUE(through()) << "waited for the window manager\n" << engine.Output() << engine.Errors();
        EXPECT_NE(engine.Errors().find("I_ShowWindowBounded: the window manager has not shown the window in 10 "
                                       "seconds; the game goes on"),
                  std::string::npos)
            << engine.Errors();
    }

    // The first engine's window, once the manager maps it.
    held.reset();
    bool shown = false;
    for (int i = 0; i < 200 && !shown; ++i)
    {
        shown = RunXTool("DISPLAY=" + server.display() + " xdotool search --onlyvisible --name 'Marlune: The'");
        usleep(50000);
    }
    EXPECT_TRUE(shown) << engines[0]->Output() << engines[0]->Errors();
    engines[0]->Signal(SIGTERM);
    EXPECT_EQ(engines[0]->Wait(20).exit_status, 0);
}

// The same for the showing of a window that a renderer makes anew: the
// window manager is stopped just as each engine makes its renderer (a
// preloaded hook, as a manager starved right then), on SDL's first choice
// of renderer, after the probe's software one and without a probe: the
// start runs on to its first tic without waiting for the manager.
TEST(VideoWindow, NoRendererWaitsLongForTheWindowManagerToShowItsWindow)
{
    if (const char *tool = MissingWindowManagerTool())
    {
        GTEST_SKIP() << tool << " is not installed";
    }
    if (!HaveTool("xprop") || !HaveTool("timeout"))
    {
        GTEST_SKIP() << "xprop is not installed";
    }
    const struct
    {
        const char *what;
        const char *binary;
        const char *iwad;
        const char *config;
        const char *renderer;  // SDL_RENDER_DRIVER, empty: SDL's choice
    } cases[] = {
        {"marl-zarn, the probe", MARL_ZARN_BINARY, MARL_SAMPLE_WAD, "", ""},
        {"marl-zarn, full screen, the probe", MARL_ZARN_BINARY, MARL_SAMPLE_WAD, "vid_fullscreen 1\n", ""},
        {"marl-zarn, OpenGL named", MARL_ZARN_BINARY, MARL_SAMPLE_WAD, "", "opengl"},
        {"marl-zarn, OpenGL ES named", MARL_ZARN_BINARY, MARL_SAMPLE_WAD, "", "opengles2"},
        {"marl-mirel, its start-up screen and the probe", MARL_MIREL_BINARY, MARL_MIREL_SAMPLE_WAD,
         "vid_graphical_startup 1\n", ""},
    };
    struct run_t
    {
        std::unique_ptr<XvfbServer> server;
        std::unique_ptr<WindowManager> manager;
        std::unique_ptr<TempDir> dir;
        std::unique_ptr<ChildProcess> engine;
        ~run_t()
        {
            if (manager != nullptr)
            {
                kill(manager->pid(), SIGCONT);
            }
        }
    };
    // All at once, each on a server and manager of its own.
    std::vector<std::unique_ptr<run_t>> runs;
    for (const auto &c : cases)
    {
        auto run = std::make_unique<run_t>();
        run->server = std::make_unique<XvfbServer>("1024x768x24", 90, 200);
        ASSERT_TRUE(run->server->running()) << "Xvfb did not start";
        run->manager = std::make_unique<WindowManager>(run->server->display());
        ASSERT_TRUE(run->manager->running()) << "openbox did not start";
        run->dir = std::make_unique<TempDir>();
        const TempDir &dir = *run->dir;
        const std::string config = dir.write("settings.ini", std::string("vid_fullscreen 0\n") + c.config);
        const std::vector<std::string> args = {c.binary, "-nogui", "-iwad", c.iwad, "-config", config, "-nosound"};
        std::vector<std::string> env = IsolatedEngineEnv(dir);
        env.insert(env.end(), {"DISPLAY=" + run->server->display(), "SDL_VIDEODRIVER=x11",
                               std::string("SDL_RENDER_DRIVER=") + c.renderer, "XSCREENSAVER_WINDOW=",
                               PreloadEntry(dir, MARL_START_STALL_LIBRARY),
                               std::string(STOP_MANAGER_AT_RENDERER_VARIABLE) + "=" +
                                   std::to_string(run->manager->pid()),
                               XWINDOW_CHILD_ASAN_OPTIONS});
        run->engine = std::make_unique<ChildProcess>(c.binary, args, env, dir.path());
        run->engine->WatchStart(0, {FIRST_TIC_LINE});
        runs.push_back(std::move(run));
    }
    for (size_t i = 0; i < runs.size(); ++i)
    {
        SCOPED_TRACE(cases[i].what);
        ChildProcess &engine = *runs[i]->engine;
        const auto ran = [&] { return engine.Output().find(FIRST_TIC_LINE) != std::string::npos; };
        for (int wait = 0; wait < 500 && !ran() && engine.Running(); ++wait)
        {
            usleep(50000);
        }
        EXPECT_NE(engine.Errors().find(STOPPED_AT_RENDERER_LINE), std::string::npos)
            << "the manager was not stopped at the renderer\n" << engine.Errors();
        EXPECT_TRUE(ran()) << "waited for the window manager\n" << engine.Output() << engine.Errors();
        // Nor for the bounded showing's few seconds: the window the start
        // showed is the one it keeps.
        EXPECT_EQ(engine.Errors().find("I_ShowWindowBounded"), std::string::npos) << engine.Errors();
        kill(runs[i]->manager->pid(), SIGCONT);
        engine.Signal(SIGTERM);
        EXPECT_EQ(engine.Wait(20).exit_status, 0) << engine.Output() << engine.Errors();
    }
}

// A renderer made during play for a window that was made without OpenGL
// (the probe's kept outcome was the software renderer, then smooth scaling
// is switched on) shows the window made anew without waiting on a stopped
// window manager longer than the bounded showing, and the picture comes
// once the manager runs again.
TEST(VideoWindow, RendererMadeDuringPlayWaitsNotForTheWindowManager)
{
    if (getenv(CHILD_VARIABLE) != nullptr)
    {
        GTEST_SKIP() << "inside the child";
    }
    if (const char *tool = MissingWindowManagerTool())
    {
        GTEST_SKIP() << tool << " is not installed";
    }
    XvfbServer server("1280x1024x24", 90, 200);
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    WindowManager manager(server.display());
    ASSERT_TRUE(manager.running()) << "openbox did not start";
    const std::string self = SelfPath();
    const process_result_t result = RunProcess(
        self, {self, "--gtest_filter=VideoWindowManagedChild.*"},
        {"DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11", std::string(CHILD_VARIABLE) + "=1",
         "MARL_TEST_MANAGER_PID=" + std::to_string(manager.pid()), XWINDOW_CHILD_ASAN_OPTIONS},
        "", 120);
    kill(manager.pid(), SIGCONT);
    EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("[  PASSED  ]"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("[  SKIPPED ]"), std::string::npos) << result.out;
}

// ---- Child side ----


// A screenshot of the whole X display; a failure fails the test.
x_shot_t Screenshot(const std::string &folder)
{
    std::string error;
    x_shot_t shot = XScreenshot(folder, &error);
    if (shot.width == 0)
    {
        ADD_FAILURE() << error;
    }
    return shot;
}

pixel_t BlockPixel(int x, int y)
{
    const uint32_t bx = static_cast<uint32_t>(x / 8);
    const uint32_t by = static_cast<uint32_t>(y / 8);
    return 0xff000000u | (((bx * 37) & 0xff) << 16) | (((by * 53) & 0xff) << 8) |
           (((bx + by) * 29) & 0xff);
}

void FillBlocks()
{
    for (int x = 0; x < SCREENWIDTH; ++x)
    {
        for (int y = 0; y < SCREENHEIGHT; ++y)
        {
            I_VideoBuffer[x * SCREENHEIGHT + y] = BlockPixel(x, y);
        }
    }
}

bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
    {
        if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) >
            tolerance)
        {
            return false;
        }
    }
    return true;
}

// Blocks of the picture not found where a picture stretched over (left,
// top, width, height) of the display would show them; the disk area
// (virtual 300..320 x 180..200 of the 4:3 area) is left out when asked.
int BadBlocks(const x_shot_t &shot, int left, int top, int width, int height, std::string *first,
              bool skip_disk = false)
{
    int bad = 0;
    for (int by = 0; by < SCREENHEIGHT / 8; ++by)
    {
        for (int bx = 0; bx < SCREENWIDTH / 8; ++bx)
        {
            if (skip_disk && bx * 8 >= (300 + WIDESCREENDELTA * 2) * vid_resolution &&
                by * 8 >= 180 * vid_resolution)
            {
                continue;
            }
            const int sx = left + static_cast<int>((bx * 8 + 4) * static_cast<double>(width) /
                                                   SCREENWIDTH);
            const int sy = top + static_cast<int>((by * 8 + 4) * static_cast<double>(height) /
                                                  SCREENHEIGHT);
            if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height)
            {
                if (bad++ == 0 && first != nullptr)
                {
                    *first = "picture runs off the display at " + std::to_string(sx) + "," +
                             std::to_string(sy);
                }
                continue;
            }
            const uint32_t want = BlockPixel(bx * 8, by * 8) & 0xffffff;
            const uint32_t got = shot.At(sx, sy);
            if (!Near(got, want, 2))
            {
                if (bad++ == 0 && first != nullptr)
                {
                    char text[160];
                    snprintf(text, sizeof(text), "block %d,%d at %d,%d: got %06x want %06x", bx,
                             by, sx, sy, got, want);
                    *first = text;
                }
            }
        }
    }
    return bad;
}

class VideoWindowChild : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (getenv(CHILD_VARIABLE) == nullptr)
        {
            GTEST_SKIP() << "runs only as the child of VideoWindow.RealWindowShowsTheFrameBuffer";
        }
        static char description[] = "Window Test";
        gamedescription = description;
        vid_resolution = 1;
        vid_widescreen = 0;
        vid_aspect_ratio_correct = 1;
        vid_smooth_scaling = 0;
        vid_fullscreen = 0;
        vid_fullscreen_exclusive = 0;
        vid_window_position_x = 0;
        vid_window_position_y = 0;
        vid_startup_delay = 0;
        vid_resize_delay = 35;
        vid_vsync = 0;
        diskicon_enabled = 0;
        need_resize = 0;
        vid_force_software_renderer = 0;
        vid_direct_present = 1;
        vid_probe_presentation = 1;
        vid_frame_texture_format = 0;
    }

    void TearDown() override
    {
        I_ShutdownGraphics();
        I_SetPalette(0);
        vid_force_software_renderer = 0;
        vid_direct_present = 1;
        vid_probe_presentation = 1;
        vid_smooth_scaling = 0;
        vid_frame_texture_format = 0;
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    }

    void Init(const std::vector<std::string> &extra)
    {
        std::vector<std::string> args = {"test", "-nogui", "-nograbmouse"};
        args.insert(args.end(), extra.begin(), extra.end());
        SetArgs(args);
        I_InitGraphics();
        ASSERT_TRUE(initialized);
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer, &info);
        printf("renderer: %s\n", info.name);
    }

    // Presents the frame again until the X server shows the picture over the
    // window's client area (at the size given, offset by top inside it), or
    // gives up after a few seconds.
    void ExpectPicture(int width, int height, int top = 0, bool skip_disk = false)
    {
        std::string first;
        const int bad = PresentUntil(
            dir.path(),
            [&](const x_shot_t &shot, int x, int y, std::string *fault) {
                return BadBlocks(shot, x, y + top, width, height, fault, skip_disk);
            },
            &first);
        EXPECT_EQ(bad, 0) << first;
    }

    TempDir dir;
};

// Cases that need a process of their own.
class VideoWindowAloneChild : public VideoWindowChild
{
};

TEST_F(VideoWindowAloneChild, SoftwareRendererLoadsNoOpenGl)
{
    vid_force_software_renderer = 1;
    Init({});
    FillBlocks();
    I_FinishUpdate();
    ASSERT_TRUE(I_PresentedDirectly());
    ExpectPicture(640, 480);
    const std::string text = ReadWholeFile("/proc/self/maps");
    ASSERT_FALSE(text.empty());
    for (const char *library : {"libGL.so", "libGLX", "libEGL", "_dri.so"})
    {
        EXPECT_EQ(text.find(library), std::string::npos) << library << " is loaded";
    }
}

TEST_F(VideoWindowChild, AspectCorrectedPictureFillsTheWindow)
{
    Init({"-2"});  // 320 x 200 shown as 640 x 480
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(screen, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    FillBlocks();
    ExpectPicture(640, 480);
}

TEST_F(VideoWindowChild, OneToOneFrameIsExactAndUpright)
{
    vid_aspect_ratio_correct = 0;
    Init({"-geometry", "320x200"});
    ASSERT_EQ(SCREENWIDTH, 320);
    for (int x = 0; x < SCREENWIDTH; ++x)
    {
        for (int y = 0; y < SCREENHEIGHT; ++y)
        {
            I_VideoBuffer[x * SCREENHEIGHT + y] =
                0xff000000u | static_cast<pixel_t>(x) << 9 | static_cast<pixel_t>(y);
        }
    }
    std::string first;
    EXPECT_EQ(PresentUntilOnScreen(dir.path(), &first), 0) << first;
}

// At 6x wide the frame is 2560 x 1200, shown 16:9 at half size: every pixel
// of the window on the X screen is exactly the frame pixel the stretch
// picks there (each pixel's colour names its frame position).
TEST_F(VideoWindowChild, SixTimesWideFrameIsExactOnScreen)
{
    vid_resolution = 6;
    vid_widescreen = 3;
    Init({"-geometry", "1280x720"});
    ASSERT_EQ(SCREENWIDTH, 2560);
    ASSERT_EQ(actualheight, 1440);
    for (int x = 0; x < SCREENWIDTH; ++x)
    {
        for (int y = 0; y < SCREENHEIGHT; ++y)
        {
            I_VideoBuffer[x * SCREENHEIGHT + y] =
                0xff000000u | static_cast<pixel_t>(x) << 12 | static_cast<pixel_t>(y);
        }
    }
    const auto misplaced = [](const x_shot_t &shot, int wx, int wy, std::string *fault) {
        int bad = 0;
        for (int y = 0; y < 720; ++y)
        {
            for (int x = 0; x < 1280; ++x)
            {
                const uint32_t got = shot.At(wx + x, wy + y);
                const double fx = (got >> 12) + 0.5;
                const double fy = (got & 0xfff) + 0.5;
                if ((std::abs(fx - (x + 0.5) * 2) > 1.0 || std::abs(fy - (y + 0.5) * 1200 / 720) > 1.0) &&
                    bad++ == 0)
                {
                    char text[96];
                    snprintf(text, sizeof(text), "window %d,%d shows %06x", x, y, got);
                    *fault = text;
                }
            }
        }
        return bad;
    };
    std::string first;
    EXPECT_EQ(PresentUntil(dir.path(), misplaced, &first), 0) << first;
}

// With the software renderer our own stretch writes the X window's surface:
// the screen must show what SDL's clear and scaled copy show there, bars
// and all, at a stretch that is no whole number, with a colour pane over the
// picture blended by our own code there and by SDL's copy here.
TEST_F(VideoWindowChild, SoftwareRendererOwnStretchMatchesSdlOnScreen)
{
    vid_force_software_renderer = 1;
    vid_resolution = 2;
    Init({"-geometry", "777x555"});
    for (int x = 0; x < SCREENWIDTH; ++x)
    {
        for (int y = 0; y < SCREENHEIGHT; ++y)
        {
            I_VideoBuffer[x * SCREENHEIGHT + y] =
                0xff000000u | static_cast<pixel_t>(x) << 12 | static_cast<pixel_t>(y);
        }
    }
    I_SetPalette(3);
    pane_alpha = 77;
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(screen, &w, &h);
    // The window's area of a shot of the whole screen.
    const auto window_area = [&](const x_shot_t &shot) {
        int wx = 0;
        int wy = 0;
        SDL_GetWindowPosition(screen, &wx, &wy);
        std::vector<uint32_t> area;
        for (int y = 0; y < h; ++y)
        {
            for (int x = 0; x < w; ++x)
            {
                area.push_back(shot.At(wx + x, wy + y));
            }
        }
        return area;
    };
    int bad = -1;
    std::string first;
    for (int attempt = 0; attempt < 30 && bad != 0; ++attempt)
    {
        vid_direct_present = 0;
        I_FinishUpdate();
        ASSERT_FALSE(I_PresentedDirectly());
        SDL_PumpEvents();
        SDL_Delay(100);
        const x_shot_t by_sdl = Screenshot(dir.path());
        ASSERT_GT(by_sdl.width, 0);
        vid_direct_present = 1;
        I_FinishUpdate();
        ASSERT_TRUE(I_PresentedDirectly());
        ASSERT_TRUE(I_PaneBlendedDirectly());
        SDL_PumpEvents();
        SDL_Delay(100);
        const x_shot_t own = Screenshot(dir.path());
        ASSERT_GT(own.width, 0);
        const std::vector<uint32_t> want = window_area(by_sdl);
        const std::vector<uint32_t> got = window_area(own);
        // The picture must be on screen (a pixel from inside the frame).
        bad = want[static_cast<size_t>(h / 2) * w + w / 2] == 0 ? 1 : 0;
        for (size_t i = 0; i < got.size(); ++i)
        {
            if (got[i] != want[i] && bad++ == 0)
            {
                char text[96];
                snprintf(text, sizeof(text), "window %zu,%zu shows %06x, SDL %06x", i % w, i / w,
                         got[i], want[i]);
                first = text;
            }
        }
    }
    EXPECT_EQ(bad, 0) << first;
}

// The start-up times the software renderer against SDL's choice and keeps
// the faster; either way the picture is shown. Turning smooth scaling on
// leaves a probed software renderer for the one that filters, and the
// picture stays.
TEST_F(VideoWindowChild, ProbedRendererShowsThePictureAndSmoothScalingLeavesSoftware)
{
    vid_resolution = 6;
    Init({"-2"});
    SDL_RendererInfo info;
    ASSERT_EQ(SDL_GetRendererInfo(renderer, &info), 0);
    EXPECT_EQ(I_ProbeChoseSoftware(), (info.flags & SDL_RENDERER_SOFTWARE) != 0);
    printf("probe chose the %s renderer\n", info.name);
    FillBlocks();
    ExpectPicture(640, 480);
    if (!I_ProbeChoseSoftware())
    {
        return;
    }
    vid_smooth_scaling = 1;
    I_FinishUpdate();
    EXPECT_FALSE(I_ProbeChoseSoftware());
    ASSERT_EQ(SDL_GetRendererInfo(renderer, &info), 0);
    EXPECT_EQ(info.flags & SDL_RENDERER_SOFTWARE, 0u) << info.name;
    EXPECT_NE(texture_upscaled, nullptr);
    ExpectPicture(640, 480);
}

// The probe's outcome is kept for the driver and display: later starts
// there take it without timing anything, whichever it was; a start whose
// kept outcome names another place probes again.
TEST_F(VideoWindowChild, KeptProbeOutcomeSkipsTheProbe)
{
    M_SetStringVariable(&vid_presentation_probe, "");
    Init({"-2"});
    EXPECT_TRUE(I_PresentationProbed());
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &mode), 0);
    const std::string place = I_ProbePlace(SDL_GetCurrentVideoDriver(), 0,
                                           SDL_GetDisplayName(0), mode.w, mode.h);
    // Kept unless the probe ran out of time on a busy machine.
    const std::string kept = vid_presentation_probe;
    if (!kept.empty())
    {
        EXPECT_EQ(kept.substr(0, kept.find('=')), place);
    }
    I_ShutdownGraphics();

    struct kept_case_t
    {
        std::string stored;
        bool probes;
        bool software;
    };
    const kept_case_t cases[] = {
        {place + "=software", false, true},
        {place + "=default", false, false},
        {"x11,:999,0,elsewhere,640x480=software", true, false},
    };
    for (const kept_case_t &c : cases)
    {
        SCOPED_TRACE(c.stored);
        M_SetStringVariable(&vid_presentation_probe, c.stored.c_str());
        Init({"-2"});
        EXPECT_EQ(I_PresentationProbed(), c.probes);
        SDL_RendererInfo info;
        ASSERT_EQ(SDL_GetRendererInfo(renderer, &info), 0);
        if (!c.probes)
        {
            EXPECT_EQ(I_ProbeChoseSoftware(), c.software);
            EXPECT_EQ((info.flags & SDL_RENDERER_SOFTWARE) != 0, c.software) << info.name;
        }
        FillBlocks();
        ExpectPicture(640, 480);
        I_ShutdownGraphics();
    }
    M_SetStringVariable(&vid_presentation_probe, "");
}

// A renderer named through SDL_RENDER_DRIVER is kept without a probe.
TEST_F(VideoWindowChild, NamedRendererIsKept)
{
    for (const char *name : {"opengl", "software"})
    {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, name);
        Init({"-2"});
        SDL_RendererInfo info;
        ASSERT_EQ(SDL_GetRendererInfo(renderer, &info), 0);
        EXPECT_STREQ(info.name, name);
        EXPECT_FALSE(I_ProbeChoseSoftware());
        FillBlocks();
        ExpectPicture(640, 480);
        I_ShutdownGraphics();
    }
}

// The frame texture in either format, on each GL renderer here, shows the
// exact colours upright: red, green and blue all name a pixel's position.
TEST_F(VideoWindowChild, EitherTextureFormatShowsTheExactFrame)
{
    for (const char *name : {"opengl", "opengles2"})
    {
        for (const int format : {1, 2})
        {
            SCOPED_TRACE(std::string(name) + (format == 1 ? " ARGB" : " ABGR"));
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, name);
            vid_frame_texture_format = format;
            vid_aspect_ratio_correct = 0;
            Init({"-geometry", "320x200"});
            SDL_RendererInfo info;
            ASSERT_EQ(SDL_GetRendererInfo(renderer, &info), 0);
            if (strcmp(info.name, name) != 0)
            {
                printf("no %s renderer here\n", name);
                I_ShutdownGraphics();
                break;
            }
            if (format == 2)
            {
                EXPECT_EQ(I_FrameTextureFormat(), static_cast<uint32_t>(SDL_PIXELFORMAT_ABGR8888));
            }
            for (int x = 0; x < SCREENWIDTH; ++x)
            {
                for (int y = 0; y < SCREENHEIGHT; ++y)
                {
                    I_VideoBuffer[x * SCREENHEIGHT + y] =
                        0xff000000u | static_cast<pixel_t>(x) << 9 | static_cast<pixel_t>(y);
                }
            }
            std::string first;
            EXPECT_EQ(PresentUntilOnScreen(dir.path(), &first), 0) << first;
            I_ShutdownGraphics();
        }
    }
}

TEST_F(VideoWindowChild, WideScreenPictureFillsAWideWindow)
{
    vid_widescreen = 3;
    Init({"-height", "480"});
    ASSERT_EQ(SCREENWIDTH, 428);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(screen, &w, &h);
    EXPECT_EQ(w, 856);
    EXPECT_EQ(h, 480);
    FillBlocks();
    ExpectPicture(856, 480);
}

TEST_F(VideoWindowChild, SmoothScalingKeepsThePicture)
{
    vid_smooth_scaling = 1;
    vid_window_position_x = 20;
    vid_window_position_y = 30;
    Init({"-3"});
    FillBlocks();
    ExpectPicture(960, 720);
}

// Xvfb runs no window manager, so nothing there resizes a window that asks
// for full screen: the start in full screen (the default) must still cover
// the display, with the picture letterboxed to its corrected aspect, or
// stretched over the whole display without aspect correction, on the
// renderer SDL picks (with and without smooth scaling) and on the software
// renderer's own stretch. The picture is checked at the display's corner,
// not where SDL believes the window is.
TEST_F(VideoWindowChild, FullScreenWithoutWindowManagerShowsTheWholePicture)
{
    const struct
    {
        int aspect;
        bool software, smooth;
    } cases[] = {{1, false, false}, {1, true, false}, {0, false, false},
                 {0, true, false},  {0, false, true}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(std::string(c.software ? "software renderer" : "SDL's renderer") +
                     (c.smooth ? ", smooth" : "") + ", aspect " + std::to_string(c.aspect));
        vid_fullscreen = 1;
        vid_aspect_ratio_correct = c.aspect;
        vid_smooth_scaling = c.smooth ? 1 : 0;
        vid_force_software_renderer = c.software ? 1 : 0;
        vid_probe_presentation = 0;
        Init({});
        SDL_Rect bounds;
        ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
        // The 4:3 picture at the display's full width or height, or the
        // whole display.
        int pw = bounds.w;
        int ph = c.aspect ? bounds.w * 3 / 4 : bounds.h;
        if (ph > bounds.h)
        {
            ph = bounds.h;
            pw = bounds.h * 4 / 3;
        }
        FillBlocks();
        std::string first;
        const int bad = PresentUntil(
            dir.path(),
            [&](const x_shot_t &shot, int, int, std::string *fault) {
                return BadBlocks(shot, bounds.x + (bounds.w - pw) / 2,
                                 bounds.y + (bounds.h - ph) / 2, pw, ph, fault);
            },
            &first);
        EXPECT_EQ(bad, 0) << first;
        if (c.software)
        {
            EXPECT_TRUE(I_PresentedDirectly());
        }
        I_ShutdownGraphics();
        vid_fullscreen = 0;
        vid_aspect_ratio_correct = 1;
        vid_smooth_scaling = 0;
    }
}

TEST_F(VideoWindowChild, ResizeFullScreenAndDiskKeepTheFrame)
{
    static bool zone_ready = false;
    if (!zone_ready)
    {
        Z_Init();
        zone_ready = true;
    }
    W_Shutdown();
    for (int i = 0; i < 256; ++i)
    {
        pal_color[i] = 0xff000000u | static_cast<pixel_t>(i) * 0x010101u;
    }
    WadWriter wad;
    wad.Add("STDISK", MakePatch(8, 8, std::vector<uint8_t>(64, 250)));
    W_AddFile(wad.Write(dir.file("disk.wad")).c_str());
    W_GenerateHashTable();

    Init({"-2"});
    FillBlocks();
    ExpectPicture(640, 480);

    // The user makes the window taller: the picture keeps its width and is
    // centred once the resize settles.
    SDL_SetWindowSize(screen, 640, 680);
    SDL_PumpEvents();
    need_resize = 1;
    last_resize_time = 0;
    vid_resize_delay = 0;
    ExpectPicture(640, 480, 100);

    // Into full screen and back: the picture is still there.
    vid_fullscreen = 1;
    I_ApplyFullscreen();
    I_FinishUpdate();
    SDL_PumpEvents();
    SDL_Delay(200);
    vid_fullscreen = 0;
    I_ApplyFullscreen();
    need_resize = 1;
    int w = 0;
    int h = 0;
    SDL_PumpEvents();
    I_FinishUpdate();
    SDL_GetWindowSize(screen, &w, &h);
    ExpectPicture(w, w * 3 / 4, (h - w * 3 / 4) / 2);

    // The loading disk appears in the bottom right corner of the picture.
    diskicon_enabled = 1;
    vid_diskicon = 1;
    I_SetLoadingDiskIcon();
    recent_bytes_read = 100000;
    I_FinishUpdate();
    ExpectPicture(w, w * 3 / 4, (h - w * 3 / 4) / 2, true);
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(screen, &x, &y);
    const x_shot_t shot = Screenshot(dir.path());
    ASSERT_GT(shot.width, 0);
    const int top = (h - w * 3 / 4) / 2;
    const int disk_x = x + 308 * w / 320;
    const int disk_y = y + top + 188 * (w * 3 / 4) / 200;
    EXPECT_TRUE(Near(shot.At(disk_x, disk_y), 0xfafafa, 2)) << std::hex << shot.At(disk_x, disk_y);
    W_Shutdown();
}


// Runs under a window manager (VideoWindow.RendererMadeDuringPlay...).
class VideoWindowManagedChild : public VideoWindowChild
{
};

TEST_F(VideoWindowManagedChild, RendererMadeDuringPlayShowsTheWindowBounded)
{
    const char *pid_text = getenv("MARL_TEST_MANAGER_PID");
    ASSERT_NE(pid_text, nullptr);
    const pid_t manager = static_cast<pid_t>(atol(pid_text));
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &mode), 0);
    const std::string place = I_ProbePlace(SDL_GetCurrentVideoDriver(), 0, SDL_GetDisplayName(0), mode.w, mode.h);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    M_SetStringVariable(&vid_presentation_probe, (place + "=software").c_str());
    Init({"-2"});
    ASSERT_TRUE(I_ProbeChoseSoftware());
    // Made without OpenGL: a start that keeps the software renderer loads
    // none of it.
    EXPECT_EQ(SDL_GetWindowFlags(screen) & SDL_WINDOW_OPENGL, 0u);
    FillBlocks();
    ExpectPicture(640, 480);

    ASSERT_TRUE(StopWindowManagerIdle(manager));
    // A showing that waits on the manager with no limit ends when the
    // manager runs again: it does after 20 seconds, and the time shows it.
    std::thread let_go([manager] {
        SDL_Delay(20000);
        kill(manager, SIGCONT);
    });
    vid_smooth_scaling = 1;
    const uint32_t before = SDL_GetTicks();
    I_FinishUpdate();
    const uint32_t took = SDL_GetTicks() - before;
    kill(manager, SIGCONT);
    let_go.detach();
    EXPECT_FALSE(I_ProbeChoseSoftware());
    SDL_RendererInfo info;
    ASSERT_EQ(SDL_GetRendererInfo(renderer, &info), 0);
    EXPECT_EQ(info.flags & SDL_RENDERER_SOFTWARE, 0u) << info.name;
    // The bounded showing's ten seconds and a margin for a loaded machine.
    EXPECT_LT(took, 15000u);
    // The manager shows the window made anew.
    ExpectPicture(640, 480);
    M_SetStringVariable(&vid_presentation_probe, "");
}

}  // namespace
