// Movement and collision: whether an object fits at a position (with the
// impacts of charging skulls and missiles and the touching of pickups on
// the way), the move that follows with its step, ceiling and drop-off
// limits and the crossing of special lines, the teleport move that kills
// what stands in the way, a player's slide along walls, and the re-fitting
// of every object when a floor or ceiling moves. The checks leave their
// results in the globals below for the caller to read right after the call.
// Depends on: geometry, linking and traversal (p_maputl), the level and its
// blockmap, map objects, damage and pickups, line specials, game sound, the
// random streams, the command line and the game core's globals.
#pragma once

#include <cstdint>

#include "m_fixed.h"
#include "p_world.h"

struct mobj_t;
struct intercept_t;

// Highest step an object climbs, and the deepest drop it walks off.
constexpr fixed_t MAXSTEPHEIGHT = 24 * FRACUNIT;
constexpr fixed_t MAXDROPOFF = 24 * FRACUNIT;

// ---- Results of the last position check ----

extern mobj_t *tmthing;
extern int32_t tmflags;     // its flags when the check began
extern fixed_t tmx;
extern fixed_t tmy;
extern fixed_t tmbbox[4];   // BOXTOP ... of the object at (tmx, tmy)
extern fixed_t tmfloorz;    // highest floor touched
extern fixed_t tmceilingz;  // lowest ceiling touched
extern fixed_t tmdropoffz;  // lowest floor touched
extern line_t *ceilingline; // the line that set tmceilingz, or null

// Set by P_TryMove once the opening is tall enough for the object: a failed
// move with floatok set failed only because of the object's height, so a
// floating monster may climb or sink instead.
extern int32_t floatok;

// Special lines the last check touched: a growable array on the C heap,
// kept for the whole run.
extern line_t **spechit;
extern int32_t numspechit;
extern int32_t spechit_max;

// The current sector change: crush damage on, and something shootable
// did not fit.
extern int32_t crushchange;
extern int32_t nofit;

// State of the current wall slide.
extern mobj_t *slidemo;
extern line_t *bestslideline;
extern fixed_t bestslidefrac;
extern fixed_t tmxmove;
extern fixed_t tmymove;

// Configuration "aud_crushed_corpse": a corpse crushed to gibs makes a
// sound.
extern int aud_crushed_corpse;

// ---- Position checks and moves ----

// 1 when no object and no line blocks the object's box at (x, y). Floor
// and ceiling heights are only collected (P_TryMove tests them); pickups
// are touched and skull and missile impacts happen on the way.
int32_t P_CheckPosition(mobj_t *thing, fixed_t x, fixed_t y);
// Its callbacks: 1 = keep checking, 0 = blocked.
int32_t PIT_CheckThing(mobj_t *thing);
int32_t PIT_CheckLine(line_t *line);

// Moves the object to (x, y) when it fits there, crossing the special lines
// it passes; 1 when it moved.
int32_t P_TryMove(mobj_t *thing, fixed_t x, fixed_t y);

// Places the object at (x, y), killing shootable objects in the way when a
// player teleports (or on map 30); 1 when it was placed. Lines are not
// checked.
int32_t P_TeleportMove(mobj_t *thing, fixed_t x, fixed_t y);
int32_t PIT_StompThing(mobj_t *thing);

// A blocked player's slide along the wall it ran into.
void P_WallSlide(mobj_t *mo);
int32_t PTR_SlideTraverse(intercept_t *in);

// ---- Sector height changes ----

// Re-fits every object in the sector's blockmap cells after its floor or
// ceiling moved; corpses become gibs, dropped items vanish and, with crush
// set, shootable objects that do not fit are hurt every fourth tic. Returns
// nofit.
int32_t P_ChangeSector(sector_t *sector, int32_t crush);
int32_t PIT_ChangeSector(mobj_t *thing);
// Takes the floor and ceiling heights of the object's position, keeps it
// on its floor or under its ceiling; 1 when it fits between them.
int32_t P_FitThingHeight(mobj_t *thing);
