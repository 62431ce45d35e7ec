// The Mirel menus: their state, settings and the entries the game core
// calls. So far the menus are stand-ins: no page opens, and a quit request
// (closing the window) ends the program at once.
// Depends on: the input events, the exit routines.
#pragma once

#include <cstdint>

#include "i_input.h"

extern int MenuActive;  // a menu page is open
extern int askforquit;  // a yes/no prompt is open

// ---- Configuration ----

extern int menu_highlight;
extern int menu_esc_key;
extern int dp_menu_shading;  // 0..12: darkening behind menu pages

// Menu start-up: fonts and the class and skill menus' defaults.
void MN_Init();
// True when the menus took the event; nothing else sees it then.
bool MN_Responder(const event_t *ev);
// One tic of the menus (the tic loop's RunMenu).
void MN_Ticker();
// Draws the open page over the frame.
void MN_Drawer();

// Text in the menu's small font A (320 x 200 space): draw from (x, y),
// draw centred, width. Stand-ins so far: nothing is drawn, widths are 0.
void MN_DrTextA(const char *text, int x, int y, const uint8_t *translation);
void MN_DrTextACentered(const char *text, int y, const uint8_t *translation);
int MN_TextAWidth(const char *text);
