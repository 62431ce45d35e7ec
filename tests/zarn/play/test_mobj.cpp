// Map objects: creation, the state machine, removal and the item-respawn
// queue, missiles, puffs, blood, player bodies and editor numbers, in a
// room built by hand. Test chains live in state rows and a type row that
// the game leaves free for patches; they are put back after each test.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "d_loop.h"
#include "g_game.h"
#include "info.h"
#include "m_argv.h"
#include "m_random.h"
#include "p_local.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "r_main.h"
#include "s_sound.h"
#include "world_checksum.h"
#include "z_zone.h"

namespace
{

constexpr fixed_t U = FRACUNIT;
// The tests address their rows as BASE plus a small number. A number of ROWS or more would fall
// outside the part that is saved and restored.
constexpr int32_t BASE = 3000;      // first test state row
constexpr int32_t ROWS = 40;
constexpr int32_t TEST_TYPE = 200;  // free type row

std::vector<const char *> calls;

// States of map objects pass no player and no weapon sprite to their action, and this action
// checks that both are null.
void ActA(mobj_t *, player_t *player, pspdef_t *psp)
{
    EXPECT_EQ(player, nullptr);
    EXPECT_EQ(psp, nullptr);
    calls.push_back("A");
}

void ActB(mobj_t *, player_t *, pspdef_t *)
{
    calls.push_back("B");
}

// Points the object at another state without entering it.
void ActRedirect(mobj_t *mobj, player_t *, pspdef_t *)
{
    calls.push_back("redirect");
    // The state set here must not steer the walk, which goes on from the next state of the row
    // that was entered.
    mobj->state = &states[BASE + 30];
}

// The array and its strings are static because myargv keeps pointing at them after the return. The
// null entry ends the array and is not counted in myargc.
void UseNoGuiArgs()
{
    static char arg0[] = "test";
    static char arg1[] = "-nogui";
    static char *args[] = {arg0, arg1, nullptr};
    myargc = 2;
    myargv = args;
}

class Mobj : public ::testing::Test
{
  protected:
    // The order matters: the original rows are saved before they are overwritten. The random
    // streams are reset, so the tests can count draws from index 0.
    void SetUp() override
    {
        memcpy(saved_states_, &states[BASE], sizeof(saved_states_));
        saved_type_ = mobjinfo[TEST_TYPE];
        for (int32_t i = 0; i < ROWS; ++i)
        {
            // A row that a test does not set up lasts 5 tics, has no action and leads to state 0.
            // A wrong jump thus ends in removal rather than in a real game state.
            State(BASE + i, 5, 0, nullptr);
        }

        mobjinfo_t &t = mobjinfo[TEST_TYPE];
        t = mobjinfo_t{};
        t.editor_number = -1;
        t.spawn_state = BASE;
        t.spawn_health = 100;
        t.reaction_time = 8;
        t.speed = 10 * U;
        t.radius = 20 * U;
        t.height = 56 * U;
        t.flags = MF_SOLID | MF_SHOOTABLE;
        t.death_state = BASE + 20;

        // P_SafeState remembers its last start. Without this reset it could answer from rows that
        // an earlier test had set up.
        laststate = -1;
        calls.clear();
        M_ClearRandom();
        gameskill = 2;
        leveltime = 0;
        iquehead = iquetail = 0;
        attackrange = 0;
        level_.Install();
    }

    void TearDown() override
    {
        memcpy(&states[BASE], saved_states_, sizeof(saved_states_));
        mobjinfo[TEST_TYPE] = saved_type_;
        // The rows have just changed back, so an answer remembered for the test's rows must not
        // survive either.
        laststate = -1;
        gameskill = 2;
        demoplayback = netgame = deathmatch = 0;
        compat_vertical_aiming = 0;
        vis_colored_blood = 0;
        aud_full_sounds = 0;
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            playeringame[i] = 0;
            memset(&players[i], 0, sizeof(players[i]));
        }
    }

    static void State(int32_t n, int32_t tics, int32_t next, void (*action)(mobj_t *, player_t *, pspdef_t *),
                      int32_t sprite = 1, int32_t frame = 0)
    {
        states[n].sprite = sprite;
        states[n].frame = frame;
        states[n].tics = tics;
        states[n].action = action;
        states[n].next_state = next;
        states[n].spare1 = 0;
        states[n].spare2 = 0;
    }

    static mobj_t *Spawn(fixed_t x = 100 * U, fixed_t y = 100 * U, fixed_t z = ONFLOORZ,
                         int32_t type = TEST_TYPE, int32_t safe = 0)
    {
        return P_SpawnMobjSafe(x, y, z, type, safe);
    }

    // A removed object has a null state and gives -1, which keeps it apart from an object that
    // really stands in state 0.
    static int32_t StateNumber(const mobj_t *mo)
    {
        return mo->state != nullptr ? static_cast<int32_t>(mo->state - states) : -1;
    }

    // The thinkers form a ring through thinkercap, which belongs to no object. The walk ends when
    // it comes back there, and an empty ring gives 0.
    static int ThinkerCount()
    {
        int n = 0;
        for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
        {
            ++n;
        }
        return n;
    }

    HandLevel level_{4, 4};
    state_t saved_states_[ROWS];
    mobjinfo_t saved_type_;
};

// ---- State machine ----

using MobjStates = Mobj;

// A state with 0 tics is left at once, so a single call runs A and then B and settles in the third
// row. The frame 0x8003 must arrive whole, with its high bit kept.
TEST_F(MobjStates, ZeroTicChainRunsEachActionAndStopsAtTheFirstTimedState)
{
    State(BASE + 1, 0, BASE + 2, ActA);
    State(BASE + 2, 0, BASE + 3, ActB);
    State(BASE + 3, 5, 0, nullptr, 7, 0x8003);
    mobj_t *mo = Spawn();

    P_SetMobjState(mo, BASE + 1);
    EXPECT_EQ(calls, (std::vector<const char *>{"A", "B"}));
    EXPECT_EQ(StateNumber(mo), BASE + 3);
    EXPECT_EQ(mo->tics, 5);
    EXPECT_EQ(mo->sprite, 7);
    EXPECT_EQ(mo->frame, 0x8003);
}

// The action of the first row points the object at BASE + 30. If the walk followed that, ActA in
// BASE + 31 would run. It continues with the first row's own successor instead, so B runs and the
// object ends in BASE + 3.
TEST_F(MobjStates, NextStateComesFromTheStateEntered)
{
    State(BASE + 1, 0, BASE + 2, ActRedirect);
    State(BASE + 2, 0, BASE + 3, ActB);
    State(BASE + 3, 4, 0, nullptr);
    State(BASE + 30, 0, BASE + 31, nullptr);
    State(BASE + 31, 9, 0, ActA);
    mobj_t *mo = Spawn();

    P_SetMobjState(mo, BASE + 1);
    EXPECT_EQ(calls, (std::vector<const char *>{"redirect", "B"}));
    EXPECT_EQ(StateNumber(mo), BASE + 3);
}

TEST_F(MobjStates, NullStateRemovesTheObject)
{
    State(BASE + 1, 0, 0, ActA);  // zero tics into the null state
    mobj_t *a = Spawn(100 * U, 100 * U);
    mobj_t *b = Spawn(110 * U, 100 * U);

    // Both ways into state 0 must remove the object: a is set to it directly and b reaches it
    // through a zero-tic state.
    P_SetMobjState(a, 0);
    P_SetMobjState(b, BASE + 1);
    for (mobj_t *mo : {a, b})
    {
        // Removal marks the thinker and does not free the object at once, so its fields can still
        // be read here.
        EXPECT_EQ(mo->state, nullptr);
        EXPECT_TRUE(P_ThinkerRemoved(&mo->thinker));
    }
    EXPECT_EQ(level_.sector(0)->thing_list, nullptr);
    EXPECT_EQ(blocklinks[P_BlockCellIndex(0, 0)], nullptr);
}

// A timed chain advances through the object thinker: 3 tics in the first
// state, 2 in the second, then removal.
TEST_F(MobjStates, ThinkerCountsTicsThroughTheChain)
{
    // Changed before the object is made, because creation copies the tics of the first state into
    // it.
    State(BASE, 3, BASE + 1, nullptr);
    State(BASE + 1, 2, 0, ActB);
    mobj_t *mo = Spawn();

    std::vector<int32_t> seen;
    for (int tic = 0; tic < 5; ++tic)
    {
        P_MobjThinker(&mo->thinker);
        seen.push_back(StateNumber(mo));
    }
    // The 3 tics run out in the third call, which enters the next state with 2 tics. The fifth
    // call uses those up and enters state 0. B runs once, on entry, and not on every tic.
    EXPECT_EQ(seen, (std::vector<int32_t>{BASE, BASE, BASE + 1, BASE + 1, -1}));
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(P_ThinkerRemoved(&mo->thinker));
}

// The spawn state is put in place without being entered. Its action does not run, and its 0 tics
// do not lead on to the next state.
TEST_F(MobjStates, CreationRunsNoAction)
{
    State(BASE, 0, BASE + 1, ActA);
    mobj_t *mo = Spawn();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(StateNumber(mo), BASE);
    EXPECT_EQ(mo->tics, 0);
}

TEST_F(MobjStates, SafeStateIsTheLastActionFreeRun)
{
    State(BASE + 0, 2, BASE + 1, nullptr);  // a, b, null
    State(BASE + 1, 2, 0, nullptr);
    State(BASE + 2, 2, BASE + 3, ActA);     // action, then a run that stays
    State(BASE + 3, 2, BASE + 4, nullptr);
    State(BASE + 4, -1, BASE + 5, nullptr);
    State(BASE + 5, 2, BASE + 6, nullptr);  // run ends in an action
    State(BASE + 6, 3, 0, ActB);
    State(BASE + 7, 2, BASE + 7, nullptr);  // its own successor
    State(BASE + 8, 2, BASE + 9, ActA);     // patched two-state cycle
    State(BASE + 9, 2, BASE + 8, nullptr);

    const struct
    {
        int32_t start, safe;
    } cases[] = {
        {BASE + 0, BASE + 0}, {BASE + 2, BASE + 3}, {BASE + 5, 0},
        {BASE + 7, BASE + 7}, {0, 0},
    };
    // From BASE + 2 the action is passed over and the run starting at BASE + 3 ends in a state
    // with -1 tics, so BASE + 3 is the answer. From BASE + 5 the run leads into an action and then
    // to 0, so there is no such run and the answer is 0.
    for (const auto &c : cases)
    {
        EXPECT_EQ(P_SafeState(c.start), c.safe) << "from " << c.start;
    }

    // A cycle ends the walk; any of its states or 0 will do.
    const int32_t cyc = P_SafeState(BASE + 8);
    EXPECT_TRUE(cyc == 0 || cyc == BASE + 8 || cyc == BASE + 9);

    // The last start is cached: a table change shows only once another
    // start was asked in between.
    EXPECT_EQ(P_SafeState(BASE + 0), BASE + 0);
    State(BASE + 0, 2, BASE + 1, ActA);
    EXPECT_EQ(P_SafeState(BASE + 0), BASE + 0);
    P_SafeState(BASE + 2);
    // The first row now has an action, so the run without actions starts one row later. The call
    // in between has replaced the remembered start and forces a new walk.
    EXPECT_EQ(P_SafeState(BASE + 0), BASE + 1);
}

using MobjStatesDeathTest = Mobj;

TEST_F(MobjStatesDeathTest, ZeroTicCycleIsFatal)
{
    UseNoGuiArgs();
    // Two zero-tic states that lead to each other would keep the state change from ever returning,
    // so it has to be detected.
    State(BASE + 1, 0, BASE + 2, nullptr);
    State(BASE + 2, 0, BASE + 1, nullptr);
    mobj_t *mo = Spawn();
    EXPECT_EXIT(P_SetMobjState(mo, BASE + 1), ::testing::ExitedWithCode(255),
                "P_SetMobjState: Infinite state cycle detected!");
}

TEST_F(MobjStatesDeathTest, NumbersOutsideTheTablesAreFatal)
{
    UseNoGuiArgs();
    // The bad number is reached through a chain, so the range must be checked at each step and not
    // just for the number passed in.
    State(BASE + 1, 0, 4000, nullptr);
    mobj_t *mo = Spawn();
    EXPECT_EXIT(P_SetMobjState(mo, BASE + 1), ::testing::ExitedWithCode(255),
                "P_SetMobjState: State 4000 is out of range");
    EXPECT_EXIT(P_SetMobjState(mo, -2), ::testing::ExitedWithCode(255), "out of range");
    // NUMMOBJTYPES is one past the last row, the smallest number that must be refused. The message
    // shows it as 250.
    EXPECT_EXIT(Spawn(0, 0, 0, NUMMOBJTYPES), ::testing::ExitedWithCode(255),
                "P_SpawnMobj: Object type 250 is out of range");
    mobjinfo[TEST_TYPE].spawn_state = -7;
    EXPECT_EXIT(Spawn(), ::testing::ExitedWithCode(255), "State -7 is out of range");
}

// ---- Creation ----

using MobjSpawn = Mobj;

TEST_F(MobjSpawn, FieldsHeightsLinksAndThinkerOrder)
{
    leveltime = 37;
    mobj_t *floor = Spawn(100 * U, 100 * U, ONFLOORZ);
    mobj_t *ceiling = Spawn(200 * U, 100 * U, ONCEILINGZ);
    mobj_t *given = Spawn(300 * U, 100 * U, 12 * U);

    EXPECT_EQ(floor->z, 0);
    // The object's top touches the ceiling, so its z is 128 - 56 = 72 units.
    EXPECT_EQ(ceiling->z, 128 * U - 56 * U);  // top at the ceiling
    EXPECT_EQ(given->z, 12 * U);

    EXPECT_EQ(floor->type, TEST_TYPE);
    EXPECT_EQ(floor->info, &mobjinfo[TEST_TYPE]);
    EXPECT_EQ(floor->radius, 20 * U);
    EXPECT_EQ(floor->height, 56 * U);
    EXPECT_EQ(floor->flags, MF_SOLID | MF_SHOOTABLE);
    EXPECT_EQ(floor->health, 100);
    EXPECT_EQ(floor->reaction_time, 8);
    EXPECT_EQ(floor->floor_z, 0);
    EXPECT_EQ(floor->ceiling_z, 128 * U);
    EXPECT_EQ(floor->subsector, &subsectors[0]);
    // The old position starts equal to the new one, so drawing between the two does not show the
    // object sliding in from elsewhere.
    EXPECT_EQ(given->old_z, 12 * U);
    EXPECT_EQ(given->old_x, 300 * U);
    EXPECT_EQ(given->interp_tic, 37);
    EXPECT_EQ(given->interp_state, 0);
    EXPECT_EQ(given->thinker.think_fn, P_MobjThinker);

    // Newest first in the sector and the cell; appended to the thinkers.
    EXPECT_EQ(level_.sector(0)->thing_list, given);
    // At 128 units a cell, x 100 falls in cell 0 and x 200 in cell 1. The cells therefore have
    // different heads, although all three objects share one sector list.
    EXPECT_EQ(blocklinks[P_BlockCellIndex(0, 0)], floor);
    EXPECT_EQ(blocklinks[P_BlockCellIndex(1, 0)], ceiling);
    EXPECT_EQ(thinkercap.next, &floor->thinker);
    EXPECT_EQ(thinkercap.prev, &given->thinker);
    EXPECT_EQ(ThinkerCount(), 3);

    gameskill = 4;
    // At skill 4 the reaction time of the type row is not copied and stays 0.
    EXPECT_EQ(Spawn()->reaction_time, 0);
}

TEST_F(MobjSpawn, OneDrawFromTheStreamOfItsKind)
{
    mobj_t *sim = Spawn();
    // The index is advanced before the table is read, so the first draw after a reset uses entry
    // 1. Its low two bits give last_look, a number from 0 to 3.
    EXPECT_EQ(p_rndindex, 1);
    EXPECT_EQ(sim->last_look, rndtable[1] & 3);

    // The last argument selects the cosmetic stream. The simulation's index stays at 1, so an
    // object made for show does not shift the random numbers of play.
    mobj_t *cosmetic = Spawn(150 * U, 100 * U, ONFLOORZ, TEST_TYPE, 1);
    EXPECT_EQ(p_rndindex, 1);
    EXPECT_EQ(mk_rndindex, 1);
    EXPECT_EQ(cosmetic->last_look, rndtable[1] & 3);
}

TEST_F(MobjSpawn, SafeCreationStartsInTheSafeState)
{
    State(BASE, 2, BASE + 1, ActA);
    State(BASE + 1, 4, 0, nullptr);
    EXPECT_EQ(StateNumber(Spawn()), BASE);
    EXPECT_EQ(StateNumber(Spawn(100 * U, 100 * U, ONFLOORZ, TEST_TYPE, 1)), BASE + 1);

    // A chain that ends in an action gives state 0, which is not removal.
    State(BASE + 1, 4, 0, ActB);
    // The spawn above has cached the answer for BASE, and the rows have changed since. Without
    // this the old answer BASE + 1 would come back.
    laststate = -1;
    mobj_t *mo = Spawn(100 * U, 100 * U, ONFLOORZ, TEST_TYPE, 1);
    // State 0 is stored here like any other state and the object lives on, while P_SetMobjState
    // would remove it.
    EXPECT_EQ(StateNumber(mo), 0);
    EXPECT_EQ(mo->tics, states[0].tics);
    EXPECT_FALSE(P_ThinkerRemoved(&mo->thinker));
}

// Works out the seed after one draw, independently of the code under test. The unsigned arithmetic
// wraps at 32 bits, and the test depends on that.
uint32_t NextSeed(uint32_t seed)
{
    return seed * 214013u + 2531011u;
}

TEST_F(MobjSpawn, MirrorBitAndFloatBobComeFromTheCosmeticSeed)
{
    mobjinfo[TEST_TYPE].flags = MF_MIRRORALLOWED;
    mobjinfo[TEST_TYPE].spawn_health = 101;
    for (uint32_t seed : {1u, 2u, 12345u, 0xdeadbeefu})
    {
        mk_rand_seed = seed;
        const mobj_t *mo = Spawn();
        // The mirror flag is bit 17 of the new seed. Seed 1 becomes 2745024, which shifted right
        // by 17 is 20, so the bit is 0.
        EXPECT_EQ(mo->mirror, static_cast<int32_t>((NextSeed(seed) >> 17) & 1)) << seed;
        EXPECT_EQ(mo->health, 101);  // play reads it: the clock stays out
    }

    // Shootable objects draw nothing.
    mobjinfo[TEST_TYPE].flags = MF_MIRRORALLOWED | MF_SHOOTABLE;
    mk_rand_seed = 5;
    EXPECT_EQ(Spawn()->mirror, 0);
    EXPECT_EQ(mk_rand_seed, 5u);

    // The sphere power-ups start at a random bob phase.
    for (int32_t type : {55, 56, 58, 62})
    {
        mk_rand_seed = 777;
        mobj_t *sphere = Spawn(100 * U, 100 * U, 16 * U, type);
        // Seed 777 becomes 168819112, which shifted right by 17 is 1287, and 1287 % 63 gives phase
        // 27. The bobbing heights start at the spawn height.
        EXPECT_EQ(sphere->bob_phase, static_cast<int32_t>((NextSeed(777) >> 17) % 63));
        EXPECT_EQ(sphere->bob_z, 16 * U);
        EXPECT_EQ(sphere->old_bob_z, 16 * U);
    }
}

// ---- Removal ----

using MobjRemoval = Mobj;

TEST_F(MobjRemoval, PickupsAreQueuedForRespawn)
{
    mobjinfo[TEST_TYPE].flags = MF_SPECIAL;
    leveltime = 77;
    mobj_t *item = Spawn();
    // Spawn does not fill this in, so it is set by hand. The queue must store a copy of it,
    // because the object itself goes away.
    item->spawn_point = {10, 20, 90, 2011, 7};
    P_RemoveMobj(item);
    EXPECT_EQ(iquehead, 1);
    EXPECT_EQ(iquetail, 0);
    EXPECT_EQ(memcmp(&itemrespawnque[0], &item->spawn_point, sizeof(mapthing_t)), 0);
    EXPECT_EQ(itemrespawntime[0], 77);
    EXPECT_TRUE(P_ThinkerRemoved(&item->thinker));
    EXPECT_EQ(level_.sector(0)->thing_list, nullptr);

    // Not queued: dropped items, the invulnerability and invisibility
    // spheres, things that are no pickups.
    mobjinfo[TEST_TYPE].flags = MF_SPECIAL | MF_DROPPED;
    P_RemoveMobj(Spawn());
    P_RemoveMobj(Spawn(100 * U, 100 * U, ONFLOORZ, 56));
    P_RemoveMobj(Spawn(100 * U, 100 * U, ONFLOORZ, 58));
    mobjinfo[TEST_TYPE].flags = MF_SOLID;
    P_RemoveMobj(Spawn());
    // None of the four removals above has moved the head.
    EXPECT_EQ(iquehead, 1);
}

TEST_F(MobjRemoval, AFullQueueDropsItsOldestEntry)
{
    mobjinfo[TEST_TYPE].flags = MF_SPECIAL;
    // The 128th removal brings the head back to 0, where the tail stands, so the tail moves to 1.
    // The 129th overwrites slot 0 with time 128, the head becomes 1, and the tail moves on to 2.
    for (int i = 0; i < 129; ++i)
    {
        leveltime = i;
        P_RemoveMobj(Spawn());
    }
    // Head and tail never meet: the ring keeps the newest 127 entries.
    EXPECT_EQ(iquehead, 1);
    EXPECT_EQ(iquetail, 2);
    EXPECT_EQ(itemrespawntime[0], 128);
    EXPECT_EQ(itemrespawntime[iquetail], 2);
}

TEST_F(MobjRemoval, StopsTheFirstChannelPlayingFromTheObject)
{
    mobj_t *mo = Spawn();
    mobj_t *other = Spawn();
    // The second and third channels both play from the object. Clearing the origin of the third as
    // well would differ from the expected search, which ends at its first match.
    channel_t table[3] = {
        {&S_sfx[1], other, 0, 0},
        {&S_sfx[2], mo, 0, 0},
        {&S_sfx[3], mo, 0, 0},
    };
    channels = table;
    snd_channels = 3;
    P_RemoveMobj(mo);
    // The table is a local array, so the global pointer is reset before any check and before the
    // test returns.
    channels = nullptr;
    snd_channels = 0;

    EXPECT_EQ(table[0].origin, other);
    EXPECT_EQ(table[1].sfxinfo, nullptr);
    EXPECT_EQ(table[2].origin, mo);  // only the first one
}

// ---- Missiles ----

using MobjMissiles = Mobj;

TEST_F(MobjMissiles, MonsterMissileFliesAtItsTarget)
{
    mobj_t *source = Spawn(100 * U, 100 * U, 0);
    mobj_t *east = Spawn(300 * U, 100 * U, 40 * U);
    mobj_t *diagonal = Spawn(300 * U, 300 * U, 0);
    // The shooter and targets use the same type row and took their flags from it when they were
    // made. Changing the row now affects only the missiles that follow.
    mobjinfo[TEST_TYPE].flags = MF_NOBLOCKMAP | MF_MISSILE | MF_NOGRAVITY;
    M_ClearRandom();

    mobj_t *m = P_SpawnMissile(source, east, TEST_TYPE);
    EXPECT_EQ(p_rndindex, 2);  // its creation, then the spawn check
    EXPECT_EQ(m->target, source);
    EXPECT_EQ(m->angle, 0u);
    EXPECT_EQ(m->mom_x, FixedMul(10 * U, finecosine[0]));
    EXPECT_EQ(m->mom_y, FixedMul(10 * U, finesine[0]));
    // The target stands 40 units higher and 200 units away. At speed 10 that takes 20 tics, so the
    // missile climbs 2 units a tic.
    EXPECT_EQ(m->mom_z, 40 * U / 20);  // 200 units at 10 a tic: 20 tics
    // Half a step ahead of its launch point.
    EXPECT_EQ(m->x, 100 * U + (m->mom_x >> 1));
    EXPECT_EQ(m->z, MISSILEHEIGHT + (m->mom_z >> 1));
    // The second draw shortens the first state by 0 to 3 tics, and the result may not fall below
    // 1.
    EXPECT_EQ(m->tics, std::max(5 - (rndtable[2] & 3), 1));

    mobj_t *d = P_SpawnMissile(source, diagonal, TEST_TYPE);
    // R_PointToAngleSlope measures from the view point. With that at the origin, the offset (200,
    // 200) from shooter to target can be passed as it is.
    viewx = viewy = 0;
    const angle_t an = R_PointToAngleSlope(200 * U, 200 * U);
    EXPECT_EQ(d->angle, an);
    // The table lookup for a slope of 1 lands just under 45 degrees, one fine step lower. An exact
    // ANG45 would give a slightly different flight path.
    EXPECT_EQ(d->angle >> ANGLETOFINESHIFT, (ANG45 >> ANGLETOFINESHIFT) - 1);
    EXPECT_EQ(d->mom_x, FixedMul(10 * U, finecosine[an >> ANGLETOFINESHIFT]));
    EXPECT_EQ(d->mom_y, FixedMul(10 * U, finesine[an >> ANGLETOFINESHIFT]));
}

TEST_F(MobjMissiles, ShadowTargetsScatterTheAim)
{
    mobj_t *source = Spawn(100 * U, 100 * U, 0);
    mobj_t *target = Spawn(300 * U, 100 * U, 0);
    target->flags |= MF_SHADOW;
    mobjinfo[TEST_TYPE].flags = MF_NOBLOCKMAP | MF_MISSILE | MF_NOGRAVITY;
    M_ClearRandom();

    mobj_t *m = P_SpawnMissile(source, target, TEST_TYPE);
    // Draw 1 is the creation's; the first of draws 2 and 3 minus the second.
    const int32_t spread = (rndtable[2] - rndtable[3]) * (1 << 20);
    EXPECT_EQ(m->angle, static_cast<angle_t>(spread));
    EXPECT_EQ(p_rndindex, 4);
}

TEST_F(MobjMissiles, PatchedSpeedZeroLaunchesLevel)
{
    mobj_t *source = Spawn(100 * U, 100 * U, 0);
    mobj_t *target = Spawn(300 * U, 100 * U, 80 * U);
    // The climb is the height difference divided by the flight time, which is distance divided by
    // speed. A speed of 0 would make that a division by zero, so the missile must come out level
    // although the target is 80 units higher.
    mobjinfo[TEST_TYPE].speed = 0;
    mobj_t *m = P_SpawnMissile(source, target, TEST_TYPE);
    EXPECT_EQ(m->mom_x, 0);
    EXPECT_EQ(m->mom_z, 0);
}

TEST_F(MobjMissiles, PlayerMissileSlopeFollowsTheAimingSetting)
{
    playeringame[0] = 1;
    players[0].look_dir = 80;  // slope ((80 / 8) << 16) / 160 = 4096
    mobj_t *body = Spawn(100 * U, 100 * U, 0);
    body->player = &players[0];
    body->angle = ANG90;
    mobjinfo[TEST_TYPE].flags = MF_NOBLOCKMAP | MF_MISSILE | MF_NOGRAVITY;

    const struct
    {
        int setting, playback;
        fixed_t slope;
    } cases[] = {
        {0, 0, 0}, {1, 0, 4096}, {2, 0, 4096}, {1, 1, 0}, {2, 1, 0},
    };
    for (const auto &c : cases)
    {
        compat_vertical_aiming = c.setting;
        demoplayback = c.playback;
        P_SpawnPlayerMissile(body, TEST_TYPE);
        // New thinkers go to the end of the ring, so the missile is the last one. The cast relies
        // on the thinker being the first member of the object.
        const auto *m = reinterpret_cast<const mobj_t *>(thinkercap.prev);
        // Slope 4096 is 1/16, so at speed 10 the missile climbs 0.625 units a tic. With setting 0,
        // or during playback, the look direction is ignored and it flies level.
        EXPECT_EQ(m->mom_z, FixedMul(10 * U, c.slope))
            << "setting " << c.setting << " playback " << c.playback;
        EXPECT_EQ(m->angle, ANG90);
        EXPECT_EQ(m->target, body);
        EXPECT_EQ(m->interp_state, -1);
        EXPECT_EQ(m->mom_y, FixedMul(10 * U, finesine[ANG90 >> ANGLETOFINESHIFT]));
    }
}

TEST_F(MobjMissiles, ExplosionStopsAndChangesTheMissile)
{
    State(BASE + 20, 0, BASE + 21, ActA);  // death state: action first
    State(BASE + 21, 6, 0, nullptr);
    mobjinfo[TEST_TYPE].flags = MF_MISSILE | MF_NOBLOCKMAP;

    mobj_t *m = Spawn();
    m->mom_x = m->mom_y = m->mom_z = 5 * U;
    // Making the object has used a draw, so the stream is reset to make the explosion's draw entry
    // 1.
    M_ClearRandom();
    P_ExplodeMissileSafe(m, 0);
    // The combined value is 0 only if all three momenta are 0.
    EXPECT_EQ(m->mom_x | m->mom_y | m->mom_z, 0);
    EXPECT_EQ(StateNumber(m), BASE + 21);
    EXPECT_EQ(calls, (std::vector<const char *>{"A"}));
    EXPECT_EQ(m->tics, 6 - (rndtable[1] & 3));
    EXPECT_EQ(m->flags & MF_MISSILE, 0);
    EXPECT_NE(m->flags & MF_TRANSLUCENT, 0);

    // The safe form skips the action and draws from the cosmetic stream.
    calls.clear();
    mobj_t *s = Spawn();
    M_ClearRandom();
    P_ExplodeMissileSafe(s, 1);
    EXPECT_TRUE(calls.empty());
    // The death state has an action, so the first state of the last action-free run is entered
    // instead. It is the same row the normal form reaches after running the action.
    EXPECT_EQ(StateNumber(s), BASE + 21);
    EXPECT_EQ(p_rndindex, 0);
    EXPECT_EQ(mk_rndindex, 1);
}

// ---- Puffs and blood ----

using MobjEffects = Mobj;

TEST_F(MobjEffects, PuffRisesAndShowsNoSparkForMelee)
{
    M_ClearRandom();
    P_SpawnPuffSafe(100 * U, 100 * U, 40 * U, 0);
    const auto *puff = reinterpret_cast<const mobj_t *>(thinkercap.prev);
    EXPECT_EQ(puff->type, 37);
    // Two draws are subtracted, so the height varies around the given one in steps of 1/64 unit.
    EXPECT_EQ(puff->z, 40 * U + (rndtable[1] - rndtable[2]) * (1 << 10));
    EXPECT_EQ(puff->mom_z, FRACUNIT);
    EXPECT_EQ(puff->interp_state, -1);
    EXPECT_EQ(p_rndindex, 4);  // offset, creation, tics
    EXPECT_EQ(StateNumber(puff), mobjinfo[37].spawn_state);

    // A hit at melee range starts the puff in a later state. SetUp puts attackrange back to 0 for
    // the next test.
    attackrange = MELEERANGE;
    P_SpawnPuffSafe(100 * U, 100 * U, 40 * U, 0);
    EXPECT_EQ(StateNumber(reinterpret_cast<const mobj_t *>(thinkercap.prev)), 95);

    // The safe form never touches the simulation stream.
    M_ClearRandom();
    P_SpawnPuffSafe(100 * U, 100 * U, 40 * U, 1);
    EXPECT_EQ(p_rndindex, 0);
    // The four draws are the same in number as in the normal form, but all come from the cosmetic
    // stream.
    EXPECT_EQ(mk_rndindex, 4);
}

TEST_F(MobjEffects, BloodSizeFollowsTheDamage)
{
    mobj_t *victim = Spawn();
    victim->flags |= MF_SHADOW;
    const struct
    {
        int32_t damage, state;
    } cases[] = {{20, mobjinfo[38].spawn_state}, {12, 91}, {9, 91}, {8, 92}, {1, 92}};
    // The damages sit on the borders: 9 and 12 both give state 91, 8 falls to state 92, and 20 is
    // above the range and keeps the normal spawn state.
    for (const auto &c : cases)
    {
        M_ClearRandom();
        P_SpawnBloodSplat(100 * U, 100 * U, 30 * U, c.damage, victim);
        const auto *blood = reinterpret_cast<const mobj_t *>(thinkercap.prev);
        EXPECT_EQ(blood->type, 38);
        EXPECT_EQ(StateNumber(blood), c.state) << "damage " << c.damage;
        EXPECT_EQ(blood->target, victim);
        EXPECT_EQ(blood->mom_z, 2 * FRACUNIT);
        EXPECT_EQ(blood->z, 30 * U + (rndtable[1] - rndtable[2]) * (1 << 10));
        // The victim has MF_SHADOW, but its blood takes the flag over only at setting 2, which is
        // tried after the loop.
        EXPECT_EQ(blood->flags & MF_SHADOW, 0);
    }

    vis_colored_blood = 2;
    P_SpawnBloodSplat(100 * U, 100 * U, 30 * U, 20, victim);
    EXPECT_NE(reinterpret_cast<const mobj_t *>(thinkercap.prev)->flags & MF_SHADOW, 0);
}

// ---- Player bodies ----

using MobjPlayers = Mobj;

TEST_F(MobjPlayers, BodyAtTheStartWithTheRecordReset)
{
    playeringame[1] = 1;
    player_t *p = &players[1];
    p->health = 77;
    p->damage_count = 30;
    p->bonus_count = 4;
    p->refire_count = 2;
    p->extra_light = 1;
    p->view_height = 3;
    p->cheat_flags = CF_NOCLIP;

    // The fourth field is the player number counted from 1, so 2 means players[1]. That player's
    // colour translation is therefore 1.
    const mapthing_t start = {64, -32, 90, 2, 7};
    P_SpawnPlayer(&start);
    mobj_t *body = p->mobj;
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->type, 0);
    EXPECT_EQ(body->x, 64 * U);
    EXPECT_EQ(body->y, -32 * U);
    EXPECT_EQ(body->z, 0);
    EXPECT_EQ(body->player, p);
    // The player was not waiting to be reborn, so the health in the record carries over to the new
    // body.
    EXPECT_EQ(body->health, 77);
    EXPECT_EQ(body->angle, ANG90);
    EXPECT_EQ(body->flags & MF_TRANSLATIONMASK, 1 << MF_TRANSSHIFT);
    EXPECT_NE(body->flags & MF_NOCLIP, 0);
    EXPECT_EQ(p->player_state, PST_LIVE);
    EXPECT_EQ(p->view_height, VIEWHEIGHT);
    EXPECT_EQ(p->damage_count | p->bonus_count | p->refire_count | p->extra_light, 0);
    EXPECT_EQ(p->weapon_sound_origin, body);
    EXPECT_EQ(p->cards[0], 0);

    // Negative angles truncate toward zero; deathmatch hands out every key;
    // full-length sounds move weapon sounds to the player's muzzle.
    deathmatch = 1;
    aud_full_sounds = 1;
    const mapthing_t second = {0, 0, -50, 2, 7};
    P_SpawnPlayer(&second);
    // -50 / 45 truncates to -1, which is 45 degrees below 0 as a wrapped angle. Rounding down
    // would give -2 and face the body another 45 degrees away.
    EXPECT_EQ(p->mobj->angle, 0u - ANG45);
    for (int32_t card : p->cards)
    {
        EXPECT_EQ(card, 1);
    }
    EXPECT_EQ(p->weapon_sound_origin, reinterpret_cast<mobj_t *>(&muzzles[1]));
}

TEST_F(MobjPlayers, AbsentPlayersGetNoBodyAndRebornOnesAFreshLife)
{
    const mapthing_t start = {64, 64, 0, 1, 7};
    P_SpawnPlayer(&start);
    // Player number 0 would mean index -1 in the players array, so such a start has to be ignored.
    const mapthing_t none = {64, 64, 0, 0, 7};
    P_SpawnPlayer(&none);
    EXPECT_EQ(ThinkerCount(), 0);

    playeringame[0] = 1;
    player_t *p = &players[0];
    // Being reborn resets health, ammo and weapons to the starting values, while frags and the
    // kill count have to survive.
    p->player_state = PST_REBORN;
    p->health = 3;
    p->frags[2] = 5;
    p->kill_count = 11;
    p->ammo[1] = 40;
    p->weapons_owned[4] = 1;
    P_SpawnPlayer(&start);
    EXPECT_EQ(p->health, deh_initial_health);
    EXPECT_EQ(p->mobj->health, deh_initial_health);
    EXPECT_EQ(p->frags[2], 5);
    EXPECT_EQ(p->kill_count, 11);
    EXPECT_EQ(p->ammo[0], deh_initial_bullets);
    EXPECT_EQ(p->ammo[1], 0);
    EXPECT_EQ(p->weapons_owned[4], 0);
    EXPECT_EQ(p->weapons_owned[1], 1);
    EXPECT_EQ(p->ready_weapon, 1);
    // The attack button counts as held, so a player who is still pressing it does not fire at
    // once.
    EXPECT_EQ(p->attack_held, 1);
    EXPECT_EQ(p->max_ammo[2], maxammo[2]);
    EXPECT_EQ(p->mobj->flags & MF_TRANSLATIONMASK, 0);
}

TEST_F(MobjPlayers, SkipToTheNextLevelEndsAtTheSpawn)
{
    playeringame[0] = 1;
    const mapthing_t start = {64, 64, 0, 1, 7};
    for (int timing : {0, 1})
    {
        demo_gotonextlvl = 1;
        nodrawers = 1;
        singletics = 1;
        timingdemo = timing;
        P_SpawnPlayer(&start);
        EXPECT_EQ(demo_gotonextlvl, 0);
        EXPECT_EQ(nodrawers, 0);
        // Single-tic running is set to the value of timingdemo and not simply cleared, because a
        // timed demo still needs it after the skip.
        EXPECT_EQ(singletics, timing);
    }
    timingdemo = 0;
    singletics = 0;
}

// ---- Editor numbers ----

using MobjEditorNumbers = Mobj;

TEST_F(MobjEditorNumbers, LookupAndTheHighestRowWins)
{
    EXPECT_EQ(P_FindZarnedNum(3004), 1);
    EXPECT_EQ(P_FindZarnedNum(2035), 30);
    EXPECT_EQ(P_FindZarnedNum(14164), 144);
    EXPECT_EQ(P_FindZarnedNum(1), NUMMOBJTYPES);
    // Unplaced rows hold -1, which has the same bits as this number. A plain comparison would
    // return such a row, so the value has to be refused and the result is the number of types,
    // meaning not found.
    EXPECT_EQ(P_FindZarnedNum(0xFFFFFFFFu), NUMMOBJTYPES);  // -1 marks "never placed"

    // A patched number is seen at once, even after lookups were made.
    mobjinfo[TEST_TYPE].editor_number = 3004;
    // Rows 1 and 200 now share the number 3004, and the higher row is the one returned.
    EXPECT_EQ(P_FindZarnedNum(3004), TEST_TYPE);
    mobjinfo[TEST_TYPE].editor_number = -1;
    EXPECT_EQ(P_FindZarnedNum(3004), 1);
}

// ---- World checksum ----

TEST_F(Mobj, WorldChecksumSeesEveryTrackedValue)
{
    mobj_t *a = Spawn(100 * U, 100 * U);
    Spawn(200 * U, 100 * U);
    const uint64_t base = WorldChecksum();
    // A second call with nothing changed must give the same sum. Otherwise the differences below
    // would prove nothing.
    EXPECT_EQ(WorldChecksum(), base);

    // Makes one change and compares the new sum with the first one. It does not undo the change,
    // so the caller has to put the object back before trying the next.
    auto changed = [&](auto mutate) {
        mutate();
        const uint64_t sum = WorldChecksum();
        return sum != base;
    };
    // A copy of the whole object, links included. Assigning it back is enough because nothing is
    // linked or unlinked in between.
    mobj_t saved = *a;
    EXPECT_TRUE(changed([&] { a->x += 1; }));
    *a = saved;
    EXPECT_TRUE(changed([&] { a->mom_z = 1; }));
    *a = saved;
    EXPECT_TRUE(changed([&] { a->angle = 1; }));
    *a = saved;
    EXPECT_TRUE(changed([&] { a->health = 3; }));
    *a = saved;
    EXPECT_TRUE(changed([&] { a->state = &states[BASE + 1]; }));
    *a = saved;
    const int index = p_rndindex;
    EXPECT_TRUE(changed([&] { P_Random(); }));
    p_rndindex = index;
    // With the random index back in place the sum is the first one again, which shows that every
    // change above was fully undone.
    EXPECT_EQ(WorldChecksum(), base);
}

}  // namespace
