// Colour translation ranges: 256-byte tables that redraw a picture in
// another colour range (menu brightness steps, red, green, gold, gray ...)
// for text, menus, the status bar, the automap, the widgets and coloured
// blood. Ranges 0..37 are computed from the game palette by fixed colour
// rules, each when it is first used, and each has a two-character text
// escape; ranges 38 and 39 recolour red blood to blue and green, from fixed
// tables unless the data supplies its own.
// Depends on: the lump directory and cache, patch strings, string helpers.
#pragma once

#include <cstdint>

#include "p_render.h"

// Range numbers: index into cr and crstr.
enum cr_range_t : int
{
    CR_MENU_BRIGHT5,
    CR_MENU_BRIGHT4,
    CR_MENU_BRIGHT3,
    CR_MENU_BRIGHT2,
    CR_MENU_BRIGHT1,
    CR_MENU_DARK1,
    CR_MENU_DARK2,
    CR_MENU_DARK3,
    CR_MENU_DARK4,
    CR_RED,
    CR_RED_BRIGHT,
    CR_DARKRED,
    CR_GREEN,
    CR_GREEN_BRIGHT,
    CR_GREEN_HX,
    CR_GREEN_HX_BRIGHT,
    CR_DARKGREEN,
    CR_DARKGREEN_BRIGHT,
    CR_OLIVE,
    CR_OLIVE_BRIGHT,
    CR_BLUE,
    CR_BLUE2,
    CR_BLUE2_BRIGHT,
    CR_YELLOW,
    CR_YELLOW_BRIGHT,
    CR_ORANGE,
    CR_ORANGE_BRIGHT,
    CR_ORANGE_HR,
    CR_ORANGE_HR_BRIGHT,
    CR_WHITE,
    CR_GRAY,
    CR_GRAY_BRIGHT,
    CR_LIGHTGRAY,
    CR_LIGHTGRAY_BRIGHT,
    CR_LIGHTGRAY_DARK,
    CR_BROWN,
    CR_FLAME,
    CR_PURPLE,
    CR_RED2BLUE,   // coloured blood, blue
    CR_RED2GREEN,  // coloured blood, green
    CRMAX
};

// Number of ranges computed from the palette (0..CR_PURPLE).
constexpr int CR_GENERATED = CR_PURPLE + 1;

// Palette index to draw in place of each index, per range (0..CRMAX-1):
// null until V_InitColorTranslation ran. A computed range is filled at its
// first use (most are never drawn in a session), by whichever thread asks
// first; any thread may ask.
uint8_t *V_Cr(int range);
// The tables V_Cr answers with; tests may point entries at their own.
extern uint8_t *cr[CRMAX];
// Text escape of each range: "~" and the character 48 + range number.
extern char *crstr[CRMAX];
// V_YellowTranslation (V_Cr(CR_YELLOW)), for the play code: p_render.h.

// Takes PLAYPAL for the computed ranges (fatal when missing or shorter than
// one palette; each range is filled at its first use) and installs the data's CRGREEN and CRBLUE2 / CRBLUE lumps over
// the blood tables; a lump shorter than 256 bytes is refused with a warning
// and the fixed table stays. Run at the end of the renderer's data start-up.
void V_InitColorTranslation();
