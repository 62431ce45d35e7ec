// The Mirel automap: its settings, its state (shown, following, grid,
// reveal level, the level's bounds and scale limits, the colour
// animation), the start-up pictures, opening and closing, the window
// reset and key pan step, and the per-tic animation. The window, the frame
// and the scale are the shared line drawers' (am_lines.h).
// Depends on: the shared line drawers, the world records, the player
// records, the game flow, the lump directory.
#pragma once

#include <cstdint>

#include "am_lines.h"
#include "tables.h"

extern int automapactive;    // the automap is shown
extern int am_followplayer;  // the automap follows the display player
extern int am_grid;          // the block grid is drawn
extern int frontu_cheating;  // reveal level: 1 every line, 2 every thing as well
extern angle_t mapangle;     // rotation of the map

// Level bounds in map units and their height; scale limits (16.16).
extern int64_t min_x, min_y, max_x, max_y, max_h;
extern int32_t min_scale_mtof, max_scale_mtof;
// Pulsing colours of revealed monsters (175..182) and the camera arrow
// (16..32).
extern int qvgo_reds;
extern int arrow_color;
// A scale restored from a saved game, applied at the next start.
extern int32_t loaded_scale_mtof;
extern int loaded_scale_mtof_pending;

// The parchment (320 x 158 palette bytes) and the mark digits' lumps.
extern const uint8_t *maplump;
extern int marknums[10];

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

// Start-up: the mark digits "SMALLIN0".."SMALLIN9" and the parchment
// "AUTOPAGE" (missing lumps are fatal, and so is a parchment shorter than
// its 50560 bytes).
void AM_Init();
// The frame and scale for the current level: the level's bounds, the
// whole-level and closest scales; with reinit after a screen change the
// scale follows the frame height. In deathmatch every line is mapped.
void AM_LevelInit(int reinit);
// Opens the automap (setting the level up first when it changed).
void AM_Start();
// Closes the automap (the start of an intermission or the finale).
void AM_Stop();
// Re-centres the open automap on the display player.
void AM_initVariables();
// One step of key panning, then the window centre is kept on the level.
void AM_changeWindowLoc();
// Per-tic colour animation.
void AM_Ticker();

// ---- Stand-ins until the automap's keys and drawing are built ----

struct event_t;
// True when the automap took the event.
bool AM_Responder(const event_t *ev);
void AM_Drawer();
void AM_LevelNameDrawer();
