// The window's way back from full screen in real windows (see
// window_return.h).

#include "window_return.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "child_process.h"
#include "engine_script.h"
#include "i_video.h"
#include "process.h"
#include "dock_window.h"
#include "xvfb.h"

namespace
{


constexpr int SCREEN_W = 1280;
constexpr int SCREEN_H = 1024;
constexpr int PLACE_X = 100;
constexpr int PLACE_Y = 80;
// A place saved from a session on a larger screen: the window would reach
// past the right and bottom edges.
constexpr int OFF_PLACE_X = 1000;
constexpr int OFF_PLACE_Y = 800;
// The dock's strip along the screen's bottom edge.
constexpr int DOCK_H = 40;

// Where the plain window belongs in this case (see Steps).
int place_x = PLACE_X;
int place_y = PLACE_Y;
// The test ended the window manager.
bool manager_ended = false;
// Whether the engine's level runs.
std::function<bool()> level_runs;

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
    return r.x == place_x && r.y == place_y && r.w == 640 && r.h == 480;
}

// A window manager settles a window within a second or two, also on a
// loaded machine: one that is not in the state this long after the step
// began (or after the last key press) never will be.
constexpr uint32_t SETTLE_MS = 20000;
// A press the game has not taken from the X server in this time, while its
// window had the focus and the game ran on, was lost and is made again.
constexpr uint32_t LOST_PRESS_MS = 3000;
constexpr int LOST_PRESS_TICS = 35;

// Milliseconds from then to now; 0 while now is not past then (a start
// time made odd, so that 0 can mean "not begun", may lie a tick ahead).
uint32_t Since(uint32_t then)
{
    const int32_t passed = static_cast<int32_t>(SDL_GetTicks() - then);
    return passed > 0 ? static_cast<uint32_t>(passed) : 0;
}

// Alt+Enter presses made, and those SDL took from the X server with Alt
// held (what the game toggles on), counted as they come in.
int presses_made = 0;
int presses_seen = 0;
int presses_repeated = 0;
uint32_t last_press_ms = 0;
int32_t last_press_tic = 0;

int SDLCALL CountAltEnter(void *, SDL_Event *event)
{
    if (event->type == SDL_KEYDOWN && event->key.keysym.scancode == SDL_SCANCODE_RETURN &&
        (event->key.keysym.mod & KMOD_ALT) != 0)
    {
        ++(event->key.repeat ? presses_repeated : presses_seen);
    }
    return 1;
}

// With a manager, keys go to the window it gave the focus; without one, to
// the window under the pointer.
bool ManagerRuns()
{
    const char *manager = getenv("MARL_TEST_WINDOW_MANAGER");
    return manager != nullptr && manager[0] != '\0' && !manager_ended;
}

// The game's state and the window's, for the log of a step that waits.
std::string Describe()
{
    const Uint32 flags = SDL_GetWindowFlags(screen);
    std::string sdl = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP ? "desktop full screen"
                      : (flags & SDL_WINDOW_FULLSCREEN) != 0                                 ? "exclusive full screen"
                                                                                             : "a window";
    if ((flags & SDL_WINDOW_MAXIMIZED) != 0)
        sdl += ", maximised";
    sdl += (flags & SDL_WINDOW_INPUT_FOCUS) != 0 ? ", with the focus" : ", without the focus";
    return "game: vid_fullscreen " + std::to_string(vid_fullscreen) + ", SDL has " + sdl + "; Alt+Enter made " +
           std::to_string(presses_made) + ", seen " + std::to_string(presses_seen) + " (repeated " +
           std::to_string(presses_repeated) + "); " + DescribeXWindow(XWindowId());
}

// Stops the child with a failed check that says where things stand.
[[noreturn]] void Fail(const std::string &what)
{
    ScriptCheck(false, what + "; " + Describe(), __FILE__, __LINE__);
    fflush(stdout);
    _exit(1);
}

bool HasFocus()
{
    return !ManagerRuns() || XFocusWindow() == XWindowId();
}

void Press(int count)
{
    std::string keys = "xdotool key --delay 40";
    for (int i = 0; i < count; ++i)
    {
        keys += " alt+Return";
    }
    XTool(keys);
    last_press_ms = SDL_GetTicks();
    last_press_tic = ScriptTic();
}

// Presses Alt+Enter count times (quickly one after another); the steps
// that follow check that the game saw each press.
void AltEnter(int count = 1)
{
    static bool counting = false;
    if (!counting)
    {
        SDL_AddEventWatch(CountAltEnter, nullptr);
        counting = true;
    }
    presses_made += count;
    Press(count);
}

// A key can be lost on a loaded machine (it came before the manager moved
// the focus back to the window): presses the game has not seen a while
// after the last one, while the game ran on, are made again, and said so.
void PressAgainIfLost()
{
    if (presses_seen >= presses_made || Since(last_press_ms) < LOST_PRESS_MS ||
        ScriptTic() - last_press_tic < LOST_PRESS_TICS || !HasFocus())
    {
        return;
    }
    printf("Alt+Enter not seen by the game; pressed again (%s)\n", Describe().c_str());
    fflush(stdout);
    Press(presses_made - presses_seen);
}

// Ready once the window has the focus (a press before that could go to
// another window): for the steps that press keys.
std::function<bool()> Focused(const char *what)
{
    auto since = std::make_shared<uint32_t>(0);
    return [what, since] {
        if (*since == 0)
        {
            *since = SDL_GetTicks() | 1;
        }
        if (HasFocus())
        {
            return true;
        }
        if (Since(*since) > SETTLE_MS)
        {
            Fail(std::string(what) + ": the window never got the focus");
        }
        if (ScriptTic() % 35 == 0)
        {
            printf("%s: waiting for the focus; %s\n", what, Describe().c_str());
        }
        return false;
    };
}

// Ready once the game's full-screen setting is fullscreen (-1: either) and
// the X server has the window in the state, every press made seen.
std::function<bool()> WindowIs(const char *what, int fullscreen, x_state_t state)
{
    auto since = std::make_shared<uint32_t>(0);
    return [what, fullscreen, state, since] {
        if (*since == 0)
        {
            *since = SDL_GetTicks() | 1;
        }
        PressAgainIfLost();
        x_rect_t inside;
        const bool game = fullscreen < 0 || (vid_fullscreen != 0) == (fullscreen != 0);
        if (game && presses_seen >= presses_made && XWindowGeometry(XWindowId(), &inside) && state(inside))
        {
            return true;
        }
        if (Since(*since) > SETTLE_MS && Since(last_press_ms) > SETTLE_MS)
        {
            Fail(std::string(what) + ", not in time");
        }
        if (ScriptTic() % 35 == 0)
        {
            printf("%s: not yet; %s\n", what, Describe().c_str());
        }
        return false;
    };
}

// Both at once: the state reached and the focus there for the next press.
std::function<bool()> WindowIsAndFocused(const char *what, int fullscreen, x_state_t state)
{
    return [is = WindowIs(what, fullscreen, state), focused = Focused(what)] { return is() && focused(); };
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
            ScriptCheck(false, std::string(what) + " undone; " + Describe(), __FILE__, __LINE__);
        }
        SCRIPT_CHECK_EQ(presses_seen, presses_made);
    };
}

void ExpectPlainPlaceSaved()
{
    SCRIPT_CHECK_EQ(vid_window_position_x, place_x);
    SCRIPT_CHECK_EQ(vid_window_position_y, place_y);
    SCRIPT_CHECK_EQ(vid_window_width, 640);
    SCRIPT_CHECK_EQ(vid_window_height, 480);
    if (vid_window_position_x != place_x || vid_window_position_y != place_y || vid_window_width != 640 ||
        vid_window_height != 480)
    {
        printf("saved place wrong; %s\n", Describe().c_str());
    }
}

// Without a manager the keys go to the window under the pointer.
void PointAtWindow()
{
    XTool("xdotool mousemove --window " + std::to_string(XWindowId()) + " 320 240");
}

script_step_t LevelAtPlace(std::function<void()> act)
{
    return {"the level runs, the window at its place",
            [at_place = WindowIsAndFocused("start", 0, PlainAtPlace)] { return level_runs() && at_place(); },
            [act] {
                PointAtWindow();
                act();
            },
            2};
}

script_step_t FullScreenStep(std::function<void()> act)
{
    return {"full screen covers the screen", WindowIsAndFocused("full screen", 1, WholeScreen), std::move(act),
            2};
}

// The manager's work area (its first desktop's), the whole screen without
// a manager.
x_rect_t WorkArea()
{
    x_rect_t area = {0, 0, SCREEN_W, SCREEN_H};
    if (ManagerRuns())
    {
        const std::string text = XToolOutput("xprop -root _NET_WORKAREA");
        SCRIPT_CHECK(sscanf(text.c_str(), "_NET_WORKAREA(CARDINAL) = %d, %d, %d, %d", &area.x, &area.y, &area.w,
                            &area.h) == 4);
    }
    return area;
}

// The saved place off the screen fitted into the work area, the frame the
// manager puts around the plain window (_NET_FRAME_EXTENTS: left, right,
// top, bottom) inside it too: noted as the place, and whether the window
// is there.
bool PlainFittedIntoWorkArea(const x_rect_t &r)
{
    int frame[4] = {0, 0, 0, 0};
    if (ManagerRuns())
    {
        const std::string text = XToolOutput("xprop -id " + std::to_string(XWindowId()) + " _NET_FRAME_EXTENTS");
        if (sscanf(text.c_str(), "_NET_FRAME_EXTENTS(CARDINAL) = %d, %d, %d, %d", &frame[0], &frame[1], &frame[2],
                   &frame[3]) != 4)
        {
            return false;
        }
    }
    const x_rect_t area = WorkArea();
    place_x = std::clamp(OFF_PLACE_X, area.x + frame[0], area.x + area.w - 640 - frame[1]);
    place_y = std::clamp(OFF_PLACE_Y, area.y + frame[2], area.y + area.h - 480 - frame[3]);
    return PlainAtPlace(r);
}

bool ManagerStateHas(const char *state)
{
    return XToolOutput("xprop -id " + std::to_string(XWindowId()) + " _NET_WM_STATE").find(state) !=
           std::string::npos;
}

std::string CurrentDesktop()
{
    return XToolOutput("xprop -root _NET_CURRENT_DESKTOP");
}

// Ready once the check holds, or a failure after SETTLE_MS.
std::function<bool()> Until(const char *what, std::function<bool()> check)
{
    auto since = std::make_shared<uint32_t>(0);
    return [what, check, since] {
        if (*since == 0)
        {
            *since = SDL_GetTicks() | 1;
        }
        if (check())
        {
            return true;
        }
        if (Since(*since) > SETTLE_MS)
        {
            Fail(std::string(what) + ", not in time");
        }
        return false;
    };
}

// Asks the X server about a window that no longer exists, as SDL may ask
// about the frame of a manager that has just ended: the error must not end
// the game.
void AskAboutGoneWindow()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    void *library = SDL_LoadObject("libX11.so.6");
    using translate_t = int (*)(Display *, Window, Window, int, int, int *, int *, Window *);
    using sync_t = int (*)(Display *, Bool);
    const auto translate =
        library != nullptr ? reinterpret_cast<translate_t>(SDL_LoadFunction(library, "XTranslateCoordinates")) : nullptr;
    const auto sync = library != nullptr ? reinterpret_cast<sync_t>(SDL_LoadFunction(library, "XSync")) : nullptr;
    SCRIPT_CHECK(translate != nullptr && sync != nullptr && SDL_GetWindowWMInfo(screen, &info) == SDL_TRUE);
    if (translate == nullptr || sync == nullptr)
    {
        return;
    }
    Display *display = info.info.x11.display;
    int x = 0;
    int y = 0;
    Window child = 0;
    // An id the server never gave out: its clients' ids lie below 0x20000000.
    translate(display, static_cast<Window>(0x1ffffff0), DefaultRootWindow(display), 0, 0, &x, &y, &child);
    sync(display, False);
    SDL_UnloadObject(library);
}

// A maximised window sent away (minimised, or its desktop switched away)
// by away, and brought back by back, is maximised again and then goes
// through full screen as one that never went away.
std::vector<script_step_t> MaximisedAwayAndBack(const char *what, std::function<void()> away,
                                                std::function<bool()> is_away, std::function<void()> back)
{
    return {
        LevelAtPlace([] { AskManager("-b add,maximized_vert,maximized_horz"); }),
        {"maximised", WindowIsAndFocused("maximised", 0, Maximised), away, 2},
        {what, Until(what, is_away), back, 2},
        {"maximised again", WindowIsAndFocused("maximised again", 0, Maximised), [] { AltEnter(); }, 2},
    };
}

std::vector<script_step_t> BackMaximisedFromFullScreen()
{
    return {
        FullScreenStep([] { AltEnter(); }),
        {"back maximised", WindowIs("back", 0, Maximised), StillIs("maximised", Maximised), 2},
        {"the plain place kept", nullptr,
         [] {
             ExpectPlainPlaceSaved();
             AskManager("-b remove,maximized_vert,maximized_horz");
         },
         2},
        {"restored to the place", WindowIs("restored", 0, PlainAtPlace),
         [] {
             StillIs("the place", PlainAtPlace)();
             ExpectPlainPlaceSaved();
         },
         2},
    };
}

std::vector<script_step_t> Steps(const std::string &kind)
{
    std::vector<script_step_t> steps;
    const auto add = [&steps](std::vector<script_step_t> more) {
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    };
    if (kind == "maximised, minimised")
    {
        add(MaximisedAwayAndBack(
            "minimised", [] { XTool("xdotool windowminimize " + std::to_string(XWindowId())); },
            [] { return ManagerStateHas("_NET_WM_STATE_HIDDEN"); },
            [] { XTool("wmctrl -i -a " + std::to_string(XWindowId())); }));
        return add(BackMaximisedFromFullScreen());
    }
    if (kind == "maximised, other desktop")
    {
        add(MaximisedAwayAndBack(
            "on another desktop", [] { XTool("wmctrl -s 1"); },
            [] { return CurrentDesktop().find("= 1") != std::string::npos; }, [] { XTool("wmctrl -s 0"); }));
        return add(BackMaximisedFromFullScreen());
    }
    if (kind == "manager ends")
    {
        // Nothing maximises the window any more: it is a plain window at its
        // place, and without a manager the keys go to the window under the
        // pointer.
        return {
            LevelAtPlace([] { AskManager("-b add,maximized_vert,maximized_horz"); }),
            {"maximised", WindowIsAndFocused("maximised", 0, Maximised),
             [] {
                 ExpectPlainPlaceSaved();
                 const char *pid = getenv("MARL_TEST_MANAGER_PID");
                 SCRIPT_CHECK(pid != nullptr && kill(static_cast<pid_t>(atol(pid)), SIGTERM) == 0);
                 manager_ended = true;
             },
             2},
            {"back at the place without a manager", WindowIs("plain", 0, PlainAtPlace),
             [] {
                 AskAboutGoneWindow();
                 PointAtWindow();
                 AltEnter();
             },
             2},
            FullScreenStep([] { AltEnter(); }),
            {"back at the place", WindowIs("back", 0, PlainAtPlace),
             [] {
                 StillIs("the place", PlainAtPlace)();
                 ExpectPlainPlaceSaved();
             },
             2},
        };
    }
    if (kind == "off the screen")
    {
        // Started full screen with the saved place off the screen: the way
        // back fits the window into the work area (what the dock leaves).
        return {
            {"the level runs", [] { return level_runs(); },
             [] {
                 const x_rect_t area = WorkArea();
                 if (ManagerRuns())
                 {
                     SCRIPT_CHECK(area.y + area.h <= SCREEN_H - DOCK_H);
                 }
                 PointAtWindow();
             },
             2},
            FullScreenStep([] { AltEnter(); }),
            {"the window inside the work area", WindowIs("window", 0, PlainFittedIntoWorkArea),
             StillIs("the place", PlainAtPlace), 2},
            // Saved once settled: where the X server has the window.
            {"its place saved", [] { return I_WindowPlaceSettled(); }, ExpectPlainPlaceSaved, 2},
        };
    }
    if (kind == "maximised")
    {
        return {
            LevelAtPlace([] { AskManager("-b add,maximized_vert,maximized_horz"); }),
            {"maximised", WindowIsAndFocused("maximised", 0, Maximised),
             [] {
                 ExpectPlainPlaceSaved();
                 AltEnter();
             },
             2},
            FullScreenStep([] { AltEnter(); }),
            {"back maximised", WindowIs("back", 0, Maximised), StillIs("maximised", Maximised), 2},
            {"the plain place kept", nullptr,
             [] {
                 ExpectPlainPlaceSaved();
                 AskManager("-b remove,maximized_vert,maximized_horz");
             },
             2},
            {"restored to the place", WindowIs("restored", 0, PlainAtPlace),
             [] {
                 StillIs("the place", PlainAtPlace)();
                 ExpectPlainPlaceSaved();
             },
             2},
        };
    }
    if (kind == "plain" || kind == "exclusive" || kind == "at the left edge")
    {
        return {
            LevelAtPlace([] { AltEnter(); }),
            FullScreenStep([] { AltEnter(); }),
            {"back at the place", WindowIs("back", 0, PlainAtPlace),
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
            {"the level runs", [] { return level_runs(); }, PointAtWindow, 2},
            FullScreenStep([] { AltEnter(); }),
            {"the window at its place", WindowIs("window", 0, PlainAtPlace),
             [] {
                 StillIs("the place", PlainAtPlace)();
                 ExpectPlainPlaceSaved();
             },
             2},
        };
    }
    // Quick presses: four within a fraction of a second.
    return {
        LevelAtPlace([] { AltEnter(4); }),
        {"back at the place", WindowIs("back", 0, PlainAtPlace),
         [] {
             StillIs("the place", PlainAtPlace)();
             ExpectPlainPlaceSaved();
         },
         2},
    };
}

}  // namespace

window_script_t WindowReturnScript(std::function<bool()> level_runs_now)
{
    level_runs = std::move(level_runs_now);
    const char *kind = getenv("MARL_TEST_WINDOW_CASE");
    const std::string name = kind != nullptr ? kind : "";
    const bool off_screen = name == "off the screen";
    // A place at the screen's left edge is a place like any other.
    if (name == "at the left edge")
    {
        place_x = 0;
    }
    window_script_t script;
    script.args = {name == "started full screen" || off_screen ? "-fullscreen" : "-window", "-warp", "1", "-skill", "3",
                   "-nograbmouse"};
    script.steps = Steps(name);
    script.config = "vid_graphical_startup 0\nvid_window_position_x " +
                    std::to_string(off_screen ? OFF_PLACE_X : place_x) + "\nvid_window_position_y " +
                    std::to_string(off_screen ? OFF_PLACE_Y : PLACE_Y) +
                    "\nvid_window_width 640\nvid_window_height 480\nvid_fullscreen_exclusive " +
                    (name == "exclusive" ? "1" : "0") + "\n";
    return script;
}

bool IsWindowDockChild()
{
    return getenv("MARL_TEST_DOCK") != nullptr;
}

// A dock: a window of the dock type along the bottom edge that keeps its
// strip free of other windows (_NET_WM_STRUT_PARTIAL), shown until the
// test ends it.
void RunWindowDock()
{
    RunDockWindow(false, SCREEN_W, SCREEN_H, DOCK_H);
}

// Ready once the manager's work area leaves the dock's strip free.
bool DockInWorkArea(const std::string &display)
{
    for (int wait = 0; wait < 100; ++wait)
    {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        const std::string text = XToolOutput("DISPLAY=" + display + " xprop -root _NET_WORKAREA");
        if (sscanf(text.c_str(), "_NET_WORKAREA(CARDINAL) = %d, %d, %d, %d", &x, &y, &w, &h) == 4 &&
            y + h <= SCREEN_H - DOCK_H)
        {
            return true;
        }
        usleep(100 * 1000);
    }
    return false;
}

void RunWindowReturnCase(const std::string &child_suite, const char *manager, const char *kind)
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
    std::unique_ptr<ChildProcess> dock;
    if (manager != nullptr && std::string(kind) == "off the screen")
    {
        dock = std::make_unique<ChildProcess>(
            SelfPath(), std::vector<std::string>{SelfPath(), "--gtest_filter=" + child_suite + ".Dock"},
            std::vector<std::string>{"DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11", "MARL_TEST_DOCK=1",
                                     XWINDOW_CHILD_ASAN_OPTIONS},
            dir.path());
        ASSERT_TRUE(WaitForOutput(*dock, "dock shown", 30)) << dock->Output() << dock->Errors();
        ASSERT_TRUE(DockInWorkArea(server.display()))
            << manager << " keeps no strip for the dock: " << XToolOutput("DISPLAY=" + server.display() +
                                                                          " xprop -root _NET_WORKAREA");
    }
    const process_result_t r = RunScriptChild(
        child_suite + ".Script", dir,
        {"DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
         std::string("MARL_TEST_WINDOW_CASE=") + kind,
         std::string("MARL_TEST_WINDOW_MANAGER=") + (manager != nullptr ? manager : ""),
         "MARL_TEST_MANAGER_PID=" + std::to_string(wm != nullptr ? wm->pid() : 0), XWINDOW_CHILD_ASAN_OPTIONS},
        240);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
}

bool WindowReturnToolsMissing()
{
    return MissingXTool() != nullptr || !HaveTool("xdotool") || !HaveTool("wmctrl") || !HaveTool("xwininfo");
}

