// The weapon sprites of a player: the weapon in hand and its flash.
// Depends on: the player record.
#pragma once

#include <cstdint>

#include "d_player.h"

// Mana kinds of a weapon: blue, green, both, none.
enum manatype_t : int32_t
{
    MANA_1 = 0,
    MANA_2 = 1,
    MANA_BOTH = 3,
    MANA_NONE = 4,
};

// One weapon of one class: its mana kind and the states of its sprite.
struct weaponinfo_t
{
    int32_t mana;
    int32_t upstate;       // raise
    int32_t downstate;     // lower
    int32_t readystate;
    int32_t atkstate;
    int32_t holdatkstate;  // while refire is set
    int32_t flashstate;
};

// Per weapon number and class (fighter, cleric, mage, pig, empty).
extern const weaponinfo_t WeaponInfo[NUMWEAPONS][NUMCLASSES];

// Puts the weapon sprite of a newly spawned player in the raise state of
// the ready weapon (raise_state >= 0 overrides it); the flash is off.
void P_SetupPsprites(player_t *player, int32_t raise_state);
// One tic of both weapon sprites.
void P_MovePsprites(player_t *player);
// Sets a weapon sprite slot to a state without running actions, following
// zero-tic states; state 0 turns the slot off.
void P_SetPspriteNF(player_t *player, int position, int32_t state);
// Sets a weapon sprite slot to a state, running each state's action and
// following zero-tic states; state 0 turns the slot off.
void P_SetPsprite(player_t *player, int position, int32_t state);
