// The Mirel status bar and full-screen display: settings and start-up. So
// far only the start-up's entry exists.
// Depends on: the graphical start-up screen.
#pragma once

// ---- Configuration ----

extern int st_fullscreen_layout;
extern int st_colored_stbar;
extern int st_weapon_widget;
extern int st_armor_icon;
extern int st_armor_value;

// -1 asks for the whole bar to be drawn again on the next frame.
extern int SB_state;

// Status-bar start-up (pictures, class data); closes the graphical start-up
// screen. The bar itself is not built yet.
void SB_Init();
// Takes the display player's class pictures and colours (stand-in: the bar is
// not built yet).
void SB_SetClassData();
