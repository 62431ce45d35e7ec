// Pickups: every pick-up item of the tables is known to the touch routine;
// mana, vials and armour taken and refused by their limits; keys in single
// and network play; artifacts, puzzle items and the inventory cursor;
// class weapons and the pieces of the fourth weapon; the message lock;
// deathmatch respawn.

#include <cstring>
#include <string>

#include "ct_message.h"
#include "mirel_combat_fixture.h"
#include "p_inter.h"
#include "sb_bar.h"

namespace
{

TEST_F(CombatTest, EveryPickupItemOfTheTablesIsKnown)
{
    // A pick-up item the dispatch does not know would end the program.
    Level({PCLASS_FIGHTER});
    player_t *player = &players[0];
    int items = 0;
    for (int type = 0; type < NUMMOBJTYPES; ++type)
    {
        if (!(mobjinfo[type].flags & MF_SPECIAL))
        {
            continue;
        }
        ++items;
        mobj_t *item = Spawn(type, player->mo->x >> FRACBITS, player->mo->y >> FRACBITS);
        item->z = player->mo->z;
        P_TouchSpecialThing(item, player->mo);
    }
    EXPECT_GT(items, 60);
    EXPECT_GT(player->inventory_slots, 20);
    EXPECT_NE(player->keys, 0);
}

TEST_F(CombatTest, ManaVialAndArmourLimits)
{
    const struct
    {
        playerclass_t cls;
        int skill;
        int type;
        int32_t blue, green, health, morph, armour0;  // before
        bool taken;
        int32_t blue_after, green_after, health_after, armour0_after;
    } cases[] = {
        {PCLASS_FIGHTER, 2, MT_MANA1, 195, 0, 100, 0, 0, true, 200, 0, 100, 0},
        {PCLASS_FIGHTER, 2, MT_MANA1, 200, 0, 100, 0, 0, false, 200, 0, 100, 0},
        {PCLASS_FIGHTER, 0, MT_MANA1, 0, 0, 100, 0, 0, true, 22, 0, 100, 0},
        {PCLASS_FIGHTER, 4, MT_MANA2, 0, 10, 100, 0, 0, true, 0, 32, 100, 0},
        // Combined mana with full blue still gives green; with both full
        // it stays.
        {PCLASS_FIGHTER, 2, MT_MANA3, 200, 50, 100, 0, 0, true, 200, 70, 100, 0},
        {PCLASS_FIGHTER, 2, MT_MANA3, 200, 200, 100, 0, 0, false, 200, 200, 100, 0},
        // Crystal vial: up to 100, or 30 while morphed.
        {PCLASS_MAGE, 2, MT_HEALINGBOTTLE, 0, 0, 95, 0, 0, true, 0, 0, 100, 0},
        {PCLASS_MAGE, 2, MT_HEALINGBOTTLE, 0, 0, 100, 0, 0, false, 0, 0, 100, 0},
        {PCLASS_MAGE, 2, MT_HEALINGBOTTLE, 0, 0, 25, 100, 0, true, 0, 0, 30, 0},
        {PCLASS_MAGE, 2, MT_HEALINGBOTTLE, 0, 0, 30, 100, 0, false, 0, 0, 30, 0},
        // Mesh armour: the class's value, refused at or above it.
        {PCLASS_FIGHTER, 2, MT_ARMOR_1, 0, 0, 100, 0, 25 * FRACUNIT, false, 0, 0, 100, 25 * FRACUNIT},
        {PCLASS_FIGHTER, 2, MT_ARMOR_1, 0, 0, 100, 0, 5 * FRACUNIT, true, 0, 0, 100, 25 * FRACUNIT},
        {PCLASS_CLERIC, 2, MT_ARMOR_1, 0, 0, 100, 0, 0, true, 0, 0, 100, 10 * FRACUNIT},
        {PCLASS_PIG, 2, MT_ARMOR_1, 0, 0, 100, 0, 0, false, 0, 0, 100, 0},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " class " << c.cls << " skill " << c.skill);
        Level({c.cls == PCLASS_PIG ? PCLASS_FIGHTER : c.cls}, c.skill);
        player_t *player = &players[0];
        player->player_class = c.cls;
        player->mana[0] = c.blue;
        player->mana[1] = c.green;
        player->health = player->mo->health = c.health;
        player->morph_tics = c.morph;
        player->armor_points[0] = c.armour0;
        mobj_t *item = Spawn(c.type, 100, 100);
        P_TouchSpecialThing(item, player->mo);
        EXPECT_EQ(Gone(item), c.taken);
        EXPECT_EQ(player->bonus_count, c.taken ? 6 : 0);
        EXPECT_EQ(player->message_tics, c.taken ? MESSAGETICS : 0);
        EXPECT_EQ(player->mana[0], c.blue_after);
        EXPECT_EQ(player->mana[1], c.green_after);
        EXPECT_EQ(player->health, c.health_after);
        EXPECT_EQ(player->mo->health, c.health_after);
        EXPECT_EQ(player->armor_points[0], c.armour0_after);
    }
}

TEST_F(CombatTest, ItemOutOfReachOrToADeadPlayerIsLeft)
{
    Level({PCLASS_FIGHTER});
    player_t *player = &players[0];
    mobj_t *high = Spawn(MT_MANA1, 100, 100);
    high->z = player->mo->height + 1;
    P_TouchSpecialThing(high, player->mo);
    EXPECT_FALSE(Gone(high));
    mobj_t *low = Spawn(MT_MANA1, 100, 100);
    low->z = player->mo->z - 32 * U - 1;
    P_TouchSpecialThing(low, player->mo);
    EXPECT_FALSE(Gone(low));
    player->mo->health = 0;
    mobj_t *item = Spawn(MT_MANA1, 100, 100);
    P_TouchSpecialThing(item, player->mo);
    EXPECT_FALSE(Gone(item));
    EXPECT_EQ(player->mana[0], 0);
}

TEST_F(CombatTest, KeysInSingleAndNetworkPlay)
{
    // Single player: taken once, removed, twice the flash, a locked
    // message that the next normal message cannot replace.
    Level({PCLASS_FIGHTER});
    player_t *player = &players[0];
    mobj_t *key = Spawn(MT_KEY3, 100, 100);
    // Its special thrusts the activator east.
    key->special = 72;
    key->args[1] = 10;
    P_TouchSpecialThing(key, player->mo);
    EXPECT_GT(player->mo->momx, 0);
    EXPECT_TRUE(Gone(key));
    EXPECT_EQ(player->keys, 1 << 2);
    EXPECT_EQ(player->bonus_count, 12);
    EXPECT_STREQ(player->message, "AXE KEY");
    EXPECT_EQ(player->message_lock, 1);
    mobj_t *mana = Spawn(MT_MANA1, 100, 100);
    P_TouchSpecialThing(mana, player->mo);
    EXPECT_TRUE(Gone(mana));
    EXPECT_EQ(player->mana[0], 15);
    EXPECT_STREQ(player->message, "AXE KEY");
    mobj_t *again = Spawn(MT_KEY3, 100, 100);
    P_TouchSpecialThing(again, player->mo);
    EXPECT_FALSE(Gone(again));

    // Network game: the key stays; each player takes it once; its special
    // runs only for the first.
    Level({PCLASS_FIGHTER, PCLASS_CLERIC});
    key = Spawn(MT_KEY5, 300, 300);
    key->special = 72;
    key->args[1] = 10;
    for (int round = 0; round < 2; ++round)
    {
        for (int p = 0; p < 2; ++p)
        {
            P_TouchSpecialThing(key, players[p].mo);
            EXPECT_FALSE(Gone(key));
            EXPECT_EQ(players[p].keys, 1 << 4);
            EXPECT_EQ(players[p].bonus_count, 12) << p;
            EXPECT_EQ(key->special, 0);
        }
    }
    EXPECT_GT(players[0].mo->momx, 0);
    EXPECT_EQ(players[1].mo->momx, 0);
}

TEST_F(CombatTest, ArtifactsAndPuzzleItemsInTheInventory)
{
    Level({PCLASS_CLERIC});
    player_t *player = &players[0];
    // A puzzle item is appended and its text locks the message slot.
    mobj_t *skull = Spawn(MT_ARTIPUZZSKULL, 100, 100);
    P_TouchSpecialThing(skull, player->mo);
    EXPECT_TRUE(Gone(skull));
    EXPECT_STREQ(player->message, "YORICK'S SKULL");
    EXPECT_EQ(player->message_lock, 1);
    EXPECT_EQ(player->ready_artifact, ARTI_FIRSTPUZZITEM);
    player->message_lock = 0;

    // A usable artifact goes before the puzzle items; the console cursor
    // on the skull follows it.
    inv_ptr = 0;
    curpos = 0;
    mobj_t *flask = Spawn(MT_HEALTHFLASK, 100, 100);
    P_TouchSpecialThing(flask, player->mo);
    ASSERT_EQ(player->inventory_slots, 2);
    EXPECT_EQ(player->inventory[0].type, 2);
    EXPECT_EQ(player->inventory[1].type, ARTI_FIRSTPUZZITEM);
    EXPECT_EQ(inv_ptr, 1);
    EXPECT_EQ(curpos, 1);
    EXPECT_EQ(player->artifact_count, 2);
    EXPECT_STREQ(player->message, "QUARTZ FLASK");
    // The used artifact fades out before it goes; it cannot be touched.
    EXPECT_FALSE(Gone(flask));
    EXPECT_EQ(flask->state, &states[S_DEADARTI1]);
    EXPECT_FALSE(flask->flags & MF_SPECIAL);

    // 25 of a kind per slot: the 26th flask is refused and stays.
    player->inventory[0].count = 25;
    mobj_t *extra = Spawn(MT_HEALTHFLASK, 100, 100);
    P_TouchSpecialThing(extra, player->mo);
    EXPECT_EQ(player->inventory[0].count, 25);
    EXPECT_TRUE(extra->flags & MF_SPECIAL);
    EXPECT_EQ(extra->state, &states[extra->info->spawn_state]);

    // Co-operative play: one of each puzzle item per player, and the item
    // stays for the others.
    Level({PCLASS_CLERIC, PCLASS_MAGE});
    mobj_t *gear = Spawn(MT_ARTIPUZZGEAR, 300, 300);
    P_TouchSpecialThing(gear, players[0].mo);
    P_TouchSpecialThing(gear, players[0].mo);
    P_TouchSpecialThing(gear, players[1].mo);
    EXPECT_FALSE(Gone(gear));
    EXPECT_EQ(players[0].inventory[0].count, 1);
    EXPECT_EQ(players[1].inventory[0].count, 1);
}

TEST_F(CombatTest, WeaponsAndPieces)
{
    // Skills 0 and 4 add half: 37 for a weapon, 30 for a piece.
    Level({PCLASS_FIGHTER}, 0);
    player_t *player = &players[0];
    mobj_t *axe = Spawn(MT_FW_AXE, 100, 100);
    P_TouchSpecialThing(axe, player->mo);
    EXPECT_TRUE(Gone(axe));
    EXPECT_EQ(player->mana[0], 37);
    EXPECT_TRUE(player->weapon_owned[1]);
    EXPECT_EQ(player->pending_weapon, 1);
    EXPECT_STREQ(player->message, "TIMON'S AXE");
    // Owned and mana full: refused.
    player->mana[0] = 200;
    mobj_t *axe2 = Spawn(MT_FW_AXE, 100, 100);
    P_TouchSpecialThing(axe2, player->mo);
    EXPECT_FALSE(Gone(axe2));
    // Another class's weapon is only mana.
    mobj_t *staff = Spawn(MT_CW_SERPSTAFF, 100, 100);
    P_TouchSpecialThing(staff, player->mo);
    EXPECT_FALSE(Gone(staff));
    player->mana[0] = 0;
    P_TouchSpecialThing(staff, player->mo);
    EXPECT_TRUE(Gone(staff));
    EXPECT_EQ(player->mana[0], 37);
    EXPECT_FALSE(player->weapon_owned[1] == 0);

    // Three pieces build the fourth weapon.
    player->mana[0] = player->mana[1] = 0;
    const int pieces[] = {MT_FW_SWORD1, MT_FW_SWORD2, MT_FW_SWORD3};
    for (const int type : pieces)
    {
        P_TouchSpecialThing(Spawn(type, 100, 100), player->mo);
    }
    EXPECT_EQ(player->pieces, 7);
    EXPECT_TRUE(player->weapon_owned[3]);
    EXPECT_EQ(player->pending_weapon, 3);
    EXPECT_STREQ(player->message, "QUIETUS ASSEMBLED");
    EXPECT_EQ(player->mana[0], 90);
    EXPECT_EQ(player->mana[1], 90);
    // A held piece with mana full is refused.
    player->mana[0] = player->mana[1] = 200;
    mobj_t *spare = Spawn(MT_FW_SWORD1, 100, 100);
    P_TouchSpecialThing(spare, player->mo);
    EXPECT_FALSE(Gone(spare));

    // Co-operative play: own weapons and pieces stay in the world and are
    // taken once per player; the first piece gives the whole set's bits
    // for the first piece; another class takes nothing.
    Level({PCLASS_FIGHTER, PCLASS_MAGE});
    mobj_t *hammer = Spawn(MT_FW_HAMMER, 300, 300);
    P_TouchSpecialThing(hammer, players[0].mo);
    P_TouchSpecialThing(hammer, players[1].mo);
    EXPECT_FALSE(Gone(hammer));
    EXPECT_TRUE(players[0].weapon_owned[2]);
    EXPECT_EQ(players[0].mana[1], 25);
    EXPECT_EQ(players[1].mana[1], 0);
    mobj_t *piece = Spawn(MT_FW_SWORD2, 300, 300);
    P_TouchSpecialThing(piece, players[0].mo);
    EXPECT_FALSE(Gone(piece));
    EXPECT_EQ(players[0].pieces, 6);
    P_TouchSpecialThing(Spawn(MT_FW_SWORD1, 300, 300), players[0].mo);
    EXPECT_EQ(players[0].pieces, 7);
    EXPECT_TRUE(players[0].weapon_owned[3]);
}

TEST_F(CombatTest, DeathmatchItemsHideAndComeBack)
{
    Level({PCLASS_FIGHTER});
    deathmatch = 1;
    player_t *player = &players[0];
    mobj_t *mana = Spawn(MT_MANA1, 100, 100);
    P_TouchSpecialThing(mana, player->mo);
    ASSERT_FALSE(Gone(mana));
    EXPECT_FALSE(mana->flags & MF_SPECIAL);
    EXPECT_TRUE(mana->flags2 & MF2_DONTDRAW);
    EXPECT_EQ(mana->state, &states[S_HIDESPECIAL1]);
    // 1400 tics hidden, then nine flashing states of 4 tics, the first
    // showing it again.
    int tics = 0;
    while (!(mana->flags & MF_SPECIAL) && tics < 2000)
    {
        P_MobjThinker(&mana->thinker);
        ++tics;
        if (tics == 1399)
        {
            EXPECT_TRUE(mana->flags2 & MF2_DONTDRAW);
        }
        if (tics == 1400)
        {
            EXPECT_FALSE(mana->flags2 & MF2_DONTDRAW);
        }
    }
    EXPECT_EQ(tics, 1400 + 9 * 4);
    EXPECT_EQ(mana->state, &states[mana->info->spawn_state]);

    // A dropped item is gone for good.
    mobj_t *dropped = Spawn(MT_MANA2, 100, 100);
    dropped->flags2 |= MF2_DROPPED;
    P_TouchSpecialThing(dropped, player->mo);
    EXPECT_TRUE(Gone(dropped));

    // Artifacts go dormant by kind, the defender icon longest, and come
    // back as they were.
    const struct
    {
        int type;
        int32_t state;
    } dormant[] = {
        {MT_ARTIINVULNERABILITY, S_DORMANTARTI3_1},
        {MT_ARTIFLY, S_DORMANTARTI2_1},
        {MT_HEALTHFLASK, S_DORMANTARTI1_1},
    };
    int previous = 1 << 30;
    for (const auto &d : dormant)
    {
        mobj_t *arti = Spawn(d.type, 100, 100);
        P_TouchSpecialThing(arti, player->mo);
        EXPECT_EQ(arti->state, &states[d.state]) << d.type;
        EXPECT_FALSE(arti->flags & MF_SPECIAL);
        int away = 0;
        while (!(arti->flags & MF_SPECIAL) && away < 22000)
        {
            P_MobjThinker(&arti->thinker);
            ++away;
        }
        ASSERT_TRUE(arti->flags & MF_SPECIAL) << d.type;
        EXPECT_EQ(arti->state, &states[arti->info->spawn_state]) << d.type;
        EXPECT_FALSE(arti->flags2 & MF2_DONTDRAW) << d.type;
        EXPECT_LT(away, previous) << d.type;
        previous = away;
    }
}

}  // namespace
