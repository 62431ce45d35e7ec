// Floor movers: the plane step that every mover uses, floors of every
// kind, stairs and the donut.
// Depends on: the level data, the thinker list, sector height changes,
// the sector searches of the line specials, the renderer's texture
// heights and flat count, the game sound, the command line and the game
// core's globals.

#include <cstdio>
#include <cstring>

#include "d_iwad.h"
#include "d_loop.h"
#include "m_argv.h"
#include "p_game.h"
#include "p_local.h"
#include "p_map.h"
#include "p_movers.h"
#include "p_render.h"
#include "p_setup.h"
#include "p_spec.h"
#include "sounds.h"
#include "z_zone.h"

constexpr fixed_t FLOORSPEED = FRACUNIT;

// ---- One plane step ----

void P_RefreshSectorInterpolation(sector_t *sector)
{
    if (sector->old_gametic != gametic)
    {
        sector->old_gametic = gametic;
        sector->old_floor_height = sector->floor_height;
        sector->old_ceiling_height = sector->ceiling_height;
    }
}

// Sets the plane to height and re-fits the sector's objects; 1 when one no
// longer fits.
static int32_t SetPlane(sector_t *sector, int32_t plane, fixed_t height, int32_t crush)
{
    if (plane == PLANE_FLOOR)
    {
        sector->floor_height = height;
    }
    else
    {
        sector->ceiling_height = height;
    }
    return P_ChangeSector(sector, crush);
}

int32_t T_MovePlane(sector_t *sector, fixed_t speed, fixed_t dest, int32_t crush,
                    int32_t plane, int32_t direction)
{
    const fixed_t last = plane == PLANE_FLOOR ? sector->floor_height : sector->ceiling_height;
    // Heights wrap at 32 bits as they did on the classic machines.
    const fixed_t lowered = WrapSub(last, speed);
    const fixed_t raised = WrapAdd(last, speed);

    // Toward the other plane the objects may be squeezed; away from it
    // (ceiling up) nothing can stop the plane.
    const bool squeezing = (plane == PLANE_FLOOR) == (direction == 1);

    if (direction == -1)
    {
        if (lowered < dest)
        {
            if (SetPlane(sector, plane, dest, crush))
            {
                SetPlane(sector, plane, last, crush);
            }
            return MOVE_PASTDEST;
        }
        if (SetPlane(sector, plane, lowered, crush))
        {
            if (squeezing && crush == 1)
            {
                return MOVE_CRUSHED;
            }
            SetPlane(sector, plane, last, crush);
            return MOVE_CRUSHED;
        }
        return MOVE_OK;
    }
    if (direction == 1)
    {
        if (raised > dest)
        {
            if (SetPlane(sector, plane, dest, crush))
            {
                SetPlane(sector, plane, last, crush);
            }
            return MOVE_PASTDEST;
        }
        const int32_t blocked = SetPlane(sector, plane, raised, crush);
        if (!squeezing)
        {
            return MOVE_OK;  // a rising ceiling never blocks
        }
        if (blocked)
        {
            if (crush == 1)
            {
                return MOVE_CRUSHED;
            }
            SetPlane(sector, plane, last, crush);
            return MOVE_CRUSHED;
        }
        return MOVE_OK;
    }
    return MOVE_OK;
}

// ---- Floors ----

void T_MoveFloor(thinker_t *thinker)
{
    auto *floor = reinterpret_cast<floormove_t *>(thinker);
    sector_t *sector = floor->sector;

    P_RefreshSectorInterpolation(sector);
    const int32_t res = T_MovePlane(sector, floor->speed, floor->dest_height, floor->crush,
                                    PLANE_FLOOR, floor->direction);
    sector->sound_origin.z = sector->floor_height;

    if (!(leveltime & 7))
    {
        p_special_sound(&sector->sound_origin, sfx_stnmov);
    }
    if (res != MOVE_PASTDEST)
    {
        return;
    }

    sector->special_data = nullptr;
    if ((floor->direction == 1 && floor->kind == FLOOR_DONUT_RAISE) ||
        (floor->direction == -1 && floor->kind == FLOOR_LOWER_AND_CHANGE))
    {
        sector->special = static_cast<int16_t>(floor->new_special);
        sector->floor_pic = floor->texture;
    }
    P_MarkThinkerRemoved(&floor->thinker);
    if (gameversion != version_zarn_1_2)
    {
        p_special_sound(&sector->sound_origin, sfx_pstop);
    }
}

// A zeroed floor record that owns the sector, appended to the thinker list.
static floormove_t *NewFloor(sector_t *sector, int32_t kind)
{
    floormove_t *floor = P_NewSpecialThinker<floormove_t>(T_MoveFloor);
    sector->special_data = &floor->thinker;
    floor->kind = kind;
    floor->sector = sector;
    return floor;
}

// The sector of a line's side, or null when the line has no such side.
static sector_t *SideSector(const line_t *line, int side)
{
    const uint16_t num = line->side_num[side];
    return num != NO_SIDE_NUM && num < numsides ? sides[num].sector : nullptr;
}

// The sector on the other side of line i of the sector, judged by the
// sector of the line's first side; null when there is no second side.
static sector_t *OtherSideSector(const sector_t *sector, const line_t *line)
{
    if (!(line->flags & ML_TWOSIDED) || SideSector(line, 1) == nullptr)
    {
        return nullptr;
    }
    return SideSector(line, 0) == sector ? SideSector(line, 1) : SideSector(line, 0);
}

// Floor kind 6: a neighbour at the destination height lends its flat and
// special.
static void ChooseLoweredFloor(floormove_t *floor, const sector_t *sector)
{
    floor->texture = sector->floor_pic;
    // Nothing chosen keeps the sector's own special.
    floor->new_special = sector->special;

    if (gameversion == version_zarn_1_2)
    {
        for (int32_t i = 0; i < sector->line_count; ++i)
        {
            const sector_t *other = OtherSideSector(sector, sector->lines[i]);
            if (other != nullptr)
            {
                floor->texture = other->floor_pic;
                floor->new_special = other->special;
                return;
            }
        }
        return;
    }

    // The classic loop bounded the index by the line count of the last
    // neighbour it looked at; it never goes past this sector's own lines.
    int32_t bound = sector->line_count;
    for (int32_t i = 0; i < bound && i < sector->line_count; ++i)
    {
        const sector_t *other = OtherSideSector(sector, sector->lines[i]);
        if (other == nullptr)
        {
            continue;
        }
        if (other->floor_height == floor->dest_height)
        {
            floor->texture = other->floor_pic;
            floor->new_special = other->special;
            return;
        }
        bound = other->line_count;
    }
}

// Floor kind 5: the shortest lower texture on the sector's two-sided lines.
static fixed_t ShortestLowerTexture(const sector_t *sector)
{
    fixed_t minsize = INT32_MAX;
    for (int32_t i = 0; i < sector->line_count; ++i)
    {
        const line_t *line = sector->lines[i];
        if (!(line->flags & ML_TWOSIDED))
        {
            continue;
        }
        for (int side = 0; side < 2; ++side)
        {
            const uint16_t num = line->side_num[side];
            if (num == NO_SIDE_NUM || num >= numsides)
            {
                continue;
            }
            const int16_t texture = sides[num].bottom_texture;
            if (texture >= 0 && texture < numtextures && textureheight[texture] < minsize)
            {
                minsize = textureheight[texture];
            }
        }
    }
    return minsize;
}

bool EV_DoFloor(line_t *line, int32_t kind)
{
    bool started = false;
    int32_t secnum = -1;
    while (sector_t *sector = P_NextIdleTaggedSector(line, &secnum))
    {
        started = true;
        floormove_t *floor = NewFloor(sector, kind);
        const fixed_t height = sector->floor_height;
        floor->speed = FLOORSPEED;

        switch (kind)
        {
        case FLOOR_LOWER_TO_HIGHEST:
            floor->direction = -1;
            floor->dest_height = P_HighestFloorAround(sector);
            break;
        case FLOOR_LOWER_TO_LOWEST:
            floor->direction = -1;
            floor->dest_height = P_LowestFloorAround(sector);
            break;
        case FLOOR_TURBO_LOWER:
            floor->direction = -1;
            floor->speed = FLOORSPEED * 4;
            floor->dest_height = P_HighestFloorAround(sector);
            if (gameversion == version_zarn_1_2 || floor->dest_height != height)
            {
                floor->dest_height = WrapAdd(floor->dest_height, 8 * FRACUNIT);
            }
            break;
        case FLOOR_RAISE_CRUSH:
        case FLOOR_RAISE_TO_CEILING:
            if (kind == FLOOR_RAISE_CRUSH)
            {
                floor->crush = 1;
            }
            floor->direction = 1;
            floor->dest_height = P_LowestCeilingAround(sector);
            if (floor->dest_height > sector->ceiling_height)
            {
                floor->dest_height = sector->ceiling_height;
            }
            if (kind == FLOOR_RAISE_CRUSH)
            {
                floor->dest_height = WrapSub(floor->dest_height, 8 * FRACUNIT);
            }
            break;
        case FLOOR_RAISE_TO_NEXT:
        case FLOOR_RAISE_TO_NEXT_FAST:
            floor->direction = 1;
            if (kind == FLOOR_RAISE_TO_NEXT_FAST)
            {
                floor->speed = FLOORSPEED * 4;
            }
            floor->dest_height = P_FindNextHighestFloor(sector, height);
            break;
        case FLOOR_RAISE_BY_TEXTURE:
            floor->direction = 1;
            floor->dest_height = WrapAdd(height, ShortestLowerTexture(sector));
            break;
        case FLOOR_LOWER_AND_CHANGE:
            floor->direction = -1;
            floor->dest_height = P_LowestFloorAround(sector);
            ChooseLoweredFloor(floor, sector);
            break;
        case FLOOR_RAISE_24:
            floor->direction = 1;
            floor->dest_height = WrapAdd(height, 24 * FRACUNIT);
            break;
        case FLOOR_RAISE_24_AND_CHANGE:
            floor->direction = 1;
            floor->dest_height = WrapAdd(height, 24 * FRACUNIT);
            sector->floor_pic = line->front_sector->floor_pic;
            sector->special = line->front_sector->special;
            break;
        case FLOOR_RAISE_512:
            floor->direction = 1;
            floor->dest_height = WrapAdd(height, 512 * FRACUNIT);
            break;
        default:
            // The donut ring is set up by the donut itself; made here it
            // stays put.
            floor->speed = 0;
            break;
        }
    }
    return started;
}

// ---- Stairs ----

bool EV_BuildStairs(line_t *line, int32_t kind)
{
    const fixed_t stairsize = kind == 0 ? 8 * FRACUNIT : 16 * FRACUNIT;
    const fixed_t speed = kind == 0 ? FLOORSPEED / 4 : FLOORSPEED * 4;

    bool started = false;
    int32_t secnum = -1;
    while (sector_t *sector = P_NextIdleTaggedSector(line, &secnum))
    {
        started = true;

        fixed_t height = WrapAdd(sector->floor_height, stairsize);
        floormove_t *floor = NewFloor(sector, FLOOR_LOWER_TO_HIGHEST);
        floor->direction = 1;
        floor->speed = speed;
        floor->dest_height = height;
        floor->crush = 10;
        const int16_t texture = sector->floor_pic;

        // Follow the flat from step to step; every step is a new sector
        // that gets a mover, so the climb ends.
        bool found;
        do
        {
            found = false;
            for (int32_t i = 0; i < sector->line_count; ++i)
            {
                const line_t *step = sector->lines[i];
                if (!(step->flags & ML_TWOSIDED) || step->front_sector != sector)
                {
                    continue;
                }
                sector_t *next = step->back_sector;
                if (next == nullptr || next->floor_pic != texture)
                {
                    continue;
                }
                height = WrapAdd(height, stairsize);
                if (next->special_data != nullptr)
                {
                    continue;
                }
                sector = next;
                secnum = static_cast<int32_t>(next - sectors);
                floor = NewFloor(sector, FLOOR_LOWER_TO_HIGHEST);
                floor->direction = 1;
                floor->speed = speed;
                floor->dest_height = height;
                floor->crush = 10;
                found = true;
                break;
            }
        } while (found);
    }
    return started;
}

// ---- Donut ----

// Floor height and flat used when the ring's outer line has no back
// sector: chosen at the first such donut of the run and kept.
static bool donut_overrun_set = false;
static fixed_t donut_overrun_height = 0;
static int32_t donut_overrun_flat = 22;

static void DonutOverrun(fixed_t *height, int16_t *flat)
{
    if (!donut_overrun_set)
    {
        constexpr int32_t default_flat = 22;
        donut_overrun_height = 0;
        donut_overrun_flat = default_flat;

        const int p = M_CheckParmWithArgs("-donut", 2);
        if (p > 0)
        {
            int32_t value = 0;
            if (M_StrToInt(myargv[p + 1], &value))
            {
                donut_overrun_height = value;
            }
            value = 0;
            M_StrToInt(myargv[p + 2], &value);
            donut_overrun_flat = value;
            if (donut_overrun_flat <= 0 || donut_overrun_flat >= numflats)
            {
                fprintf(stderr,
                        "DonutOverrun: The second parameter for \"-donut\" switch should be "
                        "greater than 0 and less than number of flats (%d). Using default value "
                        "(%d) instead. \n",
                        numflats, default_flat);
                donut_overrun_flat = default_flat;
            }
        }
        donut_overrun_set = true;
    }
    *height = donut_overrun_height;
    *flat = static_cast<int16_t>(donut_overrun_flat);
}

bool EV_DoDonut(line_t *line)
{
    bool started = false;
    int32_t secnum = -1;
    while (sector_t *s1 = P_NextIdleTaggedSector(line, &secnum))
    {
        // A sector without lines has no ring either.
        sector_t *s2 = s1->line_count > 0 ? P_AdjacentSector(s1->lines[0], s1) : nullptr;
        if (s2 == nullptr)
        {
            fprintf(stderr, "EV_DoDonut: linedef had no second sidedef! Unexpected behavior may "
                            "occur in Vanilla Zarn. \n");
            // The switch flips here; the caller must not flip it back.
            P_ChangeSwitchTexture(line, 0);
            return false;
        }

        started = true;
        for (int32_t i = 0; i < s2->line_count; ++i)
        {
            const sector_t *s3 = s2->lines[i]->back_sector;
            if (s3 == s1)
            {
                continue;
            }

            fixed_t height;
            int16_t flat;
            if (s3 == nullptr)
            {
                fprintf(stderr, "EV_DoDonut: WARNING: emulating buffer overrun due to NULL back "
                                "sector. Unexpected behavior may occur in Vanilla Zarn.\n");
                DonutOverrun(&height, &flat);
            }
            else
            {
                height = s3->floor_height;
                flat = s3->floor_pic;
            }

            // The ring rises, replacing whatever moved it.
            floormove_t *ring = NewFloor(s2, FLOOR_DONUT_RAISE);
            ring->direction = 1;
            ring->speed = FLOORSPEED / 2;
            ring->texture = flat;
            ring->new_special = 0;
            ring->dest_height = height;

            // The hole drops.
            floormove_t *hole = NewFloor(s1, FLOOR_LOWER_TO_HIGHEST);
            hole->direction = -1;
            hole->speed = FLOORSPEED / 2;
            hole->texture = flat;
            hole->dest_height = height;
            break;
        }
    }
    return started;
}
