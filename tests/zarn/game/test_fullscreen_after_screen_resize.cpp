// Full screen after the X screen changed its size (xrandr -s), on an X
// server alone and under openbox. Started in full screen on a 1920x1080
// screen that then shrinks to 1280x1024: the full-screen window follows the
// screen at once, with the picture on it; Alt+Enter (real keys through the
// X server) brings the window back at its saved place fitted into the
// smaller screen, which is saved, and Alt+Enter again gives a full-screen
// window over the screen as it is now; under openbox the manager's own full
// screen on the smaller screen must then not be saved as the plain window's
// size. With exclusive full screen, a size change made in a window or in
// full screen leaves the screen at its new size through full screen, the
// way back and the quit. Xvfb's screen keeps its start-up size,
// so the engine runs on a nested Xephyr server (on a private Xvfb), whose
// RandR offers a list of sizes. The X server's own view of the window
// (xwininfo) decides. Both engines go full screen through the same video
// layer routine, so one engine's run covers both. Without the tools the
// test skips.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>
#include <unistd.h>

#include "engine_script.h"
#include "i_system.h"
#include "i_video.h"
#include "process.h"
#include "xvfb.h"

namespace
{

constexpr int START_W = 1920;
constexpr int START_H = 1080;
constexpr int NOW_W = 1280;
constexpr int NOW_H = 1024;
// A saved place inside the start-up screen that reaches past the smaller
// one, and the row where it fits there (the column in FittedX).
constexpr int SAVED_X = 1200;
constexpr int SAVED_Y = 500;
constexpr int FITTED_Y = SAVED_Y;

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

bool RootSize(int *w, int *h)
{
    FILE *out = popen("xwininfo -root 2>/dev/null", "r");
    if (out == nullptr)
    {
        return false;
    }
    int found = 0;
    char line[256];
    while (fgets(line, sizeof(line), out) != nullptr)
    {
        found += sscanf(line, " Width: %d", w) == 1;
        found += sscanf(line, " Height: %d", h) == 1;
    }
    return pclose(out) == 0 && found == 2;
}

std::string Describe(const x_rect_t &r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h);
}

// Ready once the X server has the window exactly over (0, 0, w, h), the
// game in full screen and the screen showing the 4:3 picture centred in
// the window with bars beside or above and below it.
// A window manager settles a window within a second or two: one that is
// not there after ten seconds never will be, and the child stops with a
// failed check.
std::function<bool()> CoversScreen(const char *what, int w, int h)
{
    auto since = std::make_shared<uint32_t>(0);
    return [what, w, h, since] {
        if (*since == 0)
        {
            *since = SDL_GetTicks() | 1;
        }
        x_rect_t inside;
        const bool known = XWindowGeometry(XWindowId(), &inside);
        std::string fault;
        if (!known || inside.x != 0 || inside.y != 0 || inside.w != w || inside.h != h)
        {
            fault = "window " + Describe(inside);
        }
        else if (!vid_fullscreen || need_resize)
        {
            fault = "not settled in full screen";
        }
        else
        {
            const SDL_Rect win = {0, 0, w, h};
            const x_shot_t shot = XScreenshot(ScriptFolder(), &fault);
            if (shot.width != 0 && PictureFaults(shot, win, CentredPicture(win), &fault) == 0)
            {
                return true;
            }
        }
        const std::string where = std::string(what) + ": " + fault;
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

// Without a manager the keys go to the window under the pointer.
void AltEnter()
{
    XTool("xdotool mousemove --window " + std::to_string(XWindowId()) + " 200 200");
    XTool("xdotool key alt+Return");
}

void ShrinkScreen()
{
    XTool("xrandr -s " + std::to_string(NOW_W) + "x" + std::to_string(NOW_H));
    int w = 0;
    int h = 0;
    SCRIPT_CHECK(RootSize(&w, &h));
    SCRIPT_CHECK_EQ(w, NOW_W);
    SCRIPT_CHECK_EQ(h, NOW_H);
}

// The screen keeps the size the player gave it.
void ExpectScreenKept(const char *when)
{
    int w = 0;
    int h = 0;
    SCRIPT_CHECK(RootSize(&w, &h));
    ScriptCheck(w == NOW_W && h == NOW_H,
                std::string(when) + ": the screen is " + std::to_string(w) + "x" + std::to_string(h), __FILE__,
                __LINE__);
}

// Where the saved place fits into the smaller screen: the manager's frame
// (_NET_FRAME_EXTENTS: left, right, top, bottom) stays on it too.
int FittedX()
{
    int frame[4] = {0, 0, 0, 0};
    const std::string text = XToolOutput("xprop -id " + std::to_string(XWindowId()) + " _NET_FRAME_EXTENTS");
    if (sscanf(text.c_str(), "_NET_FRAME_EXTENTS(CARDINAL) = %d, %d, %d, %d", &frame[0], &frame[1], &frame[2],
               &frame[3]) != 4)
    {
        frame[1] = 0;
    }
    return NOW_W - 640 - frame[1];
}

// Ready once the game is in a window and the X server has it at (x, y),
// 640x480 (x as x_now gives it then); a failed check after ten seconds, as
// for CoversScreen.
std::function<bool()> WindowedAt(std::function<int()> x_now, int y)
{
    auto since = std::make_shared<uint32_t>(0);
    return [x_now, y, since] {
        const int x = x_now();
        if (*since == 0)
        {
            *since = SDL_GetTicks() | 1;
        }
        x_rect_t inside;
        const bool known = XWindowGeometry(XWindowId(), &inside);
        if (!vid_fullscreen && (SDL_GetWindowFlags(screen) & SDL_WINDOW_FULLSCREEN) == 0 && known &&
            inside.x == x && inside.y == y && inside.w == 640 && inside.h == 480)
        {
            return true;
        }
        if (SDL_GetTicks() - *since > 10000)
        {
            ScriptCheck(false, "not in a window at " + std::to_string(x) + "," + std::to_string(y) +
                                   " in time: window " + Describe(inside), __FILE__, __LINE__);
            fflush(stdout);
            _exit(1);
        }
        return false;
    };
}

std::function<bool()> WindowedAt(int x, int y)
{
    return WindowedAt([x] { return x; }, y);
}

void ExpectSavedAt(int x, int y)
{
    SCRIPT_CHECK_EQ(vid_window_position_x, x);
    SCRIPT_CHECK_EQ(vid_window_position_y, y);
    SCRIPT_CHECK_EQ(vid_window_width, 640);
    SCRIPT_CHECK_EQ(vid_window_height, 480);
}

std::vector<script_step_t> StartedFullScreen()
{
    return {
        {"full screen covers the start-up screen", CoversScreen("start", START_W, START_H), ShrinkScreen, 4},
        {"full screen follows the screen", CoversScreen("follows", NOW_W, NOW_H), AltEnter, 4},
        {"windowed inside the screen", WindowedAt(FittedX, FITTED_Y), nullptr, 4},
        {"the fitted place saved", [] { return I_WindowPlaceSettled(); },
         [] {
             ExpectSavedAt(FittedX(), FITTED_Y);
             AltEnter();
         },
         4},
        {"full screen covers the screen as it is now", CoversScreen("again", NOW_W, NOW_H),
         [] {
             SDL_Delay(1500);
             SDL_PumpEvents();
             x_rect_t inside;
             SCRIPT_CHECK(XWindowGeometry(XWindowId(), &inside));
             ScriptCheck(inside.x == 0 && inside.y == 0 && inside.w == NOW_W && inside.h == NOW_H,
                         "still over the screen: window " + Describe(inside), __FILE__, __LINE__);
             if (getenv("MARL_TEST_MANAGED") != nullptr)
             {
                 AltEnter();
             }
         },
         2},
    };
}

// The screen shrinks while the game is in exclusive full screen: the way
// back to a window, full screen again and the quit keep the new size.
std::vector<script_step_t> ExclusiveStartedFullScreen()
{
    return {
        {"full screen covers the start-up screen", CoversScreen("start", START_W, START_H),
         [] {
             ShrinkScreen();
             SDL_Delay(500);
             AltEnter();
         },
         4},
        {"back in the window", WindowedAt(100, 80),
         [] {
             SDL_Delay(1000);
             ExpectScreenKept("back in a window");
             AltEnter();
         },
         4},
        {"full screen covers the screen as it is now", CoversScreen("again", NOW_W, NOW_H),
         [] { ExpectScreenKept("in full screen again"); }, 2},
    };
}

// The screen shrinks while the game is in exclusive full screen, and the
// game quits there (the quit a quit signal also takes): the quit keeps the
// new size.
std::vector<script_step_t> ExclusiveQuit()
{
    return {
        {"full screen covers the start-up screen", CoversScreen("start", START_W, START_H),
         [] {
             ShrinkScreen();
             SDL_Delay(500);
         },
         4},
        {"quit", nullptr,
         [] {
             printf("quitting in full screen\n");
             fflush(stdout);
             I_Quit();
         },
         2},
    };
}

// Exclusive full screen after the screen shrank in a window.
std::vector<script_step_t> Exclusive()
{
    return {
        {"the window at its place", WindowedAt(100, 80),
         [] {
             ShrinkScreen();
             SDL_Delay(500);
             AltEnter();
         },
         4},
        {"full screen covers the screen as it is now", CoversScreen("exclusive", NOW_W, NOW_H),
         [] {
             ExpectScreenKept("in full screen");
             AltEnter();
         },
         4},
        {"back in the window", WindowedAt(100, 80),
         [] {
             SDL_Delay(1000);
             ExpectScreenKept("back in a window");
         },
         2},
    };
}

TEST(FullScreenAfterScreenResizeChild, Script)
{
    if (!IsScriptChild())
        GTEST_SKIP() << "runs only as the child of FullScreenAfterScreenResize";
    const char *exclusive_case = getenv("MARL_TEST_EXCLUSIVE");
    const bool exclusive = exclusive_case != nullptr;
    const bool quit = exclusive && strcmp(exclusive_case, "quit") == 0;
    const bool started_full_screen = !exclusive || quit || strcmp(exclusive_case, "started full screen") == 0;
    std::vector<script_step_t> steps = !exclusive            ? StartedFullScreen()
                                       : quit                ? ExclusiveQuit()
                                       : started_full_screen ? ExclusiveStartedFullScreen()
                                                             : Exclusive();
    if (!exclusive && getenv("MARL_TEST_MANAGED") != nullptr)
    {
        // The manager's own full screen on the smaller screen is its size,
        // not the plain window's, and is not saved as that.
        steps.push_back({"back in a window",
                         [] {
                             x_rect_t inside;
                             return !vid_fullscreen && XWindowGeometry(XWindowId(), &inside) &&
                                    inside.w == 640 && inside.h == 480;
                         },
                         [] {
                             XTool("wmctrl -i -r " + std::to_string(XWindowId()) + " -b add,fullscreen");
                         },
                         2});
        steps.push_back({"the manager's full screen",
                         [] {
                             // Settled once SDL has the new size and the
                             // game has handled the resize.
                             x_rect_t inside;
                             int w = 0;
                             int h = 0;
                             SDL_GetWindowSize(screen, &w, &h);
                             return XWindowGeometry(XWindowId(), &inside) && inside.w == NOW_W &&
                                    inside.h == NOW_H && w == NOW_W && h == NOW_H && !need_resize;
                         },
                         [] {
                             SDL_Delay(500);
                             SCRIPT_CHECK(!vid_fullscreen);
                             SCRIPT_CHECK_EQ(vid_window_width, 640);
                             SCRIPT_CHECK_EQ(vid_window_height, 480);
                         },
                         2});
    }
    const std::string place = exclusive ? "vid_window_position_x 100\nvid_window_position_y 80\n"
                                        : "vid_window_position_x " + std::to_string(SAVED_X) +
                                              "\nvid_window_position_y " + std::to_string(SAVED_Y) + "\n";
    RunEngineScript({started_full_screen ? "-fullscreen" : "-window", "-warp", "1", "-skill", "3", "-nograbmouse"}, steps,
                    "vid_graphical_startup 0\n" + place + "vid_window_width 640\nvid_window_height 480\n" +
                        "vid_fullscreen_exclusive " + (exclusive ? "1" : "0") + "\nvid_aspect_ratio_correct 1\n");
}

struct resize_case_t
{
    const char *manager;    // empty: none
    const char *exclusive;  // null: desktop full screen; else how the game starts
};

void PrintTo(const resize_case_t &c, std::ostream *os)
{
    *os << (c.manager[0] != '\0' ? c.manager : "no manager")
        << (c.exclusive != nullptr ? std::string(", exclusive, ") + c.exclusive : ", started full screen");
}

class FullScreenAfterScreenResize : public testing::TestWithParam<resize_case_t>
{
};

TEST_P(FullScreenAfterScreenResize, CoversTheScreenAsItIsNow)
{
    if (IsScriptChild())
        GTEST_SKIP() << "inside the child";
    for (const char *tool : {"Xephyr", "xrandr", "xdotool", "xwininfo"})
    {
        if (!HaveTool(tool))
            GTEST_SKIP() << tool << " is not installed";
    }
    if (const char *tool = MissingWindowManagerTool())
        GTEST_SKIP() << tool << " is not installed";
    const resize_case_t c = GetParam();
    const bool managed = c.manager[0] != '\0';
    NestedXServer server(std::to_string(START_W) + "x" + std::to_string(START_H), 1870, 1970);
    ASSERT_TRUE(server.running()) << "Xephyr did not start";
    std::unique_ptr<WindowManager> wm;
    if (managed)
    {
        wm = std::make_unique<WindowManager>(server.display(), c.manager);
        ASSERT_TRUE(wm->running()) << c.manager << " did not start";
    }
    TempDir dir;
    std::vector<std::string> env = {"DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11",
                                    "SDL_RENDER_DRIVER=software", XWINDOW_CHILD_ASAN_OPTIONS,
                                    managed ? "MARL_TEST_MANAGED=1" : "MARL_TEST_BARE=1"};
    if (c.exclusive != nullptr)
    {
        env.push_back(std::string("MARL_TEST_EXCLUSIVE=") + c.exclusive);
    }
    const process_result_t r = RunScriptChild("FullScreenAfterScreenResizeChild.Script", dir, env, 180);
    if (c.exclusive != nullptr && strcmp(c.exclusive, "quit") == 0)
    {
        // The quit comes before the script's end.
        EXPECT_NE(r.out.find("quitting in full screen"), std::string::npos) << r.out << r.err;
        EXPECT_EQ(r.out.find("failed at"), std::string::npos) << r.out << r.err;
        EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    }
    else
    {
        EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
    }
    // The game has quit: the screen keeps the size it was given.
    const std::string root = XToolOutput("DISPLAY=" + server.display() + " xwininfo -root | grep -E 'Width|Height'");
    EXPECT_NE(root.find("Width: " + std::to_string(NOW_W)), std::string::npos) << root;
    EXPECT_NE(root.find("Height: " + std::to_string(NOW_H)), std::string::npos) << root;
}

INSTANTIATE_TEST_SUITE_P(Cases, FullScreenAfterScreenResize,
                         testing::Values(resize_case_t{"", nullptr}, resize_case_t{"openbox", nullptr},
                                         resize_case_t{"", "in a window"}, resize_case_t{"openbox", "in a window"},
                                         resize_case_t{"", "started full screen"},
                                         resize_case_t{"openbox", "started full screen"},
                                         resize_case_t{"", "quit"}),
                         [](const testing::TestParamInfo<resize_case_t> &info) {
                             const char *kind = info.param.exclusive == nullptr ? "_started_full_screen"
                                                : strcmp(info.param.exclusive, "in a window") == 0 ? "_exclusive"
                                                : strcmp(info.param.exclusive, "quit") == 0
                                                    ? "_exclusive_quit"
                                                    : "_exclusive_started_full_screen";
                             return std::string(info.param.manager[0] != '\0' ? info.param.manager : "none") + kind;
                         });

}  // namespace
