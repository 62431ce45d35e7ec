// The automap.
//
// Stand-in until the automap is written: it never opens, so it draws
// nothing and consumes no input; the state the game core and saves touch
// exists with its defaults.
// Depends on: nothing.
#pragma once

#include <cstdint>

#include "i_input.h"
#include "m_fixed.h"
#include "p_game.h"

// ---- Configuration ----

extern int automap_scheme;
extern int automap_smooth;
extern int automap_thick;
extern int automap_square;
extern int automap_secrets;
extern int automap_blink;
extern int automap_rotate;
extern int automap_overlay;     // drawn over the 3D view instead of replacing it
extern int automap_shading;
extern int automap_mouse_pan;   // the mouse pans the open map
extern int automap_mini;        // the minimap is shown while the automap is closed
extern int automap_mini_size;
extern int automap_mini_thick;
extern int automap_mini_shading;
extern int automap_mini_zoom;

// ---- State ----

// automapactive (the automap is shown) and AM_CloseMap, which the play code
// uses too: p_game.h, included above.
extern int32_t am_followplayer;  // the view follows the player
extern int32_t markpointnum;     // marks placed

void AM_Init();
// The automap's level set-up.
void AM_LevelInit(int reinit);
// Opens the automap centred on the display player.
void AM_initVariables();
// Centres the map window on a world point (the "next" cheats).
void AM_SetMapCenter(fixed_t x, fixed_t y);
// Per-tic animation while the automap is open.
void AM_Ticker();
// The automap keys and, while it is open, mouse panning; true when used.
bool AM_Responder(const event_t *ev);
void AM_Drawer();
void AM_LevelNameDrawer();
