// marl-mirel in a real window on Xvfb, without a window manager and under
// openbox, fluxbox and icewm, with the X server's own key auto-repeat on
// (xset r on) and real key events (xdotool): S held (walking backwards) as
// the player goes through a portal to the next map, which an add-on has
// damaged. The refusal's notice stays up while S is held and repeats; only
// Enter, pressed afterwards, closes it, and Enter held after that opens no
// menu. Without the tools the test skips.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine_script.h"
#include "g_game.h"
#include "i_video.h"
#include "mn_local.h"
#include "mn_menu.h"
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
    std::string words;
    for (const std::string &line : MN_NoticeLines())
        words += line + " ";
    return askforquit && typeofask == ASK_NOTICE && words.find("MAP02") != std::string::npos;
}

// A key held for a while of real time: the X server repeats it meanwhile,
// and the pump takes the repeats at the next tics.
script_step_t HeldFor(const char *what, int ms)
{
    return {what, nullptr, [ms] { SDL_Delay(static_cast<uint32_t>(ms)); }, 6};
}

TEST(MirelHeldKeyDesktopChild, PortalIntoARefusedMap)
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
        {"s held, walking backwards", nullptr, [] { XTool("xdotool keydown s"); }, 10},
        // What a portal's line does when the player crosses it.
        {"through the portal to MAP02", nullptr, [] { G_Completed(2, 0); }, 1},
        {"the next map is refused", NoticeUp, nullptr, 1},
        HeldFor("s held for two seconds", 2000),
        {"the notice is still up", nullptr, [] {
             SCRIPT_CHECK(NoticeUp());
             XTool("xdotool keyup s");
         }, 4},
        {"enter pressed", nullptr, [] {
             SCRIPT_CHECK(NoticeUp());
             XTool("xdotool keydown Return");
         }, 4},
        HeldFor("enter held for a second", 1000),
        {"the notice closed, no menu opened", nullptr, [] {
             SCRIPT_CHECK(!askforquit);
             SCRIPT_CHECK(!MenuActive);
             XTool("xdotool keyup Return");
         }, 4},
        {"a tic later", nullptr, [] { SCRIPT_CHECK(!MenuActive && !askforquit); }, 2},
    };
    RunEngineScript({"-warp", "1", "-window", "-file", ScriptFolder() + "/damaged.wad"}, steps);
}

class MirelHeldKeyDesktop : public testing::TestWithParam<const char *>
{
};

TEST_P(MirelHeldKeyDesktop, PortalIntoARefusedMap)
{
    if (MissingXTool() != nullptr || !HaveTool("xdotool") || !HaveTool("xset"))
        GTEST_SKIP() << "the X tools are not installed";
    const std::string manager = GetParam();
    if (!manager.empty() && !HaveTool(manager.c_str()))
        GTEST_SKIP() << manager << " is not installed";
    TempDir dir;
    WriteMapsAddOn(MARL_MIREL_SAMPLE_WAD, dir.file("damaged.wad"), {"MAP02"}, {"MAP02"});
    const process_result_t r = RunScriptChildOnDesktop("MirelHeldKeyDesktopChild.PortalIntoARefusedMap", dir, 2400, 2500, manager.c_str());
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
}

INSTANTIATE_TEST_SUITE_P(Managers, MirelHeldKeyDesktop, testing::Values("", "openbox", "fluxbox", "icewm"),
                         [](const testing::TestParamInfo<const char *> &info) {
                             return std::string(*info.param != '\0' ? info.param : "none");
                         });

}  // namespace
