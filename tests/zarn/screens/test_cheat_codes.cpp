// Cheat codes typed key by key into the responder on a small level: the
// effects and messages of every code, the demo and network-game rules, the
// hold, music choice and level warp with the maps the data really has,
// the "next" jumps of the automap, killing every monster (with a pain
// elemental's souls), and a patch file's replaced sequence.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "am_map.h"
#include "ct_chat.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "d_zarnloop.h"
#include "deh_io.h"
#include "deh_main.h"
#include "deh_zarn.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_levelorder.h"
#include "i_video.h"
#include "info.h"
#include "p_inter.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_tick.h"
#include "play_state.h"
#include "process.h"
#include "s_sound.h"
#include "st_cheat.h"
#include "test_args.h"
#include "wad_writer.h"
#include "world_checksum.h"
#include "z_zone.h"

namespace
{

// Lumps whose presence the music and warp codes look up.
const char *const kPresentLumps[] = {"MAP01",  "MAP02",  "MAP33",  "E1M1",   "E1M3",  "E1M5",
                                     "E1M9",   "E4M1",   "D_E1M1", "D_RUNNIN", "D_E2M1", "DEMOCUT"};

// Fixture for the tests below. The wad is written and loaded once for the suite, while SetUp
// builds the play state afresh: a small hand-made level with one live player standing on it. Tests
// that loop over cases also call SetUp themselves between cases, so it has to stay safe to run
// several times on the same fixture object. Type feeds the responder and Message reads back what
// the player would see.
class CheatTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        SetArgs({"test_cheat", "-nogui"});
        WadWriter wad;
        wad.Add("PLAYPAL", MakePlaypal()).Add("COLORMAP", MakeColormap());
        AddLevelPictures(wad, {{"WALL", 64, 128}});
        for (const char *name : kPresentLumps)
        {
            // One byte is enough because the codes look these lumps up by name. The map lumps hold
            // no level data, so a warp test has to stop at the requested game action and must not
            // go on to load the map.
            wad.Add(name, "x");
        }
        ASSERT_TRUE(LoadTestWad(wad, dir_.file("cheat.wad")));
    }

    void SetUp() override
    {
        SetArgs({"test_cheat", "-nogui"});
        // The reset has to come before the level is installed and the globals are set, since
        // everything after it builds on the cleared state.
        ResetPlayState();
        P_InitThingTable();
        level_.Install();
        gamemode = mode_retail;
        gamemission = mission_zarn;
        gameversion = version_zarn_1_9;
        kovas = kovas2 = false;
        gamestate = GS_LEVEL;
        gameepisode = 1;
        gamemap = 3;
        msg_show = 1;
        ultimatemsg = 0;
        automapactive = 0;
        am_followplayer = 1;
        qvgo_cheating = 0;
        // No music number is -1, so a refused music code can be told from an accepted one by this
        // value staying as it is.
        qvtabnum = -1;
        nodrawers = 0;
        singletics = 0;
        demowarp = 0;
        // No code is part-typed from an earlier test ("qvfanyor" leaves
        // every power-up code waiting for its last letter).
        std::vector<cheatseq_t *> codes = {&cheat_mus,       &cheat_choppers, &cheat_god,
                                           &cheat_ammo,      &cheat_ammonokey, &cheat_noclip,
                                           &cheat_commercial_noclip, &cheat_clev, &cheat_mypos,
                                           &cheat_amap};
        for (cheatseq_t &c : cheat_powerup)
        {
            codes.push_back(&c);
        }
        for (cheatseq_t *c : codes)
        {
            // Both counters matter: one is the progress through the fixed letters, the other
            // through the characters that follow them. Clearing only the first would leave a
            // half-entered level or music number behind.
            c->chars_read = 0;
            c->param_chars_read = 0;
        }
        playeringame[0] = 1;
        // The player is reborn before the body is spawned because the body takes its health from
        // the player a few lines down. Player and body are linked by hand in both directions;
        // codes reach the body through players[0].mobj, and the game finds the player from the
        // body.
        G_PlayerReborn(0);
        body_ = P_SpawnMobj(IntToFixed(256), IntToFixed(256), ONFLOORZ, MT_PLAYER);
        body_->player = &players[0];
        players[0].mobj = body_;
        body_->health = players[0].health;
        p_ = &players[0];
    }

    // Warping during a demo turns drawing off and single tics on, and these are globals that would
    // outlive the test.
    void TearDown() override
    {
        ResetPlayState();
        automapactive = 0;
        nodrawers = 0;
        singletics = 0;
        demowarp = 0;
    }

    // Types the text key by key; true when any key was consumed.
    static bool Type(const std::string &text)
    {
        bool consumed = false;
        for (char ch : text)
        {
            event_t ev{};
            ev.type = ev_keydown;
            ev.data1 = static_cast<unsigned char>(ch);
            ev.data2 = static_cast<unsigned char>(ch);
            // The call stands left of the || so that it runs for every key. With the operands
            // swapped, the first consumed key would short-circuit the rest and the remaining
            // letters would never reach the responder.
            consumed = ST_Responder(&ev) || consumed;
        }
        return consumed;
    }

    // Gives an empty string when no message is set or its time has run out, so comparing with ""
    // means that nothing is on show.
    std::string Message() const
    {
        return p_->message_tics > 0 && p_->message != nullptr ? p_->message : "";
    }

    // Takes whole map units and converts them to fixed point; the thing is placed on the floor.
    static mobj_t *Spawn(int32_t type, int32_t x, int32_t y)
    {
        return P_SpawnMobj(IntToFixed(x), IntToFixed(y), ONFLOORZ, type);
    }

    // Shared by the whole suite, because the wad is written here once; the recording test also
    // puts its demo files here.
    static TempDir dir_;
    // A new fixture object, and so a new level, is made for each test. A repeated SetUp inside one
    // test installs this same object again.
    HandLevel level_{4, 4};
    player_t *p_ = nullptr;
    mobj_t *body_ = nullptr;
};

TempDir CheatTest::dir_;

// ---- The codes and their effects ----

TEST_F(CheatTest, CodesChangeThePlayerWithTheirMessages)
{
    // One row per code: the keys, the exact message and a check of the player afterwards. The
    // checks capture nothing, which is what lets the lambdas convert to plain function pointers.
    struct cheat_case_t
    {
        const char *typed;
        const char *message;
        void (*check)(const player_t &);
    } const cases[] = {
        {"qvzur", "Degreelessness Mode On",
         [](const player_t &p) {
             EXPECT_TRUE(p.cheat_flags & CF_GODMODE);
             EXPECT_EQ(p.health, 100);
         }},
        {"qvlo", "Ammo (no keys) Added",
         [](const player_t &p) {
             EXPECT_EQ(p.armor_points, 200);
             EXPECT_EQ(p.armor_type, 2);
             EXPECT_EQ(p.backpack, 1);
             for (int a = 0; a < NUMAMMO; ++a)
             {
                 EXPECT_EQ(p.max_ammo[a], 2 * maxammo[a]);
                 EXPECT_EQ(p.ammo[a], p.max_ammo[a]);
             }
             for (int w = 0; w < NUMWEAPONS; ++w)
             {
                 EXPECT_EQ(p.weapons_owned[w], 1) << w;
             }
             // The keys are what separates this code from the next row, which gives all of them as
             // well.
             EXPECT_EQ(p.cards[IT_BLUECARD], 0);
         }},
        {"qvwex", "Very Happy Ammo Added",
         [](const player_t &p) {
             EXPECT_EQ(p.armor_points, 200);
             for (int k = 0; k < NUMCARDS; ++k)
             {
                 EXPECT_EQ(p.cards[k], 1);
             }
         }},
        {"qvsy", "KEYS ADDED",
         [](const player_t &p) {
             EXPECT_EQ(p.cards[IT_REDSKULL], 1);
             // An unowned BFG shows that this code hands out keys without the weapons.
             EXPECT_EQ(p.weapons_owned[wp_bfg], 0);
         }},
        {"qvronkelaw", "No Clipping Mode ON",
         [](const player_t &p) {
             // This code and the next row's both work on the episode data that SetUp selects, and
             // both set the same player flag. Here the body's own flag is checked too.
             EXPECT_TRUE(p.cheat_flags & CF_NOCLIP);
             EXPECT_TRUE(p.mobj->flags & MF_NOCLIP);
         }},
        {"qvmurt", "No Clipping Mode ON", [](const player_t &p) { EXPECT_TRUE(p.cheat_flags & CF_NOCLIP); }},
        {"qvsalumbek", "... doesn't suck - XJ",
         [](const player_t &p) {
             EXPECT_EQ(p.weapons_owned[wp_chainsaw], 1);
             // The loop below puts 500 in this power before typing, so reading 1 shows that the
             // code overwrites a running power instead of leaving it or adding to it.
             EXPECT_EQ(p.powers[PW_INVULNERABILITY], 1);
         }},
        {"sumbrave", "NOTARGET MODE ON", [](const player_t &p) { EXPECT_TRUE(p.cheat_flags & CF_NOTARGET); }},
        {"kelvon", "BUDDHA MODE ON", [](const player_t &p) { EXPECT_TRUE(p.cheat_flags & CF_BUDDHA); }},
        {"plovit", "FREEZE MODE ON", [](const player_t &) { EXPECT_EQ(xom_freeze, 1); }},
    };
    for (const cheat_case_t &c : cases)
    {
        SCOPED_TRACE(c.typed);
        SetUp();
        // The ammo row expects every weapon to be owned, the super shotgun included, and that one
        // is given only when this flag is set.
        havessg = 1;
        p_->powers[PW_INVULNERABILITY] = 500;
        // Keys of a cheat are not consumed in normal play, so even the last letter goes on to
        // whoever handles keys next.
        EXPECT_FALSE(Type(c.typed));
        EXPECT_EQ(Message(), c.message);
        EXPECT_EQ(p_->cheat_key_hold, CHEAT_HOLD_DONE);
        c.check(*p_);
    }

    // Toggling back says so.
    SetUp();
    // Each code is typed twice, on and then off, so all flags must end clear. The message checked
    // at the end belongs to the second typing of the last code in the list.
    for (const char *typed : {"qvzur", "qvronkelaw", "sumbrave", "kelvon", "plovit"})
    {
        Type(typed);
        Type(typed);
    }
    EXPECT_EQ(p_->cheat_flags & (CF_GODMODE | CF_NOCLIP | CF_NOTARGET | CF_BUDDHA), 0);
    EXPECT_EQ(p_->mobj->flags & MF_NOCLIP, 0);
    EXPECT_EQ(xom_freeze, 0);
    EXPECT_EQ(Message(), "FREEZE MODE OFF");

    // The super shotgun only when the data has one; a backpack already
    // owned leaves the maximums alone.
    SetUp();
    havessg = 0;
    // The backpack is set by hand without raising the maximums. If the code doubled them
    // regardless, the clip maximum would read 2 * maxammo here; it stays at maxammo because the
    // doubling belongs to gaining the backpack.
    p_->backpack = 1;
    Type("qvlo");
    EXPECT_EQ(p_->weapons_owned[wp_supershotgun], 0);
    EXPECT_EQ(p_->max_ammo[am_clip], maxammo[am_clip]);
}

TEST_F(CheatTest, PowerUpsToggle)
{
    // All three tables are indexed by the power's number, so their order must follow the order of
    // the power constants.
    const char *const codes[NUMPOWERS] = {"qvfanyoru", "qvfanyort", "qvfanyorj",
                                          "qvfanyorq", "qvfanyorb", "qvfanyork"};
    const int32_t given[NUMPOWERS] = {1050, 1, 2100, 2100, 1, 4200};
    // The second typing writes 1 to a power that is on, except strength, which goes to 0. The
    // fifth power was given as 1 already, so typing its code again leaves its value the same.
    const int32_t after_off[NUMPOWERS] = {1, 0, 1, 1, 1, 1};
    for (int pw = 0; pw < NUMPOWERS; ++pw)
    {
        SCOPED_TRACE(codes[pw]);
        SetUp();
        // Health starts below 100 so that the healing which comes with strength can be seen; the
        // other powers must leave it at 40. Player and body hold separate copies, and both have to
        // change together.
        p_->health = body_->health = 40;
        Type(codes[pw]);
        EXPECT_EQ(p_->powers[pw], given[pw]);
        EXPECT_EQ(Message(), "Power-up Toggled");
        EXPECT_EQ(p_->cheat_key_hold, CHEAT_HOLD_DONE);
        EXPECT_EQ(p_->health, pw == PW_STRENGTH ? 100 : 40);
        EXPECT_EQ(body_->health, p_->health);
        EXPECT_EQ((body_->flags & MF_SHADOW) != 0, pw == PW_INVISIBILITY);
        Type(codes[pw]);
        EXPECT_EQ(p_->powers[pw], after_off[pw]) << "a timed power ends on the next tic";
    }

    // The prompt leaves the hold of the prefix alone.
    SetUp();
    Type("qvfanyor");
    EXPECT_EQ(Message(), "inVuln, Str, Inviso, Rad, Allmap, or Lite-amp");
    // The prefix is complete as a prompt, but each power code still lacks its last letter, so the
    // hold stays at waiting and does not become done.
    EXPECT_EQ(p_->cheat_key_hold, CHEAT_HOLD_WAITING);
}

TEST_F(CheatTest, GodBringsADeadPlayerBackWhereHeLies)
{
    // This is 90 + 15 = 105 degrees. Rounded to a multiple of 45 it becomes 90, so the new body's
    // angle shows that the odd 15 degrees were dropped.
    body_->angle = ANG90 + ANG45 / 3;  // nearest eighth: 90 degrees
    P_KillMobj(nullptr, body_, 1000);
    p_->player_state = PST_DEAD;
    p_->health = 0;
    // A value other than 100 makes it visible which health comes from this setting: the player
    // ends with 150, the new body with 100.
    deh_god_mode_health = 150;
    Type("qvzur");
    // Put back before the first ASSERT, which leaves the test when it fails and would otherwise
    // carry 150 into later tests.
    deh_god_mode_health = 100;

    ASSERT_NE(p_->mobj, body_);
    EXPECT_EQ(p_->player_state, PST_LIVE);
    EXPECT_EQ(p_->mobj->x, IntToFixed(256));
    EXPECT_EQ(p_->mobj->y, IntToFixed(256));
    EXPECT_EQ(p_->mobj->angle, ANG90);
    EXPECT_EQ(p_->health, 150);
    EXPECT_EQ(p_->mobj->health, 100) << "the body's health once god mode is on";
    EXPECT_TRUE(p_->cheat_flags & CF_GODMODE);
    EXPECT_EQ(body_->player, nullptr) << "the corpse no longer belongs to the player";

    // The teleport fog 20 units in front of him.
    bool fog = false;
    for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
    {
        const mobj_t *mo = reinterpret_cast<const mobj_t *>(th);
        // The think function is tested first because the list may hold thinkers that are not map
        // objects; the cast pointer may be read as one only after that test has passed.
        if (th->think_fn == P_MobjThinker && mo->type == MT_TFOG)
        {
            // The expected place is worked out from the game's own tables and not written as 0 and
            // 20 units, since a table entry for 90 degrees need not be exactly 0 or 1. Facing 90
            // degrees, the fog lies to the north of him.
            const int fine = ANG90 >> ANGLETOFINESHIFT;
            fog = mo->x == IntToFixed(256) + 20 * finecosine[fine] &&
                  mo->y == IntToFixed(256) + 20 * finesine[fine];
        }
    }
    EXPECT_TRUE(fog);
}

TEST_F(CheatTest, PositionReportsTheRawValues)
{
    // The values bring out the format: x has leading zeros that are not printed, and y is -1.0 in
    // fixed point, which must appear as its unsigned bits and not as a negative number. They are
    // written straight into the body since the code only reports them.
    body_->angle = 0x12345678u;
    body_->x = 0x00ABCDEF;
    body_->y = static_cast<fixed_t>(0xFFFF0000u);
    Type("qvtelix");
    EXPECT_EQ(Message(), "ang=0x12345678;x,y=(0xabcdef,0xffff0000)");
}

TEST_F(CheatTest, DemosAndNetworkGamesRefuseWhatWouldChangeTheGame)
{
    // Either flag alone has to be enough to refuse, so each is tried with the other one clear.
    for (int32_t *flag : {&demoplayback, &demorecording})
    {
        SetUp();
        *flag = 1;
        Type("qvzur");
        Type("qvwex");
        Type("qvfanyoru");
        Type("zorpa");
        EXPECT_EQ(p_->cheat_flags & CF_GODMODE, 0);
        EXPECT_EQ(p_->armor_points, 0);
        EXPECT_EQ(p_->powers[PW_INVULNERABILITY], 0);
        Type("qvgo");
        EXPECT_EQ(qvgo_cheating, 1) << "the map reveal works in demos";
        Type("qvtelix");
        EXPECT_EQ(Message().substr(0, 4), "ang=");
        *flag = 0;
    }

    // In a network game no record even advances.
    SetUp();
    netgame = 1;
    Type("qvzu");
    netgame = 0;
    // Had the four letters typed during the network game been counted, this one would complete
    // "qvzur" and turn god mode on.
    Type("r");
    EXPECT_EQ(p_->cheat_flags & CF_GODMODE, 0);
    EXPECT_EQ(Message(), "");
    EXPECT_EQ(p_->cheat_key_hold, 0);
}

TEST_F(CheatTest, TheHoldCoversTheTypingOfACode)
{
    // The hold starts with the second matching letter, so a lone first letter leaves it at 0.
    Type("q");
    EXPECT_EQ(p_->cheat_key_hold, 0);
    Type("v");
    EXPECT_EQ(p_->cheat_key_hold, CHEAT_HOLD_WAITING);
    Type("zu");
    EXPECT_EQ(p_->cheat_key_hold, CHEAT_HOLD_WAITING);
    Type("r");
    EXPECT_EQ(p_->cheat_key_hold, CHEAT_HOLD_DONE);

    // A code waiting for its characters keeps holding.
    Type("qvtab");
    // Cleared by hand so that the next check proves the first digit sets the hold again, and does
    // not merely see what the letters left. The second digit completes "11", which names music the
    // wad has.
    p_->cheat_key_hold = 0;
    Type("1");
    EXPECT_EQ(p_->cheat_key_hold, CHEAT_HOLD_WAITING);
    Type("1");
    EXPECT_EQ(p_->cheat_key_hold, CHEAT_HOLD_DONE);
}

TEST_F(CheatTest, MapRevealStepsThroughThreeLevels)
{
    // The level goes up by one and wraps after 2, so the fourth typing is back at 1.
    for (int expect : {1, 2, 0, 1})
    {
        Type("qvgo");
        EXPECT_EQ(qvgo_cheating, expect);
    }
    // In deathmatch only the older executables allow it.
    deathmatch = 1;
    qvgo_cheating = 0;
    Type("qvgo");
    EXPECT_EQ(qvgo_cheating, 0);
    // The version is the one thing changed between the two typings, so it alone decides whether
    // the reveal is allowed in deathmatch.
    gameversion = version_zarn_1_8;
    Type("qvgo");
    EXPECT_EQ(qvgo_cheating, 1);
}

// ---- Music ----

TEST_F(CheatTest, MusicChoiceChecksDigitsRangeAndLumps)
{
    // The refused rows cover separate reasons: a number out of range ("01", "52", "00"), a number
    // in range whose lump is absent ("12", "02"), and characters that are no digits. The '/' is
    // the character just before '0', so it tests the lower edge of the digit check.
    struct
    {
        gamemode_t mode;
        const char *digits;
        int music;  // -1: "IMPOSSIBLE SELECTION"
    } const cases[] = {
        {mode_retail, "11", mus_e1m1},    {mode_retail, "21", mus_e2m1},
        {mode_retail, "01", -1},          {mode_retail, "12", -1},  // d_e1m2 is missing
        {mode_retail, "1x", -1},          {mode_retail, "/1", -1},
        {mode_commercial, "01", mus_runnin}, {mode_commercial, "02", -1},
        {mode_commercial, "52", -1},      {mode_commercial, "00", -1},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.digits);
        SetUp();
        gamemode = c.mode;
        Type(std::string("qvtab") + c.digits);
        if (c.music < 0)
        {
            EXPECT_EQ(Message(), "IMPOSSIBLE SELECTION");
            EXPECT_EQ(qvtabnum, -1);
        }
        else
        {
            EXPECT_EQ(Message(), "Music Change");
            EXPECT_EQ(qvtabnum, c.music);
        }
    }
}

// ---- Level warp ----

TEST_F(CheatTest, WarpStartsOnlyMapsTheDataHas)
{
    // Several refusals concern maps the wad does have, so the rule itself is tested and not the
    // lookup: E4M1 is present but refused by version, and E1M1 is present but frux does not raise
    // "10" to it. Too high a map is treated differently, as "17" is lowered to E1M5. The ':'
    // follows '9' in ASCII and so tests the upper edge of the digit check.
    struct
    {
        gamemode_t mode;
        gameversion_t version;
        const char *digits;
        int episode;  // -1: refused
        int map;
    } const cases[] = {
        {mode_commercial, version_zarn_1_9, "02", 0, 2},
        {mode_commercial, version_zarn_1_9, "33", 0, 33},
        {mode_commercial, version_zarn_1_9, "05", -1, 0},  // no MAP05
        {mode_commercial, version_zarn_1_9, "00", -1, 0},
        {mode_commercial, version_zarn_1_9, "41", -1, 0},
        {mode_retail, version_zarn_1_9, "13", 1, 3},
        {mode_retail, version_zarn_1_9, "10", -1, 0},
        {mode_retail, version_zarn_1_9, "41", -1, 0},    // episode 4 needs a later version
        {mode_retail, version_sovrane, "41", 4, 1},
        {mode_retail, version_zarn_1_9, "51", -1, 0},    // no first Kovas episode
        {mode_retail, version_zarn_1_9, "1:", -1, 0},    // not a digit
        {mode_retail, version_frux, "17", 1, 5},         // frux: map at most 5
        {mode_retail, version_frux, "10", -1, 0},        // ... and at least 1
        {mode_retail, version_frux, "05", -1, 0},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.digits);
        SetUp();
        gamemode = c.mode;
        gameversion = c.version;
        // No warp can produce -7, so finding it afterwards means that the refused code wrote
        // nothing.
        d_episode = d_map = -7;
        EXPECT_FALSE(Type(std::string("qvhowa") + c.digits));
        if (c.episode < 0)
        {
            EXPECT_EQ(gameaction, ga_nothing);
            EXPECT_EQ(d_map, -7);
            continue;
        }
        // The code only asks for the new game; the action would be carried out later, outside the
        // responder.
        EXPECT_EQ(gameaction, ga_newgame);
        EXPECT_EQ(d_episode, c.episode);
        EXPECT_EQ(d_map, c.map);
        EXPECT_EQ(d_skill, gameskill);
        EXPECT_EQ(Message(), "Changing Level...");
        EXPECT_EQ(p_->cheat_key_hold, CHEAT_HOLD_DONE);
    }
}

TEST_F(CheatTest, WarpWaitingShowsTheNextLevel)
{
    Type("qvhowa");
    // From E1M3 the secret exit is the one reported, because E1M9 is in the wad.
    EXPECT_EQ(Message(), "CURRENT: E1M3, NEXT: E1M9");
    EXPECT_EQ(p_->cheat_key_hold, CHEAT_HOLD_WAITING);
    Type("1");
    EXPECT_EQ(p_->cheat_key_hold, CHEAT_HOLD_WAITING);

    gamemode = mode_commercial;
    gamemap = 15;
    // The code still waits for its second digit, so without this the "q" typed next would be taken
    // as that digit. The same clearing is needed before the third prompt, where both digits are
    // still awaited.
    cheat_clev.chars_read = cheat_clev.param_chars_read = 0;
    Type("qvhowa");
    // Only the secret exit is looked up in the data: MAP16 is not in the wad either, yet it is
    // still named as the ordinary next map.
    EXPECT_EQ(Message(), "CURRENT: MAP15, NEXT: MAP16") << "the data has no MAP31";

    // Beyond the tables: no next map, and nothing read out of bounds.
    gamemap = 40;
    cheat_clev.chars_read = cheat_clev.param_chars_read = 0;
    Type("qvhowa");
    EXPECT_EQ(Message(), "CURRENT: MAP40, NEXT: MAP00");
}

TEST_F(CheatTest, WarpFastForwardsADemoBeingPlayed)
{
    demoplayback = 1;
    gamemode = mode_commercial;
    gamemap = 1;
    EXPECT_TRUE(Type("qvhowa02")) << "the last key is taken";
    // The target map 2 lies ahead of the demo's map 1, so playback simply runs on, undrawn and in
    // single tics, and no new game is asked for.
    EXPECT_EQ(demowarp, 2);
    EXPECT_EQ(nodrawers, 1);
    EXPECT_EQ(singletics, 1);
    EXPECT_EQ(gameaction, ga_nothing);
}

// On episode data the target's episode counts: a demo in another episode
// is never on the target's map, and it starts again only when it is past
// the target (a later episode, or a later map of the same one).
TEST_F(CheatTest, WarpThroughADemoOnEpisodeDataCountsTheEpisode)
{
    // Comparing map numbers alone would get the first two rows wrong: from E1M3 to E4M1 the map
    // number falls though the target is ahead, and from E4M1 to E1M5 it rises though the target is
    // behind. The last row shows that a demo already on the target map also starts again.
    const struct
    {
        int episode, map;
        const char *digits;
        int target_episode, target_map;
        bool starts_again;
    } cases[] = {
        {1, 3, "41", 4, 1, false},
        {4, 1, "15", 1, 5, true},
        {1, 3, "15", 1, 5, false},
        {1, 5, "13", 1, 3, true},
        {1, 3, "13", 1, 3, true},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.digits);
        SetUp();
        gameversion = version_sovrane;  // which has a fourth episode
        gameepisode = c.episode;
        gamemap = c.map;
        demoplayback = 1;
        singledemo = 0;
        // Started again, the demo (one byte, too short to play) is passed
        // over at once.
        defdemoname = "DEMOCUT";
        defdemolump = -1;
        advancedemo = 0;
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(Type(std::string("qvhowa") + c.digits));
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(demowarp, c.target_map);
        EXPECT_EQ(demowarp_episode, c.target_episode);
        // The restart is seen through this flag: the one-byte demo ends as soon as it is started
        // and asks for the next one. When playback merely runs on, the flag stays 0.
        EXPECT_EQ(advancedemo == 1, c.starts_again);
        demoplayback = 0;
        advancedemo = 0;
    }
}

TEST_F(CheatTest, WarpWhileRecordingRestartsTheRecordingOnceTheNewGameStarts)
{
    const std::string name = dir_.file("warp");
    SetArgs({"test_cheat", "-nogui", "-maxdemo", "1"});
    gamemode = mode_commercial;
    gamemap = 1;
    G_RecordDemo(name.c_str());
    G_BeginRecording();

    Type("qvhowa02");

    // A new game that keeps this one should its map be refused, and the
    // recording of this one goes on until the new game has started.
    EXPECT_EQ(gameaction, ga_newgame);
    EXPECT_EQ(d_map, 2);
    EXPECT_EQ(d_keepgame, 1);
    ASSERT_NE(demoname, nullptr);
    EXPECT_EQ(std::string(demoname), name + ".lmp");
    EXPECT_EQ(demorecording, 1);

    // The new-game action has started the game on MAP02.
    gamemap = 2;
    ::testing::internal::CaptureStderr();
    // This ends and writes the first recording before the second begins. The new header takes its
    // map from gamemap, so the call belongs after the new game has set it; called earlier, the
    // header would still name map 1.
    G_StartPendingRecording();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "Demo " + name + ".lmp recorded; the new game is recorded into " + name + "-00000.lmp\n");
    EXPECT_FALSE(ReadWholeFile(name + ".lmp").empty()) << "the first recording was written";
    EXPECT_EQ(std::string(demoname), name + "-00000.lmp");
    EXPECT_EQ(demorecording, 1);
    ASSERT_NE(demobuffer, nullptr);
    EXPECT_EQ(demobuffer[3], 2) << "the new header names the map the game starts on";

    // A restart whose new game does not start leaves the recording as it is.
    Type("qvhowa01");
    // The drop forgets the restart that the warp has just lined up, so the start call after it
    // finds nothing to do and the file name stays.
    G_DropPendingRecording();
    G_StartPendingRecording();
    EXPECT_EQ(std::string(demoname), name + "-00000.lmp");

    gameaction = ga_nothing;
    d_keepgame = 0;
    ::testing::internal::CaptureStdout();
    G_FinishRecording();
    ::testing::internal::GetCapturedStdout();
    // The original name is on the heap and is freed here; clearing the pointer keeps later code
    // from using or freeing it again.
    free(orig_demoname);
    orig_demoname = nullptr;
}

// ---- The automap's "next" jumps ----

TEST_F(CheatTest, NextMonsterItemAndSecretWalkTheLevel)
{
    mobj_t *monsters[3] = {Spawn(MT_POSSESSED, 100, 100), Spawn(MT_SHOTGUY, 300, 100),
                           Spawn(MT_POSSESSED, 100, 300)};
    monsters[1]->health = 0;  // dead: skipped
    Spawn(MT_CLIP, 400, 400)->flags |= MF_COUNTITEM;

    // Automap closed: the level is remembered but nothing moves.
    Type("qvgek");
    EXPECT_EQ(st_next_monster.index, -1);
    EXPECT_EQ(am_followplayer, 1);

    automapactive = 1;
    // The index counts living monsters, not spawned ones: 0 is the first, 1 is the third one
    // spawned because the second is dead, and then the walk wraps to 0. Each jump also stops the
    // map from following the player, which would pull the view back.
    for (int expect : {0, 1, 0})
    {
        Type("qvgek");
        EXPECT_EQ(st_next_monster.index, expect);
        EXPECT_EQ(am_followplayer, 0);
    }
    Type("qvgik");
    EXPECT_EQ(st_next_item.index, 0);

    // A new level starts over.
    gamemap = 4;
    Type("qvgek");
    // The last jump left the index at 0, so without the fresh start for a new map this one would
    // give 1.
    EXPECT_EQ(st_next_monster.index, 0);

    // Secrets: a sector whose special is 9, or was before it was found; the
    // map centres on its first line's first vertex.
    vertex_t corner{};
    line_t line{};
    line.v1 = &corner;
    line_t *sector_lines[1] = {&line};
    level_.sector(0)->line_count = 1;
    level_.sector(0)->lines = sector_lines;
    level_.sector(0)->special = 0;
    level_.sector(0)->old_special = 0;
    Type("qvguk");
    EXPECT_EQ(st_next_secret.index, -1) << "none found";
    // Finding a secret clears the sector's special, so the earlier value is what still marks it as
    // one.
    level_.sector(0)->old_special = 9;
    Type("qvguk");
    EXPECT_EQ(st_next_secret.index, 0);

    // Not outside deathmatch.
    deathmatch = 1;
    // A walk over two living monsters cannot arrive at 5, so an unchanged 5 means that the code
    // did nothing.
    st_next_monster.index = 5;
    Type("qvgek");
    EXPECT_EQ(st_next_monster.index, 5);
}

// ---- Killing every monster ----

TEST_F(CheatTest, MassacreKillsEveryMonsterAndThePainElementalsSouls)
{
    Spawn(MT_POSSESSED, 100, 100);
    mobj_t *tough = Spawn(MT_SHOTGUY, 100, 400);
    // Far more health than usual, so that a fixed ordinary amount of damage would not be enough to
    // kill it.
    tough->health = 5000;
    mobj_t *pain = Spawn(MT_PAIN, 400, 256);
    pain->health = 0;  // a corpse already
    pain->flags |= MF_CORPSE;

    Type("brunda");
    // The two monsters, plus the souls the corpse let out.
    int souls = 0;
    for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
    {
        const mobj_t *mo = reinterpret_cast<const mobj_t *>(th);
        if (th->think_fn == P_MobjThinker && mo->type == MT_SKULL)
        {
            ++souls;
            EXPECT_LE(mo->health, 0);
        }
    }
    EXPECT_GT(souls, 0);
    // The souls count as kills along with the two living monsters; the corpse that released them
    // does not.
    EXPECT_EQ(Message(), "Monsters killed: " + std::to_string(2 + souls));
    EXPECT_LE(tough->health, 0) << "the kill deals each its own health";
    EXPECT_EQ(pain->state, &states[S_PAIN_DIE6]);

    // The corpse's last frame ends in removal 8 tics later.
    for (int tic = 0; tic < 8; ++tic)
    {
        P_RunThinkers();
    }
    EXPECT_TRUE(P_ThinkerRemoved(&pain->thinker));

    // Explode: 10000 damage gibs.
    SetUp();
    mobj_t *imp = Spawn(MT_TROOP, 100, 100);
    EXPECT_EQ(ST_KillMonsters(1), 1);
    // The full 10000 is taken off the spawn health, leaving it far below zero. The count of 1
    // above also shows that SetUp cleared away the monsters of the first part.
    EXPECT_EQ(imp->health, mobjinfo[MT_TROOP].spawn_health - 10000);
}

// ---- Patch files ----

TEST_F(CheatTest, APatchedSequenceIsTheOneThatWorks)
{
    // The patch overwrites these global records, so copies are kept and put back at the end. The
    // checks in between are EXPECTs, which do not leave the test, so the restoring lines are
    // reached even when one fails.
    const cheatseq_t saved_god = cheat_god;
    const cheatseq_t saved_berserk = cheat_powerup[PW_STRENGTH];
    DEH_ZarnSetSections();
    DEH_Init();
    deh_apply_cheats = 1;
    const std::string patch =
        "Patch File for DeHackEd v3.0\n\nCheat 0\nGod mode = zz\nBerserk = zz\n";
    deh_context_t *context = DEH_OpenMemory(patch.data(), patch.size(), "cheat.deh");
    DEH_ParseContext(context);
    DEH_CloseFile(context);
    DEH_SetSections(nullptr);

    Type("qvzur");
    EXPECT_EQ(p_->cheat_flags & CF_GODMODE, 0) << "the old sequence is gone";
    // Both codes now share one sequence, so the same two keys must complete both; a match for god
    // mode must not keep the keys from the power codes.
    Type("zz");
    EXPECT_TRUE(p_->cheat_flags & CF_GODMODE);
    EXPECT_EQ(p_->powers[PW_STRENGTH], 1) << "power toggles are fed every key";

    cheat_god = saved_god;
    cheat_powerup[PW_STRENGTH] = saved_berserk;
}

}  // namespace
