// The monster species on real levels: a fight of each species against a
// player that must repeat a recorded per-tic trace, the number of random
// draws each action takes, and the behaviours of each kind: the centaur's
// shield, the serpents' fireballs, the reiver's rising and drain, the
// bishop's volleys, the afrit's hover and strafe, the wendigo's shards, the
// stalker kept on its floor, the wyvern's choice of spots (with broken
// links), the servant's targets and charge, the last boss's scripts,
// teleports and spirits, the class bosses and the sorcerer's balls.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "acs_asm.h"
#include "d_main.h"
#include "d_net.h"
#include "d_player.h"
#include "g_game.h"
#include "info.h"
#include "m_random.h"
#include "mirel_fixture.h"
#include "mirel_world_fixture.h"
#include "p_acs.h"
#include "p_action.h"
#include "p_enemy.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_monsters.h"
#include "p_setup.h"
#include "p_tid.h"
#include "p_telept.h"
#include "p_terrain.h"
#include "p_tick.h"
#include "p_world.h"
#include "test_args.h"

namespace
{

// Coordinates, heights and speeds are fixed point, 65536 to one map unit, so whole units are
// multiplied by U before they are stored in a map object.
constexpr fixed_t U = FRACUNIT;
// Arena writes this into the options of the things passed to it. The player's start is built apart
// and does not get it.
constexpr int16_t EVERYWHERE = 0x7E7;
// The type number a spot has in the map's thing records; once the level is loaded the same spot is
// an object of type MT_MAPSPOT.
constexpr int16_t MAP_SPOT = 5;

// A hall (FLOOR1) and east of it a pool (FLOOR2) 8 units lower, the
// player's start in the hall facing west, plus things.
mirel_plan_t Arena(const std::vector<mirel_thing_t> &things, const std::string &behavior)
{
    mirel_plan_t plan;
    // The tests build on these numbers: the hall's floor lies at height 0, and the rooms meet at x
    // 1024. The two floors need different texture names because the stalker test tells pool from
    // hall by the floor picture.
    plan.rooms.push_back({0, 0, 1024, 1024, 0, 256, "FLOOR1", "CEIL1", 160, 0, 0, "MWALL1"});
    plan.rooms.push_back({1024, 0, 1536, 1024, -8, 256, "FLOOR2", "CEIL1", 160, 0, 0, "MWALL1"});
    mirel_thing_t start;
    start.x = 900;
    // Beside() repeats this position as plain numbers, so moving the start means changing both
    // places.
    start.y = 512;
    start.angle = 180;
    start.type = 1;
    plan.things.push_back(start);
    for (mirel_thing_t thing : things)
    {
        // The loop works on a copy of each thing, so whatever options the caller had set are
        // replaced without touching the caller's list.
        thing.options = EVERYWHERE;
        plan.things.push_back(thing);
    }
    plan.behavior = behavior;
    return plan;
}

// The args default to zero. For the wyvern's spots they hold the ids of linked spots, with 0 in
// the unused places; the last boss's spots leave them empty.
mirel_thing_t Spot(int16_t tid, int16_t x, int16_t y, std::array<uint8_t, 5> args = {})
{
    mirel_thing_t spot;
    spot.tid = tid;
    spot.x = x;
    spot.y = y;
    spot.type = MAP_SPOT;
    spot.args = args;
    return spot;
}

// Scripts the last boss starts; each leaves its number in map variable 0.
std::string BossScripts()
{
    std::string source;
    // Every script has the same three steps, with its own number as the value: script 250 pushes
    // 250, stores it in map variable 0 and ends. LastScript() reads that variable to learn which
    // script ran last.
    for (int n = 249; n <= 255; ++n)
    {
        source += "script " + std::to_string(n) + "\n  pushnumber " + std::to_string(n) +
                  "\n  assignmapvar 0\n  terminate\n";
    }
    return AssembleBehavior(source);
}

// MAP01: the last boss's spots (a spot of id 7 first, then 248 and two of
// 249) and its scripts. MAP02: no scripts. MAP03: the wyvern (id 1) and its
// network of spots: 1 links to 2 and 3, 2 back to 1, 3 to 1 and the missing
// 4, 5 nowhere.
mirel_plan_t BossMap()
{
    // The spot of id 248 at (800, 800) is where the teleport test expects the boss to land. Spots
    // and scripts both use the number 249, but these are separate numberings: a thing id here, a
    // script number in BossScripts().
    return Arena({Spot(7, 100, 100), Spot(248, 800, 800), Spot(249, 300, 900), Spot(249, 900, 200)}, BossScripts());
}

// The wyvern carries the same id as its first spot, which is how it finds the start of its round.
// The spot stands ahead of it in the list of things.
mirel_plan_t WyvernMap()
{
    mirel_thing_t wyvern;
    wyvern.tid = 1;
    wyvern.x = 500;
    wyvern.y = 500;
    wyvern.type = 254;
    return Arena({Spot(1, 700, 700, {2, 3, 0, 0, 0}), Spot(2, 300, 800, {1, 0, 0, 0, 0}),
                  Spot(3, 800, 200, {1, 4, 0, 0, 0}), Spot(5, 600, 300), wyvern},
                 EmptyBehavior());
}

// A checksum of every map object's course and the random index. Slots that
// may hold pointers (special1, special2, target) stay out.
uint32_t WorldChecksum()
{
    // Each value is xored in and the product carried on, so the order of the values counts as well
    // as the values: two objects that swap places in the thinker list change the result.
    uint32_t h = 2166136261u;
    auto mix = [&h](int32_t v) {
        h ^= static_cast<uint32_t>(v);
        h *= 16777619u;
    };
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        // The thinker list also holds things that are not map objects, such as running scripts.
        // The cast below is valid only after this check of the function.
        if (t->function != P_MobjThinker)
        {
            continue;
        }
        const mobj_t *mo = reinterpret_cast<const mobj_t *>(t);
        // The state goes in as its index in the states table, not as an address, which could
        // differ from one run or build to the next.
        for (int32_t v : {mo->type, mo->x, mo->y, mo->z, static_cast<int32_t>(mo->angle), mo->momx, mo->momy,
                          mo->momz, mo->health, static_cast<int32_t>(mo->state - states), mo->tics, mo->move_dir,
                          static_cast<int32_t>(mo->flags), static_cast<int32_t>(mo->flags2), mo->floor_clip})
        {
            mix(v);
        }
    }
    // Mixing in the random index catches a tic that took a different number of draws, even when no
    // object shows a difference yet.
    mix(p_rndindex);
    mix(leveltime);
    return h;
}

// An object given to P_RemoveMobj no longer counts, even before its memory is released, because
// its thinker no longer runs P_MobjThinker.
int CountType(int32_t type)
{
    int n = 0;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        n += t->function == P_MobjThinker && reinterpret_cast<mobj_t *>(t)->type == type;
    }
    return n;
}

// The walk goes on to the end of the list and keeps the latest match, which the tests use as the
// newest object of the type. Returns null when there is none.
mobj_t *LastOfType(int32_t type)
{
    mobj_t *found = nullptr;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        if (t->function == P_MobjThinker && reinterpret_cast<mobj_t *>(t)->type == type)
        {
            found = reinterpret_cast<mobj_t *>(t);
        }
    }
    return found;
}

// Puts the simulation stream where its next draw is below (or at least)
// the bound.
void NextDraw(bool below, int bound)
{
    for (int i = 0; i < 256; ++i)
    {
        // A draw first advances the index and then reads the table, so the value the next draw
        // will give is at i + 1. For NextDraw(true, 220) the loop stops at the first i whose
        // following entry is below 220. Later draws are whatever the table holds after that.
        if ((rndtable[(i + 1) & 255] < bound) == below)
        {
            p_rndindex = i;
            return;
        }
    }
    // FAIL() returns from this helper only. The calling test is marked as failed but carries on
    // with the index it had.
    FAIL() << "no such draw";
}

// The index wraps at 256, hence the mask: from 250 to 4 is (4 - 250) & 255 = 10 draws. A count of
// 256 or more would show up reduced by a multiple of 256.
int Draws(int before)
{
    return (p_rndindex - before) & 255;
}

class MonsterTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        // Level(1) to Level(3) choose among these maps: the last boss's scripts and spots, a bare
        // arena, and the wyvern's network.
        StartMirelWorld(MirelWorldWad({{"MAP01", BuildMirelMap(BossMap())},
                                       {"MAP02", BuildMirelMap(Arena({}, EmptyBehavior()))},
                                       {"MAP03", BuildMirelMap(WyvernMap())}}),
                        dir.file("monsters.wad"));
    }

    void TearDown() override
    {
        // These globals outlive a level, so a test that sets them would otherwise change the next
        // one. The deathmatch servant test leaves its setting to be cleared here.
        netgame = 0;
        deathmatch = 0;
        leveltime = 0;
        gameskill = 2;
    }

    void Level(int map)
    {
        SetUpMirelLevel(map);
        // The player's health is kept twice, in the player and in its body, and the two must agree
        // before any damage is dealt.
        players[0].health = players[0].mo->health = 100;
        // This has to come after the level is set up, since every object spawned there takes a
        // draw. Cleared here, each run of a level starts from the same index and time.
        M_ClearRandom();
        leveltime = 0;
    }

    mobj_t *Player()
    {
        // Read afresh on each call, because loading a level gives the player a new body and an
        // older pointer would be stale.
        return players[0].mo;
    }

    // x and y are whole map units, but z is already fixed point, so a caller giving a height
    // multiplies it by U itself.
    mobj_t *Spawn(int32_t type, int x, int y, fixed_t z = ONFLOORZ)
    {
        return P_SpawnMobj(x * U, y * U, z, type);
    }

    // A monster west of the player and awake, facing and targeting it.
    mobj_t *Beside(int32_t type, int distance = 40)
    {
        // A new object faces east, and the player stands due east on the same line, so no angle
        // needs setting. The default of 40 units is within striking distance; tests of missiles
        // and charges pass 200 or more.
        mobj_t *mo = Spawn(type, 900 - distance, 512);
        mo->target = Player();
        return mo;
    }

    TempDir dir;
};

// ---- Fights ----

struct fight_t
{
    const char *what;
    int32_t type;
    int x, y;
    uint32_t golden;  // hash of the per-tic checksums
};

// Runs the fight; woke tells whether the monster ever had a target.
std::vector<uint32_t> Fight(const fight_t &f, bool *woke)
{
    mobj_t *monster_mo;
    mobj_t **monster = &monster_mo;
    *woke = false;
    // Enough health to outlast 400 tics of any of the attackers, so that the trace covers a fight
    // and not a dead player.
    players[0].mo->health = players[0].health = 100000;
    *monster = P_SpawnMobj(f.x * U, f.y * U, ONFLOORZ, f.type);
    // Facing the player; those west of it also walk towards it (new
    // things walk east).
    if (f.x > 900)
    {
        (*monster)->angle = ANG180;
    }
    if (f.type == MT_MINOTAUR)
    {
        // Summoned by the player just now, with an ettin to fight.
        (*monster)->special1 = MobjSpecial(players[0].mo);
        // The servant does not hunt the one who summoned it, so without this ettin it would have
        // nothing to fight.
        P_SpawnMobj(300 * U, 300 * U, ONFLOORZ, MT_ETTIN);
    }
    std::vector<uint32_t> trace;
    for (int tic = 0; tic < 400; ++tic)
    {
        players[0].cmd = ticcmd_t{};
        // The player stands still and turns one way for 50 tics, then back for 50. The two halves
        // cancel (50 x 200 - 50 x 200), and the movement varies what the player's body contributes
        // to the checksum without moving it away.
        players[0].cmd.angleturn = static_cast<int16_t>(tic % 100 < 50 ? 200 : -200);
        P_Ticker();
        // One checksum per tic rather than one at the end, so a comparison of two traces shows the
        // first tic at which they part.
        trace.push_back(WorldChecksum());
        *woke = *woke || (monster_mo->target != nullptr && monster_mo->target->player != nullptr) ||
                (f.type == MT_MINOTAUR && monster_mo->target != nullptr);
    }
    return trace;
}

// Condenses a trace to the one number stored in the table. It depends on order, so the same
// checksums in another sequence give another hash.
uint32_t HashOf(const std::vector<uint32_t> &trace)
{
    uint32_t h = 2166136261u;
    for (uint32_t v : trace)
    {
        h = (h ^ v) * 16777619u;
    }
    return h;
}

TEST_F(MonsterTest, EachSpeciesFightsItsRecordedCourse)
{
    // The starts west of 900 lie in the hall. The two stalkers start at x 1200, in the pool they
    // cannot leave, and Fight turns them to face west.
    const fight_t fights[] = {
        {"ettin", MT_ETTIN, 400, 512, 0x429d2b36},
        {"centaur", MT_CENTAUR, 400, 512, 0xdbf3d5a2},
        {"slaughtaur", MT_CENTAURLEADER, 300, 512, 0x403bb70b},
        {"green serpent", MT_DEMON, 300, 600, 0xd097d677},
        {"brown serpent", MT_DEMON2, 300, 400, 0xfae4ff00},
        {"reiver", MT_WRAITH, 300, 512, 0x10a920b8},
        {"buried reiver", MT_WRAITHB, 500, 512, 0x969a4a30},
        {"dark bishop", MT_BISHOP, 300, 512, 0x489d2ad6},
        {"afrit", MT_FIREDEMON, 300, 512, 0x2146ff79},
        {"wendigo", MT_ICEGUY, 300, 512, 0x2c1654ce},
        {"stalker", MT_SERPENT, 1200, 512, 0xad4c3be2},
        {"stalker leader", MT_SERPENTLEADER, 1200, 512, 0xad7adca9},
        {"dark servant", MT_MINOTAUR, 600, 400, 0xb5780e6b},
        {"fighter boss", MT_FIGHTER_BOSS, 300, 512, 0x401eee91},
        {"cleric boss", MT_CLERIC_BOSS, 300, 512, 0xc2f3693f},
        {"mage boss", MT_MAGE_BOSS, 300, 512, 0x2e792f40},
        {"sorcerer", MT_SORCBOSS, 300, 512, 0x5713eb28},
        {"last boss", MT_KORAX, 300, 512, 0x1735c12a},
    };
    for (const fight_t &f : fights)
    {
        Level(1);
        // Filled in by Fight. A target that is a player counts, and for the dark servant any
        // target does, since its prey is the ettin.
        bool woke;
        const std::vector<uint32_t> first = Fight(f, &woke);
        EXPECT_TRUE(woke) << f.what;
        // The second run starts from a freshly loaded level. If it differs from the first,
        // something survives a level load or depends on memory addresses, and the recorded hash
        // says nothing until that is settled.
        Level(1);
        const std::vector<uint32_t> second = Fight(f, &woke);
        EXPECT_EQ(first, second) << f.what;
        // When the two runs agree but this fails, the fight is repeatable but takes a different
        // course than the recorded one. The message prints the new hash in hexadecimal.
        EXPECT_EQ(HashOf(first), f.golden) << f.what << ": 0x" << std::hex << HashOf(first);
    }
}

// ---- Random draws per action ----

struct draws_t
{
    const char *what;
    int32_t type;
    std::function<void(mobj_t *)> prepare;  // may be empty
    std::function<void(mobj_t *)> act;
    // The total expected, new objects' spawn draws included. Draws() works modulo 256, so a count
    // has to stay below that.
    int draws;
};

TEST_F(MonsterTest, ActionsTakeTheirDraws)
{
    // Every new object draws once for its look start; the counts below
    // add those to the action's own draws.
    auto run = [](actionf_t a) { return [a](mobj_t *mo) { a(mo, nullptr, nullptr); }; };
    // Puts the attacker 600 units from the player. The unset and set calls around the change keep
    // the sector and block lists in step with the position; changing x alone would leave the
    // object filed under its old place.
    auto far = [](mobj_t *mo) { P_UnsetThingPosition(mo); mo->x = 300 * U; P_SetThingPosition(mo); };
    // In a sum the first number is the objects spawned and the second the action's own draws: the
    // afrit's 5 + 35 is five rocks, then seven draws for each. Where the course depends on chance,
    // the row places the index first: the reiver's drain takes a second draw for its dice only if
    // the first is below 220, and the blur to the left looks for an index whose second draw is
    // below 120.
    const draws_t cases[] = {
        {"ettin strike in reach: the dice", MT_ETTIN, nullptr, run(A_EttinAttack), 1},
        {"ettin strike out of reach: none", MT_ETTIN, far, run(A_EttinAttack), 0},
        {"centaur strike", MT_CENTAUR, nullptr, run(A_CentaurAttack), 1},
        {"serpent bite", MT_DEMON, nullptr, run(A_DemonAttack1), 1},
        {"mace: three", MT_ETTIN, nullptr, run(A_DropMace), 1 + 3},
        {"shield and sword: three each", MT_CENTAUR, nullptr, run(A_CentaurDropStuff), 2 + 6},
        {"serpent pieces: two each", MT_DEMON, nullptr, run(A_DemonDeath), 5 + 10},
        {"rising reiver: dirt", MT_WRAITHB, [](mobj_t *mo) { mo->floor_clip = 40 * U; }, run(A_WraithRaise), 1 + 4},
        {"fireball sparks: four each", MT_WRAITHFX1, nullptr, run(A_WraithFX2), 2 + 8},
        {"reiver drain in reach", MT_WRAITH, [](mobj_t *) { NextDraw(true, 220); }, run(A_WraithMelee), 2},
        {"reiver drain missing its draw", MT_WRAITH, [](mobj_t *) { NextDraw(false, 220); }, run(A_WraithMelee), 1},
        {"bishop pain image", MT_BISHOP, [](mobj_t *) { NextDraw(false, 64); }, run(A_BishopPainBlur), 7 + 1},
        {"bishop blur to the left", MT_BISHOP, [](mobj_t *) { p_rndindex = 0; while (rndtable[(p_rndindex + 2) & 255] >= 120) ++p_rndindex; }, run(A_BishopDoBlur), 2},
        {"afrit rocks: seven each", MT_FIREDEMON, nullptr, run(A_FiredRocks), 5 + 35},
        {"rock bounce", MT_FIREDEMON_FX1, nullptr, run(A_SmBounce), 3},
        {"splotches: three each", MT_FIREDEMON, nullptr, run(A_FiredSplotch), 2 + 6},
        {"stalker gibs: four each", MT_SERPENT, nullptr, run(A_SerpentSpawnGibs), 3 + 12},
        {"gib delay", MT_SERPENT_GIB1, nullptr, run(A_DelayGib), 1},
        {"ground fire", MT_MNTRFX2, nullptr, run(A_MntrFloorFire), 1 + 4},
        {"fizzle: three a spark", MT_SORCBOSS, nullptr, run(A_SpawnFizzle), 5 + 15},
        {"ball pop", MT_SORCBALL1, nullptr, run(A_SorcBallPop), 3},
        {"boss volley", MT_KORAX, nullptr, run(A_KoraxMissile), 1 + 6},
        {"spirit weave", MT_KORAX_SPIRIT1, nullptr, [](mobj_t *mo) { A_KSpiritWeave(mo); }, 2},
    };
    for (const draws_t &c : cases)
    {
        // A new level for each row, so nothing dropped or thrown by the row before can get in the
        // way.
        Level(2);
        // The damage routine's own draws stay out: the player cannot be hurt.
        Player()->flags2 |= MF2_INVULNERABLE;
        mobj_t *mo = Beside(c.type);
        if (c.prepare)
        {
            c.prepare(mo);
        }
        // Taken after the spawn and the preparation. Beside() draws once and NextDraw() moves the
        // index, and neither belongs to the count.
        const int before = p_rndindex;
        c.act(mo);
        EXPECT_EQ(Draws(before), c.draws) << c.what;
    }
}

// The wyvern's fireball: a delay draw, a count draw, then four draws per
// explosion (besides its spawn's), whose tics lie 16 to 71 ahead.
TEST_F(MonsterTest, WyvernFireballBurstsLater)
{
    Level(2);
    mobj_t *fx = Spawn(MT_DRAGON_FX, 500, 500, 64 * U);
    // Steps of 37 give seven starting points, 0 to 222, to meet different burst counts.
    for (int start = 0; start < 256; start += 37)
    {
        p_rndindex = start;
        // The first draw after start is the delay, so the count comes from the second, at start +
        // 2. Its low two bits give 0 to 3, and with the 1 added there are one to four bursts.
        const int n = 1 + (rndtable[(start + 2) & 255] & 3);
        // Bursts of the earlier rounds are still on the map, so the difference is compared and not
        // the total.
        const int before = CountType(MT_DRAGON_FX2);
        A_DragonFX2(fx, nullptr, nullptr);
        // With four bursts this is 2 + 5 x 4 = 22: the two opening draws, then four draws and a
        // spawn draw for each burst.
        EXPECT_EQ(Draws(start), 2 + 5 * n);  // one more for each new object
        EXPECT_EQ(CountType(MT_DRAGON_FX2) - before, n);
        mobj_t *last = LastOfType(MT_DRAGON_FX2);
        EXPECT_GE(last->tics, 16);
        EXPECT_LE(last->tics, 71);
    }
}

// ---- Walking fighters ----

TEST_F(MonsterTest, CentaurStrikesOutOfItsShieldStillReflecting)
{
    Level(2);
    for (bool strikes : {true, false})
    {
        mobj_t *centaur = Beside(MT_CENTAUR);
        centaur->flags2 |= MF2_REFLECTIVE | MF2_INVULNERABLE;
        // Placed after the spawn, whose own draw would otherwise use up the value chosen here. A
        // draw below 32 makes the centaur strike.
        NextDraw(strikes, 32);
        A_CentaurDefend(centaur, nullptr, nullptr);
        EXPECT_TRUE(centaur->flags2 & MF2_REFLECTIVE);
        // Striking drops the invulnerability while the reflecting flag stays; without the strike
        // both remain. That difference is what the two rounds compare.
        EXPECT_EQ((centaur->flags2 & MF2_INVULNERABLE) == 0, strikes);
        EXPECT_EQ(centaur->state == &states[mobjinfo[MT_CENTAUR].melee_state], strikes);
    }
}

TEST_F(MonsterTest, CentaurShieldTurnsBackWhatStrikesItsFront)
{
    // A missile from the player in the east meets a shielded centaur that
    // faces it (it comes back, now the centaur's) or turns its back (it
    // bursts).
    Level(2);
    for (bool facing : {true, false})
    {
        mobj_t *centaur = Beside(MT_CENTAUR, 200);
        // The centaur stands west of the player, so angle 0 faces the missile and ANG180 turns its
        // back on it.
        centaur->angle = facing ? 0 : ANG180;
        centaur->flags2 |= MF2_REFLECTIVE | MF2_INVULNERABLE;
        mobj_t *missile = P_SpawnMissile(Player(), centaur, MT_CENTAUR_FX);
        ASSERT_NE(missile, nullptr);
        const state_t *flying = missile->state;
        // Only the missile is run, so the centaur keeps its angle, place and shield flags
        // throughout. The loop ends at the first change of owner or state, and 40 tics bound it if
        // neither happens.
        for (int tic = 0; tic < 40 && missile->target == Player() && missile->state == flying; ++tic)
        {
            P_MobjThinker(&missile->thinker);
        }
        if (facing)
        {
            // A missile's target is the one who fired it. After the reflection that is the
            // centaur, and the positive momentum shows the missile heading east, back to the
            // player.
            EXPECT_EQ(missile->target, centaur);
            EXPECT_GT(missile->momx, 0);
            EXPECT_EQ(missile->state, flying);
        }
        else
        {
            EXPECT_EQ(missile->target, Player());
            EXPECT_NE(missile->state, flying);
        }
        // The next round's centaur stands at the same place and must not meet the old one there.
        P_RemoveMobj(centaur);
    }
}

TEST_F(MonsterTest, SerpentFireballs)
{
    Level(2);
    const struct
    {
        // Of the serpents tried, only MT_DEMON throws the first kind of fireball; its summoned
        // form, MT_DEMON_MASH, throws the second.
        int32_t serpent, fireball;
    } cases[] = {{MT_DEMON, MT_DEMONFX1}, {MT_DEMON2, MT_DEMON2FX1}, {MT_DEMON_MASH, MT_DEMON2FX1}};
    for (const auto &c : cases)
    {
        mobj_t *serpent = Beside(c.serpent, 400);
        A_DemonAttack2(serpent, nullptr, nullptr);
        mobj_t *fx = LastOfType(c.fireball);
        ASSERT_NE(fx, nullptr) << c.serpent;
        EXPECT_EQ(fx->target, serpent);
        // Raised 30 units over the usual 32 (the half step of its launch
        // adds momz / 2).
        EXPECT_EQ(fx->z - (fx->momz >> 1), serpent->z + 62 * U);
        // Two of the cases share a fireball type. Removing it makes sure that LastOfType finds the
        // one just thrown, or null if none was.
        P_RemoveMobj(fx);
        P_RemoveMobj(serpent);
    }
}

TEST_F(MonsterTest, FallingPiecesSettleOnTheFloor)
{
    Level(2);
    mobj_t *mace = Spawn(MT_ETTIN_MACE, 500, 500, 3 * U);
    // Set by hand so that the later check proves the landing cleared it.
    mace->flags2 |= MF2_LOWGRAVITY;
    A_CheckFloor(mace, nullptr, nullptr);
    EXPECT_NE(mace->state, &states[mobjinfo[MT_ETTIN_MACE].death_state]);
    // One unit under the hall's floor at 0. Landing has to lift the piece to the floor exactly,
    // besides changing its state.
    mace->z = -U;
    A_CheckFloor(mace, nullptr, nullptr);
    EXPECT_EQ(mace->z, 0);
    EXPECT_FALSE(mace->flags2 & MF2_LOWGRAVITY);
    EXPECT_EQ(mace->state, &states[mobjinfo[MT_ETTIN_MACE].death_state]);
}

// ---- Reiver and bishop ----

TEST_F(MonsterTest, BuriedReiverRisesTwoUnitsACallThrowingDirt)
{
    Level(2);
    mobj_t *reiver = Beside(MT_WRAITHB, 300);
    EXPECT_TRUE(reiver->flags2 & MF2_DONTDRAW);
    EXPECT_FALSE(reiver->flags & MF_SHOOTABLE);
    A_WraithRaiseInit(reiver, nullptr, nullptr);
    EXPECT_TRUE(reiver->flags & MF_SHOOTABLE);
    EXPECT_EQ(reiver->floor_clip, reiver->info->height);
    // Two fixed-point values divided give a plain number: the body's height over two units a call
    // is how many calls bring the clip from full height to zero.
    const int calls = reiver->info->height / (2 * U);
    int dirt_before = 0;
    // The six kinds of dirt have consecutive type numbers. They are counted together because which
    // kind is thrown is left to chance. No tic runs between the two counts, so no clod can expire.
    for (int32_t t = MT_DIRT1; t < MT_DIRT1 + 6; ++t)
    {
        dirt_before += CountType(t);
    }
    for (int i = 0; i < calls; ++i)
    {
        // Checked before each call, the last included: the reiver may not start walking while part
        // of it is still in the ground.
        EXPECT_NE(reiver->state, &states[S_WRAITH_CHASE1]) << i;
        A_WraithRaise(reiver, nullptr, nullptr);
    }
    EXPECT_EQ(reiver->floor_clip, 0);
    int dirt = 0;
    for (int32_t t = MT_DIRT1; t < MT_DIRT1 + 6; ++t)
    {
        dirt += CountType(t);
    }
    EXPECT_EQ(dirt - dirt_before, calls);
}

TEST_F(MonsterTest, ReiverDrainRaisesItsHealthPastItsSpawnHealth)
{
    Level(2);
    mobj_t *reiver = Beside(MT_WRAITH);
    const int32_t player_health = Player()->health;
    NextDraw(true, 220);
    // The first draw decides the hit, so the dice are the second, at index + 2. The low three bits
    // plus one, doubled, give 2 to 16: a table value of 13 leaves 5, so 12.
    const int dice = 2 * (1 + (rndtable[(p_rndindex + 2) & 255] & 7));
    A_WraithMelee(reiver, nullptr, nullptr);
    // The test starts at full spawn health on purpose: a drain capped at that value would leave
    // the sum unchanged.
    EXPECT_EQ(reiver->health, reiver->info->spawn_health + dice);
    EXPECT_LT(Player()->health, player_health);
}

TEST_F(MonsterTest, BishopVolleys)
{
    Level(2);
    mobj_t *bishop = Beside(MT_BISHOP, 400);
    A_BishopAttack(bishop, nullptr, nullptr);
    // For the bishop itself special1 is the number of missiles left in the volley. In its missiles
    // the same slot refers to the object they seek, as checked below.
    const intptr_t missiles = bishop->special1;
    EXPECT_GE(missiles, 5);
    EXPECT_LE(missiles, 8);
    for (intptr_t i = 0; i < missiles; ++i)
    {
        A_BishopAttack2(bishop, nullptr, nullptr);
    }
    // No tic has run, so the missiles fired are still there to be counted.
    EXPECT_EQ(CountType(MT_BISH_FX), missiles);
    mobj_t *fx = LastOfType(MT_BISH_FX);
    EXPECT_EQ(SpecialMobj(fx->special1), Player());
    EXPECT_EQ(fx->special2, 16);
    // Its last missile fired, the next step fires nothing and walks.
    A_BishopAttack2(bishop, nullptr, nullptr);
    EXPECT_EQ(CountType(MT_BISH_FX), missiles);
    EXPECT_EQ(bishop->state, &states[S_BISHOP_WALK1]);

    // A missile whose target can no longer be hurt keeps its course.
    Player()->flags &= ~MF_SHOOTABLE;
    const fixed_t momx = fx->momx;
    const angle_t angle = fx->angle;
    A_BishopMissileSeek(fx, nullptr, nullptr);
    // The seeker drops its reference as well, so later steps have nothing left to turn towards.
    EXPECT_EQ(fx->special1, 0);
    EXPECT_EQ(fx->momx, momx);
    EXPECT_EQ(fx->angle, angle);
}

// ---- Afrit and wendigo ----

TEST_F(MonsterTest, AfritHoversStrafesAndNeverFiresTwiceInARow)
{
    Level(2);
    mobj_t *afrit = Beside(MT_FIREDEMON, 300);
    afrit->special1 = 0;  // bob offset 0 at index 0
    afrit->special2 = 2;  // strafing
    afrit->z = 10 * U;
    const fixed_t x = afrit->x;
    // An ordinary chase step would change the position or the move count, so both are kept to
    // prove that none was taken.
    const int32_t count = afrit->move_count;
    afrit->flags |= MF_JUSTATTACKED;
    A_FiredChase(afrit, nullptr, nullptr);
    EXPECT_EQ(afrit->z, 12 * U + FloatBobOffsets[0]);
    // special2 counts the remaining strafe steps down, here from 2 to 1.
    EXPECT_EQ(afrit->special2, 1);
    EXPECT_EQ(afrit->x, x);  // no step while strafing
    EXPECT_EQ(afrit->move_count, count);
    EXPECT_FALSE(afrit->flags & MF_JUSTATTACKED);
    EXPECT_NE(afrit->state, &states[mobjinfo[MT_FIREDEMON].missile_state]);

    // Without the attack just made it does fire, in time; the step after
    // a shot fires nothing and only clears the mark.
    const state_t *const missile = &states[mobjinfo[MT_FIREDEMON].missile_state];
    int chases = 0;
    // The shot depends on chance, so the step is repeated until one happens. The bound of 500
    // turns a monster that cannot fire into a failure instead of a hang.
    while (afrit->state != missile && chases < 500)
    {
        A_FiredChase(afrit, nullptr, nullptr);
        ++chases;
    }
    ASSERT_EQ(afrit->state, missile) << "no shot in " << chases << " steps";
    EXPECT_TRUE(afrit->flags & MF_JUSTATTACKED);
    // Actions are called directly and no tic advances the state, so the return from the shot to
    // the chase is made by hand. The mark of the shot stays set for the next step.
    P_SetMobjState(afrit, mobjinfo[MT_FIREDEMON].see_state);
    A_FiredChase(afrit, nullptr, nullptr);
    EXPECT_NE(afrit->state, missile);
    EXPECT_FALSE(afrit->flags & MF_JUSTATTACKED);

    // Beyond 512 units no strafe is drawn.
    mobj_t *far = Beside(MT_FIREDEMON, 700);
    // With no strafe running a new one could be drawn in this step; the distance of 700 units is
    // what rules it out. The mark of a shot just made keeps the step from firing instead.
    far->special2 = 0;
    far->momx = 5 * U;
    far->flags |= MF_JUSTATTACKED;
    A_FiredChase(far, nullptr, nullptr);
    EXPECT_EQ(far->special2, 0);
}

TEST_F(MonsterTest, WendigoShardsBelongToTheWendigo)
{
    Level(2);
    mobj_t *wendigo = Beside(MT_ICEGUY, 300);
    A_IceGuyAttack(wendigo, nullptr, nullptr);
    EXPECT_EQ(CountType(MT_ICEGUY_FX), 2);
    mobj_t *missile = LastOfType(MT_ICEGUY_FX);
    EXPECT_EQ(missile->target, wendigo);
    // Moved by hand to 300 units west of the wendigo, between the unset and set calls that keep
    // the map's lists right, and then burst there.
    P_UnsetThingPosition(missile);
    missile->x = 300 * U;
    P_SetThingPosition(missile);
    A_IceGuyMissileExplode(missile, nullptr, nullptr);
    EXPECT_EQ(CountType(MT_ICEGUY_FX2), 8);
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        const mobj_t *mo = reinterpret_cast<const mobj_t *>(t);
        if (t->function == P_MobjThinker && mo->type == MT_ICEGUY_FX2)
        {
            // The shards are credited to the wendigo and not to the missile that burst, which was
            // merely its carrier.
            EXPECT_EQ(mo->target, wendigo);
            // In units this is 19660 / 65536, a slow fall of about 0.3 a tic.
            EXPECT_EQ(mo->momz, -19660);
        }
    }
}

// ---- Stalker ----

TEST_F(MonsterTest, StalkerNeverLeavesItsFloor)
{
    // The stalker starts in the pool's middle; its target in the hall lies
    // west, across the pool's edge at x 1024, a step low enough to climb.
    Level(2);
    mobj_t *stalker = Spawn(MT_SERPENT, 1280, 512);
    stalker->target = Player();
    // The floor's picture stands for the floor: the pool and the hall differ in it, so a change of
    // picture means that the stalker has crossed over.
    const int16_t pool = stalker->subsector->sector->floorpic;
    // Without these two measures a stalker that never moved would pass the floor check.
    fixed_t travelled = 0;
    fixed_t westmost = stalker->x;
    for (int tic = 0; tic < 300; ++tic)
    {
        const fixed_t x = stalker->x;
        const fixed_t y = stalker->y;
        // Called directly 300 times. Neither the player nor the stalker's own states run, so the
        // target stays put and every pass is a chase step.
        A_SerpentChase(stalker, nullptr, nullptr);
        ASSERT_EQ(stalker->subsector->sector->floorpic, pool) << tic;
        travelled += std::abs(stalker->x - x) + std::abs(stalker->y - y);
        westmost = std::min(westmost, stalker->x);
    }
    // It swam, and it swam up to the edge it may not cross.
    EXPECT_GT(travelled, 256 * U);
    // The position is the body's centre, which cannot come right up to the edge, so 64 units are
    // allowed. From x 1280 the stalker must have gone more than 192 units west.
    EXPECT_LT(westmost, (1024 + 64) * U);
}

TEST_F(MonsterTest, StalkerWithItsTargetCloseDoesNotShow)
{
    Level(2);
    mobj_t *stalker = Beside(MT_SERPENT);
    // The same low draw is set for both halves of the test. With it the stalker without a target
    // shows its hump, so it is the nearby target that holds it back here, not chance.
    NextDraw(true, 4);
    const state_t *state = stalker->state;
    A_SerpentHumpDecide(stalker, nullptr, nullptr);
    EXPECT_EQ(stalker->state, state);
    stalker->target = nullptr;
    NextDraw(true, 4);
    A_SerpentHumpDecide(stalker, nullptr, nullptr);
    EXPECT_EQ(stalker->state, &states[S_SERPENT_HUMP1]);
}

TEST_F(MonsterTest, LeaderBeyondReachSpits)
{
    Level(2);
    mobj_t *leader = Beside(MT_SERPENTLEADER, 300);
    A_SerpentCheckForAttack(leader, nullptr, nullptr);
    EXPECT_EQ(leader->state, &states[S_SERPENT_ATK1]);
    // The first call only commits to an attack. This one picks its kind, and at 300 units the bite
    // is out of the question.
    A_SerpentChooseAttack(leader, nullptr, nullptr);
    EXPECT_EQ(leader->state, &states[S_SERPENT_MISSILE1]);
}

TEST_F(MonsterTest, SeveredHeadSplashesInLiquidAndRestsOnStone)
{
    Level(2);
    mobj_t *stone = Spawn(MT_SERPENT_HEAD, 500, 500);
    A_SerpentHeadCheck(stone, nullptr, nullptr);
    EXPECT_EQ(stone->state, &states[S_SERPENT_HEAD_X]);

    mobj_t *wet = Spawn(MT_SERPENT_HEAD, 1200, 500);
    const int32_t pic = wet->subsector->sector->floorpic;
    const int32_t old = TerrainTypes[pic];
    // The pool is not a liquid by its texture name alone, so its terrain is changed for the one
    // call. The table is global and outlives the level, hence the old value is put back before
    // anything is checked.
    TerrainTypes[pic] = FLOOR_WATER;
    const int splashes = CountType(MT_SPLASHBASE) + CountType(MT_SPLASH);
    A_SerpentHeadCheck(wet, nullptr, nullptr);
    TerrainTypes[pic] = old;
    EXPECT_GT(CountType(MT_SPLASHBASE) + CountType(MT_SPLASH), splashes);
    // The head in the water is gone, and the one left is that on the stone.
    EXPECT_EQ(CountType(MT_SERPENT_HEAD), 1);
}

// ---- Death wyvern ----

mobj_t *WithTID(int32_t tid)
{
    // Minus one starts the search at the head of the list, so the first object with the id is
    // returned, or null when there is none.
    int32_t search = -1;
    return P_FindMobjFromTID(tid, &search);
}

TEST_F(MonsterTest, WyvernTakesItsFirstSpotAndLeavesTheList)
{
    Level(3);
    mobj_t *wyvern = LastOfType(MT_DRAGON);
    ASSERT_NE(wyvern, nullptr);
    EXPECT_EQ(wyvern->tid, 1);
    A_DragonInitFlight(wyvern, nullptr, nullptr);
    EXPECT_EQ(SpecialMobj(wyvern->special1), WithTID(1));
    EXPECT_EQ(WithTID(1)->type, MT_MAPSPOT);
    // Once the wyvern has given up its own id, a search for id 1 can yield the spot alone.
    EXPECT_EQ(wyvern->tid, 0);

    // Without a spot of its id it goes back to sleep (and, seeing no one,
    // stays asleep).
    mobj_t *lost = Spawn(MT_DRAGON, 400, 400, 64 * U);
    // The wyvern's look on going back to sleep must not find the player. The cheat belongs to the
    // player and not to the level, so it is taken off again.
    players[0].cheats |= CF_NOTARGET;
    A_DragonInitFlight(lost, nullptr, nullptr);
    players[0].cheats &= ~CF_NOTARGET;
    EXPECT_EQ(lost->special1, 0);
    EXPECT_EQ(lost->state, &states[mobjinfo[MT_DRAGON].spawn_state]);
}

TEST_F(MonsterTest, WyvernChoosesTheSpotTowardsItsTarget)
{
    Level(3);
    mobj_t *wyvern = LastOfType(MT_DRAGON);
    mobj_t *spot1 = WithTID(1);
    // At spot 1 (links 2 to the north-west, 3 to the south-east) with its
    // target in the north-west.
    P_UnsetThingPosition(wyvern);
    // Placed exactly on its current spot, the wyvern has arrived and must choose the next one in
    // this very call.
    wyvern->x = spot1->x;
    wyvern->y = spot1->y;
    P_SetThingPosition(wyvern);
    wyvern->z = spot1->z;
    wyvern->special1 = MobjSpecial(spot1);
    // From (700, 700) the bait lies at about 158 degrees, spot 2 at 166 and spot 3 at 281. Spot 2
    // is 8 degrees off the target's bearing and spot 3 is 123, so spot 2 wins.
    mobj_t *bait = Spawn(MT_ETTIN, 200, 900);
    wyvern->target = bait;
    NextDraw(true, 64);  // nothing to strike (the spot is not shootable)
    p_rndindex = 0;
    // Looks for an index whose next draw is below 200, with which the choice goes by the target's
    // bearing and is not left to chance.
    while (rndtable[(p_rndindex + 1) & 255] >= 200)
    {
        ++p_rndindex;
    }
    A_DragonFlight(wyvern, nullptr, nullptr);
    EXPECT_EQ(SpecialMobj(wyvern->special1), WithTID(2));
}

TEST_F(MonsterTest, WyvernSpotsWithBrokenLinks)
{
    Level(3);
    mobj_t *wyvern = LastOfType(MT_DRAGON);
    mobj_t *spot3 = WithTID(3);
    // Puts the wyvern on a spot and makes that spot its current goal, so that the next flight step
    // has to choose among the spot's links.
    auto arrive = [&](mobj_t *spot) {
        P_UnsetThingPosition(wyvern);
        wyvern->x = spot->x;
        wyvern->y = spot->y;
        P_SetThingPosition(wyvern);
        wyvern->z = spot->z;
        wyvern->special1 = MobjSpecial(spot);
    };
    // A link to an id no thing has is reported and counts as the point
    // (0, 0): with the target at the origin it wins and leaves no spot.
    arrive(spot3);
    // From spot 3 at (800, 200) the target bears about 192 degrees, the origin 194 and spot 1
    // about 101. The missing link, taken as the origin, is therefore the nearest in angle.
    wyvern->target = Spawn(MT_ETTIN, 40, 40);
    p_rndindex = 0;
    while (rndtable[(p_rndindex + 1) & 255] >= 200)
    {
        ++p_rndindex;
    }
    ::testing::internal::CaptureStderr();
    A_DragonFlight(wyvern, nullptr, nullptr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("DragonSeek: P_FindMobjFromTID() returned NULL mobj!\n"), std::string::npos);
    EXPECT_EQ(wyvern->special1, 0);

    // A spot without links keeps the wyvern at it, without a hang and
    // without a draw for the choice.
    mobj_t *dead_end = WithTID(5);
    arrive(dead_end);
    wyvern->target = nullptr;
    wyvern->flags &= ~MF_SHOOTABLE;
    for (int i = 0; i < 5; ++i)
    {
        A_DragonFlight(wyvern, nullptr, nullptr);
        EXPECT_EQ(SpecialMobj(wyvern->special1), dead_end);
        // Each of the five calls starts without a target, so no pass is steered by one picked up
        // in the pass before.
        wyvern->target = nullptr;
    }
}

// ---- Dark servant ----

void Summon(mobj_t *servant, mobj_t *owner, int32_t when)
{
    servant->special1 = MobjSpecial(owner);
    for (int i = 0; i < 4; ++i)
    {
        // The summoning tic is stored in four bytes, lowest first: 1000 becomes 232, 3, 0, 0,
        // since 3 x 256 + 232 = 1000. args[4] is left alone; the charge keeps its count there.
        servant->args[i] = static_cast<uint8_t>(static_cast<uint32_t>(when) >> (8 * i));
    }
}

TEST_F(MonsterTest, ServantHuntsOthersThanItsOwner)
{
    Level(2);
    mobj_t *servant = Spawn(MT_MINOTAUR, 400, 400);
    Summon(servant, Player(), 0);
    // This servant is 50 units away and the ettin about 707. The nearer one is passed over because
    // it has the same owner.
    mobj_t *fellow = Spawn(MT_MINOTAUR, 450, 400);
    Summon(fellow, Player(), 0);
    mobj_t *ettin = Spawn(MT_ETTIN, 900, 900);
    A_MinotaurLook(servant, nullptr, nullptr);
    EXPECT_EQ(servant->target, ettin);
    EXPECT_EQ(servant->state, &states[S_MNTR_WALK1]);

    // Nothing to hunt: it roams.
    P_RemoveMobj(ettin);
    // The servant still holds the removed ettin as its target. Without health and the shootable
    // flag it no longer counts as prey, so the servant has to let go of it.
    ettin->health = 0;
    ettin->flags &= ~MF_SHOOTABLE;
    A_MinotaurLook(servant, nullptr, nullptr);
    EXPECT_EQ(servant->target, nullptr);
    EXPECT_EQ(servant->state, &states[S_MNTR_ROAM1]);
}

TEST_F(MonsterTest, ServantDiesWhenItsTimeIsUp)
{
    Level(2);
    mobj_t *servant = Spawn(MT_MINOTAUR, 400, 400);
    Summon(servant, Player(), 1000);
    // The lifetime is 875 tics, 25 seconds at 35 a second. An age of 874 is still alive, and the
    // tic after that ends it.
    leveltime = 1000 + 874;
    A_MinotaurRoam(servant, nullptr, nullptr);
    EXPECT_GT(servant->health, 0);
    leveltime = 1000 + 875;
    A_MinotaurRoam(servant, nullptr, nullptr);
    EXPECT_LE(servant->health, 0);
}

TEST_F(MonsterTest, ServantChargesOnlyAtATargetOfItsHeight)
{
    Level(2);
    const fixed_t servant_height = mobjinfo[MT_MINOTAUR].height;
    const fixed_t player_height = Player()->height;
    // Where the target's top lies against the servant's bottom (0) and top.
    const struct
    {
        fixed_t target_top;
        // The target's top must lie strictly between the servant's bottom and top: 0 and the full
        // height fail, while one fixed-point step below the full height still charges.
        bool charges;
    } cases[] = {{servant_height / 2, true}, {0, false}, {servant_height, false}, {servant_height - 1, true}};
    for (const auto &c : cases)
    {
        mobj_t *servant = Beside(MT_MINOTAUR, 300);
        Summon(servant, nullptr, 0);
        // Sets the feet so that the head ends at the wanted height. This may put the player below
        // the floor, which no tic is run to correct.
        Player()->z = c.target_top - player_height;
        NextDraw(true, 100);
        A_MinotaurDecide(servant, nullptr, nullptr);
        EXPECT_EQ((servant->flags & MF_SKULLFLY) != 0, c.charges) << c.target_top;
        if (c.charges)
        {
            EXPECT_EQ(servant->state, &states[S_MNTR_ATK4]);
            EXPECT_EQ(servant->args[4], 17);
            int calls = 0;
            // The charge clears this flag itself when its count is spent, which is what ends the
            // loop.
            while (servant->flags & MF_SKULLFLY)
            {
                A_MinotaurCharge(servant, nullptr, nullptr);
                ++calls;
            }
            EXPECT_EQ(calls, 18);  // 17 puffs and the end
        }
        // The next servant is spawned at the same place, so this one has to go first.
        P_RemoveMobj(servant);
        Player()->z = 0;
    }
}

TEST_F(MonsterTest, ServantInDeathmatchHuntsTheFirstOtherPlayer)
{
    Level(2);
    deathmatch = 1;
    playeringame[1] = 1;
    playeringame[2] = 1;
    // The third player is about 141 units from the servant and the first about 512. The first is
    // still chosen, so the order of the players decides and not the distance.
    players[1].mo = Spawn(MT_PLAYER_CLERIC, 600, 600);
    players[2].mo = Spawn(MT_PLAYER_MAGE, 500, 500);
    mobj_t *servant = Spawn(MT_MINOTAUR, 400, 400);
    Summon(servant, players[1].mo, 0);
    A_MinotaurLook(servant, nullptr, nullptr);
    EXPECT_EQ(servant->target, Player());
    // The player table outlives the test, and these two bodies belong to a level about to be
    // replaced. The deathmatch setting is cleared by TearDown().
    playeringame[1] = 0;
    playeringame[2] = 0;
    players[1].mo = players[2].mo = nullptr;
}

// ---- Last boss ----

int32_t LastScript()
{
    // The variable keeps its value until another script writes it, so a test that wants proof of a
    // new script clears it beforehand.
    return MapVars[0];
}

void RunScripts()
{
    for (int i = 0; i < 3; ++i)
    {
        for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
        {
            // Only the scripts are run, so the boss and the player stay as they were. A script not
            // finished in the first pass gets two more.
            if (t->function == T_InterpretACS)
            {
                T_InterpretACS(t);
            }
        }
    }
}

TEST_F(MonsterTest, LastBossCommandsItsScripts)
{
    Level(1);
    mobj_t *boss = Beside(MT_KORAX, 300);
    bool saw_fifth = false;
    // Going through all 256 positions of the random index covers every draw the command can start
    // from.
    for (int start = 0; start < 256; ++start)
    {
        boss->health = boss->info->spawn_health;
        p_rndindex = start;
        // Without this a command that started nothing would pass on the number left by the round
        // before.
        MapVars[0] = 0;
        A_KoraxCommand(boss, nullptr, nullptr);
        RunScripts();
        ASSERT_GE(LastScript(), 250);
        ASSERT_LE(LastScript(), 253) << "above half health no fifth command";
        // Exactly half already opens the fifth command. The same index is used again, so health is
        // the one thing changed between the two calls.
        boss->health = boss->info->spawn_health / 2;
        p_rndindex = start;
        A_KoraxCommand(boss, nullptr, nullptr);
        RunScripts();
        // Not every index leads to the fifth script, so one appearance over the whole round is
        // enough.
        saw_fifth = saw_fifth || LastScript() == 254;
    }
    EXPECT_TRUE(saw_fifth);
    EXPECT_GE(CountType(MT_KORAX_BOLT), 1);
}

TEST_F(MonsterTest, LastBossAtHalfHealthTeleportsOnceAndStartsItsScript)
{
    Level(1);
    mobj_t *boss = Beside(MT_KORAX, 300);
    boss->health = boss->info->spawn_health / 2;
    A_KoraxChase(boss, nullptr, nullptr);
    RunScripts();
    EXPECT_EQ(LastScript(), 249);
    // This marks the teleport as done, which keeps later chase steps at low health from repeating
    // it.
    EXPECT_EQ(boss->special2, 1);
    EXPECT_EQ(boss->x, 800 * U);
    EXPECT_EQ(boss->y, 800 * U);
}

TEST_F(MonsterTest, LastBossWithoutItsScriptsStops)
{
    Level(2);
    mobj_t *boss = Beside(MT_KORAX, 300);
    // The command ends the program, so the check runs in a child process and compares its exit
    // code and error text. Which of the five scripts is asked for is left to chance, hence the
    // range in the pattern.
    EXPECT_EXIT(A_KoraxCommand(boss, nullptr, nullptr), ::testing::ExitedWithCode(255),
                "Required ACS script 25[0-4] not initialized");
}

TEST_F(MonsterTest, LastBossFiresLowerFromALiquid)
{
    Level(1);
    mobj_t *boss = Beside(MT_KORAX, 600);
    std::vector<fixed_t> heights[2];
    for (int clip = 0; clip < 2; ++clip)
    {
        boss->floor_clip = clip * 10 * U;
        // Both volleys start from the same index, so any random part of their launch is equal and
        // the clip alone makes the difference.
        p_rndindex = 0;
        A_KoraxMissile(boss, nullptr, nullptr);
        for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
        {
            mobj_t *mo = reinterpret_cast<mobj_t *>(t);
            if (t->function == P_MobjThinker && mo->target == boss && mo->flags & MF_MISSILE)
            {
                // The launch has already moved the missile by half a step; taking that off again
                // gives the height it was fired from.
                heights[clip].push_back(mo->z - (mo->momz >> 1));
                // Removed so that the second volley is counted by itself.
                P_RemoveMobj(mo);
            }
        }
    }
    ASSERT_EQ(heights[0].size(), 6u);
    ASSERT_EQ(heights[1].size(), 6u);
    for (size_t i = 0; i < 6; ++i)
    {
        // A clip of 10 units lowers the shots by 20, so it is taken off twice: once with the
        // boss's sunken body and once more at the launch.
        EXPECT_EQ(heights[0][i] - heights[1][i], 20 * U) << i;
    }
}

TEST_F(MonsterTest, LastBossReleasesSixSpiritsWithTails)
{
    Level(1);
    mobj_t *boss = Beside(MT_KORAX, 300);
    const int tails = CountType(MT_HOLY_TAIL);
    A_KoraxBonePop(boss, nullptr, nullptr);
    RunScripts();
    EXPECT_EQ(LastScript(), 255);
    int spirits = 0;
    // The six spirits have consecutive types, one of each, so a spirit left out shows as a null
    // for its type.
    for (int32_t type = MT_KORAX_SPIRIT1; type <= MT_KORAX_SPIRIT6; ++type)
    {
        mobj_t *spirit = LastOfType(type);
        ASSERT_NE(spirit, nullptr) << type;
        ++spirits;
        // A spirit's health serves as its lifetime, counted in roaming calls: 35 here, which the
        // loop at the end uses up.
        EXPECT_EQ(spirit->health, 35);
        EXPECT_EQ(SpecialMobj(spirit->special1), boss);
        EXPECT_GE(spirit->special2, 32);
        EXPECT_LE(spirit->special2, 39);
    }
    EXPECT_EQ(spirits, 6);
    // Three tail pieces for each of the six spirits.
    EXPECT_EQ(CountType(MT_HOLY_TAIL) - tails, 18);

    // A spirit roams 35 calls and then dies away.
    mobj_t *spirit = LastOfType(MT_KORAX_SPIRIT1);
    for (int i = 0; i < 35; ++i)
    {
        A_KSpiritRoam(spirit, nullptr, nullptr);
        ASSERT_NE(spirit->state, &states[S_KSPIRIT_DEATH1]) << i;
    }
    A_KSpiritRoam(spirit, nullptr, nullptr);
    EXPECT_EQ(spirit->state, &states[S_KSPIRIT_DEATH1]);
}

// ---- Class bosses and sorcerer ----

TEST_F(MonsterTest, ClassBossesGainHealthOnlyInCooperativePlay)
{
    const struct
    {
        int32_t net, dm;
        int factor;
    } cases[] = {{0, 0, 1}, {1, 0, 5}, {1, 1, 1}};
    for (const auto &c : cases)
    {
        Level(2);
        netgame = c.net;
        deathmatch = c.dm;
        mobj_t *boss = Spawn(MT_MAGE_BOSS, 600, 600);
        A_ClassBossHealth(boss, nullptr, nullptr);
        // The action may run more than once in a boss's life. The second call must not multiply
        // again, which in cooperative play would give 25 times the health.
        A_ClassBossHealth(boss, nullptr, nullptr);
        EXPECT_EQ(boss->health, boss->info->spawn_health * c.factor) << c.net << c.dm;
        // Put back before the next case loads its level, so that each level is set up as a
        // single-player one.
        netgame = 0;
        deathmatch = 0;
    }
}

TEST_F(MonsterTest, ClassBossStrafesOnlyNearItsTarget)
{
    Level(2);
    for (int distance : {300, 700})
    {
        mobj_t *boss = Beside(MT_FIGHTER_BOSS, distance);
        boss->move_count = 5;  // no missile decision
        // Set after the spawn, which draws once. The low draw invites a strafe at both distances,
        // so only the range of 640 units separates the two results.
        NextDraw(true, 100);
        A_FastChase(boss, nullptr, nullptr);
        EXPECT_EQ(boss->special2, distance < 640 ? 3 : 0) << distance;
        if (distance < 640)
        {
            // A strafe sets a speed of 13 units a tic in some direction, so the length of the
            // momentum is compared and not its parts. The tolerance covers the rounding of
            // fixed-point sines.
            EXPECT_NEAR(std::hypot(boss->momx / 65536.0, boss->momy / 65536.0), 13.0, 0.01);
        }
    }
}

mobj_t *Sorcerer()
{
    mobj_t *sorc = P_SpawnMobj(600 * U, 512 * U, ONFLOORZ, MT_SORCBOSS);
    // This creates the three balls and sets the starting angle and speed. The ball tests depend on
    // it having run, and find the balls by type, as there is one of each.
    A_SorcSpinBalls(sorc, nullptr, nullptr);
    return sorc;
}

TEST_F(MonsterTest, SorcererBallsCircleAndSpeedUp)
{
    Level(2);
    mobj_t *sorc = Sorcerer();
    EXPECT_EQ(CountType(MT_SORCBALL1) + CountType(MT_SORCBALL2) + CountType(MT_SORCBALL3), 3);
    EXPECT_EQ(sorc->special1, static_cast<intptr_t>(ANG1));
    mobj_t *yellow = LastOfType(MT_SORCBALL1);
    mobj_t *blue = LastOfType(MT_SORCBALL2);
    A_SorcBallOrbit(blue, nullptr, nullptr);
    // The balls stand a third of a circle apart, and 1431655765 is a third of the 32-bit circle,
    // 120 degrees.
    EXPECT_EQ(blue->angle, ANG1 + 1431655765u);
    A_SorcBallOrbit(yellow, nullptr, nullptr);
    // The yellow ball turns the whole ring: the shared angle goes from 1 to 1 + 7 = 8 degrees. The
    // blue ball's call came earlier and added nothing, or the sum would be larger.
    EXPECT_EQ(static_cast<angle_t>(sorc->special1), 8 * ANG1);  // advanced by speed 7
    A_SpeedBalls(sorc, nullptr, nullptr);
    // 18 calls to reach the top speed, one more to prepare the stop.
    for (int i = 0; i < 19; ++i)
    {
        // The speed rises by one a call from 7, so 25 is reached after 18 calls; the 19th finds it
        // there and switches to stopping.
        A_SorcBallOrbit(yellow, nullptr, nullptr);
    }
    EXPECT_EQ(sorc->args[4], 25);
    EXPECT_EQ(sorc->args[3], 2);  // stopping
}

TEST_F(MonsterTest, SorcererChoosesTheCastingBall)
{
    const struct
    {
        bool low_draw;
        int shield;
        bool hurt;
        // The draw is looked at first: at 200 or more the first ball casts, whatever the rest.
        // Below that an unshielded sorcerer raises the shield with the second, a shielded one
        // under half health uses the third, and otherwise it is the first again.
        int32_t ball;
    } cases[] = {
        {true, 0, false, MT_SORCBALL2},
        {true, 100, true, MT_SORCBALL3},
        {true, 100, false, MT_SORCBALL1},
        {false, 0, true, MT_SORCBALL1},
    };
    for (const auto &c : cases)
    {
        Level(2);
        mobj_t *sorc = Sorcerer();
        sorc->args[0] = static_cast<uint8_t>(c.shield);
        if (c.hurt)
        {
            sorc->health = sorc->info->spawn_health / 2 - 1;
        }
        // Sets the balls to speeding up with the speed already at its goal of 25, so a single
        // orbit call goes straight to the choice.
        sorc->args[3] = 1;
        sorc->args[2] = 25;
        sorc->args[4] = 25;
        NextDraw(c.low_draw, 200);
        // The yellow ball has to make the call, since it is the one that drives the ring's
        // changes.
        A_SorcBallOrbit(LastOfType(MT_SORCBALL1), nullptr, nullptr);
        EXPECT_EQ(sorc->special2, c.ball) << c.shield << c.hurt << c.low_draw;
    }
}

TEST_F(MonsterTest, SorcererShieldReflectsUntilItsTimeRunsOut)
{
    Level(2);
    mobj_t *sorc = Sorcerer();
    mobj_t *blue = LastOfType(MT_SORCBALL2);
    // special2 names the ball that casts. The spell goes off in the orbit call of that very ball,
    // so the blue one is called next.
    sorc->special2 = MT_SORCBALL2;
    sorc->args[3] = 3;  // cast
    A_SorcBallOrbit(blue, nullptr, nullptr);
    EXPECT_EQ(sorc->args[0], 255);
    EXPECT_TRUE(sorc->flags2 & MF2_REFLECTIVE);
    EXPECT_TRUE(sorc->flags2 & MF2_INVULNERABLE);
    mobj_t *shield = LastOfType(MT_SORCFX2);
    ASSERT_NE(shield, nullptr);
    // The shield's effect splits in two, circling opposite ways. The one with args[0] at 1 also
    // keeps the time, so the loop below looks for it.
    A_SorcFX2Split(shield, nullptr, nullptr);
    mobj_t *ccw = nullptr;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        mobj_t *mo = reinterpret_cast<mobj_t *>(t);
        if (t->function == P_MobjThinker && mo->type == MT_SORCFX2 && mo->args[0] == 1)
        {
            ccw = mo;
        }
    }
    ASSERT_NE(ccw, nullptr);
    // The 255 set at the cast lasts for 255 calls with the shield still up; the one after them
    // lowers it.
    for (int i = 0; i < 255; ++i)
    {
        A_SorcFX2Orbit(ccw, nullptr, nullptr);
    }
    EXPECT_TRUE(sorc->flags2 & MF2_REFLECTIVE);
    A_SorcFX2Orbit(ccw, nullptr, nullptr);
    EXPECT_EQ(sorc->args[0], 0);
    EXPECT_FALSE(sorc->flags2 & MF2_REFLECTIVE);
}

TEST_F(MonsterTest, SorcererBallsPopAndBounceFivePeriods)
{
    Level(2);
    mobj_t *sorc = Sorcerer();
    mobj_t *green = LastOfType(MT_SORCBALL3);
    // A dead sorcerer makes the ball's next orbit call drop it out of the ring.
    sorc->health = 0;
    A_SorcBallOrbit(green, nullptr, nullptr);
    EXPECT_FALSE(green->flags & MF_NOGRAVITY);
    // The ball's own args now hold the bounce count: A_BounceCheck counts args[4] down, then
    // reloads it with 17 and takes one off args[3], until no period is left.
    EXPECT_EQ(green->args[3], 5);
    EXPECT_EQ(green->args[4], 17);
}

// ---- Summoned kinds through the thing-spawn special ----

TEST_F(MonsterTest, SpawnNumbersOfTheSummonedKindsAndBadNumbers)
{
    Level(1);
    const struct
    {
        uint8_t number;
        int32_t type;  // -1: nothing spawns
    } cases[] = {{100, MT_DEMON_MASH}, {101, MT_DEMON2_MASH}, {102, MT_ETTIN_MASH}, {103, MT_CENTAUR_MASH},
                 {109, -1},          {200, -1},          {255, -1}};
    for (const auto &c : cases)
    {
        // At the map spots of id 249, away from the player.
        uint8_t args[5] = {249, c.number, 0, 0, 0};
        // A case that spawns nothing has no type to count, so the number before is not asked for.
        const int before = c.type >= 0 ? CountType(c.type) : 0;
        const bool spawned = EV_ThingSpawn(args, false);
        EXPECT_EQ(spawned, c.type >= 0) << int{c.number};
        if (c.type >= 0)
        {
            EXPECT_GT(CountType(c.type), before) << int{c.number};
            EXPECT_TRUE(LastOfType(c.type)->flags & MF_ALTTRANSLUCENT);
            // Two spots share the id 249, so more than one object may have appeared. The loop ends
            // because a removed object is no longer found.
            while (mobj_t *mo = LastOfType(c.type))
            {
                P_RemoveMobj(mo);  // the spots free for the next kind
            }
        }
    }
}

// ---- The sample ----

TEST(MonsterSample, DenHoldsTheMonstersAndTheyFight)
{
    SetArgs({"test", "-nogui"});
    // This test does not use the fixture above, so it starts the world and keeps its own directory
    // for the file.
    TempDir dir;
    StartMirelWorld(MirelSample(), dir.file("sample.wad"));
    SetUpMirelLevel(5);
    players[0].health = players[0].mo->health = 100;
    for (int32_t type : {MT_ETTIN, MT_CENTAUR, MT_CENTAURLEADER, MT_DEMON, MT_DEMON2, MT_WRAITH, MT_BISHOP,
                         MT_FIREDEMON, MT_ICEGUY, MT_SERPENT, MT_SERPENTLEADER, MT_FIGHTER_BOSS, MT_DRAGON})
    {
        // Exactly one of each kind, so that a species missing from the map or placed twice is
        // noticed, and LastOfType below means one certain wyvern.
        EXPECT_EQ(CountType(type), 1) << type;
    }
    const int before = p_rndindex;
    for (int tic = 0; tic < 350; ++tic)
    {
        players[0].cmd = ticcmd_t{};
        P_Ticker();
    }
    EXPECT_NE(p_rndindex, before);
    // special1 holds the spot the wyvern is flying to. It is zero until the flight has begun, and
    // again if a link leads nowhere.
    EXPECT_NE(LastOfType(MT_DRAGON)->special1, 0);  // flying its round
}

}  // namespace
