// Map objects of the Mirel engine: the record every thing in a level is
// (player bodies, monsters, missiles, items, effects, scenery), its flag
// bits, and the routines that make, animate, move and retire them:
// spawning and state changes, the per-tic think with its horizontal and
// vertical movement, floor splashes, missile launches and map things.
// Depends on: the thinker header, the game tables, fixed point and angles.
#pragma once

#include <cstdint>

#include "d_think.h"
#include "info.h"
#include "m_fixed.h"
#include "tables.h"

struct player_t;
struct subsector_t;
struct mapthing_t;

// ---- flags ----
constexpr uint32_t MF_SPECIAL = 0x1;          // picked up when touched
constexpr uint32_t MF_SOLID = 0x2;            // blocks movement
constexpr uint32_t MF_SHOOTABLE = 0x4;        // can be damaged
constexpr uint32_t MF_NOSECTOR = 0x8;         // not in its sector's thing list (not drawn)
constexpr uint32_t MF_NOBLOCKMAP = 0x10;      // not in the blockmap (not collided with)
constexpr uint32_t MF_AMBUSH = 0x20;          // waits until it sees a player
constexpr uint32_t MF_JUSTHIT = 0x40;         // just hurt: fights back
constexpr uint32_t MF_JUSTATTACKED = 0x80;    // must move before attacking again
constexpr uint32_t MF_SPAWNCEILING = 0x100;   // hangs from the ceiling
constexpr uint32_t MF_NOGRAVITY = 0x200;
constexpr uint32_t MF_DROPOFF = 0x400;        // may step down any height
constexpr uint32_t MF_PICKUP = 0x800;         // picks up items
constexpr uint32_t MF_NOCLIP = 0x1000;        // passes through walls and things
constexpr uint32_t MF_FLOAT = 0x4000;         // flies, drifting toward its target's height
constexpr uint32_t MF_TELEPORT = 0x8000;      // being teleported: no height and line rules
constexpr uint32_t MF_MISSILE = 0x10000;      // explodes on contact, no friction
constexpr uint32_t MF_ALTTRANSLUCENT = 0x20000;
constexpr uint32_t MF_SHADOW = 0x40000;       // translucent; missiles aimed at it stray
constexpr uint32_t MF_NOBLOOD = 0x80000;
constexpr uint32_t MF_CORPSE = 0x100000;
constexpr uint32_t MF_INFLOAT = 0x200000;     // floating to a height now
constexpr uint32_t MF_COUNTKILL = 0x400000;
constexpr uint32_t MF_FROZENCORPSE = 0x800000;
constexpr uint32_t MF_SKULLFLY = 0x1000000;   // charging
constexpr uint32_t MF_NOTDMATCH = 0x2000000;
constexpr uint32_t MF_TRANSLATION = 0x1C000000;  // colour translation 0..7
constexpr int MF_TRANSSHIFT = 26;
constexpr uint32_t MF_GLOWSPRITE = 0x40000000;   // full-bright frames drawn glowing
constexpr uint32_t MF_MIRRORABLE = 0x80000000;   // may be drawn mirrored (mobj_t::mirror)

// ---- flags2 ----
constexpr uint32_t MF2_LOWGRAVITY = 0x1;
constexpr uint32_t MF2_WINDPUSHED = 0x2;
constexpr uint32_t MF2_FLOORBOUNCE = 0x4;
constexpr uint32_t MF2_BLASTED = 0x8;
constexpr uint32_t MF2_FLY = 0x10;
constexpr uint32_t MF2_FLOORCLIP = 0x20;
constexpr uint32_t MF2_SPAWNFLOAT = 0x40;
constexpr uint32_t MF2_NOTELEPORT = 0x80;
constexpr uint32_t MF2_RIPPER = 0x100;
constexpr uint32_t MF2_PUSHABLE = 0x200;
constexpr uint32_t MF2_SLIDE = 0x400;
constexpr uint32_t MF2_ONMOBJ = 0x800;
constexpr uint32_t MF2_PASSMOBJ = 0x1000;
constexpr uint32_t MF2_CANNOTPUSH = 0x2000;
constexpr uint32_t MF2_DROPPED = 0x4000;
constexpr uint32_t MF2_BOSS = 0x8000;
constexpr uint32_t MF2_FIREDAMAGE = 0x10000;
constexpr uint32_t MF2_NODAMAGETHRUST = 0x20000;
constexpr uint32_t MF2_TELEFRAG = 0x40000;
constexpr uint32_t MF2_FLOATBOB = 0x80000;
constexpr uint32_t MF2_DONTDRAW = 0x100000;
constexpr uint32_t MF2_IMPACTLINES = 0x200000;
constexpr uint32_t MF2_PUSHLINES = 0x400000;
constexpr uint32_t MF2_MONSTERCROSS = 0x800000;
constexpr uint32_t MF2_MISSILECROSS = 0x1000000;
constexpr uint32_t MF2_KEEPFLOORPIC = 0x2000000;
constexpr uint32_t MF2_UNSHOOTABLE = 0x4000000;
constexpr uint32_t MF2_INVULNERABLE = 0x8000000;
constexpr uint32_t MF2_DORMANT = 0x10000000;
constexpr uint32_t MF2_ICEDAMAGE = 0x20000000;
constexpr uint32_t MF2_SEEKER = 0x40000000;
constexpr uint32_t MF2_REFLECTIVE = 0x80000000;

// Monster walking directions (move_dir).
enum dirtype_t : int32_t
{
    DI_EAST,
    DI_NORTHEAST,
    DI_NORTH,
    DI_NORTHWEST,
    DI_WEST,
    DI_SOUTHWEST,
    DI_SOUTH,
    DI_SOUTHEAST,
    DI_NODIR,
    NUMDIRS
};

// One map object, a zone block with the level tag, zero at creation. The
// hub save writes it field by field under these names.
struct mobj_t
{
    thinker_t thinker;  // function P_MobjThinker

    fixed_t x;
    fixed_t y;
    fixed_t z;  // the bottom

    mobj_t *sector_next;  // thing list of the object's sector
    mobj_t *sector_prev;

    angle_t angle;
    int32_t sprite;  // row of sprnames
    int32_t frame;   // FF_FULLBRIGHT | frame number

    mobj_t *block_next;  // the object's blockmap cell list
    mobj_t *block_prev;
    int32_t block_cell;  // cell index of that list; -1 when in none

    subsector_t *subsector;  // where the centre lies

    fixed_t floor_z;  // floor and ceiling at the spot, from the last position check
    fixed_t ceiling_z;
    int32_t floor_flat;  // flat of the highest floor under it; 0 = the sector's

    fixed_t radius;
    fixed_t height;
    fixed_t momx;
    fixed_t momy;
    fixed_t momz;

    int32_t valid_count;  // traversal mark

    int32_t type;  // row of mobjinfo
    const mobjinfo_t *info;
    int32_t tics;  // left in the state; -1 forever
    const state_t *state;
    int32_t damage;  // missile damage
    uint32_t flags;
    uint32_t flags2;

    // General-purpose slots of the action routines: an integer or a map
    // object, per type.
    intptr_t special1;
    intptr_t special2;

    int32_t health;  // float-bobbing items: the bob phase
    int32_t move_dir;    // dirtype_t
    int32_t move_count;  // steps left in that direction
    mobj_t *target;  // a monster's target; a missile's or effect's owner
    int32_t reaction_time;  // monster attack delay; a body: tics of frozen input
    int32_t threshold;      // tics of keeping the current target
    player_t *player;  // whose body this is; null otherwise
    int32_t last_look;  // next player number a monster looks at
    fixed_t floor_clip;  // how deep the feet sink into a liquid floor
    int32_t archive_num;  // object number while a save is written or read
    int16_t tid;  // thing id of the map, 0 none
    uint8_t special;  // line special run at death or pickup
    uint8_t args[5];

    uint32_t torque_flags;  // bit 0: the corpse slid during the last tic
    int16_t torque_gear;    // consecutive sliding tics, 0..22
    int32_t torque_budget;  // sliding tics left to the corpse-tipping rule

    // Drawing between tics: 1 interpolate, 0 draw at the current position,
    // -1 do not interpolate on the next tic.
    int32_t interp;
    fixed_t old_x;
    fixed_t old_y;
    fixed_t old_z;
    angle_t old_angle;
    int32_t old_tic;  // leveltime when old_x..old_z were taken

    // 1: drawn mirrored when corpses flip. Drawn from the clock-seeded
    // generator for corpses and decorations, so nothing in play reads it.
    int32_t mirror;
};

// Special z values of P_SpawnMobj.
constexpr fixed_t ONFLOORZ = INT32_MIN;
constexpr fixed_t ONCEILINGZ = INT32_MAX;
constexpr fixed_t FLOATRANDZ = 0x7FFFFFFE;

// Sliding tics a new object's corpse may tip over ledges.
constexpr int32_t TORQUE_BUDGET = 525;

mobj_t *P_KnownMobj(intptr_t address);

// The map object kept in a general-purpose slot, or null. The slots hold
// numbers too, so a slot is read as an object only where one lives.
inline mobj_t *SpecialMobj(intptr_t slot)
{
    return slot == 0 ? nullptr : P_KnownMobj(slot);
}

inline intptr_t MobjSpecial(const mobj_t *mobj)
{
    return reinterpret_cast<intptr_t>(mobj);
}

// One degree as an angle.
constexpr angle_t ANG1 = ANG45 / 45;

// The height offsets of bobbing items and the three wind strengths.
extern const fixed_t FloatBobOffsets[64];
extern const fixed_t windTab[3];

// ---- Life of a map object ----

// The per-tic think of a map object.
void P_MobjThinker(thinker_t *thinker);
// The think of fast missiles, which move in eight sub-steps per tic.
void P_BlasterMobjThinker(thinker_t *thinker);
// Creates, links and returns a map object of a mobjinfo row at a point
// (x, y, and z or ONFLOORZ, ONCEILINGZ, FLOATRANDZ).
mobj_t *P_SpawnMobj(fixed_t x, fixed_t y, fixed_t z, int32_t type);
// Unlinks a map object and retires its thinker (the record stays readable
// until the next thinker pass).
void P_RemoveMobj(mobj_t *mobj);
// Enters state (0 removes the thing) and runs its action; false when the
// thing was removed.
bool P_SetMobjState(mobj_t *mobj, int32_t state);
// The same without running the state's action.
bool P_SetMobjStateNF(mobj_t *mobj, int32_t state);
// Records player starts, deathmatch starts, polyobject and sound-sequence
// spots, and spawns every other thing of the map that the game mode, skill
// and classes let in.
void P_SpawnMapThing(mapthing_t *mthing);
// Puts the body of player (thing type - 1) at a start, resetting a reborn
// player's record.
void P_SpawnPlayer(mapthing_t *mthing);
// The difference of two simulation random draws, first minus second.
int32_t P_SubRandom();

// ---- Movement ----

// Vertical movement: gravity, landing, ceilings, floating monsters.
void P_ZMovement(mobj_t *mo);
// The splash of a thing reaching a liquid floor; returns the terrain kind
// (FLOOR_SOLID for solid and ice).
int32_t P_HitFloor(mobj_t *thing);
// Ends a missile's flight in its death state.
void P_ExplodeMissile(mobj_t *mo);
// The angle from the first point to the second.
angle_t P_PointToAngle(fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2);

// ---- Missiles ----

// The type of puff hitscan attacks spawn, the last puff, and the last
// missile of P_SpawnPlayerMissile.
extern int32_t PuffType;
extern mobj_t *PuffSpawned;
extern mobj_t *MissileMobj;

// Monster missiles aimed at dest, along an angle, at a given speed (shards)
// and from a point (ice missiles); none when the missile exploded at once.
mobj_t *P_SpawnMissile(mobj_t *source, mobj_t *dest, int32_t type);
mobj_t *P_SpawnMissileAngle(mobj_t *source, int32_t type, angle_t angle, fixed_t momz);
mobj_t *P_SpawnMissileAngleSpeed(mobj_t *source, angle_t angle, fixed_t speed);
mobj_t *P_SpawnMissileXYZ(fixed_t x, fixed_t y, fixed_t z, mobj_t *source, mobj_t *dest);
// Player missiles with auto-aim and the view pitch.
mobj_t *P_SpawnPlayerMissile(mobj_t *source, int32_t type);
mobj_t *P_SPMAngle(mobj_t *source, int32_t type, angle_t angle);
mobj_t *P_SPMAngleXYZ(mobj_t *source, fixed_t x, fixed_t y, fixed_t z, angle_t angle);
// The impact puff of a hitscan attack.
void P_SpawnPuff(fixed_t x, fixed_t y, fixed_t z);

// ---- Damage (pickups and damage are their own module) ----

// Hurts target; inflictor and source may be null.
void P_DamageMobj(mobj_t *target, mobj_t *inflictor, mobj_t *source, int32_t damage);
// A player's body touches a pick-up item.
void P_TouchSpecialThing(mobj_t *special, mobj_t *toucher);
// The damage of a hard landing.
void P_FallingDamage(player_t *player);
// Poison damage of a player.
void P_PoisonDamage(player_t *player, mobj_t *source, int32_t damage, bool play_pain_sound);
