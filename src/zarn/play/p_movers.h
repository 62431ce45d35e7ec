// Sector movers: thinkers that move a sector's floor or ceiling over many
// tics (floors, stairs and the donut, ceilings and crushers, doors, lifts),
// the routines that start them for a line's tagged sectors, the manual and
// locked doors of use specials, and the lists of active ceilings and lifts
// that pausing, resuming and the save game work on. Every step re-fits the
// objects in the sector, and the crushing and reversing rules depend on
// whether they fit, so recorded demos depend on every rule here.
// Depends on: the level data, the thinker list, sector height changes,
// the sector searches of the line specials, the random streams, the game
// sound, the command line and the game core's globals.
#pragma once

#include <cstdint>

#include "d_think.h"
#include "m_fixed.h"
#include "p_world.h"

struct mobj_t;
struct player_t;

// Directions of a mover: 1 up, -1 down, 0 waiting or paused (doors also
// use 2 for the wait before a delayed opening).

// ---- One plane step ----

enum : int32_t
{
    MOVE_OK = 0,        // moved a step
    MOVE_CRUSHED = 1,   // something did not fit
    MOVE_PASTDEST = 2,  // arrived
};

enum : int32_t
{
    PLANE_FLOOR = 0,
    PLANE_CEILING = 1,
};

// Moves the floor or ceiling of the sector one step of speed toward dest,
// re-fitting the objects in it with the given crush value. Returns a
// MOVE_ value. A direction other than 1 or -1 does not move.
int32_t T_MovePlane(sector_t *sector, fixed_t speed, fixed_t dest, int32_t crush,
                    int32_t plane, int32_t direction);

// Copies the plane heights for the renderer's interpolation, once per
// game tic, before the first step of the tic.
void P_RefreshSectorInterpolation(sector_t *sector);

// ---- Floors, stairs, donut ----

enum floor_e : int32_t
{
    FLOOR_LOWER_TO_HIGHEST = 0,     // down to the highest neighbouring floor
    FLOOR_LOWER_TO_LOWEST = 1,      // down to the lowest neighbouring floor
    FLOOR_TURBO_LOWER = 2,          // fast, down to the highest neighbour + 8
    FLOOR_RAISE_TO_CEILING = 3,     // up to the lowest ceiling around
    FLOOR_RAISE_TO_NEXT = 4,        // up to the next higher neighbouring floor
    FLOOR_RAISE_BY_TEXTURE = 5,     // up by the shortest lower texture
    FLOOR_LOWER_AND_CHANGE = 6,     // down to the lowest, takes flat and special
    FLOOR_RAISE_24 = 7,
    FLOOR_RAISE_24_AND_CHANGE = 8,  // takes the activating line's flat and special
    FLOOR_RAISE_CRUSH = 9,          // up to 8 below the ceiling, crushing
    FLOOR_RAISE_TO_NEXT_FAST = 10,
    FLOOR_DONUT_RAISE = 11,         // the donut's rising ring
    FLOOR_RAISE_512 = 12,
};

struct floormove_t
{
    thinker_t thinker;
    int32_t kind;         // floor_e
    int32_t crush;        // 1 keeps pushing when blocked going up
    sector_t *sector;
    int32_t direction;
    int32_t new_special;  // given to the sector on arrival (kinds 6, 11)
    int16_t texture;      // floor flat given on arrival (kinds 6, 11)
    fixed_t dest_height;
    fixed_t speed;
};

// Starts floor movers of the kind in the line's tagged sectors that have
// no mover; true when one started.
bool EV_DoFloor(line_t *line, int32_t kind);
// Kind 0: 8-unit steps at 1/4 unit a tic; kind 1: 16-unit steps at 4.
bool EV_BuildStairs(line_t *line, int32_t kind);
// Lowers the tagged sectors to the floor of the sector around their ring
// and raises the ring with them (special 9).
bool EV_DoDonut(line_t *line);
void T_MoveFloor(thinker_t *thinker);

// ---- Ceilings and crushers ----

enum ceiling_e : int32_t
{
    CEILING_LOWER_TO_FLOOR = 0,
    CEILING_RAISE_TO_HIGHEST = 1,
    CEILING_LOWER_AND_CRUSH = 2,        // down to floor + 8
    CEILING_CRUSH_AND_RAISE = 3,
    CEILING_FAST_CRUSH_AND_RAISE = 4,
    CEILING_SILENT_CRUSH_AND_RAISE = 5,
};

struct ceiling_t
{
    thinker_t thinker;
    int32_t kind;  // ceiling_e
    sector_t *sector;
    fixed_t bottom_height;
    fixed_t top_height;
    fixed_t speed;
    int32_t crush;
    int32_t direction;
    int32_t tag;            // the sector's tag
    int32_t old_direction;  // kept while paused
};

constexpr int MAXCEILINGS = 30;
// Ceilings that pausing and resuming can reach; null entries are free.
extern ceiling_t *activeceilings[MAXCEILINGS];

bool EV_DoCeiling(line_t *line, int32_t kind);
// Pauses the moving crushers with the line's tag; true when one paused.
bool EV_PauseCrushers(line_t *line);
void T_MoveCeiling(thinker_t *thinker);
// First free entry; a full list leaves the ceiling unlisted.
void P_ListActiveCeiling(ceiling_t *ceiling);
// Frees the entry, the sector and the thinker; an unlisted ceiling stays.
void P_UnlistActiveCeiling(ceiling_t *ceiling);
void P_ClearActiveCeilings();

// ---- Doors ----

enum door_e : int32_t
{
    DOOR_NORMAL = 0,             // opens, waits, closes
    DOOR_CLOSE_30_THEN_OPEN = 1,
    DOOR_CLOSE = 2,
    DOOR_OPEN = 3,               // opens and stays
    DOOR_RAISE_IN_5_MINS = 4,    // level start only
    DOOR_BLAZE_RAISE = 5,
    DOOR_BLAZE_OPEN = 6,
    DOOR_BLAZE_CLOSE = 7,
};

struct vldoor_t
{
    thinker_t thinker;
    int32_t kind;  // door_e
    sector_t *sector;
    fixed_t top_height;
    fixed_t speed;
    int32_t direction;
    int32_t top_wait;       // tics to stay open
    int32_t top_countdown;
};

constexpr fixed_t VDOORSPEED = 2 * FRACUNIT;
constexpr int32_t VDOORWAIT = 150;

bool EV_DoDoor(line_t *line, int32_t kind);
// The manual doors of the use specials 1, 26-28, 31-34, 117 and 118: the
// door behind the line opens (or a moving one turns round).
void EV_VerticalDoor(line_t *line, mobj_t *thing);
// Specials 99 and 133-137: a blazing door that needs a key; false without
// a player or the key.
bool EV_DoLockedDoor(line_t *line, player_t *player);
void T_VerticalDoor(thinker_t *thinker);
// Doors of sector specials at level start: 10 closes after 30 seconds, 14
// opens after 5 minutes. Both clear the sector's special.
void P_SpawnDoorCloseIn30(sector_t *sector);
void P_SpawnDoorRaiseIn5Mins(sector_t *sector);

// ---- Lifts ----

enum plat_e : int32_t
{
    PLAT_PERPETUAL_RAISE = 0,
    PLAT_DOWN_WAIT_UP_STAY = 1,
    PLAT_RAISE_AND_CHANGE = 2,          // up by an amount, takes a flat
    PLAT_RAISE_TO_NEXT_AND_CHANGE = 3,  // up to the next floor, takes a flat
    PLAT_BLAZE_DOWN_WAIT_UP_STAY = 4,
};

enum : int32_t
{
    PLAT_UP = 0,
    PLAT_DOWN = 1,
    PLAT_WAITING = 2,
    PLAT_IN_STASIS = 3,
};

struct plat_t
{
    thinker_t thinker;
    sector_t *sector;
    fixed_t speed;
    fixed_t low;
    fixed_t high;
    int32_t wait;   // tics
    int32_t count;  // tics left waiting
    int32_t status;
    int32_t old_status;
    int32_t crush;  // always 0
    int32_t tag;    // the line's tag
    int32_t kind;   // plat_e
};

constexpr int MAXPLATS = 7681;
extern plat_t *activeplats[MAXPLATS];

// amount: whole units for kind 2.
bool EV_DoPlat(line_t *line, int32_t kind, int32_t amount);
// Pauses the listed lifts with the line's tag.
void EV_PausePlats(line_t *line);
void T_PlatRaise(thinker_t *thinker);
// First free entry; a full list is fatal.
void P_AddActivePlat(plat_t *plat);
// Frees the entry, the sector and the thinker; a lift not listed is fatal.
void P_RemoveActivePlat(plat_t *plat);
void P_ClearActivePlats();
