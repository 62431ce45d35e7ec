// Polyobjects: closed sets of wall segments that move and rotate as one
// body. Stand-in until polyobjects are built: a level has none yet, and
// the polyobject block links are empty.
// Depends on: the world types, the block map.
#pragma once

#include <cstdint>

#include "p_world.h"

// Builds every polyobject of the level from the things of lump (level
// set-up, after the things are spawned) and hangs them on the block
// links.
void PO_Init(int32_t lump);
