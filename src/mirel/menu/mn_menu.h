// The Mirel menus: the first responder of every input event, the per-tic
// menu step and the last layer of every frame, the two menu fonts' text
// routines that messages and screens share, and the entries the game core
// calls (opening the menu or the load page, the force-load prompt). Pages,
// items, prompts and the save pages live behind this header (mn_local.h).
// Depends on: the input events.
#pragma once

#include <cstddef>
#include <cstdint>

#include "i_input.h"

extern int MenuActive;  // a menu page is open
extern int askforquit;  // a yes/no prompt is open

// ---- Configuration ----

extern int menu_highlight;   // 0 none, 1 fading, 2 instant
extern int menu_esc_key;     // 1: the activate key goes back one page
extern int dp_menu_shading;  // 0..12: darkening behind menu pages

// Page of the load and save pages (0..15, ten slot numbers each).
extern int32_t savepage;
// Set by the suicide prompt; the game kills the console player.
extern int32_t mn_SuicideConsole;

// Menu start-up: fonts and the class and skill pages' defaults.
void MN_Init();
// True when the menus took the event; nothing else sees it then.
bool MN_Responder(const event_t *ev);
// One tic of the menus (the tic loop's RunMenu).
void MN_Ticker();
// Draws the open page or prompt over the frame.
void MN_Drawer();
// Opens the menu on the main page (callers test MenuActive first).
void MN_ActivateMenu();
void MN_DeactivateMenu();
// Shows page index (MENU_NONE: nothing).
void SetMenu(int index);
// Turns the page ring of the current page: 0 previous, 1 next.
void M_ScrollPages(int direction);
// The footer of a ring page: "SCROLL PAGES" and "PAGE " pagetext.
void M_DrawScrollPages(int x, int y, int item, const char *pagetext);
// value stepped by direction (-1 keep, 0 down, 1 up) within 0..max, capped
// or wrapping; plays the change sound. The caller stores the result.
int M_INT_Slider(int value, int max, int direction, bool capped);
// A 16-position slider on row of a page at x, y.
void DrawSlider(int x, int y, int row, int value, bool bigrows, int item);

// ---- Font A (small) and font B (big), 320x200 coordinates ----

void MN_DrTextA(const char *text, int x, int y, const uint8_t *translation);
void MN_DrTextACentered(const char *text, int y, const uint8_t *translation);
// Each glyph in base, then again in glow at opacity alpha (0..255).
void MN_DrTextAGlow(const char *text, int x, int y, const uint8_t *base, const uint8_t *glow,
                    int alpha);
int MN_TextAWidth(const char *text);

// ---- Save pages ----

// True while a page is shown whose heading is drawn where the player
// message line runs (the main page's logo, the class page's picture box,
// the load and save pages' headings), so that line waits until the page
// closes.
bool MN_HeadingTakesMessageLine();

// Reads the six slots of the shown save page.
void MN_LoadSlotText();
// Shows text (upper-cased, broken into lines that fit the screen) until a
// key is pressed, over whatever runs: for what the player must see even on
// the title pages, where player messages are not drawn. Over a game being
// played, single play waits meanwhile.
void MN_ShowNotice(const char *text);
// Opens the load page (the force-load prompt's way back).
void MN_OpenLoadMenu();
// A save needs other data files: the force-load prompt.
void MN_ForceLoadGame(const char *requiredfile, const char *currentfile, const char *mapname);
// True while that prompt is up.
bool MN_ForceLoadAsked();

// What slot 0..5 of the shown page holds, as last read.
constexpr int SLOT_TEXT_SIZE = 24;
constexpr int SAVE_PREVIEW_WIDTH = 72;
constexpr int SAVE_PREVIEW_HEIGHT = 45;
constexpr int SAVE_PREVIEW_SIZE = SAVE_PREVIEW_WIDTH * SAVE_PREVIEW_HEIGHT;
struct slotmeta_t
{
    uint16_t mapskill;  // map * 256 + skill
    uint8_t pclass;     // 255: none read
    int valid;
};
extern char SlotText[6][SLOT_TEXT_SIZE];
extern int SlotStatus[6];
extern uint8_t SlotPreview[6][SAVE_PREVIEW_SIZE];
extern int SlotPreviewStatus[6];
extern slotmeta_t SlotMeta[6];

// Steps the preferred soundtrack (0 off, 1 remix, 2 original) and
// restarts the music (the sound page's row and the game's key).
void M_MK_RemasterOST(int direction);
