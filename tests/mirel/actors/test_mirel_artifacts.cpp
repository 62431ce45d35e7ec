// Artifacts, the inventory cursor, morphing into the pig and back, and a
// level where three classes fire every weapon and use every artifact,
// run twice with the same course tic by tic.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "ct_chat.h"
#include "d_args.h"
#include "d_net.h"
#include "d_player.h"
#include "d_ticcmd.h"
#include "g_game.h"
#include "m_random.h"
#include "mirel_fixture.h"
#include "mirel_world_fixture.h"
#include "p_action.h"
#include "p_artifacts.h"
#include "p_map.h"
#include "p_mobj.h"
#include "p_morph.h"
#include "p_pspr.h"
#include "p_setup.h"
#include "p_tick.h"
#include "p_user.h"
#include "sb_bar.h"
#include "test_args.h"

namespace
{

// Checks what artifacts and morphing do to the player and the things around, then plays a
// three-player level twice and compares it after each tic. The fixture starts the world, and each
// test calls Level to load the map with the classes it wants, more than once where a clean state
// is needed. P_UseArtifact is called for an effect alone, and P_PlayerUseArtifact where the
// inventory and its cursor matter too. Random values come from a fixed table through a shared
// index that Level resets, so a test can read coming draws ahead and a repeated run must give the
// same sums.
constexpr fixed_t U = FRACUNIT;

// One room 1024 x 1024 (ceiling 128) with three player starts facing
// east, a closet 40 units wide in the north-west corner, and monsters.
mirel_plan_t Arena()
{
    mirel_plan_t plan;
    plan.rooms.push_back({0, 0, 1024, 1024, 0, 128, "FLOOR", "CEIL", 160, 0, 0, "WALL"});
    plan.rooms.push_back({0, 1024, 40, 1064, 0, 128, "FLOOR", "CEIL", 160, 0, 0, "WALL"});
    for (int16_t i = 0; i < 3; ++i)
    {
        mirel_thing_t start;
        // The starts are at x = 400, 464 and 528, so the players stand 64 units apart, near enough
        // for the healing test to reach them.
        start.x = static_cast<int16_t>(400 + 64 * i);
        start.y = 500;
        start.type = static_cast<int16_t>(i + 1);
        plan.things.push_back(start);
    }
    const int16_t monsters[][3] = {{800, 500, 10030}, {700, 800, 107}, {300, 200, 10030}};
    for (const auto &m : monsters)
    {
        mirel_thing_t thing;
        thing.x = m[0];
        thing.y = m[1];
        thing.type = m[2];
        thing.angle = 180;
        thing.options = 0x7 | 0xE0 | 0x700;
        plan.things.push_back(thing);
    }
    return plan;
}

int Peek(int n)
{
    // Reads the n-th coming draw without using it up; Peek(1) is the next one, as a draw advances
    // the index before reading. The mask wraps the index: from 255, Peek(2) reads entry 1.
    return rndtable[(p_rndindex + n) & 0xFF];
}

int Count(int32_t type)
{
    int n = 0;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        // The function test guards the cast, since other thinkers are not things. Things that run
        // on P_BlasterMobjThinker are not counted here, though Checksum includes them.
        n += t->function == P_MobjThinker && reinterpret_cast<mobj_t *>(t)->type == type;
    }
    return n;
}

class ArtifactTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // No level is loaded yet, because the tests choose their own classes through Level.
        SetArgs({"test", "-nogui"});
        StartMirelWorld(MirelWorldWad({{"MAP01", BuildMirelMap(Arena())}}), dir.file("artifacts.wad"));
    }

    void TearDown() override
    {
        // Level and the powers test change netgame, and these globals outlive the fixture.
        netgame = 0;
        deathmatch = 0;
        xom_freeze = 0;
    }

    // The level with players 1..count (classes as given, co-operative
    // when count > 1).
    void Level(std::vector<playerclass_t> classes)
    {
        SetUpMirelLevel(1);
        const int count = static_cast<int>(classes.size());
        // Set again on each load, so a test that wants a network game with one player must set
        // netgame after calling Level.
        netgame = count > 1;
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            playeringame[i] = i < count;
            PlayerClass[i] = i < count ? classes[i] : PCLASS_FIGHTER;
            // Clears health, inventory, powers and mana left from an earlier load, also for slots
            // not in the game. The reborn state then makes the load give the player a fresh body
            // and starting values.
            players[i] = player_t{};
            players[i].player_state = PST_REBORN;
        }
        // The index is reset before the load, because spawning the level may draw numbers itself;
        // this way each load starts at the same place in the table.
        M_ClearRandom();
        mk_rand_seed = 0;  // corpse mirroring draws from it
        ::testing::internal::CaptureStdout();
        G_DoLoadLevel();
        ::testing::internal::GetCapturedStdout();
        // The inventory cursor lives in globals outside player_t, so resetting the players does
        // not touch it.
        inv_ptr = curpos = 0;
    }

    // Puts artifacts straight into the inventory, adding to the slot that has the type or opening
    // a new slot at the end. artifact_count is the total over the slots and must grow along with
    // them. The cursor and the ready artifact are left as they are.
    static void Give(player_t *p, int32_t type, int32_t count = 1)
    {
        for (int i = 0; i < p->inventory_slots; ++i)
        {
            if (p->inventory[i].type == type)
            {
                p->inventory[i].count += count;
                p->artifact_count += count;
                return;
            }
        }
        p->inventory[p->inventory_slots++] = {type, count};
        p->artifact_count += count;
    }

    TempDir dir;
};

TEST_F(ArtifactTest, RemovalKeepsTheCursorOnItsArtifact)
{
    Level({PCLASS_FIGHTER});
    player_t *p = &players[0];
    for (int32_t type : {2, 3, 6, 12})
    {
        Give(p, type);
    }
    inv_ptr = curpos = 2;  // on the torch
    // The slots hold 2, 3, 6, 12. Taking the single item in slot 0 closes the gap and leaves 3, 6,
    // 12, so the cursor must step from 2 to 1 to stay on type 6.
    P_PlayerRemoveArtifact(p, 0);  // before the cursor
    EXPECT_EQ(p->inventory_slots, 3);
    EXPECT_EQ(inv_ptr, 1);
    EXPECT_EQ(curpos, 1);
    EXPECT_EQ(p->ready_artifact, 6);
    // Slot 2 now holds type 12, behind the cursor, so nothing shifts under it. Types 3 and 6
    // remain, one of each.
    P_PlayerRemoveArtifact(p, 2);  // after it
    EXPECT_EQ(inv_ptr, 1);
    EXPECT_EQ(p->ready_artifact, 6);
    EXPECT_EQ(p->artifact_count, 2);

    // A failed use of a usable artifact moves the cursor left (wrapping
    // to the last slot); a failed puzzle item does not.
    p->health = 100;
    inv_ptr = curpos = 0;
    Give(p, 20);
    // The slots are now 3, 6, 20, 2. With the cursor at 0, a step to the left wraps to slot 3.
    Give(p, 2);
    P_PlayerUseArtifact(p, 2);  // full health: fails
    EXPECT_EQ(p->inventory[2].count, 1);
    EXPECT_EQ(inv_ptr, p->inventory_slots - 1);
    EXPECT_EQ(p->ready_artifact, p->inventory[inv_ptr].type);
    inv_ptr = curpos = 2;
    // The message is emptied first, so the text found below must come from this use.
    std::strcpy(p->message, "");
    P_PlayerUseArtifact(p, 20);
    EXPECT_EQ(inv_ptr, 2);
    EXPECT_EQ(p->inventory[2].type, 20);
    if (msg_show)
    {
        EXPECT_STREQ(p->message, "YOU CANNOT USE THIS HERE");
        EXPECT_EQ(p->message_style, 1);
    }

    // A success takes one and flashes.
    ArtifactFlash = 0;
    // At 50 the same artifact that was refused at full health succeeds and adds 25.
    p->health = 50;
    P_PlayerUseArtifact(p, 2);
    EXPECT_EQ(p->health, 75);
    EXPECT_EQ(ArtifactFlash, 4);
}

TEST_F(ArtifactTest, EffectsOfEachArtifact)
{
    Level({PCLASS_MAGE});
    player_t *p = &players[0];
    mobj_t *pmo = p->mo;

    // Powers renew only with at most 140 tics left.
    const struct
    {
        int32_t type;
        int power;
        int32_t tics;
    } powers[] = {{1, pw_invulnerability, 1050}, {6, pw_infrared, 4200}, {8, pw_flight, 2100}, {12, pw_speed, 1575}};
    for (const auto &c : powers)
    {
        // 141 and 140 lie on either side of the limit. A renewal sets the full time and does not
        // add to what is left: speed goes from 140 to 1575, not to 1715.
        p->powers[c.power] = 141;
        EXPECT_FALSE(P_UseArtifact(p, c.type)) << c.type;
        p->powers[c.power] = 140;
        EXPECT_TRUE(P_UseArtifact(p, c.type)) << c.type;
        EXPECT_EQ(p->powers[c.power], c.tics) << c.type;
    }
    EXPECT_TRUE(pmo->flags2 & MF2_INVULNERABLE);
    EXPECT_TRUE(pmo->flags2 & MF2_REFLECTIVE);  // a mage's
    EXPECT_TRUE(pmo->flags2 & MF2_FLY);
    EXPECT_EQ(p->fly_height, 10);

    // Healing to the ceiling.
    p->health = pmo->health = 90;
    // The artifact heals 25, but 90 + 25 = 115 is cut to 100. The player and the body each keep a
    // health value, and both must follow.
    EXPECT_TRUE(P_UseArtifact(p, 2));
    EXPECT_EQ(p->health, 100);
    EXPECT_EQ(pmo->health, 100);
    EXPECT_FALSE(P_UseArtifact(p, 3));

    // Armour: with room for 7 units, slot 0 and slot 1 gain 5 each.
    const fixed_t limit = ArmorMax[PCLASS_MAGE] * 5 * U;
    p->armor_points[2] = limit - AutoArmorSave[PCLASS_MAGE] - 7 * U;
    EXPECT_TRUE(P_UseArtifact(p, 14));
    EXPECT_EQ(p->armor_points[0], 5 * U);
    EXPECT_EQ(p->armor_points[1], 5 * U);
    // The room is tested before each slot gains, not after. It goes from 7 to 2 with slot 0, and 2
    // is still enough for slot 1, which takes the total 3 units over the limit; the later slots
    // then get nothing.
    EXPECT_EQ(p->armor_points[3], 0);
    EXPECT_FALSE(P_UseArtifact(p, 14));

    // Mana: both kinds, refused only when both are full.
    p->mana[0] = 200;
    p->mana[1] = 10;
    // One kind being full does not block the use, and the other is filled no further than 200.
    EXPECT_TRUE(P_UseArtifact(p, 13));
    EXPECT_EQ(p->mana[1], 200);
    EXPECT_FALSE(P_UseArtifact(p, 13));

    // Missiles.
    const struct
    {
        int32_t type;
        int32_t missile;
        int count;
    } shots[] = {{5, MT_SUMMON_FX, 1}, {7, MT_EGGFX, 5}, {11, MT_TELOTHER_FX1, 1}, {10, 75, 1}};
    for (const auto &c : shots)
    {
        // Players start facing east, where a monster stands on the same line at (800, 500); the
        // turn takes the shots away from it.
        pmo->angle = ANG90;  // north, into the open
        const int before = Count(c.missile);
        EXPECT_TRUE(P_UseArtifact(p, c.type)) << c.type;
        // The artifact of type 7 must fire five missiles in one use, the others one.
        EXPECT_EQ(Count(c.missile), before + c.count) << c.type;
    }
    EXPECT_FALSE(P_UseArtifact(p, 0));
    EXPECT_FALSE(P_UseArtifact(p, 33));
}

TEST_F(ArtifactTest, PowersRunOutAndTakeTheirEffectsAlong)
{
    // Flight counts down only in a network game; elsewhere it lasts the level.
    for (bool net : {false, true})
    {
        Level({PCLASS_MAGE});
        // Must come after Level, which has just set netgame to 0 for a single player.
        netgame = net;
        player_t *p = &players[0];
        mobj_t *pmo = p->mo;
        for (int32_t artifact : {1, 6, 8, 12})
        {
            ASSERT_TRUE(P_UseArtifact(p, artifact)) << artifact;
        }
        for (int power : {pw_invulnerability, pw_infrared, pw_flight, pw_speed})
        {
            // Three tics are left, so the two thinks that follow bring a running power to 1 and
            // the third ends it.
            p->powers[power] = 3;
        }
        P_PlayerThink(p);
        P_PlayerThink(p);
        EXPECT_EQ(p->powers[pw_invulnerability], 1);
        // The effect has to last through the final tic; the flags go when the count reaches 0, not
        // before.
        EXPECT_TRUE(pmo->flags2 & MF2_INVULNERABLE);
        EXPECT_EQ(p->fixed_colormap, 1);  // the torch's last tics
        P_PlayerThink(p);
        EXPECT_EQ(p->powers[pw_invulnerability], 0);
        EXPECT_FALSE(pmo->flags2 & (MF2_INVULNERABLE | MF2_REFLECTIVE));
        EXPECT_EQ(p->powers[pw_infrared], 0);
        EXPECT_EQ(p->fixed_colormap, 0);
        EXPECT_EQ(p->powers[pw_speed], 0);
        // Outside a network game the flight count still stands at 3 after three thinks, and the
        // flying flags stay with it.
        EXPECT_EQ(p->powers[pw_flight], net ? 0 : 3);
        EXPECT_EQ((pmo->flags2 & MF2_FLY) != 0, !net);
        EXPECT_EQ((pmo->flags & MF_NOGRAVITY) != 0, !net);
    }
}

TEST_F(ArtifactTest, ChaosDeviceSendsHomeAndUnmorphs)
{
    Level({PCLASS_CLERIC});
    player_t *p = &players[0];
    // Moves the player well away from the start at (400, 500), so that the return can be told from
    // staying put.
    P_TeleportMove(p->mo, 900 * U, 900 * U);
    ASSERT_TRUE(P_MorphPlayer(p));
    EXPECT_TRUE(P_UseArtifact(p, 15));
    // The body is read through p->mo, because unmorphing replaces it with a new one and an earlier
    // pointer would be stale.
    EXPECT_EQ(p->mo->x, 400 * U);
    EXPECT_EQ(p->mo->y, 500 * U);
    EXPECT_EQ(p->morph_tics, 0);
    EXPECT_EQ(p->mo->type, MT_PLAYER_CLERIC);
}

TEST_F(ArtifactTest, HealingRadiusByClass)
{
    // The mage gives blue mana, else green, else nothing.
    Level({PCLASS_MAGE, PCLASS_FIGHTER, PCLASS_CLERIC});
    player_t *mage = &players[0];
    player_t *other = &players[1];
    for (int i = 0; i < 3; ++i)
    {
        players[i].mana[0] = players[i].mana[1] = 200;
    }
    other->mana[0] = 200;
    other->mana[1] = 0;
    // A draw for each of the three players, the user first.
    const int amount = 50 + Peek(2) % 50;
    const int index = p_rndindex;
    EXPECT_TRUE(P_UseArtifact(mage, 4));
    EXPECT_EQ(other->mana[1], amount);
    // A number is drawn even for players who are full, so the index moves by three although one
    // player gains.
    EXPECT_EQ(p_rndindex - index, 3);
    other->mana[1] = 200;
    // Now nobody lacks either kind, so the use must be refused.
    EXPECT_FALSE(P_UseArtifact(mage, 4));

    // The cleric heals those in range.
    Level({PCLASS_CLERIC, PCLASS_FIGHTER, PCLASS_MAGE});
    // Starting from 1, the largest healing of 99 gives exactly 100, so the sum checked below is
    // never cut. Starting from 95, even the smallest healing of 50 passes 100, which tests the
    // cap.
    players[1].health = players[1].mo->health = 1;
    players[2].health = players[2].mo->health = 95;
    const int a1 = 50 + Peek(2) % 50;  // the cleric's own draw comes first
    EXPECT_TRUE(P_UseArtifact(&players[0], 4));
    EXPECT_EQ(players[1].health, 1 + a1);
    EXPECT_EQ(players[1].mo->health, 1 + a1);
    EXPECT_EQ(players[2].health, 100);

    // The fighter gives armour.
    Level({PCLASS_FIGHTER, PCLASS_CLERIC});
    const int before = p_rndindex;
    EXPECT_TRUE(P_UseArtifact(&players[0], 4));
    EXPECT_EQ(players[1].armor_points[0], 5 * U);
    // The armour is a fixed amount, so this class must leave the random index alone.
    EXPECT_EQ(p_rndindex, before);
}

TEST_F(ArtifactTest, BlastThrowsWhatIsNear)
{
    Level({PCLASS_FIGHTER});
    player_t *p = &players[0];
    // One ettin stands within reach to the east and one out of reach to the west. The boss and the
    // item are as near as the first, so only what they are can spare them.
    mobj_t *near = P_SpawnMobj(p->mo->x + 100 * U, p->mo->y, ONFLOORZ, MT_ETTIN);
    mobj_t *far = P_SpawnMobj(p->mo->x - 300 * U, p->mo->y, ONFLOORZ, MT_ETTIN);
    mobj_t *boss = P_SpawnMobj(p->mo->x, p->mo->y + 100 * U, ONFLOORZ, MT_ETTIN);
    boss->flags2 |= MF2_BOSS;
    mobj_t *item = P_SpawnMobj(p->mo->x, p->mo->y - 100 * U, ONFLOORZ, MT_ARTIFLY);
    const int effects = Count(MT_BLASTEFFECT);
    EXPECT_TRUE(P_UseArtifact(p, 9));
    // Due east is angle 0, whose fine cosine is 65535 and not a full unit. The push is therefore
    // 1310700, slightly under 20 units, and the sideways part is 500, not zero.
    EXPECT_EQ(near->momx, FixedMul(20 * U, finecosine[0]));
    EXPECT_EQ(near->momy, FixedMul(20 * U, finesine[0]));
    // The integer division comes before the scaling, so the lift is a whole number of units: a
    // mass of 300 would give 3.
    EXPECT_EQ(near->momz, (1000 / near->info->mass) * U);
    EXPECT_TRUE(near->flags2 & MF2_BLASTED);
    EXPECT_EQ(far->momx, 0);
    EXPECT_EQ(boss->momy, 0);
    EXPECT_EQ(item->momy, 0);
    // One effect for one thing thrown. The monsters placed by Arena are all more than 300 units
    // away and add none.
    EXPECT_EQ(Count(MT_BLASTEFFECT), effects + 1);
}

TEST_F(ArtifactTest, MorphAndReturnWithRetry)
{
    Level({PCLASS_FIGHTER});
    player_t *p = &players[0];
    // A weapon other than the first, so that its return after the morph can be seen.
    p->ready_weapon = 2;
    p->powers[pw_invulnerability] = 10;
    EXPECT_FALSE(P_MorphPlayer(p));
    p->powers[pw_invulnerability] = 0;
    mobj_t *old = p->mo;
    ASSERT_TRUE(P_MorphPlayer(p));
    EXPECT_FALSE(P_MorphPlayer(p));  // already a pig
    EXPECT_NE(p->mo, old);
    EXPECT_EQ(p->mo->type, MT_PIGPLAYER);
    EXPECT_EQ(p->player_class, PCLASS_PIG);
    EXPECT_EQ(p->health, 30);
    EXPECT_EQ(p->morph_tics, 1400);
    EXPECT_EQ(p->ready_weapon, 0);
    // The pig's body keeps the number of the weapon held before, as ready_weapon is 0 during the
    // morph. Unmorphing reads it from here, so it must survive a failed attempt as well.
    EXPECT_EQ(p->mo->special1, 2);
    EXPECT_EQ(p->psprites[ps_weapon].state, &states[1547]);
    // Healing stops at 30 while a pig.
    p->health = p->mo->health = 20;
    EXPECT_TRUE(P_UseArtifact(p, 3));
    EXPECT_EQ(p->health, 30);

    // No room: a thing in the way keeps the pig for 70 more tics.
    mobj_t *block = P_SpawnMobj(p->mo->x + 20 * U, p->mo->y, ONFLOORZ, MT_ETTIN);
    // Only the player's health is changed, not the body's. A failed attempt puts a new pig body in
    // place, and the check of p->mo->health below shows that it takes its health from the player.
    p->health = 25;
    EXPECT_FALSE(P_UndoPlayerMorph(p));
    EXPECT_EQ(p->morph_tics, 70);
    EXPECT_EQ(p->mo->type, MT_PIGPLAYER);
    EXPECT_EQ(p->mo->health, 25);
    EXPECT_EQ(p->mo->special1, 2);
    P_RemoveMobj(block);
    // With the ettin gone the same call succeeds, and the weapon 2 kept since the morph comes
    // back.
    EXPECT_TRUE(P_UndoPlayerMorph(p));
    EXPECT_EQ(p->mo->type, MT_PLAYER_FIGHTER);
    EXPECT_EQ(p->health, 100);
    EXPECT_EQ(p->player_class, PCLASS_FIGHTER);
    EXPECT_EQ(p->ready_weapon, 2);
    // A fighter in the first player slot gets colour translation 2, not 0.
    EXPECT_EQ((p->mo->flags & MF_TRANSLATION) >> MF_TRANSSHIFT, 2u);
    EXPECT_EQ(p->mo->reaction_time, 18);

    // Monsters: refused for bosses, class bosses, pigs and non-monsters.
    const struct
    {
        int32_t type;
        uint32_t flags2;
        bool morphs;
    } cases[] = {
        {MT_ETTIN, 0, true}, {MT_ETTIN, MF2_BOSS, false}, {MT_FIGHTER_BOSS, 0, false},
        {MT_PIG, 0, false},  {MT_ARTIFLY, 0, false},
    };
    for (const auto &c : cases)
    {
        // P_SpawnMobj does not test for room, so things left by refused rows can share the spot
        // with the next one.
        mobj_t *mo = P_SpawnMobj(700 * U, 700 * U, ONFLOORZ, c.type);
        mo->flags2 |= c.flags2;
        // Taken after the spawn, so the pig that is itself a case is already in the count.
        const int pigs = Count(MT_PIG);
        EXPECT_EQ(P_MorphMonster(mo), c.morphs) << c.type;
        EXPECT_EQ(Count(MT_PIG), pigs + (c.morphs ? 1 : 0)) << c.type;
    }
}

TEST_F(ArtifactTest, SnoutAlwaysDrawsTwice)
{
    Level({PCLASS_MAGE});
    player_t *p = &players[0];
    ASSERT_TRUE(P_MorphPlayer(p));
    for (bool target : {false, true})
    {
        if (target)
        {
            P_SpawnMobj(p->mo->x + 50 * U, p->mo->y, ONFLOORZ, MT_ETTIN);
        }
        const int index = p_rndindex;
        A_SnoutAttack(nullptr, p, &p->psprites[ps_weapon]);
        // A hit may draw further numbers for damage and its effects, so two is the least to
        // expect. The first pass has nothing to hit, the second an ettin 50 units ahead.
        EXPECT_GE(p_rndindex - index, 2) << target;
    }
}

// ---- The run that must repeat ----

uint32_t Checksum()
{
    uint32_t h = 2166136261u;
    // Xor then multiply, in the manner of FNV-1a but on whole 32-bit values. The order counts, so
    // two things swapping places in the list also change the sum.
    auto mix = [&h](int32_t v) {
        h ^= static_cast<uint32_t>(v);
        h *= 16777619u;
    };
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        // Both functions belong to things; other thinkers cannot be read as mobj_t.
        if (t->function != P_MobjThinker && t->function != P_BlasterMobjThinker)
        {
            continue;
        }
        const mobj_t *mo = reinterpret_cast<const mobj_t *>(t);
        // The state goes in as its index in the states table, which fits 32 bits where a pointer
        // might not.
        for (int32_t v : {mo->x, mo->y, mo->z, static_cast<int32_t>(mo->angle), mo->momx, mo->momy, mo->momz,
                          mo->health, static_cast<int32_t>(mo->state - states), mo->type})
        {
            mix(v);
        }
    }
    for (int i = 0; i < 3; ++i)
    {
        const player_t &p = players[i];
        mix(p.health);
        mix(p.mana[0]);
        mix(p.mana[1]);
        mix(p.ready_weapon);
        mix(p.artifact_count);
        mix(p.psprites[ps_weapon].state ? static_cast<int32_t>(p.psprites[ps_weapon].state - states) : 0);
    }
    // With the index included, an extra random draw shows at once, even when nothing visible has
    // changed yet.
    mix(p_rndindex);
    return h;
}

// Arms the first three players, plays the given number of tics and returns one checksum per tic.
// The commands depend on the tic and the player number alone, so two runs from the same level
// state get the same input. Level must be called just before, since the artifacts are appended to
// an inventory taken to be empty.
std::vector<uint32_t> RunEveryWeapon(int tics)
{
    for (int i = 0; i < 3; ++i)
    {
        player_t &p = players[i];
        p.mana[0] = p.mana[1] = 200;
        for (int w = 0; w < 4; ++w)
        {
            p.weapon_owned[w] = 1;
        }
        for (int32_t type = 1; type <= 15; ++type)
        {
            p.inventory[p.inventory_slots++] = {type, 3};
            p.artifact_count += 3;
        }
    }
    std::vector<uint32_t> sums;
    for (int tic = 0; tic < tics; ++tic)
    {
        for (int i = 0; i < 3; ++i)
        {
            ticcmd_t &cmd = players[i].cmd;
            cmd = ticcmd_t{};
            cmd.buttons = BT_ATTACK;
            // Turns one way for 30 tics and back for the next 30, so the players sweep instead of
            // spinning; the third turns three times as fast as the first.
            cmd.angleturn = static_cast<int16_t>((tic % 60 < 30 ? 1 : -1) * 200 * (i + 1));
            // Switches between forward and backward every 40 tics, with the second player always
            // opposite to the other two.
            cmd.forwardmove = static_cast<int8_t>((tic / 40 + i) % 2 ? 20 : -20);
            // Each player changes weapon every 90 tics, ten tics after the one before. At tic 100
            // the second player (i = 1) asks for weapon (1 + 1) % 4 = 2.
            if (tic % 90 == 10 * i)
            {
                // Every weapon in turn.
                cmd.buttons |= BT_CHANGE | static_cast<uint8_t>(((tic / 90 + i) % 4) << BT_WEAPONSHIFT);
            }
            // One artifact every 20 tics, a tic apart between players. At tic 26 the second player
            // uses 1 + (1 + 5) % 15 = 7. The bound of 45 is the number of items each one carries,
            // so longer runs stop asking by then.
            if (tic % 20 == 5 + i && tic / 20 < 45)
            {
                cmd.arti = static_cast<uint8_t>(1 + (tic / 20 + i * 5) % 15);
            }
        }
        P_Ticker();
        sums.push_back(Checksum());
    }
    return sums;
}

TEST_F(ArtifactTest, ThreeClassesWithEveryWeaponAndArtifactRunTheSameTwice)
{
    Level({PCLASS_FIGHTER, PCLASS_CLERIC, PCLASS_MAGE});
    const std::vector<uint32_t> first = RunEveryWeapon(600);
    int used = 0;
    for (int i = 0; i < 3; ++i)
    {
        // Each player began with 15 kinds of three, 45 in all, so the difference is what was used.
        used += 45 - players[i].artifact_count;
    }
    // Guards against an idle run, which would repeat perfectly and prove little.
    EXPECT_GT(used, 10);
    Level({PCLASS_FIGHTER, PCLASS_CLERIC, PCLASS_MAGE});
    const std::vector<uint32_t> second = RunEveryWeapon(600);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
    {
        // Stops at the first tic that differs, as the tics after it would most likely differ as a
        // consequence.
        ASSERT_EQ(first[i], second[i]) << "tic " << i;
    }
}

}  // namespace
