// Small routines the monster species share: damage dice, the push, the
// seeking turn, raw offsets of a fresh effect, the launch check of a
// missile spawned by hand, and starting a script the level must have.
// Depends on: the map-object record, fixed point and angles.
#pragma once

#include <cstdint>

#include "m_fixed.h"
#include "tables.h"

struct mobj_t;

// n dice: n * (1 + (P_Random() & 7)), one draw.
int32_t P_Dice(int32_t n);
// momx, momy gain strength along angle (nothing in freeze mode).
void P_MonsterPush(mobj_t *mo, angle_t angle, fixed_t strength);
// Turns mo's angle towards the angle aim: the shorter way round, halved
// and limited to turn_max when it exceeds threshold.
void P_TurnTowards(mobj_t *mo, angle_t aim, angle_t threshold, angle_t turn_max);
// The seeking turn towards target: the turn above, the type's speed along
// the new angle and, when the heights do not overlap, a vertical speed
// towards the target's middle height.
void P_SeekTurn(mobj_t *mo, mobj_t *target, angle_t threshold, angle_t turn_max);
// Moves a thing just spawned by (dx, dy, dz), relinked where it lands.
void P_OffsetMobj(mobj_t *mo, fixed_t dx, fixed_t dy, fixed_t dz);
// A missile's first half step; false (and the missile exploded) when it
// does not fit there.
bool P_LaunchCheck(mobj_t *missile);
// Starts a script of the current map with no arguments, activated by
// activator; a script the map lacks is fatal.
void P_StartRequiredScript(int32_t number, mobj_t *activator);
// The side of a wyvern's or spirit's turn: the angle from a to b taken
// the shorter way round, as a positive amount and a direction (true: up).
angle_t P_AngleDelta(angle_t from, angle_t to, bool *up);

// The weave of the last boss's spirits (and of the holy spirits): a random
// step along both weave phases kept in special2.
void A_KSpiritWeave(mobj_t *actor);
