// Play-wide constants and the declarations the play modules share: map
// units and blockmap cell arithmetic, the visit stamp, the thinker list,
// the settings the simulation reads, and the routines of the movement,
// attack and weapon modules that map objects call.
// Depends on: fixed point, angles, the thinker header, the player record.
#pragma once

#include <cstdint>
#include <cstring>

#include "d_player.h"
#include "d_think.h"
#include "m_fixed.h"
#include "p_attack.h"
#include "p_blockwalk.h"
#include "p_world.h"
#include "tables.h"
#include "z_zone.h"

struct mobj_t;

// ---- Map units ----

constexpr fixed_t MAPUNIT = FRACUNIT;

// Blockmap cells are 128 units square (MAPBLOCKSIZE, MAPBLOCKSHIFT: the
// shared block walk).
constexpr int MAPBLOCKUNITS = 128;
constexpr fixed_t MAPBMASK = MAPBLOCKSIZE - 1;

// Largest radius of any object: searches widen their box by this much.
constexpr fixed_t MAXRADIUS = 32 * FRACUNIT;

// Spawn heights: on the floor, hanging from the ceiling.
constexpr fixed_t ONFLOORZ = INT32_MIN;
constexpr fixed_t ONCEILINGZ = INT32_MAX;

constexpr fixed_t VIEWHEIGHT = 41 * FRACUNIT;
constexpr fixed_t MISSILEHEIGHT = 32 * FRACUNIT;  // launch height above the feet
constexpr fixed_t MELEERANGE = 64 * FRACUNIT;
constexpr fixed_t AIMRANGE = 1024 * FRACUNIT;     // auto-aim of player weapons
constexpr fixed_t MISSILERANGE = 2048 * FRACUNIT;

// Entries of the deathmatch item-respawn ring.
constexpr int ITEMQUESIZE = 128;

// ---- Visit stamp ----

// Searches stamp lines, sectors and objects with this instead of clearing
// marks: a search increments it first, so an old stamp never matches.
extern int32_t validcount;

// ---- Thinker list ----

// Sentinel of the circular thinker list: prev is the last thinker, next
// the first.
extern thinker_t thinkercap;

// Empties the list (level start).
void P_ClearThinkers();
// Appends at the tail.
void P_LinkThinker(thinker_t *thinker);
// Marks a thinker removed; the tic driver unlinks and frees it on its next
// pass, so pointers to it stay valid for the rest of the tic.
void P_MarkThinkerRemoved(thinker_t *thinker);

// A zeroed record of a mover or light effect (T starts with its thinker_t
// member thinker) with the level-specials tag, appended to the list with
// the given think routine.
template <typename T>
T *P_NewSpecialThinker(think_t think)
{
    auto *record = static_cast<T *>(Z_Malloc(sizeof(T), PU_LEVSPEC, nullptr));
    memset(static_cast<void *>(record), 0, sizeof(T));
    P_LinkThinker(&record->thinker);
    record->thinker.think_fn = think;
    return record;
}

// ---- Settings read by the simulation ----
// The three compat_ settings act only outside demos and network games,
// which always get the classic behaviour.

// 0 auto-aim, 1 direct aim along the look direction, 2 auto-aim falling
// back to the look direction.
extern int compat_vertical_aiming;
// Blockmap searches also find objects whose box reaches into the cell from
// a neighbouring one.
extern int compat_blockmap_fix;
// Turns the emulation of the classic intercept-table overflow off.
extern int compat_intercepts;
// 0 off, 1 coloured blood for green and blue bleeders, 2 for all (blood
// then also takes its victim's partial invisibility).
extern int vis_colored_blood;

// ---- Weapon sound origins ----

// One sound origin per player at the weapon, used as weapon_sound_origin
// while aud_full_sounds is on.
extern sound_origin_t muzzles[MAXPLAYERS];

// ---- Routines of the movement, attack and weapon modules ----

// Moves the object to (x, y) when it fits there; 1 when it moved.
int32_t P_TryMove(mobj_t *thing, fixed_t x, fixed_t y);

// Aiming (P_AimLineAttack, linetarget, attackrange, P_PlayerLookSlope),
// hitscan, explosions and use: p_attack.h, included above.
extern fixed_t bulletslope;  // vertical slope of the next hitscan shot

// At spawn: both weapon sprites off, the ready weapon becomes the pending
// one and is raised from the bottom.
void P_InitWeaponSprites(player_t *player);


// ---- Status bar and messages ----

// A priority message holds the message line while set.
extern int32_t ultimatemsg;
// The status bar redraws everything on the next frame.
extern int32_t st_fullupdate;
// Restarts the status bar for the displayed player (normal palette; face,
// palette choice and remembered health reset; owned weapons copied).
void ST_ResetForPlayer();
