// Text colour translations of the Mirel engine: 256-byte palette-index
// tables that redraw a picture in another colour (menu brightness steps,
// red, green, yellow, grey ...), 38 of them computed from the game palette
// by fixed colour rules when first used, each with a text escape ("~"
// and the character 48 + its number), and two fixed tables that recolour
// red to blue and to green.
// Depends on: the lump directory and cache (PLAYPAL), string helpers.
#pragma once

#include <cstdint>

// Translation numbers: index into cr and crstr.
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
    CR_GREEN_MR,
    CR_GREEN_MR_BRIGHT,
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
    CR_ORANGE_VL,
    CR_ORANGE_VL_BRIGHT,
    CR_WHITE,
    CR_GRAY,
    CR_GRAY_BRIGHT,
    CR_LIGHTGRAY,
    CR_LIGHTGRAY_BRIGHT,
    CR_LIGHTGRAY_DARK,
    CR_BROWN,
    CR_FLAME,
    CR_PURPLE,
    CR_RED2BLUE,
    CR_RED2GREEN,
    CRMAX
};

// Translations computed from the palette (0 .. CR_PURPLE).
constexpr int CR_GENERATED = CR_PURPLE + 1;

// Palette index drawn in place of each index, per translation
// (0..CRMAX-1): null until built. A computed translation is filled at its
// first use, by whichever thread asks first; any thread may ask.
uint8_t *V_Cr(int range);
// The tables V_Cr answers with; tests may point entries at their own.
extern uint8_t *cr[CRMAX];
// Text escape of each computed translation; null until built.
extern char *crstr[CR_GENERATED];

// Takes PLAYPAL for the 38 computed translations (each filled at its first
// use), makes their escapes and points the last two entries at the fixed
// tables. PLAYPAL missing or shorter than one palette is fatal.
void V_InitColorTranslation();
