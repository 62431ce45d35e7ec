// Map geometry, blockmap linking and iteration, and path traversal with
// the intercept overflow emulation, on levels built by hand.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "g_game.h"
#include "p_bsp.h"
#include "p_local.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "world_checksum.h"

namespace
{

constexpr fixed_t U = FRACUNIT;

// ---- Side tests ----

struct side_case_t
{
    // The line runs from (x1, y1) to (x2, y2) and is scaled to fixed point when a case is run. The
    // point is stored already scaled. The direction matters, because swapping the two ends swaps
    // the expected side.
    int32_t x1, y1, x2, y2;  // the line, whole units
    fixed_t px, py;          // the point
    int32_t side;
};

// Side 1 is the back, to the left of the line's direction, and side 0 is the front. The point (-1,
// 5) is on side 1 of a line going up the y axis and on side 0 of the same line going down. A point
// exactly on the line counts as back.
TEST(MapGeometry, PointOnLineSide)
{
    const side_case_t cases[] = {
        {0, 0, 0, 64, -1 * U, 5 * U, 1},   // vertical, upwards: left is back
        {0, 0, 0, 64, 1 * U, 5 * U, 0},
        {0, 0, 0, 64, 0, 5 * U, 1},        // on the line: back
        {0, 64, 0, 0, -1 * U, 5 * U, 0},   // vertical, downwards
        {0, 64, 0, 0, 1 * U, 5 * U, 1},
        {0, 0, 64, 0, 5 * U, 1 * U, 1},    // horizontal, rightwards: above is back
        {0, 0, 64, 0, 5 * U, -1 * U, 0},
        {64, 0, 0, 0, 5 * U, 1 * U, 0},    // horizontal, leftwards
        {0, 0, 64, 64, 0, 10 * U, 1},      // diagonal: above-left is back
        {0, 0, 64, 64, 10 * U, 0, 0},
        {0, 0, 64, 64, 32 * U, 32 * U, 1}, // on the diagonal: back
    };
    for (const side_case_t &c : cases)
    {
        vertex_t v1{IntToFixed(c.x1), IntToFixed(c.y1), 0, 0, 0};
        vertex_t v2{IntToFixed(c.x2), IntToFixed(c.y2), 0, 0, 0};
        // The line is zeroed and then gets its ends and its direction. dx and dy must agree with
        // the vertices, so they are derived from them rather than written into the table.
        line_t line{};
        line.v1 = &v1;
        line.v2 = &v2;
        line.dx = v2.x - v1.x;
        line.dy = v2.y - v1.y;
        EXPECT_EQ(P_PointOnLineSide(c.px, c.py, &line), c.side)
            << "line (" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ") point "
            << c.px / U << "," << c.py / U;
    }
}

TEST(MapGeometry, PointOnDivlineSide)
{
    const side_case_t cases[] = {
        {0, 0, 0, 64, -1 * U, 5 * U, 1},
        {0, 0, 0, 64, 1 * U, 5 * U, 0},
        {0, 0, 64, 0, 5 * U, 1 * U, 1},
        {0, 0, 64, 64, -10 * U, 100 * U, 1},  // signs differ: decided by them alone
        {0, 0, 64, 64, 100 * U, -10 * U, 0},
        {0, 0, 64, 64, 10 * U, 20 * U, 1},
        {0, 0, 64, 64, 20 * U, 10 * U, 0},
        {0, 0, 64, 64, 32 * U, 32 * U, 1},    // on the line: back
        {0, 0, -64, -64, 10 * U, 20 * U, 0},  // reversed direction swaps sides
    };
    for (const side_case_t &c : cases)
    {
        // A divline holds a start and a direction instead of two end points, so the second pair is
        // the difference of the ends. For the last case that is (-64, -64), which turns side 1 of
        // the point (10, 20) into side 0.
        const divline_t dl{IntToFixed(c.x1), IntToFixed(c.y1), IntToFixed(c.x2 - c.x1),
                           IntToFixed(c.y2 - c.y1)};
        EXPECT_EQ(P_PointOnDivlineSide(c.px, c.py, &dl), c.side)
            << "divline to (" << c.x2 << "," << c.y2 << ") point " << c.px / U << ","
            << c.py / U;
    }
}

// The result is 0 or 1 when the whole box lies on one side and -1 when the line's infinite
// extension cuts it. With the diagonal from (0, 0) to (64, 64), the box with x 0 to 10 and y 50 to
// 60 lies wholly above and gives 1, while the box with x and y from 20 to 40 straddles it and
// gives -1.
TEST(MapGeometry, BoxOnLineSide)
{
    struct box_case_t
    {
        int32_t x1, y1, x2, y2;
        int32_t slope_type;
        int32_t top, bottom, left, right;  // whole units
        int32_t side;
    };
    const box_case_t cases[] = {
        {0, 0, 64, 0, ST_HORIZONTAL, 20, 10, 0, 8, 1},
        {0, 0, 64, 0, ST_HORIZONTAL, -10, -20, 0, 8, 0},
        {0, 0, 64, 0, ST_HORIZONTAL, 10, -10, 0, 8, -1},
        {64, 0, 0, 0, ST_HORIZONTAL, 20, 10, 0, 8, 0},  // leftwards: inverted
        {0, 0, 0, 64, ST_VERTICAL, 8, 0, 10, 20, 0},
        {0, 0, 0, 64, ST_VERTICAL, 8, 0, -20, -10, 1},
        {0, 0, 0, 64, ST_VERTICAL, 8, 0, -10, 10, -1},
        {0, 64, 0, 0, ST_VERTICAL, 8, 0, -20, -10, 0},  // downwards: inverted
        {0, 0, 64, 64, ST_POSITIVE, 60, 50, 0, 10, 1},
        {0, 0, 64, 64, ST_POSITIVE, 10, 0, 50, 60, 0},
        {0, 0, 64, 64, ST_POSITIVE, 40, 20, 20, 40, -1},
        {0, 64, 64, 0, ST_NEGATIVE, 60, 50, 50, 60, 1},
        {0, 64, 64, 0, ST_NEGATIVE, 10, 0, 0, 10, 0},
        {0, 64, 64, 0, ST_NEGATIVE, 40, 20, 20, 40, -1},
        {0, 64, 64, 0, 7, 40, 20, 20, 40, 0},  // unknown slope type
    };
    for (const box_case_t &c : cases)
    {
        vertex_t v1{IntToFixed(c.x1), IntToFixed(c.y1), 0, 0, 0};
        vertex_t v2{IntToFixed(c.x2), IntToFixed(c.y2), 0, 0, 0};
        line_t line{};
        line.v1 = &v1;
        line.v2 = &v2;
        line.dx = v2.x - v1.x;
        line.dy = v2.y - v1.y;
        // The slope type is stored separately from dx and dy and must be set by hand here. The
        // last case relies on that: type 7 with a box that really straddles the line still expects
        // 0, so the answer comes from the type and not from the geometry.
        line.slope_type = c.slope_type;
        // The box is an array in the order top, bottom, left, right. Any other order would still
        // compile and test a different box.
        const fixed_t box[4] = {IntToFixed(c.top), IntToFixed(c.bottom), IntToFixed(c.left),
                                IntToFixed(c.right)};
        EXPECT_EQ(P_BoxOnLineSide(box, &line), c.side)
            << "slope " << c.slope_type << " box " << c.top << "," << c.bottom << ","
            << c.left << "," << c.right;
    }
}

// The estimate is the sum of both lengths less half the shorter one, so 3 and 4 give 3 + 4 - 1.5 =
// 5.5 rather than 5. For INT32_MIN the absolute value wraps back to INT32_MIN, which is then also
// the smaller length, and -2^31 - (-2^30) leaves -2^30.
TEST(MapGeometry, AproxDistance)
{
    EXPECT_EQ(P_AproxDistance(3 * U, 4 * U), 3 * U + 4 * U - (3 * U >> 1));
    EXPECT_EQ(P_AproxDistance(-4 * U, 3 * U), 3 * U + 4 * U - (3 * U >> 1));
    EXPECT_EQ(P_AproxDistance(0, -10 * U), 10 * U);
    // Wraps like the classic machines instead of overflowing.
    EXPECT_EQ(P_AproxDistance(INT32_MIN, 0), -(1 << 30));
}

// ---- Levels ----

class MapFixture : public ::testing::Test
{
  protected:
    // These settings are globals of the game code and outlive a test. One left set would change
    // how later tests in the same process search cells or handle a full intercept table.
    void TearDown() override
    {
        compat_blockmap_fix = 0;
        compat_intercepts = 0;
        demoplayback = 0;
        demorecording = 0;
        netgame = 0;
        safe_intercept = 0;
    }

    // An object made by hand, linked where it stands.
    mobj_t *Thing(fixed_t x, fixed_t y, fixed_t radius, int32_t flags = 0)
    {
        // Adding at the end of a deque leaves the existing elements where they are. That matters
        // because the sector and cell lists hold raw pointers to these objects, and so do the
        // tests.
        mobj_t &mo = things_.emplace_back();
        mo.x = x;
        mo.y = y;
        mo.radius = radius;
        mo.flags = flags;
        // -1 means linked in no cell. It is set before linking, and an object outside the blockmap
        // is expected to keep this value.
        mo.block_cell = -1;
        // Linking reads the position and flags set above and the tables of the current level, so a
        // level must be installed before an object is made.
        P_SetThingPosition(&mo);
        return &mo;
    }

    // Walks the cell's chain from its head and returns the objects in list order. A cell outside
    // the blockmap has a negative index and gives an empty list, so blocklinks is not read for it.
    static std::vector<mobj_t *> CellList(int32_t cx, int32_t cy)
    {
        std::vector<mobj_t *> list;
        const int32_t index = P_BlockCellIndex(cx, cy);
        for (mobj_t *mo = index >= 0 ? blocklinks[index] : nullptr; mo; mo = mo->block_next)
        {
            list.push_back(mo);
        }
        return list;
    }

    // The same walk over the sector's own chain. An object can be in one list and not in the
    // other, so the tests compare both.
    static std::vector<mobj_t *> SectorList(sector_t *sector)
    {
        std::vector<mobj_t *> list;
        for (mobj_t *mo = sector->thing_list; mo; mo = mo->sector_next)
        {
            list.push_back(mo);
        }
        return list;
    }

    std::deque<mobj_t> things_;
};

using Linking = MapFixture;

// Linking puts an object at the head, so a, b, c come back as c, b, a. Removing b from the middle
// tests that its neighbours are joined, and removing c tests that the head itself is replaced, in
// both lists each time.
TEST_F(Linking, NewestFirstAndUnlinkKeepsBothLists)
{
    HandLevel level(4, 4);
    level.Install();
    mobj_t *a = Thing(10 * U, 10 * U, 8 * U);
    mobj_t *b = Thing(20 * U, 20 * U, 8 * U);
    mobj_t *c = Thing(30 * U, 30 * U, 8 * U);

    EXPECT_EQ(CellList(0, 0), (std::vector<mobj_t *>{c, b, a}));
    EXPECT_EQ(SectorList(level.sector(0)), (std::vector<mobj_t *>{c, b, a}));

    P_UnsetThingPosition(b);  // middle
    EXPECT_EQ(CellList(0, 0), (std::vector<mobj_t *>{c, a}));
    EXPECT_EQ(SectorList(level.sector(0)), (std::vector<mobj_t *>{c, a}));
    P_UnsetThingPosition(c);  // head
    EXPECT_EQ(CellList(0, 0), (std::vector<mobj_t *>{a}));
    EXPECT_EQ(SectorList(level.sector(0)), (std::vector<mobj_t *>{a}));
}

TEST_F(Linking, FlagsAndPositionsOutsideTheBlockmap)
{
    HandLevel level(2, 2);
    level.Install();
    // MF_NOSECTOR keeps an object out of the sector list and MF_NOBLOCKMAP keeps it out of the
    // cell list. Each of the two therefore shows up in exactly one of the lists checked below.
    mobj_t *nosector = Thing(10 * U, 10 * U, 8 * U, MF_NOSECTOR);
    mobj_t *noblock = Thing(10 * U, 10 * U, 8 * U, MF_NOBLOCKMAP);
    // This one has no flags, but x -10 and y 300 lie outside the 2 x 2 cells, which cover 0 to
    // 256. It still gets a subsector and a place in the sector list, with empty block links.
    mobj_t *outside = Thing(-10 * U, 300 * U, 8 * U);

    EXPECT_EQ(CellList(0, 0), (std::vector<mobj_t *>{nosector}));
    EXPECT_EQ(SectorList(level.sector(0)), (std::vector<mobj_t *>{outside, noblock}));
    EXPECT_EQ(outside->block_next, nullptr);
    EXPECT_EQ(outside->block_prev, nullptr);
    EXPECT_EQ(outside->subsector, &subsectors[0]);

    P_UnsetThingPosition(outside);
    P_UnsetThingPosition(noblock);
    P_UnsetThingPosition(nosector);
    EXPECT_TRUE(CellList(0, 0).empty());
    EXPECT_EQ(level.sector(0)->thing_list, nullptr);
}

// An object whose position changed before it is unlinked must leave the
// list of the cell it was linked in, not touch the cell it now stands in.
TEST_F(Linking, UnlinkAfterAMoveUsesTheLinkedCell)
{
    HandLevel level(4, 1);
    level.Install();
    mobj_t *b = Thing(10 * U, 10 * U, 8 * U);
    mobj_t *a = Thing(20 * U, 20 * U, 8 * U);  // head of cell 0
    mobj_t *c = Thing(300 * U, 20 * U, 8 * U); // cell 2

    // x 310 is in cell 310 / 128 = 2. Since a is the head of its list, unlinking it has to rewrite
    // a cell head. Taking the cell from the new position would put b at the head of cell 2 and
    // lose c.
    a->x = 310 * U;  // moved into cell 2 without relinking
    P_UnsetThingPosition(a);
    EXPECT_EQ(CellList(0, 0), (std::vector<mobj_t *>{b}));
    EXPECT_EQ(CellList(2, 0), (std::vector<mobj_t *>{c}));

    P_SetThingPosition(a);
    EXPECT_EQ(CellList(2, 0), (std::vector<mobj_t *>{a, c}));
}

// ---- Cell iterators ----

std::vector<int> seen_lines;
// The number of the line at which RecordLine ends the walk. -1 matches no line, so the walk runs
// to its end.
int32_t stop_at_line = -1;

// The iterators take a plain function, so the record is kept at file level and each test has to
// clear it. The line is recorded before the stop is decided, so the line that ends the walk is in
// the list too.
int32_t RecordLine(line_t *line)
{
    const int number = static_cast<int>(line - lines);
    seen_lines.push_back(number);
    return number != stop_at_line;
}

using CellIterators = MapFixture;

TEST_F(CellIterators, LinesOncePerSearchInListOrder)
{
    HandLevel level(2, 1);
    level.AddSector(0, 128);
    level.AddLine(10, 10, 10, 100, 0);    // cell 0
    level.AddLine(100, 10, 200, 10, 0);   // cells 0 and 1
    level.AddLine(150, 10, 150, 100, 0);  // cell 1
    level.Install();

    seen_lines.clear();
    stop_at_line = -1;
    ++validcount;
    EXPECT_EQ(P_BlockLinesIterator(0, 0, RecordLine), 1);
    EXPECT_EQ(P_BlockLinesIterator(1, 0, RecordLine), 1);
    EXPECT_EQ(seen_lines, (std::vector<int>{0, 1, 2}));  // line 1 only once

    // Outside the blockmap: nothing, and go on.
    seen_lines.clear();
    ++validcount;
    EXPECT_EQ(P_BlockLinesIterator(-1, 0, RecordLine), 1);
    EXPECT_EQ(P_BlockLinesIterator(2, 0, RecordLine), 1);
    EXPECT_EQ(P_BlockLinesIterator(0, 1, RecordLine), 1);
    EXPECT_TRUE(seen_lines.empty());

    // A callback's 0 ends the walk at once.
    stop_at_line = 1;
    EXPECT_EQ(P_BlockLinesIterator(1, 0, RecordLine), 0);
    EXPECT_EQ(seen_lines, (std::vector<int>{1}));
}

TEST_F(CellIterators, ListStartingWithZeroYieldsLineZero)
{
    HandLevel level(2, 1);
    level.SetLeadingZero(true);
    level.AddSector(0, 128);
    level.AddLine(10, 10, 10, 100, 0);   // cell 0 only
    level.AddLine(150, 10, 150, 100, 0); // cell 1 only
    level.Install();

    seen_lines.clear();
    stop_at_line = -1;
    ++validcount;
    EXPECT_EQ(P_BlockLinesIterator(1, 0, RecordLine), 1);
    EXPECT_EQ(seen_lines, (std::vector<int>{0, 1}));
}

std::vector<mobj_t *> seen_things;
mobj_t *stop_at_thing = nullptr;

// Works like RecordLine: the object is recorded first, then a 0 is returned if it is the one to
// stop at. With stop_at_thing null no object matches and the walk goes on.
int32_t RecordThing(mobj_t *thing)
{
    seen_things.push_back(thing);
    return thing != stop_at_thing;
}

TEST_F(CellIterators, ThingsInListOrderUntilStopped)
{
    HandLevel level(2, 2);
    level.Install();
    mobj_t *a = Thing(10 * U, 10 * U, 8 * U);
    mobj_t *b = Thing(20 * U, 20 * U, 8 * U);

    seen_things.clear();
    stop_at_thing = nullptr;
    EXPECT_EQ(P_BlockThingsIterator(0, 0, RecordThing), 1);
    EXPECT_EQ(seen_things, (std::vector<mobj_t *>{b, a}));

    seen_things.clear();
    stop_at_thing = b;
    EXPECT_EQ(P_BlockThingsIterator(0, 0, RecordThing), 0);
    EXPECT_EQ(seen_things, (std::vector<mobj_t *>{b}));

    seen_things.clear();
    // Column 5 and row -1 lie outside the 2 x 2 cells. The result is 1, so a caller that loops
    // over a range of cells goes on past the map's edge.
    EXPECT_EQ(P_BlockThingsIterator(5, 0, RecordThing), 1);
    EXPECT_EQ(P_BlockThingsIterator(0, -1, RecordThing), 1);
    EXPECT_TRUE(seen_things.empty());
}

// One object in each of the eight neighbours of cell (2, 2) reaches into
// it; one more in each does not. The fix hands the reaching ones over after
// the cell's own objects, in its fixed neighbour order.
TEST_F(CellIterators, BlockmapFixFindsNeighboursReachingIn)
{
    HandLevel level(5, 5);
    level.Install();

    const fixed_t r = 16 * U;
    const fixed_t lo = 2 * 128 * U + 4 * U;  // just inside the centre cell
    const fixed_t hi = 3 * 128 * U - 4 * U;
    const fixed_t mid = 2 * 128 * U + 64 * U;
    // lo is 260, so this is 260 - 16 - 1 = 243. That is left of the cell border at 256, yet the
    // radius reaches to 259, three units inside. On the other side 380 + 16 + 1 = 397 is past the
    // border at 384 and reaches back to 381.
    const fixed_t west = lo - 2 * r / 2 - 1 * U;   // centre in the cell to the west
    const fixed_t east = hi + 2 * r / 2 + 1 * U;
    const fixed_t south = west;
    const fixed_t north = east;

    mobj_t *own = Thing(mid, mid, r);
    // In neighbour order: (-1,-1), (0,-1), (+1,-1), (+1,0), (+1,+1), (0,+1),
    // (-1,+1), (-1,0).
    const fixed_t spots[8][2] = {
        {west, south}, {mid, south}, {east, south}, {east, mid},
        {east, north}, {mid, north}, {west, north}, {west, mid},
    };
    std::vector<mobj_t *> reaching;
    for (const auto &spot : spots)
    {
        reaching.push_back(Thing(spot[0], spot[1], r));
        // Far from the centre cell, in the same neighbour: not found.
        const fixed_t fx = spot[0] == mid ? spot[0] : spot[0] + (spot[0] < mid ? -64 * U : 64 * U);
        // The second object moves 64 units further out on the axes where the spot is off centre.
        // 243 becomes 179, which is still in cell 1, but its box ends at 195 and does not reach
        // 256.
        const fixed_t fy = spot[1] == mid ? spot[1] : spot[1] + (spot[1] < mid ? -64 * U : 64 * U);
        // Linked after the reaching object, so it stands ahead of it in the neighbour's list. The
        // search has to pass over it and carry on to find the other.
        Thing(fx, fy, r);
    }

    seen_things.clear();
    stop_at_thing = nullptr;
    // Without the fix only the cell's own list is walked, so the eight objects that reach in from
    // outside are missed.
    EXPECT_EQ(P_BlockThingsIterator(2, 2, RecordThing), 1);
    EXPECT_EQ(seen_things, (std::vector<mobj_t *>{own}));

    compat_blockmap_fix = 1;
    seen_things.clear();
    EXPECT_EQ(P_BlockThingsIterator(2, 2, RecordThing), 1);
    std::vector<mobj_t *> expected{own};
    expected.insert(expected.end(), reaching.begin(), reaching.end());
    EXPECT_EQ(seen_things, expected);

    // Recorded and network games keep the classic search.
    for (int32_t *flag : {&demoplayback, &demorecording, &netgame})
    {
        *flag = 1;
        // compat_blockmap_fix is still 1 here. Each of the three flags by itself has to be enough
        // to switch the wider search off.
        seen_things.clear();
        EXPECT_EQ(P_BlockThingsIterator(2, 2, RecordThing), 1);
        EXPECT_EQ(seen_things, (std::vector<mobj_t *>{own}));
        *flag = 0;
    }
}

// ---- Path traversal ----

struct crossing_t
{
    int isaline;
    int index;  // line number, or position in things_
    fixed_t frac;
};

std::vector<crossing_t> crossings;
// A copy of the whole intercept table in gathering order, taken at the first callback. The
// overflow tests use it to look up entries by their table index.
std::vector<intercept_t> first_snapshot;
// RecordCrossing is a plain function and cannot see the fixture, so SetUp points this at the
// objects of the running test.
const std::deque<mobj_t> *traced_things;

int32_t RecordCrossing(intercept_t *in)
{
    // An empty record marks the first callback of a trace. A test that traces twice must clear
    // crossings in between, or the snapshot stays that of the first trace.
    if (crossings.empty())
    {
        first_snapshot.assign(intercepts, intercept_p);
    }
    int index = -1;
    if (in->isaline)
    {
        index = static_cast<int>(in->d.line - lines);
    }
    else
    {
        // A deque is not one contiguous block, so the position cannot be had by subtracting
        // pointers as for lines. The address is searched for instead, and -1 remains if the object
        // is not one of the fixture's.
        for (size_t i = 0; i < traced_things->size(); ++i)
        {
            if (&(*traced_things)[i] == in->d.thing)
            {
                index = static_cast<int>(i);
            }
        }
    }
    crossings.push_back({in->isaline, index, in->frac});
    return 1;
}

class Traversal : public MapFixture
{
  protected:
    void SetUp() override
    {
        crossings.clear();
        first_snapshot.clear();
        traced_things = &things_;
    }
};

TEST_F(Traversal, CrossingsComeNearestFirstUpToTheEnd)
{
    HandLevel level(8, 1);
    level.AddSector(0, 128);
    level.AddLine(300, 0, 300, 120, 0);  // 0
    level.AddLine(100, 0, 100, 120, 0);  // 1
    level.AddLine(200, 0, 200, 120, 0);  // 2
    level.AddLine(700, 0, 700, 120, 0);  // 3: beyond the end point
    level.Install();
    Thing(250 * U, 60 * U, 16 * U);
    // Its box covers y 94 to 126 and the trace runs along y 60, so it is looked at but not
    // crossed.
    Thing(250 * U, 110 * U, 16 * U);  // off the trace

    EXPECT_EQ(P_PathTraverse(10 * U, 60 * U, 500 * U, 60 * U, PT_ADDLINES | PT_ADDTHINGS,
                             RecordCrossing),
              1);
    ASSERT_EQ(crossings.size(), 4u);
    EXPECT_EQ(crossings[0].index, 1);
    EXPECT_EQ(crossings[1].index, 2);
    EXPECT_EQ(crossings[2].isaline, 0);
    EXPECT_EQ(crossings[2].index, 0);
    EXPECT_EQ(crossings[3].index, 0);
    EXPECT_EQ(crossings[3].isaline, 1);
    // Fractions of the way from x 10 to x 500; the object is crossed where
    // the trace meets its box diagonal, at its centre.
    EXPECT_NEAR(crossings[0].frac, 90.0 / 490.0 * U, 64);
    EXPECT_NEAR(crossings[2].frac, 240.0 / 490.0 * U, 64);
}

// Both lines stand at x 200 and are crossed at 190 / 390 of the way. For a tie the one gathered
// first must come first, so a replacement for the sort has to keep equal entries in order.
TEST_F(Traversal, EqualFractionsGoInGatheringOrder)
{
    HandLevel level(4, 1);
    level.AddSector(0, 128);
    level.AddLine(200, 0, 200, 120, 0);
    level.AddLine(200, 10, 200, 110, 0);
    level.Install();

    P_PathTraverse(10 * U, 60 * U, 400 * U, 60 * U, PT_ADDLINES, RecordCrossing);
    ASSERT_EQ(crossings.size(), 2u);
    EXPECT_EQ(crossings[0].frac, crossings[1].frac);
    EXPECT_EQ(crossings[0].index, 0);
    EXPECT_EQ(crossings[1].index, 1);
}

TEST_F(Traversal, EarlyOutStopsAtAOneSidedLine)
{
    HandLevel level(4, 1);
    level.AddSector(0, 128);
    level.AddSector(0, 128);
    level.AddLine(100, 0, 100, 120, 0, 1);  // two-sided: passed
    level.AddLine(200, 0, 200, 120, 0);     // one-sided: stops
    level.Install();

    // With PT_EARLYOUT the one-sided line ends the gathering, before any callback is made. That is
    // why even the nearer two-sided line at x 100 goes unreported and the result is 0.
    EXPECT_EQ(P_PathTraverse(10 * U, 60 * U, 400 * U, 60 * U, PT_ADDLINES | PT_EARLYOUT,
                             RecordCrossing),
              0);
    EXPECT_TRUE(crossings.empty());

    EXPECT_EQ(P_PathTraverse(10 * U, 60 * U, 400 * U, 60 * U, PT_ADDLINES, RecordCrossing), 1);
    EXPECT_EQ(crossings.size(), 2u);
}

TEST_F(Traversal, DiagonalTracesFindObjectsBothWays)
{
    HandLevel level(4, 4);
    level.Install();
    // The object's box covers 134 to 166 on both axes. An object is tested by one diagonal of its
    // box, chosen by the slope of the trace, so rising and falling traces take different paths
    // through the code.
    Thing(150 * U, 150 * U, 16 * U);

    // Positive slope, then negative slope, through the object's centre.
    P_PathTraverse(10 * U, 10 * U, 300 * U, 290 * U, PT_ADDTHINGS, RecordCrossing);
    EXPECT_EQ(crossings.size(), 1u);
    crossings.clear();
    P_PathTraverse(10 * U, 290 * U, 290 * U, 10 * U, PT_ADDTHINGS, RecordCrossing);
    EXPECT_EQ(crossings.size(), 1u);
}

TEST_F(Traversal, StartOnACellEdgeMovesOneUnit)
{
    HandLevel level(4, 4);
    level.Install();
    // x 128 and y 256 both lie on cell borders, so the start moves to (129, 257). The direction is
    // measured from the moved start: 300 - 129 = 171 and 300 - 257 = 43.
    P_PathTraverse(128 * U, 256 * U, 300 * U, 300 * U, PT_ADDLINES, RecordCrossing);
    EXPECT_EQ(trace.x, 129 * U);
    EXPECT_EQ(trace.y, 257 * U);
    EXPECT_EQ(trace.dx, 171 * U);
    EXPECT_EQ(trace.dy, 43 * U);
}

TEST_F(Traversal, GathersAtMost64Cells)
{
    HandLevel level(80, 1);
    level.AddSector(0, 128);
    // Cells are counted from 0, so cell 63 is the 64th one visited. Both lines lie before the end
    // point at 70 x 128, so only the limit on visited cells can keep the second one out. Reaching
    // the limit still returns 1.
    level.AddLine(63 * 128 + 64, 0, 63 * 128 + 64, 120, 0);  // in the 64th cell
    level.AddLine(64 * 128 + 64, 0, 64 * 128 + 64, 120, 0);  // in the 65th
    level.Install();

    EXPECT_EQ(P_PathTraverse(10 * U, 60 * U, 70 * 128 * U, 60 * U, PT_ADDLINES, RecordCrossing),
              1);
    ASSERT_EQ(crossings.size(), 1u);
    EXPECT_EQ(crossings[0].index, 0);
}

TEST_F(Traversal, CompatAdderStopsAtOneSidedLinesOnly)
{
    HandLevel level(4, 1);
    level.AddSector(0, 128);
    level.AddSector(0, 64);
    level.AddLine(100, 0, 100, 120, 0, 1);
    level.AddLine(200, 0, 200, 120, 0);
    level.AddLine(450, 0, 450, 120, 0);  // beyond the segment: never reached
    level.Install();

    // Up to x 150: the two-sided line only.
    EXPECT_EQ(P_PathTraverseWith(10 * U, 60 * U, 150 * U, 60 * U, PT_ADDLINES | PT_EARLYOUT,
                                 PIT_CompatAddLineIntercepts, nullptr, RecordCrossing),
              1);
    // The segment ends in cell 1, which covers x 128 to 255 and also lists the one-sided line at x
    // 200. The result 1 therefore shows that a one-sided line beyond the end of the segment does
    // not stop the gathering.
    ASSERT_EQ(crossings.size(), 1u);
    EXPECT_EQ(crossings[0].index, 0);

    crossings.clear();
    EXPECT_EQ(P_PathTraverseWith(10 * U, 60 * U, 300 * U, 60 * U, PT_ADDLINES | PT_EARLYOUT,
                                 PIT_CompatAddLineIntercepts, nullptr, RecordCrossing),
              0);
    EXPECT_TRUE(crossings.empty());
}

// ---- Intercept overflow ----

class InterceptOverflow : public Traversal
{
  protected:
    // Enough to reach every variable checked below. Entry 149 is the last one the checks use, so
    // fewer than 150 lines would leave some of them unwritten.
    static constexpr int LINES = 160;

    // LINES lines stacked at x 64 in cell 0 of a 16 x 1 blockmap, all
    // crossed by the trace.
    void Build(HandLevel &level)
    {
        level.AddSector(0, 128);
        for (int i = 0; i < LINES; ++i)
        {
            level.AddLine(64, 10, 64, 100, 0);
        }
        level.Install();
    }

    void SetUp() override
    {
        Traversal::SetUp();
        // The emulated overflow writes into the first player start, which other tests may read, so
        // it is saved here and put back in TearDown.
        saved_starts_[0] = playerstarts[0];
    }

    void TearDown() override
    {
        playerstarts[0] = saved_starts_[0];
        Traversal::TearDown();
    }

    std::string Trace(int32_t *result = nullptr)
    {
        ::testing::internal::CaptureStdout();
        const int32_t r =
            P_PathTraverse(5 * U, 50 * U, 1700 * U, 50 * U, PT_ADDLINES, RecordCrossing);
        if (result != nullptr)
        {
            *result = r;
        }
        return ::testing::internal::GetCapturedStdout();
    }

    static int Count(const std::string &text, const std::string &what)
    {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        {
            ++n;
        }
        return n;
    }

    mapthing_t saved_starts_[1];
};

TEST_F(InterceptOverflow, MessagesAndEmulatedWrites)
{
    HandLevel level(16, 1);
    Build(level);
    // A marker value that differs from what the overflow writes, so a variable that was skipped
    // would still show it.
    lowfloor = openbottom = opentop = openrange = 0x5555;

    const std::string out = Trace();
    EXPECT_EQ(Count(out, "PIT_AddLineIntercepts: Triggered INTERCEPTS overflow.\n"), 1);
    // Intercepts 148 to 160 (n = 147 .. 159).
    EXPECT_EQ(Count(out, "PIT_AddLineIntercepts: INTERCEPTS overflow, all-ghosts effect!\n"), 13);
    // The emulation damages other variables but loses no entry: all 160 crossings are still handed
    // to the callback.
    ASSERT_EQ(crossings.size(), static_cast<size_t>(LINES));
    ASSERT_EQ(first_snapshot.size(), static_cast<size_t>(LINES));
    EXPECT_GE(num_intercepts, LINES);

    // The emulated table has 32-bit addresses, so just the low half of a 64-bit pointer is
    // written. The checks cut the real pointer down in the same way.
    auto low32 = [](const void *p) {
        return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)));
    };
    // Entry n writes frac, isaline and its line's address at (n - 129) x 12
    // bytes into the memory that followed the classic table.
    EXPECT_EQ(lowfloor, first_snapshot[130].frac);
    EXPECT_EQ(openbottom, 1);
    EXPECT_EQ(opentop, low32(first_snapshot[130].d.line));
    EXPECT_EQ(openrange, first_snapshot[131].frac);
    EXPECT_EQ(bulletslope, 1);
    // The start's fields are 16 bits wide, so one 32-bit address fills two of them: the low half
    // goes to x and the high half to y. The low half of the next entry's fraction then lands in
    // the angle.
    const uint32_t address143 = static_cast<uint32_t>(low32(first_snapshot[143].d.line));
    EXPECT_EQ(static_cast<uint16_t>(playerstarts[0].x), address143 & 0xFFFF);
    EXPECT_EQ(static_cast<uint16_t>(playerstarts[0].y), address143 >> 16);
    EXPECT_EQ(static_cast<uint16_t>(playerstarts[0].angle),
              static_cast<uint32_t>(first_snapshot[144].frac) & 0xFFFF);
    // The width was 16. It now holds an entry's isaline, which is 1 for a line.
    EXPECT_EQ(bmapwidth, 1);
    EXPECT_EQ(bmaporgx, first_snapshot[148].frac);
    EXPECT_EQ(bmaporgy, 1);
    EXPECT_EQ(bmapheight, first_snapshot[149].frac);
}

// The overwritten sizes no longer match the arrays; every lookup must
// still stay inside them.
TEST_F(InterceptOverflow, LookupsStayInsideTheArraysAfterwards)
{
    HandLevel level(16, 1);
    Build(level);
    Trace();
    ASSERT_EQ(bmapwidth, 1);
    // The height now holds a fraction, 59 / 1695 of FRACUNIT or about 2281. The checks below need
    // rows that pass this wrong height but are not in the real 16 cells.
    ASSERT_GT(bmapheight, 100);

    seen_lines.clear();
    stop_at_line = -1;
    ++validcount;
    EXPECT_EQ(P_BlockLinesIterator(0, 100, RecordLine), 1);
    seen_things.clear();
    EXPECT_EQ(P_BlockThingsIterator(0, 100, RecordThing), 1);
    EXPECT_TRUE(seen_lines.empty());
    EXPECT_TRUE(seen_things.empty());

    // With the overwritten origin and width this is column 0, row 90, so the index is 90. The
    // wrong sizes allow it but the array of 16 cells does not, so the object has to stay unlinked.
    mobj_t *mo = Thing(bmaporgx + 5 * U, bmaporgy + 90 * 128 * U, 8 * U);
    EXPECT_EQ(mo->block_cell, -1);
    P_UnsetThingPosition(mo);
}

TEST_F(InterceptOverflow, EmulationFollowsSettingAndRecordedGames)
{
    struct mode_t
    {
        int setting, playback, net;
        bool emulated;
    };
    // The setting turns the emulation off, but playback and network games turn it on again
    // whatever the setting says.
    const mode_t modes[] = {
        {0, 0, 0, true}, {1, 0, 0, false}, {1, 1, 0, true}, {1, 0, 1, true},
    };
    for (const mode_t &m : modes)
    {
        // Each round needs a new level, because an emulated overflow leaves the map sizes changed.
        // Installing it brings the width back to 16.
        HandLevel level(16, 1);
        Build(level);
        crossings.clear();
        compat_intercepts = m.setting;
        demoplayback = m.playback;
        netgame = m.net;

        const std::string out = Trace();
        EXPECT_EQ(Count(out, "Triggered INTERCEPTS overflow"), m.emulated ? 1 : 0);
        EXPECT_EQ(bmapwidth, m.emulated ? 1 : 16);
        EXPECT_EQ(crossings.size(), static_cast<size_t>(LINES));
        compat_intercepts = demoplayback = netgame = 0;
    }
}

TEST_F(InterceptOverflow, DisplayOnlyTraceEndsQuietly)
{
    HandLevel level(16, 1);
    Build(level);
    safe_intercept = 1;

    int32_t result = -1;
    const std::string out = Trace(&result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(out, "");
    // The table stops growing one entry past the classic 128. The trace then gives up with 0
    // before any callback, prints nothing and leaves the map sizes alone.
    EXPECT_EQ(intercept_p - intercepts, 129);
    EXPECT_TRUE(crossings.empty());
    EXPECT_EQ(bmapwidth, 16);
}

}  // namespace
