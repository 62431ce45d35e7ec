// The window's way back from Alt+Enter full screen under several window
// managers and on an X server with none: full screen covers the whole
// screen; a maximised window comes back maximised and leaves the plain
// window's place and size saved; a plain window comes back at its place and
// size, also after quick presses, after a start in full screen and from
// exclusive full screen. The X
// server's own view of the window (xwininfo) decides, not what SDL
// believes. Managers that are not installed are skipped.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "engine_script.h"
#include "g_game.h"
#include "i_video.h"
#include "process.h"
#include "xvfb.h"

namespace
{

constexpr int SCREEN_W = 1280;
constexpr int SCREEN_H = 1024;
constexpr int PLACE_X = 100;
constexpr int PLACE_Y = 80;

unsigned long XWindowId()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(screen, &info) == SDL_TRUE ? info.info.x11.window : 0;
}

void XTool(const std::string &command)
{
    SCRIPT_CHECK(RunXTool(command));
}

void AskManager(const std::string &request)
{
    XTool("wmctrl -i -r " + std::to_string(XWindowId()) + " " + request);
}

using x_state_t = std::function<bool(const x_rect_t &inside)>;

bool WholeScreen(const x_rect_t &r)
{
    return r.x == 0 && r.y == 0 && r.w == SCREEN_W && r.h == SCREEN_H;
}

bool Maximised(const x_rect_t &r)
{
    // The manager keeps its title bar (and maybe a panel) on screen.
    return r.w > SCREEN_W - 16 && r.h > SCREEN_H - 120 && r.h < SCREEN_H;
}

bool PlainAtPlace(const x_rect_t &r)
{
    return r.x == PLACE_X && r.y == PLACE_Y && r.w == 640 && r.h == 480;
}

// Ready once the X server has the window in the state. A window manager
// settles a window within a second or two: one that is not there after
// ten seconds never will be, and the child stops with a failed check.
std::function<bool()> XWindowIs(const char *what, x_state_t state)
{
    auto since = std::make_shared<uint32_t>(0);
    return [what, state, since] {
        if (*since == 0)
        {
            *since = SDL_GetTicks() | 1;
        }
        x_rect_t inside;
        const bool known = XWindowGeometry(XWindowId(), &inside);
        if (known && state(inside))
        {
            return true;
        }
        const std::string where = std::string(what) + ": window " + std::to_string(inside.x) + "," +
                                  std::to_string(inside.y) + " " + std::to_string(inside.w) + "x" +
                                  std::to_string(inside.h);
        if (SDL_GetTicks() - *since > 10000)
        {
            ScriptCheck(false, where + ", not in time", __FILE__, __LINE__);
            fflush(stdout);
            _exit(1);
        }
        if (ScriptTic() % 35 == 0)
        {
            printf("%s: not yet\n", where.c_str());
        }
        return false;
    };
}

// Checks that the window is still in the state after a while: a manager
// or a late move of the game's own may undo it.
std::function<void()> StillIs(const char *what, x_state_t state)
{
    return [what, state] {
        SDL_Delay(1500);
        SDL_PumpEvents();
        x_rect_t inside;
        SCRIPT_CHECK(XWindowGeometry(XWindowId(), &inside));
        if (!state(inside))
        {
            ScriptCheck(false,
                        std::string(what) + " undone: window " + std::to_string(inside.x) + "," +
                            std::to_string(inside.y) + " " + std::to_string(inside.w) + "x" +
                            std::to_string(inside.h),
                        __FILE__, __LINE__);
        }
    };
}

void ExpectPlainPlaceSaved()
{
    SCRIPT_CHECK_EQ(vid_window_position_x, PLACE_X);
    SCRIPT_CHECK_EQ(vid_window_position_y, PLACE_Y);
    SCRIPT_CHECK_EQ(vid_window_width, 640);
    SCRIPT_CHECK_EQ(vid_window_height, 480);
}

// Without a manager the keys go to the window under the pointer.
void PointAtWindow()
{
    XTool("xdotool mousemove --window " + std::to_string(XWindowId()) + " 320 240");
}

void AltEnter()
{
    XTool("xdotool key alt+Return");
}

script_step_t LevelAtPlace(std::function<void()> act)
{
    return {"the level runs, the window at its place",
            [at_place = XWindowIs("start", PlainAtPlace)] {
                return gamestate == GS_LEVEL && leveltime > 35 && at_place();
            },
            [act] {
                PointAtWindow();
                act();
            },
            2};
}

script_step_t FullScreenStep(std::function<void()> act)
{
    return {"full screen covers the screen",
            [whole = XWindowIs("full screen", WholeScreen)] { return vid_fullscreen && whole(); },
            std::move(act), 2};
}

std::vector<script_step_t> Steps(const std::string &kind)
{
    if (kind == "maximised")
    {
        return {
            LevelAtPlace([] { AskManager("-b add,maximized_vert,maximized_horz"); }),
            {"maximised", XWindowIs("maximised", Maximised),
             [] {
                 ExpectPlainPlaceSaved();
                 AltEnter();
             },
             2},
            FullScreenStep(AltEnter),
            {"back maximised", [back = XWindowIs("back", Maximised)] { return !vid_fullscreen && back(); },
             StillIs("maximised", Maximised), 2},
            {"the plain place kept", nullptr,
             [] {
                 ExpectPlainPlaceSaved();
                 AskManager("-b remove,maximized_vert,maximized_horz");
             },
             2},
            {"restored to the place", XWindowIs("restored", PlainAtPlace),
             [] {
                 StillIs("the place", PlainAtPlace)();
                 ExpectPlainPlaceSaved();
             },
             2},
        };
    }
    if (kind == "plain" || kind == "exclusive")
    {
        return {
            LevelAtPlace(AltEnter),
            FullScreenStep(AltEnter),
            {"back at the place", [back = XWindowIs("back", PlainAtPlace)] { return !vid_fullscreen && back(); },
             [] {
                 StillIs("the place", PlainAtPlace)();
                 ExpectPlainPlaceSaved();
             },
             2},
        };
    }
    if (kind == "started full screen")
    {
        return {
            {"the level runs", [] { return gamestate == GS_LEVEL && leveltime > 35; }, PointAtWindow, 2},
            FullScreenStep(AltEnter),
            {"the window at its place",
             [back = XWindowIs("window", PlainAtPlace)] { return !vid_fullscreen && back(); },
             [] {
                 StillIs("the place", PlainAtPlace)();
                 ExpectPlainPlaceSaved();
             },
             2},
        };
    }
    // Quick presses: four within a fraction of a second.
    return {
        LevelAtPlace([] { XTool("xdotool key --delay 40 alt+Return alt+Return alt+Return alt+Return"); }),
        {"back at the place", [back = XWindowIs("back", PlainAtPlace)] { return !vid_fullscreen && back(); },
         [] {
             StillIs("the place", PlainAtPlace)();
             ExpectPlainPlaceSaved();
         },
         2},
    };
}

TEST(WindowReturnChild, Script)
{
    if (!IsScriptChild())
        GTEST_SKIP() << "runs only as the child of WindowReturn";
    const char *kind = getenv("MARL_TEST_WINDOW_CASE");
    const std::string name = kind != nullptr ? kind : "";
    const char *mode = name == "started full screen" ? "-fullscreen" : "-window";
    RunEngineScript({mode, "-warp", "1", "-skill", "3", "-nograbmouse"}, Steps(name),
                    "vid_graphical_startup 0\nvid_window_position_x " + std::to_string(PLACE_X) +
                        "\nvid_window_position_y " + std::to_string(PLACE_Y) +
                        "\nvid_window_width 640\nvid_window_height 480\nvid_fullscreen_exclusive " +
                        (name == "exclusive" ? "1" : "0") + "\n");
}

// One case on a fresh X server with the manager (none: nullptr).
void RunCase(const char *manager, const char *kind)
{
    SCOPED_TRACE(std::string(manager != nullptr ? manager : "no manager") + ", " + kind);
    const std::string geometry = std::to_string(SCREEN_W) + "x" + std::to_string(SCREEN_H) + "x24";
    XvfbServer server(geometry.c_str(), 1570, 1670);
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    std::unique_ptr<WindowManager> wm;
    if (manager != nullptr)
    {
        wm = std::make_unique<WindowManager>(server.display(), manager);
        ASSERT_TRUE(wm->running()) << manager << " did not start";
    }
    TempDir dir;
    const process_result_t r = RunScriptChild(
        "WindowReturnChild.Script", dir,
        {"DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
         std::string("MARL_TEST_WINDOW_CASE=") + kind, XWINDOW_CHILD_ASAN_OPTIONS},
        240);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
}

bool SkipWithoutTools()
{
    return MissingXTool() != nullptr || !HaveTool("xdotool") || !HaveTool("wmctrl") || !HaveTool("xwininfo");
}

// One window manager (empty: none) with each case that applies to it.
class WindowReturn : public testing::TestWithParam<const char *>
{
};

TEST_P(WindowReturn, ComesBackAsItWas)
{
    if (IsScriptChild())
        GTEST_SKIP() << "inside the child";
    if (SkipWithoutTools())
        GTEST_SKIP() << "the X tools are not installed";
    const std::string manager = GetParam();
    if (!manager.empty() && !HaveTool(manager.c_str()))
        GTEST_SKIP() << manager << " is not installed";
    // Nothing maximises a window without a manager.
    const std::vector<const char *> kinds =
        manager.empty() ? std::vector<const char *>{"plain", "quick", "started full screen", "exclusive"}
                        : std::vector<const char *>{"maximised", "plain", "quick", "started full screen",
                                                    "exclusive"};
    for (const char *kind : kinds)
    {
        RunCase(manager.empty() ? nullptr : manager.c_str(), kind);
    }
}

INSTANTIATE_TEST_SUITE_P(Managers, WindowReturn, testing::Values("openbox", "fluxbox", "icewm", ""),
                         [](const testing::TestParamInfo<const char *> &info) {
                             return std::string(*info.param != '\0' ? info.param : "none");
                         });

}  // namespace
