// Traces along a line from a map object: auto-aim, hitscan and the
// puzzle-item trace. A first version that the actors' weapons and
// artifacts build on: the aim window, wall and thing hits with puffs and
// damage, impact lines, and the puzzle trace; no target display and no
// axe blood yet.
// Depends on: the map utilities and line openings, the map objects and
// their puffs, damage, line specials, scripts, sound.

#include "p_attack.h"

#include "d_net.h"
#include "d_player.h"
#include "g_game.h"
#include "p_acs.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_sight.h"
#include "p_spec.h"
#include "p_world.h"
#include "r_data.h"
#include "s_sound.h"
#include "sounds.h"

// Traces run through P_PathTraverse, which hands lines and things to a callback from near to far;
// a callback returns true to let the trace go on and false to end it. The aim, the hitscan shot
// and the puzzle use each pair an entry function with one callback. The entry function puts the
// shooter, height, range or item into file-level variables before the walk, since the callback
// receives nothing but the intercept. These variables are shared, so a second trace started from
// within a callback would overwrite the first one's state.
static mobj_t *shootthing;
static fixed_t shootz;
static fixed_t attackrange;
// A result of the aim but an input of the shot: AimTraverse writes it, P_LineAttack sets it from
// its slope argument. After an aim it means something only while linetarget is set.
static fixed_t aimslope;
static int32_t la_damage;

int32_t PuzzleItemType;
mobj_t *PuzzleItemUser;
bool PuzzleActivated;

// ---- Aim ----

static bool AimTraverse(intercept_t *in)
{
    if (in->isaline)
    {
        line_t *li = in->d.line;
        if (!(li->flags & ML_TWOSIDED))
        {
            return false;
        }
        P_LineOpening(li);
        if (openbottom >= opentop)
        {
            return false;
        }
        // frac is the 16.16 part of the whole trace, so times the range it gives the distance by
        // which heights are divided to get slopes.
        const fixed_t dist = FixedMul(attackrange, in->frac);
        const bool noback = li->backsector == nullptr;
        // Only a step in the floor can hide what lies behind, so a line with equal floors leaves
        // the window as it is; the ceiling is treated alike below.
        if (noback || li->frontsector->floorheight != li->backsector->floorheight)
        {
            const fixed_t slope = FixedDiv(openbottom - shootz, dist);
            if (slope > bottomslope)
            {
                bottomslope = slope;
            }
        }
        if (noback || li->frontsector->ceilingheight != li->backsector->ceilingheight)
        {
            const fixed_t slope = FixedDiv(opentop - shootz, dist);
            if (slope < topslope)
            {
                topslope = slope;
            }
        }
        // Once the window has closed, nothing farther along can be seen and the trace ends.
        return bottomslope < topslope;
    }
    mobj_t *th = in->d.thing;
    if (th == shootthing || !(th->flags & MF_SHOOTABLE))
    {
        return true;
    }
    // In cooperative play the aim passes through other players and may settle on something behind
    // them.
    if (th->player && netgame && !deathmatch)
    {
        return true;
    }
    const fixed_t dist = FixedMul(in->frac, attackrange);
    fixed_t top = FixedDiv(th->z + th->height - shootz, dist);
    if (top < bottomslope)
    {
        return true;
    }
    fixed_t bottom = FixedDiv(th->z - shootz, dist);
    if (bottom > topslope)
    {
        return true;
    }
    // Clipping to the window aims at the visible part of the thing, not at a part behind a ledge.
    if (top > topslope)
    {
        top = topslope;
    }
    if (bottom < bottomslope)
    {
        bottom = bottomslope;
    }
    linetarget = th;
    // Shooter and target both at z 0 and 64 high, 256 units apart: shootz is 40, top 24/256 =
    // 6144, bottom -40/256 = -10240, so the slope is -2048, which meets the target at height 32,
    // its middle.
    aimslope = (top + bottom) / 2;
    return false;
}

fixed_t P_AimLineAttack(mobj_t *thing, angle_t angle, fixed_t distance)
{
    const int fine = angle >> ANGLETOFINESHIFT;
    shootthing = thing;
    shootz = thing->z + (thing->height >> 1) + 8 * FRACUNIT;
    // 40960 is 0.625 in 16.16: the window opens 5 units up or down for every 8 units of distance.
    topslope = 40960;
    bottomslope = -40960;
    attackrange = distance;
    linetarget = nullptr;
    // Whole units times a 16.16 cosine stay 16.16; the fraction of distance is dropped.
    const fixed_t x2 = thing->x + (distance >> FRACBITS) * finecosine[fine];
    const fixed_t y2 = thing->y + (distance >> FRACBITS) * finesine[fine];
    P_PathTraverse(thing->x, thing->y, x2, y2, PT_ADDLINES | PT_ADDTHINGS, AimTraverse);
    return linetarget ? aimslope : 0;
}

// ---- Hitscan ----

// The point a fraction f of the trace along, at the shot's height there.
static void PuffAt(fixed_t f)
{
    const fixed_t x = trace.x + FixedMul(trace.dx, f);
    const fixed_t y = trace.y + FixedMul(trace.dy, f);
    const fixed_t z = shootz + FixedMul(aimslope, FixedMul(f, attackrange));
    P_SpawnPuff(x, y, z);
}

static bool ShootTraverse(intercept_t *in)
{
    if (in->isaline)
    {
        line_t *li = in->d.line;
        if (li->special)
        {
            // Runs before the wall test, so lines the shot flies through are triggered as well as
            // the one that stops it.
            P_ActivateLine(li, shootthing, 0, SPAC_IMPACT);
        }
        // A missing back sector counts as a wall here, which keeps the height comparisons below
        // from reading through null.
        bool wall = !(li->flags & ML_TWOSIDED) || li->backsector == nullptr;
        if (!wall)
        {
            P_LineOpening(li);
            const fixed_t dist = FixedMul(attackrange, in->frac);
            if (li->frontsector->floorheight != li->backsector->floorheight &&
                FixedDiv(openbottom - shootz, dist) > aimslope)
            {
                wall = true;
            }
            else if (li->frontsector->ceilingheight != li->backsector->ceilingheight &&
                     FixedDiv(opentop - shootz, dist) < aimslope)
            {
                wall = true;
            }
        }
        if (!wall)
        {
            return true;
        }
        // The puff sits 4 units in front of the wall. With a range of 2048, 4/2048 is 128, so a
        // hit at 32768 (1024 units) puffs at 32640 (1020 units).
        const fixed_t f = in->frac - FixedDiv(4 * FRACUNIT, attackrange);
        const fixed_t z = shootz + FixedMul(aimslope, FixedMul(f, attackrange));
        // A shot that leaves through the sky, or meets an upper wall between two sky ceilings,
        // ends without a puff.
        if (li->frontsector->ceilingpic == skyflatnum)
        {
            if (z > li->frontsector->ceilingheight)
            {
                return false;
            }
            if (li->backsector && li->backsector->ceilingpic == skyflatnum)
            {
                return false;
            }
        }
        PuffAt(f);
        return false;
    }
    mobj_t *th = in->d.thing;
    if (th == shootthing || !(th->flags & MF_SHOOTABLE))
    {
        return true;
    }
    const fixed_t dist = FixedMul(in->frac, attackrange);
    // The top of the thing lies below the shot's slope, so the shot passes over it; the next test
    // is for passing under.
    if (FixedDiv(th->z + th->height - shootz, dist) < aimslope)
    {
        return true;
    }
    if (FixedDiv(th->z - shootz, dist) > aimslope)
    {
        return true;
    }
    const fixed_t f = in->frac - FixedDiv(10 * FRACUNIT, attackrange);
    PuffAt(f);
    // With zero damage the shot still puffs and stops at the thing, but P_DamageMobj is not
    // called.
    if (la_damage)
    {
        P_DamageMobj(th, shootthing, shootthing, la_damage);
    }
    return false;
}

void P_LineAttack(mobj_t *thing, angle_t angle, fixed_t distance, fixed_t slope, int32_t damage)
{
    const int fine = angle >> ANGLETOFINESHIFT;
    shootthing = thing;
    la_damage = damage;
    const fixed_t x2 = thing->x + (distance >> FRACBITS) * finecosine[fine];
    const fixed_t y2 = thing->y + (distance >> FRACBITS) * finesine[fine];
    // The shot starts lower by floor_clip, which the aim does not subtract.
    shootz = thing->z + (thing->height >> 1) - thing->floor_clip + 8 * FRACUNIT;
    attackrange = distance;
    aimslope = slope;
    // True means no callback stopped the trace, so the shot hit nothing within range; some puff
    // types then give a miss sound or a puff at the far end.
    if (P_PathTraverse(thing->x, thing->y, x2, y2, PT_ADDLINES | PT_ADDTHINGS, ShootTraverse))
    {
        switch (PuffType)
        {
        case 227:
            S_StartSound(thing, sfx_FighterPunchMiss);
            break;
        case 229:
        case 230:
        case 234:
            S_StartSound(thing, sfx_FighterHammerMiss);
            break;
        case 242:
            P_SpawnPuff(x2, y2, shootz + FixedMul(distance, slope));
            break;
        default:
            break;
        }
    }
}

// ---- Puzzle items ----

static bool PuzzleItemTraverse(intercept_t *in)
{
    if (in->isaline)
    {
        line_t *li = in->d.line;
        if (li->special != 129)
        {
            P_LineOpening(li);
            if (openrange > 0)
            {
                return true;
            }
            const player_t *p = PuzzleItemUser->player;
            if (p && p->player_class >= PCLASS_FIGHTER && p->player_class <= PCLASS_MAGE)
            {
                // The class number is added to the first sound, so the fail sounds must stay
                // consecutive and in class order.
                S_StartSound(PuzzleItemUser, sfx_PuzzleFailFighter + p->player_class);
            }
            return false;
        }
        // Side 1 is the back of the line; the item works from the front only.
        if (P_PointOnLineSide(PuzzleItemUser->x, PuzzleItemUser->y, li) == 1)
        {
            return false;
        }
        // A puzzle line asking for another item ends the trace, while a thing that does not match
        // is passed over.
        if (li->args[0] != PuzzleItemType)
        {
            return false;
        }
        // args[0] names the item wanted, args[1] the script, and the arguments from args[2] on go
        // to the script.
        P_StartACS(li->args[1], 0, &li->args[2], PuzzleItemUser, li, 0);
        // Clearing the special makes the line accept an item only once.
        li->special = 0;
        PuzzleActivated = true;
        return false;
    }
    mobj_t *th = in->d.thing;
    if (th->special != 129 || th->args[0] != PuzzleItemType)
    {
        return true;
    }
    P_StartACS(th->args[1], 0, &th->args[2], PuzzleItemUser, nullptr, 0);
    th->special = 0;
    PuzzleActivated = true;
    return false;
}

bool P_PuzzleItemTrace(player_t *player, int32_t artifact)
{
    PuzzleActivated = false;
    // Artifacts count from 16 and puzzle items from 0, so artifact 20 is matched against args[0]
    // == 4.
    PuzzleItemType = artifact - 16;
    PuzzleItemUser = player->mo;
    const mobj_t *mo = player->mo;
    const int fine = mo->angle >> ANGLETOFINESHIFT;
    const fixed_t x2 = mo->x + 64 * finecosine[fine];
    const fixed_t y2 = mo->y + 64 * finesine[fine];
    P_PathTraverse(mo->x, mo->y, x2, y2, PT_ADDLINES | PT_ADDTHINGS, PuzzleItemTraverse);
    // The walk's own result would not do: it is false for a blocking wall as well as for an
    // accepted item.
    return PuzzleActivated;
}
