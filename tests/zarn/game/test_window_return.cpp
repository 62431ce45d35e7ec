// The window's way back from Alt+Enter full screen in marl-zarn under
// several window managers and on an X server with none (the cases are in
// tests/support/window_return.h): full screen covers the whole screen; a
// maximised window comes back maximised and leaves the plain window's place
// and size saved, also after it was minimised or its desktop was switched
// away and back; a plain window comes back at its place and size, also
// after quick presses, after a start in full screen and from exclusive full
// screen, and at x 0 too; a place saved off the screen comes back fitted into what a dock
// leaves free; after the manager ended, a maximised window goes back to its
// plain place, and full screen and the way back work as on a server without
// one. Managers that are not installed are skipped.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_script.h"
#include "g_game.h"
#include "window_return.h"
#include "xvfb.h"

namespace
{

TEST(WindowReturnChild, Script)
{
    if (!IsScriptChild())
        GTEST_SKIP() << "runs only as the child of WindowReturn";
    const window_script_t script = WindowReturnScript([] { return gamestate == GS_LEVEL && leveltime > 35; });
    RunEngineScript(script.args, script.steps, script.config);
}

TEST(WindowReturnChild, Dock)
{
    if (!IsWindowDockChild())
        GTEST_SKIP() << "runs only as the dock of WindowReturn";
    RunWindowDock();
}

// One window manager (empty: none) with each case that applies to it.
class WindowReturn : public testing::TestWithParam<const char *>
{
};

TEST_P(WindowReturn, ComesBackAsItWas)
{
    if (IsScriptChild())
        GTEST_SKIP() << "inside the child";
    if (WindowReturnToolsMissing())
        GTEST_SKIP() << "the X tools are not installed";
    const std::string manager = GetParam();
    if (!manager.empty() && !HaveTool(manager.c_str()))
        GTEST_SKIP() << manager << " is not installed";
    // Nothing maximises a window without a manager.
    const std::vector<const char *> kinds =
        manager.empty() ? std::vector<const char *>{"plain", "quick", "started full screen", "exclusive",
                                                    "off the screen", "at the left edge"}
                        : std::vector<const char *>{"maximised", "plain", "quick", "started full screen",
                                                    "exclusive", "off the screen", "maximised, minimised",
                                                    "maximised, other desktop", "manager ends"};
    for (const char *kind : kinds)
    {
        RunWindowReturnCase("WindowReturnChild", manager.empty() ? nullptr : manager.c_str(), kind);
    }
}

INSTANTIATE_TEST_SUITE_P(Managers, WindowReturn, testing::Values("openbox", "fluxbox", "icewm", ""),
                         [](const testing::TestParamInfo<const char *> &info) {
                             return std::string(*info.param != '\0' ? info.param : "none");
                         });

}  // namespace
