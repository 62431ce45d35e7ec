// The status bar and the full-screen HUD.
//
// Stand-in until the status bar is written: the classic bar's picture is
// drawn as it is, the element layouts draw nothing and cheats are not
// matched. The redraw flag st_fullupdate and ST_Start are declared in
// p_local.h for the play code.
// Depends on: the lump directory, the 2D drawer.
#pragma once

#include <cstdint>

#include "i_input.h"

// ---- Configuration ----

extern int st_fullscreen_layout;  // 1 remastered, 2 the 64-style layout, else classic
extern int st_colored_stbar;
extern int st_negative_health;
extern int st_blinking_keys;

// Palette number of the current status-bar tint; 0 the normal palette.
extern int32_t st_palette;

// Start-up of the status bar; ST_InitElementsBackground rebuilds the
// background the bar is drawn over.
void ST_Init();
void ST_InitElementsBackground();
// Per-tic status-bar state.
void ST_Ticker();
// The classic bar's background (at the bottom of the 4:3 area).
void ST_DrawBackground();
// The element layouts: classic, remastered (with a horizontal offset) and
// the 64-style layout.
void ST_DrawElementsOriginal();
void ST_DrawElementsRemaster(int offset);
void ST_DrawElementsZarn64();
