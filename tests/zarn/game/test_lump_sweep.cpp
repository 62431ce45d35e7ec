// Every lump of the sample IWAD, damaged in a few ways suited to its kind,
// in add-ons that a script plays through a level it starts (looking all
// round, with a message in every glyph, the automap, a smaller view with
// its border, the pause picture, every menu page and the help pages), the
// intermissions up to the end of the game, the finale's text and every
// member of its cast, and the title loop with its pages and demos. The
// game refuses an add-on before its first tic in one line naming a
// damaged lump and its file, or plays it all; every line it prints that
// the same add-on undamaged does not is about the damage and names a lump
// of the add-on and its file, each damaged lump is named once, and one no
// reader can use is named when it was read. Each add-on is one case, so
// ctest runs them side by side.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "d_main.h"
#include "d_zarnloop.h"
#include "engine_script.h"
#include "f_finale.h"
#include "f_local.h"
#include "g_demo.h"
#include "g_game.h"
#include "i_input.h"
#include "info.h"
#include "lump_sweep.h"
#include "m_bindings.h"
#include "m_controls.h"
#include "m_local.h"
#include "m_menu.h"
#include "m_options.h"
#include "m_optpages.h"
#include "p_game.h"
#include "process.h"

namespace
{

// The cases, one per add-on of the sample's three maps; each plays every
// add-on whose number it is modulo this.
constexpr int CASES = 3 * SWEEP_DAMAGES;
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

std::vector<menu_t *> EveryPage()
{
    std::vector<menu_t *> pages = {&MainDef,         &EpiDef,          &NewDef,         &ReadDef1,
                                   &ReadDef2,        &SoundDef,        &LoadDef,        &SaveDef,
                                   &MK_Def_Main,     &MK_Def_Video_1,  &MK_Def_Video_2, &MK_Def_Display,
                                   &MK_Def_Sound,    &MK_Def_Controls, &MK_Def_Widgets, &MK_Def_Automap,
                                   &MK_Def_MouseBinds};
    for (menu_t *const *group : {KeybindsMenus, GamepadMenus, GameplayMenus, MiscMenus, LevelMenus})
    {
        const int count = group == KeybindsMenus   ? NUM_KEYBIND_PAGES
                          : group == GamepadMenus  ? NUM_GAMEPAD_PAGES
                          : group == GameplayMenus ? NUM_GAMEPLAY_PAGES
                          : group == MiscMenus     ? NUM_MISC_PAGES
                                                   : NUM_LEVEL_PAGES;
        pages.insert(pages.end(), group, group + count);
    }
    return pages;
}

enum phase_t
{
    PHASE_LEVEL,   // the first level: the player turns round and round
    PHASE_ONWARD,  // every later level ends at once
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
    // Presses that move the intermission and the finale's text on.
    if ((gamestate == GS_INTERMISSION || gamestate == GS_FINALE) && (hook_tics & 4) != 0)
    {
        cmd->buttons |= BT_USE;
    }
}

void AfterTic()
{
    if (phase == PHASE_ONWARD && gamestate == GS_LEVEL && gameaction == ga_nothing && leveltime > 5)
    {
        gameaction = ga_completed;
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
    title_came_round = title_came_round || (furthest_step >= 5 && demosequence == 0);
}

// Draws every member of the cast in its walking and dying frames.
void DrawEveryCastMember()
{
    const cast_state_t kept = cast;
    for (int i = 0; castorder[i].name != nullptr && i < NUM_CASTORDER; ++i)
    {
        const mobjinfo_t &member = mobjinfo[castorder[i].type];
        for (int state : {member.see_state, member.death_state})
        {
            cast.castnum = i;
            cast.caststate = &states[state];
            F_CastDrawer();
        }
    }
    cast = kept;
}

TEST(LumpSweepChild, Play)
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
             players[consoleplayer].message = "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_";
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
    for (menu_t *page : EveryPage())
    {
        steps.push_back(Do("a menu page", [page] {
            M_SetupNextMenu(page);
            M_Drawer();
        }, 1));
    }
    const std::vector<script_step_t> rest = {
        Do("the help key", [] {
            menuactive = 0;
            PostKey(key_menu_help);
        }, 5),
        Do("the level is done", [] {
            menuactive = 0;
            phase = PHASE_ONWARD;
            gameaction = ga_completed;
        }),
        WaitFor("the intermission", [] { return gamestate == GS_INTERMISSION; }),
        WaitFor("the finale, after the last level", [] { return gamestate == GS_FINALE; }),
        WaitFor("the cast call", [] { return finale.finalestage == F_STAGE_CAST; }),
        Do("every member of the cast", DrawEveryCastMember, 5),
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
    return RunScriptChild("LumpSweepChild.Play", dir, {std::string(MAP_VARIABLE) + "=" + std::to_string(map)});
}

class LumpSweep : public testing::TestWithParam<int>
{
};

TEST_P(LumpSweep, NoDamagedLumpEndsTheGameOnceItRuns)
{
    const std::vector<WadWriter::lump_t> sample = ReadWadLumps(MARL_SAMPLE_WAD);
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

INSTANTIATE_TEST_SUITE_P(AddOns, LumpSweep, testing::Range(0, CASES));

}  // namespace
