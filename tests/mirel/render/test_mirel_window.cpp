// marl-mirel in a real window: the engine, run by a script under Xvfb with
// SDL's X11 driver, warps to the sample's first map, and the X screen
// shows exactly the frame the engine drew: the level's 3D view and the
// status bar, not a blank or a title page.

#include <gtest/gtest.h>

#include <SDL.h>

#include <set>
#include <string>

#include "d_player.h"
#include "engine_script.h"
#include "frame_on_screen.h"
#include "g_game.h"
#include "i_video.h"
#include "process.h"
#include "xvfb.h"

namespace
{

TEST(MirelWindowChild, ShowsTheLevel)
{
    if (!IsScriptChild())
        GTEST_SKIP() << "runs only as the child of MirelWindow";
    std::vector<script_step_t> steps;
    steps.push_back({"the level runs", [] { return gamestate == GS_LEVEL && leveltime > 35; }, nullptr, 2});
    // Between frames the frame buffer holds the frame last presented.
    steps.push_back({"the window shows the frame",
                     [] {
                         int x = 0;
                         int y = 0;
                         SDL_GetWindowPosition(screen, &x, &y);
                         const x_shot_t shot = XScreenshot(ScriptFolder());
                         return shot.width > 0 && FrameMismatches(shot, x, y) == 0;
                     },
                     [] {
                         std::set<uint32_t> colours(I_VideoBuffer, I_VideoBuffer + SCREENAREA);
                         printf("frame %dx%d with %zu colours\n", SCREENWIDTH, SCREENHEIGHT, colours.size());
                         // The sample's walls, floors, pickups and status bar
                         // use some 40 colours; a title page or a blank far
                         // fewer.
                         SCRIPT_CHECK(colours.size() > 24);
                     },
                     1});
    // A window of the frame's own size, so the screen shows it pixel for
    // pixel (without aspect correction the frame fills any window).
    RunEngineScript({"-warp", "1", "-nograbmouse", "-geometry", "320x200"}, steps,
                    "vid_graphical_startup 0\nvid_smooth_scaling 0\nvid_window_position_x 0\n"
                    "vid_window_position_y 0\n");
}

TEST(MirelWindow, ShowsTheLevelItDraws)
{
    if (IsScriptChild())
        GTEST_SKIP() << "inside the child";
    if (const char *tool = MissingXTool())
        GTEST_SKIP() << tool << " is not installed";
    XvfbServer server("1024x768x24", 870, 970);
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    TempDir dir;
    const process_result_t r = RunScriptChild("MirelWindowChild.ShowsTheLevel", dir,
                                              {"DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11",
                                               XWINDOW_CHILD_ASAN_OPTIONS},
                                              240);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
    EXPECT_NE(r.out.find("frame 320x200 with"), std::string::npos) << r.out;
}

}  // namespace
