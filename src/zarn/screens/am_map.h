// The automap: a top-down line map of the current level, shown instead of
// the player's view, over it (overlay mode), or as a small minimap in the
// top right corner while the full map is closed. This module keeps the
// map's state (window, scale, follow mode, rotation, zoom and panning,
// marks, the sector and line highlight, the colour remap), handles its
// keys, mouse and gamepad button, ticks its colour animation and draws its
// layers; one line at a time goes through the line drawers of am_lines.h.
// Depends on: the line drawers, the level's world records, the players and
// map objects, the view position and column mirror of the renderer, the
// game flow's state, the 2D drawer and palette, the HUD font, player
// messages, the configuration of controls and widgets.
#pragma once

#include <cstdint>

#include "am_lines.h"
#include "i_input.h"
#include "tables.h"

struct patch_t;
struct player_t;

// ---- Configuration ----

extern int automap_scheme;        // 0 "ORIGINAL", 1 "KRAB", 2 "REMASTER", 3 "TALVEN"
extern int automap_smooth;        // anti-aliased lines
extern int automap_thick;         // 0 one pixel, 1..5 disc radius, 6 vid_resolution / 2
extern int automap_square;        // map y squeezed by 5/6 with aspect correction
extern int automap_secrets;       // 0 off, 1 found secrets, 2 every secret
extern int automap_blink;         // locked doors and keys blink
extern int automap_rotate;        // the map turns with the player
extern int automap_overlay;       // drawn over the 3D view instead of replacing it
extern int automap_shading;       // 0..12: darkening of the view under the overlay
extern int automap_mouse_pan;     // the mouse pans the map while not following
extern int automap_mini;          // the minimap is shown while the map is closed
extern int automap_mini_size;     // 1..7 size preset
extern int automap_mini_thick;    // line thickness of the minimap, as automap_thick
extern int automap_mini_shading;  // 0..12 darkening, 13 black
extern int automap_mini_zoom;     // 0 the full map's scale, 1 the whole level

// ---- State ----

extern int32_t automapactive;    // the map is open
extern int32_t am_followplayer;  // the window stays centred on the player
extern int32_t am_grid;          // the block grid is drawn
// The map cheat's reveal level, qvgo_cheating (1 every line, 2 every thing
// as well), is kept with the cheats: st_cheat.h.
// Rotation of the map, set every frame while rotating.
extern angle_t mapangle;

// Numbered marks (a mark whose x is -1 is empty); capacity markpointnum_max.
extern mappoint_t *markpoints;
extern int32_t markpointnum;
extern int32_t markpointnum_max;

// ---- Operations ----

// Start-up, and again after every palette-related option change: the
// colour remap and the mark digits (a missing lump is fatal).
void AM_Init();
// Level set-up: the full-map frame, the line drawer, the level's bounds and
// scale limits; with keep_scale 1 the scale follows a frame-height change.
void AM_LevelInit(int keep_scale);
// Opens the map centred on the display player.
void AM_initVariables();
// Opens the map, setting it up first when the level changed.
void AM_Start();
// Closes the map.
void AM_Close();
// Per-tic state while the map is open.
void AM_Ticker();
// The automap's keys, mouse and gamepad button; true when consumed.
bool AM_HandleEvent(const event_t *ev);
// Key panning step and the clamp of the window centre to the level.
void AM_changeWindowLoc();
// Centres the window on a world point.
void AM_SetMapCenter(fixed_t x, fixed_t y);
// Rotation and square aspect of a map point, in place.
void AM_transformPoint(mappoint_t *point);

// The full map, every frame while it is open.
void AM_Drawer();
// The level name at the bottom left.
void AM_LevelNameDrawer();
// The minimap, every frame while the map is closed and automap_mini is on.
void AM_MiniDrawer();

// Draws a line shape given around its centre: scaled (scale 0: not),
// turned by angle (plus mapangle while rotating), squeezed in the square
// aspect and moved to (x, y).
void AM_drawLineCharacter(const mapline_t *lines, int count, fixed_t scale, angle_t angle,
                          int colour, int64_t x, int64_t y);

// ---- Save games ----

// Resizes the mark array to exactly n entries (n >= 0); markpointnum = n.
void AM_ResizeMarks(int32_t n);
// After scale_mtof was set from a save: its inverse, and while the map is
// open the window size and far corner.
void AM_RestoreScale();
