// Pain, death, corpses, freezing, explosions and morphed monsters: the
// routines of the death module that other modules call (its state actions
// are declared in p_action.h).
// Depends on: the map-object record.
#pragma once

#include <cstdint>

struct mobj_t;

// The last player bodies; the count of bodies queued is bodyqueslot
// (p_setup.h).
constexpr int BODYQUESIZE = 32;
extern mobj_t *bodyque[BODYQUESIZE];

// Called when a removed object is freed: its corpse-queue and body-queue
// slots are emptied, so that a wrapped queue never removes it again.
void P_ForgetQueuedCorpse(const mobj_t *mobj);

// Hurts every shootable thing within distance map units of spot (the
// exploding object) by damage scaled down with distance, crediting source;
// damage_source false spares the source.
void P_RadiusAttack(mobj_t *spot, mobj_t *source, int32_t damage, int32_t distance, bool damage_source);

// Turns a pig monster back into the monster it was (its type in special2)
// when it fits there; false while it stays a pig. Callers count special1
// down by tics and call this once it reaches 0.
bool P_UpdateMorphedMonster(mobj_t *actor, int32_t tics);
