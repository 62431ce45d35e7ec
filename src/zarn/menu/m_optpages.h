// The options pages behind the root page's rows for widgets, the automap,
// gameplay features, miscellaneous features and level select. Each row
// edits one setting in place; a few rows re-initialise what reads their
// setting (the hooks). The gameplay and miscellaneous groups turn like
// the pages of a book.
// Depends on: the menu framework (m_local.h).
#pragma once

#include "m_local.h"
#include "m_options.h"

// ---- Pages ----

extern menu_t MK_Def_Widgets;
extern menu_t MK_Def_Automap;

constexpr int NUM_GAMEPLAY_PAGES = 3;
extern menu_t MK_Def_Gameplay_1;
extern menu_t MK_Def_Gameplay_2;
extern menu_t MK_Def_Gameplay_3;
extern menu_t *const GameplayMenus[NUM_GAMEPLAY_PAGES];
extern int Gameplay_Cur;  // gameplay page drawn last

constexpr int NUM_MISC_PAGES = 2;
extern menu_t MK_Def_Misc_1;
extern menu_t MK_Def_Misc_2;
extern menu_t *const MiscMenus[NUM_MISC_PAGES];
extern int Misc_Cur;  // misc page drawn last

constexpr int NUM_LEVEL_PAGES = 2;
extern menu_t MK_Def_Level_1;
extern menu_t MK_Def_Level_2;
extern menu_t *const LevelMenus[NUM_LEVEL_PAGES];

// Entry routines of the root page's rows; the groups open on the page
// drawn last, level select always on its first page.
void M_Choose_MK_Widgets(int row);
void M_Choose_MK_Automap(int row);
void M_Choose_MK_Gameplay(int row);
void M_Choose_MK_Misc(int row);
void M_Choose_MK_Level(int row);

// The display's one-shot routine installed by the colour-blind row: the
// colour maps, the view border, the automap's colours and the palette
// panes rebuilt for the new filter.
void M_MK_Misc_A11yColorblindHook();

// ---- Row rules the pages share ----

// Flips bit 0: every call, whatever the argument, with no sound (Enter's
// sound is the framework's).
inline void M_MK_Toggle(int *variable)
{
    *variable ^= 1;
}

// The text of a stored value: on a two-state row any non-zero value reads
// as the second text; on longer rows a value outside the table reads as
// the first.
inline const char *M_MK_ValueText(const char *const *texts, int count, int value)
{
    if (count == 2)
    {
        return texts[value != 0 ? 1 : 0];
    }
    return value >= 0 && value < count ? texts[value] : texts[0];
}

template <int N>
const char *M_MK_ValueText(const char *const (&texts)[N], int value)
{
    return M_MK_ValueText(texts, N, value);
}

// Green for a non-zero value, dark red for 0.
inline mk_colours_t M_MK_OnOffColours(int value)
{
    return value != 0 ? MK_GREEN : MK_DARKRED;
}
