// Map utilities every collision, hitscan, use and sight test rests on: the
// side tests of points and boxes against lines, the block map cell walkers
// (polyobject lines, static lines, things), the path traversal that hands
// the lines and things crossed by a line to a callback nearest first, the
// rough monster search of seeking missiles, and the linking of a map
// object into its sector and block map cell.
// Every comparison, shift and tie-break is part of the simulation that
// demos and network games replay.
// Depends on: fixed point, the world's tables, the block map, the view
// geometry, sight (for the monster search), the map objects.
#pragma once

#include <cstdint>

#include "m_fixed.h"
#include "p_blockwalk.h"
#include "p_world.h"

struct mobj_t;


// One line or thing crossed by a traversal, at a 16.16 fraction of the
// trace (0 its start, 1.0 its end).
struct intercept_t
{
    fixed_t frac;
    int32_t isaline;  // 1 line, 0 thing
    union
    {
        mobj_t *thing;
        line_t *line;
    } d;
};

using traverser_t = bool (*)(intercept_t *in);

// The traversal's trace and its gathered crossings. The array grows by
// doubling and lives for the run; keep indexes, not pointers, across calls
// that may gather.
extern divline_t trace;
extern intercept_t *intercepts;
extern intercept_t *intercept_p;

// Traversal kinds.
constexpr int PT_ADDLINES = 1;
constexpr int PT_ADDTHINGS = 2;

// 0 front, 1 back of a line, by the full-precision test.
int P_PointOnLineSide(fixed_t x, fixed_t y, const line_t *line);
// 0 or 1 when the whole box lies on that side of the line, -1 when the
// line crosses it.
int P_BoxOnLineSide(const fixed_t *box, const line_t *line);
void P_MakeDivline(const line_t *li, divline_t *dl);
// Directed lines (divline_t, P_PointOnDivlineSide, P_InterceptVector) and
// P_AproxDistance: p_divline.h, included by p_blockwalk.h above.

// The gatherers of the traversal; both always return true.
bool PIT_AddLineIntercepts(line_t *ld);
bool PIT_AddThingIntercepts(mobj_t *thing);
// Room for one more intercept at intercept_p (the array may move).
void P_CheckIntercepts();

// Lines of one cell (polyobject lines first, then the static list), each
// line once per validcount; false as soon as func says so. A cell outside
// the map yields true.
bool P_BlockLinesIterator(int32_t x, int32_t y, bool (*func)(line_t *));
// Things of one cell from the head of its chain.
bool P_BlockThingsIterator(int32_t x, int32_t y, bool (*func)(mobj_t *));

// Walks the block map from (x1, y1) to (x2, y2), gathering the crossed
// lines (and things with PT_ADDTHINGS), then calls trav for them nearest
// first until it returns false (the result is then false) or the trace
// end is passed.
bool P_PathTraverse(fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2, int flags, traverser_t trav);

// The nearest target within distance cells, ring by ring, for a seeking
// missile or a summoned monster; null when none.
mobj_t *P_RoughMonsterSearch(mobj_t *mo, int32_t distance);

// Link and unlink a map object in its sector's thing list and its block
// map cell's chain (by its flags); linking sets its subsector.
void P_SetThingPosition(mobj_t *thing);
void P_UnsetThingPosition(mobj_t *thing);
