// The two level-select pages: a starting state (skill, episode and map,
// health and armour, weapons, backpack, ammunition, keys, and the monster
// and spawn options) and START GAME, which begins a one-player game on
// that map with exactly that inventory. The state lives for the whole run
// and is never written to the configuration, so a start can be repeated.
//
// A network game cannot be left this way (the peers would wait for this
// player or drift apart), and a demo being recorded would go on with the
// old game's header, so both refuse the start.
// Depends on: the options pages' rules (m_options.h), the game core's
// selective start and game state, the data set's identity, the skill
// names, the string helpers.

#include "m_optpages.h"

#include "d_iwad.h"
#include "deh_str.h"
#include "g_game.h"
#include "m_misc.h"
#include "m_tables.h"
#include "sounds.h"
#include "v_trans.h"

namespace
{

enum : int
{
    LS_SKILL,
    LS_EPISODE,
    LS_MAP,
    LS_HEALTH,
    LS_ARMOR,
    LS_ARMOR_TYPE,
    LS_CHAINSAW,
    LS_SHOTGUN,
    LS_SSG,
    LS_CHAINGUN,
    LS_ROCKET_LAUNCHER,
    LS_PLASMA,
    LS_BFG,
    LS_BACKPACK,
    LS_BULLETS,
    LS_SHELLS,
    LS_ROCKETS,
    LS_CELLS,
    LS_BLUE_CARD,
    LS_YELLOW_CARD,
    LS_RED_CARD,
    LS_BLUE_SKULL,
    LS_YELLOW_SKULL,
    LS_RED_SKULL,
    LS_FAST,
    LS_RESPAWN,
    LS_COOP_SPAWNS,
};

// Ammunition maxima without a backpack: bullets, shells, rockets, cells.
constexpr int ammo_max[4] = {200, 50, 50, 300};

bool MapSet()
{
    return gamemode == mode_commercial;
}

int Episodes()
{
    return kovas ? 5 : gamemode == mode_retail ? 4 : 3;
}

// Numeric entries step and wrap at the ends of their range; the changed
// value sounds.
void StepEntry(int entry, int choice, int low, int high)
{
    M_MK_Store(&level_select[entry], M_StepWrap(level_select[entry], choice, low, high));
}

void FlipEntry(int entry)
{
    level_select[entry] = level_select[entry] ? 0 : 1;
}

int AmmoMax(int entry)
{
    return ammo_max[entry - LS_BULLETS] * (level_select[LS_BACKPACK] ? 2 : 1);
}

void M_MK_LevelSkill(int choice)
{
    StepEntry(LS_SKILL, choice, 0, 4);
}

void M_MK_LevelEpisode(int choice)
{
    if (!MapSet())
    {
        StepEntry(LS_EPISODE, choice, 1, Episodes());
    }
}

void M_MK_LevelMap(int choice)
{
    StepEntry(LS_MAP, choice, 1, MapSet() ? 32 : 9);
}

template <int E, int LOW, int HIGH>
void Numeric(int choice)
{
    StepEntry(E, choice, LOW, HIGH);
}

template <int E>
void Toggle(int)
{
    FlipEntry(E);
}

template <int E>
void Ammo(int choice)
{
    StepEntry(E, choice, 0, AmmoMax(E));
}

void M_MK_LevelSSG(int)
{
    if (MapSet())
    {
        FlipEntry(LS_SSG);
    }
}

// Without the backpack the ammunition falls back within the plain maxima.
void M_MK_LevelBackpack(int)
{
    FlipEntry(LS_BACKPACK);
    if (!level_select[LS_BACKPACK])
    {
        for (int e = LS_BULLETS; e <= LS_CELLS; ++e)
        {
            if (level_select[e] > AmmoMax(e))
            {
                level_select[e] = AmmoMax(e);
            }
        }
    }
}

void M_ScrollLevel(int)
{
    menu_t *other = currentMenu == &MK_Def_Level_1 ? &MK_Def_Level_2 : &MK_Def_Level_1;
    other->lastOn = 17;
    M_SetupNextMenu(other);
}

void M_MK_LevelStart(int)
{
    if (netgame && !demoplayback)
    {
        M_StartSound(sfx_oof);
        M_StartMessage(
            DEH_String("you can't start a level\nwhile in a network game.\n\npress a key."),
            nullptr, 0);
        return;
    }
    if (demorecording)
    {
        M_StartSound(sfx_oof);
        M_StartMessage(DEH_String("you can't start a level\nwhile recording a demo.\n\npress a key."),
                       nullptr, 0);
        return;
    }
    const bool one_episode = gamemode == mode_shareware || gamemode == mode_commercial;
    const int episode = one_episode ? 1 : level_select[LS_EPISODE];
    if (!G_NewGameMapExists(episode, level_select[LS_MAP]))
    {
        static char text[80];
        M_snprintf(text, sizeof(text), "%s is not in the game data.\n\npress a key.",
                   G_MapLumpName(episode, level_select[LS_MAP]));
        M_StartSound(sfx_oof);
        M_StartMessage(text, nullptr, 0);
        return;
    }
    G_DoSelectiveGame();
}

// ---- Drawing ----

const mk_colours_t OLIVE = {CR_OLIVE, CR_OLIVE_BRIGHT};
const mk_colours_t DARKGREEN = {CR_DARKGREEN, CR_DARKGREEN_BRIGHT};

void DrawNumber(int row, int value, mk_colours_t colours)
{
    char text[32];
    M_snprintf(text, sizeof(text), "%d", value);
    M_MK_DrawValue(row, text, colours);
}

void DrawYesNo(int row, int value)
{
    M_MK_DrawValue(row, value ? "YES" : "NO", value ? MK_GREEN : MK_RED);
}

mk_colours_t AmmoColours(int value, int yellow_from, int green_from, int plain_max)
{
    return value > plain_max     ? MK_BLUE
           : value >= green_from ? MK_GREEN
           : value >= yellow_from ? MK_YELLOW
                                  : MK_RED;
}

void DrawFooter(const char *page)
{
    M_DrawScrollPages(64, 171, 17, page);
    M_MK_DrawGlow(64, 180, 18, "START GAME", MK_LIGHTGRAY);
}

void M_Draw_MK_Level_1()
{
    const int32_t *ls = level_select;
    M_DrawFlatBackground();
    M_MK_DrawTitle(9, "LEVEL SELECT");

    static const mk_colours_t skill_colours[NUM_SKILLS] = {OLIVE, DARKGREEN, MK_GREEN, MK_YELLOW,
                                                           MK_ORANGE};
    const int skill = ls[LS_SKILL] >= 0 && ls[LS_SKILL] < NUM_SKILLS ? ls[LS_SKILL] : 0;
    M_MK_DrawValue(0, DefSkillName[skill], skill_colours[skill]);
    if (MapSet())
    {
        M_MK_DrawValue(1, "N/A", MK_DARKRED);
    }
    else
    {
        DrawNumber(1, ls[LS_EPISODE], MK_RED);
    }
    DrawNumber(2, ls[LS_MAP], MK_RED);

    M_MK_DrawTitle(45, "PLAYER");
    const int health = ls[LS_HEALTH];
    DrawNumber(4, health, health > 100  ? MK_BLUE
                          : health >= 67 ? MK_GREEN
                          : health >= 34 ? MK_YELLOW
                                         : MK_RED);
    DrawNumber(5, ls[LS_ARMOR], ls[LS_ARMOR] == 0       ? MK_RED
                                : ls[LS_ARMOR_TYPE] == 1 ? MK_GREEN
                                                         : MK_BLUE);
    DrawNumber(6, ls[LS_ARMOR_TYPE], ls[LS_ARMOR_TYPE] == 1 ? MK_GREEN : MK_BLUE);

    M_MK_DrawTitle(81, "WEAPONS");
    for (int row = 8; row <= 14; ++row)
    {
        const int entry = LS_CHAINSAW + row - 8;
        if (entry == LS_SSG && !MapSet())
        {
            M_MK_DrawValue(row, "N/A", MK_DARKRED);
        }
        else
        {
            DrawYesNo(row, ls[entry]);
        }
    }
    DrawFooter("1/2");
}

void M_Draw_MK_Level_2()
{
    const int32_t *ls = level_select;
    M_DrawFlatBackground();
    M_MK_DrawTitle(9, "AMMO");

    DrawYesNo(0, ls[LS_BACKPACK]);
    DrawNumber(1, ls[LS_BULLETS], AmmoColours(ls[LS_BULLETS], 50, 100, 200));
    DrawNumber(2, ls[LS_SHELLS], AmmoColours(ls[LS_SHELLS], 12, 25, 50));
    DrawNumber(3, ls[LS_ROCKETS], AmmoColours(ls[LS_ROCKETS], 12, 25, 50));
    DrawNumber(4, ls[LS_CELLS], AmmoColours(ls[LS_CELLS], 75, 150, 300));

    M_MK_DrawTitle(63, "KEYS");
    for (int row = 6; row <= 11; ++row)
    {
        DrawYesNo(row, ls[LS_BLUE_CARD + row - 6]);
    }
    M_MK_DrawTitle(126, "EXTRA");
    for (int row = 13; row <= 15; ++row)
    {
        DrawYesNo(row, ls[LS_FAST + row - 13]);
    }
    DrawFooter("2/2");
}

}  // namespace

// Skill, episode 1, map 1, full health, no armour (of the green kind), the
// pistol's bullets; the skill follows the configured default at start-up.
int32_t level_select[LEVEL_SELECT_ITEMS] = {2, 1, 1, 100, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 50};

#define SPACER {ITEM_SPACER, 0, "", nullptr, 0}

static menuitem_t MK_Menu_Level_1[] = {
    {ITEM_CHOICE, 0, "SKILL LEVEL", M_MK_LevelSkill, 's'},
    {ITEM_VALUE, 0, "EPISODE", M_MK_LevelEpisode, 'e'},
    {ITEM_VALUE, 0, "MAP", M_MK_LevelMap, 'm'},
    SPACER,
    {ITEM_VALUE, 0, "HEALTH", Numeric<LS_HEALTH, 1, 200>, 'h'},
    {ITEM_VALUE, 0, "ARMOR", Numeric<LS_ARMOR, 0, 200>, 'a'},
    {ITEM_VALUE, 0, "ARMOR TYPE", Numeric<LS_ARMOR_TYPE, 1, 2>, 'a'},
    SPACER,
    {ITEM_VALUE, 0, "CHAINSAW", Toggle<LS_CHAINSAW>, 'c'},
    {ITEM_VALUE, 0, "SHOTGUN", Toggle<LS_SHOTGUN>, 's'},
    {ITEM_VALUE, 0, "SUPER SHOTGUN", M_MK_LevelSSG, 's'},
    {ITEM_VALUE, 0, "CHAINGUN", Toggle<LS_CHAINGUN>, 'c'},
    {ITEM_VALUE, 0, "ROCKET LAUNCHER", Toggle<LS_ROCKET_LAUNCHER>, 'r'},
    {ITEM_VALUE, 0, "PLASMA RIFLE", Toggle<LS_PLASMA>, 'p'},
    {ITEM_VALUE, 0, "BFG 9000", Toggle<LS_BFG>, 'b'},
    SPACER,
    SPACER,
    {ITEM_VALUE, 0, "", M_ScrollLevel, 'n'},
    {ITEM_ACTION, 0, "", M_MK_LevelStart, 's'},
};

static menuitem_t MK_Menu_Level_2[] = {
    {ITEM_VALUE, 0, "BACKPACK", M_MK_LevelBackpack, 'b'},
    {ITEM_VALUE, 0, "BULLETS", Ammo<LS_BULLETS>, 'b'},
    {ITEM_VALUE, 0, "SHELLS", Ammo<LS_SHELLS>, 's'},
    {ITEM_VALUE, 0, "ROCKETS", Ammo<LS_ROCKETS>, 'r'},
    {ITEM_VALUE, 0, "CELLS", Ammo<LS_CELLS>, 'c'},
    SPACER,
    {ITEM_VALUE, 0, "BLUE KEYCARD", Toggle<LS_BLUE_CARD>, 'b'},
    {ITEM_VALUE, 0, "YELLOW KEYCARD", Toggle<LS_YELLOW_CARD>, 'y'},
    {ITEM_VALUE, 0, "RED KEYCARD", Toggle<LS_RED_CARD>, 'r'},
    {ITEM_VALUE, 0, "BLUE SKULL KEY", Toggle<LS_BLUE_SKULL>, 'b'},
    {ITEM_VALUE, 0, "YELLOW SKULL KEY", Toggle<LS_YELLOW_SKULL>, 'y'},
    {ITEM_VALUE, 0, "RED SKULL KEY", Toggle<LS_RED_SKULL>, 'r'},
    SPACER,
    {ITEM_VALUE, 0, "FAST MONSTERS", Toggle<LS_FAST>, 'f'},
    {ITEM_VALUE, 0, "RESPAWNING MONSTERS", Toggle<LS_RESPAWN>, 'r'},
    {ITEM_VALUE, 0, "CO-OP SPAWNS", Toggle<LS_COOP_SPAWNS>, 'c'},
    SPACER,
    {ITEM_VALUE, 0, "", M_ScrollLevel, 'p'},
    {ITEM_ACTION, 0, "", M_MK_LevelStart, 's'},
};

#undef SPACER

menu_t MK_Def_Level_1 = {19, &MK_Def_Main, MK_Menu_Level_1, M_Draw_MK_Level_1, 64, 18, 0, 1, 0, 1};
menu_t MK_Def_Level_2 = {19, &MK_Def_Main, MK_Menu_Level_2, M_Draw_MK_Level_2, 64, 18, 0, 1, 0, 1};

menu_t *const LevelMenus[NUM_LEVEL_PAGES] = {&MK_Def_Level_1, &MK_Def_Level_2};

void M_Choose_MK_Level(int)
{
    M_SetupNextMenu(&MK_Def_Level_1);
}
