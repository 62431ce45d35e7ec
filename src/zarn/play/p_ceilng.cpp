// Ceiling movers and crushers, and the list of active ceilings through
// which crushers are paused and resumed.
// Depends on: the level data, the thinker list, the plane step, the
// sector searches of the line specials, the game sound and the level clock.

#include <cstring>

#include "p_game.h"
#include "p_local.h"
#include "p_movers.h"
#include "p_setup.h"
#include "p_spec.h"
#include "sounds.h"
#include "z_zone.h"

// Moves sector ceilings up or down and runs crushers that cycle between two heights until paused.
// EV_DoCeiling creates one mover per idle tagged sector, sets its limits, direction and speed by
// kind, and records it in activeceilings. T_MoveCeiling then advances that mover on each call:
// one-way kinds are unlisted at their destination, while crushers turn round. EV_PauseCrushers and
// ResumeCrushers find movers through the same array by tag, so a mover has to be listed before a
// line can stop or restart it.
constexpr fixed_t CEILSPEED = FRACUNIT;
// Speed of a crusher pressing on something it cannot crush at once.
constexpr fixed_t CRUSHSPEED = FRACUNIT / 8;

// A null entry is a free slot. Slots are emptied in place, so gaps can occur anywhere and every
// search walks the whole array. Paused movers keep their slot.
ceiling_t *activeceilings[MAXCEILINGS];

// ---- Active list ----

void P_ListActiveCeiling(ceiling_t *ceiling)
{
    for (ceiling_t *&entry : activeceilings)
    {
        if (entry == nullptr)
        {
            entry = ceiling;
            return;
        }
    }
}

// Ends a mover for good: the sector is released, the thinker marked removed and the slot freed. A
// ceiling that is not in the array is left untouched.
void P_UnlistActiveCeiling(ceiling_t *ceiling)
{
    for (ceiling_t *&entry : activeceilings)
    {
        if (entry == ceiling)
        {
            ceiling->sector->special_data = nullptr;
            P_MarkThinkerRemoved(&ceiling->thinker);
            entry = nullptr;
            return;
        }
    }
}

// Only forgets the pointers; the thinkers and their sectors' special_data are not changed.
void P_ClearActiveCeilings()
{
    for (ceiling_t *&entry : activeceilings)
    {
        entry = nullptr;
    }
}

// Crushers with the line's tag that were paused move on.
static void ResumeCrushers(const line_t *line)
{
    for (ceiling_t *ceiling : activeceilings)
    {
        if (ceiling != nullptr && ceiling->tag == line->tag && ceiling->direction == 0)
        {
            ceiling->direction = ceiling->old_direction;
            // EV_PauseCrushers cleared the think routine, so restoring the direction alone would
            // leave the ceiling still.
            ceiling->thinker.think_fn = T_MoveCeiling;
        }
    }
}

// Returns true when at least one mover was stopped. The test looks at tag and direction, not at
// kind, so any listed ceiling with the tag is halted.
bool EV_PauseCrushers(line_t *line)
{
    bool paused = false;
    for (ceiling_t *ceiling : activeceilings)
    {
        // Skipping movers already at 0 keeps a second pause from overwriting old_direction with 0,
        // which would lose the way to resume.
        if (ceiling != nullptr && ceiling->tag == line->tag && ceiling->direction != 0)
        {
            ceiling->old_direction = ceiling->direction;
            ceiling->thinker.think_fn = nullptr;
            ceiling->direction = 0;
            paused = true;
        }
    }
    return paused;
}

// ---- Think routine ----

void T_MoveCeiling(thinker_t *thinker)
{
    // The cast needs the thinker to be the first member of ceiling_t.
    auto *ceiling = reinterpret_cast<ceiling_t *>(thinker);
    sector_t *sector = ceiling->sector;
    sector->sound_origin.z = sector->ceiling_height;

    const bool silent = ceiling->kind == CEILING_SILENT_CRUSH_AND_RAISE;
    switch (ceiling->direction)
    {
    case 1:
    {
        P_RefreshSectorInterpolation(sector);
        // The crush argument is 0 on the way up, whatever the mover's own crush field holds.
        const int32_t res =
            T_MovePlane(sector, ceiling->speed, ceiling->top_height, 0, PLANE_CEILING, 1);
        // True when the low three bits of leveltime are zero, so the sound starts at tics 0, 8, 16
        // and so on.
        if (!(leveltime & 7) && !silent)
        {
            p_special_sound(&sector->sound_origin, sfx_stnmov);
        }
        if (res == MOVE_PASTDEST)
        {
            switch (ceiling->kind)
            {
            case CEILING_RAISE_TO_HIGHEST:
                P_UnlistActiveCeiling(ceiling);
                break;
            case CEILING_SILENT_CRUSH_AND_RAISE:
                p_special_sound(&sector->sound_origin, sfx_pstop);
                ceiling->direction = -1;
                break;
            case CEILING_CRUSH_AND_RAISE:
            case CEILING_FAST_CRUSH_AND_RAISE:
                ceiling->direction = -1;
                break;
            default:
                break;
            }
        }
        break;
    }
    case -1:
    {
        P_RefreshSectorInterpolation(sector);
        const int32_t res = T_MovePlane(sector, ceiling->speed, ceiling->bottom_height,
                                        ceiling->crush, PLANE_CEILING, -1);
        if (!(leveltime & 7) && !silent)
        {
            p_special_sound(&sector->sound_origin, sfx_stnmov);
        }
        if (res == MOVE_PASTDEST)
        {
            switch (ceiling->kind)
            {
            case CEILING_LOWER_TO_FLOOR:
            case CEILING_LOWER_AND_CRUSH:
                P_UnlistActiveCeiling(ceiling);
                break;
            case CEILING_SILENT_CRUSH_AND_RAISE:
                p_special_sound(&sector->sound_origin, sfx_pstop);
                // Undoes the CRUSHSPEED that a blocked descent may have set, so the rise runs at
                // full speed.
                ceiling->speed = CEILSPEED;
                ceiling->direction = 1;
                break;
            case CEILING_CRUSH_AND_RAISE:
                ceiling->speed = CEILSPEED;
                ceiling->direction = 1;
                break;
            case CEILING_FAST_CRUSH_AND_RAISE:
                // No speed reset here: the fast kind is not slowed when it crushes, so it still
                // has CEILSPEED * 2.
                ceiling->direction = 1;
                break;
            default:
                break;
            }
        }
        else if (res == MOVE_CRUSHED)
        {
            switch (ceiling->kind)
            {
            case CEILING_LOWER_AND_CRUSH:
            case CEILING_CRUSH_AND_RAISE:
            case CEILING_SILENT_CRUSH_AND_RAISE:
                // At an eighth of CEILSPEED, one unit of descent takes eight calls instead of one.
                // The slow speed lasts until the bottom is reached.
                ceiling->speed = CRUSHSPEED;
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

bool EV_DoCeiling(line_t *line, int32_t kind)
{
    switch (kind)
    {
    case CEILING_CRUSH_AND_RAISE:
    case CEILING_FAST_CRUSH_AND_RAISE:
    case CEILING_SILENT_CRUSH_AND_RAISE:
        ResumeCrushers(line);
        break;
    default:
        break;
    }

    bool started = false;
    // Carries the search position from one call to the next, so it must live outside the loop.
    int32_t secnum = -1;
    while (sector_t *sector = P_NextIdleTaggedSector(line, &secnum))
    {
        started = true;

        ceiling_t *ceiling = P_NewSpecialThinker<ceiling_t>(T_MoveCeiling);
        sector->special_data = &ceiling->thinker;
        ceiling->sector = sector;
        ceiling->kind = kind;
        ceiling->speed = CEILSPEED;

        switch (kind)
        {
        case CEILING_FAST_CRUSH_AND_RAISE:
            ceiling->crush = 1;
            ceiling->top_height = sector->ceiling_height;
            // The crusher stops 8 units above the floor: a floor at 16 gives a bottom of 24. The
            // starting ceiling height is the top of its cycle.
            ceiling->bottom_height = WrapAdd(sector->floor_height, 8 * FRACUNIT);
            ceiling->direction = -1;
            ceiling->speed = CEILSPEED * 2;
            break;
        case CEILING_CRUSH_AND_RAISE:
        case CEILING_SILENT_CRUSH_AND_RAISE:
            ceiling->crush = 1;
            ceiling->top_height = sector->ceiling_height;
            ceiling->bottom_height = WrapAdd(sector->floor_height, 8 * FRACUNIT);
            ceiling->direction = -1;
            break;
        case CEILING_LOWER_AND_CRUSH:
            ceiling->bottom_height = WrapAdd(sector->floor_height, 8 * FRACUNIT);
            ceiling->direction = -1;
            break;
        case CEILING_LOWER_TO_FLOOR:
            ceiling->bottom_height = sector->floor_height;
            ceiling->direction = -1;
            break;
        case CEILING_RAISE_TO_HIGHEST:
            ceiling->top_height = P_HighestCeilingAround(sector);
            ceiling->direction = 1;
            break;
        default:
            break;
        }

        // Pausing and resuming compare this copy with the line's tag.
        ceiling->tag = sector->tag;
        P_ListActiveCeiling(ceiling);
    }
    return started;
}
