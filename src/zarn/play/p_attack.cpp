// Attacks, aiming and use: the aim trace, hitscan shots, explosions and the
// use trace, all on the path traversal of p_maputl.
// Depends on: path traversal and blockmap (p_maputl), map objects, line of
// sight, damage, line specials, the renderer's field of view, game sound,
// patch strings and the game core's globals.

#include "p_attack.h"

#include "deh_str.h"
#include "info.h"
#include "p_bsp.h"
#include "p_game.h"
#include "p_geom.h"
#include "p_inter.h"
#include "p_local.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_render.h"
#include "p_setup.h"
#include "p_sight.h"
#include "p_spec.h"
#include "sounds.h"

mobj_t *shootthing;
fixed_t shootz;
fixed_t attackrange;
fixed_t aimslope;
int32_t la_damage;
mobj_t *linetarget;
fixed_t topslope;
fixed_t bottomslope;
mobj_t *usething;
mobj_t *bombspot;
mobj_t *bombsource;
int32_t bombdamage;

// Shooter of an aim without a source: at the map origin, no flags.
static mobj_t dummy_mobj;

// The current aim fills the aimed-target widget.
static int32_t aim_display_only;

// The one special that can be used from its back side too.
static constexpr int16_t SPECIAL_EITHER_SIDE = 124;

// Tics the aimed-target widget shows a monster after an aim found it.
static constexpr int32_t AIM_TARGET_TICS = 35;

// ---- Data: names of the aimed-target widget by object type ----

struct aim_name_t
{
    int32_t type;
    const char *name;
};

static constexpr aim_name_t aim_target_names[] = {
    {1, "ZOMBIEMAN"},
    {2, "SHOTGUN GUY"},
    {3, "ARCH-VILE"},
    {5, "REVENANT"},
    {8, "MANCUBUS"},
    {10, "HEAVY WEAPON DUDE"},
    {11, "IMP"},
    {12, "DEMON"},
    {13, "DEMON"},
    {14, "CACODEMON"},
    {15, "BARON OF HELL"},
    {17, "HELL KNIGHT"},
    {18, "LOST SOUL"},
    {19, "THE SPIDER MASTERMIND"},
    {20, "ARACHNOTRON"},
    {21, "THE CYBERDEMON"},
    {22, "PAIN ELEMENTAL"},
};

static const char *AimTargetName(int32_t type)
{
    for (const aim_name_t &entry : aim_target_names)
    {
        if (entry.type == type)
        {
            return DEH_String(entry.name);
        }
    }
    return "";
}

// ---- Helpers ----

// End point of a trace of distance along angle from (x, y).
static void TraceEnd(const mobj_t *from, angle_t angle, fixed_t distance, fixed_t *x2,
                     fixed_t *y2)
{
    const unsigned fine = angle >> ANGLETOFINESHIFT;
    const int32_t units = distance >> FRACBITS;
    *x2 = WrapAdd(from->x, WrapMul(units, finecosine[fine]));
    *y2 = WrapAdd(from->y, WrapMul(units, finesine[fine]));
}

// Eye height of hitscan and aim: half the height plus 8 units.
static fixed_t ShootHeight(const mobj_t *from)
{
    return WrapAdd(WrapAdd(from->z, from->height >> 1), 8 * FRACUNIT);
}

static fixed_t Min(fixed_t a, fixed_t b)
{
    return a < b ? a : b;
}

static fixed_t Max(fixed_t a, fixed_t b)
{
    return a > b ? a : b;
}

// ---- Aiming ----

fixed_t P_AimLineAttack(mobj_t *source, angle_t angle, fixed_t distance, int32_t display_only)
{
    safe_intercept = display_only;
    aim_display_only = display_only;

    if (source == nullptr)
    {
        dummy_mobj.x = 0;
        dummy_mobj.y = 0;
        dummy_mobj.z = 0;
        dummy_mobj.flags = 0;
        source = &dummy_mobj;
    }

    shootthing = source;
    shootz = ShootHeight(source);
    topslope = AIMSLOPE_LIMIT;
    bottomslope = -AIMSLOPE_LIMIT;
    attackrange = distance;
    linetarget = nullptr;

    fixed_t x2;
    fixed_t y2;
    TraceEnd(source, angle, distance, &x2, &y2);
    P_PathTraverse(source->x, source->y, x2, y2, PT_ADDLINES | PT_ADDTHINGS, PTR_AimTraverse);

    // The widget's aim must not cut short a later shot of the simulation
    // that runs without an aim of its own (direct aiming).
    if (display_only)
    {
        safe_intercept = 0;
        aim_display_only = 0;
    }

    return linetarget != nullptr ? aimslope : 0;
}

// The object lies dead in the first state of a death animation.
static bool JustDied(const mobj_t *th)
{
    if (th->health > 0 || th->state == nullptr)
    {
        return false;
    }
    return th->state == &states[th->info->death_state] ||
           th->state == &states[th->info->xdeath_state];
}

int32_t PTR_AimTraverse(intercept_t *in)
{
    if (in->isaline)
    {
        const line_t *li = in->d.line;

        if (!(li->flags & ML_TWOSIDED))
        {
            return 0;  // a wall stops the aim
        }

        P_CalcLineOpening(li);
        if (openbottom >= opentop)
        {
            return 0;  // closed
        }

        const fixed_t dist = FixedMul(attackrange, in->frac);
        const sector_t *front = li->front_sector;
        const sector_t *back = li->back_sector;

        if (back == nullptr || front->floor_height != back->floor_height)
        {
            bottomslope = Max(bottomslope, FixedDiv(WrapSub(openbottom, shootz), dist));
        }
        if (back == nullptr || front->ceiling_height != back->ceiling_height)
        {
            topslope = Min(topslope, FixedDiv(WrapSub(opentop, shootz), dist));
        }

        return bottomslope < topslope ? 1 : 0;
    }

    mobj_t *th = in->d.thing;
    if (th == shootthing)
    {
        return 1;
    }

    if (!(th->flags & MF_SHOOTABLE))
    {
        // A monster that has just died ends the widget's aim: it shows
        // nothing rather than what lies behind the body.
        if (aim_display_only && JustDied(th))
        {
            players[displayplayer].aim_target_tics = 0;
            return 0;
        }
        return 1;
    }

    const fixed_t dist = FixedMul(attackrange, in->frac);
    fixed_t thingtop = FixedDiv(WrapSub(WrapAdd(th->z, th->height), shootz), dist);
    if (thingtop < bottomslope)
    {
        return 1;  // the trace passes over it
    }
    fixed_t thingbottom = FixedDiv(WrapSub(th->z, shootz), dist);
    if (thingbottom > topslope)
    {
        return 1;  // the trace passes under it
    }

    thingtop = Min(thingtop, topslope);
    thingbottom = Max(thingbottom, bottomslope);
    // Both lie inside the window of at most +-AIMSLOPE_LIMIT: no overflow.
    aimslope = (thingtop + thingbottom) / 2;
    linetarget = th;

    // The aimed-target widget names monsters, not players or barrels.
    if (aim_display_only && th->tics > 0 && th->type != MT_PLAYER && th->type != MT_BARREL)
    {
        player_t *viewer = &players[displayplayer];
        viewer->aim_target_health = th->health;
        viewer->aim_target_max_health = th->info->spawn_health;
        viewer->aim_target_tics = AIM_TARGET_TICS;
        viewer->aim_target_name = AimTargetName(th->type);
    }

    return 0;
}

fixed_t P_PlayerLookSlope(const player_t *player)
{
    const int32_t s = (player->look_dir / 8) * FRACUNIT / 160;
    if (vid_fov == 90)
    {
        return s;
    }
    // The wider the view, the flatter the slope under the crosshair.
    const double divisor = vid_fov > 90 ? static_cast<double>(fovdiff * fovdiff)
                                        : static_cast<double>(fovdiff);
    return static_cast<fixed_t>(static_cast<double>(s) / divisor);
}

// ---- Hitscan and melee ----

void P_LineAttack(mobj_t *source, angle_t angle, fixed_t distance, fixed_t slope,
                  int32_t damage)
{
    shootthing = source;
    la_damage = damage;
    attackrange = distance;
    aimslope = slope;

    fixed_t x2;
    fixed_t y2;
    TraceEnd(source, angle, distance, &x2, &y2);
    shootz = ShootHeight(source);

    P_PathTraverse(source->x, source->y, x2, y2, PT_ADDLINES | PT_ADDTHINGS, PTR_ShootTraverse);
}

// Where along the trace the shot ends, pulled back by back_off units so
// that the puff or blood shows in front of what was hit.
static void ShotPoint(fixed_t frac, fixed_t back_off, fixed_t *x, fixed_t *y, fixed_t *z)
{
    const fixed_t f = WrapSub(frac, FixedDiv(back_off, attackrange));
    *x = WrapAdd(trace.x, FixedMul(trace.dx, f));
    *y = WrapAdd(trace.y, FixedMul(trace.dy, f));
    *z = WrapAdd(shootz, FixedMul(aimslope, FixedMul(f, attackrange)));
}

// The shot ends at a line: a puff on the wall, or on the floor or ceiling
// in front of it where a sloped shot meets that first. 0 always (stop).
static int32_t HitLine(const intercept_t *in, const line_t *li)
{
    fixed_t x;
    fixed_t y;
    fixed_t z;
    ShotPoint(in->frac, 4 * FRACUNIT, &x, &y, &z);

    int32_t safe = 0;
    const sector_t *front = li->front_sector;
    const sector_t *back = li->back_sector;
    if (front->ceiling_pic == skyflatnum)
    {
        if (z > front->ceiling_height)
        {
            return 0;  // shot into the sky: no puff
        }
        if (back != nullptr && back->ceiling_pic == skyflatnum)
        {
            if (z > back->ceiling_height)
            {
                return 0;
            }
            // A wall under a sky on both sides: the classic game made no
            // puff here, so this one draws only from the cosmetic stream.
            safe = 1;
        }
    }

    if (aimslope != 0)
    {
        const int32_t side = P_PointOnLineSide(x, y, li);
        const uint16_t sidenum = li->side_num[side];
        if (sidenum != NO_SIDE_NUM && sidenum < numsides)
        {
            const sector_t *sector = sides[sidenum].sector;
            fixed_t height = 0;
            bool moved = false;
            if (z < sector->floor_height)
            {
                height = sector->floor_height;
                moved = true;
            }
            else if (z > sector->ceiling_height && sector->ceiling_pic != skyflatnum)
            {
                height = sector->ceiling_height;
                moved = true;
            }
            if (moved)
            {
                const fixed_t t =
                    FixedDiv(WrapSub(height, shootz), FixedMul(attackrange, aimslope));
                x = WrapAdd(trace.x, FixedMul(trace.dx, t));
                y = WrapAdd(trace.y, FixedMul(trace.dy, t));
                z = height;
            }
        }
    }

    P_SpawnPuffSafe(x, y, z, safe);
    return 0;
}

int32_t PTR_ShootTraverse(intercept_t *in)
{
    if (in->isaline)
    {
        line_t *li = in->d.line;

        if (li->special != 0)
        {
            P_ActivateShotLine(shootthing, li);
        }

        if (!(li->flags & ML_TWOSIDED))
        {
            return HitLine(in, li);
        }

        const fixed_t dist = FixedMul(attackrange, in->frac);
        // Without a second side the opening keeps its previous heights.
        P_CalcLineOpening(li);

        const sector_t *front = li->front_sector;
        const sector_t *back = li->back_sector;
        if (back == nullptr)
        {
            if (FixedDiv(WrapSub(openbottom, shootz), dist) <= aimslope &&
                aimslope <= FixedDiv(WrapSub(opentop, shootz), dist))
            {
                return 1;
            }
            return HitLine(in, li);
        }

        if (front->floor_height != back->floor_height &&
            FixedDiv(WrapSub(openbottom, shootz), dist) > aimslope)
        {
            return HitLine(in, li);
        }
        if (front->ceiling_height == back->ceiling_height ||
            FixedDiv(WrapSub(opentop, shootz), dist) >= aimslope)
        {
            return 1;
        }
        return HitLine(in, li);
    }

    mobj_t *th = in->d.thing;
    if (th == shootthing || !(th->flags & MF_SHOOTABLE))
    {
        return 1;
    }

    const fixed_t dist = FixedMul(attackrange, in->frac);
    if (FixedDiv(WrapSub(WrapAdd(th->z, th->height), shootz), dist) < aimslope)
    {
        return 1;  // over it
    }
    if (FixedDiv(WrapSub(th->z, shootz), dist) > aimslope)
    {
        return 1;  // under it
    }

    fixed_t x;
    fixed_t y;
    fixed_t z;
    ShotPoint(in->frac, 10 * FRACUNIT, &x, &y, &z);

    // Lost souls get puffs instead of blood when all blood is coloured.
    if ((th->flags & MF_NOBLOOD) || (th->type == MT_SKULL && vis_colored_blood == 2))
    {
        P_SpawnPuffSafe(x, y, z, 0);
    }
    else
    {
        P_SpawnBloodSplat(x, y, z, la_damage, th);
    }

    if (la_damage != 0)
    {
        P_DamageMobj(th, shootthing, shootthing, la_damage);
    }
    return 0;
}

// ---- Explosions ----

int32_t PIT_RadiusAttack(mobj_t *thing)
{
    if (!(thing->flags & MF_SHOOTABLE))
    {
        return 1;
    }
    // The two big bosses shrug off explosions.
    if (thing->type == MT_SPIDER || thing->type == MT_CYBORG)
    {
        return 1;
    }

    const fixed_t dx = WrapAbs(WrapSub(thing->x, bombspot->x));
    const fixed_t dy = WrapAbs(WrapSub(thing->y, bombspot->y));
    int32_t dist = WrapSub(Max(dx, dy), thing->radius) >> FRACBITS;
    if (dist < 0)
    {
        dist = 0;
    }

    if (dist < bombdamage && P_CheckSight(thing, bombspot))
    {
        P_DamageMobj(thing, bombspot, bombsource, bombdamage - dist);
    }
    return 1;
}

void P_RadiusAttack(mobj_t *spot, mobj_t *source, int32_t damage)
{
    bombspot = spot;
    bombsource = source;
    bombdamage = damage;

    // An object is hurt when its box comes within the blast, so the scan
    // reaches the largest radius further than the damage distance; an object
    // whose centre lies in a cell beyond that is left alone, as recorded
    // demos expect.
    const fixed_t d = WrapAdd(IntToFixed(damage), MAXRADIUS);
    int32_t yl = WrapSub(WrapSub(spot->y, d), bmaporgy) >> MAPBLOCKSHIFT;
    int32_t yh = WrapSub(WrapAdd(spot->y, d), bmaporgy) >> MAPBLOCKSHIFT;
    int32_t xl = WrapSub(WrapSub(spot->x, d), bmaporgx) >> MAPBLOCKSHIFT;
    int32_t xh = WrapSub(WrapAdd(spot->x, d), bmaporgx) >> MAPBLOCKSHIFT;

    // Cells outside the blockmap hold nothing; a huge blast need not visit
    // them one by one.
    yl = Max(yl, 0);
    xl = Max(xl, 0);
    yh = Min(yh, bmapheight - 1);
    xh = Min(xh, bmapwidth - 1);

    for (int32_t y = yl; y <= yh; ++y)
    {
        for (int32_t x = xl; x <= xh; ++x)
        {
            const int32_t index = P_BlockCellIndex(x, y);
            if (index < 0)
            {
                continue;
            }
            // The next object is read after the callback, which may unlink
            // the current one (its own links stay as they were).
            for (mobj_t *mobj = blocklinks[index]; mobj != nullptr; mobj = mobj->block_next)
            {
                PIT_RadiusAttack(mobj);
            }
        }
    }
}

// ---- Use ----

static fixed_t StepTop(const mobj_t *mo)
{
    return WrapAdd(mo->z, 24 * FRACUNIT);
}

static fixed_t HeadTop(const mobj_t *mo)
{
    return WrapAdd(mo->z, mo->height);
}

int32_t PTR_UseTraverse(intercept_t *in)
{
    line_t *li = in->d.line;

    if (li->special != 0)
    {
        if (P_PointOnLineSide(usething->x, usething->y, li) == 0 ||
            li->special == SPECIAL_EITHER_SIDE)
        {
            const bool monster_door = (li->special == 1 || li->special == 32 ||
                                       li->special == 33 || li->special == 34) &&
                                      !(li->flags & ML_SECRET);
            if (usething->player != nullptr || monster_door)
            {
                P_UseSpecialLine(usething, li);
            }
        }
        return 0;  // one special per use
    }

    P_CalcLineOpening(li);
    if (openrange <= 0)
    {
        S_StartSound(usething, sfx_noway);
        return 0;
    }
    return 1;
}

int32_t PTR_NoWayTraverse(intercept_t *in)
{
    const line_t *li = in->d.line;

    if (li->special != 0)
    {
        return 1;
    }
    if (li->flags & ML_BLOCKING)
    {
        return (li->flags & ML_TWOSIDED) ? 1 : 0;
    }

    P_CalcLineOpening(li);
    return openrange > 0 && StepTop(usething) >= openbottom && opentop >= HeadTop(usething)
               ? 1
               : 0;
}

int32_t PTR_NoWayAudible(line_t *line)
{
    if (line->side_num[1] == NO_SIDE_NUM)
    {
        openrange = 0;
        return 1;
    }

    P_CalcLineOpening(line);
    if (openrange <= 0)
    {
        return 1;
    }
    if (StepTop(usething) >= openbottom)
    {
        return opentop < HeadTop(usething) ? 1 : 0;
    }
    return 1;
}

void P_UseLinesAhead(mobj_t *body)
{
    usething = body;

    fixed_t x2;
    fixed_t y2;
    TraceEnd(body, body->angle, USERANGE, &x2, &y2);

    if (P_PathTraverse(body->x, body->y, x2, y2, PT_ADDLINES, PTR_UseTraverse) &&
        !P_PathTraverse(body->x, body->y, x2, y2, PT_ADDLINES, PTR_NoWayTraverse))
    {
        S_StartSound(usething, sfx_noway);
    }
}
