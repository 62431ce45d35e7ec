// Sector movers and lights: per-tic height and light traces of floors,
// stairs (normal and in step), pillars, waggles, ceilings, doors and
// platforms, the destinations each kind takes from its neighbours, busy
// sectors, the fatal limits (stair branches, platforms), and the fades,
// glows, flickers, strobes and phased lights, and the moving planes
// drawn between tics.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "d_loop.h"
#include "d_view.h"
#include "m_random.h"
#include "mirel_fixture.h"
#include "mirel_sector_fixture.h"
#include "p_lights.h"
#include "p_movers.h"
#include "r_bsp.h"
#include "test_args.h"

namespace
{

class MoverTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
    }
};

template <typename T>
T *Mover(sector_t &sec)
{
    return reinterpret_cast<T *>(sec.specialdata);
}

// Floor heights in units after each of tics tics.
std::vector<double> FloorTrace(sector_t &sec, int tics)
{
    std::vector<double> trace;
    for (int i = 0; i < tics; ++i)
    {
        SectorWorld::Tic();
        trace.push_back(sec.floorheight / 65536.0);
    }
    return trace;
}

std::vector<double> CeilingTrace(sector_t &sec, int tics)
{
    std::vector<double> trace;
    for (int i = 0; i < tics; ++i)
    {
        SectorWorld::Tic();
        trace.push_back(sec.ceilingheight / 65536.0);
    }
    return trace;
}

// ---- Floors ----

TEST_F(MoverTest, FloorMovesItsSpeedAndEndsOnTheTicAfterLanding)
{
    SectorWorld world({{0, 128, 1}}, {});
    uint8_t args[5] = {1, 64, 16, 0, 0};  // 8 units a tic, 16 units up
    ASSERT_TRUE(EV_DoFloor(args, FLEV_RAISEFLOORBYVALUE));
    EXPECT_FALSE(EV_DoFloor(args, FLEV_RAISEFLOORBYVALUE));  // busy
    const int tic = gametic;
    EXPECT_EQ(FloorTrace(world.Sector(0), 2), (std::vector<double>{8, 16}));
    EXPECT_EQ(world.Sector(0).oldfloorheight, Units(8));
    EXPECT_EQ(world.Sector(0).oldgametic, tic + 1);
    EXPECT_NE(world.Sector(0).specialdata, nullptr);
    SectorWorld::Tic();
    EXPECT_EQ(world.Sector(0).specialdata, nullptr);
    EXPECT_EQ(world.Sector(0).floorheight, Units(16));
    SectorWorld::Tic();
    EXPECT_EQ(SectorWorld::CountThinkers(T_MoveFloor), 0);
    uint8_t none[5] = {9, 64, 16, 0, 0};
    EXPECT_FALSE(EV_DoFloor(none, FLEV_RAISEFLOORBYVALUE));
}

TEST_F(MoverTest, FloorDestinationsFromTheNeighbours)
{
    struct case_t
    {
        int type;
        uint8_t value;
        uint8_t sign;
        int direction;
        int dest;  // units
        fixed_t speed;
    };
    // Sector 0 (floor 64, ceiling 128) between floors 0 and 96, ceilings
    // 112 and 160.
    const std::vector<case_t> cases = {
        {FLEV_LOWERFLOORTOHIGHEST, 0, 0, -1, 96, 8192},
        {FLEV_LOWERFLOORTOLOWEST, 0, 0, -1, 0, 8192},
        {FLEV_LOWERFLOORBYVALUE, 16, 0, -1, 48, 8192},
        {FLEV_RAISEFLOORTOCEILING, 0, 0, 1, 112, 8192},
        {FLEV_RAISEFLOORTONEXT, 0, 0, 1, 96, 8192},
        {FLEV_RAISEFLOORBYVALUE, 16, 0, 1, 80, 8192},
        {FLEV_RAISEFLOORCRUSH, 10, 0, 1, 120, 8192},
        {FLEV_RAISEBYVALUETIMES8, 16, 0, 1, 192, 8192},
        {FLEV_LOWERBYVALUETIMES8, 16, 0, -1, -64, 8192},
        {FLEV_LOWERTIMES8INSTANT, 16, 0, -1, -64, 0x7D00000},
        {FLEV_RAISETIMES8INSTANT, 16, 0, 1, 192, 0x7D00000},
        {FLEV_MOVETOVALUETIMES8, 4, 1, -1, -32, 8192},
        {FLEV_MOVETOVALUETIMES8, 12, 0, 1, 96, 8192},
    };
    for (const case_t &c : cases)
    {
        SectorWorld world({{64, 128, 1}, {0, 112}, {96, 160}}, {{0, 1}, {2, 0}});
        uint8_t args[5] = {1, 1, c.value, c.sign, 0};
        ASSERT_TRUE(EV_DoFloor(args, c.type)) << c.type;
        floormove_t *floor = Mover<floormove_t>(world.Sector(0));
        EXPECT_EQ(floor->direction, c.direction) << c.type;
        EXPECT_EQ(floor->destHeight, Units(c.dest)) << c.type;
        EXPECT_EQ(floor->speed, c.speed) << c.type;
        EXPECT_EQ(floor->crush, c.type == FLEV_RAISEFLOORCRUSH ? 10 : 0) << c.type;
    }
}

TEST_F(MoverTest, FloorEdgeDestinations)
{
    {
        // Lower to highest with every neighbour above: up in one tic.
        SectorWorld world({{0, 128, 1}, {40, 128}}, {{0, 1}});
        uint8_t args[5] = {1, 8, 0, 0, 0};
        EV_DoFloor(args, FLEV_LOWERFLOORTOHIGHEST);
        SectorWorld::Tic();
        EXPECT_EQ(world.Sector(0).floorheight, Units(40));
        EXPECT_EQ(world.Sector(0).specialdata, nullptr);
    }
    {
        // Next floor without a higher neighbour: height 0, down in one tic
        // at speed 200; without two-sided lines raise to ceiling takes the
        // own ceiling.
        SectorWorld world({{100, 200, 1}, {50, 128}, {-20, 60, 2}}, {{0, 1}});
        uint8_t args[5] = {1, 255, 0, 0, 0};
        EV_DoFloor(args, FLEV_RAISEFLOORTONEXT);
        EXPECT_EQ(Mover<floormove_t>(world.Sector(0))->destHeight, 0);
        uint8_t args2[5] = {2, 8, 0, 0, 0};
        EV_DoFloor(args2, FLEV_RAISEFLOORTOCEILING);
        EXPECT_EQ(Mover<floormove_t>(world.Sector(2))->destHeight, Units(60));
    }
    {
        // Move to the current height: false, an idle mover that holds the
        // sector; a speed of 0 never arrives.
        SectorWorld world({{32, 128, 1}, {0, 128, 2}}, {});
        uint8_t args[5] = {1, 8, 4, 0, 0};
        EXPECT_FALSE(EV_DoFloor(args, FLEV_MOVETOVALUETIMES8));
        uint8_t slow[5] = {2, 0, 8, 0, 0};
        EXPECT_TRUE(EV_DoFloor(slow, FLEV_RAISEFLOORBYVALUE));
        SectorWorld::Tic(100);
        EXPECT_NE(world.Sector(0).specialdata, nullptr);
        EXPECT_EQ(world.Sector(0).floorheight, Units(32));
        EXPECT_NE(world.Sector(1).specialdata, nullptr);
        EXPECT_EQ(world.Sector(1).floorheight, 0);
    }
}

// ---- Stairs ----

TEST_F(MoverTest, StairsRiseAlongTheMarkedChain)
{
    for (int sync = 0; sync < 2; ++sync)
    {
        // The tagged sector and three sectors marked 26, 27, 26, one of
        // another flat (not part of the stairs) on the side.
        SectorWorld world({{0, 128, 1}, {0, 128, 0, 160, 26}, {0, 128, 0, 160, 27}, {0, 128, 0, 160, 26},
                         {0, 128, 0, 160, 26, 2}},
                        {{0, 1}, {1, 2}, {3, 2}, {0, 4}});
        uint8_t args[5] = {1, 8, 8, 0, 0};  // 1 unit a tic, steps of 8
        EXPECT_TRUE(sync == 0 ? EV_BuildStairs(args, 1, 0) : EV_BuildStairs(args, 1, 1));
        EXPECT_EQ(world.Sector(0).special, 0);
        EXPECT_EQ(world.Sector(1).special, 26);  // chain marks are kept
        EXPECT_EQ(world.Sector(4).specialdata, nullptr);
        const int dests[4] = {8, 16, 24, 32};
        for (int i = 0; i < 4; ++i)
        {
            ASSERT_NE(world.Sector(i).specialdata, nullptr) << sync << i;
            EXPECT_EQ(Mover<floormove_t>(world.Sector(i))->destHeight, Units(dests[i])) << sync << i;
        }
        int endTic[4] = {};
        for (int t = 1; t <= 40; ++t)
        {
            SectorWorld::Tic();
            for (int i = 0; i < 4; ++i)
            {
                if (endTic[i] == 0 && world.Sector(i).specialdata == nullptr)
                {
                    endTic[i] = t;
                }
            }
        }
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(world.Sector(i).floorheight, Units(dests[i]));
            // Normal stairs all rise 1 unit a tic; steps in sync arrive
            // together.
            EXPECT_EQ(endTic[i], sync == 0 ? dests[i] + 1 : 9) << sync << i;
        }
    }
}

TEST_F(MoverTest, StairsPauseAndReturn)
{
    SectorWorld world({{0, 128, 1}, {0, 128, 0, 160, 26}}, {{0, 1}});
    uint8_t args[5] = {1, 32, 8, 3, 30};  // 4 a tic, steps of 8, pause 3, back after 30
    EV_BuildStairs(args, 1, 0);
    EXPECT_EQ(FloorTrace(world.Sector(1), 12),
              (std::vector<double>{4, 8, 8, 8, 8, 12, 16, 16, 16, 16, 16, 16}));
    // At its destination it waits; 30 tics after the start it turns back
    // to its old height and ends there.
    FloorTrace(world.Sector(1), 17);
    EXPECT_EQ(world.Sector(1).floorheight, Units(16));
    EXPECT_EQ(FloorTrace(world.Sector(1), 6), (std::vector<double>{12, 8, 4, 0, 0, 0}));
    EXPECT_EQ(world.Sector(1).specialdata, nullptr);
}

TEST_F(MoverTest, FullStairQueueIsFatal)
{
    std::vector<test_sector_t> many(32, test_sector_t{0, 128, 1});
    SectorWorld world(many, {});
    uint8_t args[5] = {1, 8, 8, 0, 0};
    EXPECT_EXIT(EV_BuildStairs(args, 1, 0), ::testing::ExitedWithCode(255),
                Literal("BuildStairs:  Too many branches located."));
}

// ---- Pillars and waggles ----

TEST_F(MoverTest, PillarMeetsWithProportionalSpeeds)
{
    SectorWorld world({{0, 128, 1}, {0, 0, 2}}, {});
    uint8_t args[5] = {1, 64, 16, 0, 0};
    ASSERT_TRUE(EV_BuildPillar(args, 0));
    EXPECT_FALSE(EV_BuildPillar(args, 0));
    uint8_t closed[5] = {2, 64, 0, 0, 0};
    EXPECT_FALSE(EV_BuildPillar(closed, 0));  // floor and ceiling already meet
    pillar_t *pillar = Mover<pillar_t>(world.Sector(0));
    EXPECT_EQ(pillar->ceilingSpeed, Units(8));
    EXPECT_EQ(pillar->floorSpeed, 74896);
    for (int t = 1; t <= 14; ++t)
    {
        SectorWorld::Tic();
        ASSERT_NE(world.Sector(0).specialdata, nullptr) << t;
    }
    EXPECT_EQ(world.Sector(0).ceilingheight, Units(16));
    SectorWorld::Tic();
    EXPECT_EQ(world.Sector(0).specialdata, nullptr);
    EXPECT_EQ(world.Sector(0).floorheight, Units(16));
}

TEST_F(MoverTest, PillarHalfWayAndOpening)
{
    SectorWorld world({{0, 100, 1}, {64, 64, 2}, {-32, 96}, {0, 192}}, {{1, 2}, {3, 1}});
    uint8_t args[5] = {1, 40, 0, 0, 0};
    EV_BuildPillar(args, 0);
    pillar_t *pillar = Mover<pillar_t>(world.Sector(0));
    EXPECT_EQ(pillar->floorDest, Units(50));
    EXPECT_EQ(pillar->floorSpeed, pillar->ceilingSpeed);

    // Opening a closed sector with zero distances: to the lowest floor and
    // highest neighbouring ceiling, both arriving in the same tic.
    uint8_t open[5] = {2, 32, 0, 0, 0};
    uint8_t notClosed[5] = {1, 32, 0, 0, 0};
    EXPECT_FALSE(EV_OpenPillar(notClosed));
    ASSERT_TRUE(EV_OpenPillar(open));
    int floorTic = 0;
    int ceilingTic = 0;
    for (int t = 1; t <= 40 && world.Sector(1).specialdata != nullptr; ++t)
    {
        SectorWorld::Tic();
        if (floorTic == 0 && world.Sector(1).floorheight == Units(-32))
        {
            floorTic = t;
        }
        if (ceilingTic == 0 && world.Sector(1).ceilingheight == Units(192))
        {
            ceilingTic = t;
        }
    }
    EXPECT_EQ(world.Sector(1).specialdata, nullptr);
    EXPECT_EQ(floorTic, ceilingTic);
    EXPECT_GT(floorTic, 0);
}

TEST_F(MoverTest, FloorWaggleGrowsHoldsAndSettles)
{
    SectorWorld world({{16, 128, 1}, {16, 128, 2}}, {});
    uint8_t args[5] = {1, 64, 32, 0, 1};  // height 64, one second
    uint8_t endless[5] = {2, 64, 32, 0, 0};
    ASSERT_TRUE(EV_StartFloorWaggle(args));
    ASSERT_TRUE(EV_StartFloorWaggle(endless));
    floorWaggle_t *waggle = Mover<floorWaggle_t>(world.Sector(0));
    EXPECT_EQ(waggle->scaleStep, 65536 / (35 + (64 * 105) / 255));
    EXPECT_EQ(waggle->remainingTics, 35);
    SectorWorld::Tic();
    // scale 1074 at phase 32768: table entry 0.
    EXPECT_EQ(world.Sector(0).floorheight, Units(16));
    SectorWorld::Tic();
    EXPECT_EQ(world.Sector(0).floorheight, Units(16) + static_cast<fixed_t>((int64_t{2148} * 51389) >> 16));
    int ended = 0;
    for (int t = 3; t <= 400 && ended == 0; ++t)
    {
        SectorWorld::Tic();
        if (world.Sector(0).specialdata == nullptr)
        {
            ended = t;
        }
    }
    // 62 tics growing, 35 steady, 62 shrinking.
    EXPECT_EQ(ended, 62 + 35 + 62);
    EXPECT_EQ(world.Sector(0).floorheight, Units(16));
    EXPECT_NE(world.Sector(1).specialdata, nullptr);
    EXPECT_EQ(Mover<floorWaggle_t>(world.Sector(1))->state, 2);
}

// ---- Ceilings ----

TEST_F(MoverTest, CrushingCeilingGoesDownFullAndUpHalfSpeed)
{
    SectorWorld world({{0, 32, 1}, {0, 32, 2}}, {});
    uint8_t args[5] = {1, 64, 10, 0, 0};
    ASSERT_TRUE(EV_DoCeiling(args, CLEV_CRUSHRAISEANDSTAY));
    EXPECT_EQ(CeilingTrace(world.Sector(0), 8), (std::vector<double>{24, 16, 8, 8, 12, 16, 20, 24}));
    EXPECT_EQ(CeilingTrace(world.Sector(0), 4), (std::vector<double>{28, 32, 32, 24}));
    uint8_t slow[5] = {2, 1, 0, 0, 0};
    EV_DoCeiling(slow, CLEV_CRUSHANDRAISE);
    ceiling_t *ceiling = Mover<ceiling_t>(world.Sector(1));
    int tics = 0;
    for (; ceiling->direction == -1 && tics < 1000; ++tics)
    {
        SectorWorld::Tic();
    }
    ASSERT_EQ(ceiling->direction, 1) << "still going down after " << tics << " tics";
    EXPECT_EQ(ceiling->speed, 4096);
}

TEST_F(MoverTest, CeilingKindsAndTheStopSpecial)
{
    SectorWorld world({{0, 128, 1}, {0, 128, 2}, {0, 128, 3}}, {});
    uint8_t same[5] = {1, 8, 16, 0, 0};  // move to 128: already there
    EXPECT_FALSE(EV_DoCeiling(same, CLEV_MOVETOVALUETIMES8));
    SectorWorld::Tic();
    EXPECT_EQ(world.Sector(0).specialdata, nullptr);
    uint8_t down[5] = {2, 8, 4, 1, 0};  // to -32
    EXPECT_TRUE(EV_DoCeiling(down, CLEV_MOVETOVALUETIMES8));
    EXPECT_EQ(Mover<ceiling_t>(world.Sector(1))->bottomHeight, Units(-32));
    EXPECT_EQ(Mover<ceiling_t>(world.Sector(1))->tag, 2);
    uint8_t stop[5] = {2, 0, 0, 0, 0};
    EXPECT_TRUE(EV_CeilingCrushStop(stop));
    EXPECT_EQ(world.Sector(1).specialdata, nullptr);
    EXPECT_FALSE(EV_CeilingCrushStop(stop));

    // With every list slot taken a ceiling still moves but never ends.
    for (ceiling_t *&slot : activeceilings)
    {
        slot = reinterpret_cast<ceiling_t *>(&world);
    }
    uint8_t lower[5] = {3, 64, 16, 0, 0};
    EXPECT_TRUE(EV_DoCeiling(lower, CLEV_LOWERBYVALUE));
    SectorWorld::Tic(10);
    EXPECT_EQ(world.Sector(2).ceilingheight, Units(112));
    EXPECT_NE(world.Sector(2).specialdata, nullptr);
    P_ClearActiveMovers();
}

// ---- Doors ----

TEST_F(MoverTest, RaisedDoorOpensWaitsAndCloses)
{
    SectorWorld world({{0, 0, 1}, {0, 72}, {0, 96}}, {{1, 0}, {0, 2}});
    uint8_t args[5] = {1, 128, 3, 0, 0};  // 16 a tic, wait 3
    ASSERT_TRUE(EV_DoDoor(args, DREV_NORMAL));
    EXPECT_EQ(Mover<vldoor_t>(world.Sector(0))->topHeight, Units(68));
    EXPECT_EQ(CeilingTrace(world.Sector(0), 10), (std::vector<double>{16, 32, 48, 64, 68, 68, 68, 68, 52, 36}));
    EXPECT_EQ(CeilingTrace(world.Sector(0), 4), (std::vector<double>{20, 4, 0, 0}));
    EXPECT_EQ(world.Sector(0).specialdata, nullptr);
}

TEST_F(MoverTest, DoorKinds)
{
    // A door whose lowest neighbouring ceiling is below its own ceiling
    // drops to it at the first step; one without two-sided lines has no
    // practical top.
    SectorWorld world({{0, 100, 1}, {0, 64}, {0, 0, 2}, {0, 64, 3}}, {{0, 1}});
    uint8_t args[5] = {1, 8, 0, 0, 0};
    EV_DoDoor(args, DREV_OPEN);
    SectorWorld::Tic();
    EXPECT_EQ(world.Sector(0).ceilingheight, Units(60));
    uint8_t lonely[5] = {2, 8, 0, 0, 0};
    EV_DoDoor(lonely, DREV_OPEN);
    EXPECT_EQ(Mover<vldoor_t>(world.Sector(2))->topHeight, 0x7FFBFFFF);
    // Close: down to the floor, then ends.
    uint8_t close[5] = {3, 255, 0, 0, 0};
    EV_DoDoor(close, DREV_CLOSE);
    SectorWorld::Tic(3);
    EXPECT_EQ(world.Sector(3).ceilingheight, 0);
    EXPECT_EQ(world.Sector(3).specialdata, nullptr);
}

TEST_F(MoverTest, VerticalDoorFromTheUsedLine)
{
    SectorWorld world({{0, 128}, {0, 0}, {0, 0}}, {{0, 1}, {0, 2}});
    line_t &line = world.Line(0);
    line.special = 11;
    line.args[1] = 16;
    EXPECT_TRUE(EV_VerticalDoor(&line));
    EXPECT_EQ(line.special, 0);  // open and stay: the line works once
    EXPECT_EQ(Mover<vldoor_t>(world.Sector(1))->type, DREV_OPEN);
    EXPECT_FALSE(EV_VerticalDoor(&line));  // busy
    world.Line(1).special = 12;
    EXPECT_TRUE(EV_VerticalDoor(&world.Line(1)));
    EXPECT_EQ(world.Line(1).special, 12);
    EXPECT_EQ(Mover<vldoor_t>(world.Sector(2))->type, DREV_NORMAL);
    // No line, or a line without a back side: nothing to open.
    EXPECT_FALSE(EV_VerticalDoor(nullptr));
    world.Line(1).sidenum[1] = NO_SIDE_NUM;
    EXPECT_FALSE(EV_VerticalDoor(&world.Line(1)));
}

// ---- Platforms ----

TEST_F(MoverTest, PlatformDownWaitUpEnds)
{
    SectorWorld world({{0, 128, 1}, {-64, 128}}, {{0, 1}});
    uint8_t args[5] = {1, 128, 3, 0, 0};  // 16 a tic, wait 3
    ASSERT_TRUE(EV_DoPlat(args, PLAT_DOWNWAITUPSTAY));
    plat_t *plat = Mover<plat_t>(world.Sector(0));
    EXPECT_EQ(plat->low, Units(-56));
    EXPECT_EQ(plat->high, 0);
    EXPECT_EQ(activeplats[0], plat);
    EXPECT_EQ(FloorTrace(world.Sector(0), 12),
              (std::vector<double>{-16, -32, -48, -56, -56, -56, -56, -40, -24, -8, 0, 0}));
    EXPECT_EQ(world.Sector(0).specialdata, nullptr);
    EXPECT_EQ(activeplats[0], nullptr);
}

TEST_F(MoverTest, PlatformKindsAndStop)
{
    SectorWorld world({{0, 128, 1}, {32, 128}, {0, 128, 2}, {0, 128, 2}, {0, 128, 3}}, {{0, 1}});
    uint8_t byValue[5] = {1, 8, 0, 2, 0};
    EV_DoPlat(byValue, PLAT_UPBYVALUEWAITDOWNSTAY);
    EXPECT_EQ(Mover<plat_t>(world.Sector(0))->high, Units(16));
    EXPECT_EQ(Mover<plat_t>(world.Sector(0))->status, PLAT_UP);

    // A perpetual platform starts up or down by the play random number.
    M_ClearRandom();
    uint8_t perpetual[5] = {2, 8, 0, 0, 0};
    EV_DoPlat(perpetual, PLAT_PERPETUALRAISE);
    EXPECT_EQ(p_rndindex, 2);
    EXPECT_EQ(Mover<plat_t>(world.Sector(2))->status, rndtable[1] & 1);
    EXPECT_EQ(Mover<plat_t>(world.Sector(3))->status, rndtable[2] & 1);

    // Stop: only the first platform with the tag, and always false.
    uint8_t stop[5] = {2, 0, 0, 0, 0};
    EXPECT_FALSE(EV_StopPlat(stop));
    EXPECT_EQ(world.Sector(2).specialdata, nullptr);
    EXPECT_NE(world.Sector(3).specialdata, nullptr);

    for (plat_t *&slot : activeplats)
    {
        slot = reinterpret_cast<plat_t *>(&world);
    }
    uint8_t last[5] = {3, 8, 0, 0, 0};
    EXPECT_EXIT(EV_DoPlat(last, PLAT_UPWAITDOWNSTAY), ::testing::ExitedWithCode(255),
                Literal("P_AddActivePlat: no more plats!"));
    P_ClearActiveMovers();
}

TEST_F(MoverTest, StopCrushingFloorsOfAnyTag)
{
    SectorWorld world({{0, 128, 1}, {0, 128, 2}, {0, 128, 3}}, {});
    uint8_t crush1[5] = {1, 8, 10, 0, 0};
    uint8_t crush2[5] = {2, 8, 10, 0, 0};
    uint8_t plain[5] = {3, 8, 10, 0, 0};
    EV_DoFloor(crush1, FLEV_RAISEFLOORCRUSH);
    EV_DoFloor(crush2, FLEV_RAISEFLOORCRUSH);
    EV_DoFloor(plain, FLEV_RAISEFLOORBYVALUE);
    EXPECT_TRUE(EV_FloorCrushStop());
    EXPECT_EQ(world.Sector(0).specialdata, nullptr);
    EXPECT_EQ(world.Sector(1).specialdata, nullptr);
    EXPECT_NE(world.Sector(2).specialdata, nullptr);
    EXPECT_FALSE(EV_FloorCrushStop());
}

// ---- Drawing between tics ----

// At an uncapped frame rate a sector whose mover stepped in the last tic is
// drawn part of the way from the heights before the step to those after
// it; at a capped rate, or once the mover is gone, at its heights.
TEST_F(MoverTest, FramesDrawMovingPlanesPartWayThroughTheStep)
{
    SectorWorld world({{0, 100, 1}, {0, 128}}, {{0, 1}});
    uint8_t args[5] = {1, 40, 0, 0, 0};  // a pillar: floor and ceiling meet
    ASSERT_TRUE(EV_BuildPillar(args, 0));
    sector_t &sec = world.Sector(0);
    sector_t &still = world.Sector(1);
    const fixed_t floor0 = sec.floorheight, ceiling0 = sec.ceilingheight;
    SectorWorld::Tic();
    const fixed_t floor1 = sec.floorheight, ceiling1 = sec.ceilingheight;
    ASSERT_GT(floor1, floor0);
    ASSERT_LT(ceiling1, ceiling0);

    const auto between = [](fixed_t from, fixed_t to, fixed_t f) {
        return from + static_cast<fixed_t>((static_cast<int64_t>(to - from) * f) >> 16);
    };
    struct frame_t
    {
        int uncapped;
        fixed_t fraction;
    };
    const frame_t frames[] = {{1, 0}, {1, 0x4000}, {1, 0x8000}, {1, 0xFFFF}, {0, 0x8000}};
    for (const frame_t &f : frames)
    {
        vid_uncapped_fps = f.uncapped;
        fractionaltic = f.fraction;
        R_SectorDrawHeights(&sec);
        R_SectorDrawHeights(&still);
        const fixed_t floor = f.uncapped ? between(floor0, floor1, f.fraction) : floor1;
        const fixed_t ceiling = f.uncapped ? between(ceiling0, ceiling1, f.fraction) : ceiling1;
        EXPECT_EQ(sec.interpfloorheight, floor) << f.uncapped << " " << f.fraction;
        EXPECT_EQ(sec.interpceilingheight, ceiling) << f.uncapped << " " << f.fraction;
        EXPECT_TRUE(floor0 <= floor && floor <= floor1 && ceiling1 <= ceiling && ceiling <= ceiling0);
        EXPECT_EQ(still.interpfloorheight, still.floorheight);
        EXPECT_EQ(still.interpceilingheight, still.ceilingheight);
    }

    // A tic later than the step the sector is drawn where it stands.
    vid_uncapped_fps = 1;
    fractionaltic = 0x8000;
    ++gametic;
    R_SectorDrawHeights(&sec);
    --gametic;
    EXPECT_EQ(sec.interpfloorheight, floor1);
    // The same once the mover has ended.
    for (int t = 0; t < 40 && sec.specialdata != nullptr; ++t)
    {
        SectorWorld::Tic();
    }
    ASSERT_EQ(sec.specialdata, nullptr);
    R_SectorDrawHeights(&sec);
    EXPECT_EQ(sec.interpfloorheight, sec.floorheight);
    EXPECT_EQ(sec.interpceilingheight, sec.ceilingheight);
    vid_uncapped_fps = 0;
    fractionaltic = 0;
}

// ---- Lights ----

std::vector<int> LightTrace(sector_t &sec, int tics)
{
    std::vector<int> trace;
    for (int i = 0; i < tics; ++i)
    {
        SectorWorld::Tic();
        trace.push_back(sec.lightlevel);
    }
    return trace;
}

TEST_F(MoverTest, InstantLights)
{
    SectorWorld world({{0, 128, 1, 200}, {0, 128, 2, 50}, {0, 128, 3, 50}}, {});
    uint8_t raise[5] = {1, 100, 0, 0, 0};
    uint8_t lower[5] = {2, 100, 0, 0, 0};
    uint8_t set[5] = {3, 77, 0, 0, 0};
    uint8_t none[5] = {9, 77, 0, 0, 0};
    EXPECT_TRUE(EV_SpawnLight(raise, LITE_RAISEBYVALUE));
    EXPECT_TRUE(EV_SpawnLight(lower, LITE_LOWERBYVALUE));
    EXPECT_TRUE(EV_SpawnLight(set, LITE_CHANGETOVALUE));
    EXPECT_FALSE(EV_SpawnLight(none, LITE_CHANGETOVALUE));
    EXPECT_EQ(world.Sector(0).lightlevel, 255);
    EXPECT_EQ(world.Sector(1).lightlevel, 0);
    EXPECT_EQ(world.Sector(2).lightlevel, 77);
    EXPECT_EQ(SectorWorld::CountThinkers(T_Light), 0);
}

TEST_F(MoverTest, FadeAndGlow)
{
    SectorWorld world({{0, 128, 1, 100}, {0, 128, 2, 150}, {0, 128, 3, 100}}, {});
    uint8_t fade[5] = {1, 200, 10, 0, 0};
    uint8_t still[5] = {2, 150, 10, 0, 0};
    uint8_t glow[5] = {3, 120, 90, 2, 0};
    EV_SpawnLight(fade, LITE_FADE);
    EV_SpawnLight(still, LITE_FADE);
    EV_SpawnLight(glow, LITE_GLOW);
    std::vector<int> fadeTrace;
    std::vector<int> glowTrace;
    for (int t = 0; t < 12; ++t)
    {
        SectorWorld::Tic();
        fadeTrace.push_back(world.Sector(0).lightlevel);
        glowTrace.push_back(world.Sector(2).lightlevel);
    }
    EXPECT_EQ(fadeTrace, (std::vector<int>{110, 120, 130, 140, 150, 160, 170, 180, 190, 200, 200, 200}));
    // Glow up by 10 a tic to 120, then down by 10 to 90, and up again.
    EXPECT_EQ(glowTrace, (std::vector<int>{110, 120, 110, 100, 90, 100, 110, 120, 110, 100, 90, 100}));
    EXPECT_EQ(world.Sector(1).lightlevel, 150);
    EXPECT_EQ(SectorWorld::CountThinkers(T_Light), 1);  // only the glow runs on
}

TEST_F(MoverTest, StrobeAndFlicker)
{
    SectorWorld world({{0, 128, 1, 0}, {0, 128, 2, 0}}, {});
    uint8_t strobe[5] = {1, 200, 100, 5, 10};
    EV_SpawnLight(strobe, LITE_STROBE);
    std::vector<int> trace = {world.Sector(0).lightlevel};
    const std::vector<int> rest = LightTrace(world.Sector(0), 22);
    trace.insert(trace.end(), rest.begin(), rest.end());
    // 200 for 6 tics from creation, 100 for 11, then 200 again.
    std::vector<int> expected(6, 200);
    expected.insert(expected.end(), 11, 100);
    expected.insert(expected.end(), 6, 200);
    EXPECT_EQ(trace, expected);

    M_ClearRandom();
    uint8_t flicker[5] = {2, 180, 40, 0, 0};
    EV_SpawnLight(flicker, LITE_FLICKER);
    EXPECT_EQ(world.Sector(1).lightlevel, 180);
    const int wait = (rndtable[1] & 64) + 1;
    EXPECT_EQ(LightTrace(world.Sector(1), wait), std::vector<int>(static_cast<size_t>(wait), 180));
    SectorWorld::Tic();
    EXPECT_EQ(world.Sector(1).lightlevel, 40);
}

TEST_F(MoverTest, PhasedLights)
{
    // A single phased light, and a sequence of four sectors 2, 3, 4, 3.
    SectorWorld world({{0, 128, 0, 64, 1}, {0, 128, 0, 100, 2}, {0, 128, 0, 0, 3}, {0, 128, 0, 120, 4},
                     {0, 128, 0, 0, 3}},
                    {{1, 2}, {2, 3}, {4, 3}});
    P_SpawnPhasedLights();
    EXPECT_EQ(world.Sector(0).lightlevel, 80 + 128);
    EXPECT_EQ(world.Sector(0).special, 0);
    const int positions[4] = {0, 16, 32, 48};
    const int bases[4] = {100, 100, 120, 120};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(world.Sector(i + 1).lightlevel, bases[i] + PhaseTable[positions[i]]) << i;
        EXPECT_EQ(world.Sector(i + 1).special, 0) << i;
    }
    EXPECT_EQ(SectorWorld::CountThinkers(T_Phase), 5);
    SectorWorld::Tic(64);
    EXPECT_EQ(world.Sector(0).lightlevel, 80 + 128);
    SectorWorld::Tic(1);
    EXPECT_EQ(world.Sector(0).lightlevel, 80 + 112);
}

}  // namespace
