// A Zarn demo recorded across each way the world can be paused or stopped
// (menus, prompts, the pause key, a window without the focus or minimised,
// chat, the automap, the intermission), or across a key that changes the
// game (a new game, the level keys, a load, the level-warp cheat code),
// plays back the game that was played, tic for tic, or ends as it says:
// the cases of demo_pauses.h on this engine.
// Depends on: the demo-pause cases, the script runner, the Zarn game core,
// menus and screens.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "am_map.h"
#include "ct_chat.h"
#include "d_display.h"
#include "demo_pauses.h"
#include "engine_script.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "m_bindings.h"
#include "m_local.h"
#include "m_menu.h"
#include "m_misc.h"
#include "p_game.h"
#include "p_saveg.h"
#include "st_cheat.h"
#include "wi_local.h"
#include "world_checksum.h"

namespace
{

// ---- What the cases read and do ----

int32_t Clock()
{
    return gamestate == GS_INTERMISSION ? wi.bcnt : leveltime;
}

void Save(int slot)
{
    savegameslot = slot;
    M_StringCopy(savedescription, "PLANTED", sizeof(savedescription));
    sendsave = 1;
    saveg_preview_cache.valid = 0;
    saveg_preview_cache.requested = 1;
    saveg_preview_cache.resends = 0;
}

std::string SaveFile(int slot)
{
    return P_SaveGameFile(slot);
}

// Shows the page with the row of that label (or handler) chosen.
bool ShowRow(menu_t *page, const char *label, menu_handler_t handler = nullptr)
{
    for (int i = 0; i < page->numitems; ++i)
    {
        const menuitem_t &row = page->menuitems[i];
        if ((handler != nullptr && row.handler == handler) ||
            (label != nullptr && row.name != nullptr && strcmp(row.name, label) == 0))
        {
            M_SetupNextMenu(page);
            itemOn = static_cast<int16_t>(i);
            return true;
        }
    }
    return false;
}

void Show(menu_spot_t spot)
{
    switch (spot)
    {
    case menu_spot_t::main_page_quit:
        SCRIPT_CHECK(ShowRow(&MainDef, nullptr, M_QuitZARN));
        break;
    case menu_spot_t::load_page_slot_0:
        SCRIPT_CHECK(currentMenu == &LoadDef);
        itemOn = 0;
        break;
    case menu_spot_t::bindings_reset:
    {
        bool shown = false;
        for (int page = 0; page < NUM_KEYBIND_PAGES && !shown; ++page)
        {
            shown = ShowRow(KeybindsMenus[page], "RESET BINDINGS TO DEFAULT");
        }
        SCRIPT_CHECK(shown);
        break;
    }
    case menu_spot_t::settings_reset:
        SCRIPT_CHECK(ShowRow(&MK_Def_Main, "RESET SETTINGS"));
        break;
    case menu_spot_t::skill_page:
        epi = 0;
        M_SetupNextMenu(&NewDef);
        itemOn = 2;
        break;
    }
}

const demo_pause_engine_t ZARN = {
    &demo_pause_case_t::zarn,
    "DemoPausesChild.Run",
    1800,
    1900,
    [] { return demorecording != 0; },
    [] { return demoplayback != 0; },
    [] { return gamestate == GS_LEVEL; },
    [] { return gamestate == GS_INTERMISSION; },
    [] { return static_cast<int>(gamemap); },
    [] { return static_cast<int>(gameskill); },
    Clock,
    [] { return defdemotics; },
    [] { return std::string(demoname != nullptr ? demoname : ""); },
    FullWorldChecksum,
    [] { return menuactive != 0 && messageToPrint == 0; },
    [] { return messageToPrint != 0; },
    [] { return chatmodeon != 0; },
    [] { return automapactive != 0; },
    [] {
        secretexit = 0;
        gameaction = ga_completed;
    },
    M_ShowNotice,
    Save,
    SaveFile,
    Show,
    [] { return static_cast<const char *>(cheat_clev.sequence); },
};

class DemoPauses : public ::testing::TestWithParam<demo_pause_case_t>
{
};

TEST_P(DemoPauses, PlaysBackTheGamePlayed)
{
    if (IsScriptChild())
    {
        GTEST_SKIP();
    }
    ExpectDemoPlaysThePausedGame(ZARN, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, DemoPauses,
                         ::testing::ValuesIn(DEMO_PAUSE_CASES, DEMO_PAUSE_CASES + NUM_DEMO_PAUSE_CASES),
                         [](const ::testing::TestParamInfo<demo_pause_case_t> &info) { return info.param.name; });

TEST(DemoPausesChild, Run)
{
    if (!IsScriptChild())
    {
        GTEST_SKIP() << "a recording or playback of DemoPauses";
    }
    const demo_pause_child_t child = DemoPauseChild(ZARN);
    RunEngineScript(child.args, child.steps);
}

}  // namespace
