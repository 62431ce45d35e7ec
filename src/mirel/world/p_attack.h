// Traces along a line from a map object: the auto-aim trace that finds
// the first shootable thing inside a vertical slope window, the hitscan
// attack that puffs on walls and damages things, and the puzzle-item
// trace that looks for a line or thing accepting a used puzzle item.
// Depends on: fixed point and angles, the map utilities, the map objects.
#pragma once

#include <cstdint>

#include "m_fixed.h"
#include "tables.h"

struct mobj_t;
struct player_t;

// The thing the last aim found, or null (defined with the missile code).
extern mobj_t *linetarget;

// The slope to the first shootable thing along angle within distance (0
// when none); sets linetarget.
fixed_t P_AimLineAttack(mobj_t *thing, angle_t angle, fixed_t distance);
// A hitscan shot: the first thing hit takes damage (with a puff of
// PuffType), a wall gets a puff, shot-activated lines on the way run.
void P_LineAttack(mobj_t *thing, angle_t angle, fixed_t distance, fixed_t slope, int32_t damage);
// Offers puzzle item artifact (16..32) to the line or thing 64 units
// ahead of the player; true when one accepted it.
bool P_PuzzleItemTrace(player_t *player, int32_t artifact);
