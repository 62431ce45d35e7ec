// View geometry: the two point-to-angle routines and the point's leaf.
// Coordinate differences wrap at 32 bits as in the classic arithmetic.
// Depends on: fixed point, the angle tables, the level's BSP tables.

#include "r_geom.h"

fixed_t viewx;
fixed_t viewy;

namespace
{

constexpr angle_t OCTANT_NE = 0x3FFFFFFFu;
constexpr angle_t OCTANT_WN = 0x7FFFFFFFu;
constexpr angle_t OCTANT_SW = 0xBFFFFFFFu;

// The tantoangle index of num / den in the overflow-safe form: the
// product in 64 bits.
uint32_t WideSlope(uint32_t num, uint32_t den)
{
    if (den < 512)
    {
        return SLOPERANGE;
    }
    const uint64_t ans = (static_cast<uint64_t>(num) * 8) / (den >> 8);
    return ans <= SLOPERANGE ? static_cast<uint32_t>(ans) : SLOPERANGE;
}

// The classic form: num times 8 wraps at 32 bits.
uint32_t NarrowSlope(uint32_t num, uint32_t den)
{
    if (den < 512)
    {
        return SLOPERANGE;
    }
    const uint32_t ans = (num * 8u) / (den >> 8);
    return ans <= SLOPERANGE ? ans : SLOPERANGE;
}

// The octant method on a vector whose components fit 32 bits. The
// comparisons of x and y are signed, the negations and sums wrap.
template <uint32_t (*Slope)(uint32_t, uint32_t)>
angle_t VectorToAngle(int32_t x, int32_t y)
{
    if (x == 0 && y == 0)
    {
        return 0;
    }
    const auto t = [](int32_t num, int32_t den) {
        return tantoangle[Slope(static_cast<uint32_t>(num), static_cast<uint32_t>(den))];
    };
    if (x >= 0)
    {
        if (y >= 0)
        {
            return x > y ? t(y, x) : OCTANT_NE - t(x, y);
        }
        y = WrapSub(0, y);
        return x > y ? 0u - t(y, x) : 0xC0000000u + t(x, y);
    }
    x = WrapSub(0, x);
    if (y >= 0)
    {
        return x > y ? OCTANT_WN - t(y, x) : 0x40000000u + t(x, y);
    }
    y = WrapSub(0, y);
    return x > y ? 0x80000000u + t(y, x) : OCTANT_SW - t(x, y);
}

}  // namespace

angle_t R_PointToAngleBrisko(fixed_t x, fixed_t y)
{
    int64_t dx = static_cast<int64_t>(x) - viewx;
    int64_t dy = static_cast<int64_t>(y) - viewy;
    // A difference of two 32-bit values needs at most 33 bits; halving
    // both once (toward zero) brings them back and keeps the direction.
    if (dx > INT32_MAX || dx < INT32_MIN || dy > INT32_MAX || dy < INT32_MIN)
    {
        dx /= 2;
        dy /= 2;
    }
    return VectorToAngle<WideSlope>(static_cast<int32_t>(dx), static_cast<int32_t>(dy));
}

angle_t R_PointToAngleSlope(fixed_t x, fixed_t y)
{
    return VectorToAngle<NarrowSlope>(WrapSub(x, viewx), WrapSub(y, viewy));
}

// 0 front (right) or 1 back (left) of a partition line.
static int PointOnNodeSide(fixed_t x, fixed_t y, const node_t *node)
{
    if (node->dx == 0)
    {
        return x <= node->x ? node->dy > 0 : node->dy < 0;
    }
    if (node->dy == 0)
    {
        return y <= node->y ? node->dx < 0 : node->dx > 0;
    }
    const int32_t ex = WrapSub(x, node->x);
    const int32_t ey = WrapSub(y, node->y);
    // Cross products of different signs: the signs alone decide.
    if ((node->dy ^ node->dx ^ ex ^ ey) < 0)
    {
        return (node->dy ^ ex) < 0;
    }
    const int64_t left = (static_cast<int64_t>(ex) * (node->dy >> FRACBITS)) >> FRACBITS;
    const int64_t right = (static_cast<int64_t>(node->dx >> FRACBITS) * ey) >> FRACBITS;
    return right >= left;
}

subsector_t *R_PointInSubsector(fixed_t x, fixed_t y)
{
    if (numnodes == 0)
    {
        return subsectors;
    }
    // The loader checked that every child is in range and that the tree
    // has no cycle, so this walk ends at a leaf.
    int32_t nodenum = numnodes - 1;
    while (nodenum >= 0)
    {
        const node_t *node = &nodes[nodenum];
        nodenum = node->children[PointOnNodeSide(x, y, node)];
    }
    // A missing child (-1) is subsector 0, as the BSP walk draws it.
    if (nodenum == -1)
    {
        return subsectors;
    }
    return &subsectors[static_cast<uint32_t>(nodenum) & ~NF_SUBSECTOR];
}
