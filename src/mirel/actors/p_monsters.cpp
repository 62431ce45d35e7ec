// Small routines the monster species share (p_monsters.h).
// Depends on: the map-object routines, the world (moves, links, scripts),
// the random stream and freeze mode.

#include "p_monsters.h"

#include "i_system.h"
#include "m_random.h"
#include "p_acs.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_tick.h"

// Gives the monster species arithmetic for damage, pushes and seeking flight, plus a launch test
// and a checked script start. A seeking turn runs from P_SeekTurn through P_TurnTowards to
// P_AngleDelta, and the new angle then sets the momentum. The routines change the thing passed in
// directly and keep no state of their own. P_Dice(3) gives a multiple of three from 3 to 24.
int32_t P_Dice(int32_t n)
{
    return n * (1 + (P_Random() & 7));
}

void P_MonsterPush(mobj_t *mo, angle_t angle, fixed_t strength)
{
    if (xom_freeze)
    {
        return;
    }
    const int fine = angle >> ANGLETOFINESHIFT;
    mo->momx = WrapAdd(mo->momx, FixedMul(strength, finecosine[fine]));
    mo->momy = WrapAdd(mo->momy, FixedMul(strength, finesine[fine]));
}

angle_t P_AngleDelta(angle_t from, angle_t to, bool *up)
{
    angle_t delta;
    if (to > from)
    {
        delta = to - from;
        *up = true;
    }
    else
    {
        delta = from - to;
        *up = false;
    }
    if (delta > ANG180)
    {
        // The wrapped distance comes out one unit short of the full complement: from 0x10000000 to
        // 0xF0000000 the difference 0xE0000000 becomes 0x1FFFFFFF, and the direction flips to
        // down.
        delta = 0xFFFFFFFFu - delta;
        *up = !*up;
    }
    return delta;
}

void P_TurnTowards(mobj_t *mo, angle_t aim, angle_t threshold, angle_t turn_max)
{
    bool up;
    angle_t delta = P_AngleDelta(mo->angle, aim, &up);
    // Small errors are turned off in full. With a threshold of 10 degrees and a limit of 15, an
    // error of 40 is halved to 20 and then cut to 15.
    if (delta > threshold)
    {
        delta >>= 1;
        if (delta > turn_max)
        {
            delta = turn_max;
        }
    }
    if (up)
    {
        mo->angle += delta;
    }
    else
    {
        mo->angle -= delta;
    }
}

void P_SeekTurn(mobj_t *mo, mobj_t *target, angle_t threshold, angle_t turn_max)
{
    P_TurnTowards(mo, P_PointToAngle(mo->x, mo->y, target->x, target->y), threshold, turn_max);
    const int fine = mo->angle >> ANGLETOFINESHIFT;
    const fixed_t speed = mo->info->speed;
    mo->momx = FixedMul(speed, finecosine[fine]);
    mo->momy = FixedMul(speed, finesine[fine]);
    if (WrapAdd(mo->z, mo->height) < target->z || WrapAdd(target->z, target->height) < mo->z)
    {
        int32_t dist = P_AproxDistance(WrapSub(target->x, mo->x), WrapSub(target->y, mo->y));
        // Distance over speed estimates the tics to the target; the floor of one keeps the
        // division below from dividing by zero.
        dist = speed ? dist / speed : 1;
        if (dist < 1)
        {
            dist = 1;
        }
        mo->momz = WrapSub(WrapAdd(target->z, target->height >> 1), WrapAdd(mo->z, mo->height >> 1)) / dist;

    }
}

void P_OffsetMobj(mobj_t *mo, fixed_t dx, fixed_t dy, fixed_t dz)
{
    // Relinked so that the thing's cell and sector lists match where it is.
    P_UnsetThingPosition(mo);
    mo->x = WrapAdd(mo->x, dx);
    mo->y = WrapAdd(mo->y, dy);
    P_SetThingPosition(mo);
    mo->z = WrapAdd(mo->z, dz);
}

bool P_LaunchCheck(mobj_t *th)
{
    // The half step is written into the position before the trial move, so P_TryMove is asked
    // about the spot the missile already occupies.
    th->x = WrapAdd(th->x, th->momx >> 1);
    th->y = WrapAdd(th->y, th->momy >> 1);
    th->z = WrapAdd(th->z, th->momz >> 1);
    if (!P_TryMove(th, th->x, th->y))
    {
        P_ExplodeMissile(th);
        return false;
    }
    return true;
}

void P_StartRequiredScript(int32_t number, mobj_t *activator)
{
    bool found = false;
    // With no script table the loop body never runs, which ends in the same error as an unknown
    // number.
    for (int32_t i = 0; i < ACScriptCount && ACSInfo != nullptr; ++i)
    {
        if (ACSInfo[i].number == number)
        {
            found = true;
            break;
        }
    }
    if (!found)
    {
        I_Error("Required ACS script %d not initialized", number);
    }
    const uint8_t args[3] = {0, 0, 0};
    P_StartACS(number, 0, args, activator, nullptr, 0);
}
