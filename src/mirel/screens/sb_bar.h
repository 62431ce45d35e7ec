// The Mirel status bar and full-screen display: settings, start-up, the
// inventory cursor and the bar's drawing.
// Also the palette flashes (sb_flash.cpp) and the cheat codes
// (sb_cheat.cpp).
// Depends on: the graphical start-up screen, the player records.
#pragma once

#include <cstdint>

#include "p_game.h"

struct player_t;

// ---- Configuration ----

extern int st_fullscreen_layout;
extern int st_colored_stbar;
extern int st_weapon_widget;
extern int st_armor_icon;
extern int st_armor_value;

// SB_state (-1 asks for the whole bar to be drawn again), the inventory
// cursor (inv_ptr, curpos, inventory), ArtifactFlash and SB_SetClassData,
// which the actors use too: p_game.h, included above.

// Status-bar start-up (pictures, class data); closes the graphical start-up
// screen.
void SB_Init();

// Life-chain position and its value one tic earlier.
extern int HealthMarker;
extern int PrevHealthMarker;
// Total armour (16.16), armour class (whole units of 5) and percentage.
extern int32_t ArmorValue;
extern int ArmorClass;
extern int ArmorPercent;

// Once per level tic after the world: life chain, flash, armour values.
void SB_Ticker();
// The bar, or the full-screen layout when the view fills the screen.
void SB_Drawer();
// The bar's raised edge reaches over the view, so each frame puts the
// bar's copy back there after the view is drawn. The renderer may do it in
// its own bands right after drawing them, while the pixels are still in
// the drawing processor's cache: SB_PrepareViewPutBack, called before the
// bands of every view (wanted: nothing drawn between the view and the bar
// reads or keeps the view's pixels), says whether the copy may be put back
// so, and SB_PutBackOverView puts back its screen columns x0 .. x1; the
// bar's next drawing then leaves the view's rows as they are.
bool SB_PrepareViewPutBack(bool wanted);
void SB_PutBackOverView(int x0, int x1);
// Colour translation of the armour number (kind 1) or the health number
// (any other kind); null while coloured numbers are off.
const uint8_t *SB_NumberColor(int kind);

// ---- Palette flashes ----

// The tint in force: 0 none, 1..8 damage, 9..12 pickup, 14..20 poison, 21
// frozen, 22 grey, 25 orange; -1 forces the next evaluation to apply.
extern int SB_palette;
// The per-tic tint of the display player, stepped or (with
// vis_smooth_palette) smooth; force re-applies the pane at once (gamma
// changes, level start) and clears it outside a level.
void SB_PaletteFlash(bool force = false);
void SB_SmoothPaletteFlash(bool force = false);
// The stepped variant's tint for a player's counters.
int SB_SteppedTint(const player_t *player);

// ---- Cheat codes ----

// Damages every living monster that counts as a kill by 10000 (made
// shootable first); returns how many.
int SB_KillMonsters();
// Feeds one key of a level (the low byte of its code) to every cheat row;
// true when the last row completed with it (the key is then consumed).
bool SB_CheatResponder(uint8_t key);
