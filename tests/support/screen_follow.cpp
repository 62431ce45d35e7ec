#include "screen_follow.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "child_process.h"
#include "i_system.h"
#include "i_video.h"
#include "preload.h"
#include "process.h"
#include "dock_window.h"
#include "hide_library.h"
#include "xvfb.h"

namespace
{

// The screen the game starts on, the size the player sets during play,
// and the smaller one a plain window has to be fitted into.
constexpr int START_W = 1920;
constexpr int START_H = 1080;
constexpr int PLAY_W = 1280;
constexpr int PLAY_H = 1024;
// A larger one than the start's, which a nested server also offers.
constexpr int GROWN_W = 1600;
constexpr int GROWN_H = 1200;
constexpr int SMALL_W = 1024;
constexpr int SMALL_H = 768;
// Two heads side by side, and the window's place saved on the second.
constexpr int HEADS_W = 2560;
constexpr int HEADS_H = 1024;
constexpr int SECOND_X = 1500;
constexpr int SECOND_Y = 300;
// The strip a dock keeps free along the top edge.
constexpr int TOP_DOCK_H = 30;
// A place that reaches past the smaller screen.
constexpr int PLACE_X = 1200;
constexpr int PLACE_Y = 500;

// The cases on two heads: an Xvfb screen split into RandR monitors ("two
// heads..."), or two nested screens joined into one ("two joined
// screens...").
bool OnTwoHeads(const std::string &name)
{
    return name.rfind("two heads", 0) == 0 || name.rfind("two joined screens", 0) == 0;
}

bool StartedFullScreenCase(const std::string &name)
{
    return name.find("started full screen") != std::string::npos;
}

std::string CaseName()
{
    const char *kind = getenv("MARL_TEST_SCREEN_CASE");
    return kind != nullptr ? kind : "";
}

std::string Manager()
{
    const char *manager = getenv("MARL_TEST_WINDOW_MANAGER");
    return manager != nullptr ? manager : "";
}

bool Managed()
{
    return !Manager().empty();
}

unsigned long XWindowId()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(screen, &info) == SDL_TRUE ? info.info.x11.window : 0;
}

std::string Describe(const x_rect_t &r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}

bool RootSize(int *w, int *h)
{
    const std::string text = XToolOutput("xwininfo -root");
    const size_t width = text.find("Width:");
    const size_t height = text.find("Height:");
    return width != std::string::npos && height != std::string::npos &&
           sscanf(text.c_str() + width, "Width: %d", w) == 1 && sscanf(text.c_str() + height, "Height: %d", h) == 1;
}

// The frame the manager put around the window (_NET_FRAME_EXTENTS: left,
// right, top, bottom); false while it has announced none.
bool FrameExtents(int sides[4])
{
    const std::string text = XToolOutput("xprop -id " + std::to_string(XWindowId()) + " _NET_FRAME_EXTENTS");
    return sscanf(text.c_str(), "_NET_FRAME_EXTENTS(CARDINAL) = %d, %d, %d, %d", &sides[0], &sides[1], &sides[2],
                  &sides[3]) == 4;
}

void XTool(const std::string &command)
{
    ScriptCheck(RunXTool(command), command, __FILE__, __LINE__);
}

// A step's readiness: fault says what is still wrong (empty once ready).
// Not ready within the time, the child stops with a failed check that
// says what was last wrong: a window manager settles a window within a
// second or two, so one that is not there by then never will be.
std::function<bool()> Within(const std::string &what, std::function<std::string()> fault, uint32_t ms = 20000)
{
    auto since = std::make_shared<uint32_t>(0);
    return [what, fault, ms, since] {
        if (*since == 0)
        {
            *since = SDL_GetTicks() | 1;
        }
        const std::string wrong = fault();
        if (wrong.empty())
        {
            return true;
        }
        if (SDL_GetTicks() - *since > ms)
        {
            ScriptCheck(false, what + ": " + wrong + ", not in time", __FILE__, __LINE__);
            fflush(stdout);
            _exit(1);
        }
        return false;
    };
}

// Ready once ms of real time have passed since it was first asked (the
// script's tics run faster than real time).
std::function<bool()> After(uint32_t ms)
{
    auto since = std::make_shared<uint32_t>(0);
    return [ms, since] {
        if (*since == 0)
        {
            *since = SDL_GetTicks() | 1;
        }
        return SDL_GetTicks() - *since >= ms;
    };
}

// What keeps the window from being in full screen exactly over area.
std::string CoversFault(const SDL_Rect &area)
{
    x_rect_t inside;
    if (!XWindowGeometry(XWindowId(), &inside))
    {
        return "no window";
    }
    if (inside.x != area.x || inside.y != area.y || inside.w != area.w || inside.h != area.h)
    {
        return "window " + Describe(inside);
    }
    if (!vid_fullscreen || (SDL_GetWindowFlags(screen) & SDL_WINDOW_FULLSCREEN) == 0 || need_resize)
    {
        return "not settled in full screen";
    }
    return {};
}

// What keeps the game from being in a settled plain window at x, y of
// w x h (as the X server has it).
std::string PlainAtFault(int x, int y, int w, int h)
{
    x_rect_t inside;
    if (!XWindowGeometry(XWindowId(), &inside))
    {
        return "no window";
    }
    if (vid_fullscreen || (SDL_GetWindowFlags(screen) & SDL_WINDOW_FULLSCREEN) != 0 || !I_WindowPlaceSettled())
    {
        return "not settled in a window, window " + Describe(inside);
    }
    if (inside.x != x || inside.y != y || inside.w != w || inside.h != h)
    {
        return "window " + Describe(inside);
    }
    return {};
}

void SetScreenSize(int w, int h)
{
    XTool("xrandr -s " + std::to_string(w) + "x" + std::to_string(h));
    int now_w = 0;
    int now_h = 0;
    SCRIPT_CHECK(RootSize(&now_w, &now_h));
    SCRIPT_CHECK_EQ(now_w, w);
    SCRIPT_CHECK_EQ(now_h, h);
}

// The screen has the size the player gave it during play.
void ExpectPlayerSize(const char *when)
{
    int w = 0;
    int h = 0;
    SCRIPT_CHECK(RootSize(&w, &h));
    ScriptCheck(w == PLAY_W && h == PLAY_H,
                std::string(when) + ": the screen is " + std::to_string(w) + "x" + std::to_string(h), __FILE__,
                __LINE__);
}

// Without a manager the keys go to the window under the pointer.
void AltEnter()
{
    XTool("xdotool mousemove --window " + std::to_string(XWindowId()) + " 200 200");
    XTool("xdotool key alt+Return");
}

void Quit()
{
    printf("quitting\n");
    fflush(stdout);
    I_Quit();
}

// Exclusive full screen over the start-up screen, the screen set smaller
// during play, and the game following it.
std::vector<script_step_t> ExclusiveFollows()
{
    return {
        {"exclusive full screen over the start-up screen",
         Within("start", [] { return CoversFault({0, 0, START_W, START_H}); }),
         [] { SetScreenSize(PLAY_W, PLAY_H); }, 4},
        {"full screen follows the screen", Within("follows", [] { return CoversFault({0, 0, PLAY_W, PLAY_H}); }),
         nullptr, 2},
    };
}

// Back in full screen over the screen as the player set it, which it
// keeps; then the quit.
std::vector<script_step_t> ExclusiveBack()
{
    return {
        {"full screen again", Within("back", [] { return CoversFault({0, 0, PLAY_W, PLAY_H}); }), nullptr, 2},
        {"a second later", After(1000),
         [] {
             ExpectPlayerSize("back in full screen");
             Quit();
         },
         2},
    };
}

// The other window that took the focus (0: none).
long other_window_pid = 0;

// The game window's map state on the X server (xwininfo's "Map State").
bool WindowUnmapped()
{
    return XToolOutput("xwininfo -id " + std::to_string(XWindowId())).find("IsUnMapped") != std::string::npos;
}

// Waits (the game held) until ready or about two seconds have passed.
void HoldUntil(const std::function<bool()> &ready)
{
    for (int wait = 0; wait < 40 && !ready(); ++wait)
    {
        usleep(50 * 1000);
    }
}

std::vector<script_step_t> ExclusiveSteps(const std::string &name)
{
    std::vector<script_step_t> steps = ExclusiveFollows();
    const bool at_once = name.find("at once") != std::string::npos;
    if (at_once)
    {
        // The screen's size set and the window sent away in one step: the
        // game sees both in the same look at its events.
        steps.pop_back();
    }
    if (name == "exclusive, signal")
    {
        steps.push_back({"a quit signal", After(500),
                         [] {
                             // The engine's own handlers, as its main
                             // installs them (the script enters past it).
                             I_InstallQuitSignals();
                             printf("quitting\n");
                             fflush(stdout);
                             raise(SIGTERM);
                         },
                         2});
        // The signal ends the game at the next tic.
        steps.push_back({"ended", [] { return false; }, nullptr, 2});
        return steps;
    }
    if (name.rfind("exclusive, focus lost", 0) == 0)
    {
        // Another window takes the focus.
        steps.back().act = [at_once] {
            if (at_once)
            {
                SetScreenSize(PLAY_W, PLAY_H);
            }
            const std::string pid = XToolOutput("xlogo -geometry 200x200+20+20 >/dev/null 2>&1 & echo $!");
            other_window_pid = atol(pid.c_str());
            SCRIPT_CHECK(other_window_pid > 0);
            XTool("xdotool search --sync --class xlogo windowactivate --sync");
            if (at_once)
            {
                // Past the moment SDL takes a lost focus as final.
                usleep(400 * 1000);
            }
        };
        steps.push_back({"the focus on the other window",
                         Within("focus",
                                [] {
                                    return (SDL_GetWindowFlags(screen) & SDL_WINDOW_INPUT_FOCUS) == 0
                                               ? std::string()
                                               : "the game keeps the focus; X focus " +
                                                     XToolOutput("xdotool getwindowfocus") + ", game " +
                                                     std::to_string(XWindowId());
                                }),
                         nullptr, 2});
    }
    else
    {
        steps.back().act = [at_once] {
            if (at_once)
            {
                SetScreenSize(PLAY_W, PLAY_H);
            }
            XTool("xdotool windowminimize " + std::to_string(XWindowId()));
            if (at_once)
            {
                HoldUntil(WindowUnmapped);
            }
        };
        steps.push_back({"minimised",
                         Within("minimise", [] {
                             return (SDL_GetWindowFlags(screen) & SDL_WINDOW_MINIMIZED) != 0 ? "" : "not minimised";
                         }),
                         nullptr, 2});
    }
    steps.push_back({"a second later", After(1000),
                     [] {
                         ExpectPlayerSize("away");
                         if (other_window_pid > 0)
                         {
                             kill(static_cast<pid_t>(other_window_pid), SIGTERM);
                             other_window_pid = 0;
                         }
                         XTool("wmctrl -i -a " + std::to_string(XWindowId()));
                     },
                     2});
    for (script_step_t &step : ExclusiveBack())
    {
        steps.push_back(std::move(step));
    }
    return steps;
}

// The whole frame of the window lies on the screen as it is now.
std::string FittedFault(int screen_w, int screen_h, int top = 0)
{
    x_rect_t inside;
    if (!XWindowGeometry(XWindowId(), &inside))
    {
        return "no window";
    }
    int frame[4] = {0, 0, 0, 0};
    if (Managed() && !FrameExtents(frame))
    {
        return "no frame yet";
    }
    if (!I_WindowPlaceSettled())
    {
        return "not settled, window " + Describe(inside);
    }
    if (inside.x - frame[0] < 0 || inside.y - frame[2] < top || inside.x + inside.w + frame[1] > screen_w ||
        inside.y + inside.h + frame[3] > screen_h)
    {
        return "window " + Describe(inside) + " with its frame past the screen's " + std::to_string(screen_w) + "x" +
               std::to_string(screen_h) + (top != 0 ? " below y " + std::to_string(top) : std::string());
    }
    return {};
}

void ExpectSavedAsOnScreen()
{
    x_rect_t inside;
    SCRIPT_CHECK(XWindowGeometry(XWindowId(), &inside));
    SCRIPT_CHECK_EQ(vid_window_position_x, inside.x);
    SCRIPT_CHECK_EQ(vid_window_position_y, inside.y);
    SCRIPT_CHECK_EQ(vid_window_width, inside.w);
    SCRIPT_CHECK_EQ(vid_window_height, inside.h);
}

std::vector<script_step_t> PlainSteps(const std::string &name)
{
    if (name == "plain, screen shrinks" || name == "plain, screen shrinks at once")
    {
        const script_step_t fitted = {"fitted into the smaller screen",
                                      Within("fitted", [] { return FittedFault(SMALL_W, SMALL_H); }),
                                      [] {
                                          // Saved once settled where the
                                          // manager had it, if it moved it.
                                          SDL_Delay(1500);
                                          SDL_PumpEvents();
                                          I_FinishUpdate();
                                          ExpectSavedAsOnScreen();
                                          SCRIPT_CHECK_EQ(vid_window_width, 640);
                                          SCRIPT_CHECK_EQ(vid_window_height, 480);
                                          if (!Managed())
                                          {
                                              SCRIPT_CHECK_EQ(vid_window_position_x, SMALL_W - 640);
                                              SCRIPT_CHECK_EQ(vid_window_position_y, SMALL_H - 480);
                                          }
                                      },
                                      2};
        if (name == "plain, screen shrinks at once")
        {
            // As soon as the window is at its place, a moment after the
            // game has placed it there and well before the game's first
            // look at the screen's size since.
            return {{"the window just placed",
                     [placed = Within("placed",
                                      [] {
                                          x_rect_t inside;
                                          return XWindowGeometry(XWindowId(), &inside) && inside.x == PLACE_X &&
                                                         inside.y == PLACE_Y
                                                     ? std::string()
                                                     : "window " + Describe(inside);
                                      }),
                      after = After(150)] { return placed() && after(); },
                     [] { SetScreenSize(SMALL_W, SMALL_H); }, 4},
                    fitted};
        }
        return {
            {"the window at its place", Within("start", [] { return PlainAtFault(PLACE_X, PLACE_Y, 640, 480); }),
             [] { SetScreenSize(SMALL_W, SMALL_H); }, 4},
            fitted,
        };
    }
    if (name == "plain, near the top")
    {
        return {
            {"the title bar on the screen", Within("start", [] { return FittedFault(START_W, START_H); }),
             ExpectSavedAsOnScreen, 2},
        };
    }
    if (name == "plain, under a top dock")
    {
        return {
            {"the title bar under the dock",
             Within("start", [] { return FittedFault(START_W, START_H, TOP_DOCK_H); }), ExpectSavedAsOnScreen, 2},
        };
    }
    if (name == "plain, too big")
    {
        // 5000x4000 keeps its shape in 1080 rows, centred.
        return {
            {"fitted into the screen", Within("start", [] { return PlainAtFault(285, 0, 1350, 1080); }),
             [] {
                 ExpectSavedAsOnScreen();
                 Quit();
             },
             2},
        };
    }
    if (name.rfind("desktop, screen changes", 0) == 0)
    {
        // Full screen follows the screen as it shrinks and as it grows.
        return {
            {"full screen over the start-up screen",
             Within("start", [] { return CoversFault({0, 0, START_W, START_H}); }),
             [] { SetScreenSize(PLAY_W, PLAY_H); }, 4},
            {"full screen over the smaller screen",
             Within("smaller", [] { return CoversFault({0, 0, PLAY_W, PLAY_H}); }),
             [] { SetScreenSize(GROWN_W, GROWN_H); }, 4},
            {"full screen over the larger screen",
             Within("larger", [] { return CoversFault({0, 0, GROWN_W, GROWN_H}); }), nullptr, 2},
        };
    }
    if (OnTwoHeads(name) && StartedFullScreenCase(name))
    {
        return {
            {"full screen over the second head alone",
             Within("start", [] { return CoversFault({HEADS_W / 2, 0, HEADS_W / 2, HEADS_H}); }), AltEnter, 4},
            {"back at the saved place", Within("back", [] { return PlainAtFault(SECOND_X, SECOND_Y, 640, 480); }),
             AltEnter, 4},
            {"full screen over the second head again",
             Within("again", [] { return CoversFault({HEADS_W / 2, 0, HEADS_W / 2, HEADS_H}); }), nullptr, 2},
        };
    }
    // Two heads.
    return {
        {"on the second head", Within("start", [] { return PlainAtFault(SECOND_X, SECOND_Y, 640, 480); }), AltEnter,
         4},
        {"full screen over the second head alone",
         Within("full screen", [] { return CoversFault({HEADS_W / 2, 0, HEADS_W / 2, HEADS_H}); }), AltEnter, 4},
        {"back at the saved place", Within("back", [] { return PlainAtFault(SECOND_X, SECOND_Y, 640, 480); }),
         ExpectSavedAsOnScreen, 2},
    };
}

bool Exclusive(const std::string &name)
{
    return name.rfind("exclusive", 0) == 0;
}

bool StartsFullScreen(const std::string &name)
{
    return Exclusive(name) || StartedFullScreenCase(name) ||
           name.rfind("desktop, screen changes", 0) == 0;
}

// Ends with a quit (and its check of the screen and the saved settings
// in the parent) rather than the script's end.
bool Quits(const std::string &name)
{
    return Exclusive(name) || name == "plain, too big";
}

// The value of a setting in a configuration file ("name value" lines).
std::string ConfigValue(const std::string &text, const std::string &name)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        std::string key;
        std::string value;
        if (words >> key >> value && key == name)
        {
            return value;
        }
    }
    return {};
}

}  // namespace

screen_script_t ScreenFollowScript()
{
    const std::string name = CaseName();
    screen_script_t script;
    script.args = {StartsFullScreen(name) ? "-fullscreen" : "-window", "-warp", "1", "-skill", "3", "-nograbmouse"};
    script.steps = Exclusive(name) ? ExclusiveSteps(name) : PlainSteps(name);
    int x = PLACE_X;
    int y = PLACE_Y;
    int w = 640;
    int h = 480;
    if (name == "plain, near the top" || name == "plain, under a top dock")
    {
        x = 300;
        y = 5;
    }
    else if (name == "plain, too big")
    {
        x = y = 0;
        w = 5000;
        h = 4000;
    }
    else if (OnTwoHeads(name))
    {
        x = SECOND_X;
        y = SECOND_Y;
    }
    script.config = "vid_graphical_startup 0\nvid_aspect_ratio_correct 1\nvid_window_position_x " + std::to_string(x) +
                    "\nvid_window_position_y " + std::to_string(y) + "\nvid_window_width " + std::to_string(w) +
                    "\nvid_window_height " + std::to_string(h) + "\nvid_fullscreen_exclusive " +
                    (Exclusive(name) || name.find(", exclusive") != std::string::npos ? "1" : "0") + "\n";
    return script;
}

bool IsScreenDockChild()
{
    return getenv("MARL_TEST_TOP_DOCK") != nullptr;
}

// A dock along the top edge that keeps its strip free of other windows
// (_NET_WM_STRUT_PARTIAL), shown until the test ends it.
void RunScreenDock()
{
    RunDockWindow(true, START_W, START_H, TOP_DOCK_H);
}

const char *ScreenFollowToolMissing()
{
    for (const char *tool : {"Xvfb", "Xephyr", "xrandr", "xdotool", "wmctrl", "xwininfo", "xprop"})
    {
        if (!HaveTool(tool))
        {
            return tool;
        }
    }
    return MissingWindowManagerTool();
}

void RunScreenFollowCase(const std::string &child_suite, const char *manager, const char *kind, int first_display)
{
    const std::string name = kind;
    SCOPED_TRACE(std::string(manager != nullptr ? manager : "no manager") + ", " + name);
    // The cases that change the screen's size run on a nested server,
    // whose RandR offers a list of sizes; the others on Xvfb.
    std::unique_ptr<NestedXServer> nested;
    std::unique_ptr<XvfbServer> plain;
    std::string display;
    const int last_display = first_display + 100;
    const bool joined = name.rfind("two joined screens", 0) == 0;
    if ((OnTwoHeads(name) && !joined) || name == "plain, near the top" || name == "plain, under a top dock" ||
        name == "plain, too big")
    {
        const bool heads = OnTwoHeads(name);
        const std::string geometry = heads ? std::to_string(HEADS_W) + "x" + std::to_string(HEADS_H) + "x24"
                                           : std::to_string(START_W) + "x" + std::to_string(START_H) + "x24";
        plain = std::make_unique<XvfbServer>(geometry.c_str(), first_display, last_display);
        ASSERT_TRUE(plain->running()) << "Xvfb did not start";
        display = plain->display();
        if (heads)
        {
            const bool output_kept = name.find("three monitors") != std::string::npos;
            ASSERT_TRUE(SplitIntoTwoHeads(display, HEADS_W, HEADS_H, output_kept))
                << XToolOutput("DISPLAY=" + display + " xrandr --listmonitors");
        }
    }
    else if (joined)
    {
        nested = std::make_unique<NestedXServer>(std::to_string(HEADS_W / 2) + "x" + std::to_string(HEADS_H),
                                                 first_display, last_display, true);
        ASSERT_TRUE(nested->running()) << "Xephyr did not start";
        display = nested->display();
    }
    else
    {
        nested = std::make_unique<NestedXServer>(std::to_string(START_W) + "x" + std::to_string(START_H),
                                                 first_display, last_display);
        ASSERT_TRUE(nested->running()) << "Xephyr did not start";
        display = nested->display();
    }
    std::unique_ptr<WindowManager> wm;
    if (manager != nullptr)
    {
        wm = std::make_unique<WindowManager>(display, manager);
        ASSERT_TRUE(wm->running()) << manager << " did not start";
    }
    TempDir dir;
    std::unique_ptr<ChildProcess> dock;
    if (name == "plain, under a top dock")
    {
        dock = std::make_unique<ChildProcess>(
            SelfPath(), std::vector<std::string>{SelfPath(), "--gtest_filter=" + child_suite + ".Dock"},
            std::vector<std::string>{"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "MARL_TEST_TOP_DOCK=1",
                                     XWINDOW_CHILD_ASAN_OPTIONS},
            dir.path());
        ASSERT_TRUE(WaitForOutput(*dock, "dock shown", 30)) << dock->Output() << dock->Errors();
        bool kept = false;
        for (int wait = 0; wait < 100 && !kept; ++wait)
        {
            int area[4] = {0, 0, 0, 0};
            const std::string text = XToolOutput("DISPLAY=" + display + " xprop -root _NET_WORKAREA");
            kept = sscanf(text.c_str(), "_NET_WORKAREA(CARDINAL) = %d, %d, %d, %d", &area[0], &area[1], &area[2],
                          &area[3]) == 4 &&
                   area[1] >= TOP_DOCK_H;
            if (!kept)
            {
                usleep(100 * 1000);
            }
        }
        ASSERT_TRUE(kept) << "the manager keeps no strip for the dock";
    }
    std::vector<std::string> env = {
        "DISPLAY=" + display, "SDL_VIDEODRIVER=x11",
        // The cases present through the software renderer's own stretch,
        // those named so through OpenGL.
        name.find("OpenGL") != std::string::npos ? "SDL_RENDER_DRIVER=opengl" : "SDL_RENDER_DRIVER=software",
        "MARL_TEST_SCREEN_CASE=" + name,
        std::string("MARL_TEST_WINDOW_MANAGER=") + (manager != nullptr ? manager : ""), XWINDOW_CHILD_ASAN_OPTIONS};
    if (name.find("no Xinerama library") != std::string::npos)
    {
        // The game as on a system without it (SDL needs none); the
        // manager, a program of its own, keeps its own.
        env.push_back(PreloadEntry(dir, MARL_HIDE_LIBRARY));
        env.push_back(std::string(HIDE_LIBRARY_VARIABLE) + "=libXinerama.so.1");
    }
    const process_result_t r = RunScriptChild(child_suite + ".Script", dir, env, 180);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    if (Quits(name))
    {
        EXPECT_NE(r.out.find("quitting"), std::string::npos) << r.out << r.err;
        EXPECT_EQ(r.out.find("failed at"), std::string::npos) << r.out << r.err;
    }
    else
    {
        EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
    }
    if (Exclusive(name))
    {
        // The game has ended: the screen keeps the size the player gave it.
        const std::string root = XToolOutput("DISPLAY=" + display + " xwininfo -root");
        EXPECT_NE(root.find("Width: " + std::to_string(PLAY_W)), std::string::npos) << root;
        EXPECT_NE(root.find("Height: " + std::to_string(PLAY_H)), std::string::npos) << root;
    }
    if (name == "plain, too big")
    {
        // What is written back is the size the window had.
        const std::string config = ReadWholeFile(dir.path() + "/script.ini");
        EXPECT_EQ(ConfigValue(config, "vid_window_width"), "1350") << config;
        EXPECT_EQ(ConfigValue(config, "vid_window_height"), "1080") << config;
    }
}
