// The engine on an add-on whose full-screen pages are damaged: the title
// loop shows a damaged credits page as black, with and without the options
// menu open, and a game played to the end of the sample goes through its
// finale text over a short flat and the cast call over a damaged stage.
// Each damaged lump is named once in a warning with its file; no line is
// fatal and the game goes on to the script's end.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "d_display.h"
#include "d_main.h"
#include "d_zarnloop.h"
#include "engine_script.h"
#include "f_local.h"
#include "g_game.h"
#include "i_input.h"
#include "m_local.h"
#include "m_menu.h"
#include "m_optpages.h"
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
            demosequence = 1;
            advancedemo = 1;
        }),
        WaitFor("the credits page", ShowsCredits),
        {"the credits page shows", nullptr, nullptr, 35},
        Do("still on the credits page", [] { SCRIPT_CHECK(ShowsCredits()); }, 0),
    };
}

// Counts the lines of text that hold what.
int Count(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    {
        ++n;
    }
    return n;
}

void ExpectOneWarningEach(const process_result_t &r, const std::vector<std::string> &warnings)
{
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
    for (const std::string &warning : warnings)
    {
        EXPECT_EQ(Count(r.err, warning), 1) << warning << "\n" << r.err;
    }
    EXPECT_EQ((r.out + r.err).find("Error"), std::string::npos) << r.out << r.err;
}

TEST(DamagedPages, TitleLoopShowsADamagedPageBlack)
{
    if (IsScriptChild())
    {
        std::vector<script_step_t> steps = {
            WaitFor("the title loop runs", [] { return main_loop_started && gametic > 5; }),
        };
        const std::vector<script_step_t> credits = OnToTheCredits();
        steps.insert(steps.end(), credits.begin(), credits.end());
        const std::vector<script_step_t> menu = {
            Do("escape opens the menu", [] { PostKey(KEY_ESCAPE); }),
            Do("the options menu", [] {
                SCRIPT_CHECK(menuactive);
                M_SetupNextMenu(&MK_Def_Main);
            }),
        };
        steps.insert(steps.end(), menu.begin(), menu.end());
        steps.insert(steps.end(), credits.begin(), credits.end());
        steps.push_back(Do("the menu is still open", [] { SCRIPT_CHECK(menuactive); }, 0));
        RunEngineScript({"-file", ScriptFolder() + "/damaged.wad"}, std::move(steps));
    }

    TempDir dir;
    const std::string wad = WadWriter().Add("CREDIT", DamagedPicture()).Write(dir.file("damaged.wad"));
    const process_result_t r = RunScriptChild("DamagedPages.TitleLoopShowsADamagedPageBlack", dir);
    ExpectOneWarningEach(r, {"Warning: lump CREDIT of " + wad + " is not a valid picture; going on without it."});
}

// The sample's last map ends the game: the story of the last map is typed
// over its flat (here 100 bytes), then the cast call walks over its stage
// (here damaged).
TEST(DamagedPages, TheGameEndsThroughItsDamagedFinale)
{
    if (IsScriptChild())
    {
        // The finale's text goes on at a press of the use key.
        script_command_hook = [](ticcmd_t *cmd) {
            static int tics = 0;
            if (gamestate == GS_FINALE && finale.finalestage == F_STAGE_TEXT && (++tics & 8) != 0)
            {
                cmd->buttons |= BT_USE;
            }
        };
        RunEngineScript({"-file", ScriptFolder() + "/damaged.wad"},
                        {
                            WaitFor("the title loop runs", [] { return main_loop_started && gametic > 5; }),
                            Do("a game on the last map", [] { G_DeferedInitNew(2, 1, 3); }),
                            WaitFor("the level runs", [] { return gamestate == GS_LEVEL && gamemap == 3; }),
                            Do("the level is done", [] { gameaction = ga_completed; }),
                            WaitFor("the intermission", [] { return gamestate == GS_INTERMISSION; }),
                            Do("on to the finale", [] { G_WorldDone(); }),
                            WaitFor("the finale's text", [] { return gamestate == GS_FINALE; }),
                            WaitFor("the cast call", [] { return finale.finalestage == F_STAGE_CAST; }),
                            {"the cast call shows", nullptr, nullptr, 70},
                            Do("still in the cast call", [] {
                                SCRIPT_CHECK(gamestate == GS_FINALE && finale.finalestage == F_STAGE_CAST);
                            }, 0),
                        });
    }

    TempDir dir;
    const std::string wad = WadWriter()
                                .Add("BOSSBACK", DamagedPicture())
                                .Add("RROCK17", std::string(100, '\x05'))
                                .Write(dir.file("damaged.wad"));
    const process_result_t r = RunScriptChild("DamagedPages.TheGameEndsThroughItsDamagedFinale", dir);
    ExpectOneWarningEach(r, {"Warning: lump BOSSBACK of " + wad + " is not a valid picture; going on without it.",
                             "Warning: lump RROCK17 of " + wad + " is shorter than a flat (100 of 4096 bytes)"});
}

// A damaged title page ends only a start that shows the title sequence
// first (a plain start, or one whose warp is refused): a start on a level,
// a recording, a demo played or timed needs no title page and runs, and
// when its game ends into the title sequence the page is drawn black,
// named once in a warning with its file.
TEST(DamagedPages, TitlePageIsRefusedOnlyWhereItIsShownFirst)
{
    if (IsScriptChild())
    {
        RunEngineScript({"-file", ScriptFolder() + "/damaged.wad", "-warp", "1"},
                        {
                            WaitFor("the level runs", [] { return gamestate == GS_LEVEL && gametic > 5; }),
                            Do("the game ends", [] {
                                gameaction = ga_nothing;
                                demosequence = -1;
                                advancedemo = 1;
                            }),
                            WaitFor("the title page", [] {
                                return gamestate == GS_DEMOSCREEN && strcmp(pagename, "TITLEPIC") == 0;
                            }),
                            {"the title page shows", nullptr, nullptr, 35},
                        });
    }

    TempDir dir;
    const std::string wad = WadWriter().Add("TITLEPIC", DamagedPicture()).Write(dir.file("damaged.wad"));
    const std::string demo = dir.write("walk.lmp", ZarnWalkDemo(35));
    const std::string fatal = "lump TITLEPIC of " + wad + " is not a valid picture";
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
        {{"-warp", "9"}, 255},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.args.empty() ? "no start switch" : c.args[0]);
        std::vector<std::string> args = {MARL_ZARN_BINARY, "-nogui", "-iwad", MARL_SAMPLE_WAD, "-file", wad};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const process_result_t r = RunEngineThroughStart(MARL_ZARN_BINARY, args, IsolatedEngineEnv(dir), dir.path(),
                                                         c.exit_status == 0 ? FIRST_TIC_LINE : fatal);
        EXPECT_EQ(r.exit_status, c.exit_status) << r.out << r.err;
        if (c.exit_status == 0)
        {
            EXPECT_NE(r.out.find(FIRST_TIC_LINE), std::string::npos) << r.out;
            EXPECT_EQ(r.err.find("TITLEPIC"), std::string::npos) << r.err;
        }
        else
        {
            EXPECT_NE(r.err.find(fatal), std::string::npos) << r.err;
            EXPECT_EQ(r.out.find(FIRST_TIC_LINE), std::string::npos) << r.out;
        }
    }

    const process_result_t r = RunScriptChild("DamagedPages.TitlePageIsRefusedOnlyWhereItIsShownFirst", dir);
    ExpectOneWarningEach(r, {"Warning: lump TITLEPIC of " + wad + " is not a valid picture; going on without it."});
}

}  // namespace
