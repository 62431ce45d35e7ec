// Mirel tic commands: the movement tables per player class and the command
// builder the tic loop calls. The builder is a stand-in so far: commands
// stay empty.
// Depends on: the tic loop's command record.
#pragma once

#include <cstdint>

#include "d_ticcmd.h"

// Per class (fighter, cleric, mage, pig, and an all-zero fifth column):
// the walking and running speeds.
constexpr int NUM_MOVE_CLASSES = 5;
extern const int forwardmove[NUM_MOVE_CLASSES][2];
extern const int sidemove_original[NUM_MOVE_CLASSES][2];
// The strafe table in use: sidemove_original, or forwardmove itself with
// automatic fast strafing.
extern const int (*sidemove)[2];

// Turning travels in steps of 256 (a classic recording is being made
// somewhere in the game).
extern int32_t lowres_turn;

// Fills the local player's command for tic maketic (the tic loop's
// BuildTiccmd).
void G_BuildTiccmd(ticcmd_t *cmd, int maketic);
