// Drawing of the status bar and the full-screen HUD: the classic bar over
// its backing screen (whose background is rebuilt only when asked, and
// otherwise restored element by element from restore rectangles), the
// three full-screen layouts (the bar's own elements over the view, a
// layout with item icons and left-aligned numbers, and centred numbers
// under text labels), and the number drawers they share. ST_Init loads
// every picture at start-up.
// Depends on: the status-bar state (st_stuff.h), the player record and game
// state, the game tables (ammunition, weapons), the 2D drawer and the
// frame buffer, the colour translations, the HUD font, the lump directory,
// patch strings.
#pragma once

#include <cstdint>

// ---- Restore rectangles ----

// One element's background in real pixels: x (shared by source and
// destination), source row in the backing screen, size, destination row.
struct st_element_bg_t
{
    int32_t x;
    int32_t src_y;
    int32_t width;
    int32_t height;
    int32_t dest_y;
};

// Ammunition, health, frags, face, armour, keys, ammunition counts,
// maximum ammunition, disk icon.
constexpr int ST_NUMELEMENTS_BG = 9;
extern st_element_bg_t st_elements_bg[ST_NUMELEMENTS_BG];

// Frags shown in deathmatch, -99..99.
extern int32_t st_fragscount;

// ---- Operations ----

// Loads every status-bar picture; a missing one (other than the optional
// "STBAR", "STMBARR" and "STTMINUS") is fatal.
void ST_Init();
// Fits the restore rectangles and the backing screen to the current
// resolution and wide-screen mode; the next classic bar rebuilds its
// background.
void ST_InitElementsBackground();
// Once per level frame: the classic bar or the full-screen layout the
// screen size and the automap call for, or nothing.
void ST_DrawStatusBar();

// One layout's elements; x_offset is 0 or WIDESCREENDELTA (the left
// elements move that far left and the right ones that far right).
void ST_DrawElementsOriginal(int x_offset);
void ST_DrawElementsRemaster(int x_offset);
void ST_DrawElementsZarn64(int x_offset);

// Number drawers (colour: a colour translation or null). Values are capped
// at 999 and -99; the minus sign needs the "STTMINUS" picture.
// Right-aligned digits: hundreds at x - 4, tens at x + 10, units at x + 24.
void ST_DrawBigNumber(int value, int x, int y, const uint8_t *colour);
// Small yellow digits: hundreds at x - 4, tens at x, units at x + 4.
void ST_DrawSmallNumberY(int value, int x, int y);
// Left-aligned from x at row 176, 14 pixels a glyph, with a percent sign
// after it except at screen sizes 12 and 14.
void ST_DrawBigNumberWithPercent(int value, int x, const uint8_t *colour);
// Centred on x at row 180.
void ST_DrawBigNumberCentered(int value, int x, const uint8_t *colour);
