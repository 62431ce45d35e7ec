// Line of sight on a level built from a grid: pairs of viewers and targets
// through the reject table, one-sided walls, openings of different heights
// and a closed door, by the BSP walk and by the trace of the emulated 1.2
// executable; the side-test quirk of horizontal traces; fatal and oversized
// inputs.

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "d_iwad.h"
#include "grid_level.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_sight.h"
#include "r_main.h"
#include "test_args.h"

namespace
{

constexpr fixed_t U = FRACUNIT;

// Cells of 64 units, three rows:
//
//   col  0 1 2 | 3     | 4     | 5   | 6    | 7
//        hall  | annex | ledge | far | door | beyond
//
// hall (sector 0): floor 0, ceiling 128, a pillar at cell (1, 1);
// annex (1): the same heights; ledge (2): floor 64; far (3): floor 0;
// door (4): closed (floor = ceiling = 0); beyond (5): floor 0.
// The reject table hides the annex from the hall (not the other way).
class SightLevel : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        gameversion = version_zarn_1_9;
        level_.Room(0, 0, 3, 3, 0, 128);
        level_.Solid(1, 1);
        level_.Room(3, 0, 4, 3, 0, 128);
        level_.Room(4, 0, 5, 3, 64, 128);
        level_.Room(5, 0, 6, 3, 0, 128);
        level_.Room(6, 0, 7, 3, 0, 0);
        level_.Room(7, 0, 8, 3, 0, 128);
        // Above the horizontal trace at y = 160, one end at x = 160.
        level_.Wall(160, 170, 180, 190);
        level_.Reject(0, 1);
        level_.Install();
    }

    void TearDown() override { gameversion = version_zarn_1_9; }

    // A 56-unit tall object standing at the point (whole units), or z
    // units above the floor of its sector.
    mobj_t *Thing(double x, double y, int32_t z = 0)
    {
        mobj_t &mo = things_.emplace_back();
        mo.x = static_cast<fixed_t>(x * U);
        mo.y = static_cast<fixed_t>(y * U);
        mo.subsector = R_PointInSubsector(mo.x, mo.y);
        mo.z = mo.subsector->sector->floor_height + IntToFixed(z);
        mo.height = 56 * U;
        return &mo;
    }

    GridLevel level_{8, 3};
    std::deque<mobj_t> things_;
};

struct sight_case_t
{
    const char *what;
    double vx, vy;  // viewer, whole units
    double tx, ty;  // target
    int32_t tz;     // target's height above its floor
    int32_t seen;
    int32_t seen_old_version;
};

const sight_case_t sight_cases[] = {
    {"same room, clear", 32, 32, 160, 32, 0, 1, 1},
    {"behind the pillar", 32, 96, 160, 96, 0, 0, 0},
    {"along a partition between open cells", 64, 8, 64, 56, 0, 1, 1},
    {"through the pillar's corners", 64, 32, 64, 160, 0, 0, 0},
    {"two-sided line with equal heights", 224, 32, 32, 32, 0, 1, 1},
    {"reject hides the annex from the hall", 32, 32, 224, 32, 0, 0, 0},
    {"floor-level target behind a high ledge", 224, 96, 352, 96, 0, 0, 0},
    {"target standing on the ledge", 224, 96, 288, 96, 0, 1, 1},
    {"target floating high behind the ledge", 224, 96, 352, 96, 200, 1, 1},
    {"closed door", 352, 96, 480, 96, 0, 0, 0},
    {"horizontal trace level with a wall end (x = y)", 40, 160, 184, 160, 0, 0, 1},
    {"horizontal trace one unit lower", 40, 159, 184, 159, 0, 1, 1},
};

TEST_F(SightLevel, ViewerTargetPairs)
{
    for (const sight_case_t &c : sight_cases)
    {
        mobj_t *viewer = Thing(c.vx, c.vy);
        mobj_t *target = Thing(c.tx, c.ty, c.tz);

        gameversion = version_zarn_1_9;
        EXPECT_EQ(P_CheckSight(viewer, target), c.seen) << c.what;

        gameversion = version_zarn_1_2;
        EXPECT_EQ(P_CheckSight(viewer, target), c.seen_old_version) << c.what << " (1.2)";
    }
}

TEST_F(SightLevel, RejectIsCountedAndSkipsTheTrace)
{
    mobj_t *hall = Thing(32, 32);
    mobj_t *annex = Thing(224, 32);
    const int32_t rejected = sightcounts[0];
    const int32_t traced = sightcounts[1];
    const int32_t stamp = validcount;

    EXPECT_EQ(P_CheckSight(hall, annex), 0);
    EXPECT_EQ(sightcounts[0], rejected + 1);
    EXPECT_EQ(sightcounts[1], traced);
    EXPECT_EQ(validcount, stamp);

    EXPECT_EQ(P_CheckSight(annex, hall), 1);
    EXPECT_EQ(sightcounts[0], rejected + 1);
    EXPECT_EQ(sightcounts[1], traced + 1);
}

TEST_F(SightLevel, OldVersionTraceStampsTwice)
{
    mobj_t *viewer = Thing(32, 32);
    mobj_t *target = Thing(160, 32);

    int32_t before = validcount;
    EXPECT_EQ(P_CheckSight(viewer, target), 1);
    EXPECT_EQ(validcount, before + 1);

    gameversion = version_zarn_1_2;
    before = validcount;
    EXPECT_EQ(P_CheckSight(viewer, target), 1);
    EXPECT_EQ(validcount, before + 2);
}

TEST_F(SightLevel, EyesAreThreeQuartersUp)
{
    // A tall viewer sees over the ledge what a short one cannot.
    mobj_t *target = Thing(352, 96);
    mobj_t *viewer = Thing(224, 96);
    EXPECT_EQ(P_CheckSight(viewer, target), 0);
    viewer->height = 200 * U;  // eyes at 150
    EXPECT_EQ(P_CheckSight(viewer, target), 1);
}

using SightLevelDeathTest = SightLevel;

TEST_F(SightLevelDeathTest, SubsectorOutsideTheLevelIsFatal)
{
    SetArgs({"test", "-nogui"});
    mobj_t *viewer = Thing(32, 32);
    mobj_t *target = Thing(160, 32);
    nodes[numnodes - 1].children[0] = static_cast<int32_t>(NF_SUBSECTOR | 99);
    nodes[numnodes - 1].children[1] = static_cast<int32_t>(NF_SUBSECTOR | 99);
    EXPECT_EXIT(P_CheckSight(viewer, target), ::testing::ExitedWithCode(255),
                "P_CrossSubsector: ss 99 with numss = 24");
}

// More sectors than a 32-bit reject index can address: 46341 squared
// overflows int32.
TEST(SightReject, IndexBeyond32Bits)
{
    constexpr int32_t n = 46341;
    std::vector<sector_t> many(n);
    subsector_t ss[2] = {};
    ss[0].sector = &many[0];
    ss[1].sector = &many[n - 1];

    const uint64_t bits = static_cast<uint64_t>(n) * n;
    // Zero pages from the system: only the bytes touched are backed.
    std::unique_ptr<uint8_t, decltype(&free)> reject(
        static_cast<uint8_t *>(calloc((bits + 7) / 8, 1)), free);
    ASSERT_NE(reject, nullptr);

    sectors = many.data();
    numsectors = n;
    subsectors = ss;
    numsubsectors = 1;
    nodes = nullptr;
    numnodes = 0;
    rejectmatrix = reject.get();
    gameversion = version_zarn_1_9;

    mobj_t looker{};
    mobj_t target{};
    looker.subsector = &ss[1];
    target.subsector = &ss[1];
    looker.height = target.height = 56 * U;

    // A signed 32-bit index would be negative here and read before the
    // table.
    EXPECT_EQ(P_CheckSight(&looker, &target), 1);
    const uint64_t pnum = static_cast<uint64_t>(n - 1) * n + (n - 1);
    ASSERT_GT(pnum, static_cast<uint64_t>(INT32_MAX));
    reject.get()[pnum >> 3] |= static_cast<uint8_t>(1 << (pnum & 7));
    EXPECT_EQ(P_CheckSight(&looker, &target), 0);

    sectors = nullptr;
    numsectors = 0;
    subsectors = nullptr;
    numsubsectors = 0;
    rejectmatrix = nullptr;
}

}  // namespace
