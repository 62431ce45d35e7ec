// Player weapons and weapon sprites: the two sprite state machines every
// player carries (the weapon and its muzzle flash), their per-tic advance
// with bobbing and the weapon-alignment option, the raise / ready / fire /
// refire / lower cycle, the automatic weapon switch when ammunition runs
// out, the vertical aim of hitscan weapons. The weapon action routines
// themselves are declared in p_action.h.
// Depends on: the game tables, map objects, aiming and hitscan, monster
// hearing, damage, game sound and the game core's globals.
#pragma once

#include <cstdint>

#include "d_player.h"
#include "m_fixed.h"

struct mobj_t;

// Weapon sprite positions in the 320x200 weapon space.
constexpr fixed_t WEAPONTOP = 32 * FRACUNIT;      // fully raised
constexpr fixed_t WEAPONBOTTOM = 128 * FRACUNIT;  // fully lowered
constexpr fixed_t WEAPONSPEED = 6 * FRACUNIT;     // raise and lower per tic
constexpr fixed_t WEAPONCENTRE = FRACUNIT;        // resting x

// Configuration "phys_weapon_alignment": 0 original, 1 bobbing, 2 centred,
// 3 improved, 4 improved bobbing, 5 improved centred.
extern int phys_weapon_alignment;

// Scale of the improved bob: eases between half (walking) and full
// (running). Cosmetic only.
extern fixed_t bob_scale;

// Enters the weapon sprite at position into state n and runs through its
// zero-tic states, calling their actions; n 0 turns the sprite off. A
// chain of zero-tic states that does not end (only possible with patched
// tables) is fatal.
void P_SetPsprite(player_t *player, int position, int32_t n);

// Per-tic advance of both sprites with bob and alignment (tic driver).
void P_MovePsprites(player_t *player);

// True when the ready weapon has ammunition for one shot; otherwise picks
// another weapon, starts lowering the ready one and returns false.
bool P_CheckAmmo(player_t *player);

// Sets bulletslope for a hitscan shot of the player's body.
void P_BulletSlope(mobj_t *mobj);

// Brings the pending weapon (or, with none pending, the ready one) up from
// the bottom.
void P_RaisePendingWeapon(player_t *player);

// At death: the ready weapon goes down and stays there.
void P_LowerWeaponOnDeath(player_t *player);

// Starts an attack with the ready weapon when it has ammunition.
void P_FireReadyWeapon(player_t *player);

// The ammunition counter of an ammunition type. Types 0..3 are the four
// counts; types 4..7, reachable only through patched weapon tables, are the
// four maxima that follow them in the player record, as on the classic
// machines. Any other type has no counter (null): such a weapon needs none.
int32_t *P_AmmoCounter(player_t *player, int32_t ammo_type);
