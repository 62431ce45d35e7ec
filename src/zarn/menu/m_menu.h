// The menus and the HUD and menu font.
//
// Stand-in until the menus are written: Escape opens and closes an empty
// menu, Enter in it starts a new game at the middle skill, F10 or a window
// close quits, the screenshot key asks for a screenshot; the font routines
// are real. The flag menuactive itself is
// declared in g_game.h for the play code.
// Depends on: the HUD font, the 2D drawer, the game flow.
#pragma once

#include <cstdint>

#include "i_input.h"

// ---- Configuration ----

extern int menu_highlight;
extern int menu_esc_key;
extern int dp_menu_shading;     // shading of the picture behind the menu
// Side thrust as fast as forward thrust outside demos and real network
// games (the start-up and this option's handler point sidemove at it).
extern int compat_auto_sr50;

// Page of the save and load menus (10 slots each).
extern int32_t savepage;
// The level-select pages' 27 values: skill, episode, map, health, armour
// points, armour type, the seven weapons, backpack, four ammunition
// counts, six keys, fast, respawn, co-op spawns.
constexpr int LEVEL_SELECT_ITEMS = 27;
extern int32_t level_select[LEVEL_SELECT_ITEMS];

void M_Init();
// Offered every event first; true when the menu used it.
bool M_Responder(const event_t *ev);
// Once per built tic (slot RunMenu of the loop interface).
void M_Ticker();
void M_Drawer();
// Opens the menu on its main page.
void M_StartControlPanel();
// Steps the preferred soundtrack (0..2, wrapping) and restarts the music.
void M_MK_RemasterOST(int direction);

// ---- HUD and menu font (320x200 coordinates) ----

// Draws text in the HUD font from x, y; characters without a glyph move on
// 4 pixels, a newline starts a new line 8 pixels lower at x.
void M_WriteText(int x, int y, const char *text, const uint8_t *translation);
// The same centred on the 320-pixel width.
void M_WriteTextCentered(int y, const char *text, const uint8_t *translation);
// Width of text in the HUD font (its widest line).
int M_StringWidth(const char *text);
// M_WriteText at opacity 0..255.
void M_WriteTextFade(int x, int y, const char *text, int opacity);
