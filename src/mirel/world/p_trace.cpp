// Aim, hitscan, use and puzzle-item traces. See p_trace.h.
// Depends on: the path traversal and line openings, line activation,
// script starts, the map objects and their tables, the player records,
// sound, the sky flat.

#include "p_trace.h"

#include <algorithm>

#include "d_player.h"
#include "info.h"
#include "m_random.h"
#include "p_acs.h"
#include "p_game.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_render.h"
#include "p_sight.h"
#include "p_spec.h"
#include "p_terrain.h"
#include "p_world.h"
#include "sounds.h"

// Aiming, shooting, using and puzzle-item traces share one pattern: the entry function loads the
// file's static variables, then hands P_PathTraverse a callback that sees the crossed lines or
// things and returns true to go on, false to stop. Results come back through the same statics,
// such as linetarget, aimslope and PuzzleActivated. The aim and the hitscan use the same
// shootthing, shootz, attackrange and aimslope, so each run overwrites what the last one left. A
// caller that aims first must take the returned slope and linetarget before another aim runs.
mobj_t *linetarget;

static mobj_t *shootthing;
static fixed_t shootz;
// Length of the running trace; an intercept's fraction times this is its distance, which turns
// heights into slopes.
static fixed_t attackrange;
// Result of AimTraverse, but input to ShootTraverse: P_LineAttack stores its slope argument here.
static fixed_t aimslope;
static int32_t la_damage;
// True only during P_TargetTrace; it lets AimTraverse write the display player's target record,
// which a plain auto-aim must leave alone.
static bool safe_intercept;
static mobj_t *usething;
static int32_t PuzzleItemType;
static mobj_t *PuzzleItemUser;
static bool PuzzleActivated;

// Slope window of the aim: 100/160 above and below.
constexpr fixed_t AIM_SLOPE = 40960;

// ---- Aim ----

// Names of the monsters the target display shows.
static const char *TargetName(int32_t type)
{
    switch (type)
    {
    case 282: return "PIG";
    case 283: return "CENTAUR";
    case 284: return "SLAUGHTAUR";
    case 288: return "GREEN CHAOS SERPENT";
    case 295: return "BROWN CHAOS SERPENT";
    case 302:
    case 303: return "REIVER";
    case 315:
    case 316: return "STALKER";
    case 322: return "DARK BISHOP";
    case 327: return "DEATH WYVERN";
    case 350: return "ETTIN";
    case 352: return "AFFRIT";
    case 361: return "WENDIGO";
    case 368: return "ZEDEK";
    case 369: return "TRADUCTUS";
    case 370: return "MENELKIR";
    case 371: return "HERESIARCH";
    case 384: return "KORAX";
    default: return "";
    }
}

static bool IsPlayerBody(int32_t type)
{
    // These types are kept out of the target display, though the aim itself still finds them.
    return type == 275 || type == 279 || type == 280 || type == 281;
}

// Compares with the first state of either death sequence, so a corpse that has moved on to a later
// state no longer matches.
static bool InDeathState(const mobj_t *th)
{
    const mobjinfo_t *info = &mobjinfo[th->type];
    return th->state == &states[info->death_state] || th->state == &states[info->xdeath_state];
}

// Narrows the slope window at every step in floor or ceiling and stops at the first shootable
// thing still visible through it. The window only ever shrinks along the trace, so a thing behind
// a ledge is judged by what the ledge leaves open.
static bool AimTraverse(intercept_t *in)
{
    if (in->isaline)
    {
        const line_t *li = in->d.line;
        if (!(li->flags & ML_TWOSIDED))
        {
            return false;
        }
        P_LineOpening(li);
        if (openbottom >= opentop)
        {
            return false;
        }
        const fixed_t dist = FixedMul(attackrange, in->frac);
        const bool noback = li->backsector == nullptr;
        // Equal floors on both sides make no ledge, so they leave the window as it is. With shootz
        // at 40 units, a ledge at 56 and a distance of 64, the slope is 16 / 64 = 0.25, and a
        // bottomslope of -0.625 rises to that.
        if (noback || li->frontsector->floorheight != li->backsector->floorheight)
        {
            const fixed_t slope = FixedDiv(WrapSub(openbottom, shootz), dist);
            if (slope > bottomslope)
            {
                bottomslope = slope;
            }
        }
        if (noback || li->frontsector->ceilingheight != li->backsector->ceilingheight)
        {
            const fixed_t slope = FixedDiv(WrapSub(opentop, shootz), dist);
            if (slope < topslope)
            {
                topslope = slope;
            }
        }
        return bottomslope < topslope;
    }

    mobj_t *th = in->d.thing;
    if (th == shootthing)
    {
        return true;
    }
    if (!(th->flags & MF_SHOOTABLE))
    {
        if (safe_intercept && th->health <= 0 && InDeathState(th))
        {
            // A target killed under the crosshair clears the display.
            players[displayplayer].aimed_target.tics = 0;
            return false;
        }
        return true;
    }
    // In a cooperative net game other players are passed over, so the aim can find a monster
    // behind them.
    if (th->player != nullptr && netgame && !deathmatch)
    {
        return true;
    }
    const fixed_t dist = FixedMul(in->frac, attackrange);
    const fixed_t top = FixedDiv(WrapSub(WrapAdd(th->z, th->height), shootz), dist);
    if (top < bottomslope)
    {
        return true;
    }
    const fixed_t bottom = FixedDiv(WrapSub(th->z, shootz), dist);
    if (bottom > topslope)
    {
        return true;
    }
    linetarget = th;
    // Aims at the middle of the part that shows through the window. A thing spanning slopes -0.5
    // to 0.25 in the full window gives (16384 - 32768) / 2 = -8192, or -0.125.
    aimslope = (std::min(top, topslope) + std::max(bottom, bottomslope)) / 2;
    if (safe_intercept && th->tics > 0 && !IsPlayerBody(th->type))
    {
        auto &target = players[displayplayer].aimed_target;
        target.name = TargetName(th->type);
        target.health = th->health;
        target.max_health = mobjinfo[th->type].spawn_health;
        target.tics = 35;
    }
    return false;
}

// Shared body of both aims. A returned 0 can mean a miss or a level hit; only linetarget tells
// them apart.
static fixed_t Aim(mobj_t *t1, angle_t angle, fixed_t distance, bool display)
{
    const int fine = static_cast<int>(angle >> ANGLETOFINESHIFT);
    safe_intercept = display;
    shootthing = t1;
    // Aims from 8 units above the middle: a thing 64 units high standing at z 0 looks from 40.
    shootz = WrapAdd(WrapAdd(t1->z, t1->height >> 1), 8 * FRACUNIT);
    topslope = AIM_SLOPE;
    bottomslope = -AIM_SLOPE;
    attackrange = distance;
    linetarget = nullptr;
    // Whole units times a fixed-point cosine give a fixed-point offset: 2048 units at cosine 0.5
    // (32768) is 67108864, which is 1024 units.
    const fixed_t x2 = WrapAdd(t1->x, WrapMul(distance >> FRACBITS, finecosine[fine]));
    const fixed_t y2 = WrapAdd(t1->y, WrapMul(distance >> FRACBITS, finesine[fine]));
    P_PathTraverse(t1->x, t1->y, x2, y2, PT_ADDLINES | PT_ADDTHINGS, AimTraverse);
    safe_intercept = false;
    return linetarget != nullptr ? aimslope : 0;
}

fixed_t P_AimLineAttack(mobj_t *t1, angle_t angle, fixed_t distance)
{
    return Aim(t1, angle, distance, false);
}

// Replaces linetarget and the other aim statics, just as an attack's aim does.
mobj_t *P_TargetTrace(mobj_t *mo)
{
    Aim(mo, mo->angle, 2048 * FRACUNIT, true);
    return linetarget;
}

// ---- Hitscan ----

// The point f of the way along the trace, at the shot's height there.
static void TracePoint(fixed_t f, fixed_t *x, fixed_t *y, fixed_t *z)
{
    *x = WrapAdd(trace.x, FixedMul(trace.dx, f));
    *y = WrapAdd(trace.y, FixedMul(trace.dy, f));
    *z = WrapAdd(shootz, FixedMul(aimslope, FixedMul(f, attackrange)));
}

static void SpawnAxeBlood(fixed_t x, fixed_t y, fixed_t z, mobj_t *originator)
{
    // The draws go into named variables because the evaluation order of call arguments is not
    // fixed in C++; the first draw must go to y and the second to x. A draw of 0 shifts by -4
    // units, one of 255 by just under 4.
    const int r1 = P_Random();
    const int r2 = P_Random();
    mobj_t *blood = P_SpawnMobj(WrapAdd(x, (r2 - 128) * 2048), WrapAdd(y, (r1 - 128) * 2048), z, 231);
    blood->target = originator;
}

static bool ShootTraverse(intercept_t *in)
{
    if (in->isaline)
    {
        line_t *li = in->d.line;
        // Runs before the wall test, so an impact line is offered the shot even when the shot
        // flies on through its opening.
        if (li->special)
        {
            P_ActivateLine(li, shootthing, 0, SPAC_IMPACT);
        }
        // A missing back sector counts as a wall too, which keeps the height comparisons below
        // from reading through null.
        bool wall = !(li->flags & ML_TWOSIDED) || li->backsector == nullptr;
        if (!wall)
        {
            P_LineOpening(li);
            const fixed_t dist = FixedMul(attackrange, in->frac);
            // A step stops the shot only if the slope to its edge is steeper than the shot; the
            // ceiling test mirrors this.
            if (li->frontsector->floorheight != li->backsector->floorheight &&
                FixedDiv(WrapSub(openbottom, shootz), dist) > aimslope)
            {
                wall = true;
            }
            else if (li->frontsector->ceilingheight != li->backsector->ceilingheight &&
                     FixedDiv(WrapSub(opentop, shootz), dist) < aimslope)
            {
                wall = true;
            }
        }
        if (!wall)
        {
            return true;
        }
        fixed_t x, y, z;
        // Pulls the puff 4 units back towards the shooter so that it does not sit in the wall.
        // With a range of 64 the step is 4 / 64 = 0.0625, so a hit at fraction 0.5 puffs at
        // 0.4375, 28 units out instead of 32.
        TracePoint(in->frac - FixedDiv(4 * FRACUNIT, attackrange), &x, &y, &z);
        if (li->frontsector->ceilingpic == skyflatnum)
        {
            // Shots into the sky vanish.
            if (z > li->frontsector->ceilingheight)
            {
                return false;
            }
            if (li->backsector != nullptr && li->backsector->ceilingpic == skyflatnum)
            {
                return false;
            }
        }
        P_SpawnPuff(x, y, z);
        return false;
    }

    mobj_t *th = in->d.thing;
    if (th == shootthing || !(th->flags & MF_SHOOTABLE))
    {
        return true;
    }
    const fixed_t dist = FixedMul(in->frac, attackrange);
    // The shot passes over a thing whose top lies below its slope, and under one whose bottom lies
    // above it.
    if (FixedDiv(WrapSub(WrapAdd(th->z, th->height), shootz), dist) < aimslope)
    {
        return true;
    }
    if (FixedDiv(WrapSub(th->z, shootz), dist) > aimslope)
    {
        return true;
    }
    fixed_t x, y, z;
    TracePoint(in->frac - FixedDiv(10 * FRACUNIT, attackrange), &x, &y, &z);
    P_SpawnPuff(x, y, z);
    // An attack without damage still puffs and stops here, but makes none of the random draws
    // below.
    if (la_damage)
    {
        if (!(th->flags & MF_NOBLOOD) && !(th->flags2 & MF2_INVULNERABLE))
        {
            // The axe blood comes on top of the splatter, and its two draws come before the
            // splatter's own.
            if (PuffType == 229 || PuffType == 230)
            {
                SpawnAxeBlood(x, y, z, th);
            }
            if (P_Random() < 192)
            {
                P_SpawnBloodSplatter(x, y, z, th);
            }
        }
        // Only the inflictor changes for this puff type; the shooter stays the source of the
        // damage.
        mobj_t *inflictor = PuffType == 243 ? &LavaInflictor : shootthing;
        P_DamageMobj(th, inflictor, shootthing, la_damage);
    }
    return false;
}

void P_LineAttack(mobj_t *t1, angle_t angle, fixed_t distance, fixed_t slope, int32_t damage)
{
    const int fine = static_cast<int>(angle >> ANGLETOFINESHIFT);
    shootthing = t1;
    la_damage = damage;
    const fixed_t x2 = WrapAdd(t1->x, WrapMul(distance >> FRACBITS, finecosine[fine]));
    const fixed_t y2 = WrapAdd(t1->y, WrapMul(distance >> FRACBITS, finesine[fine]));
    // Takes floor_clip off the height, which Aim does not do.
    shootz = WrapAdd(WrapSub(WrapAdd(t1->z, t1->height >> 1), t1->floor_clip), 8 * FRACUNIT);
    attackrange = distance;
    aimslope = slope;
    // False means that the callback ended the trace on a wall, the sky or a thing. The miss sounds
    // below are therefore for shots that met nothing, and a shot lost in the sky makes none.
    if (!P_PathTraverse(t1->x, t1->y, x2, y2, PT_ADDLINES | PT_ADDTHINGS, ShootTraverse))
    {
        return;
    }
    switch (PuffType)
    {
    case 227:
        S_StartSound(t1, sfx_FighterPunchMiss);
        break;
    case 229:
    case 230:
    case 234:
        S_StartSound(t1, sfx_FighterHammerMiss);
        break;
    case 242:
        // This puff type shows at the full range even without a hit, at the height the slope
        // reaches there.
        P_SpawnPuff(x2, y2, WrapAdd(shootz, FixedMul(distance, slope)));
        break;
    default:
        break;
    }
}

// ---- Use ----

static void FailedUseSound(mobj_t *mo)
{
    if (mo->player == nullptr)
    {
        return;
    }
    switch (mo->player->player_class)
    {
    case 0: S_StartSound(mo, sfx_PlayerFighterFailedUse); break;
    case 1: S_StartSound(mo, sfx_PlayerClericFailedUse); break;
    case 2: S_StartSound(mo, sfx_PlayerMageFailedUse); break;
    case 3: S_StartSound(mo, sfx_PigActive1); break;
    default: break;
    }
}

// Reads the intercept as a line without asking, which holds because P_UseTrace requests lines
// only.
static bool UseTraverse(intercept_t *in)
{
    line_t *line = in->d.line;
    if (line->special)
    {
        // A special line ends the trace from either side, but is activated only from its front.
        if (P_PointOnLineSide(usething->x, usething->y, line) == 0)
        {
            P_ActivateLine(line, usething, 0, SPAC_USE);
        }
        return false;
    }
    P_LineOpening(line);
    if (openrange > 0)
    {
        // An opening that misses the player's middle gives the failure sound, yet the trace goes
        // on. A player 64 units high at z 0 has its middle at 32, so a ledge at 40 sounds.
        const fixed_t middle = WrapAdd(usething->z, usething->height / 2);
        if (usething->player != nullptr && (opentop < middle || middle < openbottom))
        {
            FailedUseSound(usething);
        }
        return true;
    }
    FailedUseSound(usething);
    return false;
}

void P_UseTrace(player_t *player)
{
    usething = player->mo;
    const int fine = static_cast<int>(usething->angle >> ANGLETOFINESHIFT);
    const fixed_t x2 = WrapAdd(usething->x, 64 * finecosine[fine]);
    const fixed_t y2 = WrapAdd(usething->y, 64 * finesine[fine]);

    P_PathTraverse(usething->x, usething->y, x2, y2, PT_ADDLINES, UseTraverse);
}

// ---- Puzzle items ----

static bool PuzzleItemTraverse(intercept_t *in)
{
    // Lines and things differ on a mismatch: a line of special 129 that wants another item ends
    // the trace, while a thing that does is passed over.
    if (in->isaline)
    {
        line_t *line = in->d.line;
        if (line->special != 129)
        {
            P_LineOpening(line);
            if (openrange > 0)
            {
                return true;
            }
            if (PuzzleItemUser->player != nullptr)
            {
                switch (PuzzleItemUser->player->player_class)
                {
                case 0: S_StartSound(PuzzleItemUser, sfx_PuzzleFailFighter); break;
                case 1: S_StartSound(PuzzleItemUser, sfx_PuzzleFailCleric); break;
                case 2: S_StartSound(PuzzleItemUser, sfx_PuzzleFailMage); break;
                default: break;
                }
            }
            return false;
        }
        // Used from behind, the line ends the trace without a failure sound.
        if (P_PointOnLineSide(PuzzleItemUser->x, PuzzleItemUser->y, line) == 1)
        {
            return false;
        }
        if (line->args[0] != PuzzleItemType)
        {
            return false;
        }
        // args[1] is the script number, and the three bytes from args[2] on are its arguments.
        P_StartACS(line->args[1], 0, &line->args[2], PuzzleItemUser, line, 0);
        // Clearing the special makes the line work once; later traces treat it as an ordinary
        // line.
        line->special = 0;
        PuzzleActivated = true;
        return false;
    }
    mobj_t *mo = in->d.thing;
    if (mo->special != 129 || mo->args[0] != PuzzleItemType)
    {
        return true;
    }
    P_StartACS(mo->args[1], 0, &mo->args[2], PuzzleItemUser, nullptr, 0);
    mo->special = 0;
    PuzzleActivated = true;
    return false;
}

bool P_PuzzleItemTrace(player_t *player, int32_t artifact)
{
    // The callback only ever sets this to true, so a result left from the last use must be cleared
    // first.
    PuzzleActivated = false;
    // Artifacts 16 to 32 become the item numbers 0 to 16 that args[0] of a line or thing is
    // compared with.
    PuzzleItemType = artifact - 16;
    PuzzleItemUser = player->mo;
    const int fine = static_cast<int>(PuzzleItemUser->angle >> ANGLETOFINESHIFT);
    const fixed_t x2 = WrapAdd(PuzzleItemUser->x, 64 * finecosine[fine]);
    const fixed_t y2 = WrapAdd(PuzzleItemUser->y, 64 * finesine[fine]);

    P_PathTraverse(PuzzleItemUser->x, PuzzleItemUser->y, x2, y2, PT_ADDLINES | PT_ADDTHINGS, PuzzleItemTraverse);
    return PuzzleActivated;
}
