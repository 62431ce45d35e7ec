// Movement routines between the actors' per-tic think and the position
// checks: the solid thing a thing that passes over and under others would
// stand on, the re-fitting and crushing of things near a sector whose
// floor or ceiling moved, wall sliding, wall bouncing and the corpse
// torque that lets bodies overhanging a ledge slide off it.
// Orders, constants and random draws are part of the simulation, except
// the torque, which never runs in demos or network games.
// Depends on: the position checks (p_map), the map utilities, the view
// geometry, the map objects, sound.
#pragma once

#include <cstdint>

#include "m_fixed.h"
#include "p_world.h"

struct mobj_t;
struct intercept_t;

// The thing found by the last P_CheckOnmobj.
extern mobj_t *onmobj;

// The solid thing that thing would stand on after one trial vertical
// move, or null; thing itself is left as it was.
mobj_t *P_CheckOnmobj(mobj_t *thing);
// One trial vertical move of thing (momentum, floating towards its
// target, flight bob, floor and ceiling), applied to thing itself.
void P_FakeZMovement(mobj_t *thing);

// Re-fits every thing near sector after its floor or ceiling moved;
// crunch is the crush damage (0 none), dealt every fourth tic. True when
// some shootable thing did not fit.
bool P_ChangeSector(sector_t *sector, int32_t crunch);
// The floor, ceiling and height of one thing at its place; true when it
// fits.
bool P_ThingHeightClip(mobj_t *thing);

// Slide state: the sliding thing, the fraction of the nearest blocking
// line found, and the move left after clipping against it.
extern mobj_t *slidemo;
extern fixed_t bestslidefrac;
extern fixed_t tmxmove;
extern fixed_t tmymove;

// Slides a thing whose move was blocked by a wall along it (stair-stepping
// when nothing is found).
void P_SlideAlongWall(mobj_t *mo);
// Bounces a floor-bouncing missile off the wall that blocked it.
void P_BounceWall(mobj_t *mo);
// The traversal callbacks of the two (lines only).
bool PTR_SlideTraverse(intercept_t *in);
bool PTR_BounceTraverse(intercept_t *in);
// Forgets the line of the last slide or bounce (level set-up): a bounce
// that finds no line of its own keeps its momentum.
void P_ClearSlideLine();

// One tic of corpse torque for thing. The caller runs it only outside
// demos and network games, with phys_torque on.
void P_TorqueStep(mobj_t *thing);
bool PIT_ApplyTorque(line_t *ld);
