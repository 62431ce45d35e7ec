// A Mirel demo recorded across each way the world can be paused or stopped
// (menus, prompts, the pause key, a window without the focus or minimised,
// chat, the automap, the intermission), or across a key that changes the
// game (a new game, the level keys, a load, the level-warp cheat code),
// plays back the game that was played, tic for tic, or ends as it says:
// the cases of demo_pauses.h on this engine.
// Depends on: the demo-pause cases, the script runner, the Mirel game core,
// menus and screens.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "am_map.h"
#include "ct_chat.h"
#include "demo_pauses.h"
#include "engine_script.h"
#include "g_demo.h"
#include "g_game.h"
#include "in_lude.h"
#include "m_misc.h"
#include "mirel_walk.h"
#include "mn_local.h"
#include "mn_menu.h"
#include "p_game.h"

namespace
{

// ---- What the cases read and do ----

int32_t Clock()
{
    return gamestate == GS_INTERMISSION ? intertime : leveltime;
}

void Save(int slot)
{
    savegameslot = slot;
    M_StringCopy(savedescription, "PLANTED", sizeof(savedescription));
    sendsave = 1;
    SavePreviewCache.valid = 0;
    SavePreviewCache.capture = 1;
    SavePreviewCache.resends = 0;
}

std::string SaveFile(int slot)
{
    return MN_SlotBase(slot) + ".sav";
}

// The page holding the item of that label, shown with the item chosen.
void ShowItem(const char *label)
{
    for (int page = 0; page < MENU_COUNT; ++page)
    {
        menu_t *menu = Menus[page];
        for (int i = 0; menu != nullptr && i < menu->itemCount; ++i)
        {
            if (menu->items[i].text != nullptr && strcmp(menu->items[i].text, label) == 0)
            {
                SetMenu(page);
                CurrentItPos = i;
                return;
            }
        }
    }
    SCRIPT_CHECK(!"an item of that label");
}

void Show(menu_spot_t spot)
{
    switch (spot)
    {
    case menu_spot_t::main_page_quit:
        ShowItem("QUIT GAME");
        break;
    case menu_spot_t::load_page_slot_0:
        SCRIPT_CHECK(CurrentMenu == Menus[MENU_LOAD]);
        CurrentItPos = 0;
        break;
    case menu_spot_t::bindings_reset:
        ShowItem("RESET BINDINGS TO DEFAULT");
        break;
    case menu_spot_t::settings_reset:
        ShowItem("RESET SETTINGS");
        break;
    case menu_spot_t::skill_page:
        // The fighter's skill page, as the class page opens it.
        SCClass(0);
        CurrentItPos = 2;
        break;
    }
}

const demo_pause_engine_t MIREL = {
    &demo_pause_case_t::mirel,
    "MirelDemoPausesChild.Run",
    1900,
    2000,
    [] { return demorecording != 0; },
    [] { return demoplayback != 0; },
    [] { return gamestate == GS_LEVEL; },
    [] { return gamestate == GS_INTERMISSION; },
    [] { return static_cast<int>(gamemap); },
    [] { return static_cast<int>(gameskill); },
    Clock,
    [] { return defdemotics; },
    [] { return std::string(G_DemoFileName()); },
    MirelHubChecksum,
    [] { return MenuActive != 0; },
    [] { return askforquit != 0; },
    [] { return chatmodeon != 0; },
    [] { return automapactive != 0; },
    // Map 3 begins another cluster: its story stays up until a press.
    [] { G_Completed(3, 0); },
    MN_ShowNotice,
    Save,
    SaveFile,
    Show,
    [] { return "qvhowa"; },
};

class MirelDemoPauses : public ::testing::TestWithParam<demo_pause_case_t>
{
};

TEST_P(MirelDemoPauses, PlaysBackTheGamePlayed)
{
    if (IsScriptChild())
    {
        GTEST_SKIP();
    }
    ExpectDemoPlaysThePausedGame(MIREL, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, MirelDemoPauses,
                         ::testing::ValuesIn(DEMO_PAUSE_CASES, DEMO_PAUSE_CASES + NUM_DEMO_PAUSE_CASES),
                         [](const ::testing::TestParamInfo<demo_pause_case_t> &info) { return info.param.name; });

TEST(MirelDemoPausesChild, Run)
{
    if (!IsScriptChild())
    {
        GTEST_SKIP() << "a recording or playback of MirelDemoPauses";
    }
    const demo_pause_child_t child = DemoPauseChild(MIREL);
    RunEngineScript(child.args, child.steps);
}

}  // namespace
