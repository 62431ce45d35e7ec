// Walking the blockmap cells a line crosses, in the order a trace meets
// them: the stepping both engines' path traces and sight checks use. The
// numbers (the 128-unit cells, the fixed-point intercepts, the 64-cell
// limit) are those recordings and peers depend on.
// Depends on: fixed-point arithmetic, directed lines (the trace).
#pragma once

#include <cstdint>

#include "m_fixed.h"
#include "p_divline.h"

// Block map cells are 128 units: a coordinate's cell is its offset from
// the blockmap origin shifted right by MAPBLOCKSHIFT.
constexpr int MAPBLOCKSHIFT = FRACBITS + 7;
constexpr fixed_t MAPBLOCKSIZE = 128 * FRACUNIT;
// Offset from a cell coordinate to its 16.16 fraction.
constexpr int MAPBTOFRAC = MAPBLOCKSHIFT - FRACBITS;

// A walk from the cell of one end to the cell of the other.
struct blockwalk_t
{
    int32_t xt1, yt1;  // first cell
    int32_t xt2, yt2;  // last cell
    int32_t mapxstep, mapystep;
    fixed_t xstep, ystep;
    fixed_t xintercept, yintercept;
};

// Sets up a walk from (x1, y1) to (x2, y2), both relative to the blockmap
// origin.
void P_StartBlockWalk(blockwalk_t *walk, fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2);

// Sets up the walk of a trace from (x1, y1) to (x2, y2), map coordinates,
// over a blockmap whose origin is (orgx, orgy). A start on a cell border
// would meet the lines on that border ambiguously, so it moves one unit
// right or up first; trace gets the start and the delta to the end.
void P_StartBlockTrace(blockwalk_t *walk, divline_t *trace, fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2,
                       fixed_t orgx, fixed_t orgy);

// Visits the cells of the walk, at most 64, calling visit(mapx, mapy) for
// each; false as soon as a visit returns false.
template <typename Visit>
bool P_WalkBlocks(blockwalk_t walk, Visit visit)
{
    int32_t mapx = walk.xt1;
    int32_t mapy = walk.yt1;
    for (int count = 0; count < 64; ++count)
    {
        if (!visit(mapx, mapy))
        {
            return false;
        }
        if (mapx == walk.xt2 && mapy == walk.yt2)
        {
            break;
        }
        if ((walk.yintercept >> FRACBITS) == mapy)
        {
            walk.yintercept = WrapAdd(walk.yintercept, walk.ystep);
            mapx += walk.mapxstep;
        }
        else if ((walk.xintercept >> FRACBITS) == mapx)
        {
            walk.xintercept = WrapAdd(walk.xintercept, walk.xstep);
            mapy += walk.mapystep;
        }
    }
    return true;
}
