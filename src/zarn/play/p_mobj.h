// Map objects: every actor of a level (players, monsters, missiles,
// pickups, decorations, puffs, blood, fog) with its record and flags, the
// one creation routine, the state machine that animates objects and runs
// their actions, removal with the deathmatch item-respawn queue, missiles,
// puffs, blood, player bodies and the editor-number lookup.
// Depends on: the game tables, the level data, geometry and blockmap
// linking, the movement and aiming modules, sound, zone memory, the random
// streams and the game core's globals.
#pragma once

#include <cstdint>

#include "d_player.h"
#include "d_think.h"
#include "m_fixed.h"
#include "p_mapdata.h"
#include "p_world.h"
#include "tables.h"

struct mobjinfo_t;
struct state_t;

// ---- Object flags (flags) ----

constexpr int32_t MF_SPECIAL = 0x1;          // touching it is a pickup
constexpr int32_t MF_SOLID = 0x2;            // blocks movement
constexpr int32_t MF_SHOOTABLE = 0x4;        // can be damaged
constexpr int32_t MF_NOSECTOR = 0x8;         // not in sector thing lists (not drawn)
constexpr int32_t MF_NOBLOCKMAP = 0x10;      // not in the blockmap (not collided with)
constexpr int32_t MF_AMBUSH = 0x20;          // deaf monster
constexpr int32_t MF_JUSTHIT = 0x40;         // attacks back at once
constexpr int32_t MF_JUSTATTACKED = 0x80;    // steps before attacking again
constexpr int32_t MF_SPAWNCEILING = 0x100;   // spawned hanging from the ceiling
constexpr int32_t MF_NOGRAVITY = 0x200;
constexpr int32_t MF_DROPOFF = 0x400;        // may step off ledges
constexpr int32_t MF_PICKUP = 0x800;         // picks up SPECIAL objects
constexpr int32_t MF_NOCLIP = 0x1000;        // passes through walls and objects
constexpr int32_t MF_SLIDE = 0x2000;
constexpr int32_t MF_FLOAT = 0x4000;         // floats toward its target's height
constexpr int32_t MF_TELEPORT = 0x8000;      // does not trigger crossed lines
constexpr int32_t MF_MISSILE = 0x10000;      // explodes when blocked
constexpr int32_t MF_DROPPED = 0x20000;      // dropped by a monster; never respawned
constexpr int32_t MF_SHADOW = 0x40000;       // partly invisible
constexpr int32_t MF_NOBLOOD = 0x80000;      // bullets make puffs
constexpr int32_t MF_CORPSE = 0x100000;
constexpr int32_t MF_INFLOAT = 0x200000;     // floating up or down by itself
constexpr int32_t MF_COUNTKILL = 0x400000;
constexpr int32_t MF_COUNTITEM = 0x800000;
constexpr int32_t MF_SKULLFLY = 0x1000000;   // charging skull
constexpr int32_t MF_NOTDMATCH = 0x2000000;  // not spawned in deathmatch
// Two-bit colour translation field; players 2 to 4 get 1 to 3.
constexpr int32_t MF_TRANSLATIONMASK = 0xC000000;
constexpr int MF_TRANSSHIFT = 26;
constexpr int32_t MF_UNUSED2 = 0x10000000;
constexpr int32_t MF_BOUNCES = 0x20000000;   // a MISSILE reverses at floors and ceilings
// An object with this bit and without SHOOTABLE gets a random mirror bit
// (mobj_t::mirror) at spawn and at death (corpses drawn mirrored).
constexpr int32_t MF_MIRRORALLOWED = 0x40000000;
constexpr int32_t MF_TRANSLUCENT = static_cast<int32_t>(0x80000000u);

// int_flags: the corpse is sliding off a ledge.
constexpr int32_t MIF_FALLING = 1;

// ---- The map object ----

struct mobj_t
{
    thinker_t thinker;   // think_fn is P_MobjThinker

    fixed_t x;
    fixed_t y;
    fixed_t z;           // the feet

    mobj_t *sector_next; // thing list of the sector under the object
    mobj_t *sector_prev;

    angle_t angle;
    int32_t sprite;      // of the current state
    int32_t frame;       // 0x8000: full bright

    mobj_t *block_next;  // object list of its blockmap cell
    mobj_t *block_prev;

    subsector_t *subsector;

    fixed_t floor_z;     // highest floor and lowest ceiling touching the box
    fixed_t ceiling_z;
    fixed_t radius;
    fixed_t height;
    fixed_t mom_x;
    fixed_t mom_y;
    fixed_t mom_z;

    int32_t validcount;

    int32_t type;        // row of mobjinfo
    const mobjinfo_t *info;

    int32_t tics;        // -1: forever
    const state_t *state;  // null once removed through state 0
    int32_t flags;
    int32_t int_flags;   // MIF_*
    int32_t health;

    int32_t movedir;     // 0..7, 8 none
    int32_t move_count;  // chase steps; a dead respawnable monster's timer

    mobj_t *target;      // chased or attacked; a missile's shooter

    int32_t reaction_time;
    int32_t target_hold;

    int16_t torque_gear;  // damping step of the corpse torque, 0..22
    int32_t torque_tics;

    player_t *player;    // owning player of a player body

    int32_t last_look;   // player where the next player search starts

    mapthing_t spawn_point;

    mobj_t *tracer_target;

    // Interpolation for drawing between tics: 1 = drawn between the old_
    // values and the current ones, anything else = at the current ones.
    int32_t interp_state;
    fixed_t old_x;
    fixed_t old_y;
    fixed_t old_z;
    angle_t old_angle;
    int32_t interp_tic;  // leveltime when old_x..old_z were last copied

    int32_t bob_phase;   // float-bob table index
    fixed_t bob_z;       // drawn height of a floating power-up
    fixed_t old_bob_z;

    int32_t bmap_phase;  // brightness phases of flickering sprites
    int32_t bmap_phase6;

    // 1: drawn mirrored when corpses flip. Drawn from the clock-seeded
    // generator, so nothing in play reads it.
    int32_t mirror;

    // The blockmap cell whose list holds the object (-1: none). Unlinking
    // uses it rather than the current position, so an object moved before
    // it is relinked leaves the cell lists intact.
    int32_t block_cell;
};

// ---- Globals ----

// Deathmatch item respawn: spawn points of picked-up items and when they
// were taken; written at iquehead, read at iquetail.
extern mapthing_t itemrespawnque[128];
extern int32_t itemrespawntime[128];
extern int32_t iquehead;
extern int32_t iquetail;

// The one-entry cache of the safe-state walk.
extern int32_t laststate;
extern int32_t lastsafestate;

// ---- Creation and states ----

// The only way objects are created. z may be ONFLOORZ or ONCEILINGZ. safe
// (nonzero) makes a cosmetic object: its draws come from the cosmetic
// stream and it starts in the safe state of its spawn state, so it never
// runs an action.
mobj_t *P_SpawnMobjSafe(fixed_t x, fixed_t y, fixed_t z, int32_t type, int32_t safe);

inline mobj_t *P_SpawnMobj(fixed_t x, fixed_t y, fixed_t z, int32_t type)
{
    return P_SpawnMobjSafe(x, y, z, type, 0);
}

// Enters state s and runs through chains of zero-tic states, calling each
// state's action. State 0 removes the object; callers that must know
// whether it still exists test P_ThinkerRemoved.
void P_SetMobjState(mobj_t *mobj, int32_t s);

// The first state of the last run of action-free states reached from s
// (0 when the chain ends in a state with an action).
int32_t P_SafeState(int32_t s);

// Takes the object out of the world: queues respawnable items, unlinks it,
// stops the one sound it is playing and marks its thinker removed.
void P_RemoveMobj(mobj_t *mobj);

// The think routine of every map object (movement, gravity, state timing).
void P_MobjThinker(thinker_t *thinker);

// Brings a dead monster back at its map spot, with fog at both places,
// when nothing stands there.
void P_NightmareRespawn(mobj_t *mobj);

// Configuration: "phys_floating_powerups" (0 off, 1 low, 2 middle, else
// high) lets the sphere power-ups hover; "phys_torque" lets corpses slide
// off ledges outside recorded and network games.
extern int phys_floating_powerups;
extern int phys_torque;

// Hover offsets above the floor for the three amplitudes, by bob_phase.
constexpr int FLOATBOB_STEPS = 64;
extern const fixed_t FloatBobOffsetsS[FLOATBOB_STEPS];
extern const fixed_t FloatBobOffsetsM[FLOATBOB_STEPS];
extern const fixed_t FloatBobOffsetsB[FLOATBOB_STEPS];

// ---- Missiles, puffs and blood ----

void P_ExplodeMissileSafe(mobj_t *missile, int32_t safe);
// Moves a new missile half a step so that it does not start inside its
// shooter, and explodes it when that move is blocked.
void P_CheckMissileSpawn(mobj_t *missile);
// A monster's missile from source toward dest.
mobj_t *P_SpawnMissile(mobj_t *source, mobj_t *dest, int32_t type);
// A player's missile, aimed like the player's bullets.
void P_SpawnPlayerMissile(mobj_t *source, int32_t type);
void P_SpawnPuffSafe(fixed_t x, fixed_t y, fixed_t z, int32_t safe);
void P_SpawnBloodSplat(fixed_t x, fixed_t y, fixed_t z, int32_t damage, mobj_t *victim);

// ---- Players and map things ----

// A player's body at a player start (thing types 1..4).
void P_SpawnPlayer(const mapthing_t *mthing);

// Object type of an editor number; NUMMOBJTYPES (250) when none has it.
int32_t P_FindZarnedNum(uint32_t editor_number);
