// Damage, death and what follows: class armour and its wear by skill,
// immunities, falling damage, the health auto-use, poison, kill and frag
// counts, extreme and frozen deaths, the random draws of each routine,
// the corpse and body queues, radius explosions, the statue's shatter,
// the player's heads, the sorcerer balls' bounce count and pigs turning
// back.

#include "mirel_combat_fixture.h"
#include "p_action.h"
#include "p_death.h"
#include "p_inter.h"
#include "p_tid.h"

namespace
{

int Draws(int before)
{
    return (p_rndindex - before) & 255;
}

int CountType(int type)
{
    int n = 0;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        n += t->function == P_MobjThinker && reinterpret_cast<mobj_t *>(t)->type == type;
    }
    return n;
}

TEST_F(CombatTest, PlayerArmourWearsBySkillAndClass)
{
    constexpr fixed_t HALF = FRACUNIT / 2;
    const struct
    {
        playerclass_t cls;
        int skill;
        fixed_t armour[4];
        int32_t damage;
        int32_t health;
        fixed_t armour_after[4];
    } cases[] = {
        // The class's own armour alone: 20 x 15 / 100 = 3 saved.
        {PCLASS_FIGHTER, 2, {}, 20, 83, {}},
        // Skill 0 halves first: 10, of which 1 is saved.
        {PCLASS_FIGHTER, 0, {}, 20, 91, {}},
        // Slot 0 wears by 30 x 25 / 300 = 2.5 units; 40% saves 12.
        {PCLASS_FIGHTER, 2, {25 * FRACUNIT}, 30, 82, {22 * FRACUNIT + HALF}},
        {PCLASS_CLERIC, 2, {0, 25 * FRACUNIT}, 30, 80, {0, 22 * FRACUNIT + HALF}},
        // A slot worn below 2 units is gone.
        {PCLASS_MAGE, 2, {3 * FRACUNIT}, 90, 17, {0}},
        // The saving is capped at 100%: nothing gets through.
        {PCLASS_FIGHTER, 2, {100 * FRACUNIT}, 20, 100, {100 * FRACUNIT - 109226}},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "class " << c.cls << " damage " << c.damage);
        Level({c.cls}, c.skill);
        player_t *player = &players[0];
        for (int i = 0; i < 4; ++i)
        {
            player->armor_points[i] = c.armour[i];
        }
        P_DamageMobj(player->mo, nullptr, nullptr, c.damage);
        EXPECT_EQ(player->health, c.health);
        EXPECT_EQ(player->mo->health, c.health);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(player->armor_points[i], c.armour_after[i]) << i;
        }
        EXPECT_EQ(player->damage_count, c.damage > 0 && c.health < 100 ? 100 - c.health : 0);
    }
}

TEST_F(CombatTest, ImmunitiesTelefragAndKeepAlive)
{
    const struct
    {
        int32_t cheats;
        int32_t invulnerability;
        uint32_t flags2;
        int32_t damage;
        int32_t health;  // after; <= 0 dead
    } cases[] = {
        {CF_GODMODE, 0, 0, 50, 100},
        {0, 30, 0, 999, 100},
        {0, 0, MF2_INVULNERABLE, 9999, 100},
        {CF_GODMODE, 0, 0, 10000, 0},
        {0, 30, MF2_INVULNERABLE, 10000, 0},
        {CF_BUDDHA, 0, 0, 10000, 1},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "cheats " << c.cheats << " damage " << c.damage);
        Level({PCLASS_FIGHTER});
        player_t *player = &players[0];
        player->cheats = c.cheats;
        player->powers[pw_invulnerability] = c.invulnerability;
        player->mo->flags2 |= c.flags2;
        P_DamageMobj(player->mo, nullptr, nullptr, c.damage);
        EXPECT_EQ(player->health, c.health);
        EXPECT_EQ(player->player_state, c.health > 0 ? PST_LIVE : PST_DEAD);
    }
    // A dormant monster takes nothing; a non-shootable thing neither.
    Level({PCLASS_FIGHTER});
    mobj_t *ettin = Spawn(MT_ETTIN);
    ettin->flags2 |= MF2_DORMANT;
    P_DamageMobj(ettin, nullptr, nullptr, 50);
    EXPECT_EQ(ettin->health, 175);
}

TEST_F(CombatTest, FallingDamage)
{
    const struct
    {
        int momz;  // units per tic, downward
        int32_t health;
        int32_t health_after;  // <= 0: dead
    } cases[] = {
        {30, 100, 83},  // 19, 2 saved by the fighter's own armour
        {38, 40, 6},    // 45 kept to health - 1 = 39, 5 saved
        {40, 40, -6},   // 53, 7 saved: no mercy from -39 units on
        {38, 1, 0},     // at 1 health the mercy does not apply
        {63, 100, 0},   // 63 units or more always kills
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "momz -" << c.momz);
        Level({PCLASS_FIGHTER});
        player_t *player = &players[0];
        player->health = player->mo->health = c.health;
        player->mo->momz = -c.momz * U;
        P_FallingDamage(player);
        if (c.health_after > 0)
        {
            EXPECT_EQ(player->health, c.health_after);
        }
        else
        {
            EXPECT_EQ(player->player_state, PST_DEAD);
            EXPECT_EQ(player->health, 0);
        }
    }
}

TEST_F(CombatTest, HealthAutoUse)
{
    // Skill 0: the blow of 100 is halved to 50, 7 saved, 43 against 10
    // health: a need of 34 takes two flasks (+50).
    Level({PCLASS_FIGHTER}, 0);
    player_t *player = &players[0];
    player->health = player->mo->health = 10;
    player->inventory[0] = {2, 3};
    player->inventory_slots = 1;
    player->artifact_count = 3;
    P_DamageMobj(player->mo, nullptr, nullptr, 100);
    EXPECT_EQ(player->health, 17);
    EXPECT_EQ(player->inventory[0].count, 1);
    EXPECT_EQ(player->artifact_count, 1);

    // Other skills use urns, in deathmatch only.
    for (const int dm : {0, 1})
    {
        Level({PCLASS_FIGHTER});
        deathmatch = dm;
        player = &players[0];
        player->health = player->mo->health = 10;
        player->inventory[0] = {3, 1};
        player->inventory_slots = 1;
        player->artifact_count = 1;
        P_DamageMobj(player->mo, nullptr, nullptr, 50);  // 43 after armour
        EXPECT_EQ(player->player_state, dm ? PST_LIVE : PST_DEAD) << dm;
        EXPECT_EQ(player->inventory_slots, dm ? 0 : 1) << dm;
        if (dm)
        {
            EXPECT_EQ(player->health, 67);
        }
    }
}

TEST_F(CombatTest, PoisonFromDartsAndClouds)
{
    Level({PCLASS_FIGHTER});
    player_t *player = &players[0];
    mobj_t *shooter = Spawn(MT_ETTIN, 900, 900);
    mobj_t *dart = Spawn(MT_POISONDART, 200, 128);
    dart->flags2 |= MF2_NODAMAGETHRUST;
    P_DamageMobj(player->mo, dart, shooter, 10);  // halved to 5
    EXPECT_EQ(player->health, 95);
    EXPECT_EQ(player->poison_count, 20);
    EXPECT_EQ(player->poisoner, shooter);
    player->poison_count = 90;
    P_DamageMobj(player->mo, dart, shooter, 10);
    EXPECT_EQ(player->poison_count, 100);

    // The cloud: a cough of 15..30 and 50 poison while little is left, one
    // draw; nothing while more than 3 remain.
    mobj_t *cloud = Spawn(MT_POISONCLOUD, 128, 200);
    player->poison_count = 4;
    int before = p_rndindex;
    const int32_t health = player->health;
    P_DamageMobj(player->mo, cloud, shooter, 4);
    EXPECT_EQ(Draws(before), 0);
    EXPECT_EQ(player->health, health);
    player->poison_count = 3;
    before = p_rndindex;
    P_DamageMobj(player->mo, cloud, shooter, 4);
    EXPECT_EQ(Draws(before), 1);
    EXPECT_EQ(player->poison_count, 53);
    EXPECT_GE(health - player->health, 15);
    EXPECT_LE(health - player->health, 30);

    // Poison damage at skill 0 is halved; its pain comes every 64 tics.
    Level({PCLASS_FIGHTER}, 0);
    player = &players[0];
    leveltime = 64;
    P_PoisonDamage(player, nullptr, 10, true);
    EXPECT_EQ(player->health, 95);
    EXPECT_EQ(player->mo->state, &states[player->mo->info->pain_state]);
    player->cheats = CF_GODMODE;
    P_PoisonDamage(player, nullptr, 10, true);
    EXPECT_EQ(player->health, 95);
}

TEST_F(CombatTest, KillsAndFrags)
{
    Level({PCLASS_FIGHTER, PCLASS_CLERIC});
    mobj_t *ettin = Spawn(MT_ETTIN);
    P_DamageMobj(ettin, players[0].mo, players[0].mo, 1000);
    EXPECT_EQ(players[0].kill_count, 1);
    EXPECT_TRUE(ettin->flags & MF_CORPSE);
    EXPECT_FALSE(ettin->flags & MF_SHOOTABLE);
    EXPECT_EQ(ettin->height, (68 * U) >> 2);
    // Without a player source only a single-player game counts it.
    P_DamageMobj(Spawn(MT_ETTIN), nullptr, nullptr, 1000);
    EXPECT_EQ(players[0].kill_count, 1);
    // Player 1 frags player 2; a monster's kill changes no frag.
    P_DamageMobj(players[1].mo, players[0].mo, players[0].mo, 10000);
    EXPECT_EQ(players[0].frags[1], 1);
    Level({PCLASS_FIGHTER, PCLASS_CLERIC});
    P_DamageMobj(players[1].mo, nullptr, Spawn(MT_ETTIN, 900, 900), 10000);
    EXPECT_EQ(players[1].frags[1], 0);
    // Killing oneself, or dying without a source, loses a frag.
    P_DamageMobj(players[0].mo, players[0].mo, players[0].mo, 10000);
    EXPECT_EQ(players[0].frags[0], -1);
    Level({PCLASS_FIGHTER});
    P_DamageMobj(Spawn(MT_ETTIN), nullptr, nullptr, 1000);
    EXPECT_EQ(players[0].kill_count, 1);
    P_DamageMobj(players[0].mo, nullptr, nullptr, 10000);
    EXPECT_EQ(players[0].frags[0], -1);
}

TEST_F(CombatTest, DeathKinds)
{
    Level({PCLASS_FIGHTER});
    player_t *player = &players[0];
    const mobjinfo_t &info = mobjinfo[MT_ETTIN];
    // A blow to -87 is the normal death; the fourth weapon always gives
    // the extreme one.
    mobj_t *ettin = Spawn(MT_ETTIN);
    P_DamageMobj(ettin, nullptr, player->mo, 175 + 87);
    EXPECT_EQ(ettin->state, &states[info.death_state]);
    ettin = Spawn(MT_ETTIN);
    P_DamageMobj(ettin, nullptr, player->mo, 175 + 88);
    EXPECT_EQ(ettin->state, &states[info.xdeath_state]);
    player->ready_weapon = 3;
    ettin = Spawn(MT_ETTIN);
    P_DamageMobj(ettin, nullptr, player->mo, 175);
    EXPECT_EQ(ettin->state, &states[info.xdeath_state]);
    EXPECT_EQ(ettin->health, -5000);
    player->ready_weapon = 0;

    // Ice: the statue, which any later non-ice blow sends to its shatter.
    mobj_t *shard = Spawn(MT_SHARDFX1, 100, 100);
    shard->flags2 |= MF2_ICEDAMAGE | MF2_NODAMAGETHRUST;
    shard->special2 = 0;
    ettin = Spawn(MT_ETTIN);
    P_DamageMobj(ettin, shard, player->mo, 1000);
    EXPECT_TRUE(ettin->flags & MF_FROZENCORPSE);
    EXPECT_EQ(ettin->state, &states[S_ETTIN_ICE1]);
    EXPECT_GE(ettin->tics, 75);
    ettin->momx = U;
    P_DamageMobj(ettin, shard, player->mo, 5);
    EXPECT_GE(ettin->tics, 75);
    P_DamageMobj(ettin, nullptr, nullptr, 5);
    EXPECT_EQ(ettin->tics, 1);
    EXPECT_EQ(ettin->momx, 0);

    // A type without a frozen death dies normally.
    mobj_t *pot = Spawn(MT_CENTAUR_SHIELD);
    pot->flags |= MF_SHOOTABLE;
    pot->health = 1;
    P_DamageMobj(pot, shard, nullptr, 10);
    EXPECT_FALSE(pot->flags & MF_FROZENCORPSE);

    // A player's extreme death pops the head off and the player goes
    // with it.
    mobj_t *body = player->mo;
    P_DamageMobj(body, nullptr, nullptr, 10000);
    for (int tic = 0; tic < 35 && player->mo == body; ++tic)
    {
        P_MobjThinker(&body->thinker);
    }
    ASSERT_NE(player->mo, body);
    EXPECT_EQ(player->mo->type, MT_BLOODYSKULL);
    EXPECT_EQ(player->mo->player, player);
    EXPECT_EQ(body->player, nullptr);
    EXPECT_EQ(body->special1, PCLASS_FIGHTER);
    EXPECT_EQ(player->damage_count, 32);
}

TEST_F(CombatTest, RandomDrawsOfEachRoutine)
{
    Level({PCLASS_FIGHTER});
    player_t *player = &players[0];
    // Each routine acts on a fresh thing of the type given (spawned before
    // the count; a spawn draws once); the player's body when none.
    struct
    {
        const char *what;
        int type;
        int draws;
        void (*run)(mobj_t *);
    } cases[] = {
        // The pain test only.
        {"hurt", MT_ETTIN, 1, [](mobj_t *mo) { P_DamageMobj(mo, nullptr, nullptr, 10); }},
        // The death's tics only.
        {"kill", MT_ETTIN, 1, [](mobj_t *mo) { P_DamageMobj(mo, nullptr, nullptr, 175 + 20); }},
        // The head's spawn, its two momenta of two draws and its rise.
        {"skull", -1, 6, [](mobj_t *mo) { A_SkullPop(mo, nullptr, nullptr); }},
        {"statue", MT_ETTIN, 2, [](mobj_t *mo) { A_FreezeDeath(mo, nullptr, nullptr); }},
        {"chunk tics", MT_ICECHUNK, 1, [](mobj_t *mo) { A_IceSetTics(mo, nullptr, nullptr); }},
        {"normal scream", -1, 0, [](mobj_t *mo) { A_Scream(mo, nullptr, nullptr); }},
        {"extreme scream", -1, 1,
         [](mobj_t *mo)
         {
             mo->health = -100;
             A_Scream(mo, nullptr, nullptr);
         }},
        // The bishop's damage, then its own pain test in its blast.
        {"bishop blast", MT_BISHOP, 2, [](mobj_t *mo) { A_Explode(mo, nullptr, nullptr); }},
    };
    for (const auto &c : cases)
    {
        // The bishop blasts away from the others.
        mobj_t *mo = c.type < 0 ? player->mo : Spawn(c.type, c.type == MT_BISHOP ? 500 : 900, 900);
        const int before = p_rndindex;
        c.run(mo);
        EXPECT_EQ(Draws(before), c.draws) << c.what;
    }
}

TEST_F(CombatTest, CorpseAndBodyQueues)
{
    Level({PCLASS_FIGHTER});
    mobj_t *corpses[66];
    for (mobj_t *&corpse : corpses)
    {
        corpse = Spawn(MT_ETTIN);
        corpse->flags |= MF_CORPSE;
    }
    for (int i = 0; i < 64; ++i)
    {
        A_QueueCorpse(corpses[i], nullptr, nullptr);
    }
    // A corpse removed meanwhile leaves its slot empty: the 65th removes
    // the first, the 66th finds the second's slot empty.
    P_RemoveMobj(corpses[1]);
    EXPECT_EQ(corpseQueue[1], nullptr);
    A_QueueCorpse(corpses[64], nullptr, nullptr);
    EXPECT_TRUE(Gone(corpses[0]));
    EXPECT_EQ(corpseQueue[0], corpses[64]);
    A_QueueCorpse(corpses[65], nullptr, nullptr);
    EXPECT_FALSE(Gone(corpses[2]));
    EXPECT_EQ(corpseQueueSlot, 66);

    // Things that are not countable keep their slot when removed; the slot
    // empties when the object is freed, before the queue wraps to it.
    mobj_t *splotch = Spawn(MT_MANA1);
    A_QueueCorpse(splotch, nullptr, nullptr);
    P_RemoveMobj(splotch);
    EXPECT_EQ(corpseQueue[2], splotch);
    P_Ticker();
    EXPECT_EQ(corpseQueue[2], nullptr);

    // Player bodies: the 33rd removes the first.
    mobj_t *bodies[33];
    for (mobj_t *&b : bodies)
    {
        b = Spawn(MT_PLAYER_FIGHTER);
        A_AddPlayerCorpse(b, nullptr, nullptr);
    }
    EXPECT_TRUE(Gone(bodies[0]));
    EXPECT_FALSE(Gone(bodies[1]));
    EXPECT_EQ(bodyqueslot, 33);
}

TEST_F(CombatTest, ExplosionEdges)
{
    Level({PCLASS_FIGHTER});
    player_t *player = &players[0];
    const fixed_t radius = mobjinfo[MT_ETTIN].radius >> FRACBITS;
    // A plain explosion: 128 damage over 128 units. The edge 127 units
    // away takes 1 + 128/128 = 2; 128 units away nothing.
    mobj_t *spot = Spawn(MT_MAPSPOT, 400, 400);
    mobj_t *near = Spawn(MT_ETTIN, 400 + 127 + radius, 400);
    mobj_t *far = Spawn(MT_ETTIN, 400, 400 - 128 - radius);
    near->info = far->info = &mobjinfo[MT_ETTIN];
    A_Explode(spot, nullptr, nullptr);
    EXPECT_EQ(near->health, 175 - 2);
    EXPECT_EQ(far->health, 175);

    // A player at the centre takes a quarter of 129, less its armour.
    player->mo->momx = player->mo->momy = 0;
    mobj_t *at_player = Spawn(MT_MAPSPOT, player->mo->x >> FRACBITS, player->mo->y >> FRACBITS);
    A_Explode(at_player, nullptr, nullptr);
    EXPECT_EQ(player->health, 100 - (32 - 32 * 15 / 100));

    // Height: no more than twice the distance above or below (the shrub's
    // blast reaches 64 units, so 128 up).
    for (const int rise : {128, 129})
    {
        mobj_t *target = Spawn(MT_ETTIN, 800, 800);
        mobj_t *blast = Spawn(MT_MAPSPOT, 800, 800);
        blast->type = MT_ZSHRUB2;
        blast->z = target->z - rise * U;
        A_Explode(blast, nullptr, nullptr);
        EXPECT_EQ(target->health < 175, rise == 128) << rise;
        P_RemoveMobj(target);
    }

    // The source is spared by blasts that say so.
    mobj_t *owner = Spawn(MT_ETTIN, 600, 200);
    mobj_t *hammer = Spawn(MT_HAMMER_MISSILE, 600, 200);
    hammer->target = owner;
    A_Explode(hammer, nullptr, nullptr);
    EXPECT_EQ(owner->health, 175);
}

TEST_F(CombatTest, StatueShattersWhenStill)
{
    Level({PCLASS_FIGHTER});
    mobj_t *statue = Spawn(MT_ETTIN);
    statue->momz = U;
    int before = p_rndindex;
    A_FreezeDeathChunks(statue, nullptr, nullptr);
    EXPECT_EQ(statue->tics, 105);
    EXPECT_EQ(Draws(before), 0);
    EXPECT_EQ(CountType(MT_ICECHUNK), 0);
    statue->momz = 0;
    statue->tid = 7;
    P_InsertMobjIntoTIDList(statue, 7);
    before = p_rndindex;
    A_FreezeDeathChunks(statue, nullptr, nullptr);
    const int chunks = CountType(MT_ICECHUNK);
    EXPECT_GE(chunks, 26);
    EXPECT_LE(chunks, 60);
    // Per batch one count; per chunk three for the place, one for its
    // spawn, one for the frame, four for the momenta, one for its tics.
    EXPECT_EQ(Draws(before), (2 + 10 * chunks) & 255);
    EXPECT_EQ(statue->state, &states[S_FREETARGMOBJ]);
    EXPECT_TRUE(statue->flags2 & MF2_DONTDRAW);
    EXPECT_EQ(statue->tid, 0);
    EXPECT_EQ(TIDList[0], -1);

    // A frozen player leaves an ice head with the player in it.
    player_t *player = &players[0];
    mobj_t *body = player->mo;
    A_FreezeDeathChunks(body, nullptr, nullptr);
    ASSERT_NE(player->mo, body);
    EXPECT_EQ(player->mo->state, &states[S_ICECHUNK_HEAD]);
    EXPECT_TRUE(player->mo->flags2 & MF2_ICEDAMAGE);
    EXPECT_EQ(body->player, nullptr);
}

TEST_F(CombatTest, SorcererBallsCountTheirBounces)
{
    Level({PCLASS_FIGHTER});
    mobj_t *ball = Spawn(MT_SORCBALL1);
    ball->args[3] = 1;
    ball->args[4] = 0;
    A_BounceCheck(ball, nullptr, nullptr);
    EXPECT_EQ(ball->args[4], 17);
    EXPECT_EQ(ball->args[3], 0);
    for (int i = 0; i < 17; ++i)
    {
        A_BounceCheck(ball, nullptr, nullptr);
    }
    EXPECT_EQ(ball->args[4], 0);
    A_BounceCheck(ball, nullptr, nullptr);
    EXPECT_EQ(ball->state, &states[ball->info->death_state]);
}

TEST_F(CombatTest, PigsTurnBack)
{
    Level({PCLASS_FIGHTER});
    // A buried reiver's pig never turns back.
    mobj_t *pig = Spawn(MT_PIG, 700, 700);
    pig->special2 = MT_WRAITHB;
    pig->special1 = 20;
    A_PigAttack(pig, nullptr, nullptr);  // no target: the count only
    EXPECT_EQ(pig->special1, 2);
    A_PigLook(pig, nullptr, nullptr);
    EXPECT_FALSE(Gone(pig));
    EXPECT_NE(pig->state, &states[S_FREETARGMOBJ]);

    // An ettin's pig with room turns back with its thing id and special.
    pig = Spawn(MT_PIG, 300, 700);
    pig->special2 = MT_ETTIN;
    pig->special = 72;
    P_InsertMobjIntoTIDList(pig, 9);
    EXPECT_TRUE(P_UpdateMorphedMonster(pig, 10));
    EXPECT_EQ(pig->state, &states[S_FREETARGMOBJ]);
    EXPECT_EQ(pig->tid, 0);
    ASSERT_EQ(CountType(MT_ETTIN), 1);
    int search = -1;
    mobj_t *ettin = nullptr;
    for (int i = 0; TIDList[i] != 0; ++i)
    {
        if (TIDList[i] == 9)
        {
            search = i;
            ettin = TIDMobj[i];
        }
    }
    ASSERT_NE(search, -1);
    EXPECT_EQ(ettin->type, MT_ETTIN);
    EXPECT_EQ(ettin->special, 72);
    EXPECT_EQ(CountType(MT_TFOG), 1);

    // Without room a new pig tries again five seconds later.
    mobj_t *crowded = Spawn(MT_PIG, 300, 300);
    Spawn(MT_ETTIN, 310, 300);
    crowded->special2 = MT_ETTIN;
    crowded->health = 12;
    EXPECT_FALSE(P_UpdateMorphedMonster(crowded, 10));
    EXPECT_EQ(CountType(MT_ETTIN), 2);
    EXPECT_EQ(CountType(MT_PIG), 4);  // the reiver's, two lifted, the new one
    mobj_t *again = nullptr;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        mobj_t *mo = reinterpret_cast<mobj_t *>(t);
        if (t->function == P_MobjThinker && mo->type == MT_PIG && mo != crowded && mo->special1 == 175)
        {
            again = mo;
        }
    }
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->health, 12);
    EXPECT_EQ(again->special2, MT_ETTIN);
}

}  // namespace
