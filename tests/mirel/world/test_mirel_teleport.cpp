// Teleporters and thing spawners on a real level: the landing spot chosen
// by the play random number among the spots with the thing id, heights of
// walking and flying players and of missiles, fog and facing, blocked
// destinations, things that may not teleport, and things and projectiles
// spawned at spots.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "d_args.h"
#include "d_player.h"
#include "g_game.h"
#include "info.h"
#include "m_random.h"
#include "mirel_fixture.h"
#include "mirel_world_fixture.h"
#include "p_acs.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_telept.h"
#include "p_tick.h"
#include "test_args.h"

namespace
{

constexpr fixed_t U = FRACUNIT;
constexpr int16_t MAP_SPOT = 5;  // editor number of the map spot (row 0)
// On every skill, for every class, in every kind of game.
constexpr int16_t EVERYWHERE = 0x7E7;

mirel_thing_t Spot(int tid, int x, int y, int angle)
{
    mirel_thing_t t;
    t.tid = static_cast<int16_t>(tid);
    t.x = static_cast<int16_t>(x);
    t.y = static_cast<int16_t>(y);
    t.angle = static_cast<int16_t>(angle);
    t.type = MAP_SPOT;
    t.options = EVERYWHERE;
    return t;
}

// Rooms A (floor 0), B (floor 32, ceiling 160) and C (ceiling 64); one
// spot with id 7 in B facing north, three with id 9 in A, one with id 4
// in C.
mirel_plan_t Plan()
{
    mirel_plan_t plan;
    plan.rooms = {
        {0, 0, 256, 256, 0, 128, "FLOOR", "CEIL", 160, 0, 0, "WALL"},
        {256, 0, 512, 256, 32, 160, "FLOOR", "CEIL", 160, 0, 0, "WALL"},
        {512, 0, 768, 256, 0, 64, "FLOOR", "CEIL", 160, 0, 0, "WALL"},
    };
    mirel_thing_t start;
    start.x = 64;
    start.y = 64;
    start.type = 1;
    plan.things = {start, Spot(7, 384, 128, 90), Spot(9, 128, 64, 0), Spot(9, 128, 128, 0), Spot(9, 128, 192, 0),
                   Spot(4, 640, 128, 0)};
    return plan;
}

class TeleportTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        StartMirelWorld(MirelWorldWad({{"MAP01", BuildMirelMap(Plan())}}), dir.file("teleport.wad"));
        SetUpMirelLevel(1);
        nomonsters = 0;
    }

    TempDir dir;
};

// The teleport fogs of the level, oldest first.
std::vector<mobj_t *> Fogs()
{
    std::vector<mobj_t *> found;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        mobj_t *mo = reinterpret_cast<mobj_t *>(t);
        if (t->function == P_MobjThinker && mo->type == MT_TFOG)
        {
            found.push_back(mo);
        }
    }
    return found;
}

TEST_F(TeleportTest, ThingLandsOnTheSpotWithFogFacingAndStopped)
{
    mobj_t *thing = TestThing(200, 200, 0, 16, 56, MF_SOLID);
    thing->momx = 5 * U;
    thing->angle = ANG180;
    ASSERT_TRUE(EV_Teleport(7, thing, true));
    EXPECT_EQ(thing->x, 384 * U);
    EXPECT_EQ(thing->y, 128 * U);
    EXPECT_EQ(thing->z, 32 * U);
    EXPECT_EQ(thing->angle, ANG90);
    EXPECT_EQ(thing->momx, 0);
    // A fog where it left and one 20 units ahead of where it stands.
    std::vector<mobj_t *> fogs = Fogs();
    ASSERT_EQ(fogs.size(), 2u);
    EXPECT_EQ(fogs[0]->x, 200 * U);
    EXPECT_EQ(fogs[0]->y, 200 * U);
    EXPECT_NEAR(fogs[1]->x, 384 * U, U);
    EXPECT_NEAR(fogs[1]->y, 148 * U, U);

    // Without fog the facing and the momentum stay.
    thing->momx = 3 * U;
    ASSERT_TRUE(EV_Teleport(9, thing, false));
    EXPECT_EQ(thing->angle, ANG90);
    EXPECT_EQ(thing->momx, 3 * U);
    EXPECT_EQ(thing->z, 0);
    EXPECT_EQ(Fogs().size(), 2u);
}

TEST_F(TeleportTest, SpotChosenByThePlayRandomNumber)
{
    for (int draw = 0; draw < 6; ++draw)
    {
        mobj_t *thing = TestThing(600, 128, 0, 16, 56, 0);
        p_rndindex = draw;
        const int k = rndtable[(draw + 1) & 255] % 3 + 1;
        ASSERT_TRUE(EV_Teleport(9, thing, false));
        EXPECT_EQ(thing->y, 64 * k * U) << draw;
    }
}

TEST_F(TeleportTest, PlayersAndMissiles)
{
    player_t &player = players[0];
    player = player_t{};
    mobj_t *body = TestThing(200, 128, 0, 16, 56, MF_SOLID | MF_SHOOTABLE);
    body->player = &player;
    player.mo = body;
    // A flying player keeps its height above the floor, but stays below
    // the ceiling; a walking one lands and looks ahead.
    body->z = 50 * U;
    player.powers[pw_flight] = 10;
    player.view_height = 48 * U;
    ASSERT_TRUE(EV_Teleport(7, body, false));
    EXPECT_EQ(body->z, 82 * U);
    EXPECT_EQ(player.view_z, 130 * U);
    ASSERT_TRUE(EV_Teleport(4, body, false));
    EXPECT_EQ(body->z, 64 * U - body->height);
    player.powers[pw_flight] = 0;
    player.look_dir = 30;
    ASSERT_TRUE(EV_Teleport(7, body, true));
    EXPECT_EQ(body->z, 32 * U);
    EXPECT_EQ(player.look_dir, 0);
    EXPECT_EQ(body->reaction_time, 18);

    // A missile keeps its height above the floor and flies on at its
    // type's speed in the spot's direction.
    mobj_t *missile = TestThing(400, 64, 72, 8, 8, MF_MISSILE | MF_NOGRAVITY);
    missile->info = &mobjinfo[2];
    missile->momz = 3;
    ASSERT_TRUE(EV_Teleport(9, missile, true));
    EXPECT_EQ(missile->z, 40 * U);
    EXPECT_EQ(missile->momx, static_cast<fixed_t>((int64_t{mobjinfo[2].speed} * finecosine[0]) >> 16));
    EXPECT_EQ(missile->momy, static_cast<fixed_t>((int64_t{mobjinfo[2].speed} * finesine[0]) >> 16));
    EXPECT_EQ(missile->momz, 3);
}

TEST_F(TeleportTest, RefusedTeleports)
{
    mobj_t *thing = TestThing(64, 200, 0, 16, 56, MF_SOLID);
    EXPECT_FALSE(EV_Teleport(7, nullptr, true));
    EXPECT_FALSE(EV_Teleport(55, thing, true));
    thing->flags2 |= MF2_NOTELEPORT;
    EXPECT_FALSE(EV_Teleport(7, thing, true));
    thing->flags2 = 0;

    // A solid thing on the spot that the traveller may not kill: it stays.
    TestThing(384, 128, 32, 20, 56, MF_SOLID | MF_SHOOTABLE);
    EXPECT_FALSE(P_Teleport(thing, 384 * U, 128 * U, 0, true));
    EXPECT_EQ(thing->x, 64 * U);

    // A thing id whose first entry lost its thing finds no spot.
    for (int i = 0; TIDList[i] != 0; ++i)
    {
        if (TIDList[i] == 9)
        {
            TIDMobj[i] = nullptr;
            break;
        }
    }
    EXPECT_FALSE(EV_Teleport(9, thing, false));
}

// The things of one type standing exactly at (x, y).
std::vector<mobj_t *> ThingsAt(int type, int x, int y)
{
    std::vector<mobj_t *> found;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        if (t->function != P_MobjThinker)
        {
            continue;
        }
        mobj_t *mo = reinterpret_cast<mobj_t *>(t);
        if (mo->type == type && mo->x == x * U && mo->y == y * U)
        {
            found.push_back(mo);
        }
    }
    return found;
}

// The first script thing type whose row has all of the flags.
int ScriptTypeWith(uint32_t flags)
{
    for (int t = 1; t < ACS_THING_TYPES; ++t)
    {
        if ((mobjinfo[TranslateThingType[t]].flags & flags) == flags)
        {
            return t;
        }
    }
    return -1;
}

TEST_F(TeleportTest, ThingsAndProjectilesAtSpots)
{
    // Script thing type 0 (another map spot) spawns at each of the three
    // spots with id 9, facing the given angle and marked as dropped.
    const int spotRow = TranslateThingType[0];
    uint8_t spawn[5] = {9, 0, 64, 0, 0};
    ASSERT_TRUE(EV_ThingSpawn(spawn, false));
    for (int y : {64, 128, 192})
    {
        const std::vector<mobj_t *> here = ThingsAt(spotRow, 128, y);
        ASSERT_EQ(here.size(), 2u) << y;
        const mobj_t *added = (here[0]->flags2 & MF2_DROPPED) != 0 ? here[0] : here[1];
        EXPECT_NE(added->flags2 & MF2_DROPPED, 0u) << y;
        EXPECT_EQ(added->angle, ANG90) << y;
        EXPECT_EQ(added->z, 0) << y;
    }
    EXPECT_TRUE(ThingsAt(spotRow, 384, 128).size() == 1u);  // other ids untouched

    // Out-of-table types spawn nothing.
    uint8_t beyond[5] = {9, 109, 0, 0, 0};
    EXPECT_FALSE(EV_ThingSpawn(beyond, true));
    EXPECT_FALSE(EV_ThingProjectile(beyond, false));

    // A monster type with the no-monsters option: nothing.
    const int monsterType = ScriptTypeWith(MF_COUNTKILL);
    ASSERT_GE(monsterType, 0);
    nomonsters = 1;
    uint8_t monster[5] = {9, static_cast<uint8_t>(monsterType), 0, 0, 0};
    EXPECT_FALSE(EV_ThingSpawn(monster, false));
    EXPECT_TRUE(ThingsAt(TranslateThingType[monsterType], 128, 64).empty());
    nomonsters = 0;

    // A thing taller than the 64-unit room C is spawned and taken away.
    int tall = -1;
    for (int t = 1; t < ACS_THING_TYPES && tall < 0; ++t)
    {
        if (mobjinfo[TranslateThingType[t]].height > 64 * U)
        {
            tall = t;
        }
    }
    ASSERT_GE(tall, 0);
    uint8_t big[5] = {4, static_cast<uint8_t>(tall), 0, 0, 0};
    EXPECT_FALSE(EV_ThingSpawn(big, false));
    EXPECT_TRUE(ThingsAt(TranslateThingType[tall], 640, 128).empty());

    // A projectile leaves spot 7 at its height, half a tic's travel ahead,
    // at speed x 1/8 unit in the angle's direction, its spot as source.
    const int missileType = ScriptTypeWith(MF_MISSILE);
    ASSERT_GE(missileType, 0);
    const int missileRow = TranslateThingType[missileType];
    uint8_t shot[5] = {7, static_cast<uint8_t>(missileType), 0, 8, 2};
    ASSERT_TRUE(EV_ThingProjectile(shot, false));
    mobj_t *missile = nullptr;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        mobj_t *mo = reinterpret_cast<mobj_t *>(t);
        if (t->function == P_MobjThinker && mo->type == missileRow)
        {
            ASSERT_EQ(missile, nullptr) << "one projectile per spot";
            missile = mo;
        }
    }
    ASSERT_NE(missile, nullptr);
    const fixed_t momx = static_cast<fixed_t>((int64_t{U} * finecosine[0]) >> 16);
    const fixed_t momy = static_cast<fixed_t>((int64_t{U} * finesine[0]) >> 16);
    EXPECT_EQ(missile->momx, momx);
    EXPECT_EQ(missile->momy, momy);
    EXPECT_EQ(missile->momz, 2 * 8192);
    EXPECT_EQ(missile->x, 384 * U + (momx >> 1));
    EXPECT_EQ(missile->y, 128 * U + (momy >> 1));
    EXPECT_EQ(missile->z, 32 * U + 2 * 4096);
    EXPECT_NE(missile->flags2 & MF2_DROPPED, 0u);
    ASSERT_NE(missile->target, nullptr);
    EXPECT_EQ(missile->target->x, 384 * U);
    EXPECT_EQ(missile->target->type, spotRow);
}

}  // namespace
