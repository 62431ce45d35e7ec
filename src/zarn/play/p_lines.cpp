// Line specials: what crossing, using or shooting a line with a special
// sets off, the level exits, and the sector searches that the movers and
// light effects share. The special numbers and what each one does are the
// game's vocabulary; recorded demos depend on every row of the tables.
// Depends on: the level data, the movers and light effects, teleports,
// switches, the use trace's blocking test, the lump directory and the game
// core's globals.

#include <cstdint>
#include <cstdio>

#include "d_iwad.h"
#include "i_system.h"
#include "info.h"
#include "p_attack.h"
#include "p_game.h"
#include "p_lights.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_movers.h"
#include "p_setup.h"
#include "p_spec.h"
#include "sounds.h"
#include "w_wad.h"

// P_UseSpecialLine plays its grunt through this pointer, so the sound call can be swapped at run
// time. A replacement must have the same signature as S_StartSound.
special_sound_t p_special_sound = S_StartSound;

// ---- Sector searches ----

int32_t P_FindSectorFromLineTag(const line_t *line, int32_t start)
{
    // A missing tag only causes a warning. The search still runs and matches sectors whose own tag
    // is 0, so the action is not cancelled.
    if (line->tag == 0)
    {
        // A line copied for a patched action is not in the level's table.
        long index = -1;
        if (lines != nullptr && line >= lines && line < lines + numlines)
        {
            index = static_cast<long>(line - lines);
        }
        fprintf(stderr, "P_FindSectorFromLineTag: Linedef %ld without tag\n", index);
    }
    // The search begins after start: pass -1 for the first match, then each result to get the next
    // one.
    for (int32_t i = start + 1; i < numsectors; ++i)
    {
        if (sectors[i].tag == line->tag)
        {
            return i;
        }
    }
    return -1;
}

// Walks the tagged sectors and skips those whose special_data is taken. The caller sets *secnum to
// -1 and leaves it alone between calls, since it holds the search position. special_data is read
// at each call, so a sector claimed in the meantime is skipped. At the end *secnum is -1 again,
// and another call would start over.
sector_t *P_NextIdleTaggedSector(const line_t *line, int32_t *secnum)
{
    while ((*secnum = P_FindSectorFromLineTag(line, *secnum)) >= 0)
    {
        sector_t *sector = &sectors[*secnum];
        if (sector->special_data == nullptr)
        {
            return sector;
        }
    }
    return nullptr;
}

// The two-sided flag decides, not the back pointer, so a one-sided line gives null and every
// caller must test for it. A line with the same sector on both sides returns that sector, which
// makes it its own neighbour in the searches below.
sector_t *P_AdjacentSector(const line_t *line, const sector_t *sector)
{
    if (!(line->flags & ML_TWOSIDED))
    {
        return nullptr;
    }
    return line->front_sector == sector ? line->back_sector : line->front_sector;
}

// The sector's own floor is the starting value, so the result is never above it, and a sector
// without lower neighbours gets its present height back.
fixed_t P_LowestFloorAround(const sector_t *sector)
{
    fixed_t floor = sector->floor_height;
    for (int32_t i = 0; i < sector->line_count; ++i)
    {
        const sector_t *other = P_AdjacentSector(sector->lines[i], sector);
        if (other != nullptr && other->floor_height < floor)
        {
            floor = other->floor_height;
        }
    }
    return floor;
}

// The sector's own floor is not considered. The search starts at -500 units, which is also the
// answer when there is no neighbour or all of them lie deeper.
fixed_t P_HighestFloorAround(const sector_t *sector)
{
    fixed_t floor = -500 * FRACUNIT;
    for (int32_t i = 0; i < sector->line_count; ++i)
    {
        const sector_t *other = P_AdjacentSector(sector->lines[i], sector);
        if (other != nullptr && other->floor_height > floor)
        {
            floor = other->floor_height;
        }
    }
    return floor;
}

// The sector's own ceiling does not count. Without any neighbour the result is INT32_MAX, so a
// caller that adds to it must allow for overflow.
fixed_t P_LowestCeilingAround(const sector_t *sector)
{
    fixed_t height = INT32_MAX;
    for (int32_t i = 0; i < sector->line_count; ++i)
    {
        const sector_t *other = P_AdjacentSector(sector->lines[i], sector);
        if (other != nullptr && other->ceiling_height < height)
        {
            height = other->ceiling_height;
        }
    }
    return height;
}

// The search starts at 0, so neighbours with ceilings below 0 are ignored and a sector without
// neighbours gets 0.
fixed_t P_HighestCeilingAround(const sector_t *sector)
{
    fixed_t height = 0;
    for (int32_t i = 0; i < sector->line_count; ++i)
    {
        const sector_t *other = P_AdjacentSector(sector->lines[i], sector);
        if (other != nullptr && other->ceiling_height > height)
        {
            height = other->ceiling_height;
        }
    }
    return height;
}

// The result never exceeds start. The light effects pass the sector's own level, so getting that
// same value back means that no neighbour is darker.
int32_t P_DimmestLightAround(const sector_t *sector, int32_t start)
{
    int32_t light = start;
    for (int32_t i = 0; i < sector->line_count; ++i)
    {
        const sector_t *other = P_AdjacentSector(sector->lines[i], sector);
        if (other != nullptr && other->light_level < light)
        {
            light = other->light_level;
        }
    }
    return light;
}

// The sector's own light is left out, so the result can be darker than the sector itself. With no
// lit neighbour it is 0, which makes EV_LightTurnOn search again at its next tagged sector.
int32_t P_BrightestLightAround(const sector_t *sector)
{
    int32_t light = 0;
    for (int32_t i = 0; i < sector->line_count; ++i)
    {
        const sector_t *other = P_AdjacentSector(sector->lines[i], sector);
        if (other != nullptr && other->light_level > light)
        {
            light = other->light_level;
        }
    }
    return light;
}

// The classic table held 20 heights; the 22nd overwrote the height being
// compared against and a 23rd crashed. Both effects are reproduced.
constexpr int32_t MAX_ADJOINING_SECTORS = 20;

// Collects every neighbouring floor above height, then returns the lowest of them. For height 0
// and neighbours at -8, 24 and 64 the list is 24, 64 and the result is 24. The order of the
// sector's lines matters only once the list grows past 21 entries.
fixed_t P_FindNextHighestFloor(const sector_t *sector, fixed_t height)
{
    // The buffer is kept between calls and only grows, from 20 to 40 to 80 entries. It is shared
    // by all calls, so the function must not run on two threads at once.
    static fixed_t *heightlist = nullptr;
    static int32_t heightlist_size = 0;

    // height may be overwritten in the loop, so the caller's value is saved for the case where no
    // higher floor is found.
    const fixed_t current = height;
    int32_t h = 0;
    for (int32_t i = 0; i < sector->line_count; ++i)
    {
        const sector_t *other = P_AdjacentSector(sector->lines[i], sector);
        if (other == nullptr || other->floor_height <= height)
        {
            continue;
        }
        // Here h is the number already stored, so 21 means that this is the 22nd entry. From now
        // on its floor is the limit: with height 0 and a 22nd floor of 64, a later neighbour at 32
        // is skipped although it is above 0. The entry itself is still stored below.
        if (h == MAX_ADJOINING_SECTORS + 1)
        {
            height = other->floor_height;
        }
        else if (h == MAX_ADJOINING_SECTORS + 2)
        {
            fprintf(stderr,
                    "Sector with more than 22 adjoining sectors. Vanilla will crash here\n");
        }
        if (h >= heightlist_size)
        {
            const int32_t size = heightlist_size != 0 ? heightlist_size * 2 : MAX_ADJOINING_SECTORS;
            heightlist = static_cast<fixed_t *>(
                I_Realloc(heightlist, static_cast<size_t>(size) * sizeof(*heightlist)));
            heightlist_size = size;
        }
        heightlist[h++] = other->floor_height;
    }

    // With no higher neighbour the caller gets its own height back, so the target equals the
    // start. The 1.2 rules give 0 instead, wherever the floor is, and demos of that version depend
    // on it.
    if (h == 0)
    {
        return gameversion == version_zarn_1_2 ? 0 : current;
    }
    fixed_t lowest = heightlist[0];
    for (int32_t i = 1; i < h; ++i)
    {
        if (heightlist[i] < lowest)
        {
            lowest = heightlist[i];
        }
    }
    return lowest;
}

// ---- Exits ----

static void ExitLevel()
{
    // Cleared explicitly so that a secret exit taken earlier cannot carry over into this one. The
    // function only sets the request in gameaction; the code after the call still runs.
    secretexit = 0;
    gameaction = ga_completed;
}

// The commercial game has a secret level only when its map exists.
static void SecretExitLevel()
{
    if (gamemode == mode_commercial)
    {
        // Without that map the flag is 0 and the secret exit works exactly like the normal one.
        secretexit = W_CheckNumForName("map31") >= 0;
    }
    else
    {
        secretexit = 1;
    }
    gameaction = ga_completed;
}

// ---- The action tables ----

enum action_e : uint8_t
{
    // Each value needs its own case in RunAction. One without a case would report that nothing
    // started, and an ONCE or REPEAT switch using it would never flip.
    ACT_DOOR,
    ACT_FLOOR,
    ACT_CEILING,
    ACT_PLAT,
    ACT_STAIRS,
    ACT_DONUT,
    ACT_LIGHT_ON,
    ACT_STROBE,
    ACT_DIM,
    ACT_PAUSE_PLATS,
    ACT_PAUSE_CRUSHERS,
    ACT_CEILING_AND_FLOOR,  // a ceiling rises and the floor drops
    ACT_TELEPORT,
    ACT_EXIT,
    ACT_SECRET_EXIT,
    ACT_LOCKED_DOOR,
};

// What happens to the line after its action.
enum after_e : uint8_t
{
    ONCE,           // the special is cleared (switch flipped when something started)
    REPEAT,         // the special stays (switch reset scheduled when something started)
    ONCE_ALWAYS,    // switch flipped and special cleared whatever the action did
    REPEAT_ALWAYS,  // switch reset scheduled whatever the action did
};

// One row ties a special number to an action and its parameters. The meaning of arg depends on the
// action: a mover kind, a light level where 0 asks for the brightest neighbour, or the stair kind
// 0 or 1. Only ACT_PLAT reads amount.
struct line_action_t
{
    int16_t special;
    action_e action;
    int16_t arg;     // mover kind or light level
    int16_t amount;  // lift rise in units
    after_e after;
};

// Walk-over specials. The exits keep their special (REPEAT).
static constexpr line_action_t cross_actions[] = {
    {2, ACT_DOOR, DOOR_OPEN, 0, ONCE},
    {3, ACT_DOOR, DOOR_CLOSE, 0, ONCE},
    {4, ACT_DOOR, DOOR_NORMAL, 0, ONCE},
    {5, ACT_FLOOR, FLOOR_RAISE_TO_CEILING, 0, ONCE},
    {6, ACT_CEILING, CEILING_FAST_CRUSH_AND_RAISE, 0, ONCE},
    {8, ACT_STAIRS, 0, 0, ONCE},
    {10, ACT_PLAT, PLAT_DOWN_WAIT_UP_STAY, 0, ONCE},
    {12, ACT_LIGHT_ON, 0, 0, ONCE},
    {13, ACT_LIGHT_ON, 255, 0, ONCE},
    {16, ACT_DOOR, DOOR_CLOSE_30_THEN_OPEN, 0, ONCE},
    {17, ACT_STROBE, 0, 0, ONCE},
    {19, ACT_FLOOR, FLOOR_LOWER_TO_HIGHEST, 0, ONCE},
    {22, ACT_PLAT, PLAT_RAISE_TO_NEXT_AND_CHANGE, 0, ONCE},
    {25, ACT_CEILING, CEILING_CRUSH_AND_RAISE, 0, ONCE},
    {30, ACT_FLOOR, FLOOR_RAISE_BY_TEXTURE, 0, ONCE},
    {35, ACT_LIGHT_ON, 35, 0, ONCE},
    {36, ACT_FLOOR, FLOOR_TURBO_LOWER, 0, ONCE},
    {37, ACT_FLOOR, FLOOR_LOWER_AND_CHANGE, 0, ONCE},
    {38, ACT_FLOOR, FLOOR_LOWER_TO_LOWEST, 0, ONCE},
    {39, ACT_TELEPORT, 0, 0, ONCE},
    {40, ACT_CEILING_AND_FLOOR, 0, 0, ONCE},
    {44, ACT_CEILING, CEILING_LOWER_AND_CRUSH, 0, ONCE},
    {52, ACT_EXIT, 0, 0, REPEAT},
    {53, ACT_PLAT, PLAT_PERPETUAL_RAISE, 0, ONCE},
    {54, ACT_PAUSE_PLATS, 0, 0, ONCE},
    {56, ACT_FLOOR, FLOOR_RAISE_CRUSH, 0, ONCE},
    {57, ACT_PAUSE_CRUSHERS, 0, 0, ONCE},
    {58, ACT_FLOOR, FLOOR_RAISE_24, 0, ONCE},
    {59, ACT_FLOOR, FLOOR_RAISE_24_AND_CHANGE, 0, ONCE},
    {72, ACT_CEILING, CEILING_LOWER_AND_CRUSH, 0, REPEAT},
    {73, ACT_CEILING, CEILING_CRUSH_AND_RAISE, 0, REPEAT},
    {74, ACT_PAUSE_CRUSHERS, 0, 0, REPEAT},
    {75, ACT_DOOR, DOOR_CLOSE, 0, REPEAT},
    {76, ACT_DOOR, DOOR_CLOSE_30_THEN_OPEN, 0, REPEAT},
    {77, ACT_CEILING, CEILING_FAST_CRUSH_AND_RAISE, 0, REPEAT},
    {79, ACT_LIGHT_ON, 35, 0, REPEAT},
    {80, ACT_LIGHT_ON, 0, 0, REPEAT},
    {81, ACT_LIGHT_ON, 255, 0, REPEAT},
    {82, ACT_FLOOR, FLOOR_LOWER_TO_LOWEST, 0, REPEAT},
    {83, ACT_FLOOR, FLOOR_LOWER_TO_HIGHEST, 0, REPEAT},
    {84, ACT_FLOOR, FLOOR_LOWER_AND_CHANGE, 0, REPEAT},
    {86, ACT_DOOR, DOOR_OPEN, 0, REPEAT},
    {87, ACT_PLAT, PLAT_PERPETUAL_RAISE, 0, REPEAT},
    {88, ACT_PLAT, PLAT_DOWN_WAIT_UP_STAY, 0, REPEAT},
    {89, ACT_PAUSE_PLATS, 0, 0, REPEAT},
    {90, ACT_DOOR, DOOR_NORMAL, 0, REPEAT},
    {91, ACT_FLOOR, FLOOR_RAISE_TO_CEILING, 0, REPEAT},
    {92, ACT_FLOOR, FLOOR_RAISE_24, 0, REPEAT},
    {93, ACT_FLOOR, FLOOR_RAISE_24_AND_CHANGE, 0, REPEAT},
    {94, ACT_FLOOR, FLOOR_RAISE_CRUSH, 0, REPEAT},
    {95, ACT_PLAT, PLAT_RAISE_TO_NEXT_AND_CHANGE, 0, REPEAT},
    {96, ACT_FLOOR, FLOOR_RAISE_BY_TEXTURE, 0, REPEAT},
    {97, ACT_TELEPORT, 0, 0, REPEAT},
    {98, ACT_FLOOR, FLOOR_TURBO_LOWER, 0, REPEAT},
    {100, ACT_STAIRS, 1, 0, ONCE},
    {104, ACT_DIM, 0, 0, ONCE},
    {105, ACT_DOOR, DOOR_BLAZE_RAISE, 0, REPEAT},
    {106, ACT_DOOR, DOOR_BLAZE_OPEN, 0, REPEAT},
    {107, ACT_DOOR, DOOR_BLAZE_CLOSE, 0, REPEAT},
    {108, ACT_DOOR, DOOR_BLAZE_RAISE, 0, ONCE},
    {109, ACT_DOOR, DOOR_BLAZE_OPEN, 0, ONCE},
    {110, ACT_DOOR, DOOR_BLAZE_CLOSE, 0, ONCE},
    {119, ACT_FLOOR, FLOOR_RAISE_TO_NEXT, 0, ONCE},
    {120, ACT_PLAT, PLAT_BLAZE_DOWN_WAIT_UP_STAY, 0, REPEAT},
    {121, ACT_PLAT, PLAT_BLAZE_DOWN_WAIT_UP_STAY, 0, ONCE},
    {124, ACT_SECRET_EXIT, 0, 0, REPEAT},
    {125, ACT_TELEPORT, 0, 0, ONCE},
    {126, ACT_TELEPORT, 0, 0, REPEAT},
    {128, ACT_FLOOR, FLOOR_RAISE_TO_NEXT, 0, REPEAT},
    {129, ACT_FLOOR, FLOOR_RAISE_TO_NEXT_FAST, 0, REPEAT},
    {130, ACT_FLOOR, FLOOR_RAISE_TO_NEXT_FAST, 0, ONCE},
    {141, ACT_CEILING, CEILING_SILENT_CRUSH_AND_RAISE, 0, ONCE},
};

// Switch specials (the manual doors are handled before this table).
static constexpr line_action_t use_actions[] = {
    {7, ACT_STAIRS, 0, 0, ONCE},
    {9, ACT_DONUT, 0, 0, ONCE},
    {11, ACT_EXIT, 0, 0, ONCE_ALWAYS},
    {14, ACT_PLAT, PLAT_RAISE_AND_CHANGE, 32, ONCE},
    {15, ACT_PLAT, PLAT_RAISE_AND_CHANGE, 24, ONCE},
    {18, ACT_FLOOR, FLOOR_RAISE_TO_NEXT, 0, ONCE},
    {20, ACT_PLAT, PLAT_RAISE_TO_NEXT_AND_CHANGE, 0, ONCE},
    {21, ACT_PLAT, PLAT_DOWN_WAIT_UP_STAY, 0, ONCE},
    {23, ACT_FLOOR, FLOOR_LOWER_TO_LOWEST, 0, ONCE},
    {29, ACT_DOOR, DOOR_NORMAL, 0, ONCE},
    {41, ACT_CEILING, CEILING_LOWER_TO_FLOOR, 0, ONCE},
    {42, ACT_DOOR, DOOR_CLOSE, 0, REPEAT},
    {43, ACT_CEILING, CEILING_LOWER_TO_FLOOR, 0, REPEAT},
    {45, ACT_FLOOR, FLOOR_LOWER_TO_HIGHEST, 0, REPEAT},
    {49, ACT_CEILING, CEILING_CRUSH_AND_RAISE, 0, ONCE},
    {50, ACT_DOOR, DOOR_CLOSE, 0, ONCE},
    {51, ACT_SECRET_EXIT, 0, 0, ONCE_ALWAYS},
    {55, ACT_FLOOR, FLOOR_RAISE_CRUSH, 0, ONCE},
    {60, ACT_FLOOR, FLOOR_LOWER_TO_LOWEST, 0, REPEAT},
    {61, ACT_DOOR, DOOR_OPEN, 0, REPEAT},
    {62, ACT_PLAT, PLAT_DOWN_WAIT_UP_STAY, 0, REPEAT},
    {63, ACT_DOOR, DOOR_NORMAL, 0, REPEAT},
    {64, ACT_FLOOR, FLOOR_RAISE_TO_CEILING, 0, REPEAT},
    {65, ACT_FLOOR, FLOOR_RAISE_CRUSH, 0, REPEAT},
    {66, ACT_PLAT, PLAT_RAISE_AND_CHANGE, 24, REPEAT},
    {67, ACT_PLAT, PLAT_RAISE_AND_CHANGE, 32, REPEAT},
    {68, ACT_PLAT, PLAT_RAISE_TO_NEXT_AND_CHANGE, 0, REPEAT},
    {69, ACT_FLOOR, FLOOR_RAISE_TO_NEXT, 0, REPEAT},
    {70, ACT_FLOOR, FLOOR_TURBO_LOWER, 0, REPEAT},
    {71, ACT_FLOOR, FLOOR_TURBO_LOWER, 0, ONCE},
    {99, ACT_LOCKED_DOOR, 0, 0, REPEAT},
    {101, ACT_FLOOR, FLOOR_RAISE_TO_CEILING, 0, ONCE},
    {102, ACT_FLOOR, FLOOR_LOWER_TO_HIGHEST, 0, ONCE},
    {103, ACT_DOOR, DOOR_OPEN, 0, ONCE},
    {111, ACT_DOOR, DOOR_BLAZE_RAISE, 0, ONCE},
    {112, ACT_DOOR, DOOR_BLAZE_OPEN, 0, ONCE},
    {113, ACT_DOOR, DOOR_BLAZE_CLOSE, 0, ONCE},
    {114, ACT_DOOR, DOOR_BLAZE_RAISE, 0, REPEAT},
    {115, ACT_DOOR, DOOR_BLAZE_OPEN, 0, REPEAT},
    {116, ACT_DOOR, DOOR_BLAZE_CLOSE, 0, REPEAT},
    {122, ACT_PLAT, PLAT_BLAZE_DOWN_WAIT_UP_STAY, 0, ONCE},
    {123, ACT_PLAT, PLAT_BLAZE_DOWN_WAIT_UP_STAY, 0, REPEAT},
    {127, ACT_STAIRS, 1, 0, ONCE},
    {131, ACT_FLOOR, FLOOR_RAISE_TO_NEXT_FAST, 0, ONCE},
    {132, ACT_FLOOR, FLOOR_RAISE_TO_NEXT_FAST, 0, REPEAT},
    {133, ACT_LOCKED_DOOR, 0, 0, ONCE},
    {134, ACT_LOCKED_DOOR, 0, 0, REPEAT},
    {135, ACT_LOCKED_DOOR, 0, 0, ONCE},
    {136, ACT_LOCKED_DOOR, 0, 0, REPEAT},
    {137, ACT_LOCKED_DOOR, 0, 0, ONCE},
    {138, ACT_LIGHT_ON, 255, 0, REPEAT_ALWAYS},
    {139, ACT_LIGHT_ON, 35, 0, REPEAT_ALWAYS},
    {140, ACT_FLOOR, FLOOR_RAISE_512, 0, ONCE},
};

// Specials that shooting a line sets off.
static constexpr line_action_t shot_actions[] = {
    {24, ACT_FLOOR, FLOOR_RAISE_TO_CEILING, 0, ONCE_ALWAYS},
    {46, ACT_DOOR, DOOR_OPEN, 0, REPEAT_ALWAYS},
    {47, ACT_PLAT, PLAT_RAISE_TO_NEXT_AND_CHANGE, 0, ONCE_ALWAYS},
};

// A plain scan in which the first matching row wins, so a number must not appear twice in one
// table. The table size is deduced, so rows can be added without updating a count. No table has a
// row for 0, so a cleared special finds nothing.
template <size_t N>
static const line_action_t *FindAction(const line_action_t (&table)[N], int32_t special)
{
    for (const line_action_t &entry : table)
    {
        if (entry.special == special)
        {
            return &entry;
        }
    }
    return nullptr;
}

// Runs the action; true when something started (the light actions and
// exits report true).
static bool RunAction(const line_action_t &entry, line_t *line, int32_t side, mobj_t *thing)
{
    switch (entry.action)
    {
    case ACT_DOOR:
        return EV_DoDoor(line, entry.arg);
    case ACT_FLOOR:
        return EV_DoFloor(line, entry.arg);
    case ACT_CEILING:
        return EV_DoCeiling(line, entry.arg);
    case ACT_PLAT:
        return EV_DoPlat(line, entry.arg, entry.amount);
    case ACT_STAIRS:
        return EV_BuildStairs(line, entry.arg);
    case ACT_DONUT:
        return EV_DoDonut(line);
    case ACT_LIGHT_ON:
        EV_LightTurnOn(line, entry.arg);
        return true;
    case ACT_STROBE:
        EV_StrobeTaggedLights(line);
        return true;
    case ACT_DIM:
        EV_DimTaggedLights(line);
        return true;
    case ACT_PAUSE_PLATS:
        EV_PausePlats(line);
        return true;
    case ACT_PAUSE_CRUSHERS:
        return EV_PauseCrushers(line);
    case ACT_CEILING_AND_FLOOR:
    {
        // Both calls are made before their results are joined. Written as a single || expression,
        // a ceiling that started would keep the floor from being tried at all.
        const bool ceiling = EV_DoCeiling(line, CEILING_RAISE_TO_HIGHEST);
        const bool floor = EV_DoFloor(line, FLOOR_LOWER_TO_LOWEST);
        return ceiling || floor;
    }
    case ACT_TELEPORT:
        return EV_Teleport(line, side, thing);
    case ACT_EXIT:
        ExitLevel();
        return true;
    case ACT_SECRET_EXIT:
        SecretExitLevel();
        return true;
    case ACT_LOCKED_DOOR:
        // The player is not null here: the action appears only in use_actions, and
        // P_UseSpecialLine lets things without a player through for just the four manual doors,
        // which return before that table is searched.
        return EV_DoLockedDoor(line, thing->player);
    }
    return false;
}

// ---- Crossing ----

static bool IsProjectileType(int32_t type)
{
    // The types are listed by hand, with no test of a missile flag. A projectile missing from the
    // list is treated like a monster and can set off the lifts, door and teleports allowed to
    // those.
    switch (type)
    {
    case MT_BRUISERSHOT:
    case MT_TROOPSHOT:
    case MT_HEADSHOT:
    case MT_ROCKET:
    case MT_PLASMA:
    case MT_BFG:
        return true;
    default:
        return false;
    }
}

// The filters run first: the game version, then who is crossing. Only then is the table searched.
// A crossing that is filtered out leaves the special in place, so a one-time line is still there
// for the next thing.
void P_CrossSpecialLinePtr(line_t *line, int32_t side, mobj_t *thing)
{
    const int32_t special = line->special;

    // The first executables knew no specials above 98 but 104.
    if (gameversion == version_zarn_1_2 && special > 98 && special != 104)
    {
        return;
    }

    if (thing->player == nullptr)
    {
        // Under the 1.2 rules projectiles are not stopped here and go on to the same short list as
        // monsters.
        if (gameversion != version_zarn_1_2 && IsProjectileType(thing->type))
        {
            return;
        }
        switch (special)
        {
        case 4:    // door
        case 10:   // lift
        case 39:   // teleport
        case 88:   // lift, repeatable
        case 97:   // teleport, repeatable
        case 125:  // teleport, monsters only
        case 126:
            break;
        default:
            return;
        }
    }
    else if (special == 125 || special == 126)
    {
        // Players pass over the monster teleports without using them up, so a one-time 125 still
        // waits for a monster.
        return;
    }

    const line_action_t *entry = FindAction(cross_actions, special);
    if (entry == nullptr)
    {
        return;
    }
    // The result is ignored, unlike for switches. A one-time line is used up by the crossing even
    // when its action started nothing, for example because every tagged sector was busy.
    RunAction(*entry, line, side, thing);
    if (entry->after == ONCE)
    {
        line->special = 0;
    }
}

// ---- Using ----

// The switch change after a use or a shot.
static void FlipSwitch(const line_action_t &entry, line_t *line, bool started)
{
    switch (entry.after)
    {
    case ONCE:
        // If nothing started, the switch keeps its look and its special, so the player can press
        // it again later.
        if (started)
        {
            P_ChangeSwitchTexture(line, 0);
        }
        break;
    case REPEAT:
        if (started)
        {
            P_ChangeSwitchTexture(line, 1);
        }
        break;
    case ONCE_ALWAYS:
        P_ChangeSwitchTexture(line, 0);
        break;
    case REPEAT_ALWAYS:
        P_ChangeSwitchTexture(line, 1);
        break;
    }
}

// True means that the line's special was handled, not that something moved: a switch whose action
// failed to start still returns true. False means that this thing cannot use the line or that
// using does not apply to its special.
bool P_UseSpecialLine(mobj_t *thing, line_t *line)
{
    const int32_t special = line->special;

    // Monsters open plain and keyed manual doors, never secret ones. The
    // use trace filters this before calling; a monster blocked at special
    // lines calls with every line it touched.
    if (thing->player == nullptr)
    {
        if (line->flags & ML_SECRET)
        {
            return false;
        }
        if (special != 1 && special != 32 && special != 33 && special != 34)
        {
            return false;
        }
    }

    switch (special)
    {
    case 1:
    case 26:
    case 27:
    case 28:
    case 31:
    case 32:
    case 33:
    case 34:
    case 117:
    case 118:
        // The line counts as handled whatever the door does, because its result is not looked at
        // here.
        EV_VerticalDoor(line, thing);
        return true;
    case 24:  // shot or walked specials: a use only grunts
    case 46:
    case 47:
    case 48:
    case 85:
        // True is returned with or without the grunt, so these numbers are never reported as
        // unusable and do not reach the walk-over attempt described below.
        if (PTR_NoWayAudible(line))
        {
            p_special_sound(nullptr, sfx_oof);
        }
        return true;
    default:
        break;
    }

    // A special that using cannot set off reports false, so that a patched
    // action running a line special tries it as a walk-over line instead.
    const line_action_t *entry = FindAction(use_actions, special);
    if (entry == nullptr)
    {
        return false;
    }
    // Side 0 is a fixed value. Only ACT_TELEPORT reads the side, and use_actions has no such row.
    const bool started = RunAction(*entry, line, 0, thing);
    // The switch changes after the action because it depends on the result, and because the action
    // may still need the special. Locked doors get no arg, so EV_DoLockedDoor can tell 99 from 133
    // only by looking at the line.
    FlipSwitch(*entry, line, started);
    return true;
}

// ---- Shooting ----

void P_ActivateShotLine(mobj_t *shooter, line_t *line)
{
    const int32_t special = line->special;
    // A shooter without a player can set off only the door of special 46; its shots leave 24 and
    // 47 untouched for a player.
    if (shooter->player == nullptr && special != 46)
    {
        return;
    }
    const line_action_t *entry = FindAction(shot_actions, special);
    if (entry != nullptr)
    {
        // All three rows use an _ALWAYS rule, so started has no influence on the switch at
        // present. It would matter as soon as a row with ONCE or REPEAT were added.
        const bool started = RunAction(*entry, line, 0, shooter);
        FlipSwitch(*entry, line, started);
    }
}
