// Lifts (platforms): the lift mover, lifts started for tagged sectors, and
// the list of active lifts through which they are paused and resumed.
// Depends on: the level data, the thinker list, the plane step, the sector
// searches of the line specials, the random streams, the game sound and
// the game core's globals.

#include <cstring>

#include "d_iwad.h"
#include "i_system.h"
#include "m_random.h"
#include "p_game.h"
#include "p_local.h"
#include "p_movers.h"
#include "p_setup.h"
#include "p_spec.h"
#include "sounds.h"
#include "z_zone.h"

// Moves sector floors between a low and a high height, with one thinker per moving sector.
// EV_DoPlat builds a plat_t for each idle tagged sector, ties it to the sector through
// special_data and enters it in activeplats; T_PlatRaise then steps it through the up, down and
// waiting statuses. Pausing and resuming find lifts through that list alone, by tag, and a lift
// that has finished takes itself off it. A lift must therefore stay listed for as long as it runs.
constexpr fixed_t PLATSPEED = FRACUNIT;
constexpr int32_t PLATWAIT = 3 * 35;  // tics at each end

// Removal leaves a null gap that a later add reuses, so slot order says nothing about age and
// walks must cover the whole array.
plat_t *activeplats[MAXPLATS];

// ---- Active list ----

void P_AddActivePlat(plat_t *plat)
{
    for (plat_t *&entry : activeplats)
    {
        if (entry == nullptr)
        {
            entry = plat;
            return;
        }
    }
    I_Error("P_AddActivePlat: no more plats!");
}

void P_RemoveActivePlat(plat_t *plat)
{
    for (plat_t *&entry : activeplats)
    {
        if (entry == plat)
        {
            // Clearing this link leaves the sector without a mover, so that a later line can start
            // one there.
            plat->sector->special_data = nullptr;
            P_MarkThinkerRemoved(&plat->thinker);
            entry = nullptr;
            return;
        }
    }
    I_Error("P_RemoveActivePlat: can't find plat!");
}

// Only the pointers are dropped; thinkers and sectors keep their links. A lift left running could
// no longer be paused, and one that ends at the top would reach the fatal error in
// P_RemoveActivePlat.
void P_ClearActivePlats()
{
    for (plat_t *&entry : activeplats)
    {
        entry = nullptr;
    }
}

// Paused lifts with the line's tag move on.
static void ResumePlats(const line_t *line)
{
    for (plat_t *plat : activeplats)
    {
        if (plat != nullptr && plat->tag == line->tag && plat->status == PLAT_IN_STASIS)
        {
            plat->status = plat->old_status;
            // Pausing nulled the think routine, so restoring the status alone would leave the lift
            // standing.
            plat->thinker.think_fn = T_PlatRaise;
        }
    }
}

void EV_PausePlats(line_t *line)
{
    for (plat_t *plat : activeplats)
    {
        // Skipping lifts already in stasis protects old_status: a second pause would store
        // PLAT_IN_STASIS there, and resuming could no longer set the lift moving.
        if (plat != nullptr && plat->tag == line->tag && plat->status != PLAT_IN_STASIS)
        {
            plat->old_status = plat->status;
            plat->status = PLAT_IN_STASIS;
            plat->thinker.think_fn = nullptr;
        }
    }
}

// ---- Think routine ----

void T_PlatRaise(thinker_t *thinker)
{
    // The cast relies on thinker being the first member of plat_t.
    auto *plat = reinterpret_cast<plat_t *>(thinker);
    sector_t *sector = plat->sector;
    const void *origin = &sector->sound_origin;
    sector->sound_origin.z = sector->floor_height;

    switch (plat->status)
    {
    case PLAT_UP:
    {
        P_RefreshSectorInterpolation(sector);
        const int32_t res =
            T_MovePlane(sector, plat->speed, plat->high, plat->crush, PLANE_FLOOR, 1);
        // The moving sound restarts on every eighth tic, when leveltime is 8, 16, 24 and so on.
        if ((plat->kind == PLAT_RAISE_AND_CHANGE || plat->kind == PLAT_RAISE_TO_NEXT_AND_CHANGE) &&
            !(leveltime & 7))
        {
            p_special_sound(origin, sfx_stnmov);
        }
        if (res == MOVE_CRUSHED && !plat->crush)
        {
            plat->count = plat->wait;
            plat->status = PLAT_DOWN;
            p_special_sound(origin, sfx_pstart);
        }
        else if (res == MOVE_PASTDEST)
        {
            plat->count = plat->wait;
            plat->status = PLAT_WAITING;
            p_special_sound(origin, sfx_pstop);
            // One-way kinds end at the top; a perpetual lift takes the default branch, stays
            // listed and goes down after its wait.
            switch (plat->kind)
            {
            case PLAT_DOWN_WAIT_UP_STAY:
            case PLAT_BLAZE_DOWN_WAIT_UP_STAY:
            case PLAT_RAISE_AND_CHANGE:
                P_RemoveActivePlat(plat);
                break;
            case PLAT_RAISE_TO_NEXT_AND_CHANGE:
                // The first executables left this one waiting forever.
                if (gameversion != version_zarn_1_2)
                {
                    P_RemoveActivePlat(plat);
                }
                break;
            default:
                break;
            }
        }
        break;
    }
    case PLAT_DOWN:
    {
        P_RefreshSectorInterpolation(sector);
        const int32_t res = T_MovePlane(sector, plat->speed, plat->low, 0, PLANE_FLOOR, -1);
        if (res == MOVE_PASTDEST)
        {
            plat->count = plat->wait;
            plat->status = PLAT_WAITING;
            p_special_sound(origin, sfx_pstop);
        }
        break;
    }
    case PLAT_WAITING:
        if (WrapDecrement(plat->count) == 0)
        {
            // The status does not record which end the lift stopped at, so the exact floor height
            // decides. If low equals high, it goes up.
            plat->status = sector->floor_height == plat->low ? PLAT_UP : PLAT_DOWN;
            p_special_sound(origin, sfx_pstart);
        }
        break;
    default:
        break;  // in stasis
    }
}

// ---- Starting ----

bool EV_DoPlat(line_t *line, int32_t kind, int32_t amount)
{
    if (kind == PLAT_PERPETUAL_RAISE)
    {
        // Resumed lifts do not count toward the return value, which reports new lifts only.
        ResumePlats(line);
    }

    bool started = false;
    int32_t secnum = -1;
    while (sector_t *sector = P_NextIdleTaggedSector(line, &secnum))
    {
        started = true;

        plat_t *plat = P_NewSpecialThinker<plat_t>(T_PlatRaise);
        plat->kind = kind;
        plat->sector = sector;
        sector->special_data = &plat->thinker;
        plat->crush = 0;
        plat->tag = line->tag;

        const fixed_t floor = sector->floor_height;
        const void *origin = &sector->sound_origin;
        switch (kind)
        {
        case PLAT_RAISE_TO_NEXT_AND_CHANGE:
            plat->speed = PLATSPEED / 2;
            sector->floor_pic = sides[line->side_num[0]].sector->floor_pic;
            plat->high = P_FindNextHighestFloor(sector, floor);
            plat->wait = 0;
            plat->status = PLAT_UP;
            sector->special = 0;  // no more damage or secret
            p_special_sound(origin, sfx_stnmov);
            break;
        case PLAT_RAISE_AND_CHANGE:
            plat->speed = PLATSPEED / 2;
            sector->floor_pic = sides[line->side_num[0]].sector->floor_pic;
            // An amount of 24 raises the floor 24 units, at half a unit a tic.
            plat->high = WrapAdd(floor, WrapMul(amount, FRACUNIT));
            plat->wait = 0;
            plat->status = PLAT_UP;
            p_special_sound(origin, sfx_stnmov);
            break;
        case PLAT_DOWN_WAIT_UP_STAY:
        case PLAT_BLAZE_DOWN_WAIT_UP_STAY:
            plat->speed = kind == PLAT_DOWN_WAIT_UP_STAY ? PLATSPEED * 4 : PLATSPEED * 8;
            plat->low = P_LowestFloorAround(sector);
            // Without this clamp, a sector already below its neighbours would get a low end above
            // its starting floor.
            if (plat->low > floor)
            {
                plat->low = floor;
            }
            plat->high = floor;
            plat->wait = PLATWAIT;
            plat->status = PLAT_DOWN;
            p_special_sound(origin, sfx_pstart);
            break;
        case PLAT_PERPETUAL_RAISE:
            plat->speed = PLATSPEED;
            plat->low = P_LowestFloorAround(sector);
            if (plat->low > floor)
            {
                plat->low = floor;
            }
            plat->high = P_HighestFloorAround(sector);
            if (plat->high < floor)
            {
                plat->high = floor;
            }
            plat->wait = PLATWAIT;
            // The result is used directly as a status, so PLAT_UP must stay 0 and PLAT_DOWN 1.
            // Each new perpetual lift takes one draw, which makes sector order matter to demos.
            plat->status = P_Random() & 1;
            p_special_sound(origin, sfx_pstart);
            break;
        default:
            break;
        }
        P_AddActivePlat(plat);
    }
    return started;
}
