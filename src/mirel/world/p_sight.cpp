// Line of sight. See p_sight.h.
// Depends on: the world's tables, the block map and reject table, the map
// utilities, the line opening (p_map), the map objects.

#include "p_sight.h"

#include "p_blockmap.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_mobj.h"

fixed_t sightzstart;
fixed_t topslope;
fixed_t bottomslope;

// Gathers one line of a cell: false (sight blocked) when a crossed line
// has no back sector, else a crossed line joins the intercepts.
static bool PTR_SightCheckLine(line_t *ld)
{
    const int s1 = P_PointOnDivlineSide(ld->vertex1->x, ld->vertex1->y, &trace);
    const int s2 = P_PointOnDivlineSide(ld->vertex2->x, ld->vertex2->y, &trace);
    if (s1 == s2)
    {
        return true;
    }
    divline_t dl;
    P_MakeDivline(ld, &dl);
    const int t1 = P_PointOnDivlineSide(trace.x, trace.y, &dl);
    const int t2 = P_PointOnDivlineSide(WrapAdd(trace.x, trace.dx), WrapAdd(trace.y, trace.dy), &dl);
    if (t1 == t2)
    {
        return true;
    }
    if (ld->backsector == nullptr)
    {
        return false;
    }
    P_CheckIntercepts();
    intercept_p->d.line = ld;
    intercept_p->isaline = 1;
    ++intercept_p;
    return true;
}

// Narrows the window at every gathered opening, nearest first; false as
// soon as it closes.
static bool SightTraverseIntercepts()
{
    const int64_t count = intercept_p - intercepts;
    for (int64_t i = 0; i < count; ++i)
    {
        divline_t dl;
        P_MakeDivline(intercepts[i].d.line, &dl);
        intercepts[i].frac = P_InterceptVector(&trace, &dl);
    }
    for (int64_t n = 0; n < count; ++n)
    {
        fixed_t dist = INT32_MAX;
        int64_t best = 0;
        for (int64_t i = 0; i < count; ++i)
        {
            if (intercepts[i].frac < dist)
            {
                dist = intercepts[i].frac;
                best = i;
            }
        }
        const line_t *li = intercepts[best].d.line;
        P_LineOpening(li);
        if (openbottom >= opentop)
        {
            return false;
        }
        if (li->frontsector->floorheight != li->backsector->floorheight)
        {
            const fixed_t slope = FixedDiv(WrapSub(openbottom, sightzstart), dist);
            if (slope > bottomslope)
            {
                bottomslope = slope;
            }
        }
        if (li->frontsector->ceilingheight != li->backsector->ceilingheight)
        {
            const fixed_t slope = FixedDiv(WrapSub(opentop, sightzstart), dist);
            if (slope < topslope)
            {
                topslope = slope;
            }
        }
        if (topslope <= bottomslope)
        {
            return false;
        }
        intercepts[best].frac = INT32_MAX;
    }
    return true;
}

// Walks the cells from the looker to the target; false when a one-sided
// line is crossed or either end lies outside the map.
static bool SightPathTraverse(fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2)
{
    ++validcount;
    P_CheckIntercepts();
    intercept_p = intercepts;

    blockwalk_t walk;
    P_StartBlockTrace(&walk, &trace, x1, y1, x2, y2, bmaporgx, bmaporgy);
    if (walk.xt1 < 0 || walk.yt1 < 0 || walk.xt1 >= bmapwidth || walk.yt1 >= bmapheight ||
        walk.xt2 < 0 || walk.yt2 < 0 || walk.xt2 >= bmapwidth || walk.yt2 >= bmapheight)
    {
        return false;
    }
    if (!P_WalkBlocks(walk, [](int32_t mapx, int32_t mapy) {
            return P_BlockLinesIterator(mapx, mapy, PTR_SightCheckLine);
        }))
    {
        return false;
    }
    return SightTraverseIntercepts();
}

bool P_CheckSight(mobj_t *t1, mobj_t *t2)
{
    // The bit number in 64 bits: with more than 46340 sectors it no longer
    // fits 32, and the table was sized for it.
    const int64_t s1 = t1->subsector->sector - sectors;
    const int64_t s2 = t2->subsector->sector - sectors;
    const int64_t pnum = s1 * numsectors + s2;
    if (rejectmatrix[pnum >> 3] & (1 << (pnum & 7)))
    {
        return false;
    }

    sightzstart = WrapSub(WrapAdd(t1->z, t1->height), t1->height >> 2);
    topslope = WrapSub(WrapAdd(t2->z, t2->height), sightzstart);
    bottomslope = WrapSub(t2->z, sightzstart);
    return SightPathTraverse(t1->x, t1->y, t2->x, t2->y);
}
