// The Mirel automap: its settings, its state (shown, following, grid,
// reveal level, the level's bounds and scale limits, the colour
// animation, marks, highlight), the start-up pictures, opening and
// closing, the controls (keys, mouse, gamepad toggle), the per-frame window
// update, the per-tic animation, what a saved game keeps, and the drawing
// of the full map and the minimap. The window, the frame and the scale are
// the shared line drawers' (am_lines.h).
// Depends on: the shared line drawers, the world records, the player
// records, the game flow, the controls, the message slot, the lump
// directory, the 2D drawer.
#pragma once

#include <cstdint>

#include "am_connect.h"
#include "am_lines.h"
#include "tables.h"

struct player_t;
struct sector_t;
struct line_t;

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

// ---- Controls and the window ----

struct event_t;
// Offers an event to the automap (keys, mouse, gamepad toggle); true when
// the automap took it.
bool AM_Responder(const event_t *ev);
// The start of every full-map frame: follow, zoom, key pan, mouse pan.
void AM_UpdateWindow();
// Rotates (while rotating) and squeezes (square aspect) a map point about
// mapcenter, for drawing.
void AM_transformPoint(mappoint_t *point);
// A map coordinate snapped to the frame-pixel grid at resolution 1, where
// a window between pixels would make the map shimmer.
int64_t AM_SnapToPixel(int64_t c);

extern mappoint_t mapcenter;      // rotation centre
extern int mini_use_static_mapangle;
extern int bigstate;              // full zoom is on
extern player_t *amplr;           // the display player while the map is up

// Marks: positions in map units, numbered from 0; x == -1 is an empty slot.
extern mappoint_t *markpoints;
extern int32_t markpointnum;
extern int32_t markpointnum_max;
// Forgets every mark (a new game).
void AM_ClearMarks();

// The highlight: the tag of the selection, the window centre of the last
// press, the selected sector or line, and connectors in world units.
struct am_highlight_t
{
    int32_t tag;
    mappoint_t point;
    sector_t *sector;
    line_t *line;
    am_connectors_t links;
};
extern am_highlight_t highlight;

// ---- Hub save ----

// What a saved game keeps of the automap. marks points at count marks;
// the record filled by AM_SaveState points into the automap's own array
// (valid until the marks change).
struct am_savestate_t
{
    int32_t active;
    int32_t follow;
    int64_t m_x;
    int64_t m_y;
    int32_t scale_mtof;
    angle_t mapangle;
    int32_t grid;
    int32_t markcount;
    const mappoint_t *marks;
};
void AM_SaveState(am_savestate_t *state);
// Puts a saved state back: the window corner, the scale (also applied,
// clamped, at the next start), the marks (a negative count is none), and
// opens the automap when it was open.
void AM_RestoreState(const am_savestate_t *state);

// ---- Drawing ----

// The full automap; the level name; the minimap in the view's top-right
// corner (the frame display calls it while the automap is closed). The
// map's clock and the level name are left out while a menu page or prompt
// is shown.
void AM_Drawer();
void AM_LevelNameDrawer();
void AM_MiniDrawer();
// The layers, shared by the full map and the minimap.
void AM_drawGrid();
void AM_drawWalls();
void AM_drawPlayers();
void AM_drawThings();
void AM_drawMarks();
// The level memory of the minimap (a new level re-initialises it).
extern int mini_lastlevel;
extern int mini_lastepisode;
