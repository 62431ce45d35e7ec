// Monsters: how they hear and see players, follow them through the level
// in eight compass directions (opening doors on the way) and choose between
// melee and ranged attacks; the scratch the monster actions share, and the
// boss brain's list of spawn targets. The action routines themselves are
// declared in p_action.h.
// Depends on: map objects, movement and collision, line of sight, line
// specials, the plane geometry (p_geom), game sound, the random streams
// and the game core's globals.
#pragma once

#include <cstdint>

#include "m_fixed.h"
#include "p_world.h"
#include "tables.h"

struct mobj_t;

// ---- Chase directions (movedir) ----

enum : int32_t
{
    DI_EAST,
    DI_NORTHEAST,
    DI_NORTH,
    DI_NORTHWEST,
    DI_WEST,
    DI_SOUTHWEST,
    DI_SOUTH,
    DI_SOUTHEAST,
    DI_NODIR,
    NUMDIRS,
};

// One step of speed 1 along each direction 0..7 (47000, not 46341, on the
// diagonals: monsters walk a little faster diagonally).
extern const fixed_t xspeed[8];
extern const fixed_t yspeed[8];

// ---- Hearing ----

// The object whose noise is being spread.
extern mobj_t *soundtarget;

// A player's shot: marks every sector the noise reaches from the emitter's
// sector with target as its sound target.
void P_NoiseAlert(mobj_t *target, mobj_t *emitter);

// Marks the sector and spreads the noise through the openings of its
// two-sided lines; blocks counts the sound-blocking lines crossed (0 or 1),
// and noise never crosses a second one.
void P_RecursiveSound(sector_t *sector, int32_t blocks);

// The no-target cheat (flags: the player's new cheat flags): when it is on,
// every object forgets players as targets and tracer targets and every
// sector forgets what it heard.
void P_ForgetPlayer(int32_t cheat_flags);

// ---- Seeing and deciding ----

// Examines at most two players in the game from last_look on and makes the
// first live, visible one the target. Without all_around a player behind
// the actor is seen only within melee range.
bool P_LookForPlayers(mobj_t *actor, bool all_around);

// True when the target is within melee reach and in sight.
bool P_CheckMeleeRange(mobj_t *actor);

// True when a ranged attack should start now (distance, sight, reaction
// time and one simulation draw).
bool P_CheckMissileRange(mobj_t *actor);

// ---- Walking ----

// One step along movedir. True when the actor moved, rose or sank, or used
// a door line that blocked it.
bool P_Move(mobj_t *actor);

// Chooses and tries a new direction toward the target; movedir becomes
// DI_NODIR when no direction works. Fatal without a target.
void P_NewChaseDir(mobj_t *actor);

// ---- Sounds ----

// Starts a monster's sight or death sound from it; the two largest
// monsters are heard everywhere at full volume.
void P_StartMonsterSound(mobj_t *actor, int sound);

// ---- The boss brain ----

// Forgets the spawn targets the brain found; the level start runs it so
// that a spawner never spits at objects of a previous level.
void P_ClearBrainTargets();
