// The afrit (hatching from rocks, hovering, strafing near its target,
// triple fireballs, burning splotches) and the wendigo (wisps while it
// looks and walks, two ice missiles bursting into shards, shattering at
// death).
// Depends on: the monster core, map objects and missiles, the freezing
// death, the bob table, sounds, the random stream.

#include <initializer_list>

#include "m_random.h"
#include "p_action.h"
#include "p_enemy.h"
#include "p_game.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_monsters.h"
#include "sounds.h"

// Per-state actions for two monsters, each called with the acting map object and keeping its
// memory between calls in that object's fields. For the afrit, special1 holds the place in the bob
// table and special2 the calls left in a sidestep, so A_FiredChase depends on both surviving from
// one call to the next. The wendigo's look and chase run the shared monster code first and then
// may add a wisp. Spawned rocks, drifting wisps and ice shards carry their owner in target. Draws
// come from a shared random stream, so adding or reordering one changes later results.
static constexpr fixed_t U = FRACUNIT;
static constexpr fixed_t AFRIT_STRAFE_RANGE = 512 * U;
static constexpr fixed_t AFRIT_HOVER = 64 * U;

// ---- Afrit ----

static void SpawnRock(mobj_t *actor)
{
    // The modulo needs the five rock types to be numbered consecutively.
    const int32_t type = MT_FIREDEMON_FX1 + P_Random() % 5;
    const fixed_t x = WrapAdd(actor->x, (P_Random() - 128) << 12);
    const fixed_t y = WrapAdd(actor->y, (P_Random() - 128) << 12);
    const fixed_t z = WrapAdd(actor->z, P_Random() << 11);
    mobj_t *mo = P_SpawnMobj(x, y, z, type);
    mo->target = actor;
    mo->momx = (P_Random() - 128) << 10;
    mo->momy = (P_Random() - 128) << 10;
    mo->momz = P_Random() << 10;
    mo->special1 = 2;
    // Ends any sidestep, so the next chase call starts with a fresh choice.
    actor->special2 = 0;
    actor->flags &= ~MF_JUSTATTACKED;
}

void A_FiredRocks(mobj_t *actor, player_t *, pspdef_t *)
{
    for (int i = 0; i < 5; ++i)
    {
        SpawnRock(actor);
    }
}

void A_SmBounce(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->z = WrapAdd(actor->floor_z, U);
    actor->momz = 2 * U + (P_Random() << 10);
    actor->momx = (P_Random() % 3) << FRACBITS;
    actor->momy = (P_Random() % 3) << FRACBITS;
}

void A_FiredChase(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->reaction_time)
    {
        WrapDecrement(actor->reaction_time);
    }
    if (actor->threshold)
    {
        WrapDecrement(actor->threshold);
    }
    // The mask keeps the index inside 64 entries whatever special1 held; stepping by 2, index 62
    // wraps to 0.
    const int32_t weave = static_cast<int32_t>(actor->special1) & 63;
    actor->z = WrapAdd(actor->z, FloatBobOffsets[weave]);
    actor->special1 = (weave + 2) & 63;
    if (actor->z < WrapAdd(actor->floor_z, AFRIT_HOVER))
    {
        actor->z = WrapAdd(actor->z, 2 * U);

    }
    mobj_t *target = actor->target;
    // Without a shootable target the afrit only bobs and searches; countdown, walk and attack wait
    // for a later call.
    if (target == nullptr || !(target->flags & MF_SHOOTABLE))
    {
        P_LookForPlayers(actor, true);
        return;
    }
    // A sidestep sets 3, and later calls count 2, 1, 0. The call reaching 0 already walks again,
    // with the momentum still set; the one after clears it.
    if (actor->special2 > 0)
    {
        --actor->special2;
    }
    else
    {
        actor->special2 = 0;
        actor->momx = 0;
        actor->momy = 0;
        const fixed_t dist = P_AproxDistance(WrapSub(actor->x, target->x), WrapSub(actor->y, target->y));
        if (dist < AFRIT_STRAFE_RANGE && P_Random() < 30)
        {
            angle_t angle = P_PointToAngle(actor->x, actor->y, target->x, target->y);
            if (P_Random() < 128)
            {
                angle += ANG90;
            }
            else
            {
                angle -= ANG90;
            }
            // Unsigned angles wrap past a full turn, so the shifted value stays a valid table
            // index after adding or subtracting 90 degrees.
            const int fine = angle >> ANGLETOFINESHIFT;
            actor->momx = FixedMul(8 * U, finecosine[fine]);
            actor->momy = FixedMul(8 * U, finesine[fine]);
            actor->special2 = 3;
        }
    }
    if (actor->move_dir >= 0 && actor->move_dir < DI_NODIR)
    {
        // One direction step is 45 degrees, or 1 << 29: direction 2 gives 90 degrees. The range
        // test keeps out DI_NODIR, which is no heading.
        actor->angle = static_cast<angle_t>(actor->move_dir) << 29;
    }
    if (actor->special2 == 0)
    {
        // Once the count falls below zero P_Move is skipped and a new direction is picked at once.
        if (WrapDecrement(actor->move_count) < 0 || !P_Move(actor))
        {
            P_NewChaseDir(actor);
        }
    }
    // The flag costs one call without an attack test, so two attacks never start on consecutive
    // chase calls.
    if (actor->flags & MF_JUSTATTACKED)
    {
        actor->flags &= ~MF_JUSTATTACKED;
    }
    else if (P_CheckMissileRange(actor) && P_Random() < 20)
    {
        P_SetMobjState(actor, actor->info->missile_state);
        actor->flags |= MF_JUSTATTACKED;
        return;
    }
    if (actor->info->active_sound && P_Random() < 3)
    {
        S_StartSound(actor, actor->info->active_sound);
    }
}

void A_FiredAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    if (P_SpawnMissile(actor, actor->target, MT_FIREDEMON_FX6) != nullptr)
    {
        S_StartSound(actor, sfx_FireDemonAttack);
    }
}

void A_FiredSplotch(mobj_t *actor, player_t *, pspdef_t *)
{
    for (int32_t type : {MT_FIREDEMON_SPLOTCH1, MT_FIREDEMON_SPLOTCH2})
    {
        mobj_t *mo = P_SpawnMobj(actor->x, actor->y, actor->z, type);
        mo->momx = (P_Random() - 128) << 11;
        mo->momy = (P_Random() - 128) << 11;
        // Upward speed runs from 3 to just under 7 units.
        mo->momz = 3 * U + (P_Random() << 10);
    }
}

// ---- Wendigo ----

// A wisp beside the wendigo with the chance in 256; a chase wisp drifts
// with it.
static void Wisp(mobj_t *actor, int32_t chance, bool drifts)
{
    if (P_Random() >= chance)
    {
        return;
    }
    // Scales the draw to the radius: 0 gives a full radius to one side, 128 the centre, 192 half a
    // radius to the other.
    const fixed_t dist = WrapMul(P_Random() - 128, actor->radius) >> 7;

    const int fine = (actor->angle + ANG90) >> ANGLETOFINESHIFT;
    const fixed_t x = WrapAdd(actor->x, FixedMul(dist, finecosine[fine]));
    const fixed_t y = WrapAdd(actor->y, FixedMul(dist, finesine[fine]));
    const int32_t type = MT_ICEGUY_WISP1 + (P_Random() & 1);
    mobj_t *mo = P_SpawnMobj(x, y, WrapAdd(actor->z, 60 * U), type);
    if (drifts)
    {
        mo->momx = actor->momx;
        mo->momy = actor->momy;
        mo->momz = actor->momz;
        mo->target = actor;
    }
}

void A_IceGuyLook(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    A_Look(actor, player, psp);
    Wisp(actor, 64, false);
}

void A_IceGuyChase(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    A_Chase(actor, player, psp);
    // Runs after the chase step, so the wisp takes the position and momentum that step left.
    Wisp(actor, 128, true);
}

void A_IceGuyAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    const fixed_t half = actor->radius >> 1;
    // One missile starts half a radius to each side, both sent at the same target; the sound plays
    // once for the pair.
    for (angle_t side : {actor->angle + ANG90, actor->angle - ANG90})
    {
        const int fine = side >> ANGLETOFINESHIFT;
        P_SpawnMissileXYZ(WrapAdd(actor->x, FixedMul(half, finecosine[fine])),
                          WrapAdd(actor->y, FixedMul(half, finesine[fine])),
                          WrapAdd(actor->z, 40 * U), actor, actor->target);
    }
    S_StartSound(actor, actor->info->attack_sound);
}

void A_IceGuyMissilePuff(mobj_t *actor, player_t *, pspdef_t *)
{
    P_SpawnMobj(actor->x, actor->y, WrapAdd(actor->z, 2 * U), MT_ICEFX_PUFF);

}

void A_IceGuyMissileExplode(mobj_t *actor, player_t *, pspdef_t *)
{
    // Eight steps of 45 degrees make a full ring; the unsigned counter keeps the angle product
    // unsigned.
    for (uint32_t i = 0; i < 8; ++i)
    {
        mobj_t *mo = P_SpawnMissileAngle(actor, MT_ICEGUY_FX2, i * ANG45, -19660);
        if (mo != nullptr)
        {
            // The wendigo that fired owns the shards too.
            mo->target = actor->target;
        }
    }
}

void A_IceGuyDie(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    actor->momx = 0;
    actor->momy = 0;
    actor->momz = 0;
    // Must precede the shattering call, which then works on a body four times as tall.
    actor->height <<= 2;
    // With its momentum gone the shattering does not wait.
    A_FreezeDeathChunks(actor, player, psp);
}
