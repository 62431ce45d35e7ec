// The window's way back from Alt+Enter full screen in marl-mirel, in real
// windows under fluxbox (the cases are in tests/support/window_return.h):
// a place saved off the screen comes back fitted into what a dock leaves
// free; a maximised window that was minimised comes back maximised with the
// plain place kept; after the manager ended, a maximised window goes back
// to its plain place, and full screen and the way back work as on a server
// without one. The window code is the shared layer's, as in marl-zarn,
// whose test runs every case under each manager. Without the tools the
// test skips.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine_script.h"
#include "g_game.h"
#include "window_return.h"
#include "xvfb.h"

namespace
{

TEST(MirelWindowReturnChild, Script)
{
    if (!IsScriptChild())
        GTEST_SKIP() << "runs only as the child of MirelWindowReturn";
    const window_script_t script = WindowReturnScript([] { return gamestate == GS_LEVEL && leveltime > 35; });
    RunEngineScript(script.args, script.steps, script.config);
}

TEST(MirelWindowReturnChild, Dock)
{
    if (!IsWindowDockChild())
        GTEST_SKIP() << "runs only as the dock of MirelWindowReturn";
    RunWindowDock();
}

class MirelWindowReturn : public testing::TestWithParam<const char *>
{
};

TEST_P(MirelWindowReturn, ComesBackAsItWas)
{
    if (IsScriptChild())
        GTEST_SKIP() << "inside the child";
    if (WindowReturnToolsMissing())
        GTEST_SKIP() << "the X tools are not installed";
    if (!HaveTool("fluxbox"))
        GTEST_SKIP() << "fluxbox is not installed";
    RunWindowReturnCase("MirelWindowReturnChild", "fluxbox", GetParam());
}

INSTANTIATE_TEST_SUITE_P(Fluxbox, MirelWindowReturn,
                         testing::Values("off the screen", "maximised, minimised", "manager ends"),
                         [](const testing::TestParamInfo<const char *> &info) {
                             std::string name;
                             for (const char *c = info.param; *c != '\0'; ++c)
                             {
                                 if (isalnum(static_cast<unsigned char>(*c)))
                                 {
                                     name += *c;
                                 }
                             }
                             return name;
                         });

}  // namespace
