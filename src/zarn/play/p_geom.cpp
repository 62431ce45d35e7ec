// Plane geometry shared by the simulation and the renderer: partition
// sides, the subsector of a point, angles from the shared origin by the
// classic octant method. Coordinate differences wrap at 32 bits, as in
// the classic arithmetic.
// Depends on: fixed point, the angle tables, the level's nodes and
// subsectors (p_setup).

#include "p_geom.h"

#include "p_mapdata.h"
#include "p_mobj.h"
#include "p_setup.h"

fixed_t viewx;
fixed_t viewy;

int R_PointOnSide(fixed_t x, fixed_t y, const node_t *node)
{
    if (node->dx == 0)
    {
        if (x <= node->x)
        {
            return node->dy > 0;
        }
        return node->dy < 0;
    }
    if (node->dy == 0)
    {
        if (y <= node->y)
        {
            return node->dx < 0;
        }
        return node->dx > 0;
    }

    const fixed_t dx = WrapSub(x, node->x);
    const fixed_t dy = WrapSub(y, node->y);

    // When the two cross products have different signs the side follows
    // from the signs alone.
    if ((node->dy ^ node->dx ^ dx ^ dy) & static_cast<int32_t>(0x80000000u))
    {
        return ((node->dy ^ dx) & static_cast<int32_t>(0x80000000u)) != 0;
    }

    const fixed_t left = FixedMul(node->dy >> FRACBITS, dx);
    const fixed_t right = FixedMul(dy, node->dx >> FRACBITS);
    return right >= left;
}

subsector_t *R_PointInSubsector(fixed_t x, fixed_t y)
{
    if (numnodes == 0)
    {
        return subsectors;
    }

    // The loader guarantees that node children are in range and that the
    // tree has no cycle, so this walk ends at a leaf.
    int32_t nodenum = numnodes - 1;
    while ((static_cast<uint32_t>(nodenum) & NF_SUBSECTOR) == 0)
    {
        const node_t *node = &nodes[nodenum];
        nodenum = node->children[R_PointOnSide(x, y, node)];
    }
    // A missing child (-1) stands for the first subsector.
    if (nodenum == -1)
    {
        return subsectors;
    }
    return &subsectors[static_cast<uint32_t>(nodenum) & ~NF_SUBSECTOR];
}

// The octant method on a vector given as two (possibly 33-bit) components
// that already fit 32 bits.
static angle_t VectorToAngle(int64_t dx, int64_t dy)
{
    if (dx == 0 && dy == 0)
    {
        return 0;
    }

    // Magnitudes as unsigned: |INT32_MIN| fits.
    const uint32_t ax = static_cast<uint32_t>(dx >= 0 ? dx : -dx);
    const uint32_t ay = static_cast<uint32_t>(dy >= 0 ? dy : -dy);

    if (dx >= 0)
    {
        if (dy >= 0)
        {
            if (ax > ay)
            {
                return tantoangle[SlopeDiv(ay, ax)];                   // octant 0
            }
            return ANG90 - 1 - tantoangle[SlopeDiv(ax, ay)];           // octant 1
        }
        if (ax > ay)
        {
            return 0u - tantoangle[SlopeDiv(ay, ax)];                  // octant 7
        }
        return ANG270 + tantoangle[SlopeDiv(ax, ay)];                  // octant 6
    }
    if (dy >= 0)
    {
        if (ax > ay)
        {
            return ANG180 - 1 - tantoangle[SlopeDiv(ay, ax)];          // octant 3
        }
        return ANG90 + tantoangle[SlopeDiv(ax, ay)];                   // octant 2
    }
    if (ax > ay)
    {
        return ANG180 + tantoangle[SlopeDiv(ay, ax)];                  // octant 4
    }
    return ANG270 - 1 - tantoangle[SlopeDiv(ax, ay)];                  // octant 5
}

angle_t R_PointToAngleSlope(fixed_t x, fixed_t y)
{
    // The differences wrap at 32 bits, as in the classic arithmetic.
    return VectorToAngle(WrapSub(x, viewx), WrapSub(y, viewy));
}

angle_t R_PointToAngleBrisko(fixed_t x, fixed_t y)
{
    int64_t dx = static_cast<int64_t>(x) - viewx;
    int64_t dy = static_cast<int64_t>(y) - viewy;
    // A difference of two 32-bit values needs at most 33 bits; one halving
    // brings both back into 32 bits and keeps the direction.
    if (dx > INT32_MAX || dx < INT32_MIN || dy > INT32_MAX || dy < INT32_MIN)
    {
        dx >>= 1;
        dy >>= 1;
    }
    return VectorToAngle(dx, dy);
}

angle_t P_AngleToMobj(const mobj_t *from, const mobj_t *to)
{
    viewx = from->x;
    viewy = from->y;
    return R_PointToAngleSlope(to->x, to->y);
}
