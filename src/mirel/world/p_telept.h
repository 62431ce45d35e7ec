// Teleporters and the specials that put things into the map at map spots:
// moving a thing to a place with a new facing (with or without teleport
// fog), the teleport specials that pick a landing spot by thing id, and the
// spawning of projectiles and things at every spot with a thing id.
// Every random draw here is part of demo and network synchronisation.
// Depends on: the world records, the thing-id list, position checks and
// moves, the actors (spawning, removal, explosions), sound, terrain.
#pragma once

#include <cstdint>

#include "m_fixed.h"
#include "tables.h"

struct mobj_t;

// Moves thing to (x, y) facing angle; false when it could not be placed.
bool P_Teleport(mobj_t *thing, fixed_t x, fixed_t y, angle_t angle, bool useFog);
// Specials 70 and 71: to a random spot with thing id tid.
bool EV_Teleport(int tid, mobj_t *thing, bool useFog);
// Specials 134 and 136: args[0] spots, args[1] script thing type, args[2]
// direction, args[3] speed, args[4] vertical speed.
bool EV_ThingProjectile(const uint8_t *args, bool gravity);
// Specials 135 and 137: args[0] spots, args[1] script thing type, args[2]
// facing.
bool EV_ThingSpawn(const uint8_t *args, bool fog);
