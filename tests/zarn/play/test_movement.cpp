// Movement and collision and the object thinker, on levels built from a
// grid: objects placed by hand walk, split fast moves, slide along walls,
// step up 24 units and not more, keep off drops, fall and land, are
// blocked by solid things, are hit by missiles and skulls, teleport, get
// crushed, bob, slide off ledges and respawn; positions after N tics are
// checked against values worked out by hand.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "d_iwad.h"
#include "g_game.h"
#include "grid_level.h"
#include "info.h"
#include "m_random.h"
#include "p_local.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "r_data.h"
#include "r_main.h"
#include "test_args.h"

namespace
{

constexpr fixed_t U = FRACUNIT;
constexpr int32_t TEST_TYPE = 200;   // a type row the game leaves free
constexpr int32_t TEST_STATE = 3000; // a state row the game leaves free

// Two rooms of 256 x 256 units side by side, cells of 64 units: A (sector
// 0) from x 0 to 256 and B (sector 1) from 256 to 512, both floor 0 and
// ceiling 128, joined by the two-sided lines at x = 256. Tests change B's
// heights.
class Movement : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        saved_type_ = mobjinfo[TEST_TYPE];
        saved_state_ = states[TEST_STATE];
        states[TEST_STATE] = state_t{1, 0, -1, nullptr, TEST_STATE, 0, 0};
        Type(MF_SOLID | MF_SHOOTABLE, 16, 56);

        M_ClearRandom();
        leveltime = 0;
        gameversion = version_zarn_1_9;
        gamemap = 1;

        level_.Room(0, 0, 4, 4, 0, 128);
        level_.Room(4, 0, 8, 4, 0, 128);
        level_.Install();
    }

    void TearDown() override
    {
        mobjinfo[TEST_TYPE] = saved_type_;
        states[TEST_STATE] = saved_state_;
        laststate = -1;
        gameversion = version_zarn_1_9;
        gamemap = 1;
        leveltime = 0;
        respawnmonsters = 0;
        deh_species_infighting = 0;
        phys_torque = 0;
        phys_floating_powerups = 0;
        demoplayback = 0;
        skyflatnum = 0;
        for (player_t &p : players)
        {
            p = player_t{};
        }
    }

    // The test type: a state that lasts forever and runs no action.
    static void Type(int32_t flags, int32_t radius, int32_t height)
    {
        mobjinfo_t &t = mobjinfo[TEST_TYPE];
        t = mobjinfo_t{};
        t.editor_number = -1;
        t.spawn_state = TEST_STATE;
        t.death_state = TEST_STATE;
        t.spawn_health = 100;
        t.radius = radius * U;
        t.height = height * U;
        t.flags = flags;
        t.damage = 3;
        t.mass = 100;
        t.dropped_item = -1;
    }

    static mobj_t *Spawn(double x, double y, fixed_t z = ONFLOORZ, int32_t type = TEST_TYPE)
    {
        return P_SpawnMobj(static_cast<fixed_t>(x * U), static_cast<fixed_t>(y * U), z, type);
    }

    // Makes the object player 1's body.
    static mobj_t *PlayerBody(mobj_t *mo)
    {
        mo->player = &players[0];
        players[0].mobj = mo;
        players[0].view_height = VIEWHEIGHT;
        return mo;
    }

    static void Think(mobj_t *mo, int tics = 1)
    {
        for (int i = 0; i < tics && !P_ThinkerRemoved(&mo->thinker); ++i)
        {
            P_MobjThinker(&mo->thinker);
        }
    }

    static int32_t StateOf(const mobj_t *mo) { return static_cast<int32_t>(mo->state - states); }

    sector_t *B() { return level_.sector(1); }

    GridLevel level_{8, 4};
    mobjinfo_t saved_type_;
    state_t saved_state_;
};

// ---- Walking, splitting, friction ----

TEST_F(Movement, WalkSlowsByFrictionEveryTic)
{
    mobj_t *mo = Spawn(32, 32);
    mo->mom_x = 8 * U;

    // Move first, then friction (x 29/32).
    const struct
    {
        fixed_t x, mom_x;
    } expected[] = {
        {32 * U + 0x80000, 0x74000},
        {32 * U + 0xF4000, 0x69200},
        {32 * U + 0x15D200, 0x5F450},
        {32 * U + 0x1BC650, 0x56568},
    };
    for (const auto &e : expected)
    {
        Think(mo);
        EXPECT_EQ(mo->x, e.x);
        EXPECT_EQ(mo->mom_x, e.mom_x);
    }

    // Below 1/16 unit per tic it stops.
    mo->mom_x = 0xFFF;
    mo->mom_y = -0xFFF;
    Think(mo);
    EXPECT_EQ(mo->mom_x, 0);
    EXPECT_EQ(mo->mom_y, 0);
}

TEST_F(Movement, FastMovesSplitOnlyForPositiveMomentum)
{
    // B closed: the two-sided lines at x = 256 block like a wall.
    B()->ceiling_height = 0;

    // +20 units: two halves of 10; the second one is blocked.
    mobj_t *east = Spawn(225, 32);
    east->mom_x = 20 * U;
    Think(east);
    EXPECT_EQ(east->x, 235 * U);
    EXPECT_EQ(east->mom_x, 0);

    // -20 units: one step of -20, blocked by the outer wall at once.
    mobj_t *west = Spawn(31, 160);
    west->mom_x = -20 * U;
    Think(west);
    EXPECT_EQ(west->x, 31 * U);

    // Momentum above 30 units is cut to 30.
    mobj_t *fast = Spawn(32, 96);
    fast->mom_x = 50 * U;
    Think(fast);
    EXPECT_EQ(fast->x, 62 * U);
}

TEST_F(Movement, PlayerComingToRestStopsRunning)
{
    mobj_t *mo = PlayerBody(Spawn(100, 100, ONFLOORZ, MT_PLAYER));
    P_SetMobjState(mo, S_PLAY_RUN2);
    mo->mom_x = 0x800;

    players[0].cmd.forwardmove = 10;  // still pushing: only friction
    Think(mo);
    EXPECT_EQ(StateOf(mo), S_PLAY_RUN2);
    EXPECT_EQ(mo->mom_x, FixedMul(0x800, 0xE800));

    players[0].cmd.forwardmove = 0;
    Think(mo);
    EXPECT_EQ(StateOf(mo), S_PLAY);
    EXPECT_EQ(mo->mom_x, 0);
}

// ---- Steps, drops and openings ----

TEST_F(Movement, StepsDropsAndOpenings)
{
    struct case_t
    {
        const char *what;
        fixed_t b_floor, b_ceiling;
        int32_t flags;
        fixed_t z;
        int32_t moved, floatok;
    };
    const case_t cases[] = {
        {"step of 24 units", 24 * U, 128 * U, 0, 0, 1, 1},
        {"step of 24 units and one", 24 * U + 1, 128 * U, 0, 0, 0, 1},
        // A teleporting object skips the height tests but not the drop.
        {"high step, teleporting", 40 * U, 128 * U, MF_TELEPORT, 0, 0, 1},
        {"high step, teleporting, dropoff", 40 * U, 128 * U, MF_TELEPORT | MF_DROPOFF, 0, 1, 1},
        {"drop of 24 units", -24 * U, 128 * U, 0, 0, 1, 1},
        {"drop of 24 units and one", -24 * U - 1, 128 * U, 0, 0, 0, 1},
        {"drop with DROPOFF", -100 * U, 128 * U, MF_DROPOFF, 0, 1, 1},
        {"drop with FLOAT", -100 * U, 128 * U, MF_FLOAT, 0, 1, 1},
        {"opening exactly as tall", 0, 56 * U, 0, 0, 1, 1},
        {"opening one fraction too low", 0, 56 * U - 1, 0, 0, 0, 0},
        {"fits, but flies too high for it", 0, 70 * U, MF_FLOAT, 20 * U, 0, 1},
        {"no clipping", 100 * U, 100 * U, MF_NOCLIP, 0, 1, 0},
    };
    for (const case_t &c : cases)
    {
        B()->floor_height = c.b_floor;
        B()->ceiling_height = c.b_ceiling;
        mobj_t *mo = Spawn(230, 100, c.z);
        mo->flags |= c.flags;

        // The box reaches 10 units into B.
        EXPECT_EQ(P_TryMove(mo, 250 * U, 100 * U), c.moved) << c.what;
        EXPECT_EQ(floatok, c.floatok) << c.what;
        EXPECT_EQ(mo->x, c.moved ? 250 * U : 230 * U) << c.what;
        if (c.moved && !(c.flags & MF_NOCLIP))
        {
            EXPECT_EQ(mo->floor_z, c.b_floor > 0 ? c.b_floor : 0) << c.what;
            EXPECT_EQ(mo->ceiling_z, c.b_ceiling) << c.what;
        }
        P_RemoveMobj(mo);
    }
}

// ---- Solid things ----

TEST_F(Movement, SolidThingsBlockWithinTheSumOfTheRadii)
{
    struct case_t
    {
        int32_t other_flags;
        fixed_t to_x;
        int32_t moved;
    };
    const case_t cases[] = {
        {MF_SOLID, 108 * U, 1},      // 32 units apart: just touching
        {MF_SOLID, 108 * U + 1, 0},  // one fraction closer
        {MF_SHOOTABLE, 130 * U, 1},  // only missiles stop at these
        {MF_SPECIAL, 130 * U, 1},    // a pickup it cannot pick up
        {0, 130 * U, 1},
    };
    for (const case_t &c : cases)
    {
        mobj_t *mover = Spawn(100, 100);
        mobj_t *other = Spawn(140, 100);
        other->flags = c.other_flags;
        EXPECT_EQ(P_TryMove(mover, c.to_x, 100 * U), c.moved) << c.to_x;
        P_RemoveMobj(mover);
        P_RemoveMobj(other);
    }
}

TEST_F(Movement, ObjectOverlappingAOneSidedLineCannotMoveAway)
{
    // Spawned stuck in the outer wall at x = 0: moving away is refused
    // while the box still overlaps the wall.
    mobj_t *mo = PlayerBody(Spawn(8, 100, ONFLOORZ, MT_PLAYER));
    EXPECT_EQ(P_TryMove(mo, 10 * U, 100 * U), 0);

    for (int tic = 0; tic < 35; ++tic)
    {
        mo->mom_x = 5 * U;
        mo->mom_y = 3 * U;
        Think(mo);
    }
    EXPECT_EQ(mo->x, 8 * U);
    EXPECT_EQ(mo->y, 100 * U);
    EXPECT_EQ(mo->subsector, R_PointInSubsector(mo->x, mo->y));
}

TEST_F(Movement, ObjectFarOutsideTheMapMovesWithoutTouchingTheBlockmap)
{
    mobj_t *mo = Spawn(-5000, -5000);
    mo->mom_x = 3 * U;
    Think(mo, 3);
    EXPECT_GT(mo->x, -5000 * U);
    EXPECT_EQ(mo->block_cell, -1);
    P_RemoveMobj(mo);
}

// ---- Sliding ----

TEST_F(Movement, PlayerSlidesAlongAWall)
{
    B()->ceiling_height = 0;  // closed: x = 256 is a wall
    mobj_t *mo = PlayerBody(Spawn(235, 100, ONFLOORZ, MT_PLAYER));
    mo->mom_x = 10 * U;
    mo->mom_y = 10 * U;
    Think(mo);

    // Up to the wall less 1/32 of the move, then the rest along it.
    EXPECT_EQ(mo->x, 235 * U + 0x4B000);
    EXPECT_EQ(mo->y, 100 * U + 0x4B000 + 5 * U);
    EXPECT_EQ(mo->mom_x, 0);
    EXPECT_EQ(mo->mom_y, FixedMul(5 * U, 0xE800));
    EXPECT_LE(mo->x + mo->radius, 256 * U);
}

TEST_F(Movement, MonsterStopsAtAWall)
{
    B()->ceiling_height = 0;
    mobj_t *mo = Spawn(235, 100);
    mo->mom_x = 10 * U;
    mo->mom_y = 10 * U;
    Think(mo);
    EXPECT_EQ(mo->x, 235 * U);
    EXPECT_EQ(mo->y, 100 * U);
    EXPECT_EQ(mo->mom_x, 0);
    EXPECT_EQ(mo->mom_y, 0);
}

// ---- Falling and landing ----

TEST_F(Movement, FallsWithGravityAndLands)
{
    mobj_t *mo = Spawn(100, 100, 64 * U);
    // From rest the first tic gives 2 units, then one more each tic.
    const int32_t heights[] = {64, 62, 59, 55, 50, 44, 37, 29, 20, 10, 0, 0};
    for (int32_t z : heights)
    {
        Think(mo);
        EXPECT_EQ(mo->z, z * U);
    }
    EXPECT_EQ(mo->mom_z, 0);
}

TEST_F(Movement, HardLandingDipsThePlayersView)
{
    mobj_t *mo = PlayerBody(Spawn(100, 100, 64 * U, MT_PLAYER));
    Think(mo, 11);
    EXPECT_EQ(mo->z, 0);
    EXPECT_EQ(players[0].landing_dip_start, (-11 * U) >> 2);
    EXPECT_EQ(players[0].delta_view_height, (-11 * U) >> 3);
}

TEST_F(Movement, PlayerSteppingUpLowersTheView)
{
    mobj_t *mo = PlayerBody(Spawn(100, 100, ONFLOORZ, MT_PLAYER));
    mo->floor_z = 16 * U;  // a step up just taken
    Think(mo);
    EXPECT_EQ(mo->z, 16 * U);
    EXPECT_EQ(players[0].view_height, VIEWHEIGHT - 16 * U);
    EXPECT_EQ(players[0].delta_view_height, (16 * U) >> 3);
}

TEST_F(Movement, ChargingSkullLandsByVersion)
{
    struct case_t
    {
        gameversion_t version;
        fixed_t mom_z;
    };
    const case_t cases[] = {
        {version_sovrane, 5 * U},  // bounces back up
        {version_zolt, 0},         // lands
    };
    for (const case_t &c : cases)
    {
        gameversion = c.version;
        Type(MF_SKULLFLY | MF_NOGRAVITY | MF_FLOAT, 16, 56);
        mobj_t *mo = Spawn(100, 100, 3 * U);
        mo->mom_x = 1 * U;
        mo->mom_z = -5 * U;
        Think(mo);
        EXPECT_EQ(mo->z, 0) << c.version;
        EXPECT_EQ(mo->mom_z, c.mom_z) << c.version;
        P_RemoveMobj(mo);
    }
}

TEST_F(Movement, SkullAtRestStopsCharging)
{
    Type(MF_SKULLFLY | MF_NOGRAVITY, 16, 56);
    mobj_t *mo = Spawn(100, 100);
    mo->mom_z = 2 * U;
    mo->z = 10 * U;
    Think(mo);
    EXPECT_FALSE(mo->flags & MF_SKULLFLY);
    EXPECT_EQ(StateOf(mo), TEST_STATE);
}

// ---- Missiles ----

TEST_F(Movement, BouncingMissileNeverExplodes)
{
    Type(MF_MISSILE | MF_BOUNCES | MF_NOGRAVITY, 6, 8);
    mobj_t *low = Spawn(100, 100, 2 * U);
    low->mom_z = -5 * U;
    Think(low);
    EXPECT_EQ(low->z, 0);
    EXPECT_EQ(low->mom_z, 5 * U);
    EXPECT_TRUE(low->flags & MF_MISSILE);

    mobj_t *high = Spawn(100, 100, 118 * U);
    high->mom_z = 5 * U;
    Think(high);
    EXPECT_EQ(high->z, 120 * U);
    EXPECT_EQ(high->mom_z, -5 * U);
    EXPECT_TRUE(high->flags & MF_MISSILE);
}

TEST_F(Movement, MissileExplodesOnTheFloor)
{
    Type(MF_MISSILE | MF_NOGRAVITY, 6, 8);
    mobj_t *mo = Spawn(100, 100, 2 * U);
    mo->mom_z = -5 * U;
    Think(mo);
    EXPECT_EQ(mo->z, 0);
    EXPECT_FALSE(mo->flags & MF_MISSILE);
    EXPECT_TRUE(mo->flags & MF_TRANSLUCENT);
}

TEST_F(Movement, MissileIntoTheSkyVanishesAboveItAndExplodesBelow)
{
    constexpr int16_t SKY = 7;
    skyflatnum = SKY;
    B()->ceiling_height = 24 * U;

    struct case_t
    {
        int16_t ceiling_pic;
        fixed_t z;
        bool removed;
        int draws;  // simulation draws of the explosion
    };
    const case_t cases[] = {
        {SKY, 40 * U, true, 0},
        {SKY, 20 * U, false, 0},  // the cosmetic form
        {0, 20 * U, false, 1},
    };
    for (const case_t &c : cases)
    {
        B()->ceiling_pic = c.ceiling_pic;
        Type(MF_MISSILE | MF_NOGRAVITY | MF_DROPOFF, 6, 8);
        mobj_t *mo = Spawn(240, 32, c.z);
        mo->mom_x = 12 * U;
        const int before = p_rndindex;
        P_MobjThinker(&mo->thinker);
        EXPECT_EQ(P_ThinkerRemoved(&mo->thinker), c.removed) << c.z;
        EXPECT_EQ((p_rndindex - before) & 255, c.draws) << c.z;
        if (!c.removed)
        {
            EXPECT_FALSE(mo->flags & MF_MISSILE);
            EXPECT_EQ(mo->mom_x, 0);
            P_RemoveMobj(mo);
        }
    }
}

TEST_F(Movement, MissilesHitOtherKindsAndPassTheirOwn)
{
    struct case_t
    {
        const char *what;
        int32_t shooter_type, victim_type;
        int32_t infighting;
        bool hurt;
        bool passes;  // the move goes through
    };
    const case_t cases[] = {
        {"another kind is hit", MT_TROOP, MT_SERGEANT, 0, true, false},
        {"own kind stops it unhurt", MT_TROOP, MT_TROOP, 0, false, false},
        {"two kinds of one family", MT_BRUISER, MT_KNIGHT, 0, false, false},
        {"the same, the other way", MT_KNIGHT, MT_BRUISER, 0, false, false},
        {"own kind with infighting", MT_TROOP, MT_TROOP, 1, true, false},
        {"players hurt players", MT_PLAYER, MT_PLAYER, 0, true, false},
    };
    for (const case_t &c : cases)
    {
        deh_species_infighting = c.infighting;
        mobj_t *shooter = Spawn(32, 200, ONFLOORZ, c.shooter_type);
        mobj_t *victim = Spawn(100, 100, ONFLOORZ, c.victim_type);
        victim->health = 1000;
        Type(MF_MISSILE | MF_NOGRAVITY | MF_DROPOFF, 6, 8);
        mobj_t *missile = Spawn(70, 100, 20 * U);
        missile->target = shooter;

        EXPECT_EQ(P_TryMove(missile, 90 * U, 100 * U), c.passes) << c.what;
        EXPECT_EQ(victim->health < 1000, c.hurt) << c.what;

        // Its own shooter never stops it (away from the victim, which may
        // have stepped toward the shooter when it was hurt).
        ASSERT_EQ(P_TryMove(shooter, 200 * U, 30 * U), 1) << c.what;
        EXPECT_EQ(P_TryMove(missile, 200 * U, 30 * U), 1) << c.what;

        for (mobj_t *mo : {shooter, victim, missile})
        {
            if (!P_ThinkerRemoved(&mo->thinker))
            {
                P_RemoveMobj(mo);
            }
        }
    }
}

TEST_F(Movement, MissileLinkedInTheBlockmapIsRelinkedFromItsOldCell)
{
    // A patched missile that lives in the blockmap, moved half a step into
    // the next cell by the spawn check before it is relinked.
    Type(MF_MISSILE | MF_NOGRAVITY | MF_DROPOFF, 6, 8);
    mobj_t *m = Spawn(115, 32, 20 * U);
    const int32_t old_cell = m->block_cell;
    m->mom_x = 20 * U;
    P_CheckMissileSpawn(m);
    ASSERT_NE(m->block_cell, old_cell);

    auto list = [](int32_t cell) {
        std::vector<mobj_t *> found;
        mobj_t *prev = nullptr;
        for (mobj_t *mo = blocklinks[cell]; mo != nullptr; mo = mo->block_next)
        {
            EXPECT_EQ(mo->block_prev, prev);
            found.push_back(mo);
            prev = mo;
        }
        return found;
    };
    EXPECT_TRUE(list(old_cell).empty());
    EXPECT_EQ(list(m->block_cell), std::vector<mobj_t *>{m});
}

TEST_F(Movement, MissileThatBurstsOnLaunchLeavesItsCell)
{
    // The half step takes the patched missile out through the east wall
    // and out of its cell; it bursts there and is removed before any
    // relink, so its cell must still lose it.
    Type(MF_MISSILE | MF_NOGRAVITY | MF_DROPOFF, 6, 8);
    mobj_t *m = Spawn(505, 32, 20 * U);
    const int32_t old_cell = m->block_cell;
    ASSERT_GE(old_cell, 0);
    ASSERT_EQ(blocklinks[old_cell], m);
    m->mom_x = 20 * U;
    P_CheckMissileSpawn(m);
    ASSERT_NE(m->x >> 23, 505 >> 7) << "the half step left the cell";
    P_RemoveMobj(m);
    EXPECT_EQ(blocklinks[old_cell], nullptr);
}

TEST_F(Movement, MissilePassesOverAndUnder)
{
    mobj_t *victim = Spawn(100, 100);  // 56 tall
    victim->health = 1000;
    Type(MF_MISSILE | MF_NOGRAVITY | MF_DROPOFF, 6, 8);
    mobj_t *over = Spawn(70, 100, 57 * U);
    EXPECT_EQ(P_TryMove(over, 100 * U, 100 * U), 1);
    mobj_t *touching = Spawn(70, 100, 56 * U);
    EXPECT_EQ(P_TryMove(touching, 100 * U, 100 * U), 0);
    EXPECT_LT(victim->health, 1000);
}

TEST_F(Movement, ChargingSkullStopsAtWhatItHits)
{
    mobj_t *victim = Spawn(100, 100);
    victim->health = 1000;
    Type(MF_SKULLFLY | MF_NOGRAVITY | MF_FLOAT, 16, 56);
    mobj_t *skull = Spawn(60, 100, 0);
    skull->mom_x = 20 * U;
    skull->mom_z = 1 * U;

    EXPECT_EQ(P_TryMove(skull, 75 * U, 100 * U), 0);
    EXPECT_LT(victim->health, 1000);
    EXPECT_FALSE(skull->flags & MF_SKULLFLY);
    EXPECT_EQ(skull->mom_x, 0);
    EXPECT_EQ(skull->mom_z, 0);
    EXPECT_EQ(StateOf(skull), TEST_STATE);
}

// ---- Teleporting ----

TEST_F(Movement, TeleportStompsForPlayersOnly)
{
    struct case_t
    {
        bool player;
        int32_t map;
        int32_t placed;
    };
    const case_t cases[] = {
        {true, 1, 1},
        {false, 1, 0},
        {false, 30, 1},
    };
    for (const case_t &c : cases)
    {
        gamemap = c.map;
        mobj_t *standing = Spawn(200, 200);
        standing->health = 100;
        mobj_t *mover = c.player ? PlayerBody(Spawn(32, 32, ONFLOORZ, MT_PLAYER)) : Spawn(32, 32);
        mover->interp_state = 1;

        EXPECT_EQ(P_TeleportMove(mover, 210 * U, 200 * U), c.placed) << c.player << c.map;
        EXPECT_EQ(mover->x, c.placed ? 210 * U : 32 * U);
        EXPECT_EQ(standing->health <= 0, c.placed == 1) << c.player << c.map;
        if (c.placed)
        {
            EXPECT_EQ(mover->interp_state, 0);
            EXPECT_EQ(mover->subsector, R_PointInSubsector(210 * U, 200 * U));
        }
        for (mobj_t *mo : {standing, mover})
        {
            if (!P_ThinkerRemoved(&mo->thinker))
            {
                P_RemoveMobj(mo);
            }
        }
        players[0] = player_t{};
    }
}

// ---- Sector height changes ----

TEST_F(Movement, ChangeSectorRefitsCrushesAndGibs)
{
    // Things in B; its ceiling comes down to 20.
    mobj_t *corpse = Spawn(300, 40);
    corpse->health = 0;
    corpse->flags = MF_SOLID | MF_CORPSE | MF_NOBLOOD;
    mobj_t *dropped = Spawn(300, 100);
    dropped->flags = MF_SPECIAL | MF_DROPPED;
    mobj_t *lamp = Spawn(300, 160);
    lamp->flags = MF_SOLID;
    mobj_t *monster = Spawn(400, 100);
    mobj_t *small = Spawn(460, 200);
    small->height = 16 * U;

    B()->ceiling_height = 20 * U;
    leveltime = 4;  // a crushing tic
    const int32_t health = monster->health;
    EXPECT_EQ(P_ChangeSector(B(), 1), 1);

    EXPECT_EQ(StateOf(corpse), S_GIBS);
    EXPECT_EQ(corpse->sprite, 138);  // no blood: no gibs to show
    EXPECT_EQ(corpse->radius, 0);
    EXPECT_EQ(corpse->height, 0);
    EXPECT_FALSE(corpse->flags & MF_SOLID);
    EXPECT_EQ(corpse->target, corpse);

    EXPECT_TRUE(P_ThinkerRemoved(&dropped->thinker));
    EXPECT_FALSE(P_ThinkerRemoved(&lamp->thinker));
    EXPECT_EQ(monster->health, health - 10);
    EXPECT_EQ(small->z, 0);
    EXPECT_EQ(small->ceiling_z, 20 * U);

    // Blood from the crushed monster, thrown at random.
    mobj_t *blood = nullptr;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        auto *mo = reinterpret_cast<mobj_t *>(t);
        if (t->think_fn == P_MobjThinker && mo->type == MT_BLOOD)
        {
            blood = mo;
        }
    }
    ASSERT_NE(blood, nullptr);
    EXPECT_EQ(blood->target, monster);
    EXPECT_EQ(blood->z, 28 * U);
    EXPECT_EQ(blood->mom_x % (1 << 12), 0);
    EXPECT_EQ(blood->mom_y % (1 << 12), 0);

    // Between crushing tics nothing is hurt, but it still does not fit.
    leveltime = 5;
    const int32_t after = monster->health;
    EXPECT_EQ(P_ChangeSector(B(), 1), 1);
    EXPECT_EQ(monster->health, after);
    // Without crush nothing is hurt either.
    leveltime = 8;
    EXPECT_EQ(P_ChangeSector(B(), 0), 1);
    EXPECT_EQ(monster->health, after);
}

TEST_F(Movement, ChangeSectorKeepsObjectsOnTheFloorAndUnderTheCeiling)
{
    mobj_t *standing = Spawn(300, 100);
    mobj_t *hanging = Spawn(400, 100, 60 * U);
    hanging->flags |= MF_NOGRAVITY;

    B()->floor_height = 8 * U;
    B()->ceiling_height = 100 * U;
    EXPECT_EQ(P_ChangeSector(B(), 0), 0);
    EXPECT_EQ(standing->z, 8 * U);
    EXPECT_EQ(standing->floor_z, 8 * U);
    EXPECT_EQ(hanging->z, 44 * U);  // pushed down under the ceiling
}

TEST_F(Movement, CrushedCorpseKeepsSolidInTheOldestVersion)
{
    gameversion = version_zarn_1_2;
    mobj_t *corpse = Spawn(300, 40);
    corpse->health = 0;
    corpse->flags = MF_SOLID | MF_CORPSE;
    B()->ceiling_height = 10 * U;
    P_ChangeSector(B(), 0);
    EXPECT_EQ(StateOf(corpse), S_GIBS);
    EXPECT_TRUE(corpse->flags & MF_SOLID);
    EXPECT_NE(corpse->sprite, 138);
}

// ---- Floating power-ups and corpses sliding off ledges ----

TEST_F(Movement, FloatingPowerUpsBob)
{
    EXPECT_EQ(FloatBobOffsetsS[16], 0x2AAAA);
    EXPECT_EQ(FloatBobOffsetsM[16], 0x3FFFF);
    EXPECT_EQ(FloatBobOffsetsB[16], 0x7FFFF);
    EXPECT_EQ(FloatBobOffsetsS[48], -0x2AAAA);
    EXPECT_EQ(FloatBobOffsetsM[48], -0x40000);
    EXPECT_EQ(FloatBobOffsetsB[48], -0x80000);

    mobj_t *sphere = Spawn(100, 100, ONFLOORZ, MT_MEGA);
    sphere->bob_phase = 79;  // wraps to 15
    phys_floating_powerups = 2;
    Think(sphere);
    EXPECT_EQ(sphere->bob_z, FloatBobOffsetsM[15]);
    EXPECT_EQ(sphere->bob_phase, 80);
    EXPECT_EQ(sphere->z, 0);  // only what is drawn moves

    phys_floating_powerups = 0;
    Think(sphere);
    EXPECT_EQ(sphere->bob_phase, 80);
}

TEST_F(Movement, CorpseSlidesOffALedge)
{
    B()->floor_height = 32 * U;
    Type(MF_CORPSE | MF_DROPOFF, 20, 16);
    mobj_t *corpse = Spawn(262, 100, 32 * U);  // centre over B, box over A
    corpse->x = 250 * U;
    P_UnsetThingPosition(corpse);
    P_SetThingPosition(corpse);
    corpse->floor_z = 32 * U;
    corpse->torque_tics = 525;

    // Off without the setting, and in recorded games.
    Think(corpse);
    EXPECT_EQ(corpse->mom_x, 0);
    phys_torque = 1;
    demoplayback = 1;
    Think(corpse);
    EXPECT_EQ(corpse->mom_x, 0);
    demoplayback = 0;

    // Pushed toward the lower side, 0.375 units per tic.
    Think(corpse);
    EXPECT_EQ(corpse->mom_x, -0x6000);
    EXPECT_EQ(corpse->mom_y, 0);
    EXPECT_TRUE(corpse->int_flags & MIF_FALLING);
    EXPECT_EQ(corpse->torque_gear, 1);
    EXPECT_EQ(corpse->torque_tics, 524);

    // Moving over the edge, friction does not stop it.
    Think(corpse);
    EXPECT_LT(corpse->x, 250 * U);
    EXPECT_LT(corpse->mom_x, -0x4000);
}

// ---- Respawning monsters ----

TEST_F(Movement, DeadMonsterRespawnsOnlyOnEvery32ndTicAfter420)
{
    Type(MF_CORPSE | MF_COUNTKILL, 20, 56);
    mobj_t *body = Spawn(400, 200);
    body->spawn_point = {100, 60, 90, 3004, MTF_AMBUSH};
    respawnmonsters = 1;

    // The next simulation draw will let it come back.
    int start = 0;
    while (rndtable[(start + 1) & 255] > 4)
    {
        ++start;
    }
    p_rndindex = start;

    int32_t tic = 0;
    for (; tic < 448; ++tic)
    {
        leveltime = tic;
        Think(body);
        ASSERT_EQ(p_rndindex, start) << tic;
    }
    EXPECT_EQ(body->move_count, 448);

    leveltime = tic;
    Think(body);
    EXPECT_TRUE(P_ThinkerRemoved(&body->thinker));
    // The decision, then the last look of the two fogs and the monster.
    EXPECT_EQ((p_rndindex - start) & 255, 4);

    std::vector<mobj_t *> fogs;
    mobj_t *back = nullptr;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        auto *mo = reinterpret_cast<mobj_t *>(t);
        if (t->think_fn != P_MobjThinker)
        {
            continue;
        }
        if (mo->type == MT_TFOG)
        {
            fogs.push_back(mo);
        }
        else if (mo->type == TEST_TYPE)
        {
            back = mo;
        }
    }
    ASSERT_EQ(fogs.size(), 2u);
    EXPECT_EQ(fogs[0]->x, 400 * U);
    EXPECT_EQ(fogs[1]->x, 100 * U);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->x, 100 * U);
    EXPECT_EQ(back->y, 60 * U);
    EXPECT_EQ(back->angle, ANG90);
    EXPECT_TRUE(back->flags & MF_AMBUSH);
    EXPECT_EQ(back->reaction_time, 18);
    EXPECT_EQ(back->spawn_point.type, 3004);
}

TEST_F(Movement, RespawnWaitsWhileTheSpotIsTaken)
{
    Type(MF_CORPSE | MF_COUNTKILL, 20, 56);
    mobj_t *body = Spawn(400, 200);
    body->spawn_point = {100, 60, 0, 3004, 0};
    body->move_count = 500;
    respawnmonsters = 1;
    Type(MF_SOLID, 20, 56);
    Spawn(100, 60);

    int start = 0;
    while (rndtable[(start + 1) & 255] > 4)
    {
        ++start;
    }
    p_rndindex = start;
    leveltime = 32;
    Think(body);
    EXPECT_FALSE(P_ThinkerRemoved(&body->thinker));
    EXPECT_EQ((p_rndindex - start) & 255, 1);
}

// ---- Crossing special lines ----

TEST(CrossingLines, TwoLinesCrossedInOneMoveTriggerLastTouchedFirst)
{
    // Columns of 8 units, each its own sector; the two lines at x = 88
    // and x = 96 in row 5 set the lights of sector 0 to 255 and to 35.
    GridLevel level(20, 10, 8);
    for (int c = 0; c < 20; ++c)
    {
        level.Room(c, 0, c + 1, 10, 0, 128);
    }
    level.Install();
    level.sector(0)->tag = 7;
    line_t *first = level.EdgeLine(10, 5, GridLevel::EAST);
    line_t *second = level.EdgeLine(11, 5, GridLevel::EAST);
    ASSERT_EQ(first->v1->x, 88 * U);
    ASSERT_EQ(second->v1->x, 96 * U);
    first->special = 13;
    first->tag = 7;
    second->special = 35;
    second->tag = 7;

    mobj_t *mo = P_SpawnMobj(80 * U, 44 * U, ONFLOORZ, MT_PLAYER);
    mo->player = &players[0];
    players[0].mobj = mo;
    ASSERT_EQ(P_TryMove(mo, 100 * U, 44 * U), 1);

    // The line at 96 was touched after the one at 88, so it ran first and
    // the one at 88 had the last word.
    EXPECT_EQ(level.sector(0)->light_level, 255);
    EXPECT_EQ(first->special, 0);
    EXPECT_EQ(second->special, 0);
    players[0] = player_t{};
}

// ---- Touched special lines and their overflow ----

// Columns of 16 units, each its own sector, so that a large box touches
// many two-sided lines; every line has a special.
class SpecialLines : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        for (int c = 0; c < 12; ++c)
        {
            level_.Room(c, 0, c + 1, 12, 0, 128);
        }
        level_.Install();
        for (int i = 0; i < level_.num_lines(); ++i)
        {
            level_.line(i)->special = 1;
        }
        saved_type_ = mobjinfo[TEST_TYPE];
        mobjinfo[TEST_TYPE] = mobjinfo_t{};
        mobjinfo[TEST_TYPE].spawn_state = S_PLAY;
        mobjinfo[TEST_TYPE].radius = 40 * U;
        mobjinfo[TEST_TYPE].height = 56 * U;
    }

    void TearDown() override { mobjinfo[TEST_TYPE] = saved_type_; }

    GridLevel level_{12, 12, 16};
    mobjinfo_t saved_type_;
};

TEST_F(SpecialLines, FewLinesAreListedWithoutOverflow)
{
    mobj_t *mo = P_SpawnMobj(40 * U, 100 * U, ONFLOORZ, TEST_TYPE);
    mo->radius = 10 * U;  // crosses x = 32 and x = 48 in two rows each
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(P_CheckPosition(mo, 40 * U, 100 * U), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(numspechit, 4);
    for (int i = 0; i < numspechit; ++i)
    {
        EXPECT_TRUE(spechit[i]->v1->x == 32 * U || spechit[i]->v1->x == 48 * U);
    }
}

// The base address is chosen once per run, so each case runs in a new
// process.
struct overflow_case_t
{
    const char *arg;  // value of "-spechit", null for none
    uint32_t base;
};

TEST_F(SpecialLines, OverflowWritesLineAddressesIntoTheBox)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const overflow_case_t cases[] = {
        {nullptr, 0x1C09C98},
        {"0x1000", 0x1000},
        {"0X2A", 0x2A},
        {"010", 8},
        {" 300", 300},
    };
    for (const overflow_case_t &c : cases)
    {
        auto run = [&] {
            if (c.arg != nullptr)
            {
                SetArgs({"test", "-spechit", c.arg});
            }
            else
            {
                SetArgs({"test"});
            }
            mobj_t *mo = P_SpawnMobj(96 * U, 96 * U, ONFLOORZ, TEST_TYPE);
            P_CheckPosition(mo, 96 * U, 96 * U);
            // The 9th line overwrote the top of the box; from then on the
            // box finds fewer lines, so the count tells the box was used.
            const uint32_t top = c.base + static_cast<uint32_t>(spechit[8] - lines) * 62;
            bool ok = numspechit >= 9 && tmbbox[BOXTOP] == static_cast<fixed_t>(top);
            if (numspechit >= 10)
            {
                const uint32_t bottom =
                    c.base + static_cast<uint32_t>(spechit[9] - lines) * 62;
                ok = ok && tmbbox[BOXBOTTOM] == static_cast<fixed_t>(bottom);
            }
            fprintf(stderr, "count %d\n", numspechit);
            exit(ok ? 0 : 1);
        };
        EXPECT_EXIT(run(), ::testing::ExitedWithCode(0),
                    "^PIT_CheckLine: Triggered SPECHITS overflow!\ncount (9|10)\n$")
            << (c.arg ? c.arg : "default");
    }
}

}  // namespace
