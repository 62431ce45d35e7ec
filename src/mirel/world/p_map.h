// Position checks and moves of map objects: whether a thing may stand at a
// position (its contact rules against other things: charging, blasted
// bodies, missiles of every kind, pushing, pickups; and against lines:
// walls, blocking lines, openings, special lines), the move with its step,
// ceiling, drop-off, flight and floor-flat rules and the crossing of
// special lines, and the teleport placement that kills what stands in the
// way. The order of tests and of random draws is part of the simulation.
// Depends on: the map utilities, the world's tables, the map objects, the
// line specials (activation), pickups, the terrain table, sound.
#pragma once

#include <cstdint>

#include "m_fixed.h"
#include "p_world.h"

struct mobj_t;

// Scratch state of the current check, valid until the next one.
extern mobj_t *tmthing;
extern int32_t tmflags;
extern fixed_t tmx;
extern fixed_t tmy;
extern fixed_t tmbbox[4];
extern fixed_t tmfloorz;    // highest floor met
extern fixed_t tmceilingz;  // lowest ceiling met
extern fixed_t tmdropoffz;  // lowest floor met
extern int32_t tmfloorpic;  // flat of the last floor an opening chose
extern line_t *ceilingline;  // the line that lowered tmceilingz last
// The last thing the contact rules looked at; a check that failed on a
// line leaves null.
extern mobj_t *BlockingMobj;
extern bool floatok;  // set by P_TryMove once the height fit is known

// The special lines the box touched, in touching order. Room for 8: more
// are not recorded.
constexpr int MAXSPECIALCROSS = 8;
extern line_t *spechit[MAXSPECIALCROSS];
extern int32_t numspechit;

// The opening of the last line given to P_LineOpening.
extern fixed_t opentop;
extern fixed_t openbottom;
extern fixed_t openrange;
extern fixed_t lowfloor;

// Activation kinds passed to P_ActivateLine.
constexpr int SPAC_CROSS = 0;
constexpr int SPAC_USE = 1;
constexpr int SPAC_MCROSS = 2;
constexpr int SPAC_IMPACT = 3;
constexpr int SPAC_PUSH = 4;
constexpr int SPAC_PCROSS = 5;

// The height window of a two-sided line; a line without a back side gives
// openrange 0 and leaves the rest.
void P_LineOpening(const line_t *linedef);

// True when thing may stand at (x, y); leaves the scratch state above. On
// the way it may pick up, damage, push and activate lines.
bool P_CheckPosition(mobj_t *thing, fixed_t x, fixed_t y);
// Moves thing to (x, y) if it may go there; true when it moved.
bool P_TryMove(mobj_t *thing, fixed_t x, fixed_t y);
// Places thing at (x, y), killing shootable things in the way when it may;
// false (nothing moved) when one is in the way and it may not.
bool P_TeleportMove(mobj_t *thing, fixed_t x, fixed_t y);

// The contact rules of tmthing with one thing and one line (true = not
// blocking), for callers that walk cells themselves.
bool PIT_CheckThing(mobj_t *thing);
bool PIT_CheckLine(line_t *ld);

// A blood splatter for originator at a point, thrown at random.
void P_SpawnBloodSplatter(fixed_t x, fixed_t y, fixed_t z, mobj_t *originator);
