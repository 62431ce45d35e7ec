// The actor core on real levels: new objects and their heights, which map
// things each game mode, skill and class lets in, bad map things, removal
// and the thinker pass, movement and gravity, the monster walk, range
// tests and noise, the player think's look, jump and freeze mode, the view
// height, the floor specials under the player, and a long run of three
// players and monsters that must repeat exactly.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "d_args.h"
#include "d_main.h"
#include "d_net.h"
#include "d_player.h"
#include "d_settings.h"
#include "d_view.h"
#include "g_demo.h"
#include "g_game.h"
#include "m_random.h"
#include "mirel_fixture.h"
#include "mirel_world_fixture.h"
#include "p_enemy.h"
#include "p_mapinfo.h"
#include "p_map.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_tick.h"
#include "p_terrain.h"
#include "p_user.h"
#include "p_world.h"
#include "r_geom.h"
#include "r_main.h"
#include "sv_save.h"
#include "test_args.h"
#include "w_faults.h"
#include "w_maplump.h"

namespace
{

constexpr fixed_t U = FRACUNIT;

// Options of a map thing present in every mode, skill and class.
constexpr int16_t EVERYWHERE = 0x7 | 0xE0 | 0x700;

int CountThinkers()
{
    int n = 0;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        n += t->function == P_MobjThinker;
    }
    return n;
}

// Two rooms: a big open one (1024 x 1024, ceiling 128) and east of it a
// low one (floor 0, ceiling 60).
mirel_plan_t Rooms()
{
    mirel_plan_t plan;
    plan.rooms.push_back({0, 0, 1024, 1024, 0, 128, "FLOOR", "CEIL", 160, 0, 0, "WALL"});
    plan.rooms.push_back({1024, 0, 1280, 1024, 0, 60, "FLOOR", "CEIL", 160, 0, 0, "WALL"});
    for (int16_t p = 0; p < 3; ++p)
    {
        mirel_thing_t start;
        start.x = static_cast<int16_t>(128 + 64 * p);
        start.y = 128;
        start.type = static_cast<int16_t>(p + 1);
        plan.things.push_back(start);
    }
    return plan;
}

// The fixture level with three players and monsters of several kinds.
mirel_plan_t Arena()
{
    mirel_plan_t plan = Rooms();
    const struct
    {
        int16_t x, y, type;
    } monsters[] = {
        {700, 700, 10030}, {800, 300, 10030}, {300, 800, 107}, {900, 900, 107}, {600, 200, 115}, {200, 600, 10030},
    };
    for (const auto &m : monsters)
    {
        mirel_thing_t thing;
        thing.x = m.x;
        thing.y = m.y;
        thing.type = m.type;
        thing.angle = 90;
        thing.options = EVERYWHERE;
        plan.things.push_back(thing);
    }
    return plan;
}

class ActorTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        StartMirelWorld(MirelWorldWad({{"MAP01", BuildMirelMap(Rooms())}, {"MAP02", BuildMirelMap(Arena())}}),
                        dir.file("actors.wad"));
    }

    void TearDown() override
    {
        netgame = 0;
        deathmatch = 0;
        xom_freeze = 0;
        leveltime = 0;
    }

    // Sets up map with players 1..count in the game (classes 0, 1, 2 in
    // turn), co-operative when count > 1.
    void Level(int map, int count = 1)
    {
        SetUpMirelLevel(map);
        netgame = count > 1;
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            playeringame[i] = i < count;
            PlayerClass[i] = static_cast<playerclass_t>(i % 3);
            players[i] = player_t{};
            players[i].player_state = PST_REBORN;
        }
        M_ClearRandom();
        ::testing::internal::CaptureStdout();
        G_DoLoadLevel();
        ::testing::internal::GetCapturedStdout();
    }

    TempDir dir;
};

TEST_F(ActorTest, NewObjectsAndRandomHeights)
{
    Level(1);
    const int index = p_rndindex;
    mobj_t *mo = P_SpawnMobj(500 * U, 500 * U, ONFLOORZ, MT_CENTAUR);
    EXPECT_EQ(p_rndindex - index, 1);  // the look start only
    EXPECT_EQ(mo->interp, 0);
    EXPECT_EQ(mo->torque_budget, 525);
    EXPECT_EQ(mo->tid, 0);
    EXPECT_EQ(mo->target, nullptr);
    EXPECT_EQ(mo->z, 0);
    EXPECT_EQ(mo->health, mobjinfo[MT_CENTAUR].spawn_health);
    EXPECT_EQ(mo->state, &states[mobjinfo[MT_CENTAUR].spawn_state]);
    EXPECT_EQ(mo->old_x, mo->x);

    // Random heights: a room with 48 units or less of free height puts the
    // thing on the floor without a draw for the height.
    const int32_t type = MT_CENTAUR;  // 64 units tall
    const int before = p_rndindex;
    mobj_t *low = P_SpawnMobj(1100 * U, 500 * U, FLOATRANDZ, type);
    EXPECT_EQ(p_rndindex - before, 1);
    EXPECT_EQ(low->z, 0);
    const int before_high = p_rndindex;
    mobj_t *high = P_SpawnMobj(400 * U, 400 * U, FLOATRANDZ, type);
    EXPECT_EQ(p_rndindex - before_high, 2);
    EXPECT_GE(high->z, 40 * U);
    EXPECT_LE(high->z + high->height, 128 * U);
    mobj_t *ceiling = P_SpawnMobj(400 * U, 600 * U, ONCEILINGZ, type);
    EXPECT_EQ(ceiling->z, 128 * U - ceiling->height);
}

TEST_F(ActorTest, MapThingFilters)
{
    const struct
    {
        const char *what;
        int players;
        int32_t dm;
        int32_t skill;
        int16_t options;
        bool spawns;
    } cases[] = {
        {"single player needs its bit", 1, 0, 2, 0x7 | 0xE0 | 0x200, false},
        {"single player", 1, 0, 2, 0x7 | 0xE0 | 0x100, true},
        {"co-operative", 3, 0, 2, 0x7 | 0xE0 | 0x200, true},
        {"co-operative needs its bit", 3, 0, 2, 0x7 | 0xE0 | 0x100, false},
        {"deathmatch", 2, 1, 2, 0x7 | 0x400, true},
        {"skill 0 needs the easy bit", 1, 0, 0, 0x2 | 0x4 | 0xE0 | 0x100, false},
        {"skill 1 takes the easy bit", 1, 0, 1, 0x1 | 0xE0 | 0x100, true},
        {"skill 4 takes the hard bit", 1, 0, 4, 0x4 | 0xE0 | 0x100, true},
        {"the fighter needs 0x20", 1, 0, 2, 0x7 | 0xC0 | 0x100, false},
        {"co-op classes are united", 3, 0, 2, 0x7 | 0x80 | 0x200, true},
        {"deathmatch has no class filter", 2, 1, 2, 0x7 | 0x400, true},
    };
    for (const auto &c : cases)
    {
        Level(1, c.players);
        deathmatch = c.dm;
        gameskill = c.skill;
        mapthing_t thing{};
        thing.x = 500;
        thing.y = 500;
        thing.type = 10030;
        thing.options = c.options;
        const int before = CountThinkers();
        P_SpawnMapThing(&thing);
        EXPECT_EQ(CountThinkers() - before, c.spawns ? 1 : 0) << c.what;
        deathmatch = 0;
        gameskill = 2;
    }
    // A co-operative game of mages only spawns things with the mage bit.
    Level(1, 2);
    PlayerClass[0] = PlayerClass[1] = PCLASS_MAGE;
    mapthing_t thing{};
    thing.x = 500;
    thing.y = 500;
    thing.type = 10030;
    thing.options = 0x7 | 0x60 | 0x200;
    int before = CountThinkers();
    P_SpawnMapThing(&thing);
    EXPECT_EQ(CountThinkers(), before);
    thing.options = 0x7 | 0x80 | 0x200;
    P_SpawnMapThing(&thing);
    EXPECT_EQ(CountThinkers(), before + 1);
}

// A thing's height above a floor near the top of the fixed-point range
// wraps, as the 32-bit sum always has (found by the level fuzzer).
TEST_F(ActorTest, MapThingHeightWrapsAtTheEndOfTheRange)
{
    Level(1);
    mapthing_t thing{};
    thing.x = 500;
    thing.y = 500;
    thing.type = 10030;
    thing.options = EVERYWHERE;
    thing.height = 16;
    sector_t *sector = R_PointInSubsector(500 << FRACBITS, 500 << FRACBITS)->sector;
    const fixed_t floor = sector->floorheight;
    sector->floorheight = 0x7FFD0000;
    P_SpawnMapThing(&thing);
    mobj_t *spawned = nullptr;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        if (t->function == P_MobjThinker)
            spawned = reinterpret_cast<mobj_t *>(t);
    }
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(spawned->z), 0x7FFD0000u + (16u << FRACBITS));
    sector->floorheight = floor;
}

TEST_F(ActorTest, BadMapThingsAreSkipped)
{
    Level(1);
    mapthing_t thing{};
    thing.x = 300;
    thing.y = 400;
    thing.options = EVERYWHERE;

    // Both are faults of the map's THINGS lump, told with the level's
    // other faults in one line naming the lump.
    thing.type = 4321;
    P_SpawnMapThing(&thing);
    // A start group beyond the ten rows is ignored.
    thing.type = 2;
    thing.args[0] = 200;
    P_SpawnMapThing(&thing);
    ::testing::internal::CaptureStderr();
    W_ReportFaults("P_SetupLevel", mapmarkername);
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(told.rfind("P_SetupLevel: " + W_LumpLabel(maplumpnum + ML_THINGS) +
                             " (MAP01): things of an unknown type, not spawned (type 4321 at (300, 400)); player "
                             "starts of a group past 9, ignored (group 200 at (300, 400)).\n",
                         0),
              0u)
        << told;

    // Starts 9100..9103 feed players 5..8; the thing keeps its type.
    thing.type = 9102;
    thing.args[0] = 3;
    P_SpawnMapThing(&thing);
    EXPECT_EQ(playerstarts[3][6].type, 7);
    EXPECT_EQ(thing.type, 9102);
    EXPECT_TRUE(playerstarts[3][6].x == 300);

    // A seventeenth deathmatch start is dropped.
    thing.type = 11;
    thing.args[0] = 0;
    deathmatch_p = deathmatchstarts;
    for (int i = 0; i < 20; ++i)
    {
        P_SpawnMapThing(&thing);
    }
    EXPECT_EQ(deathmatch_p - deathmatchstarts, MAX_DEATHMATCH_STARTS);
}

TEST_F(ActorTest, RemovedObjectsStayReadableUntilTheNextPass)
{
    Level(1);
    mobj_t *mo = P_SpawnMobj(500 * U, 500 * U, ONFLOORZ, MT_CENTAUR);
    const int count = CountThinkers();
    P_RemoveMobj(mo);
    EXPECT_TRUE(P_ThinkerRemoved(&mo->thinker));
    EXPECT_EQ(mo->type, MT_CENTAUR);
    P_RemoveMobj(mo);  // a second removal in the same tic is harmless
    bool listed = false;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        listed |= t == &mo->thinker;
    }
    EXPECT_TRUE(listed);
    P_Ticker();
    EXPECT_EQ(CountThinkers(), count - 1);
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        EXPECT_NE(t, &mo->thinker);
    }

    // Once a removed object is freed nobody points at it any more: the
    // hunter's target, the player's attacker, the sector's noise maker.
    mobj_t *prey = P_SpawnMobj(600 * U, 600 * U, ONFLOORZ, MT_CENTAUR);
    mobj_t *hunter = P_SpawnMobj(700 * U, 700 * U, ONFLOORZ, MT_CENTAUR);
    hunter->target = prey;
    hunter->tics = -1;
    players[0].attacker = prey;
    sectors[0].soundtarget = prey;
    P_RemoveMobj(prey);
    EXPECT_EQ(hunter->target, prey);  // still readable in the same tic
    P_Ticker();
    EXPECT_EQ(hunter->target, nullptr);
    EXPECT_EQ(players[0].attacker, nullptr);
    EXPECT_EQ(sectors[0].soundtarget, nullptr);
}

// The general-purpose slots hold numbers for some kinds and objects for
// others: a slot is read as an object only while one lives at that
// address, so a number that a damaged save or another kind's state left
// there reads as none (the collision of a floor lightning with such a
// partner number used to follow it as a pointer).
TEST_F(ActorTest, ASlotReadsAsAnObjectOnlyWhereOneLives)
{
    Level(1);
    mobj_t *partner = P_SpawnMobj(500 * U, 500 * U, ONFLOORZ, MT_CENTAUR);
    EXPECT_EQ(SpecialMobj(MobjSpecial(partner)), partner);
    EXPECT_EQ(SpecialMobj(0), nullptr);
    EXPECT_EQ(SpecialMobj(0x20002), nullptr);
    EXPECT_EQ(SpecialMobj(MobjSpecial(partner) + 4), nullptr);

    // Removed, it stays an object until the thinker pass frees it.
    P_RemoveMobj(partner);
    EXPECT_EQ(SpecialMobj(MobjSpecial(partner)), partner);
    const intptr_t gone = MobjSpecial(partner);
    P_Ticker();
    EXPECT_EQ(SpecialMobj(gone), nullptr);

    // A floor lightning whose partner slot holds a number hits a monster.
    mobj_t *bolt = P_SpawnMobj(300 * U, 300 * U, ONFLOORZ, MT_LIGHTNING_FLOOR);
    bolt->special2 = 0x20002;
    bolt->health = 100;
    mobj_t *victim = P_SpawnMobj(300 * U + bolt->radius, 300 * U, ONFLOORZ, MT_CENTAUR);
    victim->tics = -1;
    P_TryMove(bolt, victim->x, victim->y);
    EXPECT_EQ(bolt->special2, 0x20002);
}

TEST_F(ActorTest, MovementFrictionAndGravity)
{
    Level(1);
    // Sliding on the floor: one step, then friction.
    mobj_t *mo = P_SpawnMobj(500 * U, 500 * U, ONFLOORZ, MT_CENTAUR);
    mo->tics = -1;
    mo->momx = 10 * U;
    mo->momy = -3 * U;
    P_MobjThinker(&mo->thinker);
    EXPECT_EQ(mo->x, 510 * U);
    EXPECT_EQ(mo->y, 497 * U);
    EXPECT_EQ(mo->momx, FixedMul(10 * U, 0xE800));
    EXPECT_EQ(mo->momy, FixedMul(-3 * U, 0xE800));
    // Slow enough: stops.
    mo->momx = 0xFFF;
    mo->momy = -0xFFF;
    P_MobjThinker(&mo->thinker);
    EXPECT_EQ(mo->momx, 0);
    EXPECT_EQ(mo->momy, 0);
    // Momentum is clamped to 30 units per axis.
    const fixed_t x = mo->x;
    mo->momx = 50 * U;
    P_MobjThinker(&mo->thinker);
    EXPECT_EQ(mo->x, x + 30 * U);

    // Falling: 2 units the first tic, 1 more each tic after; no friction
    // in the air.
    mobj_t *faller = P_SpawnMobj(300 * U, 700 * U, 50 * U, MT_CENTAUR);
    faller->tics = -1;
    faller->momx = U;
    P_MobjThinker(&faller->thinker);
    EXPECT_EQ(faller->momz, -2 * U);
    EXPECT_EQ(faller->momx, U);
    P_MobjThinker(&faller->thinker);
    EXPECT_EQ(faller->z, 48 * U);
    EXPECT_EQ(faller->momz, -3 * U);
    for (int i = 0; i < 40; ++i)
    {
        P_MobjThinker(&faller->thinker);
    }
    EXPECT_EQ(faller->z, 0);
    EXPECT_EQ(faller->momz, 0);

    // A missile blocked by a wall explodes into its death state.
    mobj_t *missile = P_SpawnMobj(1250 * U, 900 * U, 32 * U, MT_ARROW);
    missile->momx = 30 * U;
    P_MobjThinker(&missile->thinker);
    EXPECT_FALSE(missile->flags & MF_MISSILE);
    EXPECT_EQ(missile->momx, 0);
}

TEST_F(ActorTest, ChaseDirectionsAndTheirDraws)
{
    Level(1);
    mobj_t *target = P_SpawnMobj(600 * U, 600 * U, ONFLOORZ, MT_CENTAUR);
    target->flags &= ~MF_SOLID;  // close chasers must not be blocked by it
    const struct
    {
        const char *what;
        fixed_t dx, dy;
        int32_t olddir;
        int32_t dir;
        int draws;  // the random draws of the choice and its successful walk
    } cases[] = {
        {"east and north: the diagonal", 100 * U, 100 * U, DI_NODIR, DI_NORTHEAST, 1},
        {"9 east and 20 north: north only", 9 * U, 20 * U, DI_NODIR, DI_NORTH, 2},
        {"due west", -100 * U, 0, DI_NODIR, DI_WEST, 2},
        {"south-west", -100 * U, -100 * U, DI_NODIR, DI_SOUTHWEST, 1},
    };
    for (const auto &c : cases)
    {
        mobj_t *mo = P_SpawnMobj(target->x - c.dx, target->y - c.dy, ONFLOORZ, MT_CENTAUR);
        mo->target = target;
        mo->move_dir = c.olddir;
        const int index = p_rndindex;
        P_NewChaseDir(mo);
        EXPECT_EQ(mo->move_dir, c.dir) << c.what;
        EXPECT_EQ(p_rndindex - index, c.draws) << c.what;
        EXPECT_GE(mo->move_count, 0) << c.what;
        EXPECT_LE(mo->move_count, 15) << c.what;
        P_RemoveMobj(mo);
    }
    // A blasted monster does not step but its walk counts and draws the
    // step count.
    mobj_t *blasted = P_SpawnMobj(500 * U, 500 * U, ONFLOORZ, MT_CENTAUR);
    blasted->target = target;
    blasted->flags2 |= MF2_BLASTED;
    const fixed_t x = blasted->x;
    const int index = p_rndindex;
    P_NewChaseDir(blasted);
    EXPECT_EQ(blasted->x, x);
    EXPECT_EQ(p_rndindex - index, 1);
}

TEST_F(ActorTest, RangeTestsAndNoise)
{
    Level(1);
    mobj_t *mo = P_SpawnMobj(500 * U, 500 * U, ONFLOORZ, MT_CENTAUR);
    mobj_t *target = P_SpawnMobj(564 * U, 500 * U, ONFLOORZ, MT_CENTAUR);
    mo->target = target;
    EXPECT_FALSE(P_CheckMeleeRange(mo));  // exactly 64 units
    target->x -= 1;
    EXPECT_TRUE(P_CheckMeleeRange(mo));
    target->z = mo->z + mo->height;  // bottom at the monster's top: in reach
    EXPECT_TRUE(P_CheckMeleeRange(mo));
    target->z += 1;
    EXPECT_FALSE(P_CheckMeleeRange(mo));
    target->z = 0;

    mo->reaction_time = 5;
    EXPECT_FALSE(P_CheckMissileRange(mo));
    mo->flags |= MF_JUSTHIT;
    const int index = p_rndindex;
    EXPECT_TRUE(P_CheckMissileRange(mo));
    EXPECT_EQ(p_rndindex, index);
    EXPECT_FALSE(mo->flags & MF_JUSTHIT);

    // A player's noise reaches the sectors around it, unless the player
    // cannot be targeted.
    mobj_t *body = players[0].mo;
    ASSERT_NE(body, nullptr);
    sectors[1].soundtarget = nullptr;
    players[0].cheats |= CF_NOTARGET;
    P_NoiseAlert(body, body);
    EXPECT_EQ(sectors[0].soundtarget, nullptr);
    players[0].cheats = 0;
    P_NoiseAlert(body, body);
    EXPECT_EQ(sectors[0].soundtarget, body);
    EXPECT_EQ(sectors[1].soundtarget, body);
}

TEST_F(ActorTest, LookingForPlayers)
{
    Level(1);
    mobj_t *mo = P_SpawnMobj(128 * U, 600 * U, ONFLOORZ, MT_CENTAUR);
    mo->angle = ANG270;  // facing the player to the south
    mo->last_look = 0;
    EXPECT_TRUE(P_LookForPlayers(mo, false));
    EXPECT_EQ(mo->target, players[0].mo);
    // Behind the monster and farther than 64 units: not seen unless all
    // around.
    mo->target = nullptr;
    mo->angle = ANG90;
    mo->last_look = 0;
    EXPECT_FALSE(P_LookForPlayers(mo, false));
    mo->last_look = 0;
    EXPECT_TRUE(P_LookForPlayers(mo, true));

    // Only players 5 to 8 in the game: nobody is found and nothing stops.
    netgame = 1;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        playeringame[i] = i >= 4;
    }
    mo->target = nullptr;
    mo->last_look = 1;
    EXPECT_FALSE(P_LookForPlayers(mo, true));
    playeringame[0] = 1;
    for (int i = 4; i < MAXPLAYERS; ++i)
    {
        playeringame[i] = 0;
    }
}

TEST_F(ActorTest, PlayerLookJumpAndFreeze)
{
    Level(1);
    player_t *player = &players[0];
    ASSERT_NE(player->mo, nullptr);
    EXPECT_EQ(player->mo->type, MT_PLAYER_FIGHTER);
    EXPECT_EQ(player->view_height, 48 * U);
    EXPECT_EQ(player->health, 100);

    // A look key press that would pass 90 leaves the pitch unchanged.
    player->look_dir = 88;
    player->cmd = ticcmd_t{};
    player->cmd.lookfly = 1;  // +1 step: 5 units
    P_Ticker();
    EXPECT_EQ(player->look_dir, 88);
    player->cmd.lookfly = 15;  // -1 step
    P_Ticker();
    EXPECT_EQ(player->look_dir, 83);
    EXPECT_EQ(player->cmd.lookdir_fine, -40);

    // The mouse's look delta turns the pitch, except in demo playback and
    // in network games (it never travels to the other machines).
    const struct
    {
        int32_t net, playback;
        int32_t turned;
    } mouse[] = {{0, 0, 20}, {1, 0, 0}, {0, 1, 0}};
    for (const auto &m : mouse)
    {
        netgame = m.net;
        demoplayback = m.playback;
        player->look_dir = 0;
        player->centering = 0;
        player->cmd = ticcmd_t{};
        player->cmd.lookdir = 20;
        P_Ticker();
        EXPECT_EQ(player->look_dir, m.turned) << m.net << m.playback;
    }
    netgame = 0;
    demoplayback = 0;

        // Jumping needs the jump count at 0.
    player->cmd = ticcmd_t{};
    player->jump_tics = 0;
    player->cmd.arti = 0x80;
    P_Ticker();
    EXPECT_EQ(player->jump_tics, 18);
    EXPECT_GT(player->mo->z, 0);
    const fixed_t momz = player->mo->momz;
    P_Ticker();  // in the air: no new jump
    EXPECT_LT(player->mo->momz, momz);

    // Freeze mode: the body moves, the level clock and the monsters stand.
    player->cmd = ticcmd_t{};
    mobj_t *monster = P_SpawnMobj(600 * U, 600 * U, ONFLOORZ, MT_CENTAUR);
    monster->momx = 5 * U;
    P_RemoveMobj(P_SpawnMobj(700 * U, 700 * U, ONFLOORZ, MT_CENTAUR));
    xom_freeze = 1;
    const int32_t time = leveltime;
    const int32_t real = realleveltime;
    const int count = CountThinkers();
    player->cmd.forwardmove = 50;
    P_Ticker();
    EXPECT_EQ(leveltime, time);
    EXPECT_EQ(realleveltime, real + 1);
    EXPECT_EQ(monster->x, 600 * U);
    EXPECT_EQ(CountThinkers(), count);  // the removed one waits
    EXPECT_NE(player->mo->momx, 0);
    xom_freeze = 0;
    const int world_timer = player->world_timer;
    P_Ticker();
    EXPECT_EQ(player->world_timer, world_timer + 1);
    EXPECT_EQ(leveltime, time + 1);
}

TEST_F(ActorTest, ViewRisesBackFromASquatAndFollowsTheBody)
{
    constexpr fixed_t VIEWHEIGHT = 48 * U;  // a standing player's eye
    Level(1);
    player_t *player = &players[0];
    mobj_t *mo = player->mo;
    player->cmd = ticcmd_t{};
    P_PlayerThink(player);
    EXPECT_EQ(player->view_z, mo->z + VIEWHEIGHT);

    player->view_height = 30 * U;
    player->view_height_delta = (VIEWHEIGHT - player->view_height) >> 3;
    fixed_t last = player->view_height;
    for (int tic = 0; tic < 35; ++tic)
    {
        P_PlayerThink(player);
        ASSERT_GE(player->view_height, last) << tic;
        last = player->view_height;
        ASSERT_EQ(player->view_z, mo->z + player->view_height) << tic;
    }
    EXPECT_EQ(player->view_height, VIEWHEIGHT);
    EXPECT_EQ(player->view_height_delta, 0);
}

TEST_F(ActorTest, FloorSpecialsUnderThePlayer)
{
    Level(1);
    player_t *player = &players[0];
    mobj_t *mo = player->mo;
    sector_t *sector = mo->subsector->sector;
    player->cmd = ticcmd_t{};

    // A secret counts once.
    sector->special = 9;
    P_PlayerThink(player);
    P_PlayerThink(player);
    EXPECT_EQ(player->secret_count, 1);
    EXPECT_EQ(sector->special, 0);

    // A current pushes the player along its direction, only on the floor:
    // 201 is the weakest current north, 205 the middle one east.
    const struct
    {
        int16_t special;
        fixed_t momx, momy;
    } currents[] = {{201, 0, 0x2800}, {205, 0x5000, 0}};
    for (const auto &c : currents)
    {
        sector->special = c.special;
        mo->momx = mo->momy = 0;
        mo->z = mo->floor_z + 8 * U;  // in the air
        P_PlayerThink(player);
        EXPECT_EQ(mo->momx, 0) << c.special;
        EXPECT_EQ(mo->momy, 0) << c.special;
        mo->z = mo->floor_z;
        P_PlayerThink(player);
        EXPECT_NEAR(mo->momx, c.momx, 8) << c.special;  // the table's sines are rounded
        EXPECT_NEAR(mo->momy, c.momy, 8) << c.special;
    }
    sector->special = 0;
}

TEST_F(ActorTest, MissilesAndSplashes)
{
    Level(1);
    mobj_t *source = P_SpawnMobj(300 * U, 500 * U, ONFLOORZ, MT_CENTAURLEADER);
    mobj_t *dest = P_SpawnMobj(700 * U, 500 * U, 20 * U, MT_CENTAUR);
    const fixed_t speed = mobjinfo[MT_CENTAUR_FX].speed;

    // Aimed at a plain target: no draws; the height difference is spread
    // over the flight.
    int index = p_rndindex;
    mobj_t *th = P_SpawnMissile(source, dest, MT_CENTAUR_FX);
    ASSERT_NE(th, nullptr);
    EXPECT_EQ(p_rndindex - index, 1);  // its own spawn only
    EXPECT_EQ(th->target, source);
    EXPECT_EQ(th->angle, 0u);
    EXPECT_EQ(th->momx, FixedMul(speed, finecosine[0]));
    EXPECT_EQ(th->momz, (20 * U - 0) / (400 * U / speed));
    EXPECT_EQ(th->x, 300 * U + th->momx / 2);  // the launch's half step
    EXPECT_EQ(th->z, 45 * U + th->momz / 2);
    // A shadowed target costs two more draws.
    dest->flags |= MF_SHADOW;
    index = p_rndindex;
    P_SpawnMissile(source, dest, MT_CENTAUR_FX);
    EXPECT_EQ(p_rndindex - index, 3);
    dest->flags &= ~MF_SHADOW;
    // A target on top of the source: the whole height difference at once.
    mobj_t *above = P_SpawnMobj(300 * U, 500 * U, 40 * U, MT_CENTAUR);
    above->flags &= ~(MF_SOLID | MF_SHOOTABLE);  // out of the missile's way
    mobj_t *up = P_SpawnMissile(source, above, MT_CENTAUR_FX);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->momz, 40 * U);

    // Fired into a wall: it explodes at once and the spawner gives none.
    mobj_t *near_wall = P_SpawnMobj(1004 * U, 500 * U, ONFLOORZ, MT_CENTAURLEADER);
    mobj_t *beyond = P_SpawnMobj(1200 * U, 500 * U, ONFLOORZ, MT_CENTAUR);
    beyond->z = 0;
    near_wall->z = 40 * U;  // the missile starts above the low room's ceiling line
    EXPECT_EQ(P_SpawnMissile(near_wall, beyond, MT_CENTAUR_FX), nullptr);

    // A player's missile with nothing to aim at follows the view pitch.
    player_t *player = &players[0];
    player->mo->angle = ANG90 + ANG45;  // toward the empty corner
    player->look_dir = 90;
    mobj_t *shot = P_SpawnPlayerMissile(player->mo, MT_CENTAUR_FX);
    ASSERT_NE(shot, nullptr);
    const fixed_t slope = (90 << 16) / 173;
    EXPECT_EQ(shot->momz, FixedMul(speed, slope));
    EXPECT_EQ(shot->interp, -1);
    EXPECT_EQ(MissileMobj, shot);

    // Splashes: a heavy thing landing in water throws a drop and leaves a
    // base; a light one leaves the base alone, sunk 12 units.
    TerrainTypes[sectors[0].floorpic] = FLOOR_WATER;
    mobj_t *heavy = P_SpawnMobj(500 * U, 800 * U, ONFLOORZ, MT_CENTAUR);
    EXPECT_EQ(heavy->floor_clip, 10 * U);  // a liquid floor clips the feet
    int count = CountThinkers();
    index = p_rndindex;
    EXPECT_EQ(P_HitFloor(heavy), FLOOR_WATER);
    EXPECT_EQ(CountThinkers() - count, 2);
    EXPECT_EQ(p_rndindex - index, 7);
    mobj_t *light = P_SpawnMobj(600 * U, 800 * U, ONFLOORZ, MT_ICECHUNK);
    count = CountThinkers();
    index = p_rndindex;
    EXPECT_EQ(P_HitFloor(light), FLOOR_WATER);
    EXPECT_EQ(CountThinkers() - count, 1);
    EXPECT_EQ(p_rndindex - index, 1);
    TerrainTypes[sectors[0].floorpic] = FLOOR_SOLID;
    EXPECT_EQ(P_HitFloor(heavy), FLOOR_SOLID);
}

TEST_F(ActorTest, RebornRecordsAndRandomClasses)
{
    Level(1);
    player_t *player = &players[0];
    player->frags[3] = 7;
    player->kill_count = 11;
    player->item_count = 12;
    player->secret_count = 13;
    player->world_timer = 1234;
    player->keys = 5;
    player->armor_points[2] = 9 * U;
    player->inventory_slots = 3;
    player->look_dir = 40;
    player->player_state = PST_REBORN;
    P_SpawnPlayer(&playerstarts[0][0]);
    EXPECT_EQ(player->frags[3], 7);
    EXPECT_EQ(player->kill_count, 11);
    EXPECT_EQ(player->item_count, 12);
    EXPECT_EQ(player->secret_count, 13);
    EXPECT_EQ(player->world_timer, 1234);
    EXPECT_EQ(player->keys, 0);
    EXPECT_EQ(player->armor_points[2], 0);
    EXPECT_EQ(player->inventory_slots, 0);
    EXPECT_EQ(player->look_dir, 0);
    EXPECT_EQ(player->health, 100);
    EXPECT_EQ(player->weapon_owned[0], 1);
    EXPECT_EQ(player->player_state, PST_LIVE);
    EXPECT_EQ(player->mo->health, 100);
    EXPECT_EQ(player->pending_weapon, WP_NOCHANGE);
    EXPECT_NE(player->psprites[ps_weapon].state, nullptr);

    // Deathmatch with random classes never gives the same class twice in
    // a row.
    deathmatch = 1;
    randomclass = 1;
    for (int i = 0; i < 40; ++i)
    {
        const playerclass_t before = PlayerClass[0];
        player->player_state = PST_REBORN;
        P_SpawnPlayer(&playerstarts[0][0]);
        EXPECT_NE(PlayerClass[0], before) << i;
        EXPECT_EQ(player->player_class, PlayerClass[0]) << i;
        EXPECT_EQ(player->keys, 2047) << i;
    }
    randomclass = 0;
    deathmatch = 0;
}

TEST_F(ActorTest, TheDeadTurnToTheirKillerAndRiseOnUse)
{
    Level(1);
    player_t *player = &players[0];
    mobj_t *body = player->mo;
    // 120 less the fighter's own armour (18) leaves health -2: the normal
    // death, which keeps the player in its body (an extreme one pops the
    // head off).
    P_DamageMobj(body, nullptr, nullptr, 120);
    ASSERT_EQ(player->player_state, PST_DEAD);
    ASSERT_EQ(player->mo, body);
    // The body turns toward the attacker by an eighth of the difference,
    // at most 5 degrees a tic; the view sinks to 6 units.
    mobj_t *killer = P_SpawnMobj(body->x, body->y + 300 * U, ONFLOORZ, MT_CENTAUR);
    player->attacker = killer;
    body->angle = 0;
    player->cmd = ticcmd_t{};
    P_Ticker();
    EXPECT_EQ(body->angle, 0x038E38E0u);
    EXPECT_EQ(player->view_height, 47 * U);
    for (int i = 0; i < 60; ++i)
    {
        P_Ticker();
    }
    EXPECT_EQ(player->view_height, 6 * U);
    EXPECT_LT(ANG90 - body->angle, 0x071C71C0u);

    // Use with the reload-on-death setting asks the game for the slot.
    gp_death_use_action = 1;
    OnDeathLoadSlot = 3;
    player->cmd.buttons = BT_USE;
    P_Ticker();
    EXPECT_EQ(gameaction, ga_loadgame);
    EXPECT_EQ(GameLoadSlot, 3);
    EXPECT_EQ(player->player_state, PST_DEAD);
    // Without a slot: the hub's reborn save when there is one, else a
    // new game.
    OnDeathLoadSlot = -1;
    TempDir saves;
    const std::string folder = saves.path() + "/";
    char *const old_path = SavePath;
    SavePath = const_cast<char *>(folder.c_str());
    for (const bool reborn_saved : {false, true})
    {
        if (reborn_saved)
            std::ofstream(SV_GameFileName(SAVE_SLOT_REBORN)) << "saved";
        gameaction = ga_nothing;
        P_Ticker();
        EXPECT_EQ(gameaction, reborn_saved ? ga_singlereborn : ga_newgame) << reborn_saved;
        EXPECT_EQ(player->player_state, PST_DEAD);
    }
    SavePath = old_path;
    gameaction = ga_nothing;
    gp_death_use_action = 0;
    // Otherwise use marks the player for rebirth.
    const int32_t timer = player->world_timer;
    P_Ticker();
    EXPECT_EQ(player->player_state, PST_REBORN);
    EXPECT_EQ(body->special2, 666);
    EXPECT_EQ(body->special1, PCLASS_FIGHTER);
    EXPECT_EQ(player->world_timer, timer + 1);  // the dead count too
}

// The tic loop's tic of the level hands each player in the game its
// command and runs the tic driver; outside a level nothing runs.
TEST_F(ActorTest, TheTicLoopRunsTheLevel)
{
    Level(1);
    ticcmd_t cmds[MAXPLAYERS] = {};
    int32_t ingame[MAXPLAYERS] = {1};
    cmds[0].forwardmove = 40;
    const int32_t time = leveltime;
    const fixed_t x = players[0].mo->x;
    RunTic(cmds, ingame);
    EXPECT_EQ(leveltime, time + 1);
    EXPECT_EQ(players[0].cmd.forwardmove, 40);
    RunTic(cmds, ingame);
    EXPECT_GT(players[0].mo->x, x);  // the start faces east
    gamestate = GS_INTERMISSION;
    RunTic(cmds, ingame);
    EXPECT_EQ(leveltime, time + 2);
    gamestate = GS_LEVEL;
}

// The free camera rides 48 units above the player's body until the
// spectator takes it; the console player's local view keeps its previous
// turn for the frames between tics.
TEST_F(ActorTest, TheCameraFollowsTheBodyUnlessSpectating)
{
    Level(1);
    player_t *p = &players[consoleplayer];
    localview.angle = 0x1234;
    P_PlayerThink(p);
    EXPECT_EQ(XOM_camera_x, p->mo->x);
    EXPECT_EQ(XOM_camera_y, p->mo->y);
    EXPECT_EQ(XOM_camera_z, p->mo->z + 48 * FRACUNIT);
    EXPECT_EQ(XOM_camera_ang, p->mo->angle);
    EXPECT_EQ(localview.oldangle, 0x1234u);

    xom_spectating = 1;
    XOM_camera_x = 7;
    p->mo->angle += ANG90;
    P_PlayerThink(p);
    EXPECT_EQ(XOM_camera_x, 7);
    EXPECT_NE(XOM_camera_ang, p->mo->angle);
    xom_spectating = 0;
    localview = localview_t{};
}

// A timed game ends the level on the tic its time runs out, toward the
// next map (here map 1 again: the fixture holds no other, and travel to a
// map the data lacks is refused).
TEST_F(ActorTest, TheTimeLimitEndsTheLevel)
{
    Level(1);
    mapinfo_t *info = const_cast<mapinfo_t *>(P_MapInfo(1));
    const int16_t next = info->nextMap;
    for (int warp = 1; warp < MAX_MAPS; ++warp)
    {
        if (P_TranslateMap(warp) == 1)
        {
            info->nextMap = static_cast<int16_t>(warp);
            break;
        }
    }
    TimerGame = 2;
    gameaction = ga_nothing;
    P_Ticker();
    EXPECT_EQ(gameaction, ga_nothing);
    P_Ticker();
    EXPECT_EQ(gameaction, ga_completed);
    EXPECT_EQ(TimerGame, 0);
    gameaction = ga_nothing;
    P_Ticker();
    EXPECT_EQ(gameaction, ga_nothing);  // no limit any more
    info->nextMap = next;
}

// A checksum of every map object and the random index.
uint32_t WorldChecksum()
{
    uint32_t h = 2166136261u;
    auto mix = [&h](int32_t v) {
        h ^= static_cast<uint32_t>(v);
        h *= 16777619u;
    };
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        if (t->function != P_MobjThinker)
        {
            continue;
        }
        const mobj_t *mo = reinterpret_cast<const mobj_t *>(t);
        for (int32_t v : {mo->x, mo->y, mo->z, static_cast<int32_t>(mo->angle), mo->momx, mo->momy, mo->momz,
                          mo->health, static_cast<int32_t>(mo->state - states), mo->tics, mo->move_dir,
                          static_cast<int32_t>(mo->flags)})
        {
            mix(v);
        }
    }
    mix(p_rndindex);
    mix(leveltime);
    return h;
}

std::vector<uint32_t> RunArena(ActorTest *, int tics)
{
    std::vector<uint32_t> sums;
    for (int tic = 0; tic < tics; ++tic)
    {
        for (int p = 0; p < 3; ++p)
        {
            ticcmd_t &cmd = players[p].cmd;
            cmd = ticcmd_t{};
            cmd.forwardmove = static_cast<int8_t>(((tic / 35 + p) % 3 - 1) * 25);
            cmd.sidemove = static_cast<int8_t>((tic / 50 + p) % 2 ? 10 : -10);
            cmd.angleturn = static_cast<int16_t>((tic % 70 < 35 ? 1 : -1) * 256 * (p + 1));
            if (tic % 200 == 100 + p)
            {
                cmd.arti = 0x80;
            }
        }
        P_Ticker();
        sums.push_back(WorldChecksum());
    }
    return sums;
}

TEST_F(ActorTest, ThreeClassesAndMonstersRunTheSameTwice)
{
    Level(2, 3);
    ASSERT_NE(players[2].mo, nullptr);
    EXPECT_EQ(players[1].mo->type, MT_PLAYER_CLERIC);
    EXPECT_EQ(players[2].mo->type, MT_PLAYER_MAGE);
    // The fighter at start 1 wears the second translation; the cleric at
    // start 2 the first, the mage at start 3 the second.
    EXPECT_EQ((players[0].mo->flags & MF_TRANSLATION) >> MF_TRANSSHIFT, 2u);
    EXPECT_EQ((players[1].mo->flags & MF_TRANSLATION) >> MF_TRANSSHIFT, 1u);
    EXPECT_EQ((players[2].mo->flags & MF_TRANSLATION) >> MF_TRANSSHIFT, 2u);
    const int monsters = CountThinkers() - 3;
    EXPECT_EQ(monsters, 6);
    std::vector<fixed_t> start_x;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        start_x.push_back(reinterpret_cast<mobj_t *>(t)->x);
    }
    const std::vector<uint32_t> first = RunArena(this, 3000);

    // Something happened: the monsters woke and walked, the random stream
    // moved.
    int moved = 0;
    size_t i = 0;
    for (thinker_t *t = thinkercap.next; t != &thinkercap && i < start_x.size(); t = t->next, ++i)
    {
        moved += reinterpret_cast<mobj_t *>(t)->x != start_x[i];
    }
    EXPECT_GE(moved, 5);
    int awake = 0;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        const mobj_t *m = reinterpret_cast<mobj_t *>(t);
        awake += (m->flags & MF_COUNTKILL) && m->target != nullptr;
    }
    // The monsters fight back: once the players are down, a monster that
    // never saw one stays asleep.
    EXPECT_GE(awake, monsters - 1);

    Level(2, 3);
    const std::vector<uint32_t> second = RunArena(this, 3000);
    ASSERT_EQ(first.size(), second.size());
    for (size_t tic = 0; tic < first.size(); ++tic)
    {
        ASSERT_EQ(first[tic], second[tic]) << "tic " << tic;
    }
}

}  // namespace
