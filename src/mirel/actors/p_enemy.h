// The behaviour all monsters share: looking for players, chasing, the
// eight-direction walk and its choice of directions, melee and missile
// range tests, facing the target, and noise spreading through sectors.
// Depends on: the map-object record.
#pragma once

#include <cstdint>

struct mobj_t;
struct sector_t;

// The map object whose noise is being spread.
extern mobj_t *soundtarget;

// True when a new target was set; all_around looks behind the monster too.
bool P_LookForPlayers(mobj_t *actor, bool all_around);
bool P_CheckMeleeRange(mobj_t *actor);
bool P_CheckMissileRange(mobj_t *actor);
// One step in the monster's direction; true when it moved (or floated, was
// blasted, or a line on its way accepted its use).
bool P_Move(mobj_t *actor);
// Picks and walks a new direction towards the target.
void P_NewChaseDir(mobj_t *actor);
// Spreads a noise made by target from the sector of emitter.
void P_NoiseAlert(mobj_t *target, mobj_t *emitter);
void P_RecursiveSound(sector_t *sector, int blocks);
