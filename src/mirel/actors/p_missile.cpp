// Missile spawning: monster missiles aimed at a target or along an angle,
// player missiles with auto-aim and the view pitch, the ice missile from a
// point, and the impact puff of hitscan attacks. Every spawner ends with
// the launch check: a missile that cannot take its first half step
// explodes at once and the spawner returns none.
// Depends on: the map-object routines, the world (moves, traversal, line
// openings, sight slopes), the player record, sounds.

#include "d_player.h"
#include "m_random.h"
#include "p_game.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_sight.h"
#include "p_trace.h"
#include "p_world.h"

int32_t PuffType;
mobj_t *PuffSpawned;
mobj_t *MissileMobj;

// The slope of the view pitch of a shooter's player.
static fixed_t PitchSlope(const mobj_t *source)
{
    const int32_t look = source->player ? source->player->look_dir : 0;
    return static_cast<fixed_t>((static_cast<int64_t>(look) << FRACBITS) / 173);
}

// Aims around angle: straight, then 2^26 to either side; with nothing
// found the angle stays and the view pitch gives the slope.
static fixed_t AimThreeWays(mobj_t *source, angle_t *angle)
{
    constexpr fixed_t range = 16 * 64 * FRACUNIT;
    angle_t an = *angle;
    fixed_t slope = P_AimLineAttack(source, an, range);
    if (!linetarget)
    {
        an += 1u << 26;
        slope = P_AimLineAttack(source, an, range);
        if (!linetarget)
        {
            an -= 2u << 26;
            slope = P_AimLineAttack(source, an, range);
        }
        if (!linetarget)
        {
            an = *angle;
            slope = PitchSlope(source);
        }
    }
    *angle = an;
    return slope;
}

// ---- The launch check ----

static mobj_t *Launch(mobj_t *th, int shift)
{
    th->x = WrapAdd(th->x, th->momx >> shift);
    th->y = WrapAdd(th->y, th->momy >> shift);
    th->z = WrapAdd(th->z, th->momz >> shift);
    if (!P_TryMove(th, th->x, th->y))
    {
        P_ExplodeMissile(th);
        return nullptr;
    }
    return th;
}

static void SetMomentum(mobj_t *th, angle_t angle, fixed_t speed)
{
    th->angle = angle;
    const int fine = angle >> ANGLETOFINESHIFT;
    th->momx = FixedMul(speed, finecosine[fine]);
    th->momy = FixedMul(speed, finesine[fine]);
}

// Aims a missile at dest: the angle (spread when dest is shadowed) and the
// vertical speed to reach it.
static void AimAt(mobj_t *th, mobj_t *source, mobj_t *dest)
{
    if (th->info->see_sound)
    {
        S_StartSound(th, th->info->see_sound);
    }
    th->target = source;
    angle_t an = P_PointToAngle(source->x, source->y, dest->x, dest->y);
    if (dest->flags & MF_SHADOW)
    {
        an += static_cast<angle_t>(P_SubRandom()) << 21;
    }
    SetMomentum(th, an, th->info->speed);
    int32_t dist = P_AproxDistance(WrapSub(dest->x, source->x), WrapSub(dest->y, source->y));
    dist = th->info->speed ? dist / th->info->speed : 1;
    if (dist < 1)
    {
        dist = 1;
    }
    th->momz = WrapSub(dest->z, source->z) / dist;
}

// ---- Monster missiles ----

mobj_t *P_SpawnMissile(mobj_t *source, mobj_t *dest, int32_t type)
{
    fixed_t z;
    switch (type)
    {
    case 311:
        z = ONFLOORZ;
        break;
    case 249:
    case 310:
        z = WrapAdd(source->z, 40 * FRACUNIT);
        break;
    case 285:
        z = WrapAdd(source->z, 45 * FRACUNIT);
        break;
    default:
        z = WrapAdd(source->z, 32 * FRACUNIT);
        break;
    }
    if (z != ONFLOORZ)
    {
        z = WrapSub(z, source->floor_clip);
    }
    mobj_t *th = P_SpawnMobj(source->x, source->y, z, type);
    AimAt(th, source, dest);
    return Launch(th, 1);
}

mobj_t *P_SpawnMissileAngle(mobj_t *source, int32_t type, angle_t angle, fixed_t momz)
{
    fixed_t z;
    switch (type)
    {
    case 311:
        z = ONFLOORZ;
        break;
    case 259:
    case 310:
        z = WrapAdd(source->z, 40 * FRACUNIT);
        break;
    case 364:
        z = WrapAdd(source->z, 3 * FRACUNIT);
        break;
    default:
        z = WrapAdd(source->z, 32 * FRACUNIT);
        break;
    }
    if (z != ONFLOORZ)
    {
        z = WrapSub(z, source->floor_clip);
    }
    mobj_t *th = P_SpawnMobj(source->x, source->y, z, type);
    if (th->info->see_sound)
    {
        S_StartSound(th, th->info->see_sound);
    }
    th->target = source;
    SetMomentum(th, angle, th->info->speed);
    th->momz = momz;
    return Launch(th, 1);
}

mobj_t *P_SpawnMissileAngleSpeed(mobj_t *source, angle_t angle, fixed_t speed)
{
    mobj_t *th = P_SpawnMobj(source->x, source->y, WrapSub(source->z, source->floor_clip), 271);
    th->target = source;
    SetMomentum(th, angle, speed);
    th->momz = 0;
    return Launch(th, 1);
}

mobj_t *P_SpawnMissileXYZ(fixed_t x, fixed_t y, fixed_t z, mobj_t *source, mobj_t *dest)
{
    mobj_t *th = P_SpawnMobj(x, y, WrapSub(z, source->floor_clip), 362);
    AimAt(th, source, dest);
    return Launch(th, 1);
}

// ---- Player missiles ----

mobj_t *P_SpawnPlayerMissile(mobj_t *source, int32_t type)
{
    angle_t an = source->angle;
    fixed_t slope = AimThreeWays(source, &an);
    fixed_t z;
    if (type == 256)
    {
        z = ONFLOORZ;
        slope = 0;
    }
    else if (type == 255)
    {
        z = ONCEILINGZ;
        slope = 0;
    }
    else
    {
        z = WrapSub(WrapAdd(WrapAdd(source->z, 32 * FRACUNIT), PitchSlope(source)), source->floor_clip);

    }
    MissileMobj = P_SpawnMobj(source->x, source->y, z, type);
    mobj_t *th = MissileMobj;
    th->target = source;
    SetMomentum(th, an, th->info->speed);
    th->momz = FixedMul(th->info->speed, slope);
    th->interp = -1;
    const int shift = (type == 245 || type == 253) ? 3 : 1;
    if (Launch(th, shift) == nullptr)
    {
        return nullptr;
    }
    return th;
}

static mobj_t *SpawnAngled(mobj_t *source, int32_t type, fixed_t x, fixed_t y, fixed_t zbase, angle_t angle)
{
    angle_t an = angle;
    const fixed_t slope = AimThreeWays(source, &an);
    const fixed_t z = WrapSub(WrapAdd(WrapAdd(zbase, 32 * FRACUNIT), PitchSlope(source)), source->floor_clip);

    mobj_t *th = P_SpawnMobj(x, y, z, type);
    th->target = source;
    SetMomentum(th, an, th->info->speed);
    th->momz = FixedMul(th->info->speed, slope);
    return Launch(th, 1);
}

mobj_t *P_SPMAngle(mobj_t *source, int32_t type, angle_t angle)
{
    return SpawnAngled(source, type, source->x, source->y, source->z, angle);
}

mobj_t *P_SPMAngleXYZ(mobj_t *source, fixed_t x, fixed_t y, fixed_t z, angle_t angle)
{
    return SpawnAngled(source, 235, x, y, z, angle);
}

// ---- Puffs ----

void P_SpawnPuff(fixed_t x, fixed_t y, fixed_t z)
{
    z = WrapAdd(z, P_SubRandom() << 10);
    mobj_t *puff = P_SpawnMobj(x, y, z, PuffType);
    if (linetarget && puff->info->see_sound)
    {
        S_StartSound(puff, puff->info->see_sound);
    }
    else if (puff->info->attack_sound)
    {
        S_StartSound(puff, puff->info->attack_sound);
    }
    if (PuffType == 227)
    {
        puff->momz = FRACUNIT;
    }
    else if (PuffType == 234)
    {
        puff->momz = 0xCCCC;
    }
    PuffSpawned = puff;
}
