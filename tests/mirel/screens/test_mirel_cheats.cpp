// Mirel cheat codes typed as keys: each code's effect and message, the
// class code's parameter, the warp code's hint, checks and map change (or
// demo run-up) on the sample's map information, the pig code, the reveal
// levels, the massacre count, the hold while a code is typed, the codes
// that still react in a network game, and a dead player brought back by
// the god code on a loaded level.

#include <gtest/gtest.h>

#include <string>

#include "am_map.h"
#include "d_loop.h"
#include "d_net.h"
#include "d_player.h"
#include "d_think.h"
#include "g_demo.h"
#include "g_game.h"
#include "i_video.h"
#include "info.h"
#include "mirel_fixture.h"
#include "mirel_world_fixture.h"
#include "p_mapinfo.h"
#include "p_mobj.h"
#include "p_pspr.h"
#include "p_tick.h"
#include "process.h"
#include "sb_bar.h"
#include "tables.h"
#include "test_args.h"

namespace
{

// Feeds cheat codes one character at a time to SB_CheatResponder and checks what they leave in
// players[0], its body, the message slot and globals such as gameaction. The responder remembers
// half-typed codes between calls, so Flush restarts it before a test, while Reset rebuilds the
// player alone. The fixture's body is a plain member that stands on no level, enough for codes
// that only change fields. The two tests at the end do without the fixture and load a real level,
// because reviving and morphing act on a spawned player.
class CheatTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        // Static, so the directory outlives this function and is removed only when the program
        // ends; a plain local would go before the first test ran.
        static TempDir dir;
        SetArgs({"test", "-nogui"});
        LoadMirelWad(MirelSample(), dir.file("sample.wad"));
        ::testing::internal::CaptureStdout();
        // What this prints is captured and dropped, which keeps it out of the test log.
        P_Init();
        ::testing::internal::GetCapturedStdout();
    }
    void SetUp() override
    {
        netgame = 0;
        demorecording = demoplayback = 0;
        gamemap = 1;
        gamestate = GS_LEVEL;
        xom_freeze = 0;
        P_InitThinkers();
        // Flush comes before Reset because its two keys go through the responder as well: whatever
        // they leave in the player, such as hold tics, is wiped next.
        Flush();
        Reset();
    }
    // Also called inside tests, between rows. It leaves the responder's progress and globals such
    // as PlayerClass, netgame and gameaction as they are, so a test that changes those has to put
    // them back itself.
    void Reset()
    {
        players[0] = player_t{};
        body = mobj_t{};
        // Positions are fixed point with FRACBITS fraction bits. The position code later prints
        // these three as X 100, Y -20 and Z 8.
        body.x = 100 << FRACBITS;
        body.y = -20 << FRACBITS;
        body.z = 8 << FRACBITS;
        body.type = MT_PLAYER_FIGHTER;
        body.info = &mobjinfo[MT_PLAYER_FIGHTER];
        body.player = &players[0];
        players[0].mo = &body;
        // Below full health, so that a healing code has a visible effect.
        players[0].health = 50;
        // The cleared struct holds 0 here, and 0 is also the number of a class's first weapon, so
        // "no change" has to be set by hand.
        players[0].pending_weapon = WP_NOCHANGE;
        consoleplayer = displayplayer = 0;
        playeringame[0] = 1;
    }
    // Two keys no code contains or awaits as a digit: every row restarts.
    static void Flush()
    {
        SB_CheatResponder('#');
        SB_CheatResponder('#');
    }
    static bool Type(const std::string &keys)
    {
        // Overwritten by each key, so the result tells only whether the last key was consumed. An
        // empty string gives false.
        bool consumed = false;
        for (char c : keys)
        {
            consumed = SB_CheatResponder(static_cast<uint8_t>(c));
        }
        return consumed;
    }
    std::string Said() const { return players[0].message; }
    mobj_t body;
};

TEST_F(CheatTest, ToggleCodesAndTheirMessages)
{
    // Both spellings of god mode and of no clipping are listed, since each must toggle the same
    // bit.
    const struct
    {
        const char *code;
        int32_t bit;
        const char *on;
        const char *off;
    } cases[] = {
        {"qvzur", CF_GODMODE, "GOD MODE ON", "GOD MODE OFF"},
        {"uvrant", CF_GODMODE, "GOD MODE ON", "GOD MODE OFF"},
        {"pondo", CF_NOCLIP, "NO CLIPPING ON", "NO CLIPPING OFF"},
        {"qvronkelaw", CF_NOCLIP, "NO CLIPPING ON", "NO CLIPPING OFF"},
        {"kelvon", CF_BUDDHA, "BUDDHA MODE ON", "BUDDHA MODE OFF"},
        {"sumbrave", CF_NOTARGET, "NOTARGET MODE ON", "NOTARGET MODE OFF"},
    };
    for (const auto &c : cases)
    {
        Reset();
        Type(c.code);
        // Compared with the whole field and not masked, so a code that set a second bit would fail
        // too.
        EXPECT_EQ(players[0].cheats, c.bit) << c.code;
        EXPECT_EQ(Said(), c.on) << c.code;
        EXPECT_EQ(players[0].cheat_hold_tics, 1) << c.code;
        Type(c.code);
        EXPECT_EQ(players[0].cheats, 0) << c.code;
        EXPECT_EQ(Said(), c.off) << c.code;
    }
    // Freeze is the global xom_freeze and not a bit in cheats, which is why it stays out of the
    // table.
    Type("plovit");
    EXPECT_EQ(xom_freeze, 1);
    EXPECT_EQ(Said(), "FREEZE MODE ON");
    Type("plovit");
    EXPECT_EQ(xom_freeze, 0);
}

TEST_F(CheatTest, GivingCodes)
{
    players[0].player_class = PCLASS_CLERIC;
    Type("sopumeltra");
    EXPECT_EQ(Said(), "ALL WEAPONS");
    EXPECT_EQ(players[0].mana[0], 200);
    EXPECT_EQ(players[0].mana[1], 200);
    // 7 is binary 111: three piece bits set.
    EXPECT_EQ(players[0].pieces, 7);
    // NUMARMOR bounds weapon_owned here as well, so the loop relies on there being at least as
    // many weapons as armor kinds.
    for (int i = 0; i < NUMARMOR; ++i)
    {
        EXPECT_EQ(players[0].armor_points[i], ArmorIncrement[PCLASS_CLERIC][i]);
        EXPECT_EQ(players[0].weapon_owned[i], 1);
    }
    // The weapons code leaves the keys alone; only the next one adds them. 0x7FF is eleven key
    // bits, 0 to 10.
    EXPECT_EQ(players[0].keys, 0);
    Type("qvwex");
    EXPECT_EQ(Said(), "ALL WEAPONS AND KEYS");
    EXPECT_EQ(players[0].keys, 0x7FF);

    Reset();
    Type("tesgralovinu");
    EXPECT_EQ(Said(), "ALL KEYS");
    EXPECT_EQ(players[0].keys, 0x7FF);

    Type("kalvet");
    EXPECT_EQ(Said(), "FULL HEALTH");
    EXPECT_EQ(players[0].health, 100);
    EXPECT_EQ(body.health, 100);
    // Any nonzero count marks the player as morphed, and healing then sets 30 instead of 100.
    players[0].morph_tics = 50;
    Type("wedlu");
    EXPECT_EQ(players[0].health, 30);
}

TEST_F(CheatTest, ArtifactsThenPuzzleItemsFillTheInventoryInOrder)
{
    Type("yelzak");  // puzzle items first: appended
    Type("omquist");  // usable ones go before them
    EXPECT_EQ(Said(), "ALL ARTIFACTS");
    const player_t &p = players[0];
    // Fatal on a mismatch, so the loops below never compare slots that were not filled.
    ASSERT_EQ(p.inventory_slots, 32);
    for (int i = 0; i < 15; ++i)
    {
        EXPECT_EQ(p.inventory[i].type, i + 1);
        EXPECT_EQ(p.inventory[i].count, 25);
    }
    for (int i = 15; i < 32; ++i)
    {
        EXPECT_EQ(p.inventory[i].type, i + 1);
        EXPECT_EQ(p.inventory[i].count, 1);
    }
    // 15 usable kinds at 25 each make 375, and 17 puzzle items bring the total to 392.
    EXPECT_EQ(p.artifact_count, 15 * 25 + 17);
    // The puzzle items came first, into an empty inventory. Putting the usable ones in front of
    // them does not move the selection.
    EXPECT_EQ(p.ready_artifact, ARTI_FIRSTPUZZITEM);
    // Counts stop at 25.
    Type("qesmoru");
    EXPECT_EQ(players[0].inventory[0].count, 25);
    EXPECT_EQ(players[0].artifact_count, 15 * 25 + 17);
}

TEST_F(CheatTest, ClassCodeTakesOneDigit)
{
    // Nonzero armor, so that the clearing done by a class change can be seen further down.
    players[0].armor_points[0] = 5 * FRACUNIT;
    Type("usker");
    EXPECT_EQ(Said(), "ENTER NEW PLAYER CLASS (0 - 2)");
    EXPECT_EQ(players[0].cheat_hold_tics, 70) << "a digit is awaited";
    Type("3");
    EXPECT_EQ(Said(), "INVALID PLAYER CLASS");
    EXPECT_EQ(players[0].player_class, PCLASS_FIGHTER);
    // Both weapon fields get values the class change must replace: ready goes to 0 and pending to
    // WP_NOCHANGE.
    players[0].ready_weapon = 2;
    players[0].pending_weapon = 3;
    Type("prenkalovist1");
    EXPECT_EQ(players[0].player_class, PCLASS_CLERIC);
    // The cleric's first weapon starts coming up from the bottom.
    const pspdef_t &psp = players[0].psprites[ps_weapon];
    ASSERT_NE(psp.state, nullptr);
    EXPECT_EQ(psp.state->sprite, states[WeaponInfo[0][PCLASS_CLERIC].upstate].sprite);
    EXPECT_GT(psp.sy, 100 * FRACUNIT);
    EXPECT_EQ(players[0].pending_weapon, WP_NOCHANGE);
    EXPECT_EQ(PlayerClass[0], PCLASS_CLERIC);
    EXPECT_EQ(players[0].armor_points[0], 0);
    EXPECT_EQ(body.type, MT_PLAYER_CLERIC);
    EXPECT_EQ(players[0].ready_weapon, 0);
    EXPECT_EQ(SB_state, -1);
    // PlayerClass lies outside players[], so Reset does not restore it and later tests would start
    // as a cleric.
    PlayerClass[0] = PCLASS_FIGHTER;
}

TEST_F(CheatTest, WarpHintAndChecks)
{
    Type("moxen");
    EXPECT_EQ(Said(), "CURRENT: MAP01, NEXT: MAP03");
    EXPECT_EQ(players[0].cheat_hold_tics, 70);
    Type("9");
    EXPECT_EQ(Said(), "CURRENT: MAP01, NEXT: MAP03") << "shown again after each key";
    // The second 9 completes the number 99, which no map answers to; the first one only brought
    // the hint back.
    Type("9");
    EXPECT_EQ(Said(), "CAN'T FIND MAP");
    Type("qvhowa01");
    EXPECT_EQ(Said(), "BAD INPUT") << "the current map";
    // A letter in place of the first digit gives the same refusal as the current map's own number.
    Type("turbolx2");
    EXPECT_EQ(Said(), "BAD INPUT");

    // A map that exists: left through the game's map change, entry 0.
    const int target = P_TranslateMap(3);
    // The target has to differ from map 1, where the player stands, or the warp would be refused
    // as bad input.
    ASSERT_GT(target, 1);
    gameaction = ga_nothing;
    // A value other than 0, so the check below proves that the warp writes the entry position.
    LeavePosition = 7;
    Type("moxen03");
    EXPECT_EQ(Said(), "LEVEL WARP");
    EXPECT_EQ(players[0].cheat_hold_tics, 1);
    EXPECT_EQ(gameaction, ga_leavemap);
    EXPECT_EQ(LeaveMap, target);
    EXPECT_EQ(LeavePosition, 0);

    // During playback the demo runs undrawn up to the target instead.
    gameaction = ga_nothing;
    demoplayback = 1;
    demowarp = 0;
    Type("moxen03");
    EXPECT_EQ(demowarp, target);
    EXPECT_EQ(nodrawers, 1);
    EXPECT_EQ(singletics, 1);
    EXPECT_EQ(gameaction, ga_nothing);
    demoplayback = 0;
    demowarp = 0;
    // SetUp restores neither this nor demowarp, singletics and gameaction, so they are put back
    // here for the tests that follow.
    nodrawers = 0;
    singletics = 0;
    gameaction = ga_nothing;
}

TEST_F(CheatTest, PigCodeAnswersInEveryState)
{
    // The fixture's body is not on a level, so only the refused morph runs
    // here; the morph itself is tested on a level with the morph routines.
    for (const int invulnerable : {1})
    {
        Reset();
        // Invulnerability makes the morph refuse, yet the message and the one-tic hold must still
        // appear.
        players[0].powers[pw_invulnerability] = invulnerable;
        Type("tralmopik");
        EXPECT_EQ(Said(), "SQUEAL!!") << invulnerable;
        EXPECT_EQ(players[0].cheat_hold_tics, 1) << invulnerable;
    }
    netgame = 1;
    Reset();
    Type("tralmopik");
    EXPECT_EQ(Said(), "") << "not in a network game";
    netgame = 0;
}

TEST_F(CheatTest, RevealCodeStepsTheAutomapThroughItsLevels)
{
    frontu_cheating = 0;
    // The level steps 0, 1, 2 and wraps to 0. The fourth entry leaves it at 1, from which the
    // network call below reaches 2.
    const int expected[] = {1, 2, 0, 1};
    for (int e : expected)
    {
        Type("frontu");
        EXPECT_EQ(frontu_cheating, e);
    }
    netgame = 1;  // works in network games too
    Type("qvgo");
    EXPECT_EQ(frontu_cheating, 2);
    netgame = 0;
    frontu_cheating = 0;
}

TEST_F(CheatTest, MassacreCountsLivingKillableMonsters)
{
    // Takes the first type that counts as a kill and has a death state to enter, so the test names
    // no particular monster.
    int monster = -1;
    for (int t = 0; t < NUMMOBJTYPES && monster < 0; ++t)
    {
        if ((mobjinfo[t].flags & MF_COUNTKILL) && mobjinfo[t].death_state != 0)
        {
            monster = t;
        }
    }
    ASSERT_GE(monster, 0);
    mobj_t things[3] = {};
    // Thing 0 is alive and countable, thing 1 is already dead and thing 2 lacks the counting flag,
    // so just one kill is expected.
    for (int i = 0; i < 3; ++i)
    {
        things[i].thinker.function = P_MobjThinker;
        things[i].type = monster;
        things[i].info = &mobjinfo[monster];
        things[i].flags = i == 2 ? 0 : MF_COUNTKILL;
        // Set on all three: the massacre must kill thing 0 in spite of it.
        things[i].flags2 = MF2_INVULNERABLE;
        things[i].health = i == 1 ? 0 : 40;
        things[i].height = 64 << FRACBITS;
        P_AddThinker(&things[i].thinker);
    }
    Type("bilduvan");
    EXPECT_EQ(Said(), "1 MONSTERS KILLED\n");
    EXPECT_LE(things[0].health, 0);
    EXPECT_EQ(things[2].health, 40);
    // The things are locals linked into the global thinker list. Emptying the list here keeps it
    // from pointing into a stack frame that is gone.
    P_InitThinkers();
}

TEST_F(CheatTest, HoldPositionVersionAndNetworkGames)
{
    EXPECT_FALSE(Type("qv"));
    // "qv" opens several codes, so keys are held for 70 tics while more may follow.
    EXPECT_EQ(players[0].cheat_hold_tics, 70);
    Flush();
    Type("ploxa");
    EXPECT_EQ(Said(), "MAP 1 (1)  X:  100  Y:  -20  Z:    8");

    // Only the last row's completing key is consumed.
    EXPECT_TRUE(Type("kelvon"));
    EXPECT_FALSE(Type("pondo"));

    Reset();
    netgame = 1;
    Type("qvzur");
    EXPECT_EQ(players[0].cheats, 0);
    EXPECT_EQ(Said(), "");
    Type("moxen");
    EXPECT_EQ(Said(), "") << "no warp hint in a network game";
    // The warp code was typed without its two digits; the flush ends any wait for them before the
    // next code.
    Flush();
    Type("garblen");
    EXPECT_EQ(Said(), "VERSION 1.1 MAR 22 1996 (JZQ)");
    Type("zant");
    EXPECT_EQ(Said(), "VERSION 1.1 MAR 22 1996 (JZQ)") << "no prompt before a digit";
    Type("1");
    // Unlike the warp code, which prompts on its last letter, this one prompts only once the first
    // digit is in.
    EXPECT_EQ(Said(), "RUN WHICH SCRIPT (01-99)?");
    Type("2");
    EXPECT_EQ(Said(), "RUN WHICH SCRIPT (01-99)?") << "nothing starts in a network game";
    netgame = 0;
    // Script 00 is outside 1..99: nothing happens.
    Type("fostrelik00");
    EXPECT_EQ(Said(), "RUN WHICH SCRIPT (01-99)?");
}

// Runs after the fixture's tests: it loads a level of its own.
TEST(CheatLevelTest, GodCodeBringsADeadPlayerBack)
{
    TempDir dir;
    SetArgs({"test", "-nogui"});
    StartMirelWorld(MirelSample(), dir.file("level.wad"));
    SetUpMirelLevel(1);
    gamestate = GS_LEVEL;
    netgame = demorecording = demoplayback = 0;
    player_t *p = &players[0];
    mobj_t *old = p->mo;
    ASSERT_NE(old, nullptr);
    old->angle = ANG45 + ANG1 * 5;  // 50 degrees: 45 is the nearest
    p->player_state = PST_DEAD;
    // Both copies of the health go to 0, as the player and the body each keep one.
    p->health = old->health = 0;
    p->look_dir = 30;
    // The same restart as the fixture's Flush, which a plain TEST cannot reach.
    SB_CheatResponder('#');
    SB_CheatResponder('#');
    for (char c : std::string("qvzur"))
    {
        SB_CheatResponder(static_cast<uint8_t>(c));
    }
    // Fatal, because every check below compares the new body with the old one.
    ASSERT_NE(p->mo, old);
    EXPECT_EQ(old->player, nullptr) << "the old body is a corpse";
    EXPECT_EQ(p->mo->x, old->x);
    EXPECT_EQ(p->mo->y, old->y);
    EXPECT_EQ(p->mo->angle, ANG45);
    EXPECT_EQ(p->player_state, PST_LIVE);
    EXPECT_EQ(p->health, 100);
    EXPECT_EQ(p->mo->health, 100);
    EXPECT_EQ(p->look_dir, 0);
    EXPECT_NE(p->cheats & CF_GODMODE, 0);
    int fogs = 0;
    // The thinker list is a ring closed by thinkercap, so reaching the cap again ends the walk.
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        // The function is tested before the cast, since the list may hold thinkers that are not
        // mobj_t.
        if (t->function == P_MobjThinker && reinterpret_cast<mobj_t *>(t)->type == MT_TFOG)
        {
            const mobj_t *fog = reinterpret_cast<mobj_t *>(t);
            // The fog stands 20 units ahead along the old body's unrounded angle: at about 50
            // degrees that is some 12.9 units in x. The shift turns the angle into an index of the
            // cosine table.
            EXPECT_EQ(fog->x, old->x + 20 * finecosine[old->angle >> ANGLETOFINESHIFT]);
            ++fogs;
        }
    }
    EXPECT_EQ(fogs, 1);
}

TEST(CheatLevelTest, PigCodeMorphsALivingPlayerAndTurnsThePigBack)
{
    TempDir dir;
    SetArgs({"test", "-nogui"});
    StartMirelWorld(MirelSample(), dir.file("pig.wad"));
    SetUpMirelLevel(1);
    gamestate = GS_LEVEL;
    netgame = demorecording = demoplayback = 0;
    player_t *p = &players[0];
    SB_CheatResponder('#');
    SB_CheatResponder('#');
    for (char c : std::string("tralmopik"))
    {
        SB_CheatResponder(static_cast<uint8_t>(c));
    }
    EXPECT_EQ(std::string(p->message), "SQUEAL!!");
    ASSERT_NE(p->mo, nullptr);
    EXPECT_EQ(p->mo->type, MT_PIGPLAYER);
    EXPECT_GT(p->morph_tics, 0);
    // The same code again with no restart between: a completed code must start over by itself.
    for (char c : std::string("tralmopik"))
    {
        SB_CheatResponder(static_cast<uint8_t>(c));
    }
    EXPECT_NE(p->mo->type, MT_PIGPLAYER) << "the code again turns the pig back";
}

}  // namespace
