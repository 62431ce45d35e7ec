// Line of sight through the REJECT table and the BSP tree, and the
// blockmap trace of the emulated 1.2 executable.
// Depends on: the level (p_setup, p_bsp), geometry and path traversal
// (p_maputl), the aim window shared with the attacks (p_attack), fixed
// point, the emulated game version.

#include "p_sight.h"

#include <vector>

#include "d_iwad.h"
#include "i_system.h"
#include "p_attack.h"
#include "p_bsp.h"
#include "p_local.h"
#include "p_mapdata.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_setup.h"

int32_t sightcounts[2];

// The current check: the trace from the looker to the target, the target's
// position and the looker's eye height.
static divline_t strace;
static fixed_t t2x;
static fixed_t t2y;
static fixed_t sightzstart;

// Side of (x, y) against a divline: 0 front, 1 back, 2 on it. For a
// horizontal divline the "on" test compares the point's x with the
// divline's y; recorded games depend on that.
static int32_t DivlineSide(fixed_t x, fixed_t y, const divline_t *node)
{
    if (node->dx == 0)
    {
        if (x == node->x)
        {
            return 2;
        }
        if (x <= node->x)
        {
            return node->dy > 0;
        }
        return node->dy < 0;
    }

    if (node->dy == 0)
    {
        if (x == node->y)
        {
            return 2;
        }
        if (y <= node->y)
        {
            return node->dx < 0;
        }
        return node->dx > 0;
    }

    const fixed_t dx = WrapSub(x, node->x);
    const fixed_t dy = WrapSub(y, node->y);

    // Whole units only, in 32-bit products.
    const int32_t left = WrapMul(node->dy >> FRACBITS, dx >> FRACBITS);
    const int32_t right = WrapMul(dy >> FRACBITS, node->dx >> FRACBITS);

    if (right < left)
    {
        return 0;
    }
    if (left == right)
    {
        return 2;
    }
    return 1;
}

static int32_t NodeSide(fixed_t x, fixed_t y, const node_t *node)
{
    const divline_t dl = {node->x, node->y, node->dx, node->dy};
    return DivlineSide(x, y, &dl);
}

int32_t P_CrossSubsector(int32_t num)
{
    if (num < 0 || num >= numsubsectors)
    {
        I_Error("P_CrossSubsector: ss %i with numss = %i", num, numsubsectors);
    }

    const subsector_t *sub = &subsectors[num];
    const seg_t *seg = &segs[sub->first_seg];

    for (int32_t count = sub->seg_count; count > 0; ++seg, --count)
    {
        line_t *line = seg->line_def;

        // Each line is tested once per check.
        if (line->validcount == validcount)
        {
            continue;
        }
        line->validcount = validcount;

        const vertex_t *v1 = line->v1;
        const vertex_t *v2 = line->v2;
        if (DivlineSide(v1->x, v1->y, &strace) == DivlineSide(v2->x, v2->y, &strace))
        {
            continue;  // the line lies beside the trace
        }

        const divline_t divl = {v1->x, v1->y, WrapSub(v2->x, v1->x), WrapSub(v2->y, v1->y)};
        if (DivlineSide(strace.x, strace.y, &divl) == DivlineSide(t2x, t2y, &divl))
        {
            continue;  // the trace ends before the line
        }

        // A wall stops sight.
        if (line->back_sector == nullptr || !(line->flags & ML_TWOSIDED))
        {
            return 0;
        }

        const sector_t *front = seg->front_sector;
        const sector_t *back = seg->back_sector;
        if (back == nullptr)
        {
            return 0;
        }

        // No height change: the window stays as it is.
        if (front->floor_height == back->floor_height &&
            front->ceiling_height == back->ceiling_height)
        {
            continue;
        }

        const fixed_t opentop = front->ceiling_height < back->ceiling_height
                                    ? front->ceiling_height
                                    : back->ceiling_height;
        const fixed_t openbottom = front->floor_height > back->floor_height
                                       ? front->floor_height
                                       : back->floor_height;

        // A closed door.
        if (openbottom >= opentop)
        {
            return 0;
        }

        const fixed_t frac = P_InterceptVector(&strace, &divl);

        if (front->floor_height != back->floor_height)
        {
            const fixed_t slope = FixedDiv(WrapSub(openbottom, sightzstart), frac);
            if (slope > bottomslope)
            {
                bottomslope = slope;
            }
        }
        if (front->ceiling_height != back->ceiling_height)
        {
            const fixed_t slope = FixedDiv(WrapSub(opentop, sightzstart), frac);
            if (slope < topslope)
            {
                topslope = slope;
            }
        }

        if (topslope <= bottomslope)
        {
            return 0;
        }
    }

    return 1;
}

int32_t P_CrossBSPNode(int32_t bspnum)
{
    // The walk descends to the child on the trace's start side first; a
    // subtree it passes unblocked may let it on to the other child. The
    // nodes whose other side is still to be decided wait on this stack, so
    // a deep tree cannot exhaust the call stack.
    static std::vector<int32_t> pending;
    pending.clear();

    for (;;)
    {
        while ((static_cast<uint32_t>(bspnum) & NF_SUBSECTOR) == 0)
        {
            const node_t *node = &nodes[bspnum];
            int32_t side = NodeSide(strace.x, strace.y, node);
            if (side == 2)
            {
                side = 0;  // an on-line start counts as the front
            }
            pending.push_back(bspnum);
            bspnum = node->children[side];
        }

        const int32_t num = bspnum == -1 ? 0 : static_cast<int32_t>(bspnum & 0x7FFFFFFF);
        if (!P_CrossSubsector(num))
        {
            return 0;
        }

        // Back up to the nearest node whose far side the trace reaches.
        for (;;)
        {
            if (pending.empty())
            {
                return 1;
            }
            const node_t *node = &nodes[pending.back()];
            pending.pop_back();

            int32_t side = NodeSide(strace.x, strace.y, node);
            if (side == 2)
            {
                side = 0;
            }
            // An end point on the partition (2) always crosses.
            if (side != NodeSide(t2x, t2y, node))
            {
                bspnum = node->children[side ^ 1];
                break;
            }
        }
    }
}

// ---- The trace of the emulated 1.2 executable ----

static int32_t PTR_SightTraverse(intercept_t *in)
{
    const line_t *line = in->d.line;

    P_CalcLineOpening(line);
    if (openbottom >= opentop)
    {
        return 0;  // a closed door
    }

    if (line->front_sector->floor_height != line->back_sector->floor_height)
    {
        const fixed_t slope = FixedDiv(WrapSub(openbottom, sightzstart), in->frac);
        if (slope > bottomslope)
        {
            bottomslope = slope;
        }
    }
    if (line->front_sector->ceiling_height != line->back_sector->ceiling_height)
    {
        const fixed_t slope = FixedDiv(WrapSub(opentop, sightzstart), in->frac);
        if (slope < topslope)
        {
            topslope = slope;
        }
    }

    return topslope > bottomslope;
}

static int32_t OldVersionSight(const mobj_t *looker, const mobj_t *target)
{
    return P_PathTraverseWith(looker->x, looker->y, target->x, target->y,
                              PT_ADDLINES | PT_EARLYOUT, PIT_CompatAddLineIntercepts, nullptr,
                              PTR_SightTraverse);
}

// ---- The check ----

static bool Rejected(int32_t s1, int32_t s2)
{
    if (rejectmatrix == nullptr)
    {
        return false;
    }
    // In 64 bits: the 32-bit index overflows on levels of more than 46340
    // sectors. The loader makes the table at least numsectors squared bits.
    const int64_t pnum = static_cast<int64_t>(s1) * numsectors + s2;
    return (rejectmatrix[pnum >> 3] & (1 << (pnum & 7))) != 0;
}

int32_t P_CheckSight(mobj_t *looker, mobj_t *target)
{
    const int32_t s1 = static_cast<int32_t>(looker->subsector->sector - sectors);
    const int32_t s2 = static_cast<int32_t>(target->subsector->sector - sectors);
    if (Rejected(s1, s2))
    {
        ++sightcounts[0];
        return 0;
    }

    ++sightcounts[1];
    ++validcount;

    sightzstart = WrapSub(WrapAdd(looker->z, looker->height), looker->height >> 2);
    topslope = WrapSub(WrapAdd(target->z, target->height), sightzstart);
    bottomslope = WrapSub(target->z, sightzstart);

    if (gameversion == version_zarn_1_2)
    {
        return OldVersionSight(looker, target);
    }

    strace.x = looker->x;
    strace.y = looker->y;
    t2x = target->x;
    t2y = target->y;
    strace.dx = WrapSub(target->x, looker->x);
    strace.dy = WrapSub(target->y, looker->y);

    return P_CrossBSPNode(numnodes - 1);
}
