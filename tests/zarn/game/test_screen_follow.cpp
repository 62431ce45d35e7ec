// The desktop's screen and the window when the screen changes under
// marl-zarn (the cases are in tests/support/screen_follow.h): exclusive
// full screen left by a minimise or a lost focus (under openbox and icewm)
// and by a quit signal (on a server alone) after the player set another
// screen size keeps that size; a plain window is fitted into a screen that
// shrank and keeps its frame on the screen and clear of a top dock; a
// saved size too large for the screen is fitted and written back fitted;
// a window on the second of two heads stays there, and full screen covers
// that head alone, from the start too, however the heads are made and
// whether or not the game can load the Xinerama library. Without the tools
// the test skips.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "engine_script.h"
#include "screen_follow.h"
#include "xvfb.h"

namespace
{

TEST(ScreenFollowChild, Script)
{
    if (!IsScriptChild())
        GTEST_SKIP() << "runs only as the child of ScreenFollow";
    const screen_script_t script = ScreenFollowScript();
    RunEngineScript(script.args, script.steps, script.config);
}

TEST(ScreenFollowChild, Dock)
{
    if (!IsScreenDockChild())
        GTEST_SKIP() << "runs only as the dock of ScreenFollow";
    RunScreenDock();
}

struct follow_case_t
{
    const char *manager;  // nullptr: none
    const char *kind;
};

void PrintTo(const follow_case_t &c, std::ostream *os)
{
    *os << (c.manager != nullptr ? c.manager : "no manager") << ", " << c.kind;
}

class ScreenFollow : public testing::TestWithParam<follow_case_t>
{
};

TEST_P(ScreenFollow, KeepsTheDesktopAndTheWindowOnIt)
{
    if (IsScriptChild())
        GTEST_SKIP() << "inside the child";
    if (const char *tool = ScreenFollowToolMissing())
        GTEST_SKIP() << tool << " is not installed";
    const follow_case_t c = GetParam();
    if (c.manager != nullptr && !HaveTool(c.manager))
        GTEST_SKIP() << c.manager << " is not installed";
    if (std::string(c.kind).rfind("exclusive, focus lost", 0) == 0 && !HaveTool("xlogo"))
        GTEST_SKIP() << "xlogo is not installed";
    RunScreenFollowCase("ScreenFollowChild", c.manager, c.kind, 2070);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenFollow,
    testing::Values(follow_case_t{"openbox", "exclusive, minimised"}, follow_case_t{"icewm", "exclusive, minimised"},
                    follow_case_t{"openbox", "exclusive, focus lost"}, follow_case_t{"icewm", "exclusive, focus lost"},
                    follow_case_t{"openbox", "exclusive, minimised at once"},
                    follow_case_t{"fluxbox", "exclusive, minimised at once"},
                    follow_case_t{"icewm", "exclusive, minimised at once"},
                    follow_case_t{"openbox", "exclusive, focus lost at once"},
                    follow_case_t{"icewm", "exclusive, focus lost at once"},
                    follow_case_t{nullptr, "exclusive, signal"},
                    follow_case_t{nullptr, "desktop, screen changes"}, follow_case_t{"openbox", "desktop, screen changes"},
                    follow_case_t{"fluxbox", "desktop, screen changes"}, follow_case_t{"icewm", "desktop, screen changes"},
                    follow_case_t{"icewm", "desktop, screen changes, OpenGL"},
                    follow_case_t{nullptr, "plain, screen shrinks"}, follow_case_t{"openbox", "plain, screen shrinks"},
                    follow_case_t{"icewm", "plain, screen shrinks"}, follow_case_t{"fluxbox", "plain, screen shrinks"},
                    follow_case_t{nullptr, "plain, screen shrinks at once"},
                    follow_case_t{"openbox", "plain, screen shrinks at once"},
                    follow_case_t{"openbox", "plain, near the top"},
                    follow_case_t{"openbox", "plain, under a top dock"}, follow_case_t{nullptr, "plain, too big"},
                    follow_case_t{nullptr, "two heads"}, follow_case_t{nullptr, "two heads, started full screen"},
                    follow_case_t{"openbox", "two heads, started full screen"},
                    follow_case_t{"fluxbox", "two heads, started full screen"},
                    follow_case_t{"icewm", "two heads, started full screen"},
                    follow_case_t{nullptr, "two heads, exclusive, started full screen"},
                    follow_case_t{"fluxbox", "two heads, exclusive, started full screen"},
                    follow_case_t{"icewm", "two heads, exclusive, started full screen"},
                    follow_case_t{nullptr, "two heads, three monitors, started full screen"},
                    follow_case_t{nullptr, "two heads, no Xinerama library, started full screen"},
                    follow_case_t{"icewm", "two heads, no Xinerama library, started full screen"},
                    follow_case_t{nullptr, "two heads, no Xinerama library, started full screen, OpenGL"},
                    follow_case_t{nullptr, "two joined screens, started full screen"}),
    [](const testing::TestParamInfo<follow_case_t> &info) {
        std::string name = std::string(info.param.manager != nullptr ? info.param.manager : "none") + "_";
        for (const char *c = info.param.kind; *c != '\0'; ++c)
        {
            if (isalnum(static_cast<unsigned char>(*c)))
            {
                name += *c;
            }
            else if (*c == ' ')
            {
                name += '_';
            }
        }
        return name;
    });

}  // namespace
