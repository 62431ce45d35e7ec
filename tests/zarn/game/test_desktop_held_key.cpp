// marl-zarn in a real window on Xvfb, without a window manager and under
// openbox, fluxbox and icewm, with the X server's own key auto-repeat on
// (xset r on) and real key events (xdotool): Space
// pressed through the intermission of the sample's first map and held as
// the game goes on into the next map, which an add-on has damaged. The
// refusal's notice stays up while Space is held and repeats; only Enter,
// pressed afterwards, closes it, and Enter held after that opens no menu
// at the title. Without the tools the test skips.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine_script.h"
#include "g_game.h"
#include "i_video.h"
#include "m_local.h"
#include "process.h"
#include "wad_writer.h"
#include "xvfb.h"

namespace
{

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

// With a manager, keys go to the window it gave the focus; without one, to
// the window under the pointer, which the grab keeps there.
bool HasFocus()
{
    const char *manager = getenv("MARL_TEST_WINDOW_MANAGER");
    return window_focused && (manager == nullptr || manager[0] == '\0' || XFocusWindow() == XWindowId());
}

bool NoticeUp()
{
    return messageToPrint && messageString != nullptr && strstr(messageString, "MAP02") != nullptr;
}

// A key held for a while of real time: the X server repeats it meanwhile,
// and the pump takes the repeats at the next tics.
script_step_t HeldFor(const char *what, int ms)
{
    return {what, nullptr, [ms] { SDL_Delay(static_cast<uint32_t>(ms)); }, 6};
}

TEST(HeldKeyDesktopChild, IntermissionIntoARefusedMap)
{
    if (!IsScriptChild())
        GTEST_SKIP() << "the engine of the test below";
    std::vector<script_step_t> steps = {
        {"MAP01 plays in the window", [] {
             return gamestate == GS_LEVEL && leveltime > 35 && HasFocus();
         }, nullptr, 2},
        {"auto-repeat on", nullptr, [] {
             XTool("xset r on r rate 250 30");
             SCRIPT_CHECK(XToolOutput("xset q").find("auto repeat:  on") != std::string::npos);
         }, 2},
        {"the level ends", nullptr, [] { gameaction = ga_completed; }, 2},
        {"the intermission", [] { return gamestate == GS_INTERMISSION; }, nullptr, 35},
        {"space ends the tally", nullptr, [] { XTool("xdotool keydown space"); }, 6},
        {"and is let go", nullptr, [] { XTool("xdotool keyup space"); }, 35},
        {"space pressed again and held", nullptr, [] { XTool("xdotool keydown space"); }, 1},
        {"the next map is refused", NoticeUp, nullptr, 1},
        HeldFor("space held for two seconds", 2000),
        {"the notice is still up", nullptr, [] {
             SCRIPT_CHECK(NoticeUp());
             SCRIPT_CHECK(gamestate != GS_LEVEL);
             XTool("xdotool keyup space");
         }, 4},
        {"enter pressed", nullptr, [] {
             SCRIPT_CHECK(NoticeUp());
             XTool("xdotool keydown Return");
         }, 4},
        HeldFor("enter held for a second", 1000),
        {"the notice closed, no menu opened", nullptr, [] {
             SCRIPT_CHECK(!messageToPrint);
             SCRIPT_CHECK(!menuactive);
             XTool("xdotool keyup Return");
         }, 4},
        {"at the title", [] { return gamestate != GS_LEVEL && !usergame; }, [] { SCRIPT_CHECK(!menuactive); }, 2},
    };
    RunEngineScript({"-warp", "1", "-skill", "3", "-window", "-file", ScriptFolder() + "/damaged.wad"}, steps);
}

class HeldKeyDesktop : public testing::TestWithParam<const char *>
{
};

TEST_P(HeldKeyDesktop, IntermissionIntoARefusedMap)
{
    if (MissingXTool() != nullptr || !HaveTool("xdotool") || !HaveTool("xset"))
        GTEST_SKIP() << "the X tools are not installed";
    const std::string manager = GetParam();
    if (!manager.empty() && !HaveTool(manager.c_str()))
        GTEST_SKIP() << manager << " is not installed";
    TempDir dir;
    WriteMapsAddOn(MARL_SAMPLE_WAD, dir.file("damaged.wad"), {"MAP02"}, {"MAP02"});
    const process_result_t r = RunScriptChildOnDesktop("HeldKeyDesktopChild.IntermissionIntoARefusedMap", dir, 2300, 2400, manager.c_str());
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
}

INSTANTIATE_TEST_SUITE_P(Managers, HeldKeyDesktop, testing::Values("", "openbox", "fluxbox", "icewm"),
                         [](const testing::TestParamInfo<const char *> &info) {
                             return std::string(*info.param != '\0' ? info.param : "none");
                         });

}  // namespace
