// Aim, hitscan, use and puzzle-item traces: the aim's slope window (open
// room, a raised sill, a closed door, too high), the target display's
// record (named monsters, player bodies and frozen states left out, a dead
// target clearing it), puffs on walls but not into the sky, use refused
// from the back side of a special line, and puzzle items matched against
// lines and things of special 129.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "d_player.h"
#include "g_game.h"
#include "info.h"
#include "mirel_fixture.h"
#include "mirel_world_fixture.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_spec.h"
#include "p_tick.h"
#include "p_trace.h"
#include "p_world.h"
#include "test_args.h"

namespace
{

// West room (0..256, floor 0, ceiling 128) and east room (256..512) with
// the given floor, ceiling and ceiling flat; the line between them carries
// special (used from the west) when given.
mirel_plan_t TwoRooms(int eastFloor, int eastCeiling, const char *westCeilingFlat = "CEIL1", int special = 0,
                      std::array<uint8_t, 5> args = {})
{
    mirel_plan_t plan;
    plan.rooms = {
        {0, 0, 256, 256, 0, 128, "FLOOR1", westCeilingFlat, 160, 0, 0, "MWALL1"},
        {256, 0, 512, 256, eastFloor, eastCeiling, "FLOOR1", "CEIL1", 160, 0, 5, "MWALL1"},
    };
    if (special != 0)
    {
        plan.specials = {{0, 1, LINE_SPAC_USE | LINE_REPEAT, static_cast<uint8_t>(special), args, ""}};
    }
    mirel_thing_t start;
    start.x = 32;
    start.y = 32;
    start.type = 1;
    plan.things.push_back(start);
    return plan;
}

constexpr int ETTIN = 350;

class TraceTest : public ::testing::Test
{
  protected:
    void SetUp() override { SetArgs({"test", "-nogui"}); }

    void Load(const mirel_plan_t &plan)
    {
        StartMirelWorld(MirelWorldWad({{"MAP01", BuildMirelMap(plan)}}), dir.file("trace.wad"));
        SetUpMirelLevel(1);
    }

    // A 56-unit tall shooter at (x, 128) facing angle.
    mobj_t *Shooter(int x, angle_t angle = 0)
    {
        mobj_t *mo = TestThing(x, 128, 0, 16, 56, MF_SOLID | MF_SHOOTABLE);
        mo->angle = angle;
        return mo;
    }

    // A shootable monster of type at (x, 128, z).
    mobj_t *Monster(int x, int z, int height, int type = ETTIN)
    {
        mobj_t *mo = TestThing(x, 128, z, 16, height, MF_SOLID | MF_SHOOTABLE);
        mo->type = type;
        mo->info = &mobjinfo[type];
        mo->tics = 5;
        mo->state = &states[mobjinfo[type].spawn_state];
        return mo;
    }

    int Puffs(int type)
    {
        int count = 0;
        for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
        {
            count += t->function == P_MobjThinker && reinterpret_cast<mobj_t *>(t)->type == type;
        }
        return count;
    }

    TempDir dir;
};

TEST_F(TraceTest, AimFindsTheFirstThingInsideTheSlopeWindow)
{
    struct case_t
    {
        const char *what;
        int eastFloor, eastCeiling;
        int targetZ, targetHeight;
        bool found;
        fixed_t slope;
    };
    // The shot starts 36 units up; the line between the rooms is 64 units
    // ahead, the target 128.
    const std::vector<case_t> cases = {
        {"open room", 0, 128, 0, 56, true, (10240 - 18432) / 2},
        {"sill narrows the window from below", 48, 128, 48, 16, true, (14336 + 12288) / 2},
        {"closed door", 0, 0, 0, 56, false, 0},
        {"above the window", 0, 256, 120, 8, false, 0},
    };
    for (const case_t &c : cases)
    {
        Load(TwoRooms(c.eastFloor, c.eastCeiling));
        mobj_t *shooter = Shooter(192);
        mobj_t *target = Monster(320, c.targetZ, c.targetHeight);
        // The fine cosine of angle 0 is just under 1.0: the trace ends a
        // little short of 1024 units, and the slopes come out a little off.
        EXPECT_NEAR(P_AimLineAttack(shooter, 0, 1024 * FRACUNIT), c.slope, 64) << c.what;
        EXPECT_EQ(linetarget, c.found ? target : nullptr) << c.what;
    }
}

TEST_F(TraceTest, TargetDisplayNamesMonstersOnly)
{
    Load(TwoRooms(0, 128));
    auto &record = players[0].aimed_target;
    mobj_t *viewer = Shooter(64);

    mobj_t *ettin = Monster(160, 0, 56);
    ettin->health = 42;
    EXPECT_EQ(P_TargetTrace(viewer), ettin);
    EXPECT_STREQ(record.name, "ETTIN");
    EXPECT_EQ(record.health, 42);
    EXPECT_EQ(record.max_health, mobjinfo[ETTIN].spawn_health);
    EXPECT_EQ(record.tics, 35);
    EXPECT_EQ(linetarget, ettin);

    // A dead target under the crosshair clears the display at once.
    ettin->flags &= ~MF_SHOOTABLE;
    ettin->health = 0;
    ettin->state = &states[mobjinfo[ETTIN].death_state];
    EXPECT_EQ(P_TargetTrace(viewer), nullptr);
    EXPECT_EQ(record.tics, 0);

    // Player bodies and things in a state that lasts forever are aimed at
    // but not shown.
    for (int what = 0; what < 2; ++what)
    {
        Load(TwoRooms(0, 128));
        viewer = Shooter(64);
        mobj_t *other = Monster(160, 0, 56, what == 0 ? 275 : ETTIN);
        other->tics = what == 0 ? 5 : -1;
        players[0].aimed_target.tics = 0;
        EXPECT_EQ(P_TargetTrace(viewer), other);
        EXPECT_EQ(players[0].aimed_target.tics, 0) << what;
    }
}

TEST_F(TraceTest, PuffsOnWallsButNotIntoTheSky)
{
    constexpr int punchPuff = 227;
    PuffType = punchPuff;
    // Straight at the east wall of the west room: a puff.
    Load(TwoRooms(0, 0));
    P_LineAttack(Shooter(128), 0, 1024 * FRACUNIT, 0, 0);
    EXPECT_EQ(Puffs(punchPuff), 1);
    // Steeply up at a wall under a sky: the shot leaves the level.
    Load(TwoRooms(0, 0, "F_SKY"));
    P_LineAttack(Shooter(128), 0, 1024 * FRACUNIT, FRACUNIT, 0);
    EXPECT_EQ(Puffs(punchPuff), 0);
    // Low enough to hit the wall below the sky: a puff.
    P_LineAttack(Shooter(128), 0, 1024 * FRACUNIT, 0, 0);
    EXPECT_EQ(Puffs(punchPuff), 1);
}

TEST_F(TraceTest, HitscanHurtsTheFirstThingInItsPath)
{
    constexpr int punchPuff = 227;
    PuffType = punchPuff;
    Load(TwoRooms(0, 128));
    mobj_t *near = P_SpawnMobj(160 * FRACUNIT, 128 * FRACUNIT, ONFLOORZ, ETTIN);
    mobj_t *far = P_SpawnMobj(320 * FRACUNIT, 128 * FRACUNIT, ONFLOORZ, ETTIN);
    const int health = near->health;
    P_LineAttack(Shooter(64), 0, 1024 * FRACUNIT, 0, 10);
    EXPECT_EQ(near->health, health - 10);
    EXPECT_EQ(far->health, health);
    EXPECT_EQ(Puffs(punchPuff), 1);
}

TEST_F(TraceTest, UseWorksOnlyFromTheFrontSide)
{
    // Special 112 sets the light of the east room (tag 5) to 77.
    Load(TwoRooms(0, 128, "CEIL1", 112, {5, 77, 0, 0, 0}));
    sector_t &east = sectors[1];
    player_t *player = &players[0];
    mobj_t *body = player->mo;
    const auto useFrom = [&](int x, angle_t angle) {
        P_UnsetThingPosition(body);
        body->x = x * FRACUNIT;
        body->y = 128 * FRACUNIT;
        body->angle = angle;
        P_SetThingPosition(body);
        P_UseTrace(player);
    };
    useFrom(288, ANG180);  // from the east room, facing back west
    EXPECT_EQ(east.lightlevel, 160);
    useFrom(224, 0);
    EXPECT_EQ(east.lightlevel, 77);
}

TEST_F(TraceTest, PuzzleItemsMatchLinesAndThingsOfTheirSpecial)
{
    // The line between the rooms takes puzzle item 4 (artifact 20); a
    // thing in front of it takes item 5 (artifact 21).
    Load(TwoRooms(0, 128, "CEIL1", 129, {4, 1, 0, 0, 0}));
    line_t *line = nullptr;
    for (int i = 0; i < numlines; ++i)
    {
        line = lines[i].special == 129 ? &lines[i] : line;
    }
    ASSERT_NE(line, nullptr);
    player_t *player = &players[0];
    mobj_t *body = player->mo;
    P_UnsetThingPosition(body);
    body->x = 208 * FRACUNIT;
    body->y = 128 * FRACUNIT;
    body->angle = 0;
    P_SetThingPosition(body);
    mobj_t *stone = TestThing(236, 128, 0, 8, 16, 0);
    stone->special = 129;
    stone->args[0] = 5;

    EXPECT_FALSE(P_PuzzleItemTrace(player, 22));  // matches neither: the line stops it
    EXPECT_EQ(line->special, 129);
    EXPECT_TRUE(P_PuzzleItemTrace(player, 20));  // the thing is passed, the line takes it
    EXPECT_EQ(line->special, 0);
    EXPECT_EQ(stone->special, 129);
    EXPECT_TRUE(P_PuzzleItemTrace(player, 21));
    EXPECT_EQ(stone->special, 0);
}

// Special 129 hands the activator's matching puzzle item to the spot in
// front of it: used up when accepted, kept when not.
TEST_F(TraceTest, UsePuzzleItemSpecialSpendsTheAcceptedItem)
{
    Load(TwoRooms(0, 128, "CEIL1", 129, {4, 1, 0, 0, 0}));
    player_t *player = &players[0];
    mobj_t *body = player->mo;
    P_UnsetThingPosition(body);
    body->x = 224 * FRACUNIT;
    body->y = 128 * FRACUNIT;
    body->angle = 0;
    P_SetThingPosition(body);
    player->inventory[0] = {21, 1};  // puzzle item 5: not for this line
    player->inventory_slots = 1;
    player->artifact_count = 1;
    uint8_t args[5] = {5, 0, 0, 0, 0};
    EXPECT_FALSE(P_ExecuteLineSpecial(129, args, nullptr, 0, body));
    EXPECT_EQ(player->inventory_slots, 1);
    player->inventory[1] = {20, 1};  // puzzle item 4
    player->inventory_slots = 2;
    player->artifact_count = 2;
    args[0] = 4;
    EXPECT_TRUE(P_ExecuteLineSpecial(129, args, nullptr, 0, body));
    EXPECT_EQ(player->inventory_slots, 1);
    EXPECT_EQ(player->inventory[0].type, 21);
    EXPECT_FALSE(P_ExecuteLineSpecial(129, args, nullptr, 0, nullptr));
}

}  // namespace
