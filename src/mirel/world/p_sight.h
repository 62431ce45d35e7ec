// Line of sight between two map objects: the reject table first, then a
// walk of the block map along the sight line that stops at any crossed
// one-sided line and narrows a vertical window at every opening, nearest
// first. Things never block sight.
// Depends on: the world's tables, the block map and reject table, the map
// utilities (trace, intercepts, side tests), the line opening.
#pragma once

#include "m_fixed.h"

struct mobj_t;

// Eye height of the looker in the last check, and the window of slopes
// (shared with the aiming code).
extern fixed_t sightzstart;
extern fixed_t topslope;
extern fixed_t bottomslope;

// True when t1 can see t2. Changes only validcount, the trace, the
// intercept list and the slope window.
bool P_CheckSight(mobj_t *t1, mobj_t *t2);
