// The Mirel engine on an add-on whose full-screen pages are damaged: the
// title loop shows a damaged credits page as black, with and without the
// options menu open, and a game won goes through its finale over a damaged
// first picture. Each damaged lump is named once in a warning with its
// file; no line is fatal and the game goes on to the script's end.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "d_loop.h"
#include "d_player.h"
#include "engine_script.h"
#include "f_finale.h"
#include "g_game.h"
#include "i_input.h"
#include "mn_local.h"
#include "mn_menu.h"
#include "p_game.h"
#include "process.h"
#include "wad_writer.h"
#include "walk_demo.h"

namespace
{

script_step_t WaitFor(const char *what, std::function<bool()> ready)
{
    return {what, std::move(ready), nullptr, 1};
}

script_step_t Do(const char *what, std::function<void()> act, int wait = 2)
{
    return {what, nullptr, std::move(act), wait};
}

// A damaged picture: the posts of a 4 x 4 picture run past its lump.
std::string DamagedPicture()
{
    std::string damaged = MakePatch(4, 4, std::vector<uint8_t>(16, 1));
    damaged.resize(damaged.size() - 6);
    return damaged;
}

bool ShowsCredits()
{
    return gamestate == GS_DEMOSCREEN && strcmp(pagename, "CREDIT") == 0;
}

// Steps that move the title loop on to its credits page (the step after
// the first demo) and let it show for a while.
std::vector<script_step_t> OnToTheCredits()
{
    return {
        Do("the loop steps on past the first demo", [] {
            demosequence = 2;
            advancedemo = 1;
        }),
        WaitFor("the credits page", ShowsCredits),
        {"the credits page shows", nullptr, nullptr, 35},
        Do("still on the credits page", [] { SCRIPT_CHECK(ShowsCredits()); }, 0),
    };
}

int Count(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    {
        ++n;
    }
    return n;
}

void ExpectOneWarning(const process_result_t &r, const std::string &warning)
{
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
    EXPECT_EQ(Count(r.err, warning), 1) << warning << "\n" << r.err;
    EXPECT_EQ((r.out + r.err).find("Invalid fullscreen graphic"), std::string::npos) << r.out << r.err;
    EXPECT_EQ((r.out + r.err).find("Error"), std::string::npos) << r.out << r.err;
}

// The credits page as a raw block of the wrong size and as a picture whose
// posts run past its lump.
TEST(MirelDamagedPages, TitleLoopShowsADamagedPageBlack)
{
    if (IsScriptChild())
    {
        std::vector<script_step_t> steps = {
            WaitFor("the title loop runs", [] { return gametic > 5; }),
        };
        const std::vector<script_step_t> credits = OnToTheCredits();
        steps.insert(steps.end(), credits.begin(), credits.end());
        const std::vector<script_step_t> menu = {
            Do("escape opens the menu", [] { PostKey(KEY_ESCAPE); }),
            Do("the options menu", [] {
                SCRIPT_CHECK(MenuActive);
                CurrentMenu = Menus[MENU_MK_MAIN];
                MN_PickShownItem();
            }),
        };
        steps.insert(steps.end(), menu.begin(), menu.end());
        steps.insert(steps.end(), credits.begin(), credits.end());
        steps.push_back(Do("the menu is still open", [] { SCRIPT_CHECK(MenuActive); }, 0));
        RunEngineScript({"-file", ScriptFolder() + "/damaged.wad"}, std::move(steps));
    }

    for (const std::string &page : {std::string(64001, '\x09'), DamagedPicture()})
    {
        TempDir dir;
        const std::string wad = WadWriter().Add("CREDIT", page).Write(dir.file("damaged.wad"));
        const process_result_t r = RunScriptChild("MirelDamagedPages.TitleLoopShowsADamagedPageBlack", dir);
        ExpectOneWarning(r, "Warning: lump CREDIT of " + wad + " is not a valid picture; going on without it.");
    }
}

TEST(MirelDamagedPages, AGameWonEndsThroughItsDamagedFinale)
{
    if (IsScriptChild())
    {
        RunEngineScript({"-file", ScriptFolder() + "/damaged.wad"},
                        {
                            WaitFor("the title loop runs", [] { return gametic > 5; }),
                            Do("a new game", [] {
                                TempSkill = 2;
                                gameaction = ga_newgame;
                            }),
                            WaitFor("the level runs", [] { return gamestate == GS_LEVEL && usergame; }),
                            Do("the game is won", [] { G_Completed(-1, -1); }),
                            WaitFor("the finale", [] { return gamestate == GS_FINALE; }),
                            {"the finale's first picture shows", nullptr, nullptr, 70},
                            Do("still on the first picture", [] {
                                SCRIPT_CHECK(gamestate == GS_FINALE && FinaleStage <= 1);
                            }, 0),
                        });
    }

    TempDir dir;
    const std::string wad = WadWriter().Add("FINALE1", DamagedPicture()).Write(dir.file("damaged.wad"));
    const process_result_t r = RunScriptChild("MirelDamagedPages.AGameWonEndsThroughItsDamagedFinale", dir);
    ExpectOneWarning(r, "Warning: lump FINALE1 of " + wad + " is not a valid picture; going on without it.");
}

// A damaged title page ends only a start that shows the title sequence
// first (a plain start, or one whose warp is refused): a start on a map, a
// recording, a demo played or timed needs no title page and runs, and when
// its game ends into the title sequence the page is drawn black, named once
// in a warning with its file.
TEST(MirelDamagedPages, TitlePageIsRefusedOnlyWhereItIsShownFirst)
{
    if (IsScriptChild())
    {
        RunEngineScript({"-file", ScriptFolder() + "/damaged.wad", "-warp", "1"},
                        {
                            WaitFor("the map runs", [] { return gamestate == GS_LEVEL && gametic > 5; }),
                            Do("the game ends", [] {
                                gameaction = ga_nothing;
                                demosequence = -1;
                                advancedemo = 1;
                            }),
                            WaitFor("the title page", [] {
                                return gamestate == GS_DEMOSCREEN && strcmp(pagename, "TITLE") == 0;
                            }),
                            {"the title page shows", nullptr, nullptr, 35},
                        });
    }

    TempDir dir;
    const std::string wad = WadWriter().Add("TITLE", std::string(64001, '\x09')).Write(dir.file("damaged.wad"));
    const std::string demo = dir.write("walk.lmp", MirelWalkDemo(35));
    const std::string fatal = "Invalid fullscreen graphic: lump TITLE of " + wad;
    const struct
    {
        std::vector<std::string> args;
        int exit_status;
    } cases[] = {
        {{"-warp", "1"}, 0},
        {{"-record", "made"}, 0},
        {{"-playdemo", demo}, 0},
        {{"-timedemo", demo}, 0},
        {{}, 255},
        // The warp is refused, and the title sequence runs first.
        {{"-warp", "99"}, 255},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.args.empty() ? "no start switch" : c.args[0]);
        std::vector<std::string> args = {MARL_MIREL_BINARY, "-nogui", "-iwad", MARL_MIREL_SAMPLE_WAD, "-file", wad};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const process_result_t r = RunEngineThroughStart(MARL_MIREL_BINARY, args, IsolatedEngineEnv(dir),
                                                         dir.path(), c.exit_status == 0 ? FIRST_TIC_LINE : fatal);
        EXPECT_EQ(r.exit_status, c.exit_status) << r.out << r.err;
        if (c.exit_status == 0)
        {
            EXPECT_NE(r.out.find(FIRST_TIC_LINE), std::string::npos) << r.out;
            EXPECT_EQ(r.err.find("TITLE"), std::string::npos) << r.err;
        }
        else
        {
            EXPECT_NE(r.err.find(fatal), std::string::npos) << r.err;
            EXPECT_EQ(r.out.find(FIRST_TIC_LINE), std::string::npos) << r.out;
        }
    }

    const process_result_t r = RunScriptChild("MirelDamagedPages.TitlePageIsRefusedOnlyWhereItIsShownFirst", dir);
    ExpectOneWarning(r, "Warning: lump TITLE of " + wad + " is not a valid picture; going on without it.");
}

}  // namespace
