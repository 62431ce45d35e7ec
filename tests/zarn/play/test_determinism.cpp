// Determinism of the whole play simulation: a level with the player, a
// dozen monsters of several kinds, barrels, pickups, two doors, a lift, a
// crusher and four light effects runs for thousands of tics under a
// scripted stream of tic commands (walking a route, turning, strafing,
// firing, using, changing weapons, looking). The commands of a first run
// are recorded and replayed into a second run from the same start; both
// must agree on a checksum of every map object, sector and player after
// every tic, as demo playback and network games require.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "d_loop.h"
#include "d_player.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "info.h"
#include "m_random.h"
#include "p_enemy.h"
#include "p_lights.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_movers.h"
#include "p_setup.h"
#include "p_tick.h"
#include "grid_level.h"
#include "play_state.h"
#include "special_level.h"
#include "test_args.h"
#include "world_checksum.h"

namespace
{

constexpr fixed_t U = FRACUNIT;
constexpr int TICS = 6000;
constexpr int16_t DOOR2_TAG = 5;
constexpr int16_t CRUSHER_TAG = 6;
constexpr int16_t LIFT_TAG = 7;
constexpr int16_t SPECIAL_MANUAL_DOOR = 1;   // used: opens, waits, closes
constexpr int16_t SPECIAL_WALK_DOOR = 90;    // crossed, repeatable: tagged door opens

// The level, in cells of 64 units (24 x 12 cells, 1536 x 768 units):
//   hall      x 0..8,   the player's start, a glowing corner, a strobing
//             corner, a lift and a pillar
//   door      x 8..9,   closed, opened by use from the hall
//   east room x 9..20,  monsters, a step, a pillar, a crusher, two
//             flickering corners
//   door 2    x 20..21, closed, opened by use from the east room and by
//             crossing the edges of the glowing corner
//   closet    x 21..24, more monsters
struct sectors_t
{
    int hall, glow, strobe, lift, door, east, flicker, random_flicker, step, crusher, door2,
        closet;
};

// The fixture's settings and level; members are destroyed level first.
struct Fixture
{
    SpecialsWorld world;
    GridLevel level{24, 12};
    sectors_t s{};
};

// Every game global the run reads, at one start value.
void ResetGame()
{
    ResetPlayState();
    gameskill = 3;
    respawnmonsters = 1;  // dead monsters come back: more random draws, more spawning
}

// Swaps the line's ends and sides, so that its front becomes its back.
void TurnRound(line_t *ld)
{
    std::swap(ld->v1, ld->v2);
    std::swap(ld->side_num[0], ld->side_num[1]);
    std::swap(ld->front_sector, ld->back_sector);
    ld->dx = -ld->dx;
    ld->dy = -ld->dy;
}

void Build(Fixture &f)
{
    GridLevel &g = f.level;
    sectors_t &s = f.s;
    s.hall = g.Room(0, 0, 8, 12, 0, 192);
    s.glow = g.Room(0, 0, 2, 2, 0, 192);
    s.strobe = g.Room(0, 10, 2, 12, 0, 192);
    s.lift = g.Room(4, 0, 6, 2, 48, 192);
    s.door = g.Room(8, 5, 9, 7, 0, 0);
    s.east = g.Room(9, 0, 20, 12, 0, 192);
    s.flicker = g.Room(9, 0, 11, 2, 0, 192);
    s.random_flicker = g.Room(18, 0, 20, 2, 0, 192);
    s.step = g.Room(12, 4, 13, 6, 24, 192);
    s.crusher = g.Room(14, 8, 17, 11, 0, 128);
    s.door2 = g.Room(20, 5, 21, 7, 0, 0);
    s.closet = g.Room(21, 3, 24, 9, 0, 160);
    g.Solid(5, 8);
    g.Solid(15, 3);
    g.Install();

    for (int i = 0; i < numsectors; ++i)
    {
        g.sector(i)->old_gametic = -1;
    }
    g.sector(s.glow)->light_level = 255;
    g.sector(s.strobe)->light_level = 192;
    g.sector(s.flicker)->light_level = 240;
    g.sector(s.random_flicker)->light_level = 176;
    g.sector(s.door2)->tag = DOOR2_TAG;
    g.sector(s.crusher)->tag = CRUSHER_TAG;
    g.sector(s.lift)->tag = LIFT_TAG;

    // A used door line needs the door behind it. The doors' west lines have
    // it so; their east lines are turned round. The glowing corner's edges
    // open door 2 when crossed.
    for (int cy : {5, 6})
    {
        for (int cx : {7, 8, 19, 20})
        {
            line_t *ld = g.EdgeLine(cx, cy, GridLevel::EAST);
            if (cx == 8 || cx == 20)
            {
                TurnRound(ld);
            }
            ld->special = SPECIAL_MANUAL_DOOR;
        }
    }
    for (int c : {0, 1})
    {
        line_t *east_edge = g.EdgeLine(1, c, GridLevel::EAST);
        line_t *north_edge = g.EdgeLine(c, 1, GridLevel::NORTH);
        for (line_t *ld : {east_edge, north_edge})
        {
            ld->special = SPECIAL_WALK_DOOR;
            ld->tag = DOOR2_TAG;
        }
    }

    // Lights, a lift that never stops and a crusher that never stops.
    P_StartGlow(g.sector(s.glow));
    P_SpawnStrobeFlash(g.sector(s.strobe), FASTDARK, 0);
    P_StartFireFlicker(g.sector(s.flicker));
    P_StartRandomFlicker(g.sector(s.random_flicker));
    line_t trigger{};
    trigger.tag = LIFT_TAG;
    EXPECT_TRUE(EV_DoPlat(&trigger, PLAT_PERPETUAL_RAISE, 0));
    trigger.tag = CRUSHER_TAG;
    EXPECT_TRUE(EV_DoCeiling(&trigger, CEILING_CRUSH_AND_RAISE));
}

mobj_t *Thing(int32_t type, int x, int y, angle_t angle = 0)
{
    mobj_t *mo = P_SpawnMobj(x * U, y * U, ONFLOORZ, type);
    mo->angle = angle;
    return mo;
}

// The player in god mode with every weapon, and the level's objects.
void Populate()
{
    playeringame[0] = 1;
    players[0].player_state = PST_REBORN;
    const mapthing_t start{128, 384, 0, 1, 7};
    P_SpawnPlayer(&start);
    player_t &p = players[0];
    p.cheat_flags |= CF_GODMODE;
    for (int32_t &owned : p.weapons_owned)
    {
        owned = 1;
    }
    p.ammo[am_clip] = 400;
    p.ammo[am_shell] = 100;
    p.ammo[am_cell] = 600;
    p.ammo[am_misl] = 100;
    p.max_ammo[am_clip] = 400;
    p.max_ammo[am_shell] = 100;
    p.max_ammo[am_cell] = 600;
    p.max_ammo[am_misl] = 100;

    // Hall.
    Thing(MT_POSSESSED, 400, 600, ANG180);
    Thing(MT_SHOTGUY, 420, 160, ANG180);
    Thing(MT_BARREL, 250, 250);
    Thing(MT_BARREL, 250, 520);
    Thing(MT_CLIP, 200, 384);
    Thing(MT_STIMPACK, 64, 700);
    // East room.
    Thing(MT_TROOP, 800, 600, ANG180);
    Thing(MT_TROOP, 1100, 150, ANG180);
    Thing(MT_SERGEANT, 900, 384, ANG180);
    Thing(MT_CHAINGUY, 1200, 650, ANG180);
    Thing(MT_SKULL, 1000, 100, ANG180);
    Thing(MT_BARREL, 700, 500);
    mobj_t *head = P_SpawnMobj(1150 * U, 400 * U, 40 * U, MT_HEAD);
    head->angle = ANG180;
    Thing(MT_SHELLS, 650, 250);
    // Closet.
    Thing(MT_SERGEANT, 1450, 300, ANG180);
    Thing(MT_UNDEAD, 1450, 480, ANG180);

    // The hall hears the player at once; the rooms behind the doors wake
    // when the noise gets through.
    P_NoiseAlert(p.mobj, p.mobj);
}

struct waypoint_t
{
    int x, y;
};

// A round through every room and over every special; the bot moves on when
// it gets close or after a while without getting there.
// Doors are approached square on, from a point in front of them.
constexpr waypoint_t ROUTE[] = {
    {300, 384}, {470, 384}, {640, 384}, {1000, 384}, {1230, 384}, {1440, 384},
    {1230, 384}, {1000, 600}, {700, 120}, {700, 384}, {640, 384}, {470, 384},
    {250, 384}, {64, 64},   {320, 64},  {200, 700}, {300, 384}, {470, 384},
    {640, 384}, {800, 300},
};
constexpr int ROUTE_LEN = static_cast<int>(sizeof(ROUTE) / sizeof(ROUTE[0]));

// Builds the command of one tic from the player's position: steer to the
// next waypoint, strafe now and then, fire in bursts, press use every few
// tics, change weapons, look up and re-centre.
class Bot
{
  public:
    ticcmd_t Next(int tic)
    {
        const mobj_t *mo = players[0].mobj;
        const waypoint_t &wp = ROUTE[leg_ % ROUTE_LEN];
        const double dx = wp.x - static_cast<double>(mo->x) / U;
        const double dy = wp.y - static_cast<double>(mo->y) / U;
        if (std::hypot(dx, dy) < 40.0 || ++tics_on_leg_ > 300)
        {
            ++leg_;
            tics_on_leg_ = 0;
        }
        const double turns = std::atan2(dy, dx) / (2.0 * M_PI);
        const auto wanted = static_cast<angle_t>(
            static_cast<int64_t>(std::llround((turns < 0 ? turns + 1.0 : turns) * 4294967296.0)));
        const auto diff = static_cast<int32_t>(wanted - mo->angle);

        ticcmd_t cmd{};
        cmd.angleturn = static_cast<int16_t>(std::clamp(diff / 65536, -1536, 1536));
        cmd.forwardmove = static_cast<int8_t>(std::abs(diff) < 0x20000000 ? ((tic / 400) % 2 ? 50 : 25) : 0);
        const int phase = tic % 60;
        cmd.sidemove = static_cast<int8_t>(phase < 8 ? 40 : phase < 16 ? -40 : 0);
        uint8_t buttons = 0;
        if (tic % 50 < 18)
        {
            buttons |= BT_ATTACK;
        }
        if (tic % 7 == 0)
        {
            buttons |= BT_USE;
        }
        if (tic % 350 == 175)
        {
            buttons |= static_cast<uint8_t>(BT_CHANGE | (((tic / 350) % 8) << BT_WEAPONSHIFT));
        }
        cmd.buttons = buttons;
        if (tic % 97 == 0)
        {
            cmd.lookfly = 3;  // look up
        }
        else if (tic % 97 == 40)
        {
            cmd.lookfly = 8;  // centre
        }
        return cmd;
    }

    int legs() const { return leg_; }

  private:
    int leg_ = 0;
    int tics_on_leg_ = 0;
};

// What the run did, to show that the fixture really moves.
struct activity_t
{
    fixed_t door_top = 0, door2_top = 0;
    fixed_t lift_low = INT32_MAX, crusher_low = INT32_MAX;
    std::set<int16_t> glow_levels, strobe_levels, flicker_levels, random_levels;
    int object_changes = 0;
    int deaths_seen = 0;
    int legs = 0;
    int32_t ammo_left = 0;
};

struct run_t
{
    std::vector<uint64_t> sums;
    std::vector<ticcmd_t> commands;
    activity_t activity;
};

// One run from the start. Without commands the bot drives and its commands
// are recorded; with commands they are played back. The cosmetic seed is
// the start of the clock-seeded generator (mirrored corpses and the like).
constexpr uint64_t GOLDEN_COURSE = 0x7b3f9ba66f01df7full;

run_t PlayRun(const std::vector<ticcmd_t> *replay, uint32_t cosmetic_seed = 1)
{
    ResetGame();
    mk_rand_seed = cosmetic_seed;
    run_t run;
    {
        Fixture f;
        Build(f);
        Populate();
        Bot bot;
        activity_t &a = run.activity;
        uint64_t last_objects = WorldChecksum();
        for (int tic = 0; tic < TICS; ++tic)
        {
            const ticcmd_t cmd =
                replay != nullptr ? (*replay)[static_cast<size_t>(tic)] : bot.Next(tic);
            run.commands.push_back(cmd);
            players[0].cmd = cmd;
            P_Ticker();
            ++gametic;
            run.sums.push_back(FullWorldChecksum());

            const uint64_t objects = WorldChecksum();
            a.object_changes += objects != last_objects;
            last_objects = objects;
            a.door_top = std::max(a.door_top, f.level.sector(f.s.door)->ceiling_height);
            a.door2_top = std::max(a.door2_top, f.level.sector(f.s.door2)->ceiling_height);
            a.lift_low = std::min(a.lift_low, f.level.sector(f.s.lift)->floor_height);
            a.crusher_low = std::min(a.crusher_low, f.level.sector(f.s.crusher)->ceiling_height);
            a.glow_levels.insert(f.level.sector(f.s.glow)->light_level);
            a.strobe_levels.insert(f.level.sector(f.s.strobe)->light_level);
            a.flicker_levels.insert(f.level.sector(f.s.flicker)->light_level);
            a.random_levels.insert(f.level.sector(f.s.random_flicker)->light_level);
        }
        a.deaths_seen = totalkilled;
        a.legs = bot.legs();
        for (int32_t ammo : players[0].ammo)
        {
            a.ammo_left += ammo;
        }
    }
    ResetGame();
    return run;
}

TEST(Determinism, ReplayedCommandsGiveTheSameWorldEveryTicOverThousandsOfTics)
{
    SetArgs({"test", "-nogui"});
    const run_t first = PlayRun(nullptr);
    const run_t second = PlayRun(&first.commands);

    ASSERT_EQ(first.sums.size(), static_cast<size_t>(TICS));
    ASSERT_EQ(second.sums.size(), first.sums.size());
    for (size_t i = 0; i < first.sums.size(); ++i)
    {
        ASSERT_EQ(first.sums[i], second.sums[i]) << "the runs part at tic " << i;
    }

    // The world really moved: the checksum changes nearly every tic, the
    // objects move through most of the run, and every mover and light
    // effect and the player's route and weapons were at work.
    size_t changes = 0;
    for (size_t i = 1; i < first.sums.size(); ++i)
    {
        changes += first.sums[i] != first.sums[i - 1];
    }
    EXPECT_GT(changes, first.sums.size() * 9 / 10);
    const activity_t &a = first.activity;
    EXPECT_GT(a.object_changes, TICS * 3 / 4);
    EXPECT_GT(a.door_top, 64 * U) << "the door was opened";
    EXPECT_GT(a.door2_top, 64 * U) << "door 2 was opened";
    EXPECT_LT(a.lift_low, 48 * U) << "the lift moved";
    EXPECT_LT(a.crusher_low, 64 * U) << "the crusher came down";
    EXPECT_GT(a.glow_levels.size(), 5u);
    EXPECT_GT(a.strobe_levels.size(), 1u);
    EXPECT_GT(a.flicker_levels.size(), 1u);
    EXPECT_GT(a.random_levels.size(), 1u);
    EXPECT_GT(a.deaths_seen, 3) << "monsters died";
    EXPECT_GE(a.legs, ROUTE_LEN) << "the player went round at least once";
    EXPECT_LT(a.ammo_left, 400 + 100 + 600 + 100) << "the player fired";
}

// The game seeds the cosmetic generator from the clock, so a demo plays
// back under another seed than it was recorded with: the course must not
// depend on it.
TEST(Determinism, TheCosmeticSeedDoesNotChangeTheCourse)
{
    SetArgs({"test", "-nogui"});
    const run_t first = PlayRun(nullptr, 1);
    const run_t second = PlayRun(&first.commands, 0x9E3779B9u);
    ASSERT_EQ(second.sums.size(), first.sums.size());
    for (size_t i = 0; i < first.sums.size(); ++i)
    {
        ASSERT_EQ(first.sums[i], second.sums[i]) << "the runs part at tic " << i;
    }
    EXPECT_GT(first.activity.deaths_seen, 0) << "corpses took their cosmetic bit";
}

TEST(Determinism, OneDifferentCommandChangesTheCourse)
{
    SetArgs({"test", "-nogui"});
    const run_t first = PlayRun(nullptr);
    std::vector<ticcmd_t> changed = first.commands;
    changed[200].angleturn = static_cast<int16_t>(changed[200].angleturn + 1);
    const run_t second = PlayRun(&changed);
    for (size_t i = 0; i < 200; ++i)
    {
        ASSERT_EQ(first.sums[i], second.sums[i]) << "tic " << i;
    }
    EXPECT_NE(first.sums[200], second.sums[200]);
    EXPECT_NE(first.sums.back(), second.sums.back());
}

// The course of the scripted run, folded into one value. The engine always
// agrees with itself, so this pins what the other tests cannot: a change to
// a table or a rule that classic recordings depend on shows up here. When a
// deliberate change of such a rule moves it, record the new value with the
// reason in the commit.
TEST(Determinism, TheScriptedRunTakesItsRecordedCourse)
{
    SetArgs({"test", "-nogui"});
    const run_t run = PlayRun(nullptr);
    uint64_t folded = 14695981039346656037ull;
    for (uint64_t sum : run.sums)
    {
        folded = (folded ^ sum) * 1099511628211ull;
    }
    EXPECT_EQ(folded, GOLDEN_COURSE) << std::hex << "0x" << folded;
}

}  // namespace
