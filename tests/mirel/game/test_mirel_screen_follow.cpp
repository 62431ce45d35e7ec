// The desktop's screen and the window when the screen changes under
// marl-mirel (the cases are in tests/support/screen_follow.h): exclusive
// full screen left by a minimise (also one that comes with the change of
// size at once) or a lost focus under openbox, or ended
// by a quit signal, after the player set another screen size keeps that
// size; desktop full screen follows the screen under icewm, which leaves
// full-screen windows at their size; a full-screen start on a screen of
// two heads covers the one the saved place lies on, also where the game
// cannot load the Xinerama library; and a plain window on a server alone
// is fitted into a screen that shrank. The window code is the shared layer's, as in marl-zarn, whose
// test runs every case. Without the tools the test skips.

#include <gtest/gtest.h>

#include <string>

#include "engine_script.h"
#include "screen_follow.h"
#include "xvfb.h"

namespace
{

TEST(MirelScreenFollowChild, Script)
{
    if (!IsScriptChild())
        GTEST_SKIP() << "runs only as the child of MirelScreenFollow";
    const screen_script_t script = ScreenFollowScript();
    RunEngineScript(script.args, script.steps, script.config);
}

TEST(MirelScreenFollow, ExclusiveMinimisedKeepsThePlayersSize)
{
    if (IsScriptChild())
        GTEST_SKIP() << "inside the child";
    if (const char *tool = ScreenFollowToolMissing())
        GTEST_SKIP() << tool << " is not installed";
    RunScreenFollowCase("MirelScreenFollowChild", "openbox", "exclusive, minimised", 2270);
}

TEST(MirelScreenFollow, ExclusiveFocusLostKeepsThePlayersSize)
{
    if (IsScriptChild())
        GTEST_SKIP() << "inside the child";
    if (const char *tool = ScreenFollowToolMissing())
        GTEST_SKIP() << tool << " is not installed";
    if (!HaveTool("xlogo"))
        GTEST_SKIP() << "xlogo is not installed";
    RunScreenFollowCase("MirelScreenFollowChild", "openbox", "exclusive, focus lost", 2270);
}

TEST(MirelScreenFollow, ExclusiveMinimisedAtOnceKeepsThePlayersSize)
{
    if (IsScriptChild())
        GTEST_SKIP() << "inside the child";
    if (const char *tool = ScreenFollowToolMissing())
        GTEST_SKIP() << tool << " is not installed";
    RunScreenFollowCase("MirelScreenFollowChild", "openbox", "exclusive, minimised at once", 2270);
}

TEST(MirelScreenFollow, ExclusiveEndedBySignalKeepsThePlayersSize)
{
    if (IsScriptChild())
        GTEST_SKIP() << "inside the child";
    if (const char *tool = ScreenFollowToolMissing())
        GTEST_SKIP() << tool << " is not installed";
    RunScreenFollowCase("MirelScreenFollowChild", nullptr, "exclusive, signal", 2270);
}

TEST(MirelScreenFollow, FullScreenFollowsTheScreenUnderAManagerThatDoesNot)
{
    if (IsScriptChild())
        GTEST_SKIP() << "inside the child";
    if (const char *tool = ScreenFollowToolMissing())
        GTEST_SKIP() << tool << " is not installed";
    if (!HaveTool("icewm"))
        GTEST_SKIP() << "icewm is not installed";
    RunScreenFollowCase("MirelScreenFollowChild", "icewm", "desktop, screen changes", 2270);
}

TEST(MirelScreenFollow, FullScreenStartCoversTheSavedPlacesHead)
{
    if (IsScriptChild())
        GTEST_SKIP() << "inside the child";
    if (const char *tool = ScreenFollowToolMissing())
        GTEST_SKIP() << tool << " is not installed";
    RunScreenFollowCase("MirelScreenFollowChild", nullptr, "two heads, no Xinerama library, started full screen",
                        2270);
}

TEST(MirelScreenFollow, PlainWindowFittedIntoAShrunkScreen)
{
    if (IsScriptChild())
        GTEST_SKIP() << "inside the child";
    if (const char *tool = ScreenFollowToolMissing())
        GTEST_SKIP() << tool << " is not installed";
    RunScreenFollowCase("MirelScreenFollowChild", nullptr, "plain, screen shrinks", 2270);
}

}  // namespace
