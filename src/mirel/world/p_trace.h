// Traces that look along a line from a map object: the auto-aim, which
// finds the first shootable thing inside a vertical slope window; the same
// aim run every tic for the display player's target display; the hitscan
// attack, which puffs on walls, bleeds and hurts things and sets off impact
// lines; the use trace that works the special line in front of a player;
// and the puzzle-item trace that finds the line or thing accepting a used
// puzzle item.
// Depends on: the path traversal, line openings, line activation, the
// script starts, the map objects (puffs, blood, damage), sound.
#pragma once

#include <cstdint>

#include "m_fixed.h"
#include "tables.h"

struct mobj_t;
struct player_t;

// The thing the last aim found, or null.
extern mobj_t *linetarget;

// Aims from t along angle up to distance: the slope to the first shootable
// thing in the window (linetarget set), else 0.
fixed_t P_AimLineAttack(mobj_t *t1, angle_t angle, fixed_t distance);
// The display player's aim of the target display (2048 units straight
// ahead), which fills the player's target record. The thing found, or null.
mobj_t *P_TargetTrace(mobj_t *mo);
// A hitscan of damage along angle and slope up to distance; the puff type
// is PuffType.
void P_LineAttack(mobj_t *t1, angle_t angle, fixed_t distance, fixed_t slope, int32_t damage);
// The use key: the special line up to 64 units in front of the player.
void P_UseTrace(player_t *player);
// A puzzle item (artifact 16 to 32) used: true when a line or thing of
// special 129 in front of the player took it.
bool P_PuzzleItemTrace(player_t *player, int32_t artifact);
