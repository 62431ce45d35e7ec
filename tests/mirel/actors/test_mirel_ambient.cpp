// Scenery and effect actions on a real level: the flag switches, the
// bridge lights' orbit table and orbit, fog lifetimes, bats, rising
// spikes, broken containers with their contents, the summoning and the
// earthquake.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "d_args.h"
#include "g_demo.h"
#include "d_net.h"
#include "d_player.h"
#include "g_game.h"
#include "m_random.h"
#include "mirel_fixture.h"
#include "mirel_world_fixture.h"
#include "p_acs.h"
#include "p_action.h"
#include "p_ambient.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_spec.h"
#include "p_tick.h"
#include "test_args.h"

namespace
{

// Calls scenery actions directly on things spawned into a small level and checks the flags,
// positions, thinkers and player state they leave behind. The fixture loads a fresh map for each
// test, with one player standing in the middle of the big room. The tests set a thing's args and
// special fields by hand, call its action with null for the other two arguments, and find spawned
// things by walking the thinker list. The thinker list, the random index and the quake strength
// per player are globals of the game, so the order of spawns, draws and calls within a test
// matters.
constexpr fixed_t U = FRACUNIT;

// The second room is a closet 40 units wide that touches the big room's north edge; its centre
// (20, 1044) serves the summoning test as a place without room. The player start is at (512, 512),
// from which the quake tests take their distances.
mirel_plan_t Arena()
{
    mirel_plan_t plan;
    plan.rooms.push_back({0, 0, 1024, 1024, 0, 128, "FLOOR", "CEIL", 160, 0, 0, "WALL"});
    plan.rooms.push_back({0, 1024, 40, 1064, 0, 128, "FLOOR", "CEIL", 160, 0, 0, "WALL"});
    mirel_thing_t start;
    start.x = 512;
    start.y = 512;
    start.type = 1;
    plan.things.push_back(start);
    return plan;
}

int Count(int32_t type)
{
    int n = 0;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        // The function is compared before the cast is used, because other kinds of thinker share
        // this circular list and have no type field to read.
        n += t->function == P_MobjThinker && reinterpret_cast<mobj_t *>(t)->type == type;
    }
    return n;
}

class AmbientTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        StartMirelWorld(MirelWorldWad({{"MAP01", BuildMirelMap(Arena())}}), dir.file("ambient.wad"));
        SetUpMirelLevel(1);
        // The player must be blank and marked as reborn before the level loads, since the load
        // spawns the body that the tests reach through players[0].mo.
        players[0] = player_t{};
        players[0].player_state = PST_REBORN;
        ::testing::internal::CaptureStdout();
        G_DoLoadLevel();
        ::testing::internal::GetCapturedStdout();
    }

    void TearDown() override
    {
        // These globals outlive the fixture. The container test sets nomonsters to 1, which would
        // otherwise carry over into the next test.
        nomonsters = 0;
        xom_freeze = 0;
    }

    TempDir dir;
};

TEST(OrbitTable, CircleOfFifteenUnits)
{
    // The entries are 15 times the fine-angle table values: 15 * 65535 = 983025 and 15 * 25 = 375.
    // That is why the first X falls 15 short of the exact 15 * 65536 = 983040 and the first Y is
    // not zero.
    EXPECT_EQ(orbitTableX[0], 983025);
    EXPECT_EQ(orbitTableX[1], 982725);
    EXPECT_EQ(orbitTableX[2], 981825);
    EXPECT_EQ(orbitTableY[0], 375);
    EXPECT_EQ(orbitTableY[1], 24495);
    EXPECT_EQ(orbitTableY[2], 48600);
    for (int i = 0; i < 256; ++i)
    {
        // A full turn has 8192 fine angles, so one of the 256 steps spans 32 of them, and a fine
        // entry is sampled at its middle, half a fine angle on. For i = 0 the sine gives about 377
        // against the table's 375, well within the tolerance of 40.
        const double angle = (i + 0.5 / 32) * 2 * M_PI / 256;
        EXPECT_NEAR(orbitTableX[i], 15 * 65536 * std::cos(angle), 40) << i;
        EXPECT_NEAR(orbitTableY[i], 15 * 65536 * std::sin(angle), 40) << i;
    }
}

TEST_F(AmbientTest, FlagSwitches)
{
    // Each row gives both flag words before and after the call, so an action that changes the
    // wrong word, or leaves the opposite flag standing, fails.
    const struct
    {
        actionf_t action;
        uint32_t flags, flags2;        // before
        uint32_t want, want2;          // after
    } cases[] = {
        {A_HideThing, 0, 0, 0, MF2_DONTDRAW},
        {A_UnHideThing, 0, MF2_DONTDRAW, 0, 0},
        {A_SetShootable, 0, MF2_UNSHOOTABLE, MF_SHOOTABLE, 0},
        {A_UnSetShootable, MF_SHOOTABLE, 0, 0, MF2_UNSHOOTABLE},
        {A_SetAltShadow, MF_SHADOW, 0, MF_ALTTRANSLUCENT, 0},
        {A_ThrustBlock, 0, 0, MF_SOLID, 0},
        {A_NoGravity, 0, 0, MF_NOGRAVITY, 0},
    };
    for (const auto &c : cases)
    {
        mobj_t *mo = P_SpawnMobj(100 * U, 100 * U, 0, MT_MAPSPOT);
        // The assignment wipes the flags given at spawn, so the result depends on the row alone.
        // MF_NOBLOCKMAP is set in each row because it tells the engine whether the thing sits in
        // the blockmap lists; the comparison masks it out again.
        mo->flags = c.flags | MF_NOBLOCKMAP;
        mo->flags2 = c.flags2;
        c.action(mo, nullptr, nullptr);
        EXPECT_EQ(mo->flags & ~MF_NOBLOCKMAP, c.want);
        EXPECT_EQ(mo->flags2, c.want2);
    }
    mobj_t *bell = P_SpawnMobj(100 * U, 100 * U, 0, MT_MAPSPOT);
    bell->height = 10 * U;
    A_BellReset1(bell, nullptr, nullptr);
    // The expected height is four times the 10 units set before the call.
    EXPECT_EQ(bell->height, 40 * U);
    bell->flags |= MF_CORPSE;
    A_BellReset2(bell, nullptr, nullptr);
    EXPECT_EQ(bell->health, 5);
    EXPECT_FALSE(bell->flags & MF_CORPSE);
}

TEST_F(AmbientTest, BridgeLightsOrbit)
{
    mobj_t *bridge = P_SpawnMobj(300 * U, 300 * U, 40 * U, MT_BRIDGE);
    // A random draw advances the index first and then reads the table, so the next value is at
    // index + 1, wrapped at 256. It has to be read before A_BridgeInit makes the draw.
    const int s = rndtable[(p_rndindex + 1) & 0xFF];
    A_BridgeInit(bridge, nullptr, nullptr);
    int balls = 0;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        mobj_t *mo = reinterpret_cast<mobj_t *>(t);
        // The target is read only when the thinker is a thing, thanks to the order of the two
        // tests. Matching it against the bridge picks out the lights from the rest of the level.
        if (t->function != P_MobjThinker || mo->target != bridge)
        {
            continue;
        }
        // The lights start a third of a circle apart (85 of 256 steps), and the extra 3 is one
        // orbit step already taken during the init. The sum wraps as a byte: with s = 200 the
        // three angles are 203, 288 - 256 = 32 and 373 - 256 = 117.
        EXPECT_EQ(mo->args[0], static_cast<uint8_t>(s + (balls == 0 ? 0 : balls == 1 ? 85 : 170) + 3));
        EXPECT_EQ(mo->x, bridge->x + orbitTableX[mo->args[0]]);
        EXPECT_EQ(mo->y, bridge->y + orbitTableY[mo->args[0]]);
        EXPECT_EQ(mo->z, bridge->z);
        ++balls;
        // The bridge going away takes the light with it.
        bridge->special1 = 1;
        // The loop still follows t->next from the light after this call. That works because
        // removal marks a thinker and leaves it linked until the thinkers next run.
        A_BridgeOrbit(mo, nullptr, nullptr);
        EXPECT_TRUE(P_ThinkerRemoved(&mo->thinker));
        bridge->special1 = 0;
    }
    EXPECT_EQ(balls, 3);
}

TEST_F(AmbientTest, FogBatsAndSpikes)
{
    // Fog with no lifetime left dies at its first move.
    mobj_t *fog = P_SpawnMobj(300 * U, 300 * U, 40 * U, MT_FOGPATCHS);
    fog->args[4] = 1;
    fog->args[3] = 0;
    A_FogMove(fog, nullptr, nullptr);
    // Which outcome is right depends on the thing's info: a death state of 0 is the null state,
    // which removes the thing, while another number leaves it in that state.
    EXPECT_TRUE(fog->info->death_state == 0 ? P_ThinkerRemoved(&fog->thinker)
                                            : fog->state == &states[fog->info->death_state]);

    // A bat spawner without a spread launches straight ahead.
    mobj_t *spawner = P_SpawnMobj(500 * U, 300 * U, 0, MT_BATSPAWNER);
    spawner->angle = ANG90;
    spawner->args[1] = 0;
    // This value reaches the bat's special2 multiplied by eight, hence the 80 below.
    spawner->args[3] = 10;
    spawner->special1 = 0;
    A_BatSpawn(spawner, nullptr, nullptr);
    // Without this check the loop below would pass without testing anything when no bat was
    // launched.
    ASSERT_EQ(Count(MT_BAT), 1);
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        mobj_t *mo = reinterpret_cast<mobj_t *>(t);
        if (t->function == P_MobjThinker && mo->type == MT_BAT)
        {
            EXPECT_EQ(mo->angle, ANG90);
            EXPECT_EQ(mo->special2, 80);
            EXPECT_EQ(mo->target, spawner);
        }
    }

    // A rising spike speeds up by a unit a call.
    mobj_t *spike = P_SpawnMobj(700 * U, 300 * U, 0, MT_THRUSTFLOOR_DOWN);
    A_ThrustInitDn(spike, nullptr, nullptr);
    // A lowered spike is sunk into the floor by its whole height; rising means that floor_clip
    // shrinks.
    EXPECT_EQ(spike->floor_clip, spike->info->height);
    fixed_t clip = spike->floor_clip;
    for (int step : {5, 6, 7})
    {
        A_ThrustRaise(spike, nullptr, nullptr);
        // The clip is saved again after each call, so the difference is the step of that call
        // alone. The three calls lift the spike by 5 + 6 + 7 = 18 units.
        EXPECT_EQ(clip - spike->floor_clip, step * U);
        clip = spike->floor_clip;
    }
    EXPECT_EQ(spike->special1, 0);  // the dirt clump is gone
}

TEST_F(AmbientTest, ContainersAndTheirContents)
{
    // The contents: a monster (ettin) from a pot is skipped with monsters
    // off; from a suit of armour it always appears.
    int ettin = -1;
    // A container names its contents by script thing number, not by mobj type, so the number is
    // looked up in the translation table. If no entry matches, ettin stays -1 and the assertion
    // below stops the test.
    for (int a = 1; a < ACS_THING_TYPES; ++a)
    {
        if (TranslateThingType[a] == MT_ETTIN)
        {
            ettin = a;
        }
    }
    ASSERT_GT(ettin, 0);
    nomonsters = 1;
    for (int32_t type : {MT_ZPOTTERY1, MT_ZSUITOFARMOR})
    {
        mobj_t *box = P_SpawnMobj(300 * U, 700 * U, 0, type);
        box->args[0] = static_cast<uint8_t>(ettin);
        const int before = Count(MT_ETTIN);
        if (type == MT_ZPOTTERY1)
        {
            A_PotteryExplode(box, nullptr, nullptr);
            EXPECT_EQ(Count(MT_ETTIN), before);
        }
        else
        {
            const int chunks = Count(200);
            A_SoAExplode(box, nullptr, nullptr);
            EXPECT_EQ(Count(MT_ETTIN), before + 1);
            // The armour also throws ten things of type 200. Counts are compared with those taken
            // just before the call, so what the level already holds does not matter.
            EXPECT_EQ(Count(200), chunks + 10);
        }
        EXPECT_TRUE(P_ThinkerRemoved(&box->thinker));
    }
}

TEST_F(AmbientTest, SummoningNeedsRoomAndASummoner)
{
    mobj_t *body = players[0].mo;
    // The second row fails for want of a summoner, the third for want of space: at the centre of
    // the closet there are 20 units to the wall on either side.
    const struct
    {
        int x, y;
        bool summoner;
        bool servant;
    } cases[] = {
        {300, 300, true, true},
        {300, 500, false, false},
        {20, 1044, true, false},  // the closet is too narrow
    };
    for (const auto &c : cases)
    {
        mobj_t *fx = P_SpawnMobj(c.x * U, c.y * U, 0, MT_SUMMON_FX);
        fx->special1 = c.summoner ? MobjSpecial(body) : 0;
        const int servants = Count(MT_MINOTAUR);
        const int artis = Count(MT_SUMMONMAULATOR);
        // The first row leaves 875 here, which would make the following rows fail, as they expect
        // 0.
        players[0].powers[pw_minotaur] = 0;
        A_Summon(fx, nullptr, nullptr);
        EXPECT_EQ(Count(MT_MINOTAUR), servants + (c.servant ? 1 : 0));
        // When no servant can appear, the artifact is put back into the world, so exactly one of
        // the two counts grows by one.
        EXPECT_EQ(Count(MT_SUMMONMAULATOR), artis + (c.servant ? 0 : 1));
        // 875 tics are 25 seconds at 35 tics a second.
        EXPECT_EQ(players[0].powers[pw_minotaur], c.servant ? 875 : 0);
    }
}

TEST_F(AmbientTest, QuakeShakesThenEnds)
{
    mobj_t *spot = P_SpawnMobj(512 * U, 400 * U, 0, MT_MAPSPOT);
    // The player stands 112 units north of the spot, which is less than two 64-unit cells and so
    // within both radii.
    spot->args[0] = 4;  // intensity
    spot->args[1] = 2;  // tics
    spot->args[2] = 4;  // damage radius in 64-unit cells
    spot->args[3] = 8;  // tremor radius
    A_Quake(spot, nullptr, nullptr);
    EXPECT_EQ(localQuakeHappening[0], 4);
    // With a duration of 2 the first two calls shake. The third finds no time left, clears the
    // shaking and removes the spot.
    A_Quake(spot, nullptr, nullptr);
    A_Quake(spot, nullptr, nullptr);
    EXPECT_EQ(localQuakeHappening[0], 0);
    EXPECT_TRUE(P_ThinkerRemoved(&spot->thinker));
}


// A quake felt when the player dies or starts a new game ends with the
// body: the reborn player does not shake.
TEST_F(AmbientTest, RebornPlayerFeelsNoQuake)
{
    mobj_t *spot = P_SpawnMobj(512 * U, 400 * U, 0, MT_MAPSPOT);
    spot->args[0] = 6;
    // The duration is long and no tic runs before the check, so the quake cannot have ended by
    // itself; the zero at the end must come from the respawn.
    spot->args[1] = 100;
    spot->args[3] = 8;
    A_Quake(spot, nullptr, nullptr);
    ASSERT_EQ(localQuakeHappening[0], 6);
    players[0].player_state = PST_REBORN;
    mapthing_t start = playerstarts[0][0];
    P_SpawnPlayer(&start);
    EXPECT_EQ(localQuakeHappening[0], 0);
}


// The dispatcher's earthquake (120): a quake focus at every spot of the
// thing id but the first entry of the id list, with half the duration;
// the focus shakes the players within its tremor radius.
TEST_F(AmbientTest, EarthquakeSpecialSpawnsFociPastTheFirstEntry)
{
    mobj_t *first = P_SpawnMobj(300 * U, 300 * U, ONFLOORZ, MT_MAPSPOT);
    mobj_t *second = P_SpawnMobj(520 * U, 500 * U, ONFLOORZ, MT_MAPSPOT);
    first->tid = second->tid = 5;
    // The id list is built from the tid fields, so both must be set first. The first thing spawned
    // takes the first entry, the one the special passes over.
    P_CreateTIDList();
    // In order: intensity, duration, damage radius, tremor radius and thing id. The focus gets the
    // same five with the duration halved from 20 to 10.
    uint8_t args[5] = {3, 20, 0, 4, 5};
    ASSERT_TRUE(P_ExecuteLineSpecial(120, args, nullptr, 0, nullptr));
    ASSERT_EQ(Count(MT_QUAKE_FOCUS), 1);
    mobj_t *focus = nullptr;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
        if (t->function == P_MobjThinker && reinterpret_cast<mobj_t *>(t)->type == MT_QUAKE_FOCUS)
            focus = reinterpret_cast<mobj_t *>(t);
    EXPECT_EQ(focus->x, second->x);
    EXPECT_EQ(focus->y, second->y);
    EXPECT_EQ(std::vector<int>(focus->args, focus->args + 5), (std::vector<int>{3, 10, 0, 4, 5}));
    // The focus needs its own state to reach the quake action, so the test gives it up to four
    // tics and stops at the first shake.
    for (int tic = 0; tic < 4 && localQuakeHappening[0] == 0; ++tic)
        P_Ticker();
    EXPECT_EQ(localQuakeHappening[0], 3);
    uint8_t none[5] = {3, 20, 0, 4, 9};
    EXPECT_FALSE(P_ExecuteLineSpecial(120, none, nullptr, 0, nullptr));
}

// Activating, deactivating, removing and destroying things by thing id
// (130 to 133), with the results the scripts see.
TEST_F(AmbientTest, ThingSpecialsByThingId)
{
    mobj_t *ettin = P_SpawnMobj(700 * U, 700 * U, ONFLOORZ, MT_ETTIN);
    ettin->tid = 7;
    ettin->flags2 |= MF2_DORMANT;
    // A state with -1 tics never runs out, so together with the dormant flag this makes a sleeping
    // ettin by hand.
    ettin->tics = -1;
    mobj_t *spots[2];
    for (mobj_t *&spot : spots)
    {
        spot = P_SpawnMobj(200 * U, 800 * U, ONFLOORZ, MT_MAPSPOT);
        spot->tid = 8;
    }
    P_CreateTIDList();

    struct step_t
    {
        int special, tid;
        bool result;
        bool dormant_after;
    };
    // The rows build on each other: each starts from the state the row before it left. The last
    // two do not concern the ettin, which therefore stays asleep from the fourth row on.
    const step_t steps[] = {
        {130, 7, true, false},   // wakes the sleeper
        {130, 7, false, false},  // already awake
        {131, 7, true, true},    // puts it to sleep
        {131, 7, false, true},
        {130, 9, false, true},   // nobody has the id
        {133, 8, false, true},   // map spots cannot be destroyed
    };
    for (const step_t &st : steps)
    {
        uint8_t args[5] = {static_cast<uint8_t>(st.tid), 0, 0, 0, 0};
        EXPECT_EQ(P_ExecuteLineSpecial(st.special, args, nullptr, 0, nullptr), st.result) << st.special;
        EXPECT_EQ((ettin->flags2 & MF2_DORMANT) != 0, st.dormant_after) << st.special;
    }
    EXPECT_EQ(ettin->tics, -1);

    uint8_t remove[5] = {8, 0, 0, 0, 0};
    EXPECT_TRUE(P_ExecuteLineSpecial(132, remove, nullptr, 0, nullptr));
    EXPECT_TRUE(P_ThinkerRemoved(&spots[0]->thinker));
    EXPECT_TRUE(P_ThinkerRemoved(&spots[1]->thinker));
    // Both spots went with the single call above, so the id now finds nobody and the same call
    // reports failure.
    EXPECT_FALSE(P_ExecuteLineSpecial(132, remove, nullptr, 0, nullptr));

    uint8_t destroy[5] = {7, 0, 0, 0, 0};
    EXPECT_TRUE(P_ExecuteLineSpecial(130, destroy, nullptr, 0, nullptr));  // awake, it can be hurt
    EXPECT_TRUE(P_ExecuteLineSpecial(133, destroy, nullptr, 0, nullptr));
    // The damage may exceed the health that was left, so the result can be below zero.
    EXPECT_LE(ettin->health, 0);
}

}  // namespace
