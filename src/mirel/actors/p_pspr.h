// The weapon sprites of a player (the weapon in hand and its flash) and
// the weapon framework: the class weapon tables, setting and advancing the
// sprite states with the bob and its alignment options, firing, the mana
// check with its automatic weapon switch, and the small routines the class
// weapons share (auto-aim turn, push, seeking turn).
// Depends on: the player record, the game tables.
#pragma once

#include <cstdint>

#include "d_player.h"
#include "m_fixed.h"
#include "tables.h"

struct mobj_t;

// Mana kinds of the weapon table.
enum manatype_t : int32_t
{
    MANA_1 = 0,  // blue
    MANA_2 = 1,  // green
    MANA_BOTH = 3,
    MANA_NONE = 4,
};

// One weapon of one class: its mana kind and state numbers.
struct weaponinfo_t
{
    int32_t mana;
    int32_t upstate;
    int32_t downstate;
    int32_t readystate;
    int32_t atkstate;
    int32_t holdatkstate;  // while refire is non-zero
    int32_t flashstate;
};

// [weapon][class]: fighter, cleric, mage, pig, empty.
extern const weaponinfo_t WeaponInfo[NUMWEAPONS][NUMCLASSES];
// Mana spent per shot, [class][weapon].
extern const int32_t WeaponManaUse[NUMCLASSES][NUMWEAPONS];

// Raised and lowered heights of the weapon sprite, and its speed.
constexpr fixed_t WEAPONTOP = 32 * FRACUNIT;
constexpr fixed_t WEAPONBOTTOM = 128 * FRACUNIT;
constexpr fixed_t LOWERSPEED = 6 * FRACUNIT;
constexpr fixed_t RAISESPEED = 6 * FRACUNIT;

// The fighter's axe glowing while blue mana lasts.
constexpr int32_t S_FAXEUP_G_STATE = 1032;
constexpr int32_t S_FAXEREADY_G_STATE = 1025;
constexpr int32_t S_FAXEATK_G_STATE = 1033;

// The improved bob's walking or running scale, kept between tics.
extern fixed_t bob_scale;

// Puts the weapon sprite of a newly spawned player in the raise state of
// the ready weapon (raise_state >= 0 overrides it); the flash is off.
void P_SetupPsprites(player_t *player, int32_t raise_state);
// One tic of both weapon sprites, with the draw offsets.
void P_MovePsprites(player_t *player);
// Sets a sprite slot to a state and runs the actions of the states it
// passes (zero-tic states run through); state 0 turns the slot off.
void P_SetPsprite(player_t *player, int position, int32_t state);
// The same without running actions.
void P_SetPspriteNF(player_t *player, int position, int32_t state);
// True for the states a weapon sprite can be in (those the weapon table
// names, the ones weapon actions jump to, and all they lead to); no map
// object uses them.
bool P_IsWeaponState(int32_t state);
// True when the ready weapon has its mana; otherwise picks the best
// affordable weapon, starts lowering and returns false.
bool P_CheckMana(player_t *player);
// Fires the ready weapon when its mana allows.
void P_FireWeapon(player_t *player);
// Turns a player's body toward linetarget by at most 5 degrees.
void AdjustPlayerAngle(mobj_t *pmo);
// Pushes thing by strength along angle (not while freeze mode is on).
void P_PushAlong(mobj_t *thing, angle_t angle, fixed_t strength);
// A seeking missile's turn toward target: a turn above thresh is halved
// and limited to turn_max; the speed follows the new angle and, with
// aim_height, the vertical speed aims at the target when the heights do
// not overlap.
void P_SeekTurn(mobj_t *actor, mobj_t *target, angle_t thresh, angle_t turn_max, bool aim_height = true);
// The holy spirits' weave: a random sideways and vertical wobble.
void CHolyWeave(mobj_t *actor);
