// Sector movers of the Mirel engine: the plane step every mover uses,
// floors, stairs, pillars and floor waggles, ceilings, doors and
// platforms, with the lists of running ceilings and platforms that the stop
// specials search. A sector has at most one mover, named by its
// specialdata; starters skip busy sectors. Movers are zeroed thinkers in
// level-special memory; the hub save stores them by their records below.
// Depends on: the world records, the thinker list, the sector-change check,
// sound sequences, the script waits (P_TagFinished), P_Random.
#pragma once

#include <cstdint>

#include "d_think.h"
#include "m_fixed.h"

struct sector_t;
struct line_t;

// ---- The plane step ----

enum result_e : int32_t
{
    RES_OK = 0,
    RES_CRUSHED = 1,
    RES_PASTDEST = 2,
};

// Moves the floor (floorOrCeiling 0) or ceiling (1) of sector one step of
// speed towards dest in direction (1 up, -1 down) with crush damage.
result_e T_MovePlane(sector_t *sector, fixed_t speed, fixed_t dest, int32_t crush, int floorOrCeiling,
                     int direction);

// ---- Floors, stairs, pillars, waggles ----

enum floor_e : int32_t
{
    FLEV_LOWERFLOORTOHIGHEST = 0,
    FLEV_LOWERFLOORTOLOWEST = 1,
    FLEV_LOWERFLOORBYVALUE = 2,
    FLEV_RAISEFLOORTOCEILING = 3,
    FLEV_RAISEFLOORTONEXT = 4,
    FLEV_RAISEFLOORBYVALUE = 5,
    FLEV_RAISEFLOORCRUSH = 6,
    FLEV_RAISEBUILDSTEP = 7,
    FLEV_RAISEBYVALUETIMES8 = 8,
    FLEV_LOWERBYVALUETIMES8 = 9,
    FLEV_LOWERTIMES8INSTANT = 10,
    FLEV_RAISETIMES8INSTANT = 11,
    FLEV_MOVETOVALUETIMES8 = 12,
};

struct floormove_t
{
    thinker_t thinker;
    sector_t *sector;
    int32_t type;  // floor_e
    int32_t crush;
    int32_t direction;
    int32_t newSpecial;
    int16_t newTexture;
    fixed_t destHeight;
    fixed_t speed;
    int32_t pauseCount;
    int32_t pauseTics;
    fixed_t pauseHeight;
    fixed_t pauseStep;
    fixed_t returnHeight;
    int16_t returnDelay;
    int16_t returnCount;
    uint8_t flatStep;
};

struct pillar_t
{
    thinker_t thinker;
    sector_t *sector;
    fixed_t ceilingSpeed;
    fixed_t floorSpeed;
    fixed_t floorDest;
    fixed_t ceilingDest;
    int32_t direction;
    int32_t crush;
};

struct floorWaggle_t
{
    thinker_t thinker;
    sector_t *sector;
    fixed_t baseHeight;
    fixed_t phase;
    fixed_t phaseStep;
    fixed_t targetScale;
    fixed_t scale;
    fixed_t scaleStep;
    int32_t remainingTics;
    int32_t state;
};

bool EV_DoFloor(const uint8_t *args, int type);
// Always true. direction 1 up, -1 down; sync 1 for steps that all arrive
// together.
bool EV_BuildStairs(const uint8_t *args, int direction, int sync);
bool EV_BuildPillar(const uint8_t *args, int crushing);
// Special 30.
bool EV_OpenPillar(const uint8_t *args);
// Special 138.
bool EV_StartFloorWaggle(const uint8_t *args);
// Special 46: every crushing floor, whatever its tag.
bool EV_FloorCrushStop();

void T_MoveFloor(thinker_t *thinker);
void T_BuildPillar(thinker_t *thinker);
void T_FloorWaggle(thinker_t *thinker);

// The stair queue's capacity (it holds one entry less).
constexpr int STAIR_QUEUE_SIZE = 32;

// ---- Ceilings, doors, platforms ----

enum ceiling_e : int32_t
{
    CLEV_LOWERANDCRUSH = 2,
    CLEV_CRUSHRAISEANDSTAY = 3,
    CLEV_LOWERBYVALUE = 4,
    CLEV_RAISEBYVALUE = 5,
    CLEV_CRUSHANDRAISE = 6,
    CLEV_MOVETOVALUETIMES8 = 7,
};

struct ceiling_t
{
    thinker_t thinker;
    sector_t *sector;
    int32_t type;  // ceiling_e
    fixed_t bottomHeight;
    fixed_t topHeight;
    fixed_t speed;
    int32_t crush;
    int32_t direction;
    int32_t tag;
    int32_t oldDirection;
};

enum vldoor_e : int32_t
{
    DREV_NORMAL = 0,
    DREV_CLOSE = 2,
    DREV_OPEN = 3,
};

struct vldoor_t
{
    thinker_t thinker;
    sector_t *sector;
    int32_t type;  // vldoor_e
    fixed_t topHeight;
    fixed_t speed;
    int32_t direction;
    int32_t topWait;
    int32_t topCount;
};

enum plattype_e : int32_t
{
    PLAT_PERPETUALRAISE = 0,
    PLAT_DOWNWAITUPSTAY = 1,
    PLAT_DOWNBYVALUEWAITUPSTAY = 2,
    PLAT_UPWAITDOWNSTAY = 3,
    PLAT_UPBYVALUEWAITDOWNSTAY = 4,
};

enum plat_e : int32_t
{
    PLAT_UP = 0,
    PLAT_DOWN = 1,
    PLAT_WAITING = 2,
};

struct plat_t
{
    thinker_t thinker;
    sector_t *sector;
    fixed_t speed;
    fixed_t low;
    fixed_t high;
    int32_t wait;
    int32_t count;
    int32_t status;  // plat_e
    int32_t oldStatus;
    int32_t crush;
    int32_t tag;
    int32_t type;  // plattype_e
};

constexpr int MAXCEILINGS = 30;
constexpr int MAXPLATS = 7680;
// Running movers; null = a free slot.
extern ceiling_t *activeceilings[MAXCEILINGS];
extern plat_t *activeplats[MAXPLATS];

// Level set-up: every slot free.
void P_ClearActiveMovers();

bool EV_DoCeiling(const uint8_t *args, int type);
bool EV_DoDoor(const uint8_t *args, int type);
bool EV_VerticalDoor(line_t *line);
bool EV_DoPlat(const uint8_t *args, int type);
// Special 44: the first listed ceiling with the tag.
bool EV_CeilingCrushStop(const uint8_t *args);
// Special 61: the first listed platform with the tag; always false.
bool EV_StopPlat(const uint8_t *args);

void T_MoveCeiling(thinker_t *thinker);
void T_VerticalDoor(thinker_t *thinker);
void T_PlatRaise(thinker_t *thinker);
