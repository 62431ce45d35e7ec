// The floating casters: the reiver (bobbing chase with spark trails, a
// draining strike, a fireball, the buried kind rising out of the floor)
// and the dark bishop (bobbing walk, sideways dodges with blurred images,
// volleys of weaving seeking missiles, a pain image).
// Depends on: the monster core, map objects and missiles, damage, the
// bob table, sounds, the random stream.

#include "m_random.h"
#include "p_action.h"
#include "p_enemy.h"
#include "p_game.h"
#include "p_map.h"
#include "p_mobj.h"
#include "p_monsters.h"
#include "sounds.h"

// Moves the reiver and the dark bishop, whose special fields carry state from one action to the
// next. The reiver keeps its bob phase in special1, cleared by A_WraithInit and stepped by
// A_WraithChase; the buried kind needs A_WraithRaiseInit before A_WraithRaise. The bishop keeps
// its bob phase in special2, while special1 is a countdown with two uses: A_BishopDoBlur sets it
// for A_BishopSpawnBlur, and A_BishopAttack for A_BishopAttack2. The bishop's missiles carry their
// target in special1 and two weave phases in special2.
static constexpr fixed_t U = FRACUNIT;

// ---- Reiver ----

void A_WraithInit(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->z = WrapAdd(actor->z, 48 * U);
    actor->special1 = 0;
}

void A_WraithLook(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    A_Look(actor, player, psp);
}

void A_WraithRaiseInit(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->flags2 &= ~(MF2_DONTDRAW | MF2_UNSHOOTABLE);
    actor->flags |= MF_SHOOTABLE | MF_SOLID;
    // Sinks the body by its full height. A_WraithRaise takes off 2 units a call, so a height of 55
    // needs 28 calls, the last reaching -1 and being set to 0.
    actor->floor_clip = actor->info->height;
}

void A_WraithRaise(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->floor_clip > 0)
    {
        actor->floor_clip = WrapSub(actor->floor_clip, 2 * U);
    }
    if (actor->floor_clip <= 0)
    {
        actor->floor_clip = 0;
        P_SetMobjState(actor, S_WRAITH_CHASE1);
    }
    // A piece of dirt on every call.
    const int fine = (P_Random() << 5) & FINEMASK;
    const fixed_t x = WrapAdd(actor->x, FixedMul(actor->radius, finecosine[fine]));
    const fixed_t y = WrapAdd(actor->y, FixedMul(actor->radius, finesine[fine]));
    const fixed_t z = WrapAdd(WrapAdd(actor->z, P_Random() << 9), U);
    // Relies on the six dirt types from MT_DIRT1 on being consecutive.
    const int32_t type = MT_DIRT1 + P_Random() % 6;
    mobj_t *mo = P_SpawnMobj(x, y, z, type);
    mo->momz = P_Random() << 10;
}

// A trail piece at the reiver, scattered by up to 128 << shift.
static void TrailPiece(mobj_t *actor, int32_t type, int shift)
{
    mobj_t *mo = P_SpawnMobj(actor->x, actor->y, actor->z, type);
    // Separate statements fix the order of the random draws, which C++ leaves open between
    // function arguments. A shift of 12 scatters by up to 8 units, 11 by up to 4.
    const fixed_t dx = (P_Random() - 128) << shift;
    const fixed_t dy = (P_Random() - 128) << shift;
    const fixed_t dz = P_Random() << 10;
    P_OffsetMobj(mo, dx, dy, dz);
    mo->target = actor;
}

void A_WraithChase(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    const int32_t weave = static_cast<int32_t>(actor->special1) & 63;
    // The offset is added without taking the last one back, so it acts as a step in height, unlike
    // in A_BishopChase. The phase moves 2 of 64 a call.
    actor->z = WrapAdd(actor->z, FloatBobOffsets[weave]);
    actor->special1 = (weave + 2) & 63;
    A_Chase(actor, player, psp);
    // One roll decides the trail: 10 in 256 for either single piece, 5 in 256 for both together.
    const int32_t r = P_Random();
    if (r < 10)
    {
        TrailPiece(actor, MT_WRAITHFX4, 12);
    }
    else if (r < 20)
    {
        TrailPiece(actor, MT_WRAITHFX5, 11);
    }
    else if (r < 25)
    {
        TrailPiece(actor, MT_WRAITHFX4, 12);
        TrailPiece(actor, MT_WRAITHFX5, 11);
    }
}

void A_WraithFX3(mobj_t *actor, player_t *, pspdef_t *)
{
    const int32_t count = P_Random() % 15;
    for (int32_t i = 0; i < count; ++i)
    {
        TrailPiece(actor, MT_WRAITHFX3, 11);
    }
}

void A_WraithMelee(mobj_t *actor, player_t *, pspdef_t *)
{
    if (P_CheckMeleeRange(actor) && P_Random() < 220)
    {
        // Rolled once, so the health gained equals the amount handed to P_DamageMobj, whatever the
        // target really loses.
        const int32_t amount = P_Dice(2);
        P_DamageMobj(actor->target, actor, actor, amount);
        actor->health = WrapAdd(actor->health, amount);  // may pass its spawn health
    }
}

void A_WraithMissile(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    if (P_SpawnMissile(actor, actor->target, MT_WRAITHFX1) != nullptr)
    {
        S_StartSound(actor, sfx_WraithMissileFire);
    }
}

void A_WraithFX2(mobj_t *actor, player_t *, pspdef_t *)
{
    for (int i = 0; i < 2; ++i)
    {
        mobj_t *mo = P_SpawnMobj(actor->x, actor->y, actor->z, MT_WRAITHFX2);
        angle_t angle;
        if (P_Random() < 128)
        {
            // At most 255 << 22, just under 90 degrees, to either side.
            angle = actor->angle + (static_cast<angle_t>(P_Random()) << 22);
        }
        else
        {
            angle = actor->angle - (static_cast<angle_t>(P_Random()) << 22);
        }
        const int fine = angle >> ANGLETOFINESHIFT;
        mo->momz = 0;
        mo->momx = FixedMul((P_Random() << 7) + U, finecosine[fine]);
        mo->momy = FixedMul((P_Random() << 7) + U, finesine[fine]);
        mo->target = actor;
        mo->floor_clip = 10 * U;
    }
}

// ---- Dark bishop ----

void A_BishopChase(mobj_t *actor, player_t *, pspdef_t *)
{
    int32_t weave = static_cast<int32_t>(actor->special2) & 63;
    // Takes back half the old offset before adding half the new one, so the bob swings around a
    // level instead of drifting. At 4 of 64 steps a call, a cycle takes 16 calls.
    actor->z = WrapSub(actor->z, FloatBobOffsets[weave] >> 1);
    weave = (weave + 4) & 63;
    actor->special2 = weave;
    actor->z = WrapAdd(actor->z, FloatBobOffsets[weave] >> 1);
}

void A_BishopDecide(mobj_t *actor, player_t *, pspdef_t *)
{
    if (P_Random() >= 220)
    {
        P_SetMobjState(actor, S_BISHOP_DECIDE);
    }
}

void A_BishopDoBlur(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->special1 = (P_Random() & 3) + 3;
    // The second test draws again: about 47% go left, 27% right and 26% straight ahead.
    if (P_Random() < 120)
    {
        P_MonsterPush(actor, actor->angle + ANG90, 11 * U);
    }
    else if (P_Random() > 125)
    {
        P_MonsterPush(actor, actor->angle - ANG90, 11 * U);
    }
    else
    {
        P_MonsterPush(actor, actor->angle, 11 * U);
    }
    S_StartSound(actor, sfx_BishopBlur);
}

void A_BishopSpawnBlur(mobj_t *actor, player_t *, pspdef_t *)
{
    // Tested after the decrement, so special1 must come in at 1 or more. The 3 to 6 from
    // A_BishopDoBlur gives that many images, the last one on the call that ends the dodge.
    if (--actor->special1 == 0)
    {
        actor->momx = 0;
        actor->momy = 0;
        P_SetMobjState(actor, P_Random() > 96 ? S_BISHOP_WALK1 : S_BISHOP_ATK1);
    }
    mobj_t *mo = P_SpawnMobj(actor->x, actor->y, actor->z, MT_BISHOPBLUR);
    mo->angle = actor->angle;
}

void A_BishopAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    S_StartSound(actor, actor->info->attack_sound);
    if (P_CheckMeleeRange(actor))
    {
        P_DamageMobj(actor->target, actor, actor, P_Dice(4));
        return;
    }
    // 5 to 8 missiles for A_BishopAttack2. A melee hit returns before this and leaves special1 as
    // it was.
    actor->special1 = (P_Random() & 3) + 5;
}

void A_BishopAttack2(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr || actor->special1 == 0)
    {
        actor->special1 = 0;
        P_SetMobjState(actor, S_BISHOP_WALK1);
        return;
    }
    mobj_t *mo = P_SpawnMissile(actor, actor->target, MT_BISH_FX);
    if (mo != nullptr)
    {
        mo->special1 = MobjSpecial(actor->target);
        // Low half 16, high half 0: the vertical weave starts a quarter cycle ahead of the
        // sideways one.
        mo->special2 = 16;
    }
    --actor->special1;
}

void A_BishopPainBlur(mobj_t *actor, player_t *, pspdef_t *)
{
    if (P_Random() < 64)
    {
        P_SetMobjState(actor, S_BISHOP_DECIDE);
        return;
    }
    const int32_t s1 = P_SubRandom();
    const int32_t s2 = P_SubRandom();
    const int32_t s3 = P_SubRandom();
    mobj_t *mo =
        P_SpawnMobj(WrapAdd(actor->x, s3 << 12), WrapAdd(actor->y, s2 << 12), WrapAdd(actor->z, s1 << 11),
                    MT_BISHOPPAINBLUR);
    mo->angle = actor->angle;
}

void A_BishopPuff(mobj_t *actor, player_t *, pspdef_t *)
{
    mobj_t *mo = P_SpawnMobj(actor->x, actor->y, WrapAdd(actor->z, 40 * U), MT_BISHOP_PUFF);

    mo->momz = U / 2;
}

void A_BishopMissileWeave(mobj_t *actor, player_t *, pspdef_t *)
{
    const int32_t w = static_cast<int32_t>(actor->special2 >> 16) & 63;
    const int32_t v = static_cast<int32_t>(actor->special2 & 0xFFFF) & 63;
    const int fine = (actor->angle + ANG90) >> ANGLETOFINESHIFT;
    const int32_t w2 = (w + 2) & 63;
    const int32_t v2 = (v + 2) & 63;
    // Swings across the flight path: the old offset comes off and the new one goes on, so the path
    // stays centred while the moves succeed. P_TryMove makes the step, so it is tested for
    // obstacles.
    fixed_t x = WrapSub(actor->x, FixedMul(finecosine[fine], FloatBobOffsets[w] << 1));
    fixed_t y = WrapSub(actor->y, FixedMul(finesine[fine], FloatBobOffsets[w] << 1));
    x = WrapAdd(x, FixedMul(finecosine[fine], FloatBobOffsets[w2] << 1));
    y = WrapAdd(y, FixedMul(finesine[fine], FloatBobOffsets[w2] << 1));
    P_TryMove(actor, x, y);
    actor->z = WrapSub(actor->z, FloatBobOffsets[v]);
    actor->z = WrapAdd(actor->z, FloatBobOffsets[v2]);

    // Packs both phases for the next call. A new missile's 16 unpacks to w 0 and v 16, and is
    // stored as 18 + (2 << 16) = 131090.
    actor->special2 = v2 + (w2 << 16);
}

void A_BishopMissileSeek(mobj_t *actor, player_t *, pspdef_t *)
{
    mobj_t *target = SpecialMobj(actor->special1);
    if (target == nullptr)
    {
        return;
    }
    if (!(target->flags & MF_SHOOTABLE))
    {
        actor->special1 = 0;
        return;
    }
    P_SeekTurn(actor, target, 2 * ANG1, 3 * ANG1);
}
