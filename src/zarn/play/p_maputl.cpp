// Map geometry utilities, blockmap linking and iteration, and path
// traversal with the intercept-table overflow emulation.
// Depends on: the level data and blockmap (p_setup, p_bsp), the plane
// geometry (p_geom), the game core's demo and network flags, I_Realloc.

#include "p_maputl.h"

#include <cstdio>
#include <cstring>

#include "i_system.h"
#include "p_bsp.h"
#include "p_game.h"
#include "p_geom.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_setup.h"

// The number of the current pass over the lines. P_BlockLinesIterator compares and stamps each
// line with it but never raises it, so whoever starts a new pass must raise it first, as
// P_PathTraverseWith does. Otherwise lines stamped by the pass before are skipped.
int32_t validcount = 1;

int compat_blockmap_fix = 0;
// Nonzero turns the overflow emulation off, but only outside demos and network games; see
// EmulateOverrun.
int compat_intercepts = 0;

// These four are also receivers in intercepts_overrun, so gathering a very long list of intercepts
// can overwrite them. Call P_CalcLineOpening after the gathering, not before, when its results are
// needed.
fixed_t opentop;
fixed_t openbottom;
fixed_t openrange;
fixed_t lowfloor;

// Shared with the adders, whose callback signature has no room for the trace being followed.
divline_t trace;
int32_t earlyout;
int32_t safe_intercept;

// Null with capacity 0 until the first intercept is stored; StoreIntercept allocates it and may
// move it whenever it grows.
intercept_t *intercepts;
intercept_t *intercept_p;
int32_t num_intercepts;

// ---- Geometry ----

int32_t P_PointOnLineSide(fixed_t x, fixed_t y, const line_t *line)
{
    // The back is to the left of the direction v1 to v2. Axis-parallel lines are settled by
    // comparisons alone. There a point exactly on the line gets its side from the direction: 1 for
    // dy > 0 or dx < 0, otherwise 0.
    const fixed_t vx = line->v1->x;
    const fixed_t vy = line->v1->y;

    if (line->dx == 0)
    {
        if (x <= vx)
        {
            return line->dy > 0;
        }
        return line->dy < 0;
    }
    if (line->dy == 0)
    {
        if (y <= vy)
        {
            return line->dx < 0;
        }
        return line->dx > 0;
    }

    // The sign of a cross product, with the line's delta cut to whole units so that the products
    // stay small. For a line (0,0) to (64,64) and the point (0,32), left is 64 * 0 = 0 and right
    // is 32 * 64 = 2048, so the result is 1, the back.
    const fixed_t left = FixedMul(line->dy >> FRACBITS, WrapSub(x, vx));
    const fixed_t right = FixedMul(WrapSub(y, vy), line->dx >> FRACBITS);
    return right >= left;
}

int32_t P_BoxOnLineSide(const fixed_t *box, const line_t *line)
{
    // Only two opposite corners are tested, those that lie farthest apart across a line of this
    // slope. If both are on one side, the whole box is.
    int32_t p1 = 0;
    int32_t p2 = 0;

    switch (line->slope_type)
    {
    case ST_HORIZONTAL:
        // Both tests are strict, so a box whose top edge lies on the line is wholly on one side,
        // while one whose bottom edge lies on it counts as crossing. The flip for dx < 0 changes
        // both values and leaves that as it is.
        p1 = box[BOXTOP] > line->v1->y;
        p2 = box[BOXBOTTOM] > line->v1->y;
        if (line->dx < 0)
        {
            p1 ^= 1;
            p2 ^= 1;
        }
        break;

    case ST_VERTICAL:
        // As above, the comparison is uneven: a box touching the line with its left edge is on one
        // side, one touching it with its right edge counts as crossing.
        p1 = box[BOXRIGHT] < line->v1->x;
        p2 = box[BOXLEFT] < line->v1->x;
        if (line->dy < 0)
        {
            p1 ^= 1;
            p2 ^= 1;
        }
        break;

    // A rising line is farthest from the top left and bottom right corners, a falling one from the
    // other two.
    case ST_POSITIVE:
        p1 = P_PointOnLineSide(box[BOXLEFT], box[BOXTOP], line);
        p2 = P_PointOnLineSide(box[BOXRIGHT], box[BOXBOTTOM], line);
        break;

    case ST_NEGATIVE:
        p1 = P_PointOnLineSide(box[BOXRIGHT], box[BOXTOP], line);
        p2 = P_PointOnLineSide(box[BOXLEFT], box[BOXBOTTOM], line);
        break;

    default:
        break;
    }

    return p1 == p2 ? p1 : -1;
}

void P_MakeDivline(const line_t *line, divline_t *dl)
{
    dl->x = line->v1->x;
    dl->y = line->v1->y;
    dl->dx = line->dx;
    dl->dy = line->dy;
}

void P_CalcLineOpening(const line_t *line)
{
    if (line->side_num[1] == NO_SIDE_NUM)
    {
        // Callers rely on the other three keeping their values here.
        openrange = 0;
        return;
    }

    const sector_t *front = line->front_sector;
    const sector_t *back = line->back_sector;

    // With a front of floor 0 and ceiling 128 and a back of floor 24 and ceiling 96, opentop is
    // 96, openbottom 24, lowfloor 0 and openrange 72. A closed door gives 0 or a negative range.
    opentop = front->ceiling_height < back->ceiling_height ? front->ceiling_height
                                                           : back->ceiling_height;
    if (front->floor_height > back->floor_height)
    {
        openbottom = front->floor_height;
        lowfloor = back->floor_height;
    }
    else
    {
        openbottom = back->floor_height;
        lowfloor = front->floor_height;
    }
    openrange = WrapSub(opentop, openbottom);
}

// ---- Blockmap ----

static int32_t BlockColumn(fixed_t x)
{
    // A position left of the origin gives a negative column, which P_BlockCellIndex turns down.
    return WrapSub(x, bmaporgx) >> MAPBLOCKSHIFT;
}

static int32_t BlockRow(fixed_t y)
{
    return WrapSub(y, bmaporgy) >> MAPBLOCKSHIFT;
}

int32_t P_BlockCellIndex(int32_t cx, int32_t cy)
{
    // Each coordinate is tested by itself because the index alone would hide an overrun: in a map
    // 10 cells wide, (10, 2) would give 30, the first cell of row 3.
    if (cx < 0 || cy < 0 || cx >= bmapwidth || cy >= bmapheight)
    {
        return -1;
    }
    // The overflow emulation may have written other sizes into bmapwidth
    // and bmapheight; the index they give must still lie in the arrays as
    // they were allocated.
    const int32_t index = WrapAdd(WrapMul(cy, bmapwidth), cx);
    // Multiplied in 64 bits so that the bound itself cannot overflow.
    const int64_t cells = static_cast<int64_t>(blockmap_alloc_width) * blockmap_alloc_height;
    if (index < 0 || index >= cells)
    {
        return -1;
    }
    return index;
}

void P_UnsetThingPosition(mobj_t *thing)
{
    // The flags and the subsector must still be those the object was linked with, since they
    // decide which lists are repaired. Change either only between this call and
    // P_SetThingPosition. The object's own links are left unchanged, which P_BlockThingsIterator
    // relies on.
    if (!(thing->flags & MF_NOSECTOR))
    {
        if (thing->sector_next != nullptr)
        {
            thing->sector_next->sector_prev = thing->sector_prev;
        }
        if (thing->sector_prev != nullptr)
        {
            thing->sector_prev->sector_next = thing->sector_next;
        }
        else
        {
            // Without a predecessor the object is the head of the list, so the sector itself must
            // be pointed at the next one.
            thing->subsector->sector->thing_list = thing->sector_next;
        }
    }

    if (!(thing->flags & MF_NOBLOCKMAP))
    {
        if (thing->block_next != nullptr)
        {
            thing->block_next->block_prev = thing->block_prev;
        }
        if (thing->block_prev != nullptr)
        {
            thing->block_prev->block_next = thing->block_next;
        }
        else if (thing->block_cell >= 0 && blocklinks[thing->block_cell] == thing)
        {
            // The cell it was linked in, not the one of its current
            // position: it may have been moved before this unlink.
            blocklinks[thing->block_cell] = thing->block_next;
        }
    }
}

void P_SetThingPosition(mobj_t *thing)
{
    // The object must not be linked at this point: its links are overwritten, and its old
    // neighbours would go on pointing at it. New objects go to the head of both lists, so the one
    // linked last is visited first.
    subsector_t *ss = R_PointInSubsector(thing->x, thing->y);
    thing->subsector = ss;

    if (!(thing->flags & MF_NOSECTOR))
    {
        sector_t *sec = ss->sector;
        thing->sector_prev = nullptr;
        thing->sector_next = sec->thing_list;
        if (sec->thing_list != nullptr)
        {
            sec->thing_list->sector_prev = thing;
        }
        sec->thing_list = thing;
    }

    if (!(thing->flags & MF_NOBLOCKMAP))
    {
        const int32_t index = P_BlockCellIndex(BlockColumn(thing->x), BlockRow(thing->y));
        thing->block_cell = index;
        if (index >= 0)
        {
            mobj_t **link = &blocklinks[index];
            thing->block_prev = nullptr;
            thing->block_next = *link;
            if (*link != nullptr)
            {
                (*link)->block_prev = thing;
            }
            *link = thing;
        }
        else
        {
            // Cleared so that a later unlink does not reach through links left from an earlier
            // cell.
            thing->block_next = nullptr;
            thing->block_prev = nullptr;
        }
    }
    else
    {
        thing->block_cell = -1;
    }
}

int32_t P_BlockLinesIterator(int32_t cx, int32_t cy, line_iter_t func)
{
    const int32_t index = P_BlockCellIndex(cx, cy);
    if (index < 0)
    {
        return 1;
    }

    // The list's first entry is handed on like any other, so a list that
    // starts with 0 also yields line 0.
    for (const int32_t *list = blockmaplump + blockmap[index]; *list != -1; ++list)
    {
        line_t *line = &lines[*list];
        // A line that runs through several cells is listed in each of them; the stamp hands it out
        // once per pass.
        if (line->validcount == validcount)
        {
            continue;
        }
        // Stamped before the call, so a line that stops the iteration also counts as visited.
        line->validcount = validcount;
        if (!func(line))
        {
            return 0;
        }
    }
    return 1;
}

// Neighbours searched by the blockmap fix, in order: the cell offset and
// which edge of the object's box must reach back into the searched cell
// (+1: x + radius or y + radius, -1: x - radius or y - radius, 0: none).
struct neighbour_t
{
    int32_t dx, dy;
    int32_t xedge, yedge;
};

// For example, {-1, 0, +1, 0} searches the cell to the left and takes the objects whose right
// edge, x + radius, falls in the column of the searched-for cell; the row needs no test there.
static constexpr neighbour_t blockmap_fix_neighbours[] = {
    {-1, -1, +1, +1}, {0, -1, 0, +1}, {+1, -1, -1, +1}, {+1, 0, -1, 0},
    {+1, +1, -1, -1}, {0, +1, 0, -1}, {-1, +1, +1, -1}, {-1, 0, +1, 0},
};

static bool ReachesInto(const mobj_t *mobj, const neighbour_t &n, int32_t cx, int32_t cy)
{
    if (n.xedge != 0)
    {
        const fixed_t edge = n.xedge > 0 ? WrapAdd(mobj->x, mobj->radius)
                                         : WrapSub(mobj->x, mobj->radius);
        // With 128-unit cells and the origin at 0, an object at x = 120 with radius 20 is linked
        // in column 0, but its right edge at 140 lies in column 1, so it reaches into that cell.
        if (BlockColumn(edge) != cx)
        {
            return false;
        }
    }
    if (n.yedge != 0)
    {
        const fixed_t edge = n.yedge > 0 ? WrapAdd(mobj->y, mobj->radius)
                                         : WrapSub(mobj->y, mobj->radius);
        if (BlockRow(edge) != cy)
        {
            return false;
        }
    }
    return true;
}

int32_t P_BlockThingsIterator(int32_t cx, int32_t cy, thing_iter_t func)
{
    const int32_t index = P_BlockCellIndex(cx, cy);
    if (index < 0)
    {
        return 1;
    }

    // The next object is read after the callback, which may unlink the
    // current one (its own links stay as they were).
    for (mobj_t *mobj = blocklinks[index]; mobj != nullptr; mobj = mobj->block_next)
    {
        if (!func(mobj))
        {
            return 0;
        }
    }

    // The extra objects change what a move or trace meets. Demos would no longer replay the same
    // way and network players would drift apart, so those keep the plain cell search.
    if (!compat_blockmap_fix || demorecording || demoplayback || netgame)
    {
        return 1;
    }

    for (const neighbour_t &n : blockmap_fix_neighbours)
    {
        const int32_t nx = cx + n.dx;
        const int32_t ny = cy + n.dy;
        if (nx < 0 || ny < 0 || nx > bmapwidth - 1 || ny > bmapheight - 1)
        {
            continue;
        }
        const int32_t nindex = P_BlockCellIndex(nx, ny);
        if (nindex < 0)
        {
            continue;
        }
        // An object is linked in one cell only, the one of its centre, so the neighbour lists do
        // not overlap with each other or with the cell's own list.
        for (mobj_t *mobj = blocklinks[nindex]; mobj != nullptr; mobj = mobj->block_next)
        {
            if (ReachesInto(mobj, n, cx, cy) && !func(mobj))
            {
                return 0;
            }
        }
    }
    return 1;
}

// ---- Intercepts ----

// Memory that followed the classic 128-entry intercept table: writes past
// its end landed in these variables, in this order. Ended by length 0.
struct overrun_region_t
{
    int32_t length;  // bytes
    void *target;    // receiving variable, or null
    bool int16_array;  // the target is written as an array of 16-bit values
};

// The order and lengths are the data: a region's offset is the sum of the lengths before it, so
// null entries must stay as padding. lowfloor thus lies at offset 12, bulletslope at 160,
// playerstarts at 176, bmapwidth at 220 and bmapheight at 240.
static const overrun_region_t intercepts_overrun[] = {
    {4, nullptr, false},
    {4, nullptr, false},
    {4, nullptr, false},
    {4, &lowfloor, false},
    {4, &openbottom, false},
    {4, &opentop, false},
    {4, &openrange, false},
    {4, nullptr, false},
    {120, nullptr, false},
    {8, nullptr, false},
    {4, &bulletslope, false},
    {4, nullptr, false},
    {4, nullptr, false},
    {4, nullptr, false},
    {40, playerstarts, true},
    {4, nullptr, false},
    {4, &bmapwidth, false},
    {4, nullptr, false},
    {4, &bmaporgx, false},
    {4, &bmaporgy, false},
    {4, nullptr, false},
    {4, &bmapheight, false},
    {0, nullptr, false},
};

static_assert(sizeof(playerstarts) == 40, "the player starts fill a 40-byte region");

static void WriteOverrunValue(int64_t location, uint32_t value)
{
    // Walks the table while adding up lengths until the region holding the location is found. A
    // location at or past 244, the sum of all lengths, matches nothing and is dropped.
    int64_t start = 0;
    for (const overrun_region_t *region = intercepts_overrun; region->length != 0; ++region)
    {
        if (location >= start && location < start + region->length)
        {
            if (region->target == nullptr)
            {
                return;
            }
            char *base = static_cast<char *>(region->target);
            if (region->int16_array)
            {
                // Low half at index (location - start) / 2, high half at the
                // next index.
                const int64_t index = (location - start) / 2;
                const uint16_t halves[2] = {static_cast<uint16_t>(value & 0xFFFF),
                                            static_cast<uint16_t>(value >> 16)};
                // Drops the high half when it would fall past the region. In the 40-byte region,
                // index 18 gives 38 < 40 and both halves are written; at index 19 only the low one
                // would fit.
                const int64_t count = (index + 1) * 2 < region->length ? 2 : 1;
                memcpy(base + index * 2, halves, static_cast<size_t>(count) * 2);
            }
            else
            {
                const int64_t index = (location - start) / 4;
                memcpy(base + index * 4, &value, 4);
            }
            return;
        }
        start += region->length;
    }
}

// Emulates the writes of intercept number n (counted from 0) past the end
// of the classic table.
static void InterceptsOverrun(int64_t n, const intercept_t *in)
{
    if (n < 129)
    {
        return;
    }
    // Each classic entry took 12 bytes, three 4-byte values, whatever sizeof(intercept_t) is here.
    // Entry 130 starts at offset 12, so its frac goes to lowfloor, its isaline to openbottom and
    // its address to opentop.
    const int64_t location = (n - 129) * 12;
    const uintptr_t address = in->isaline ? reinterpret_cast<uintptr_t>(in->d.line)
                                          : reinterpret_cast<uintptr_t>(in->d.thing);
    WriteOverrunValue(location, static_cast<uint32_t>(in->frac));
    WriteOverrunValue(location + 4, static_cast<uint32_t>(in->isaline));
    // On a target with 64-bit pointers only the low 32 bits of the address are kept, as the
    // classic slot holds no more.
    WriteOverrunValue(location + 8, static_cast<uint32_t>(address));
}

static bool EmulateOverrun()
{
    // Demos and network games need the same side effects on every machine, so the setting counts
    // only outside them.
    return demorecording || demoplayback || netgame || !compat_intercepts;
}

// Stores one intercept. adder names the calling adder for the overflow
// messages; null for the old-version sight check, which emulates always
// and quietly. Returns 0 when the gathering must end quietly.
static int32_t StoreIntercept(fixed_t frac, int32_t isaline, void *d, const char *adder)
{
    // Kept as an index because growing the table may move it; intercept_p is rebuilt from it
    // afterwards. Pointers to entries held elsewhere do not survive a call that grows the table.
    const ptrdiff_t n = intercept_p - intercepts;
    if (n >= num_intercepts)
    {
        const int32_t capacity = num_intercepts == 0 ? 128 : num_intercepts * 2;
        intercepts = static_cast<intercept_t *>(
            I_Realloc(intercepts, static_cast<size_t>(capacity) * sizeof(intercept_t)));
        num_intercepts = capacity;
        intercept_p = intercepts + n;
    }

    intercept_p->frac = frac;
    intercept_p->isaline = isaline;
    if (isaline)
    {
        intercept_p->d.line = static_cast<line_t *>(d);
    }
    else
    {
        intercept_p->d.thing = static_cast<mobj_t *>(d);
    }

    const bool emulate = adder == nullptr || EmulateOverrun();
    if (emulate)
    {
        // Comes after the entry is filled, since its values are what gets written. The effect is
        // immediate: a changed bmapwidth or bmapheight already applies to the next cell of the
        // same walk.
        InterceptsOverrun(n, intercept_p);
        if (adder != nullptr)
        {
            if (n == 129)
            {
                // Entry 129 covers offsets 0 to 11, which have no receiver, so stopping here
                // leaves every emulated variable unchanged. Later entries would write to some.
                if (safe_intercept)
                {
                    return 0;
                }
                printf("%s: Triggered INTERCEPTS overflow.\n", adder);
            }
            // Entry 147 starts at offset 216 and its isaline lands in bmapwidth at 220. The
            // blockmap is then 0 or 1 cells wide, so P_BlockCellIndex rejects all columns, or all
            // but the first, and the objects there are no longer found.
            if (n > 146)
            {
                printf("%s: INTERCEPTS overflow, all-ghosts effect!\n", adder);
            }
        }
    }

    ++intercept_p;
    return 1;
}

int32_t PIT_AddLineIntercepts(line_t *line)
{
    int32_t s1;
    int32_t s2;
    const fixed_t limit = 16 * FRACUNIT;

    // A long trace asks whether the line's ends lie on different sides of it, a short one whether
    // its own ends lie on different sides of the line. The long test ignores where the trace ends,
    // so a line beyond the end is stored too, with a frac above FRACUNIT, and P_TraverseIntercepts
    // leaves it out.
    if (trace.dx > limit || trace.dy > limit || trace.dx < -limit || trace.dy < -limit)
    {
        s1 = P_PointOnDivlineSide(line->v1->x, line->v1->y, &trace);
        s2 = P_PointOnDivlineSide(line->v2->x, line->v2->y, &trace);
    }
    else
    {
        s1 = P_PointOnLineSide(trace.x, trace.y, line);
        s2 = P_PointOnLineSide(WrapAdd(trace.x, trace.dx), WrapAdd(trace.y, trace.dy), line);
    }
    if (s1 == s2)
    {
        return 1;
    }

    divline_t dl;
    P_MakeDivline(line, &dl);
    const fixed_t frac = P_InterceptVector(&trace, &dl);
    if (frac < 0)
    {
        return 1;  // behind the start, or an overflowing quotient of differing signs
    }

    // Limited to crossings before the end point, because the long test above also lets through
    // walls behind it.
    if (earlyout && frac < FRACUNIT && line->back_sector == nullptr)
    {
        return 0;  // stops at a one-sided line
    }

    return StoreIntercept(frac, 1, line, "PIT_AddLineIntercepts");
}

int32_t PIT_AddThingIntercepts(mobj_t *thing)
{
    // Equal signs leave the sign bit of the XOR clear: dx 10 and dy 5 give 15, a trace rising to
    // the right, and it is tested against the diagonal from top left to bottom right. Opposite
    // signs give a negative value and the other diagonal.
    const bool tracepositive = (trace.dx ^ trace.dy) > 0;
    const fixed_t r = thing->radius;
    fixed_t x1, y1, x2, y2;

    // The diagonal of the box that crosses the trace.
    if (tracepositive)
    {
        x1 = WrapSub(thing->x, r);
        y1 = WrapAdd(thing->y, r);
        x2 = WrapAdd(thing->x, r);
        y2 = WrapSub(thing->y, r);
    }
    else
    {
        x1 = WrapSub(thing->x, r);
        y1 = WrapSub(thing->y, r);
        x2 = WrapAdd(thing->x, r);
        y2 = WrapAdd(thing->y, r);
    }

    const int32_t s1 = P_PointOnDivlineSide(x1, y1, &trace);
    const int32_t s2 = P_PointOnDivlineSide(x2, y2, &trace);
    if (s1 == s2)
    {
        return 1;
    }

    // The diagonal stands in for the box, so frac marks where the trace crosses it, near the
    // object's middle, not where it enters the box.
    const divline_t dl = {x1, y1, WrapSub(x2, x1), WrapSub(y2, y1)};
    const fixed_t frac = P_InterceptVector(&trace, &dl);
    if (frac < 0)
    {
        return 1;
    }

    return StoreIntercept(frac, 0, thing, "PIT_AddThingIntercepts");
}

int32_t PIT_CompatAddLineIntercepts(line_t *line)
{
    // Unlike PIT_AddLineIntercepts, this makes both tests for every trace length: the line's ends
    // against the trace, then the trace's ends against the line. Only a line that passes both is
    // really crossed.
    const int32_t s1 = P_PointOnDivlineSide(line->v1->x, line->v1->y, &trace);
    const int32_t s2 = P_PointOnDivlineSide(line->v2->x, line->v2->y, &trace);
    if (s1 == s2)
    {
        return 1;
    }

    divline_t dl;
    P_MakeDivline(line, &dl);
    const int32_t t1 = P_PointOnDivlineSide(trace.x, trace.y, &dl);
    const int32_t t2 =
        P_PointOnDivlineSide(WrapAdd(trace.x, trace.dx), WrapAdd(trace.y, trace.dy), &dl);
    if (t1 == t2)
    {
        return 1;  // the segment does not reach the line
    }

    if (line->back_sector == nullptr)
    {
        return 0;  // sight blocked
    }

    return StoreIntercept(P_InterceptVector(&trace, &dl), 1, line, nullptr);
}

int32_t P_TraverseIntercepts(traverser_t func, fixed_t maxfrac)
{
    // Picks the smallest frac anew each round instead of sorting. With fracs 0.5, 0.25 and 1.5 and
    // a maxfrac of 1, the callback gets the second entry, then the first, and the third ends the
    // loop. A callback must not start another traversal and then return 1, as both would use the
    // same table.
    for (ptrdiff_t count = intercept_p - intercepts; count > 0; --count)
    {
        fixed_t dist = INT32_MAX;
        intercept_t *in = nullptr;
        for (intercept_t *scan = intercepts; scan < intercept_p; ++scan)
        {
            // Strictly smaller, so of equal fracs the one stored first wins.
            if (scan->frac < dist)
            {
                dist = scan->frac;
                in = scan;
            }
        }

        // A null entry means that only used ones, or ones stored with a frac of INT32_MAX, are
        // left.
        if (dist > maxfrac || in == nullptr)
        {
            return 1;  // nothing nearer than the end point is left
        }
        if (!func(in))
        {
            return 0;
        }
        // Marks the entry as used, since INT32_MAX is never below the starting dist. Done after
        // the call so that the callback sees the real frac.
        in->frac = INT32_MAX;
    }
    return 1;
}

int32_t P_PathTraverseWith(fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2, int32_t flags,
                           line_iter_t line_adder, thing_iter_t thing_adder,
                           traverser_t trav)
{
    earlyout = (flags & PT_EARLYOUT) != 0;
    // Makes all lines count as unvisited for this trace.
    ++validcount;
    // Empties the list but keeps the memory for reuse.
    intercept_p = intercepts;

    // Step through the cells the trace touches, at most 64 of them.
    blockwalk_t walk;
    P_StartBlockTrace(&walk, &trace, x1, y1, x2, y2, bmaporgx, bmaporgy);
    const bool walked = P_WalkBlocks(walk, [flags, line_adder, thing_adder](int32_t mapx, int32_t mapy) {
        // In each cell lines are gathered before objects, which also decides ties in the
        // traversal. If the line adder stops, the objects of that cell are not looked at.
        return (!(flags & PT_ADDLINES) || P_BlockLinesIterator(mapx, mapy, line_adder)) &&
               (!(flags & PT_ADDTHINGS) || P_BlockThingsIterator(mapx, mapy, thing_adder));
    });
    // When an adder stops the gathering, trav is not called at all, not even for the crossings
    // already stored.
    if (!walked)
    {
        return 0;
    }

    return P_TraverseIntercepts(trav, FRACUNIT);
}

int32_t P_PathTraverse(fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2, int32_t flags,
                       traverser_t trav)
{
    return P_PathTraverseWith(x1, y1, x2, y2, flags, PIT_AddLineIntercepts,
                              PIT_AddThingIntercepts, trav);
}
