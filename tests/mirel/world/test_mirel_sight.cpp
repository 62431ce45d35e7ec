// Sight and path traversal: the reject table decides first; openings
// narrow the vertical window (a sill hides a low target), a closed sector
// blocks; traversals hand lines and things over nearest first, equal
// fractions in gathering order, a crossing at exactly the trace end
// included, and stop when the callback says so.

#include <gtest/gtest.h>

#include <vector>

#include "mirel_fixture.h"
#include "mirel_world_fixture.h"
#include "p_blockmap.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_sight.h"
#include "test_args.h"

namespace
{

constexpr fixed_t U = FRACUNIT;

// West (floor 0), east (floor 64) rooms of 256 units, a closed sector and
// a far room beyond it.
mirel_plan_t Rooms()
{
    mirel_plan_t plan;
    plan.rooms = {
        {0, 0, 256, 256, 0, 128, "FLOOR", "CEIL", 160, 0, 0, "WALL"},
        {256, 0, 512, 256, 64, 128, "FLOOR", "CEIL", 160, 0, 0, "WALL"},
        {512, 0, 640, 256, 0, 0, "FLOOR", "CEIL", 160, 0, 0, "WALL"},
        {640, 0, 896, 256, 0, 128, "FLOOR", "CEIL", 160, 0, 0, "WALL"},
    };
    mirel_thing_t start;
    start.x = 64;
    start.y = 64;
    start.type = 1;
    plan.things.push_back(start);
    return plan;
}

class SightTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        StartMirelWorld(MirelWorldWad({{"MAP01", BuildMirelMap(Rooms())}}), dir.file("sight.wad"));
        SetUpMirelLevel(1);
    }

    TempDir dir;
};

TEST_F(SightTest, WindowRejectAndClosedSectors)
{
    mobj_t *looker = TestThing(64, 100, 0, 16, 56, MF_SOLID);  // eye at 42
    const struct
    {
        const char *what;
        int x, z, height;
        bool seen;
    } cases[] = {
        {"same room", 200, 0, 56, true},
        {"above the sill", 400, 64, 56, true},
        {"below the sill", 400, 0, 20, false},
        {"top just over the sill line", 300, 0, 70, true},
        {"behind a closed sector", 800, 0, 56, false},
    };
    for (const auto &c : cases)
    {
        mobj_t *target = TestThing(c.x, 140, c.z, 16, c.height, MF_SOLID);
        const int32_t before = validcount;
        EXPECT_EQ(P_CheckSight(looker, target), c.seen) << c.what;
        EXPECT_EQ(validcount, before + 1) << c.what;
        P_UnsetThingPosition(target);
    }

    // A set reject bit hides the east room whatever the geometry, and only
    // in the looker's direction.
    mobj_t *east = TestThing(400, 140, 64, 16, 56, MF_SOLID);
    const int bit = 0 * numsectors + 1;
    rejectmatrix[bit >> 3] |= static_cast<uint8_t>(1 << (bit & 7));
    EXPECT_FALSE(P_CheckSight(looker, east));
    EXPECT_TRUE(P_CheckSight(east, looker));
}

// What the traversal handed to the callback, and when to stop.
std::vector<intercept_t> handed;
size_t stop_after = 1000;

bool Record(intercept_t *in)
{
    handed.push_back(*in);
    return handed.size() < stop_after;
}

TEST_F(SightTest, TraversalOrderAndTies)
{
    // Along y = 140 through the walls at 256, 512, 640.
    handed.clear();
    stop_after = 1000;
    EXPECT_TRUE(P_PathTraverse(10 * U, 140 * U, 800 * U, 140 * U, PT_ADDLINES, Record));
    ASSERT_EQ(handed.size(), 3u);
    const int walls[3] = {256, 512, 640};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(handed[i].isaline, 1);
        EXPECT_EQ(handed[i].d.line->vertex1->x, walls[i] * U) << i;
        if (i > 0)
        {
            EXPECT_GT(handed[i].frac, handed[i - 1].frac);
        }
    }

    // A callback that stops ends the traversal with false.
    handed.clear();
    stop_after = 2;
    EXPECT_FALSE(P_PathTraverse(10 * U, 140 * U, 800 * U, 140 * U, PT_ADDLINES, Record));
    EXPECT_EQ(handed.size(), 2u);

    // A wall at exactly the trace end is handed over (fraction 1.0).
    handed.clear();
    stop_after = 1000;
    EXPECT_TRUE(P_PathTraverse(10 * U, 140 * U, 256 * U, 140 * U, PT_ADDLINES, Record));
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].frac, FRACUNIT);

    // Two things on one spot: the head of the cell's chain (the one linked
    // last) first.
    mobj_t *first = TestThing(100, 140, 0, 16, 56, MF_SOLID);
    mobj_t *second = TestThing(100, 140, 0, 16, 56, MF_SOLID);
    handed.clear();
    EXPECT_TRUE(P_PathTraverse(10 * U, 140 * U, 200 * U, 140 * U, PT_ADDLINES | PT_ADDTHINGS, Record));
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0].frac, handed[1].frac);
    EXPECT_EQ(handed[0].d.thing, second);
    EXPECT_EQ(handed[1].d.thing, first);
}

TEST_F(SightTest, SideTests)
{
    const divline_t east{0, 0, 8 * U, 0};
    const divline_t north{0, 0, 0, 8 * U};
    const divline_t diagonal{0, 0, 8 * U, 8 * U};
    const struct
    {
        const divline_t *line;
        int x, y, side;
    } cases[] = {
        {&east, 3, 1, 1},     {&east, 3, -1, 0},     {&east, 3, 0, 0},
        {&north, 1, 3, 0},    {&north, -1, 3, 1},    {&north, 0, 3, 1},
        {&diagonal, 1, 0, 0}, {&diagonal, 0, 1, 1},  {&diagonal, 2, 2, 1},
    };
    for (const auto &c : cases)
    {
        EXPECT_EQ(P_PointOnDivlineSide(c.x * U, c.y * U, c.line), c.side) << c.x << "," << c.y;
    }
    EXPECT_EQ(P_AproxDistance(3 * U, -4 * U), 3 * U + 4 * U - (3 * U >> 1));
}

}  // namespace
