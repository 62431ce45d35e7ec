// The stalker and its leader: swimming unseen under a liquid floor and
// never leaving its floor flat, humps, surfacing, biting (the leader also
// spits), diving, and the head and gibs of its extreme death.
// Depends on: the monster core, the world (moves, sight, terrain), map
// objects and missiles, damage, sounds, the random stream.

#include <initializer_list>

#include "m_random.h"
#include "p_action.h"
#include "p_enemy.h"
#include "p_game.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_monsters.h"
#include "p_sight.h"
#include "p_terrain.h"
#include "p_world.h"
#include "sounds.h"

// The stalker swims with A_SerpentChase and walks at the surface with A_SerpentWalk; both begin
// with ChaseStart and end their tic early when it or the network retarget says so. Random humps
// and surfacing lead to A_SerpentCheckForAttack, which picks between walking closer and attacking,
// and A_SerpentChooseAttack turns a leader's distant attack into a missile. How deep the body and
// the gibs sit in the liquid is kept in floor_clip, which small actions raise or lower in steps.
static constexpr fixed_t U = FRACUNIT;
static constexpr fixed_t MELEERANGE = 64 * U;
static constexpr int32_t SKILL_NIGHTMARE = 4;

static bool IsLeader(const mobj_t *actor)
{
    return actor->type == MT_SERPENTLEADER;
}

// The near band of the surface walk: 64 up to 128 units, in sight, the
// heights overlapping.
static bool CheckMeleeRange2(mobj_t *actor)
{
    mobj_t *mo = actor->target;
    if (mo == nullptr)
    {
        return false;
    }
    const fixed_t dist = P_AproxDistance(WrapSub(mo->x, actor->x), WrapSub(mo->y, actor->y));
    // Exactly 64 units is inside the band and exactly 128 is outside, so the band begins at the
    // nominal bite distance.
    if (dist >= 2 * MELEERANGE || dist < MELEERANGE)
    {
        return false;
    }
    if (!P_CheckSight(actor, mo))
    {
        return false;
    }
    // Bodies whose top and bottom just touch still count as overlapping.
    if (mo->z > WrapAdd(actor->z, actor->height) || actor->z > WrapAdd(mo->z, mo->height))
    {
        return false;
    }
    return true;
}

// The first steps the swim and the surface walk share with the chase: the
// counters, the nightmare pace, the turn to the walking direction, the
// retarget and the pause after an attack. False when the tic ends there.
static bool ChaseStart(mobj_t *actor)
{
    if (actor->reaction_time)
    {
        WrapDecrement(actor->reaction_time);
    }
    if (actor->threshold)
    {
        WrapDecrement(actor->threshold);
    }
    if (gameskill == SKILL_NIGHTMARE)
    {
        // Nightmare halves the state's length but keeps at least 3 tics: 8 becomes 4, and 3
        // becomes 2 and is raised to 3.
        actor->tics -= actor->tics >> 1;
        if (actor->tics < 3)
        {
            actor->tics = 3;
        }
    }
    if (actor->move_dir >= 0 && actor->move_dir < DI_NODIR)
    {
        // Keeping the top three bits snaps the angle to a multiple of 45 degrees, so the steps
        // below can land exactly on the walking direction.
        actor->angle &= 7u << 29;
        // Read as signed, the difference gives the shorter way round. Facing 315 degrees with
        // direction 0 it is negative, so 45 is added and the angle wraps to 0.
        const int32_t delta = static_cast<int32_t>(actor->angle - (static_cast<angle_t>(actor->move_dir) << 29));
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
        // With or without a new player found the tic ends here; without one the stalker falls back
        // to its spawn state.
        if (!P_LookForPlayers(actor, true))
        {
            P_SetMobjState(actor, actor->info->spawn_state);
        }
        return false;
    }
    if (actor->flags & MF_JUSTATTACKED)
    {
        actor->flags &= ~MF_JUSTATTACKED;
        if (gameskill != SKILL_NIGHTMARE)
        {
            P_NewChaseDir(actor);
        }
        return false;
    }
    return true;
}

// The network retarget of the chase; false when it found a new target.
static bool ChaseKeepsTarget(mobj_t *actor)
{
    // The threshold holds the stalker to its present target; once that has run out and the target
    // is out of sight, another player may take its place.
    if (netgame && !actor->threshold && !P_CheckSight(actor, actor->target))
    {
        if (P_LookForPlayers(actor, true))
        {
            return false;
        }
    }
    return true;
}

void A_SerpentChase(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!ChaseStart(actor))
    {
        return;
    }
    if (actor->info->melee_state && P_CheckMeleeRange(actor))
    {
        if (actor->info->attack_sound)
        {
            S_StartSound(actor, actor->info->attack_sound);
        }
        P_SetMobjState(actor, actor->info->melee_state);
        return;
    }
    if (!ChaseKeepsTarget(actor))
    {
        return;
    }
    // The step is undone when it led onto another floor flat.
    const fixed_t oldx = actor->x;
    const fixed_t oldy = actor->y;
    const int32_t oldpic = actor->subsector->sector->floorpic;
    // A move count of 0 drops to -1 and forces a new direction without trying the step.
    // P_NewChaseDir can itself move the actor, so the floor is compared after both paths.
    if (WrapDecrement(actor->move_count) < 0 || !P_Move(actor))
    {
        P_NewChaseDir(actor);
    }
    if (actor->subsector->sector->floorpic != oldpic)
    {
        P_TryMove(actor, oldx, oldy);
        P_NewChaseDir(actor);
    }
    if (actor->info->active_sound && P_Random() < 3)
    {
        S_StartSound(actor, actor->info->active_sound);
    }
}

void A_SerpentHumpDecide(mobj_t *actor, player_t *, pspdef_t *)
{
    if (IsLeader(actor))
    {
        // A leader goes on 31 times in 256 and then surfaces at once on 40 in 256; an ordinary
        // stalker goes on only 4 times in 256.
        if (P_Random() > 30)
        {
            return;
        }
        if (P_Random() < 40)
        {
            P_SetMobjState(actor, S_SERPENT_SURFACE1);
            return;
        }
    }
    else if (P_Random() > 3)
    {
        return;
    }
    if (P_CheckMeleeRange(actor))
    {
        return;  // the target is close: no show
    }
    // Of the leader's remaining chances half surface and half show a hump; an ordinary stalker
    // just humps.
    if (IsLeader(actor) && P_Random() < 128)
    {
        P_SetMobjState(actor, S_SERPENT_SURFACE1);
        return;
    }
    P_SetMobjState(actor, S_SERPENT_HUMP1);
    S_StartSound(actor, sfx_SerpentActive);
}

void A_SerpentUnHide(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->flags2 &= ~MF2_DONTDRAW;
    // The body appears sunk by 24 units, which six calls of A_SerpentRaiseHump bring back to 0.
    actor->floor_clip = 24 * U;
}

void A_SerpentRaiseHump(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->floor_clip = WrapSub(actor->floor_clip, 4 * U);
}

void A_SerpentLowerHump(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->floor_clip = WrapAdd(actor->floor_clip, 4 * U);
}

void A_SerpentHide(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->flags2 |= MF2_DONTDRAW;
    actor->floor_clip = 0;
}

void A_SerpentBirthScream(mobj_t *actor, player_t *, pspdef_t *)
{
    S_StartSound(actor, sfx_SerpentBirth);
}

void A_SerpentDiveSound(mobj_t *actor, player_t *, pspdef_t *)
{
    S_StartSound(actor, sfx_SerpentActive);
}

void A_SerpentCheckForAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    // A leader out of bite range still enters the attack states, where A_SerpentChooseAttack
    // switches it to the missile.
    if (IsLeader(actor) && !P_CheckMeleeRange(actor))
    {
        P_SetMobjState(actor, S_SERPENT_ATK1);
        return;
    }
    // In the band just beyond a bite it walks closer. Within reach it bites, except for 32 times
    // in 256. If neither test holds, the current states simply run on.
    if (CheckMeleeRange2(actor))
    {
        P_SetMobjState(actor, S_SERPENT_WALK1);
    }
    else if (P_CheckMeleeRange(actor))
    {
        P_SetMobjState(actor, P_Random() < 32 ? S_SERPENT_WALK1 : S_SERPENT_ATK1);
    }
}

void A_SerpentWalk(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!ChaseStart(actor))
    {
        return;
    }
    if (actor->info->melee_state && P_CheckMeleeRange(actor))
    {
        if (actor->info->attack_sound)
        {
            S_StartSound(actor, actor->info->attack_sound);
        }
        // The surface walk goes straight to the bite and not to the info record's melee state,
        // which the swim uses.
        P_SetMobjState(actor, S_SERPENT_ATK1);
        return;
    }
    if (!ChaseKeepsTarget(actor))
    {
        return;
    }
    if (WrapDecrement(actor->move_count) < 0 || !P_Move(actor))
    {
        P_NewChaseDir(actor);
    }
}

void A_SerpentChooseAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    // In bite range the attack states carry on to the bite. Out of range only the leader has
    // something else to do.
    if (actor->target == nullptr || P_CheckMeleeRange(actor))
    {
        return;
    }
    if (IsLeader(actor))
    {
        P_SetMobjState(actor, S_SERPENT_MISSILE1);
    }
}

void A_SerpentMeleeAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    // The range is tested again because the target may have moved since the attack began; a miss
    // makes no hit sound.
    if (P_CheckMeleeRange(actor))
    {
        P_DamageMobj(actor->target, actor, actor, P_Dice(5));
        S_StartSound(actor, sfx_SerpentMeleeHit);
    }
    // In 96 of 256 cases the next attack is chosen at once, without diving first.
    if (P_Random() < 96)
    {
        A_SerpentCheckForAttack(actor, nullptr, nullptr);
    }
}

void A_SerpentMissileAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    P_SpawnMissile(actor, actor->target, MT_SERPENTFX);
}

void A_SerpentHeadPop(mobj_t *actor, player_t *, pspdef_t *)
{
    P_SpawnMobj(actor->x, actor->y, WrapAdd(actor->z, 45 * U), MT_SERPENT_HEAD);
}

void A_SerpentSpawnGibs(mobj_t *actor, player_t *, pspdef_t *)
{
    for (int32_t type : {MT_SERPENT_GIB1, MT_SERPENT_GIB2, MT_SERPENT_GIB3})
    {
        // The draws run y, x, momx, momy, and this order is part of the random stream. Each
        // position offset lies between -8 and just under 8 units.
        const fixed_t y = WrapAdd(actor->y, (P_Random() - 128) << 12);
        const fixed_t x = WrapAdd(actor->x, (P_Random() - 128) << 12);
        mobj_t *mo = P_SpawnMobj(x, y, WrapAdd(actor->floor_z, U), type);

        mo->momx = (P_Random() - 128) << 6;
        // The gib starts 6 units under the surface; each A_FloatGib call lifts it by one and each
        // A_SinkGib call lowers it by one.
        mo->floor_clip = 6 * U;
        mo->momy = (P_Random() - 128) << 6;
    }
}

void A_FloatGib(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->floor_clip = WrapSub(actor->floor_clip, U);
}

void A_SinkGib(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->floor_clip = WrapAdd(actor->floor_clip, U);
}

void A_DelayGib(mobj_t *actor, player_t *, pspdef_t *)
{
    // Takes 0 to 63 tics off the state so that the gibs do not move in step. A state using it must
    // last longer than that.
    actor->tics -= P_Random() >> 2;
}

void A_SerpentHeadCheck(mobj_t *actor, player_t *, pspdef_t *)
{
    // Nothing happens while the head is in the air; the landing decides its fate.
    if (actor->z > actor->floor_z)
    {
        return;
    }
    if (P_GetThingFloorType(actor) >= FLOOR_LIQUID)
    {
        // Splashes only on the sector's own floor, as every landing does.
        if (actor->floor_z == actor->subsector->sector->floorheight)
        {
            P_HitFloor(actor);
        }
        // The null state removes the head, so the splash has to come before it.
        P_SetMobjState(actor, S_NULL);
    }
    else
    {
        P_SetMobjState(actor, S_SERPENT_HEAD_X);
    }
}
