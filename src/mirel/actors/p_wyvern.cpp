// The death wyvern: a flying boss that follows a network of map spots
// linked through thing ids, striking at what lies ahead, turning its
// course towards the spot most in the direction of its target; its
// fireball bursts into delayed explosions; it falls and crashes when dead.
// Depends on: the monster core, the thing-id list, map objects and
// missiles, damage, sounds, the random stream.

#include <cstdio>

#include "m_random.h"
#include "p_action.h"
#include "p_enemy.h"
#include "p_game.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_monsters.h"
#include "p_setup.h"
#include "p_tid.h"
#include "sounds.h"

static constexpr angle_t AHEAD = ANG45 / 2;  // 22.5 degrees

// |a - b| as a signed 32-bit difference made absolute, unsigned.
static angle_t AbsDiff(angle_t a, angle_t b)
{
    const angle_t d = a - b;
    return static_cast<int32_t>(d) < 0 ? 0u - d : d;
}

static mobj_t *FirstWithTID(int32_t tid)
{
    int32_t search = -1;
    return P_FindMobjFromTID(tid, &search);
}

void A_DragonInitFlight(mobj_t *actor, player_t *, pspdef_t *)
{
    int32_t search = -1;
    mobj_t *spot;
    do
    {
        spot = P_FindMobjFromTID(actor->tid, &search);
        if (search == -1)
        {
            // No first spot: back to sleep, to wake and try again later.
            actor->special1 = 0;
            P_SetMobjState(actor, actor->info->spawn_state);
            return;
        }
    } while (spot == actor);
    actor->special1 = MobjSpecial(spot);
    P_TakeMobjOutOfTIDList(actor);
}

// The next spot among the links of the one reached.
static void ChooseNextSpot(mobj_t *actor, mobj_t *spot)
{
    if (actor->target != nullptr && P_Random() < 200)
    {
        const angle_t to_target = P_PointToAngle(actor->x, actor->y, actor->target->x, actor->target->y);
        int best = -1;
        angle_t best_diff = 0xFFFFFFFFu;
        for (int i = 0; i < 5; ++i)
        {
            if (spot->args[i] == 0)
            {
                continue;
            }
            mobj_t *mo = FirstWithTID(spot->args[i]);
            fixed_t x = 0;
            fixed_t y = 0;
            if (mo == nullptr)
            {
                fprintf(stderr, "DragonSeek: P_FindMobjFromTID() returned NULL mobj!\n");
            }
            else
            {
                x = mo->x;
                y = mo->y;
            }
            const angle_t diff = AbsDiff(P_PointToAngle(actor->x, actor->y, x, y), to_target);
            if (diff < best_diff)
            {
                best_diff = diff;
                best = i;
            }
        }
        if (best != -1)
        {
            actor->special1 = MobjSpecial(FirstWithTID(spot->args[best]));
        }
        return;
    }
    bool linked = false;
    for (int i = 0; i < 5; ++i)
    {
        linked = linked || spot->args[i] != 0;
    }
    if (!linked)
    {
        return;  // a dead end: the wyvern keeps the spot
    }
    int i;
    do
    {
        i = (P_Random() >> 2) % 5;
    } while (spot->args[i] == 0);
    actor->special1 = MobjSpecial(FirstWithTID(spot->args[i]));
}

static void DragonSeek(mobj_t *actor)
{
    mobj_t *spot = SpecialMobj(actor->special1);
    if (spot == nullptr)
    {
        return;
    }
    const fixed_t speed = actor->info->speed;
    P_TurnTowards(actor, P_PointToAngle(actor->x, actor->y, spot->x, spot->y), 4 * ANG1, 8 * ANG1);
    const int fine = actor->angle >> ANGLETOFINESHIFT;
    actor->momx = FixedMul(speed, finecosine[fine]);
    actor->momy = FixedMul(speed, finesine[fine]);
    const int32_t dist = speed ? P_AproxDistance(WrapSub(spot->x, actor->x), WrapSub(spot->y, actor->y)) / speed : 0;
    if (WrapAdd(actor->z, actor->height) < spot->z || WrapAdd(spot->z, spot->height) < actor->z)
    {
        const int32_t steps = dist < 1 ? 1 : dist;
        actor->momz = WrapSub(spot->z, actor->z) / steps;
    }
    if ((spot->flags & MF_SHOOTABLE) && P_Random() < 64 &&
        AbsDiff(actor->angle, P_PointToAngle(actor->x, actor->y, spot->x, spot->y)) < AHEAD)
    {
        // The spot itself is in the way: strike at it for a moment.
        mobj_t *old_target = actor->target;
        actor->target = spot;
        if (P_CheckMeleeRange(actor))
        {
            P_DamageMobj(actor->target, actor, actor, P_Dice(10));
            S_StartSound(actor, sfx_DragonAttack);
        }
        else if (P_Random() < 128 && P_CheckMissileRange(actor))
        {
            P_SpawnMissile(actor, spot, MT_DRAGON_FX);
            S_StartSound(actor, sfx_DragonAttack);
        }
        actor->target = old_target;
    }
    if (dist < 4)
    {
        ChooseNextSpot(actor, spot);
    }
}

void A_DragonFlight(mobj_t *actor, player_t *, pspdef_t *)
{
    DragonSeek(actor);
    if (actor->target == nullptr)
    {
        P_LookForPlayers(actor, true);
        return;
    }
    if (!(actor->target->flags & MF_SHOOTABLE))
    {
        actor->target = nullptr;
        return;
    }
    const angle_t to_target = P_PointToAngle(actor->x, actor->y, actor->target->x, actor->target->y);
    const angle_t diff = AbsDiff(actor->angle, to_target);
    if (diff < AHEAD && P_CheckMeleeRange(actor))
    {
        P_DamageMobj(actor->target, actor, actor, P_Dice(8));
        S_StartSound(actor, sfx_DragonAttack);
    }
    else if (diff <= 20 * ANG1)
    {
        P_SetMobjState(actor, actor->info->missile_state);
        S_StartSound(actor, sfx_DragonAttack);
    }
}

void A_DragonFlap(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    A_DragonFlight(actor, player, psp);
    if (P_Random() < 240)
    {
        S_StartSound(actor, sfx_DragonWingflap);
    }
    else
    {
        S_StartSound(actor, actor->info->active_sound);
    }
}

void A_DragonAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target != nullptr)
    {
        P_SpawnMissile(actor, actor->target, MT_DRAGON_FX);
    }
}

void A_DragonPain(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    A_Pain(actor, player, psp);
    if (actor->special1 == 0)
    {
        // Lost its way: set the flight up again.
        P_SetMobjState(actor, S_DRAGON_INIT1);
    }
}

void A_DragonCheckCrash(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->z <= actor->floor_z)
    {
        P_SetMobjState(actor, S_DRAGON_CRASH1);
    }
}

void A_DragonFX2(mobj_t *actor, player_t *, pspdef_t *)
{
    const int32_t delay = 16 + (P_Random() >> 3);
    const int32_t count = 1 + (P_Random() & 3);
    for (int32_t i = count; i > 0; --i)
    {
        const int32_t r1 = P_Random();
        const int32_t r2 = P_Random();
        const int32_t r3 = P_Random();
        mobj_t *mo = P_SpawnMobj(WrapAdd(actor->x, (r3 - 128) << 14), WrapAdd(actor->y, (r2 - 128) << 14),
                                 WrapAdd(actor->z, (r1 - 128) << 12), MT_DRAGON_FX2);

        mo->tics = delay + (P_Random() & 3) * i * 2;
        mo->target = actor->target;
    }
}
