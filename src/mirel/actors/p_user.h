// The player think: movement, view height and pitch, jumping, flying,
// artifacts, weapon change, use, special floors, power-ups, and the death
// think; with the routines other modules share (thrust, view height).
// Depends on: the player and map-object records.
#pragma once

#include <cstdint>

#include "m_fixed.h"
#include "tables.h"

struct player_t;

// Set by the player think: the body stands on its floor or on an object.
extern bool onground;
// The torch flicker of the console player: target light map and step.
extern int32_t newtorch;
extern int32_t newtorchdelta;

// One tic of one player.
void P_PlayerThink(player_t *player);
// Pushes the player's body along angle.
void P_Thrust(player_t *player, angle_t angle, fixed_t move);
// Walking bob and eye height of a player.
void P_CalcHeight(player_t *player);
