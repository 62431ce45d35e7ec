// marl-zarn in a window on a desktop: Xvfb with a window manager (openbox),
// SDL's X11 driver, driven by real X input and window-manager requests
// (xdotool, wmctrl). Alt+Enter switches many times over, at play, in the
// menu and on the automap, without a crash, and the window comes back at
// its place with the picture at its size; maximised and in the manager's
// own full screen, on both presentation paths, the picture is centred with
// bars (or fills the window without aspect correction) where the X server
// has the window; a button held when the focus leaves fires no more once
// it returns; the close button while a save name is typed asks a question
// that n and y answer. Without the tools the tests skip.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "d_player.h"
#include "d_ticcmd.h"
#include "engine_script.h"
#include "g_game.h"
#include "i_input.h"
#include "i_video.h"
#include "info.h"
#include "m_local.h"
#include "p_game.h"
#include "process.h"
#include "xvfb.h"

namespace
{

constexpr int PLACE_X = 100;
constexpr int PLACE_Y = 80;

bool WindowFullscreen()
{
    return (SDL_GetWindowFlags(screen) & SDL_WINDOW_FULLSCREEN) != 0;
}

// The window's inside on the X screen, as SDL reports it.
SDL_Rect WindowRect()
{
    SDL_Rect r = {0, 0, 0, 0};
    SDL_GetWindowPosition(screen, &r.x, &r.y);
    SDL_GetWindowSize(screen, &r.w, &r.h);
    return r;
}

// Ready once the screen shows the picture centred in the window, settled.
std::function<bool()> ShowsCentredPicture(const char *what)
{
    return [what] {
        if (need_resize)
        {
            return false;
        }
        const SDL_Rect win = WindowRect();
        const x_shot_t shot = XScreenshot(ScriptFolder());
        std::string first;
        if (shot.width == 0 || PictureFaults(shot, win, CentredPicture(win), &first) != 0)
        {
            printf("%s: window %d,%d %dx%d: %s\n", what, win.x, win.y, win.w, win.h, first.c_str());
            return false;
        }
        return true;
    };
}

void XTool(const std::string &command)
{
    SCRIPT_CHECK(RunXTool(command));
}

// The game's X window, for wmctrl and xwininfo.
unsigned long XWindowId()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(screen, &info) == SDL_TRUE ? info.info.x11.window : 0;
}

// A window-manager request for the game's window ("-b add,fullscreen").
void AskManager(const std::string &request)
{
    XTool("wmctrl -i -r " + std::to_string(XWindowId()) + " " + request);
}

// The screen of the desktop tests that check sizes the manager gives: wider
// than 4:3, so a maximised or full-screen window has bars at the sides.
constexpr int WIDE_SCREEN_W = 1600;
constexpr int WIDE_SCREEN_H = 900;

using window_state_t = std::function<bool(const x_rect_t &inside)>;

// Ready once the X server has the window in the state wanted and the screen
// shows the frame over the window's inside where the window has it (not
// where the game believes it is): centred with black bars with aspect
// correction, stretched over all of it without.
std::function<bool()> ShowsPictureWhen(const char *what, window_state_t state)
{
    return [what, state] {
        x_rect_t inside;
        const bool known = XWindowGeometry(XWindowId(), &inside);
        if (need_resize || !known || !state(inside))
        {
            if (ScriptTic() % 35 == 0)
            {
                printf("%s: not yet: window %s %d,%d %dx%d\n", what, known ? "at" : "unknown", inside.x,
                       inside.y, inside.w, inside.h);
            }
            return false;
        }
        const SDL_Rect win = {inside.x, inside.y, inside.w, inside.h};
        const SDL_Rect pic = vid_aspect_ratio_correct ? CentredPicture(win) : win;
        const x_shot_t shot = XScreenshot(ScriptFolder());
        std::string first;
        if (shot.width == 0 || PictureFaults(shot, win, pic, &first) != 0)
        {
            if (ScriptTic() % 35 == 0)
            {
                printf("%s: window %d,%d %dx%d: %s\n", what, win.x, win.y, win.w, win.h, first.c_str());
            }
            return false;
        }
        return true;
    };
}

bool Maximised(const x_rect_t &r)
{
    // The manager's title bar stays above a maximised window.
    return r.w > WIDE_SCREEN_W - 16 && r.h > 600 && r.h < WIDE_SCREEN_H;
}

bool WholeScreen(const x_rect_t &r)
{
    return r.x == 0 && r.y == 0 && r.w == WIDE_SCREEN_W && r.h == WIDE_SCREEN_H;
}

bool PlainAtPlace(const x_rect_t &r)
{
    return r.x == PLACE_X && r.y == PLACE_Y && r.w == 640 && r.h == 480;
}

void ExpectPlainWindowKept()
{
    SCRIPT_CHECK(!vid_fullscreen);
    SCRIPT_CHECK_EQ(vid_window_width, 640);
    SCRIPT_CHECK_EQ(vid_window_height, 480);
    SCRIPT_CHECK_EQ(vid_window_position_x, PLACE_X);
    SCRIPT_CHECK_EQ(vid_window_position_y, PLACE_Y);
}

// One Alt+Enter through the X server; ready once the window is in the
// state it flips to.
std::vector<script_step_t> AltEnter(bool to_fullscreen)
{
    return {
        {"alt+enter", nullptr, [] { XTool("xdotool key alt+Return"); }, 1},
        {to_fullscreen ? "full screen" : "windowed",
         [to_fullscreen] { return WindowFullscreen() == to_fullscreen && vid_fullscreen == to_fullscreen; },
         [] { SDL_Delay(300); }, 3},
    };
}

void Append(std::vector<script_step_t> *steps, std::vector<script_step_t> more)
{
    for (script_step_t &step : more)
    {
        steps->push_back(std::move(step));
    }
}

// A 640 x 480 window at its place.
std::string PlacedWindowConfig()
{
    return "vid_graphical_startup 0\nvid_window_position_x " + std::to_string(PLACE_X) +
           "\nvid_window_position_y " + std::to_string(PLACE_Y) + "\nvid_window_width 640\nvid_window_height 480\n";
}

TEST(DesktopWindowChild, Play)
{
    if (!IsScriptChild())
        GTEST_SKIP() << "runs only as the child of DesktopWindow";
    std::vector<script_step_t> steps;
    steps.push_back({"the level runs, the window at its place",
                     [] {
                         const SDL_Rect win = WindowRect();
                         return gamestate == GS_LEVEL && leveltime > 35 && win.x == PLACE_X && win.y == PLACE_Y;
                     },
                     [] { XTool("xdotool mousemove 400 300"); }, 2});

    // Switches in play, in the menu and on the automap, quickly after one
    // another; the window returns to its place and size every time.
    for (int round = 0; round < 3; ++round)
    {
        if (round == 1)
        {
            steps.push_back({"menu", nullptr, [] { PostKey(KEY_ESCAPE); }, 1});
        }
        if (round == 2)
        {
            steps.push_back({"menu closes, automap", nullptr,
                             [] {
                                 PostKey(KEY_ESCAPE);
                                 PostKey(KEY_TAB);
                             },
                             1});
        }
        Append(&steps, AltEnter(true));
        Append(&steps, AltEnter(false));
    }
    steps.push_back({"automap closes, pause", nullptr,
                     [] {
                         PostKey(KEY_TAB);
                         PostKey(KEY_PAUSE);
                     },
                     3});
    steps.push_back({"back at the place, picture at the window's size",
                     [] {
                         const SDL_Rect win = WindowRect();
                         const bool there = win.x == PLACE_X && win.y == PLACE_Y && win.w == 640 && win.h == 480;
                         if (!there && ScriptTic() % 35 == 0)
                         {
                             printf("window at %d,%d %dx%d\n", win.x, win.y, win.w, win.h);
                         }
                         return there;
                     },
                     [] {
                         SCRIPT_CHECK_EQ(vid_window_position_x, PLACE_X);
                         SCRIPT_CHECK_EQ(vid_window_position_y, PLACE_Y);
                     },
                     2});
    steps.push_back({"the picture fills the window", ShowsCentredPicture("window"), nullptr, 1});

    steps.push_back({"unpause", nullptr, [] { PostKey(KEY_PAUSE); }, 3});

    RunEngineScript({"-window", "-warp", "1", "-skill", "3", "-nograbmouse"}, steps, PlacedWindowConfig());
}

// Sizes the window manager gives through its own requests: maximised and
// its own full screen, each undone again. The window's size is the
// manager's, so the game asks for none, presents at the size the window
// really has, and the plain window's size and place stay remembered.
TEST(DesktopWindowChild, ManagerSizes)
{
    if (!IsScriptChild())
        GTEST_SKIP() << "runs only as the child of DesktopWindow";
    std::vector<script_step_t> steps = {
        {"the level runs, paused", [] { return gamestate == GS_LEVEL && leveltime > 35; },
         [] {
             SDL_RendererInfo info;
             SCRIPT_CHECK(SDL_GetRendererInfo(renderer, &info) == 0);
             printf("renderer %s, aspect correction %d\n", info.name, vid_aspect_ratio_correct);
             PostKey(KEY_PAUSE);
         },
         3},
        {"plain", ShowsPictureWhen("plain", PlainAtPlace),
         [] { AskManager("-b add,maximized_vert,maximized_horz"); }, 1},
        {"maximised", ShowsPictureWhen("maximised", Maximised),
         [] { AskManager("-b remove,maximized_vert,maximized_horz"); }, 1},
        {"restored", ShowsPictureWhen("restored", PlainAtPlace),
         [] {
             ExpectPlainWindowKept();
             AskManager("-b add,fullscreen");
         },
         1},
        {"the manager's full screen", ShowsPictureWhen("full screen", WholeScreen),
         [] {
             SCRIPT_CHECK(!vid_fullscreen);
             AskManager("-b remove,fullscreen");
         },
         1},
        {"restored again", ShowsPictureWhen("restored again", PlainAtPlace), ExpectPlainWindowKept, 1},
    };
    const char *aspect = getenv("MARL_TEST_ASPECT");
    RunEngineScript({"-window", "-warp", "1", "-skill", "3", "-nograbmouse"}, steps,
                    PlacedWindowConfig() + "vid_aspect_ratio_correct " +
                        (aspect != nullptr ? aspect : "1") + "\n");
}

int32_t Bullets()
{
    return players[consoleplayer].ammo[am_clip];
}

// The left button pressed on the window through the X server and held
// while the focus goes to another program's window (the parent's message),
// released there and the focus brought back: the game saw the press, lets
// go of it when the focus leaves, and no shot follows once it returns.
TEST(DesktopWindowChild, HeldButtonAcrossFocus)
{
    if (!IsScriptChild())
        GTEST_SKIP() << "runs only as the child of DesktopWindow";
    static int32_t bullets = 0;
    std::vector<script_step_t> steps = {
        // Without the grab, X gives a button to the window under the
        // pointer, so the pointer goes onto the window first.
        {"the level runs with the focus", [] { return gamestate == GS_LEVEL && leveltime > 35 && window_focused; },
         [] { XTool("xdotool mousemove --window " + std::to_string(XWindowId()) + " 320 240"); }, 4},
        {"press", nullptr, [] { XTool("xdotool mousedown 1"); }, 1},
        {"held: firing", [] { return (mouse_button_state & 1) != 0 && Bullets() < 48; },
         [] { XTool("wmctrl -a xmessage"); }, 1},
        {"the focus left", [] { return !window_focused; },
         [] {
             SCRIPT_CHECK_EQ(mouse_button_state, 0);
             XTool("xdotool mouseup 1");
         },
         10},
        {"released elsewhere, focus back", nullptr,
         [] { XTool("wmctrl -i -a " + std::to_string(XWindowId())); }, 1},
        {"the focus is back", [] { return window_focused != 0; }, nullptr, 35},
        {"settled", nullptr,
         [] {
             SCRIPT_CHECK_EQ(mouse_button_state, 0);
             bullets = Bullets();
         },
         70},
        {"no shot without a button down", nullptr,
         [] {
             SCRIPT_CHECK_EQ(mouse_button_state, 0);
             SCRIPT_CHECK_EQ(Bullets(), bullets);
         },
         1},
    };
    // The script's configuration turns the mouse off; this one needs it.
    RunEngineScript({"-window", "-warp", "1", "-skill", "3", "-nograbmouse"}, steps,
                    PlacedWindowConfig() + "mouse_enable 1\n");
}

// The close button while a save name is typed: the entry ends as Escape
// ends it and the question is asked; n dismisses it, y quits.
TEST(DesktopWindowChild, CloseDuringSaveName)
{
    if (!IsScriptChild())
        GTEST_SKIP() << "runs only as the child of DesktopWindow";
    std::vector<script_step_t> steps = {
        {"the level runs", [] { return gamestate == GS_LEVEL && leveltime > 35; },
         [] { PostKey(KEY_F2); }, 2},
        {"save page", [] { return menuactive && currentMenu == &SaveDef; }, [] { PostKey(KEY_ENTER); }, 2},
        {"typing", [] { return saveStringEnter != 0; }, [] { XTool("xdotool key a b"); }, 4},
        {"close button", nullptr, [] { XTool("wmctrl -c :ACTIVE:"); }, 1},
        {"the question is up, the name entry over",
         [] { return messageToPrint != 0; },
         [] {
             SCRIPT_CHECK(!saveStringEnter);
             SCRIPT_CHECK(std::string(M_SaveSlotName(saveSlot)) == "empty slot");
             XTool("xdotool key n");
         },
         3},
        {"n dismisses it", [] { return messageToPrint == 0; },
         [] {
             SCRIPT_CHECK(!saveStringEnter);
             SCRIPT_CHECK(std::string(M_SaveSlotName(saveSlot)) == "empty slot");
             XTool("wmctrl -c :ACTIVE:");
         },
         1},
        {"asked again", [] { return messageToPrint != 0; },
         [] {
             printf("answering yes\n");
             fflush(stdout);
             XTool("xdotool key y");
         },
         200},
    };
    RunEngineScript({"-window", "-warp", "1", "-skill", "3", "-nograbmouse"}, steps, "vid_graphical_startup 0\n");
}

process_result_t RunOnDesktop(const char *name, const TempDir &dir)
{
    return RunScriptChildOnDesktop(std::string("DesktopWindowChild.") + name, dir, 1270, 1370);
}

// Maximised and in the manager's full screen, on both presentation paths,
// with aspect correction and without.
TEST(DesktopWindow, ManagerSizedWindowCentresOrFillsThePicture)
{
    if (IsScriptChild())
        GTEST_SKIP() << "inside the child";
    if (const char *tool = MissingWindowManagerTool())
        GTEST_SKIP() << tool << " is not installed";
    if (!HaveTool("xwininfo"))
        GTEST_SKIP() << "xwininfo is not installed";
    const std::string screen_size =
        std::to_string(WIDE_SCREEN_W) + "x" + std::to_string(WIDE_SCREEN_H) + "x24";
    XvfbServer server(screen_size.c_str(), 1270, 1370);
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    WindowManager manager(server.display());
    ASSERT_TRUE(manager.running()) << "openbox did not start";
    struct
    {
        const char *driver;
        const char *aspect;
    } const cases[] = {{"software", "1"}, {"software", "0"}, {"opengl", "1"}, {"opengl", "0"}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(std::string(c.driver) + ", aspect correction " + c.aspect);
        TempDir dir;
        const process_result_t r = RunScriptChild(
            "DesktopWindowChild.ManagerSizes", dir,
            {"DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11", std::string("SDL_RENDER_DRIVER=") + c.driver,
             std::string("MARL_TEST_ASPECT=") + c.aspect, XWINDOW_CHILD_ASAN_OPTIONS},
            240);
        EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
        EXPECT_NE(r.out.find(std::string("renderer ") + c.driver), std::string::npos) << r.out;
        if (r.exit_status != 0)
        {
            break;
        }
    }
}

TEST(DesktopWindow, SwitchesSizesAndFocus)
{
    if (IsScriptChild())
        GTEST_SKIP() << "inside the child";
    if (const char *tool = MissingWindowManagerTool())
        GTEST_SKIP() << tool << " is not installed";
    TempDir dir;
    const process_result_t r = RunOnDesktop("Play", dir);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
}

TEST(DesktopWindow, HeldButtonIsLetGoWhenTheFocusLeaves)
{
    if (IsScriptChild())
        GTEST_SKIP() << "inside the child";
    if (const char *tool = MissingWindowManagerTool())
        GTEST_SKIP() << tool << " is not installed";
    if (!HaveTool("xmessage"))
        GTEST_SKIP() << "xmessage is not installed";
    XvfbServer server("1280x1024x24", 1270, 1370);
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    WindowManager manager(server.display());
    ASSERT_TRUE(manager.running()) << "openbox did not start";
    // A window that takes the focus when given it, away from the game's.
    XProgram other(server.display(), {"xmessage", "-geometry", "+1000+700", "another window"});
    ASSERT_TRUE(other.running()) << "xmessage did not start";
    TempDir dir;
    const process_result_t r = RunScriptChild("DesktopWindowChild.HeldButtonAcrossFocus", dir,
                                              {"DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11",
                                               "SDL_RENDER_DRIVER=software", XWINDOW_CHILD_ASAN_OPTIONS},
                                              240);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
}

TEST(DesktopWindow, CloseButtonDuringSaveName)
{
    if (IsScriptChild())
        GTEST_SKIP() << "inside the child";
    if (const char *tool = MissingWindowManagerTool())
        GTEST_SKIP() << tool << " is not installed";
    TempDir dir;
    const process_result_t r = RunOnDesktop("CloseDuringSaveName", dir);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("answering yes"), std::string::npos) << r.out << r.err;
    EXPECT_EQ(r.out.find("script done"), std::string::npos) << r.out;
}

}  // namespace
