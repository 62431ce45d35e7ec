// Attacks, aiming and use: traces through the map that find the first
// shootable object in a vertical window (auto-aim, and its display-only
// form that fills the aimed-target widget), hitscan shots and melee blows
// that end in a puff or blood and trigger shot-activated lines, explosions
// that hurt every object in sight within their radius, and the use trace
// that activates the first special line ahead of a player or grunts at a
// wall. Also the look slope that aiming uses when auto-aim is off.
// Depends on: path traversal and blockmap (p_maputl), map objects, line of
// sight, damage, line specials, the renderer's field of view, game sound,
// patch strings and the game core's globals.
#pragma once

#include <cstdint>

#include "m_fixed.h"
#include "p_world.h"
#include "tables.h"

struct intercept_t;
struct mobj_t;
struct player_t;

// ---- Ranges and windows ----

// Half height of the aim window as a slope: 100/160 in 16.16.
constexpr fixed_t AIMSLOPE_LIMIT = 40960;
// Reach of the use key.
constexpr fixed_t USERANGE = 64 * FRACUNIT;

// ---- State of the last aim, shot, explosion or use ----
// Each operation sets the ones it uses before its traversal; the callbacks
// below read them.

extern mobj_t *shootthing;   // object that aims or shoots
extern fixed_t shootz;       // height the trace starts from
extern fixed_t attackrange;  // length of the trace; MELEERANGE for melee
extern fixed_t aimslope;     // slope of the shot (rise per unit, 16.16)
extern int32_t la_damage;    // damage of the current shot; 0 hurts nothing
// Object found by the last aim, null when none. Valid until the next aim.
extern mobj_t *linetarget;
// Vertical window of the aim, narrowed by openings; the sight check uses
// the same two values for its own window.
extern fixed_t topslope;
extern fixed_t bottomslope;
extern mobj_t *usething;     // object using lines
extern mobj_t *bombspot;     // centre of the current explosion
extern mobj_t *bombsource;   // who is blamed for it
extern int32_t bombdamage;   // its damage at the centre

// ---- Aiming ----

// Slope toward the first shootable object along angle within distance (0
// when none); sets linetarget. A null source aims from the map origin.
// display_only marks the aim of the aimed-target widget: it fills the
// display player's aim_target_* record and ends quietly where the classic
// intercept table would overflow.
fixed_t P_AimLineAttack(mobj_t *source, angle_t angle, fixed_t distance,
                        int32_t display_only);
int32_t PTR_AimTraverse(intercept_t *in);

// Vertical slope of the player's look direction, corrected for the field
// of view (used when auto-aim is off or finds nothing).
fixed_t P_PlayerLookSlope(const player_t *player);

// ---- Hitscan and melee ----

// A shot along angle and slope over distance: the first object hit bleeds
// (or gets a puff) and takes damage; a wall gets a puff; lines with
// specials on the way are given to the shot-line activation.
void P_LineAttack(mobj_t *source, angle_t angle, fixed_t distance, fixed_t slope,
                  int32_t damage);
int32_t PTR_ShootTraverse(intercept_t *in);

// ---- Explosions ----

// Damages every shootable object within damage units (box distance) of
// spot that can see it, by damage minus the distance. The largest monsters
// (spider mastermind, cyberdemon) are immune.
void P_RadiusAttack(mobj_t *spot, mobj_t *source, int32_t damage);
int32_t PIT_RadiusAttack(mobj_t *thing);

// ---- Use ----

// The use action of a body: activates the first special line within
// USERANGE ahead, or grunts when a wall is in the way.
void P_UseLinesAhead(mobj_t *body);
int32_t PTR_UseTraverse(intercept_t *in);
int32_t PTR_NoWayTraverse(intercept_t *in);
// 1 when the line blocks usething (so that a refused special grunts).
int32_t PTR_NoWayAudible(line_t *line);
