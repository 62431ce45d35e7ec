// The Mirel automap: its state, its settings and its start-up. So far only
// the start-up's entry and the state other subsystems read exist.
// Depends on: nothing yet.
#pragma once

extern int automapactive;    // the automap is shown
extern int am_followplayer;  // the automap follows the display player

// ---- Configuration ----

extern int automap_smooth;
extern int automap_thick;
extern int automap_square;
extern int automap_textured_bg;
extern int automap_scroll_bg;
extern int automap_rotate;
extern int automap_overlay;
extern int automap_shading;
extern int automap_mouse_pan;  // the mouse pans the automap when it does not follow
extern int automap_mini;
extern int automap_mini_size;
extern int automap_mini_thick;
extern int automap_mini_shading;
extern int automap_mini_zoom;

// Automap start-up (mark digits, background). Not built yet.
void AM_Init();
// Closes the automap (the start of an intermission or the finale).
void AM_Stop();
