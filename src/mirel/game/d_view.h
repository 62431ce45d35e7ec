// What the game core gives the 3D view each frame: the tic fraction of an
// uncapped frame, the extra view angle, whether a screen wipe runs, the
// console player's local turning not yet in a tic, and the free spectator
// camera with its previous-frame copies. Kept apart from the frame display
// and the tic commands, which write them, so that the renderer, the
// automap and the player code read them without those modules' headers.
// Depends on: fixed point and angles.
#pragma once

#include <cstdint>

#include "m_fixed.h"
#include "p_game.h"
#include "tables.h"

// 16.16 fraction of the current tic at an uncapped frame rate (0..65535).
extern fixed_t fractionaltic;
// Extra angle added to the view; no weapon sprites while it is nonzero.
extern angle_t viewangleoffset;
// A screen wipe is running: the view is not interpolated.
extern int32_t do_wipe;

// The console player's turning (localview) and the spectator camera's
// place and angle, which the player think keeps: p_game.h, included above.

// The free spectator camera's pitch and the copies of the view of the
// previous frame, which the renderer writes.
extern int32_t XOM_camera_lookdir;  // eighths, -880..720
extern fixed_t XOM_camera_oldx;
extern fixed_t XOM_camera_oldy;
extern fixed_t XOM_camera_oldz;
extern angle_t XOM_camera_oldang;
extern int32_t XOM_camera_oldlookdir;
