// Standing on things, sector changes, sliding, bouncing and torque. See
// p_mapmove.h.
// Depends on: the position checks and line opening (p_map), the map
// utilities, the block map, the view geometry, the map objects and the
// state table, sound, the level clock.

#include "p_mapmove.h"

#include <cstring>

#include "d_player.h"
#include "i_system.h"
#include "m_random.h"
#include "p_blockmap.h"
#include "p_game.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "r_geom.h"
#include "sounds.h"

// Finds what a thing stands on, refits things after a sector's heights change, and redirects
// blocked or toppling movement. The block map and path walkers take plain callbacks, so each entry
// point first sets file or tm globals (tmthing, slidemo, crushchange, bestslidefrac) and its
// callback answers through them. These calls therefore must not nest, and they overwrite the
// scratch state of the last position check. Slides and bounces trace the box corners to a nearest
// line and turn the momentum by it, while torque adds up the push of every ledge under a corpse.
mobj_t *onmobj;
mobj_t *slidemo;
fixed_t bestslidefrac;
fixed_t tmxmove;
fixed_t tmymove;

// The line of the last slide or bounce: a bounce that finds none of its
// own uses it. Cleared by every level set-up.
static line_t *bestslideline;

// Arguments and answer of one P_ChangeSector run: PIT_ChangeSector is handed just the thing, so
// damage and result travel through these two.
static int32_t crushchange;
static bool nofit;

// Margin added to thing searches around a box; a thing with a larger radius could touch the box
// from a block that is not searched.
constexpr fixed_t MAXRADIUS = 32 * FRACUNIT;
constexpr fixed_t FLOATSPEED = 4 * FRACUNIT;
// At gear 22 the ledge push is shifted right by 16 bits, which leaves next to nothing of a cosine.
constexpr int MAX_GEAR = 22;

static int32_t SubRandom()
{
    // The first draw is stored because C++ does not fix the order in which two calls in one
    // subtraction run, and the sign of the result depends on it.
    const int32_t first = P_Random();
    return first - P_Random();
}

// ---- Standing on things ----

void P_FakeZMovement(mobj_t *mo)
{
    // Works on the real thing, changing z and momz, so a caller that wants only a trial must save
    // and restore it, as P_CheckOnmobj does.
    mo->z = WrapAdd(mo->z, mo->momz);
    if ((mo->flags & MF_FLOAT) && mo->target != nullptr && !(mo->flags & (MF_SKULLFLY | MF_INFLOAT)))
    {
        const fixed_t dist = P_AproxDistance(WrapSub(mo->x, mo->target->x), WrapSub(mo->y, mo->target->y));
        // Height from mo's base to the target's base plus half of mo's height. A floater climbs or
        // sinks 4 units only when that gap is more than a third of the distance: with a gap of 40
        // units, the target must be nearer than 120.
        const fixed_t delta = WrapSub(WrapAdd(mo->target->z, mo->height >> 1), mo->z);
        if (delta < 0 && dist < WrapMul(-3, delta))
        {
            mo->z = WrapSub(mo->z, FLOATSPEED);
        }
        else if (delta > 0 && dist < WrapMul(3, delta))
        {
            mo->z = WrapAdd(mo->z, FLOATSPEED);
        }
    }
    // Bobs a flying player by at most about one unit, in two of every four tics; the sine index
    // completes a circle in about 80 tics.
    if (mo->player != nullptr && (mo->flags2 & MF2_FLY) && mo->z > mo->floor_z && (leveltime & 2))
    {
        mo->z = WrapAdd(mo->z, finesine[(WrapMul(leveltime, 409) >> 2) & FINEMASK]);
    }

    if (mo->z <= mo->floor_z)
    {
        mo->z = mo->floor_z;
        if (mo->momz < 0)
        {
            mo->momz = 0;
        }
        if (mo->flags & MF_SKULLFLY)
        {
            mo->momz = WrapSub(0, mo->momz);
        }
        // This return also skips the ceiling test below.
        if (mo->info->crash_state != 0 && (mo->flags & MF_CORPSE))
        {
            return;
        }
    }
    else if (mo->flags2 & MF2_LOWGRAVITY)
    {
        // The first tic off the floor starts a fall with a set speed, later ones add to it: -1/4,
        // -3/8, -1/2 unit here, against -2, -3, -4 for normal gravity. This flag is tested first,
        // so it wins over MF_NOGRAVITY.
        mo->momz = mo->momz == 0 ? -0x4000 : WrapSub(mo->momz, 0x2000);
    }
    else if (!(mo->flags & MF_NOGRAVITY))
    {
        mo->momz = mo->momz == 0 ? -2 * FRACUNIT : WrapSub(mo->momz, FRACUNIT);
    }

    // Runs after the floor clamp and so has the last word: with floor 0, ceiling 40 and height 56,
    // z ends at -16.
    if (WrapAdd(mo->z, mo->height) > mo->ceiling_z)
    {
        if (mo->momz > 0)
        {
            mo->momz = 0;
        }
        mo->z = WrapSub(mo->ceiling_z, mo->height);
        if (mo->flags & MF_SKULLFLY)
        {
            mo->momz = WrapSub(0, mo->momz);
        }
    }
}

// A solid thing under or over tmthing's trial height.
static bool PIT_CheckOnmobjZ(mobj_t *thing)
{
    if (!(thing->flags & (MF_SOLID | MF_SPECIAL | MF_SHOOTABLE)))
    {
        return true;
    }
    const fixed_t blockdist = WrapAdd(thing->radius, tmthing->radius);
    // Boxes that only touch at the edge do not overlap. The position compared is tmx, tmy, since
    // the trial moves in height alone.
    if (WrapAbs(WrapSub(thing->x, tmx)) >= blockdist || WrapAbs(WrapSub(thing->y, tmy)) >= blockdist ||
        thing == tmthing)
    {
        return true;
    }
    // Equal heights count as contact, unlike equal edges: a thing at z 64 on another with base 0
    // and height 64 must be found, or nothing could stand on it.
    if (tmthing->z > WrapAdd(thing->z, thing->height) || WrapAdd(tmthing->z, tmthing->height) < thing->z)
    {
        return true;
    }
    if (!(thing->flags & MF_SOLID))
    {
        return true;
    }
    // Stops at the first match in block order, which need not be the highest thing. The pointer
    // stays set after later checks that find nothing, so use the return value of P_CheckOnmobj.
    onmobj = thing;
    return false;
}

// Runs one tic of height movement on thing as a trial, looks for a solid thing at the resulting
// height, and undoes the trial on both ways out. Returns null when nothing is met or thing has
// MF_NOCLIP.
mobj_t *P_CheckOnmobj(mobj_t *thing)
{
    const fixed_t x = thing->x;
    const fixed_t y = thing->y;
    tmthing = thing;
    tmflags = thing->flags;
    mobj_t saved;
    // The whole object is copied back later, so no lasting change may be made to thing between
    // here and the restore.
    memcpy(static_cast<void *>(&saved), thing, sizeof(saved));
    P_FakeZMovement(thing);

    tmx = x;
    tmy = y;
    tmbbox[BOXTOP] = WrapAdd(y, thing->radius);
    tmbbox[BOXBOTTOM] = WrapSub(y, thing->radius);
    tmbbox[BOXRIGHT] = WrapAdd(x, thing->radius);
    tmbbox[BOXLEFT] = WrapSub(x, thing->radius);
    const sector_t *sector = R_PointInSubsector(x, y)->sector;
    ceilingline = nullptr;
    tmfloorz = tmdropoffz = sector->floorheight;
    tmceilingz = sector->ceilingheight;
    tmfloorpic = sector->floorpic;
    ++validcount;
    numspechit = 0;

    if (!(tmflags & MF_NOCLIP))
    {
        // The margin reaches things listed in a neighbouring block: a left edge 140 units from the
        // origin lies in block 1, but 140 - 32 = 108 starts the search at block 0.
        const int32_t xl = WrapSub(WrapSub(tmbbox[BOXLEFT], bmaporgx), MAXRADIUS) >> MAPBLOCKSHIFT;
        const int32_t xh = WrapAdd(WrapSub(tmbbox[BOXRIGHT], bmaporgx), MAXRADIUS) >> MAPBLOCKSHIFT;
        const int32_t yl = WrapSub(WrapSub(tmbbox[BOXBOTTOM], bmaporgy), MAXRADIUS) >> MAPBLOCKSHIFT;
        const int32_t yh = WrapAdd(WrapSub(tmbbox[BOXTOP], bmaporgy), MAXRADIUS) >> MAPBLOCKSHIFT;
        for (int32_t bx = xl; bx <= xh; ++bx)
        {
            for (int32_t by = yl; by <= yh; ++by)
            {
                if (!P_BlockThingsIterator(bx, by, PIT_CheckOnmobjZ))
                {
                    memcpy(static_cast<void *>(thing), &saved, sizeof(saved));
                    return onmobj;
                }
            }
        }
    }
    memcpy(static_cast<void *>(thing), &saved, sizeof(saved));
    return nullptr;
}

// ---- Sector changes ----

bool P_ThingHeightClip(mobj_t *thing)
{
    // Must be read before floor_z is overwritten, as it compares with the old floor.
    const bool onfloor = thing->z == thing->floor_z;
    // The verdict is ignored; the call is made for the heights and the flat it leaves in the tm
    // globals.
    P_CheckPosition(thing, thing->x, thing->y);
    thing->floor_flat = tmfloorpic;
    thing->floor_z = tmfloorz;
    thing->ceiling_z = tmceilingz;
    if (onfloor)
    {
        // Carried by a moving floor, unless it drops away too far.
        if (WrapSub(thing->z, thing->floor_z) < 9 * FRACUNIT || (thing->flags & MF_NOGRAVITY))
        {
            // A rising floor gives a negative difference and lifts the thing. A drop of 8 units in
            // one change carries it down, while a drop of 24 leaves it in the air to fall, unless
            // it has no gravity.
            thing->z = thing->floor_z;
        }
    }
    else if (WrapAdd(thing->z, thing->height) > thing->ceiling_z)
    {
        // Only a thing that was off the floor is pressed down; one on the floor keeps its z and
        // the result below tells whether it fits.
        thing->z = WrapSub(thing->ceiling_z, thing->height);
    }
    // An opening exactly as high as the thing still fits.
    return WrapSub(thing->ceiling_z, thing->floor_z) >= thing->height;
}

// Returns true on every path so that the walk reaches the remaining things; a misfit is reported
// through nofit instead. Corpses, dropped items and things that cannot be shot leave nofit alone,
// so they do not hold up the sector.
static bool PIT_ChangeSector(mobj_t *thing)
{
    // Carried things are drawn interpolated; a player's own view does that
    // itself.
    if (!(thing->player != nullptr && thing->player->mo == thing) && thing->old_tic != leveltime)
    {
        // The old_tic test keeps the first position of the tic when a thing is visited again in
        // the same tic.
        thing->old_tic = leveltime;
        thing->old_x = thing->x;
        thing->old_y = thing->y;
        thing->old_z = thing->z;
    }
    if (P_ThingHeightClip(thing))
    {
        return true;
    }
    if ((thing->flags & MF_CORPSE) && thing->health <= 0)
    {
        if (thing->flags & MF_NOBLOOD)
        {
            P_RemoveMobj(thing);
            return true;
        }
        // The state test makes the change and its sound happen once, though a crushed corpse may
        // be visited on many tics. Zero height then lets it fit any gap that is not negative.
        if (thing->state != &states[S_GIBS1])
        {
            P_SetMobjState(thing, S_GIBS1);
            thing->height = 0;
            thing->radius = 0;
            S_StartSound(thing, sfx_PlayerFallingSplat);
        }
        return true;
    }
    if (thing->flags2 & MF2_DROPPED)
    {
        P_RemoveMobj(thing);
        return true;
    }
    if (!(thing->flags & MF_SHOOTABLE))
    {
        return true;
    }
    nofit = true;
    // Damage falls only on tics divisible by 4, but nofit is set on every call, even with
    // crushchange 0.
    if (crushchange != 0 && !(leveltime & 3))
    {
        P_DamageMobj(thing, nullptr, nullptr, crushchange);
        if (!(thing->flags & MF_NOBLOOD) && !(thing->flags2 & MF2_INVULNERABLE))
        {
            mobj_t *mo = P_SpawnMobj(thing->x, thing->y, WrapAdd(thing->z, thing->height / 2), MT_BLOOD);
            // Four random draws, two for each axis, in this order. A difference of 16 gives 16 *
            // 4096 = FRACUNIT, one unit per tic.
            mo->momx = SubRandom() * 4096;
            mo->momy = SubRandom() * 4096;
        }
    }
    return true;
}

// Refits the things in the blocks around sector, and returns true when one that matters does not
// fit. The new heights must already be in the sector, because each thing is measured against the
// current ones.
bool P_ChangeSector(sector_t *sector, int32_t crunch)
{
    nofit = false;
    crushchange = crunch;
    for (int32_t x = sector->blockbox[BOXLEFT]; x <= sector->blockbox[BOXRIGHT]; ++x)
    {
        for (int32_t y = sector->blockbox[BOXBOTTOM]; y <= sector->blockbox[BOXTOP]; ++y)
        {
            P_BlockThingsIterator(x, y, PIT_ChangeSector);
        }
    }
    return nofit;
}

// ---- Sliding and bouncing ----

void P_ClearSlideLine()
{
    bestslideline = nullptr;
}

// A blocking line: the nearest so far becomes the slide line; the
// traversal stops at every one.
static bool Blocking(const intercept_t *in, line_t *li)
{
    // On equal fractions the line found first stays. The value carries over between traces, so
    // several corners compete for one nearest line.
    if (in->frac < bestslidefrac)
    {
        bestslidefrac = in->frac;
        bestslideline = li;
    }
    return false;
}

// Common test of slides and bounces: returning true walks on past the line, false ends this trace.
// Only slides pass step_limit.
static bool SlideOrBounceTraverse(intercept_t *in, const char *who, bool step_limit)
{
    if (!in->isaline)
    {
        I_Error("%s: not a line?", who);
    }
    line_t *li = in->d.line;
    if (!(li->flags & ML_TWOSIDED))
    {
        if (P_PointOnLineSide(slidemo->x, slidemo->y, li))
        {
            return true;  // behind it: no wall for this thing
        }
        return Blocking(in, li);
    }
    // Must come before the test below, which reads the globals it fills. A two-sided line without
    // a back side gets openrange 0, so the first comparison blocks a thing of any height before
    // the stale opentop counts.
    P_LineOpening(li);
    // With step_limit, a floor 24 units above the thing's base can be climbed and one of 25 is a
    // wall. The top is measured from the present z, so a tall opening still blocks a thing that is
    // too high up.
    if (openrange < slidemo->height || WrapSub(opentop, slidemo->z) < slidemo->height ||
        (step_limit && WrapSub(openbottom, slidemo->z) > 24 * FRACUNIT))
    {
        return Blocking(in, li);
    }
    return true;
}

bool PTR_SlideTraverse(intercept_t *in)
{
    return SlideOrBounceTraverse(in, "PTR_SlideTraverse", true);
}

bool PTR_BounceTraverse(intercept_t *in)
{
    return SlideOrBounceTraverse(in, "PTR_BounceTraverse", false);
}

// The angle of a vector, from the origin.
static angle_t VectorAngle(fixed_t dx, fixed_t dy)
{
    // The angle routine measures from the global view origin, which is overwritten here and left
    // at zero.
    viewx = 0;
    viewy = 0;
    return R_PointToAngleSlope(dx, dy);
}

// Turns (tmxmove, tmymove) along the slide line.
static void HitSlideLine(const line_t *ld)
{
    if (ld->slopetype == ST_HORIZONTAL)
    {
        tmymove = 0;
        return;
    }
    if (ld->slopetype == ST_VERTICAL)
    {
        tmxmove = 0;
        return;
    }
    const int side = P_PointOnLineSide(slidemo->x, slidemo->y, ld);
    angle_t lineangle = VectorAngle(ld->dx, ld->dy);
    // Seen from the back the line is taken in the opposite direction, so that moves into it make
    // the same angles as from the front.
    if (side == 1)
    {
        lineangle += ANG180;
    }
    const angle_t moveangle = VectorAngle(tmxmove, tmymove);
    angle_t deltaangle = moveangle - lineangle;
    if (deltaangle > ANG180)
    {
        deltaangle += ANG180;
    }
    const fixed_t movelen = P_AproxDistance(tmxmove, tmymove);
    // Keeps the part of the move that runs along the line. Moving 10 units north into the front of
    // a line at 45 degrees gives 10 * 0.707 = 7.07 along it, so x and y become 5 each; a square
    // hit leaves about nothing.
    const fixed_t newlen = FixedMul(movelen, finecosine[deltaangle >> ANGLETOFINESHIFT]);
    tmxmove = FixedMul(newlen, finecosine[lineangle >> ANGLETOFINESHIFT]);
    tmymove = FixedMul(newlen, finesine[lineangle >> ANGLETOFINESHIFT]);
}

// The corners of mo's box that lead and trail its move.
struct corners_t
{
    fixed_t leadx, leady, trailx, traily;
};

// A zero momentum counts as negative, so the lead corner is then the left or bottom one.
static corners_t Corners(const mobj_t *mo)
{
    corners_t c;
    if (mo->momx > 0)
    {
        c.leadx = WrapAdd(mo->x, mo->radius);
        c.trailx = WrapSub(mo->x, mo->radius);
    }
    else
    {
        c.leadx = WrapSub(mo->x, mo->radius);
        c.trailx = WrapAdd(mo->x, mo->radius);
    }
    if (mo->momy > 0)
    {
        c.leady = WrapAdd(mo->y, mo->radius);
        c.traily = WrapSub(mo->y, mo->radius);
    }
    else
    {
        c.leady = WrapSub(mo->y, mo->radius);
        c.traily = WrapAdd(mo->y, mo->radius);
    }
    return c;
}

// Tries the y part of the move alone and, only if that fails, the x part. Momentum is left as it
// is.
static void StairStep(mobj_t *mo)
{
    if (!P_TryMove(mo, mo->x, WrapAdd(mo->y, mo->momy)))
    {
        P_TryMove(mo, WrapAdd(mo->x, mo->momx), mo->y);
    }
}

// Moves mo up to the nearest wall, then turns the remaining move along it. If a second wall stops
// that, one more round runs with the turned momentum, and after that StairStep is the last resort.
void P_SlideAlongWall(mobj_t *mo)
{
    slidemo = mo;
    for (int attempt = 1; attempt < 3; ++attempt)
    {
        const corners_t c = Corners(mo);
        // One more than a full move, so it doubles as the mark for no line found.
        bestslidefrac = FRACUNIT + 1;
        // Three corners are traced; the one trailing on both axes is left out because the others
        // run ahead of it.
        P_PathTraverse(c.leadx, c.leady, WrapAdd(c.leadx, mo->momx), WrapAdd(c.leady, mo->momy), PT_ADDLINES,
                       PTR_SlideTraverse);
        P_PathTraverse(c.trailx, c.leady, WrapAdd(c.trailx, mo->momx), WrapAdd(c.leady, mo->momy), PT_ADDLINES,
                       PTR_SlideTraverse);
        P_PathTraverse(c.leadx, c.traily, WrapAdd(c.leadx, mo->momx), WrapAdd(c.traily, mo->momy), PT_ADDLINES,
                       PTR_SlideTraverse);
        if (bestslidefrac == FRACUNIT + 1)
        {
            break;  // nothing found: stair-step
        }

        // Up to the wall, a little short of it.
        bestslidefrac -= 0x800;
        if (bestslidefrac > 0)
        {
            const fixed_t newx = FixedMul(mo->momx, bestslidefrac);
            const fixed_t newy = FixedMul(mo->momy, bestslidefrac);
            if (!P_TryMove(mo, WrapAdd(mo->x, newx), WrapAdd(mo->y, newy)))
            {
                // Something other than the traced line is in the way, so sliding along that line
                // would not help.
                break;
            }
        }

        // The rest of the move, along the wall.
        fixed_t frac = 0xF800 - bestslidefrac;
        // The 0x800 held back cancels out: a hit at 0x8000 moves the thing by 0x7800 and leaves
        // 0xF800 - 0x7800 = 0x8000, the half beyond the wall.
        if (frac > FRACUNIT)
        {
            frac = FRACUNIT;
        }
        if (frac <= 0)
        {
            return;
        }
        tmxmove = FixedMul(mo->momx, frac);
        tmymove = FixedMul(mo->momy, frac);
        // The line is not null here, since Blocking sets it together with the fraction tested
        // above.
        HitSlideLine(bestslideline);
        // The shortened move also becomes the momentum, so the thing loses speed at the wall and a
        // second round traces the new direction.
        mo->momx = tmxmove;
        mo->momy = tmymove;
        if (P_TryMove(mo, WrapAdd(mo->x, tmxmove), WrapAdd(mo->y, tmymove)))
        {
            return;
        }
    }
    StairStep(mo);
}

void P_BounceWall(mobj_t *mo)
{
    slidemo = mo;
    const corners_t c = Corners(mo);
    bestslidefrac = FRACUNIT + 1;
    // Only the leading corner is traced. When it meets no wall, bestslideline still holds the line
    // of an earlier slide or bounce, perhaps another thing's, and that one is used.
    P_PathTraverse(c.leadx, c.leady, WrapAdd(c.leadx, mo->momx), WrapAdd(c.leady, mo->momy), PT_ADDLINES,
                   PTR_BounceTraverse);
    if (bestslideline == nullptr)
    {
        return;  // no wall was ever found on this level: keep going
    }
    const int side = P_PointOnLineSide(mo->x, mo->y, bestslideline);
    angle_t lineangle = VectorAngle(bestslideline->dx, bestslideline->dy);
    if (side == 1)
    {
        lineangle += ANG180;
    }
    const angle_t moveangle = VectorAngle(mo->momx, mo->momy);
    // Mirrors the direction at the line, with angles wrapping round the circle: a line at 0 and a
    // move at 45 degrees give -45, which is 315.
    const angle_t deltaangle = 2 * lineangle - moveangle;
    fixed_t movelen = P_AproxDistance(mo->momx, mo->momy);
    // A quarter of the speed is lost, but a result under 1 unit is raised to 2, so bouncing alone
    // does not bring a thing to rest: 20 becomes 15, while 1.2 becomes 0.9 and then 2.
    movelen = WrapMul(movelen, 3) >> 2;
    if (movelen < FRACUNIT)
    {
        movelen = 2 * FRACUNIT;
    }
    mo->momx = FixedMul(movelen, finecosine[deltaangle >> ANGLETOFINESHIFT]);
    mo->momy = FixedMul(movelen, finesine[deltaangle >> ANGLETOFINESHIFT]);
}

// ---- Torque ----

bool PIT_ApplyTorque(line_t *ld)
{
    // Expects tmthing to be set and a line with a back sector and some length; TorqueLine checks
    // the line, as both sectors are read and the length is a divisor.
    mobj_t *mo = tmthing;
    const int32_t dx = ld->dx >> FRACBITS;
    const int32_t dy = ld->dy >> FRACBITS;
    // Which side of the line the centre is on, in whole units (wrapping
    // as the 32-bit products did).
    const int32_t lever = WrapAdd(WrapSub(WrapSub(WrapMul(dx, mo->y >> FRACBITS), WrapMul(dy, mo->x >> FRACBITS)),
                                          WrapMul(dx, ld->vertex1->y >> FRACBITS)),
                                  WrapMul(dy, ld->vertex1->x >> FRACBITS));
    // Only a ledge that drops away below the centre pushes.
    if (lever < 0)
    {
        // A negative lever puts the centre over the front side. That floor must lie below the
        // corpse and the other one reach at least its base, so the corpse hangs over the edge.
        if (!(ld->frontsector->floorheight < mo->z && ld->backsector->floorheight >= mo->z))
        {
            return true;
        }
    }
    else if (!(ld->backsector->floorheight < mo->z && ld->frontsector->floorheight >= mo->z))
    {
        return true;
    }

    fixed_t a = WrapAbs(ld->dx);
    fixed_t b = WrapAbs(ld->dy);
    if (a < b)
    {
        const fixed_t t = a;
        a = b;
        b = t;
    }
    // The cosine of the line's angle to its major axis.
    const fixed_t c = finesine[(tantoangle[FixedDiv(b, a) >> DBITS] + ANG90) >> ANGLETOFINESHIFT];
    // Each gear halves the push: gear 0 multiplies by 64, gear 6 by 1, and gear 10 divides by 16.
    // For a 64-unit line along x with the centre 8 units past it, lever is 512 and gear 0 adds
    // about half a unit per tic.
    const fixed_t geared = mo->torque_gear < 6 ? c << (6 - mo->torque_gear) : c >> (mo->torque_gear - 6);
    const fixed_t push = FixedDiv(FixedMul(lever, geared), a);
    fixed_t mx = FixedMul(push, ld->dx);
    fixed_t my = FixedMul(push, ld->dy);
    fixed_t energy = WrapAdd(FixedMul(mx, mx), FixedMul(my, my));
    // Caps a single push and keeps the higher gear for later lines and steps. An energy of 32 goes
    // to 16, 8 and 4 in three rounds, so the push is divided by 8.
    while (energy > 4 * FRACUNIT && mo->torque_gear < MAX_GEAR)
    {
        ++mo->torque_gear;
        mx >>= 1;
        my >>= 1;
        energy >>= 1;
    }
    // The push is the line's direction turned by a quarter circle; the sign of lever points it to
    // the side the centre is on, away from the ledge.
    mo->momx = WrapSub(mo->momx, my);
    mo->momy = WrapAdd(mo->momy, mx);
    return true;
}

// Lines under the corpse's box that cross it and have a ledge.
static bool TorqueLine(line_t *ld)
{
    if (ld->backsector == nullptr || (ld->dx == 0 && ld->dy == 0))
    {
        return true;
    }
    if (tmbbox[BOXRIGHT] <= ld->bbox[BOXLEFT] || tmbbox[BOXLEFT] >= ld->bbox[BOXRIGHT] ||
        tmbbox[BOXTOP] <= ld->bbox[BOXBOTTOM] || tmbbox[BOXBOTTOM] >= ld->bbox[BOXTOP])
    {
        return true;
    }
    // -1 means that the box lies on both sides of the line; overlapping bounding boxes alone do
    // not prove that for a slanted line.
    if (P_BoxOnLineSide(tmbbox, ld) == -1)
    {
        PIT_ApplyTorque(ld);
    }
    return true;
}

// One step of tipping for a corpse over a ledge: sums the pushes of the lines under its box, then
// adjusts gear and budget by whether it has momentum.
void P_TorqueStep(mobj_t *mo)
{
    const int32_t oldstate = mo->torque_flags;
    if ((mo->flags & MF_CORPSE) && !(mo->flags & MF_NOGRAVITY) && mo->torque_budget > 0)
    {
        tmthing = mo;
        tmbbox[BOXTOP] = WrapAdd(mo->y, mo->radius);
        tmbbox[BOXBOTTOM] = WrapSub(mo->y, mo->radius);
        tmbbox[BOXRIGHT] = WrapAdd(mo->x, mo->radius);
        tmbbox[BOXLEFT] = WrapSub(mo->x, mo->radius);
        // A line can be listed in several blocks; the new count makes the iterator hand it over
        // once, or its push would be added repeatedly.
        ++validcount;
        // No MAXRADIUS margin is needed, as lines are listed in the blocks they pass through.
        const int32_t xl = WrapSub(tmbbox[BOXLEFT], bmaporgx) >> MAPBLOCKSHIFT;
        const int32_t xh = WrapSub(tmbbox[BOXRIGHT], bmaporgx) >> MAPBLOCKSHIFT;
        const int32_t yl = WrapSub(tmbbox[BOXBOTTOM], bmaporgy) >> MAPBLOCKSHIFT;
        const int32_t yh = WrapSub(tmbbox[BOXTOP], bmaporgy) >> MAPBLOCKSHIFT;
        for (int32_t bx = xl; bx <= xh; ++bx)
        {
            for (int32_t by = yl; by <= yh; ++by)
            {
                P_BlockLinesIterator(bx, by, TorqueLine);
            }
        }
        const bool moved = mo->momx != 0 || mo->momy != 0;
        mo->torque_flags = moved ? (mo->torque_flags | 1) : (mo->torque_flags & ~1);
        // Bit 0 remembers motion from the last step. The gear climbs while the corpse moves and
        // for one step after, weakening later pushes so it settles; two steps at rest in a row put
        // it back to full strength.
        if (moved || (oldstate & 1))
        {
            if (mo->torque_gear < MAX_GEAR)
            {
                ++mo->torque_gear;
            }
        }
        else
        {
            mo->torque_gear = 0;
        }
        if (moved && mo->torque_budget > 0)
        {
            // Each step with momentum uses up one unit and nothing here refills it, so at 0 the
            // corpse takes the branch below and is pushed no more.
            --mo->torque_budget;
        }
    }
    else
    {
        mo->torque_flags &= ~1;
        mo->torque_gear = 0;
    }
}
