// The weapon sprites of a player: the weapon in hand and its flash.
// Depends on: the player record.
#pragma once

#include <cstdint>

struct player_t;

// Puts the weapon sprite of a newly spawned player in the raise state of
// the ready weapon (raise_state >= 0 overrides it); the flash is off.
void P_SetupPsprites(player_t *player, int32_t raise_state);
// One tic of both weapon sprites.
void P_MovePsprites(player_t *player);
// Sets a weapon sprite slot to a state without running actions, following
// zero-tic states; state 0 turns the slot off.
void P_SetPspriteNF(player_t *player, int position, int32_t state);
