// What a newcomer sees of the sample IWAD, in real windows under Xvfb:
// the title screen on a first start (no configuration yet, the window
// fully on the display), the first level at 1x, at 3x wide with the
// full-screen view, and with its status bar. Each child program runs one
// tic per frame, so the frame it shows after a given tic is always the
// same; its hash is compared with the one recorded after looking at it,
// and the window on the X screen is checked to show it.
//
// MARL_SHOWCASE_DUMP=<dir> writes each frame as <dir>/<name>.png (the
// pictures under docs/ are made that way).

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "d_iwad.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_zarnloop.h"
#include "g_game.h"
#include "i_shot.h"
#include "i_timer.h"
#include "i_video.h"
#include "process.h"
#include "render_fixture.h"
#include "test_args.h"
#include "xvfb.h"

namespace
{

struct capture_t
{
    const char *name;
    const char *config;  // configuration lines; empty: a first start
    std::vector<std::string> args;
    int tic;             // the frame after this tic is captured
    int state;           // the game state it shows
    uint64_t hash;       // of the frame buffer, recorded after a look at it
};

const capture_t kCaptures[] = {
    {"title", "", {"-window"}, 20, GS_DEMOSCREEN, 0x9133132746fe83fbull},
    {"level_1x",
     "vid_resolution 1\nvid_widescreen 0\ndp_screen_size 10\n",
     {"-window", "-warp", "1", "-skill", "3"}, 60, GS_LEVEL, 0x038d2eb5b4e9b136ull},
    {"level_3x_wide",
     "vid_resolution 3\nvid_widescreen 3\ndp_screen_size 11\n",
     {"-window", "-warp", "1", "-skill", "3"}, 60, GS_LEVEL, 0x3c4e1d887dbb068bull},
    {"status_bar_3x_wide",
     "vid_resolution 3\nvid_widescreen 3\ndp_screen_size 10\n",
     {"-window", "-warp", "2", "-skill", "3"}, 40, GS_LEVEL, 0x11838ebec25b4616ull},
};

constexpr const char *CHILD = "MARL_SHOWCASE_CHILD";

uint64_t Fnv1a(const pixel_t *frame, size_t count)
{
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < count; ++i)
    {
        for (int b = 0; b < 4; ++b)
        {
            hash ^= (frame[i] >> (8 * b)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

TEST(SampleShowcase, FirstStartTitleAndLevelsLookAsRecorded)
{
    if (getenv(CHILD) != nullptr)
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

    for (size_t i = 0; i < std::size(kCaptures); ++i)
    {
        const capture_t &c = kCaptures[i];
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::vector<std::string> env = {"HOME=" + dir.path(), "XDG_DATA_HOME=" + dir.file("xdg"),
                                        "XDG_CONFIG_HOME=" + dir.file("xdgconfig"),
                                        "ZARNWADDIR=", "ZARNWADPATH=",
                                        "DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11",
                                        "SDL_AUDIODRIVER=dummy",
                                        std::string(CHILD) + "=" + std::to_string(i) + ":" + dir.path()};
        if (const char *dump = getenv("MARL_SHOWCASE_DUMP"))
        {
            env.push_back(std::string("MARL_SHOWCASE_DUMP=") + dump);
        }
        const process_result_t r =
            RunEngine(self, {self, "--gtest_filter=SampleShowcaseChild.*"}, env, dir.path(), 120);
        char want[64];
        snprintf(want, sizeof(want), "hash 0x%016llx", static_cast<unsigned long long>(c.hash));
        EXPECT_NE(r.out.find(want), std::string::npos) << r.out << r.err;
        EXPECT_NE(r.out.find("on screen"), std::string::npos) << r.out << r.err;
    }
}

// ---- Child side ----

const capture_t *capture;
std::string folder;
loop_interface_t wrapped;

// The window lies wholly on the display and shows the frame: the middle of
// the window on the X screen holds many colours, as the frame does.
bool OnScreen(std::string *why)
{
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(screen, &x, &y);
    SDL_GetWindowSize(screen, &w, &h);
    SDL_Rect display;
    if (SDL_GetDisplayBounds(0, &display) != 0)
    {
        *why = "no display bounds";
        return false;
    }
    if (x < display.x || y < display.y || x + w > display.x + display.w ||
        y + h > display.y + display.h)
    {
        *why = "window " + std::to_string(w) + "x" + std::to_string(h) + " at " +
               std::to_string(x) + "," + std::to_string(y) + " leaves the display";
        return false;
    }
    std::set<uint32_t> colours;
    for (int attempt = 0; attempt < 20 && colours.size() < 8; ++attempt)
    {
        I_FinishUpdate();
        SDL_PumpEvents();
        SDL_Delay(100);
        const x_shot_t shot = XScreenshot(folder);
        colours.clear();
        for (int sy = y + h / 4; sy < y + 3 * h / 4 && sy < shot.height; sy += 3)
        {
            for (int sx = x + w / 4; sx < x + 3 * w / 4 && sx < shot.width; sx += 3)
            {
                colours.insert(shot.At(sx, sy));
            }
        }
    }
    if (colours.size() < 8)
    {
        *why = "the window shows " + std::to_string(colours.size()) + " colours";
        return false;
    }
    return true;
}

[[noreturn]] void Capture()
{
    const uint64_t hash = Fnv1a(I_VideoBuffer, static_cast<size_t>(SCREENAREA));
    printf("%s: state %d, tic %d, %dx%d, hash 0x%016llx\n", capture->name, gamestate, gametic,
           SCREENWIDTH, SCREENHEIGHT, static_cast<unsigned long long>(hash));
    if (const char *dump = getenv("MARL_SHOWCASE_DUMP"))
    {
        // At least 640 columns, each pixel repeated, to look at.
        const int scale = SCREENWIDTH < 640 ? 2 : 1;
        std::vector<pixel_t> big(static_cast<size_t>(SCREENAREA) * scale * scale);
        const int bh = SCREENHEIGHT * scale;
        for (int x = 0; x < SCREENWIDTH * scale; ++x)
        {
            for (int y = 0; y < bh; ++y)
            {
                big[static_cast<size_t>(x) * bh + y] =
                    I_VideoBuffer[(x / scale) * SCREENHEIGHT + y / scale];
            }
        }
        WriteFramePNG(std::string(dump) + "/" + capture->name + ".png", big, SCREENWIDTH * scale, bh);
    }
    std::string why;
    if (gamestate == capture->state && OnScreen(&why))
    {
        printf("%s on screen\n", capture->name);
    }
    else
    {
        printf("%s not shown: %s (state %d)\n", capture->name, why.c_str(), gamestate);
    }
    fflush(stdout);
    _exit(0);
}

// One tic per frame; after the chosen tic the next frame is taken.
void ChildRunTic(ticcmd_t *cmds, int32_t *ingame)
{
    RunTic(cmds, ingame);
    singletics = 1;
    if (gametic == capture->tic)
    {
        post_rendering_hook = Capture;
    }
}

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

TEST(SampleShowcaseChild, ShowsItsCapture)
{
    const char *spec = getenv(CHILD);
    if (spec == nullptr)
    {
        GTEST_SKIP() << "runs only as the child of SampleShowcase";
    }
    const std::string s = spec;
    const size_t colon = s.find(':');
    ASSERT_NE(colon, std::string::npos);
    capture = &kCaptures[std::stoul(s.substr(0, colon))];
    folder = s.substr(colon + 1);

    std::vector<std::string> args = {"marl-zarn", "-nogui", "-iwad", MARL_SAMPLE_WAD, "-nosound"};
    if (capture->config[0] != '\0')
    {
        // A steady frame: no wipe, no interpolation, no vertical sync, and
        // no loading disk (it shows when a presented frame read much data,
        // and a frame whose presentation waits out a window resize passes
        // its reads on to the next one, so it would depend on timing), and
        // no limit on the time a rewind key frame may take (a loaded machine
        // would otherwise put its notice on the frame).
        const std::string config = folder + "/showcase.ini";
        FILE *file = fopen(config.c_str(), "w");
        ASSERT_NE(file, nullptr);
        fputs(capture->config, file);
        fputs("vid_startup_delay 0\nvid_vsync 0\nvid_screenwipe 0\nvid_uncapped_fps 0\n"
              "mouse_enable 0\nvid_diskicon 0\nrewind_timeout 0\n",
              file);
        fclose(file);
        args.push_back("-config");
        args.push_back(config);
    }
    args.insert(args.end(), capture->args.begin(), capture->args.end());
    static const timer_source_t clock = {ChildCounter, ChildFrequency, ChildTicks};
    I_SetTimerSource(&clock);
    SetArgs(args);
    D_ZarnMain();
}

}  // namespace
