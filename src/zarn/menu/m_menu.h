// The menus: the first responder of every input event, the per-tic menu
// step, the last layer of every frame, and the HUD and menu font's text
// routines that messages and widgets share. Pages, rows, message boxes,
// the classic game pages and the save and load pages live behind this
// header (m_local.h); the flag menuactive itself is declared in g_game.h
// for the play code.
// Depends on: the input events.
#pragma once

#include <cstdint>
#include <string>

#include "i_input.h"

// ---- Configuration ----

extern int menu_highlight;      // 0 off, 1 animated, 2 static
extern int menu_esc_key;        // 1: the activate key goes back one page
extern int dp_menu_shading;     // 0..12: darkening of the picture behind the menu
// Side thrust as fast as forward thrust outside demos and real network
// games (the start-up and this option's handler point sidemove at it).
extern int compat_auto_sr50;

// Page of the save and load menus (0..15, 10 slot numbers each).
extern int32_t savepage;
// The level-select pages' 27 values: skill, episode, map, health, armour
// points, armour type, the seven weapons, backpack, four ammunition
// counts, six keys, fast, respawn, co-op spawns.
constexpr int LEVEL_SELECT_ITEMS = 27;
extern int32_t level_select[LEVEL_SELECT_ITEMS];

// Start-up of the menu state and the classic pages (after the data files
// are identified, before the renderer starts).
void M_Init();
// Offered every event first; true when the menu used it.
bool M_Responder(const event_t *ev);
// Once per built tic (slot RunMenu of the loop interface).
void M_Ticker();
// Darkens the frame behind an open menu and draws the page or message box.
void M_Drawer();
// Opens the menu on its main page (callers test menuactive first).
void M_StartControlPanel();
// True while a page is open whose heading is drawn where the player
// message line runs (the main page's title picture, the load and save
// pages' headings), so that line waits until the page closes.
bool M_HeadingTakesMessageLine();
// Shows text in a message box until a key is pressed, over whatever runs
// (broken into lines that fit the box): for what the player must see even
// on the title pages, where player messages are not drawn.
void M_ShowNotice(const char *text);
// text broken at spaces (and at its own newlines) into lines that fit the
// message box.
std::string M_WrapToBox(const char *text);
// Steps the preferred soundtrack (0..2, wrapping) and restarts the music.
void M_MK_RemasterOST(int direction);

// ---- HUD and menu font (320x200 coordinates) ----
// Text is upper-cased; characters without a glyph advance 4 pixels. A
// routine stops before the first glyph that would pass the right edge of
// the frame. translation null: the glyphs' own colours.

// With the text shadow; a newline starts a line 12 pixels lower at x.
void M_WriteText(int x, int y, const char *text, const uint8_t *translation);
// Centred on x 160; a newline is an ordinary 4-pixel character here, and
// drawing stops at x 320.
void M_WriteTextCentered(int y, const char *text, const uint8_t *translation);
// Each glyph drawn shadowed in base, then again in glow at opacity 0..255.
void M_WriteTextGlow(int x, int y, const char *text, const uint8_t *base, const uint8_t *glow,
                     int opacity);
// With the current dp_translation at opacity 0..255 (the shadow fades too).
void M_WriteTextFade(int x, int y, const char *text, int opacity);
// Sum of the advances of every character.
int M_StringWidth(const char *text);
