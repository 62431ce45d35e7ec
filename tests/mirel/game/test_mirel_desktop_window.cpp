// marl-mirel in a window on a desktop: Xvfb with a window manager (openbox),
// SDL's X11 driver and the software renderer's presentation, driven by
// real X input (xdotool, wmctrl). Alt+Enter switches many times over, in
// play and in the menu, without a crash, and the window comes back at its
// place with the picture over all of it; the close button while a save
// description is typed ends the typing and asks the quit question, which
// n dismisses and y answers by quitting. Without the tools the tests skip.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine_script.h"
#include "g_game.h"
#include "i_input.h"
#include "i_video.h"
#include "mn_local.h"
#include "mn_menu.h"
#include "process.h"
#include "xvfb.h"

namespace
{

// The config writes this place and the Play test compares against it. With the 640 x 480 window it
// covers x 100 to 739 and y 80 to 559, so the pointer moved to 400,300 lies inside.
constexpr int PLACE_X = 100;
constexpr int PLACE_Y = 80;

// SDL's desktop full screen flag contains the SDL_WINDOW_FULLSCREEN bit, so the mask catches both
// kinds of full screen.
bool WindowFullscreen()
{
    return (SDL_GetWindowFlags(screen) & SDL_WINDOW_FULLSCREEN) != 0;
}

SDL_Rect WindowRect()
{
    SDL_Rect r = {0, 0, 0, 0};
    SDL_GetWindowPosition(screen, &r.x, &r.y);
    SDL_GetWindowSize(screen, &r.w, &r.h);
    return r;
}

void XTool(const std::string &command)
{
    SCRIPT_CHECK(RunXTool(command));
}

// Two steps for one switch: the key, then a wait until SDL's window flag and the engine's own
// vid_fullscreen both show the wanted mode. Waiting on only one of them could let the next
// Alt+Enter in while the two disagree. The lambda takes to_fullscreen by value because it runs
// after this function has returned.
std::vector<script_step_t> AltEnter(bool to_fullscreen)
{
    return {
        {"alt+enter", nullptr, [] { XTool("xdotool key alt+Return"); }, 1},
        {to_fullscreen ? "full screen" : "windowed",
         [to_fullscreen] { return WindowFullscreen() == to_fullscreen && vid_fullscreen == to_fullscreen; },
         [] { SDL_Delay(300); }, 3},
    };
}

// A 640 x 480 window at its place.
std::string PlacedWindowConfig()
{
    return "vid_graphical_startup 0\nvid_window_position_x " + std::to_string(PLACE_X) +
           "\nvid_window_position_y " + std::to_string(PLACE_Y) + "\nvid_window_width 640\nvid_window_height 480\n";
}

// True if a file whose name begins with "mrl" lies in the saves folder. With the error_code form a
// missing folder gives an empty walk instead of an exception, so it counts as nothing saved.
bool SaveWritten()
{
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(ScriptFolder() + "/saves", error))
    {
        if (entry.path().filename().string().rfind("mrl", 0) == 0)
        {
            return true;
        }
    }
    return false;
}

TEST(MirelDesktopWindowChild, Play)
{
    // A normal run of the test program reaches this test too; only the process started by
    // RunOnDesktop may go on and run the engine.
    if (!IsScriptChild())
        GTEST_SKIP() << "runs only as the child of MirelDesktopWindow";
    std::vector<script_step_t> steps;
    steps.push_back({"the level runs, the window at its place",
                     [] {
                         const SDL_Rect win = WindowRect();
                         return gamestate == GS_LEVEL && leveltime > 35 && win.x == PLACE_X && win.y == PLACE_Y;
                     },
                     [] { XTool("xdotool mousemove 400 300"); }, 2});
    // Switches in play, in the menu and in play again, quickly after one
    // another.
    for (int round = 0; round < 3; ++round)
    {
        // Escape opens the menu before round 1 and closes it before round 2, so the rounds run in
        // play, in the menu and in play.
        if (round == 1)
        {
            steps.push_back({"menu", nullptr, [] { PostKey(KEY_ESCAPE); }, 1});
        }
        if (round == 2)
        {
            steps.push_back({"menu closes", nullptr, [] { PostKey(KEY_ESCAPE); }, 1});
        }
        // Full screen comes first and windowed last, so each round ends in a window and the place
        // can be compared after the third.
        for (const bool to_fullscreen : {true, false})
        {
            for (script_step_t &step : AltEnter(to_fullscreen))
            {
                steps.push_back(std::move(step));
            }
        }
    }
    // The picture is compared while the game is paused; the last step posts the same key again.
    steps.push_back({"pause", nullptr, [] { PostKey(KEY_PAUSE); }, 3});
    steps.push_back({"back at the place and size",
                     [] {
                         const SDL_Rect win = WindowRect();
                         return win.x == PLACE_X && win.y == PLACE_Y && win.w == 640 && win.h == 480;
                     },
                     [] {
                         // Fails if one of the two Escapes was lost among the switches. The checks
                         // after it compare the engine's stored position, while the condition
                         // above asked SDL for the real one.
                         SCRIPT_CHECK(!MenuActive);
                         SCRIPT_CHECK_EQ(vid_window_position_x, PLACE_X);
                         SCRIPT_CHECK_EQ(vid_window_position_y, PLACE_Y);
                     },
                     2});
    // Without aspect correction (the script's setting) the frame is
    // stretched over the whole window.
    steps.push_back({"the picture fills the window",
                     [] {
                         const SDL_Rect win = WindowRect();
                         const x_shot_t shot = XScreenshot(ScriptFolder());
                         std::string first;
                         // A pending resize, an empty screenshot or a faulty picture means try
                         // again, not failure, since the window may still be settling. When one of
                         // the first two holds, PictureFaults is not called and the text printed
                         // below stays empty.
                         if (need_resize || shot.width == 0 || PictureFaults(shot, win, win, &first) != 0)
                         {
                             // The condition is asked again and again while it fails, so the
                             // report is held to every 35th tic.
                             if (ScriptTic() % 35 == 0)
                             {
                                 printf("window %d,%d %dx%d: %s\n", win.x, win.y, win.w, win.h, first.c_str());
                             }
                             return false;
                         }
                         return true;
                     },
                     [] { PostKey(KEY_PAUSE); }, 3});
    RunEngineScript({"-window", "-warp", "1", "-skill", "3", "-nograbmouse"}, steps, PlacedWindowConfig());
}

// The close button while a description is typed on the save page.
TEST(MirelDesktopWindowChild, CloseDuringSaveDescription)
{
    if (!IsScriptChild())
        GTEST_SKIP() << "runs only as the child of MirelDesktopWindow";
    // Each step waits for the state the step before it should have caused: F2 brings up the save
    // page, Enter starts the typing, and only then is the window closed.
    std::vector<script_step_t> steps = {
        {"the level runs", [] { return gamestate == GS_LEVEL && leveltime > 35; }, [] { PostKey(KEY_F2); }, 2},
        {"save page", [] { return MenuActive && CurrentMenu == &SaveMenu; }, [] { PostKey(KEY_ENTER); }, 2},
        {"typing", [] { return FileMenuKeySteal != 0; }, [] { XTool("xdotool key a b"); }, 4},
        {"close button", nullptr, [] { XTool("wmctrl -c :ACTIVE:"); }, 1},
        {"the question is up, the typing over", [] { return askforquit != 0; },
         [] {
             SCRIPT_CHECK_EQ(typeofask, 1);
             // If typing still held the keys, the n below would go into the description instead of
             // answering the question.
             SCRIPT_CHECK(!FileMenuKeySteal);
             XTool("xdotool key n");
         },
         3},
        {"n dismisses it", [] { return askforquit == 0; },
         [] {
             SCRIPT_CHECK(!FileMenuKeySteal);
             // Closing the window must drop the half-typed description, not store it as a save.
             SCRIPT_CHECK(!SaveWritten());
             XTool("wmctrl -c :ACTIVE:");
         },
         1},
        {"asked again", [] { return askforquit != 0 && typeofask == 1; },
         [] {
             // Printed and flushed before the key goes out, because y ends the engine and the
             // parent looks for this line as proof that the script got this far.
             printf("answering yes\n");
             fflush(stdout);
             XTool("xdotool key y");
         },
         200},
    };
    RunEngineScript({"-window", "-warp", "1", "-skill", "3", "-nograbmouse"}, steps, "vid_graphical_startup 0\n");
}

// The name is the child test's own: "Play" becomes "MirelDesktopWindowChild.Play" and must match a
// TEST above.
process_result_t RunOnDesktop(const char *name, const TempDir &dir)
{
    return RunScriptChildOnDesktop(std::string("MirelDesktopWindowChild.") + name, dir, 1370, 1470);
}

TEST(MirelDesktopWindow, AltEnterInPlayAndMenuKeepsThePlace)
{
    // Keeps a child from starting a child of its own.
    if (IsScriptChild())
        GTEST_SKIP() << "inside the child";
    if (const char *tool = MissingWindowManagerTool())
        GTEST_SKIP() << tool << " is not installed";
    TempDir dir;
    const process_result_t r = RunOnDesktop("Play", dir);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    // A skipped child also exits with 0, so the status alone would not show that the script ran to
    // its end without a failed check.
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
}

TEST(MirelDesktopWindow, CloseButtonDuringSaveDescription)
{
    if (IsScriptChild())
        GTEST_SKIP() << "inside the child";
    if (const char *tool = MissingWindowManagerTool())
        GTEST_SKIP() << tool << " is not installed";
    TempDir dir;
    const process_result_t r = RunOnDesktop("CloseDuringSaveDescription", dir);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("answering yes"), std::string::npos) << r.out << r.err;
    // Here the end of the script would mean that y did not quit. Without that closing line there
    // is no count of failures either, so failed checks are looked for by their own text.
    EXPECT_EQ(r.out.find("script done"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("check failed"), std::string::npos) << r.out;
}

}  // namespace
