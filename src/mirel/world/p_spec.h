// Line specials: activating a line's special when a thing crosses, uses,
// pushes or hits it. Stand-in until the line specials are built: nothing
// is activated yet.
// Depends on: the world types.
#pragma once

#include "p_world.h"

struct mobj_t;

// Sets off line's special for thing on side of it by the activation kind
// (SPAC_*); true when the special acted.
bool P_ActivateLine(line_t *line, mobj_t *mo, int side, int activationType);
