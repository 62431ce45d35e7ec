// Doors: the door mover, doors started for tagged sectors, the manual
// doors behind use lines with their key checks, locked switch doors, and
// the timed doors of sector specials at level start.
// Depends on: the level data, the thinker list, the plane step, the sector
// searches of the line specials, the lift think routine (a manual door
// line may hold a lift), player messages, the use trace's blocking test,
// patch strings and the game sound.

#include <cstdio>
#include <cstring>

#include "d_player.h"
#include "deh_str.h"
#include "p_attack.h"
#include "p_game.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_movers.h"
#include "p_setup.h"
#include "p_spec.h"
#include "sounds.h"
#include "z_zone.h"

constexpr fixed_t BLAZESPEED = VDOORSPEED * 4;
// Tics a kind 1 door stays shut, and a kind 4 door waits before opening.
constexpr int32_t CLOSE_30_TICS = 30 * 35;
constexpr int32_t RAISE_IN_5_MINS_TICS = 5 * 60 * 35;
// Tics the status bar blinks a key the player lacks.
constexpr int32_t KEY_BLINK_TICS = 56;

// ---- Think routine ----

static void FreeDoor(vldoor_t *door)
{
    door->sector->special_data = nullptr;
    P_MarkThinkerRemoved(&door->thinker);
}

void T_VerticalDoor(thinker_t *thinker)
{
    auto *door = reinterpret_cast<vldoor_t *>(thinker);
    sector_t *sector = door->sector;
    const void *origin = &sector->sound_origin;

    switch (door->direction)
    {
    case 0:  // waiting at the top, or shut for a while
        if (WrapDecrement(door->top_countdown) == 0)
        {
            switch (door->kind)
            {
            case DOOR_BLAZE_RAISE:
                door->direction = -1;
                p_special_sound(origin, sfx_bdcls);
                break;
            case DOOR_NORMAL:
                door->direction = -1;
                p_special_sound(origin, sfx_dorcls);
                break;
            case DOOR_CLOSE_30_THEN_OPEN:
                door->direction = 1;
                p_special_sound(origin, sfx_doropn);
                break;
            default:
                break;
            }
        }
        break;

    case 2:  // waiting to open at all
        if (WrapDecrement(door->top_countdown) == 0 && door->kind == DOOR_RAISE_IN_5_MINS)
        {
            door->direction = 1;
            door->kind = DOOR_NORMAL;
            p_special_sound(origin, sfx_doropn);
        }
        break;

    case -1:
    {
        P_RefreshSectorInterpolation(sector);
        const int32_t res =
            T_MovePlane(sector, door->speed, sector->floor_height, 0, PLANE_CEILING, -1);
        if (res == MOVE_PASTDEST)
        {
            switch (door->kind)
            {
            case DOOR_BLAZE_RAISE:
            case DOOR_BLAZE_CLOSE:
                FreeDoor(door);
                p_special_sound(origin, sfx_bdcls);
                break;
            case DOOR_NORMAL:
            case DOOR_CLOSE:
                FreeDoor(door);
                break;
            case DOOR_CLOSE_30_THEN_OPEN:
                door->direction = 0;
                door->top_countdown = CLOSE_30_TICS;
                break;
            default:
                break;
            }
        }
        else if (res == MOVE_CRUSHED)
        {
            switch (door->kind)
            {
            case DOOR_CLOSE:
            case DOOR_BLAZE_CLOSE:
                break;  // keeps pressing
            case DOOR_BLAZE_RAISE:
                door->direction = 1;
                p_special_sound(origin, sfx_bdopn);
                break;
            default:
                door->direction = 1;
                p_special_sound(origin, sfx_doropn);
                break;
            }
        }
        break;
    }

    case 1:
    {
        P_RefreshSectorInterpolation(sector);
        const int32_t res =
            T_MovePlane(sector, door->speed, door->top_height, 0, PLANE_CEILING, 1);
        if (res == MOVE_PASTDEST)
        {
            switch (door->kind)
            {
            case DOOR_BLAZE_RAISE:
            case DOOR_NORMAL:
                door->direction = 0;
                door->top_countdown = door->top_wait;
                break;
            case DOOR_CLOSE_30_THEN_OPEN:
            case DOOR_BLAZE_OPEN:
            case DOOR_OPEN:
                FreeDoor(door);
                break;
            default:
                break;
            }
        }
        break;
    }

    default:
        break;
    }
}

// ---- Starting ----

// A zeroed door record that owns the sector, appended to the thinker list.
static vldoor_t *NewDoor(sector_t *sector, int32_t kind)
{
    vldoor_t *door = P_NewSpecialThinker<vldoor_t>(T_VerticalDoor);
    sector->special_data = &door->thinker;
    door->sector = sector;
    door->kind = kind;
    door->top_wait = VDOORWAIT;
    door->speed = VDOORSPEED;
    return door;
}

bool EV_DoDoor(line_t *line, int32_t kind)
{
    bool started = false;
    int32_t secnum = -1;
    while (sector_t *sector = P_NextIdleTaggedSector(line, &secnum))
    {
        started = true;
        vldoor_t *door = NewDoor(sector, kind);
        const void *origin = &sector->sound_origin;
        const fixed_t open_height = WrapSub(P_LowestCeilingAround(sector), 4 * FRACUNIT);

        switch (kind)
        {
        case DOOR_BLAZE_CLOSE:
            door->top_height = open_height;
            door->direction = -1;
            door->speed = BLAZESPEED;
            p_special_sound(origin, sfx_bdcls);
            break;
        case DOOR_CLOSE:
            door->top_height = open_height;
            door->direction = -1;
            p_special_sound(origin, sfx_dorcls);
            break;
        case DOOR_CLOSE_30_THEN_OPEN:
            door->top_height = sector->ceiling_height;
            door->direction = -1;
            p_special_sound(origin, sfx_dorcls);
            break;
        case DOOR_BLAZE_RAISE:
        case DOOR_BLAZE_OPEN:
            door->direction = 1;
            door->top_height = open_height;
            door->speed = BLAZESPEED;
            if (door->top_height != sector->ceiling_height)
            {
                p_special_sound(origin, sfx_bdopn);
            }
            break;
        case DOOR_NORMAL:
        case DOOR_OPEN:
            door->direction = 1;
            door->top_height = open_height;
            if (door->top_height != sector->ceiling_height)
            {
                p_special_sound(origin, sfx_doropn);
            }
            break;
        default:
            break;
        }
    }
    return started;
}

// ---- Keys ----

enum : int
{
    KEY_BLUE = 0,
    KEY_YELLOW = 1,
    KEY_RED = 2,
};

// Card (blue, yellow, red) or the skull key of the same colour three
// entries later.
static bool HasKey(const player_t *player, int colour)
{
    return player->cards[colour] || player->cards[colour + 3];
}

// Message, key blink and, when the line is in the way, the grunt.
static void RefuseKey(player_t *player, line_t *line, int colour, const char *message)
{
    CT_SetMessage(player, DEH_String(message));
    player->key_blink_tics[colour] = KEY_BLINK_TICS;
    if (PTR_NoWayAudible(line))
    {
        p_special_sound(nullptr, sfx_oof);
    }
}

bool EV_DoLockedDoor(line_t *line, player_t *player)
{
    if (player == nullptr)
    {
        return false;
    }

    switch (line->special)
    {
    case 99:
    case 133:
        if (!HasKey(player, KEY_BLUE))
        {
            RefuseKey(player, line, KEY_BLUE, "You need a blue key to activate this object");
            return false;
        }
        break;
    case 134:
    case 135:
        if (!HasKey(player, KEY_RED))
        {
            RefuseKey(player, line, KEY_RED, "You need a red key to activate this object");
            return false;
        }
        break;
    case 136:
    case 137:
        if (!HasKey(player, KEY_YELLOW))
        {
            RefuseKey(player, line, KEY_YELLOW, "You need a yellow key to activate this object");
            return false;
        }
        break;
    default:
        break;
    }
    return EV_DoDoor(line, DOOR_BLAZE_OPEN);
}

// ---- Manual doors ----

void EV_VerticalDoor(line_t *line, mobj_t *thing)
{
    const int32_t special = line->special;

    int colour = -1;
    const char *message = nullptr;
    switch (special)
    {
    case 26:
    case 32:
        colour = KEY_BLUE;
        message = "You need a blue key to open this door";
        break;
    case 27:
    case 34:
        colour = KEY_YELLOW;
        message = "You need a yellow key to open this door";
        break;
    case 28:
    case 33:
        colour = KEY_RED;
        message = "You need a red key to open this door";
        break;
    default:
        break;
    }
    if (colour >= 0)
    {
        player_t *player = thing->player;
        if (player == nullptr)
        {
            return;
        }
        if (!HasKey(player, colour))
        {
            RefuseKey(player, line, colour, message);
            return;
        }
    }

    if (line->side_num[1] == NO_SIDE_NUM || line->side_num[1] >= numsides)
    {
        fprintf(stderr, "EV_VerticalDoor: DR special type on 1-sided linedef\n");
        return;
    }
    sector_t *sector = sides[line->side_num[1]].sector;
    const void *origin = &sector->sound_origin;
    const bool blazing = special == 117 || special == 118;

    if (sector->special_data != nullptr)
    {
        switch (special)
        {
        case 1:
        case 26:
        case 27:
        case 28:
        case 117:
        {
            // Using the line of a door that is moving turns it round. The
            // owner is looked at through its think routine first, so that
            // another kind of mover is never taken for a door.
            thinker_t *owner = sector->special_data;
            if (owner->think_fn == T_VerticalDoor &&
                reinterpret_cast<vldoor_t *>(owner)->direction == -1)
            {
                reinterpret_cast<vldoor_t *>(owner)->direction = 1;
                p_special_sound(origin, blazing ? sfx_bdopn : sfx_doropn);
            }
            else if (thing->player != nullptr)
            {
                if (owner->think_fn == T_VerticalDoor)
                {
                    reinterpret_cast<vldoor_t *>(owner)->direction = -1;
                    p_special_sound(origin, blazing ? sfx_bdcls : sfx_dorcls);
                }
                else if (owner->think_fn == T_PlatRaise)
                {
                    reinterpret_cast<plat_t *>(owner)->wait = -1;
                }
                else
                {
                    fprintf(stderr,
                            "EV_VerticalDoor: Tried to close something that wasn't a door.\n");
                }
            }
            return;
        }
        default:
            break;  // open-and-stay doors take the sector over
        }
    }

    p_special_sound(origin, blazing ? sfx_bdopn : sfx_doropn);

    int32_t kind = DOOR_NORMAL;
    switch (special)
    {
    case 31:
    case 32:
    case 33:
    case 34:
        kind = DOOR_OPEN;
        line->special = 0;
        break;
    case 117:
        kind = DOOR_BLAZE_RAISE;
        break;
    case 118:
        kind = DOOR_BLAZE_OPEN;
        line->special = 0;
        break;
    default:
        break;
    }
    vldoor_t *door = NewDoor(sector, kind);
    door->direction = 1;
    if (blazing)
    {
        door->speed = BLAZESPEED;
    }
    door->top_height = WrapSub(P_LowestCeilingAround(sector), 4 * FRACUNIT);
}

// ---- Level start ----

void P_SpawnDoorCloseIn30(sector_t *sector)
{
    vldoor_t *door = NewDoor(sector, DOOR_NORMAL);
    sector->special = 0;
    door->direction = 0;
    door->top_countdown = CLOSE_30_TICS;
    // Blocked while closing, it opens again to where it started.
    door->top_height = sector->ceiling_height;
}

void P_SpawnDoorRaiseIn5Mins(sector_t *sector)
{
    vldoor_t *door = NewDoor(sector, DOOR_RAISE_IN_5_MINS);
    sector->special = 0;
    door->direction = 2;
    door->top_height = WrapSub(P_LowestCeilingAround(sector), 4 * FRACUNIT);
    door->top_countdown = RAISE_IN_5_MINS_TICS;
}
