// Every lump of the Mirel sample IWAD, damaged in a few ways suited to its
// kind, in add-ons that a script plays through a level it starts (looking
// all round, with a message in every glyph, the automap, a smaller view
// with its border, the pause picture, every menu page and the info pages),
// the intermission of a travel to another map, the finale's stages with
// each class's picture, and the title loop with its pages and demos. The
// game refuses an add-on before its first tic in one line naming a
// damaged lump and its file, or plays it all; every line it prints that
// the same add-on undamaged does not is about the damage and names a lump
// of the add-on and its file, each damaged lump is named once, and one no
// reader can use is named when it was read. Each add-on is one case, so
// ctest runs them side by side.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "d_player.h"
#include "engine_script.h"
#include "f_finale.h"
#include "g_demo.h"
#include "g_game.h"
#include "i_input.h"
#include "lump_sweep.h"
#include "m_controls.h"
#include "mn_local.h"
#include "mn_menu.h"
#include "p_game.h"
#include "process.h"

namespace
{

// The cases, one per add-on of the sample's six maps; each plays every
// add-on whose number it is modulo this.
constexpr int CASES = 6 * SWEEP_DAMAGES;
constexpr const char *MAP_VARIABLE = "MARL_SWEEP_MAP";
// Seconds a case may spend narrowing failures down.
constexpr int BUDGET_S = 200;

script_step_t WaitFor(const char *what, std::function<bool()> ready)
{
    return {what, std::move(ready), nullptr, 1};
}

script_step_t Do(const char *what, std::function<void()> act, int wait = 2)
{
    return {what, nullptr, std::move(act), wait};
}

enum phase_t
{
    PHASE_LEVEL,   // the first level: the player turns round and round
    PHASE_ONWARD,  // intermissions and the finale move on quickly
    PHASE_TITLE,   // pages at once, demos for ten tics each
};
phase_t phase = PHASE_LEVEL;
int hook_tics;
int demo_tics;
int furthest_step = -1;
bool title_came_round;

void CommandHook(ticcmd_t *cmd)
{
    ++hook_tics;
    if (phase == PHASE_LEVEL && gamestate == GS_LEVEL)
    {
        cmd->angleturn = 4096;
    }
    // The intermission goes on at a press of the use key.
    if (gamestate == GS_INTERMISSION && (hook_tics & 4) != 0)
    {
        cmd->buttons |= BT_USE;
    }
}

void AfterTic()
{
    if (phase == PHASE_ONWARD && gamestate == GS_FINALE)
    {
        // Each stage shows for a quarter of a second.
        FinaleCount = std::max(FinaleCount, FinaleEndCount - 8);
    }
    if (phase != PHASE_TITLE)
    {
        return;
    }
    pagetic = std::min(pagetic, 2);
    if (demoplayback && ++demo_tics > 10)
    {
        demo_tics = 0;
        G_CheckDemoStatus();
    }
    furthest_step = std::max(furthest_step, static_cast<int>(demosequence));
    title_came_round = title_came_round || (furthest_step >= 6 && demosequence == 0);
}

// The last stage drawn for each class, whose picture it shows.
void DrawEveryClassPicture()
{
    const playerclass_t kept = PlayerClass[consoleplayer];
    for (playerclass_t cls : {PCLASS_FIGHTER, PCLASS_CLERIC, PCLASS_MAGE})
    {
        PlayerClass[consoleplayer] = cls;
        F_Drawer();
    }
    PlayerClass[consoleplayer] = kept;
}

TEST(MirelLumpSweepChild, Play)
{
    if (!IsScriptChild())
    {
        GTEST_SKIP() << "the child of the sweep";
    }
    script_command_hook = CommandHook;
    script_after_tic_hook = AfterTic;
    std::vector<script_step_t> steps = {
        WaitFor("the level runs", [] { return gamestate == GS_LEVEL; }),
        {"a message in every glyph", nullptr,
         [] {
             strcpy(players[consoleplayer].message, "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_");
             players[consoleplayer].message_tics = 70;
         },
         16},
        Do("the automap", [] { PostKey(key_map_toggle); }, 10),
        Do("the automap closes", [] { PostKey(key_map_toggle); }),
        Do("a smaller view with its border", [] {
            PostKey(key_menu_decscreen);
            PostKey(key_menu_decscreen);
        }, 16),
        Do("the pause key", [] { PostKey(key_pause); }, 10),
        Do("the pause ends", [] { PostKey(key_pause); }),
        {"escape opens the menu", [] { return !paused; }, [] { PostKey(KEY_ESCAPE); }, 3},
    };
    // Each page is drawn here as well as by the frames that follow: a slow
    // build can run several tics between two frames.
    for (int i = 0; i < MENU_COUNT; ++i)
    {
        steps.push_back(Do("a menu page", [i] {
            CurrentMenu = Menus[i];
            MN_PickShownItem();
            MN_Drawer();
        }, 1));
    }
    for (int info = 1; info <= 3; ++info)
    {
        steps.push_back(Do("an info page", [info] {
            InfoType = info;
            MN_Drawer();
        }, 1));
    }
    const std::vector<script_step_t> rest = {
        Do("close the menu", [] {
            InfoType = 0;
            MN_DeactivateMenu();
        }),
        {"travel to another map", [] { return !paused; },
         [] {
             phase = PHASE_ONWARD;
             // Into another cluster, which the intermission's story marks.
             G_Completed(gamemap <= 2 ? 3 : 1, 0);
         },
         2},
        WaitFor("the intermission", [] { return gamestate == GS_INTERMISSION; }),
        WaitFor("the next level runs", [] { return gamestate == GS_LEVEL; }),
        {"play a while", nullptr, nullptr, 5},
        Do("the game is won", [] { G_Completed(-1, -1); }),
        WaitFor("the finale", [] { return gamestate == GS_FINALE; }),
        WaitFor("the finale's last stage", [] { return FinaleStage >= 5; }),
        Do("each class's picture", DrawEveryClassPicture, 10),
        Do("back to the title loop", [] {
            phase = PHASE_TITLE;
            gameaction = ga_nothing;
            demosequence = -1;
            advancedemo = 1;
        }),
        WaitFor("the title loop comes round", [] { return title_came_round; }),
        Do("the lumps read", SweepPrintLumpsRead, 1),
    };
    steps.insert(steps.end(), rest.begin(), rest.end());
    const char *map = getenv(MAP_VARIABLE);
    RunEngineScript({"-file", ScriptFolder() + "/" + SWEEP_ADDON_NAME, "-warp", map != nullptr ? map : "1"},
                    std::move(steps));
}

process_result_t Play(const TempDir &dir, int map)
{
    return RunScriptChild("MirelLumpSweepChild.Play", dir, {std::string(MAP_VARIABLE) + "=" + std::to_string(map)});
}

class MirelLumpSweep : public testing::TestWithParam<int>
{
};

TEST_P(MirelLumpSweep, NoDamagedLumpEndsTheGameOnceItRuns)
{
    const std::vector<WadWriter::lump_t> sample = ReadWadLumps(MARL_MIREL_SAMPLE_WAD);
    const std::vector<sweep_addon_t> addons = SweepAddOns(sample);
    ASSERT_GE(addons.size(), static_cast<size_t>(CASES));
    for (size_t a = static_cast<size_t>(GetParam()); a < addons.size(); a += CASES)
    {
        for (const std::string &failure : RunSweepAddOn(sample, addons[a], Play, BUDGET_S))
        {
            ADD_FAILURE() << "add-on " << a << " (MAP" << addons[a].map << "): " << failure;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AddOns, MirelLumpSweep, testing::Range(0, CASES));

}  // namespace
