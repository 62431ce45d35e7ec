// Monster awareness, chase and movement: noise spreading through open
// sectors, the player search by sight, melee and missile decisions, the
// eight-direction walk with its choice of a new direction, and the idle,
// chase and face actions that the monster states run. Every random draw
// here comes from the simulation stream in a fixed order: demos and network
// games replay it.
// Depends on: map objects, movement and collision, line of sight, line
// specials, the plane geometry (p_geom), game sound and the game core's
// globals.

#include "p_enemy.h"

#include <vector>

#include "d_iwad.h"
#include "i_system.h"
#include "info.h"
#include "m_random.h"
#include "p_action.h"
#include "p_game.h"
#include "p_geom.h"
#include "p_local.h"
#include "p_map.h"
#include "p_mapdata.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_sight.h"
#include "p_spec.h"
#include "sounds.h"

// ---- Tables ----

const fixed_t xspeed[8] = {FRACUNIT, 47000, 0, -47000, -FRACUNIT, -47000, 0, 47000};
const fixed_t yspeed[8] = {0, 47000, FRACUNIT, 47000, 0, -47000, -FRACUNIT, -47000};

static constexpr int32_t opposite[NUMDIRS] = {
    DI_WEST, DI_SOUTHWEST, DI_SOUTH, DI_SOUTHEAST, DI_EAST,
    DI_NORTHEAST, DI_NORTH, DI_NORTHWEST, DI_NODIR,
};

// By ((dy < 0) << 1) + (dx > 0).
static constexpr int32_t diags[4] = {DI_NORTHWEST, DI_NORTHEAST, DI_SOUTHWEST, DI_SOUTHEAST};

static constexpr fixed_t FLOATSPEED = 4 * FRACUNIT;
// A target nearer than this on an axis gives no direction on that axis.
static constexpr fixed_t CHASE_DEADZONE = 10 * FRACUNIT;
// Farther than this behind a monster, a player is only heard.
static constexpr fixed_t BEHIND_RANGE = MELEERANGE;
// Melee reach added to the target's radius, and the reach of version 1.2.
static constexpr fixed_t MELEE_EXTRA = 44 * FRACUNIT;
static constexpr fixed_t MELEE_REACH_1_2 = 64 * FRACUNIT;

static constexpr int32_t SKILL_NIGHTMARE = 4;

mobj_t *soundtarget;

// ---- Hearing ----

namespace
{

// One pending sector of the noise flood: where its line walk stands.
struct sound_frame_t
{
    sector_t *sector;
    int32_t blocks;
    int32_t next_line;
};

}  // namespace

// The flood keeps its own stack (reused between floods) instead of
// recursing, so a level of many thousand sectors cannot exhaust the
// program's stack.
static std::vector<sound_frame_t> sound_stack;

// Marks a sector the noise reaches; false when it was already reached in
// this flood across no more sound-blocking lines.
static bool MarkHeard(sector_t *sector, int32_t blocks)
{
    if (sector->validcount == validcount && sector->sound_traversed <= blocks + 1)
    {
        return false;
    }
    sector->validcount = validcount;
    sector->sound_traversed = blocks + 1;
    sector->sound_target = soundtarget;
    return true;
}

void P_RecursiveSound(sector_t *sector, int32_t blocks)
{
    // The walk takes each sector's lines in list order and spreads from a
    // newly reached sector before it goes on with the next line of the
    // sector that reached it: the order of a depth-first recursion.
    const size_t base = sound_stack.size();
    if (!MarkHeard(sector, blocks))
    {
        return;
    }
    sound_stack.push_back({sector, blocks, 0});

    while (sound_stack.size() > base)
    {
        sound_frame_t &frame = sound_stack.back();
        if (frame.next_line >= frame.sector->line_count)
        {
            sound_stack.pop_back();
            continue;
        }
        const line_t *check = frame.sector->lines[frame.next_line++];
        if (!(check->flags & ML_TWOSIDED))
        {
            continue;
        }
        P_CalcLineOpening(check);
        if (openrange <= 0)
        {
            continue;  // closed door, or no second side
        }

        sector_t *other =
            check->front_sector == frame.sector ? check->back_sector : check->front_sector;
        int32_t other_blocks = frame.blocks;
        if (check->flags & ML_SOUNDBLOCK)
        {
            if (frame.blocks != 0)
            {
                continue;  // a second blocking line stops the noise
            }
            other_blocks = 1;
        }
        if (MarkHeard(other, other_blocks))
        {
            sound_stack.push_back({other, other_blocks, 0});  // frame is stale from here
        }
    }
}

void P_NoiseAlert(mobj_t *target, mobj_t *emitter)
{
    soundtarget = target;
    ++validcount;
    P_RecursiveSound(emitter->subsector->sector, 0);
}

void P_ForgetPlayer(int32_t cheat_flags)
{
    if (!(cheat_flags & CF_NOTARGET))
    {
        return;
    }
    for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
    {
        if (th->think_fn != P_MobjThinker)
        {
            continue;
        }
        auto *mo = reinterpret_cast<mobj_t *>(th);
        if (mo->target != nullptr && mo->target->player != nullptr)
        {
            mo->target = nullptr;
        }
        if (mo->tracer_target != nullptr && mo->tracer_target->player != nullptr)
        {
            mo->tracer_target = nullptr;
        }
    }
    for (int32_t i = 0; i < numsectors; ++i)
    {
        sectors[i].sound_target = nullptr;
    }
}

// ---- Seeing and deciding ----

bool P_LookForPlayers(mobj_t *actor, bool all_around)
{
    // The search below only ends at a player in the game; with none (a
    // demo whose header names no player) it would never end.
    bool anyone = false;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        anyone = anyone || playeringame[i] != 0;
    }
    if (!anyone)
    {
        return false;
    }

    int32_t count = 0;
    const int32_t stop = (actor->last_look - 1) & 3;

    for (;; actor->last_look = (actor->last_look + 1) & 3)
    {
        const int32_t look = actor->last_look & 3;
        if (!playeringame[look])
        {
            continue;
        }
        // At most two players in the game are examined per call.
        if (count++ == 2 || actor->last_look == stop)
        {
            return false;
        }

        player_t *player = &players[look];
        if ((player->cheat_flags & CF_NOTARGET) || player->health <= 0)
        {
            continue;
        }
        if (!P_CheckSight(actor, player->mobj))
        {
            continue;
        }
        if (!all_around)
        {
            const angle_t an = P_AngleToMobj(actor, player->mobj) - actor->angle;
            if (an > ANG90 && an < ANG270)
            {
                const fixed_t dist = P_AproxDistance(WrapSub(player->mobj->x, actor->x),
                                                     WrapSub(player->mobj->y, actor->y));
                if (dist > BEHIND_RANGE)
                {
                    continue;  // behind and not close: only heard
                }
            }
        }

        actor->target = player->mobj;
        return true;
    }
}

bool P_CheckMeleeRange(mobj_t *actor)
{
    mobj_t *pl = actor->target;
    if (pl == nullptr)
    {
        return false;
    }
    const fixed_t dist = P_AproxDistance(WrapSub(pl->x, actor->x), WrapSub(pl->y, actor->y));
    const fixed_t reach = gameversion == version_zarn_1_2
                              ? MELEE_REACH_1_2
                              : WrapAdd(pl->info->radius, MELEE_EXTRA);
    if (dist >= reach)
    {
        return false;
    }
    return P_CheckSight(actor, pl) != 0;
}

bool P_CheckMissileRange(mobj_t *actor)
{
    mobj_t *target = actor->target;
    if (!P_CheckSight(actor, target))
    {
        return false;
    }
    if (actor->flags & MF_JUSTHIT)
    {
        // Just hurt: fight back at once.
        actor->flags &= ~MF_JUSTHIT;
        return true;
    }
    if (actor->reaction_time != 0)
    {
        return false;
    }

    const mobjinfo_t *info = actor->info;
    fixed_t dist = WrapSub(
        P_AproxDistance(WrapSub(actor->x, target->x), WrapSub(actor->y, target->y)),
        64 * FRACUNIT);
    if (info->melee_state == 0)
    {
        dist = WrapSub(dist, 128 * FRACUNIT);  // no melee: fire from closer
    }
    dist >>= FRACBITS;

    if (info->max_target_range > 0 && dist > info->max_target_range)
    {
        return false;
    }
    if ((dist > 0 ? dist : 0) < info->melee_threshold)
    {
        return false;
    }
    if (info->missile_chance_mult != FRACUNIT)
    {
        dist = FixedMul(dist, info->missile_chance_mult);
    }
    if (dist > info->min_missile_chance)
    {
        dist = info->min_missile_chance;
    }
    return P_Random() >= dist;
}

// ---- Walking ----

bool P_Move(mobj_t *actor)
{
    if (actor->movedir == DI_NODIR)
    {
        return false;
    }
    if (static_cast<uint32_t>(actor->movedir) >= DI_NODIR)
    {
        I_Error("Weird actor->movedir!");
    }

    const fixed_t speed = actor->info->speed;
    const fixed_t tryx = WrapAdd(actor->x, WrapMul(speed, xspeed[actor->movedir]));
    const fixed_t tryy = WrapAdd(actor->y, WrapMul(speed, yspeed[actor->movedir]));

    if (P_TryMove(actor, tryx, tryy))
    {
        actor->flags &= ~MF_INFLOAT;
        if (!(actor->flags & MF_FLOAT))
        {
            actor->z = actor->floor_z;
        }
        return true;
    }

    if ((actor->flags & MF_FLOAT) && floatok)
    {
        // Blocked only by height: float up or down toward the opening.
        actor->z = actor->z < tmfloorz ? WrapAdd(actor->z, FLOATSPEED)
                                       : WrapSub(actor->z, FLOATSPEED);
        actor->flags |= MF_INFLOAT;
        return true;
    }

    if (numspechit == 0)
    {
        return false;
    }

    // Try to open the doors in the way; every touched line is tried, and a
    // door that opens counts as a move.
    actor->movedir = DI_NODIR;
    bool good = false;
    while (numspechit > 0)
    {
        --numspechit;
        // A monster's use is refused for anything but a door.
        if (P_UseSpecialLine(actor, spechit[numspechit]))
        {
            good = true;
        }
    }
    return good;
}

// One step in movedir; on success the monster keeps that direction for a
// random number of steps.
static bool TryWalk(mobj_t *actor)
{
    if (!P_Move(actor))
    {
        return false;
    }
    actor->move_count = P_Random() & 15;
    return true;
}

void P_NewChaseDir(mobj_t *actor)
{
    if (actor->target == nullptr)
    {
        I_Error("P_NewChaseDir: called with no target");
    }

    const int32_t olddir = actor->movedir;
    // A direction outside the table turns into no turnaround; walking it
    // below ends with the movedir error.
    const int32_t turnaround =
        static_cast<uint32_t>(olddir) < NUMDIRS ? opposite[olddir] : DI_NODIR;

    const fixed_t deltax = WrapSub(actor->target->x, actor->x);
    const fixed_t deltay = WrapSub(actor->target->y, actor->y);

    int32_t d1 = DI_NODIR;
    int32_t d2 = DI_NODIR;
    if (deltax > CHASE_DEADZONE)
    {
        d1 = DI_EAST;
    }
    else if (deltax < -CHASE_DEADZONE)
    {
        d1 = DI_WEST;
    }
    if (deltay < -CHASE_DEADZONE)
    {
        d2 = DI_SOUTH;
    }
    else if (deltay > CHASE_DEADZONE)
    {
        d2 = DI_NORTH;
    }

    // Straight at the target on a diagonal first.
    if (d1 != DI_NODIR && d2 != DI_NODIR)
    {
        actor->movedir = diags[((deltay < 0) << 1) + (deltax > 0)];
        if (actor->movedir != turnaround && TryWalk(actor))
        {
            return;
        }
    }

    // Then along the two axes, the longer one (or at random) first.
    if (P_Random() > 200 || WrapAbs(deltay) > WrapAbs(deltax))
    {
        const int32_t t = d1;
        d1 = d2;
        d2 = t;
    }
    if (d1 == turnaround)
    {
        d1 = DI_NODIR;
    }
    if (d2 == turnaround)
    {
        d2 = DI_NODIR;
    }
    if (d1 != DI_NODIR)
    {
        actor->movedir = d1;
        if (TryWalk(actor))
        {
            return;
        }
    }
    if (d2 != DI_NODIR)
    {
        actor->movedir = d2;
        if (TryWalk(actor))
        {
            return;
        }
    }

    // The old direction, then any other, then back.
    if (olddir != DI_NODIR)
    {
        actor->movedir = olddir;
        if (TryWalk(actor))
        {
            return;
        }
    }

    if (P_Random() & 1)
    {
        for (int32_t tdir = DI_EAST; tdir <= DI_SOUTHEAST; ++tdir)
        {
            if (tdir != turnaround)
            {
                actor->movedir = tdir;
                if (TryWalk(actor))
                {
                    return;
                }
            }
        }
    }
    else
    {
        for (int32_t tdir = DI_SOUTHEAST; tdir >= DI_EAST; --tdir)
        {
            if (tdir != turnaround)
            {
                actor->movedir = tdir;
                if (TryWalk(actor))
                {
                    return;
                }
            }
        }
    }

    if (turnaround != DI_NODIR)
    {
        actor->movedir = turnaround;
        if (TryWalk(actor))
        {
            return;
        }
    }

    actor->movedir = DI_NODIR;  // cannot move
}

// ---- Actions ----

void P_StartMonsterSound(mobj_t *actor, int sound)
{
    // The two largest monsters are heard everywhere at full volume.
    if (actor->type == MT_SPIDER || actor->type == MT_CYBORG)
    {
        S_StartSound(nullptr, sound);
    }
    else
    {
        S_StartSound(actor, sound);
    }
}

void A_Look(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->target_hold = 0;

    mobj_t *targ = actor->subsector->sector->sound_target;
    if (targ != nullptr && targ->player != nullptr && (targ->player->cheat_flags & CF_NOTARGET))
    {
        return;
    }

    bool seen = false;
    if (targ != nullptr && (targ->flags & MF_SHOOTABLE))
    {
        actor->target = targ;
        // A deaf monster wakes on a noise only when it can see its maker.
        seen = !(actor->flags & MF_AMBUSH) || P_CheckSight(actor, targ);
    }
    if (!seen && !P_LookForPlayers(actor, false))
    {
        return;
    }

    int32_t sound = actor->info->see_sound;
    if (sound != 0)
    {
        switch (sound)
        {
        case sfx_posit1:
        case sfx_posit2:
        case sfx_posit3:
            sound = sfx_posit1 + P_Random() % 3;
            break;
        case sfx_bgsit1:
        case sfx_bgsit2:
            sound = sfx_bgsit1 + (P_Random() & 1);
            break;
        default:
            break;
        }
        P_StartMonsterSound(actor, sound);
    }

    P_SetMobjState(actor, actor->info->see_state);
}

void A_Chase(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->reaction_time != 0)
    {
        WrapDecrement(actor->reaction_time);
    }

    if (actor->target_hold != 0)
    {
        if (gameversion == version_zarn_1_2 ||
            (actor->target != nullptr && actor->target->health > 0))
        {
            WrapDecrement(actor->target_hold);
        }
        else
        {
            actor->target_hold = 0;
        }
    }

    // Turn a step toward the walking direction.
    if (actor->movedir < DI_NODIR)
    {
        actor->angle &= 7u << 29;
        const auto delta =
            static_cast<int32_t>(actor->angle - (static_cast<angle_t>(actor->movedir) << 29));
        if (delta > 0)
        {
            actor->angle -= ANG45;
        }
        else if (delta < 0)
        {
            actor->angle += ANG45;
        }
    }

    if (actor->target == nullptr || !(actor->target->flags & MF_SHOOTABLE))
    {
        // Look for a new target, or go back to idling.
        if (P_LookForPlayers(actor, true))
        {
            return;
        }
        P_SetMobjState(actor, actor->info->spawn_state);
        return;
    }

    // Do not attack twice in a row.
    if (actor->flags & MF_JUSTATTACKED)
    {
        actor->flags &= ~MF_JUSTATTACKED;
        if (gameskill != SKILL_NIGHTMARE && !fastparm)
        {
            P_NewChaseDir(actor);
        }
        return;
    }

    if (actor->info->melee_state != 0 && P_CheckMeleeRange(actor))
    {
        if (actor->info->attack_sound != 0)
        {
            S_StartSound(actor, actor->info->attack_sound);
        }
        P_SetMobjState(actor, actor->info->melee_state);
        return;
    }

    if (actor->info->missile_state != 0 &&
        (gameskill >= SKILL_NIGHTMARE || fastparm || actor->move_count == 0) &&
        P_CheckMissileRange(actor))
    {
        P_SetMobjState(actor, actor->info->missile_state);
        actor->flags |= MF_JUSTATTACKED;
        return;
    }

    // In a network game, a monster that lost sight of its target may pick
    // another player.
    if (netgame && actor->target_hold == 0 && !P_CheckSight(actor, actor->target))
    {
        if (P_LookForPlayers(actor, true))
        {
            return;
        }
    }

    if (WrapDecrement(actor->move_count) < 0 || !P_Move(actor))
    {
        P_NewChaseDir(actor);
    }

    if (actor->info->active_sound != 0 && P_Random() < 3)
    {
        S_StartSound(actor, actor->info->active_sound);
    }
}

void A_FaceTarget(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    actor->flags &= ~MF_AMBUSH;
    actor->angle = P_AngleToMobj(actor, actor->target);

    if (actor->target->flags & MF_SHADOW)
    {
        const int r1 = P_Random();
        const int r2 = P_Random();
        actor->angle += static_cast<angle_t>(r1 - r2) << 21;
    }
}
