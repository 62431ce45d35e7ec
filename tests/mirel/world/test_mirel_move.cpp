// Position checks and moves: steps, drop-offs, floating and headroom; a
// player stepping onto a monster; flight against the ceiling; the special
// lines a box touches; crushing every fourth tic with its random draws;
// sliding along a wall and bouncing off it and off the floor; standing on
// a solid thing and a player landing on one.

#include <gtest/gtest.h>

#include <string>

#include "d_player.h"
#include "g_game.h"
#include "m_random.h"
#include "mirel_fixture.h"
#include "mirel_world_fixture.h"
#include "p_map.h"
#include "p_mapmove.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "test_args.h"

namespace
{

constexpr fixed_t U = FRACUNIT;

// Five rooms in a row, 256 units each: floors 0, 24, 49, 0 and 0; the
// last has a ceiling of 64, the others 128.
mirel_plan_t Steps()
{
    mirel_plan_t plan;
    const int floors[5] = {0, 24, 49, 0, 0};
    for (int i = 0; i < 5; ++i)
    {
        plan.rooms.push_back({i * 256, 0, (i + 1) * 256, 256, floors[i], i == 4 ? 64 : 128, "FLOOR", "CEIL", 160, 0,
                              0, "WALL"});
    }
    mirel_thing_t start;
    start.x = 64;
    start.y = 64;
    start.type = 1;
    plan.things.push_back(start);
    return plan;
}

class MoveTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        StartMirelWorld(MirelWorldWad({{"MAP01", BuildMirelMap(Steps())}, {"MAP02", BuildMirelMap(MirelSquareRoomPlan())}}),
                        dir.file("move.wad"));
    }

    TempDir dir;
};

TEST_F(MoveTest, StepsDropOffsFloatingAndHeadroom)
{
    const struct
    {
        const char *what;
        int x, z, to_x;
        int height;
        uint32_t flags;
        bool moves;
        int floor;  // floor z after the move
    } cases[] = {
        {"24-unit step", 200, 0, 270, 56, MF_SOLID, true, 24},
        {"25-unit step", 480, 24, 530, 56, MF_SOLID, false, 24},
        {"over a 49-unit ledge", 740, 49, 770, 56, MF_SOLID, false, 49},
        {"ledge with drop-off", 740, 49, 770, 56, MF_SOLID | MF_DROPOFF, true, 49},
        {"ledge while floating", 740, 49, 770, 56, MF_SOLID | MF_FLOAT, true, 49},
        {"wholly below the ledge", 740, 49, 790, 56, MF_SOLID, true, 0},
        {"fits under 64", 1000, 0, 1060, 56, MF_SOLID, true, 0},
        {"too tall for 64", 1000, 0, 1060, 65, MF_SOLID, false, 0},
    };
    for (const auto &c : cases)
    {
        SetUpMirelLevel(1);
        mobj_t *mo = TestThing(c.x, 128, c.z, 16, c.height, c.flags);
        EXPECT_EQ(P_TryMove(mo, c.to_x * U, 128 * U), c.moves) << c.what;
        EXPECT_EQ(mo->x, (c.moves ? c.to_x : c.x) * U) << c.what;
        EXPECT_EQ(mo->floor_z, c.floor * U) << c.what;
    }
}

TEST_F(MoveTest, PlayerStepsOntoALowMonster)
{
    for (const int top : {24, 25})
    {
        SetUpMirelLevel(1);
        mobj_t *body = TestThing(100, 128, 0, 16, 56, MF_SOLID | MF_SHOOTABLE | MF_PICKUP);
        body->player = &players[0];
        players[0].mo = body;
        TestThing(140, 128, 0, 16, top, MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL);
        EXPECT_EQ(P_TryMove(body, 120 * U, 128 * U), top == 24) << top;
        players[0].mo = nullptr;
    }
}

TEST_F(MoveTest, FlightAgainstTheCeilingAndOverADrop)
{
    SetUpMirelLevel(1);
    // Near the ceiling of the 64-unit room: pushed down.
    mobj_t *high = TestThing(700, 128, 70, 16, 50, MF_SOLID, MF2_FLY);
    EXPECT_FALSE(P_TryMove(high, 1050 * U, 128 * U));
    EXPECT_EQ(high->momz, -8 * U);
    // Below the 49-unit floor beside a deep drop: lifted.
    mobj_t *low = TestThing(790, 128, 10, 16, 40, MF_SOLID | MF_FLOAT, MF2_FLY);
    EXPECT_FALSE(P_TryMove(low, 770 * U, 128 * U));
    EXPECT_EQ(low->momz, 8 * U);
}

TEST_F(MoveTest, CrushingEveryFourthTic)
{
    SetUpMirelLevel(2);
    P_RemoveMobj(players[0].mo);  // the player's body stays out of the way
    mobj_t *bleeds = TestThing(100, 128, 0, 16, 56, MF_SOLID | MF_SHOOTABLE);
    mobj_t *dry = TestThing(160, 128, 0, 16, 56, MF_SOLID | MF_SHOOTABLE | MF_NOBLOOD);
    sectors[0].ceilingheight = 40 * U;
    for (leveltime = 0; leveltime < 8; ++leveltime)
    {
        const int index = p_rndindex;
        EXPECT_TRUE(P_ChangeSector(&sectors[0], 10)) << leveltime;
        const bool crush = leveltime % 4 == 0;
        // The pain test of each thing's damage draws once, the blood's
        // spawn once, its two momenta twice each.
        EXPECT_EQ(p_rndindex - index, crush ? 7 : 0) << leveltime;
        const int expected_health = 100 - 10 * (leveltime / 4 + 1);
        EXPECT_EQ(bleeds->health, expected_health) << leveltime;
        EXPECT_EQ(dry->health, expected_health) << leveltime;
    }
    leveltime = 0;
    // A thing on the floor rides it up, and down while it drops less than
    // 9 units.
    sectors[0].ceilingheight = 128 * U;
    const struct
    {
        int floor, z;
    } moves[] = {{8, 8}, {0, 0}, {20, 20}, {12, 12}, {3, 12}};
    for (const auto &m : moves)
    {
        sectors[0].floorheight = m.floor * U;
        EXPECT_FALSE(P_ChangeSector(&sectors[0], 0));
        EXPECT_EQ(bleeds->z, m.z * U) << m.floor;
    }
}

TEST_F(MoveTest, SpecialLinesTouchedAreKeptUpToEight)
{
    // Ten rooms side by side 8 units wide, each wall between them special.
    mirel_plan_t plan;
    for (int i = 0; i < 10; ++i)
    {
        plan.rooms.push_back({i * 8, 0, (i + 1) * 8, 256, 0, 128, "FLOOR", "CEIL", 160, 0, 0, "WALL"});
        if (i > 0)
        {
            plan.specials.push_back({i - 1, i, 0, 80, {static_cast<uint8_t>(i), 0, 0, 0, 0}, ""});
        }
    }
    plan.rooms.push_back({80, 0, 256, 256, 0, 128, "FLOOR", "CEIL", 160, 0, 0, "WALL"});
    mirel_thing_t start;
    start.x = 160;
    start.y = 128;
    start.type = 1;
    plan.things.push_back(start);
    StartMirelWorld(MirelWorldWad({{"MAP01", BuildMirelMap(plan)}}), dir.file("spechit.wad"));
    SetUpMirelLevel(1);
    // A box from 1 to 81 touches the nine special walls at 8 to 72.
    mobj_t *wide = TestThing(160, 128, 0, 40, 16, MF_SOLID);
    ASSERT_TRUE(P_CheckPosition(wide, 41 * U, 128 * U));
    ASSERT_EQ(numspechit, MAXSPECIALCROSS);
    for (int i = 1; i < numspechit; ++i)
    {
        EXPECT_NE(spechit[i - 1], spechit[i]);
    }
}

TEST_F(MoveTest, SlideAlongAWall)
{
    // The room's east wall is at 256: a diagonal move into it is clipped
    // at the wall, less the safety margin, and the rest turns north.
    SetUpMirelLevel(2);
    mobj_t *mo = TestThing(230, 100, 0, 16, 56, MF_SOLID);
    mo->momx = mo->momy = 16 * U;
    EXPECT_FALSE(P_TryMove(mo, mo->x + mo->momx, mo->y + mo->momy));
    P_SlideAlongWall(mo);
    EXPECT_EQ(mo->x, 0xEF8000);  // 239.5
    EXPECT_EQ(mo->y, 0x738000);  // 100 + 9.5 + 6
    EXPECT_EQ(mo->momx, 0);
    EXPECT_EQ(mo->momy, 6 * U);
}

TEST_F(MoveTest, BounceOffAWall)
{
    SetUpMirelLevel(2);
    P_ClearSlideLine();
    // Head-on into the east wall at 20 units: back west at 15, by the fine
    // tables' entry for 180 degrees (sine -25, cosine -65535).
    mobj_t *mo = TestThing(230, 100, 32, 8, 8, MF_MISSILE | MF_NOGRAVITY, MF2_FLOORBOUNCE);
    mo->momx = 20 * U;
    P_BounceWall(mo);
    EXPECT_EQ(mo->momx, -15 * 65535);
    EXPECT_EQ(mo->momy, -15 * 25);
    // Slow ones keep 2 units; and with no wall in reach the momentum stays.
    mo->momx = U;
    mo->momy = 0;
    P_BounceWall(mo);
    EXPECT_EQ(mo->momx, -2 * 65535);
    EXPECT_EQ(mo->momy, -2 * 25);
    P_ClearSlideLine();
    mobj_t *open = TestThing(128, 128, 32, 8, 8, MF_MISSILE | MF_NOGRAVITY, MF2_FLOORBOUNCE);
    open->momx = 4 * U;
    P_BounceWall(open);
    EXPECT_EQ(open->momx, 4 * U);
}

TEST_F(MoveTest, BounceOffTheFloor)
{
    SetUpMirelLevel(2);
    // Falling at 10 units a tic onto the floor: up again at 0.7 of that,
    // with two thirds of the horizontal speed.
    mobj_t *mo = TestThing(128, 128, 4, 8, 8, MF_MISSILE | MF_NOGRAVITY, MF2_FLOORBOUNCE);
    mo->floor_z = 0;
    mo->momz = -10 * U;
    mo->momx = 9 * U;
    mo->momy = -3 * U;
    P_ZMovement(mo);
    EXPECT_EQ(mo->z, 0);
    EXPECT_EQ(mo->momz, FixedMul(-10 * U, -45875));
    EXPECT_EQ(mo->momx, 6 * U);
    EXPECT_EQ(mo->momy, -2 * U);
}

TEST_F(MoveTest, StandingOnASolidThing)
{
    SetUpMirelLevel(2);
    P_RemoveMobj(players[0].mo);  // the player's body stays out of the way
    mobj_t *crate = TestThing(128, 128, 0, 20, 32, MF_SOLID);
    mobj_t *rider = TestThing(130, 128, 32, 16, 56, MF_SOLID, MF2_PASSMOBJ);
    rider->floor_z = 0;
    EXPECT_EQ(P_CheckOnmobj(rider), crate);
    EXPECT_EQ(rider->z, 32 * U);  // left as it was
    rider->z = 40 * U;
    rider->momz = 0;
    EXPECT_EQ(P_CheckOnmobj(rider), nullptr);
    crate->flags &= ~MF_SOLID;
    crate->flags |= MF_SHOOTABLE;
    rider->z = 32 * U;
    EXPECT_EQ(P_CheckOnmobj(rider), nullptr);
}

TEST_F(MoveTest, PlayerFallingOntoASolidThingLandsOnItsTop)
{
    SetUpMirelLevel(2);
    mobj_t *body = players[0].mo;
    mobj_t *crate = TestThing(body->x >> FRACBITS, body->y >> FRACBITS, 0, 20, 32, MF_SOLID);
    body->z = 44 * U;
    body->momz = -2 * U;
    for (int tic = 0; tic < 20 && !(body->flags2 & MF2_ONMOBJ); ++tic)
    {
        P_MobjThinker(&body->thinker);
    }
    EXPECT_TRUE(body->flags2 & MF2_ONMOBJ);
    EXPECT_EQ(body->z, crate->z + crate->height);
    EXPECT_EQ(body->momz, 0);
    // It stays there.
    for (int tic = 0; tic < 10; ++tic)
    {
        P_MobjThinker(&body->thinker);
    }
    EXPECT_EQ(body->z, 32 * U);
}

TEST_F(MoveTest, CorpseTorqueOverALedge)
{
    // A body on the 49-unit floor whose box reaches over the drop east of
    // it is pushed off the ledge; the gear counts the moving tics and the
    // budget runs down; without budget nothing happens.
    SetUpMirelLevel(1);
    mobj_t *body = TestThing(770, 128, 49, 16, 20, MF_CORPSE | MF_DROPOFF);
    body->health = 0;
    body->torque_budget = TORQUE_BUDGET;
    P_TorqueStep(body);
    EXPECT_GT(body->momx, 0);
    EXPECT_EQ(body->momy, 0);
    EXPECT_EQ(body->torque_flags & 1, 1u);
    EXPECT_EQ(body->torque_gear, 1);
    EXPECT_EQ(body->torque_budget, TORQUE_BUDGET - 1);
    for (int tic = 0; tic < 30; ++tic)
    {
        P_TorqueStep(body);
    }
    EXPECT_EQ(body->torque_gear, 22);

    mobj_t *spent = TestThing(770, 200, 49, 16, 20, MF_CORPSE | MF_DROPOFF);
    spent->health = 0;
    spent->torque_gear = 5;
    P_TorqueStep(spent);
    EXPECT_EQ(spent->momx, 0);
    EXPECT_EQ(spent->torque_gear, 0);
}

}  // namespace
