// The sample IWAD's scripted maps, set up by the level loader and run tic
// by tic: MAP01's open script opens the gate, MAP03's switch raises the
// door and the script that waits for it reports when it is shut, and
// MAP04's open script raises the stair, waits for it and sets the hall
// glowing, with its lift and teleporter lines in place.

#include <gtest/gtest.h>

#include <cstring>

#include "d_player.h"
#include "g_game.h"
#include "mirel_fixture.h"
#include "mirel_sector_fixture.h"
#include "mirel_world_fixture.h"
#include "p_acs.h"
#include "p_lights.h"
#include "p_map.h"
#include "p_mobj.h"
#include "p_movers.h"
#include "p_setup.h"
#include "p_spec.h"
#include "test_args.h"

namespace
{

class SampleScriptTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        StartMirelWorld(MirelSample(), dir.file("sample.wad"));
    }

    // The first sector with tag.
    static sector_t *Tagged(int tag)
    {
        for (int i = 0; i < numsectors; ++i)
        {
            if (sectors[i].tag == tag)
            {
                return &sectors[i];
            }
        }
        return nullptr;
    }

    TempDir dir;
};

TEST_F(SampleScriptTest, GateOpensByScript)
{
    SetUpMirelLevel(1);
    sector_t *gate = Tagged(1);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->ceilingheight, gate->floorheight);
    // The open script waits 35 tics, then its own 35: it speaks on tic 72
    // and the door moves from the next.
    SectorWorld::Tic(71);
    EXPECT_STREQ(players[0].message, "");
    SectorWorld::Tic(1);
    EXPECT_STREQ(players[0].message, "THE GATE OPENS.");
    EXPECT_EQ(gate->ceilingheight, gate->floorheight);
    SectorWorld::Tic(1);
    EXPECT_EQ(gate->ceilingheight, gate->floorheight + 2 * FRACUNIT);
    SectorWorld::Tic(200);
    EXPECT_EQ(gate->specialdata, nullptr);
    EXPECT_EQ(gate->ceilingheight, 156 * FRACUNIT);  // the lower neighbour ceiling, less 4
}

TEST_F(SampleScriptTest, DoorScriptWaitsForTheDoor)
{
    SetUpMirelLevel(3);
    // The use line of special 80 (the switch) started by player 1's body.
    line_t *button = nullptr;
    for (int i = 0; i < numlines; ++i)
    {
        if (lines[i].special == 80)
        {
            button = &lines[i];
        }
    }
    ASSERT_NE(button, nullptr);
    mobj_t body{};
    body.player = &players[0];
    players[0].mo = &body;
    EXPECT_TRUE(P_ActivateLine(button, &body, 0, SPAC_USE));
    EXPECT_EQ(button->special, 0);  // the switch works once
    sector_t *door = Tagged(2);
    ASSERT_NE(door, nullptr);
    SectorWorld::Tic(2);
    EXPECT_NE(door->specialdata, nullptr);
    EXPECT_EQ(ACSInfo[0].state, ASTE_WAITINGFORTAG);
    int shut = 0;
    for (int t = 1; t <= 400 && shut == 0; ++t)
    {
        SectorWorld::Tic();
        if (strcmp(players[0].message, "THE DOOR IS SHUT.") == 0)
        {
            shut = t;
        }
    }
    EXPECT_GT(shut, 150);
    EXPECT_EQ(door->ceilingheight, door->floorheight);
    players[0].mo = nullptr;
}

TEST_F(SampleScriptTest, WorksStairGlowLiftAndTeleporter)
{
    SetUpMirelLevel(4);
    sector_t *base = Tagged(4);
    sector_t *hall = Tagged(5);
    ASSERT_NE(base, nullptr);
    ASSERT_NE(hall, nullptr);
    SectorWorld::Tic(106);
    EXPECT_STREQ(players[0].message, "");
    SectorWorld::Tic(1);
    EXPECT_STREQ(players[0].message, "THE STAIRS RISE.");
    SectorWorld::Tic(30);
    // The three steps stand at 8, 16 and 24 in their room order.
    const int steps[3] = {8, 16, 24};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(sectors[base - sectors + i].floorheight, steps[i] * FRACUNIT) << i;
    }
    EXPECT_EQ(SectorWorld::CountThinkers(T_Light), 1);
    const int16_t before = hall->lightlevel;
    SectorWorld::Tic(5);
    EXPECT_NE(hall->lightlevel, before);

    int lifts = 0;
    int teleporters = 0;
    for (int i = 0; i < numlines; ++i)
    {
        lifts += lines[i].special == 62;
        teleporters += lines[i].special == 70;
    }
    EXPECT_EQ(lifts, 2);
    EXPECT_EQ(teleporters, 1);
    // The lift goes down to 8 above the pit and comes back.
    uint8_t args[5] = {3, 32, 105, 0, 0};
    EXPECT_TRUE(P_ExecuteLineSpecial(62, args, nullptr, 0, nullptr));
    sector_t *lift = Tagged(3);
    SectorWorld::Tic(40);
    EXPECT_EQ(lift->floorheight, -56 * FRACUNIT);
    SectorWorld::Tic(200);
    EXPECT_EQ(lift->floorheight, 32 * FRACUNIT);
    EXPECT_EQ(lift->specialdata, nullptr);
}

}  // namespace
