// Level completion and statistics: the next map and par time of every kind
// of game, the intermission record, the "levelstat.txt" line and the
// "-statdump" capture and its layout.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "am_map.h"
#include "d_iwad.h"
#include "deh_str.h"
#include "g_complete.h"
#include "g_game.h"
#include "p_local.h"
#include "p_setup.h"
#include "process.h"
#include "statdump.h"
#include "test_args.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"
#include "wi_stuff.h"

namespace
{

// Drives the level completion code through the engine's global variables and checks what it leaves
// behind. A test sets the mode, map, counters and command line, calls the function under test,
// then reads wminfo, the captured records or the written text. Since that state outlives the test
// objects, it is reset around every test. The marker WAD is loaded once for the suite and must be
// in place before the first G_DoCompleted.
class StatsTest : public ::testing::Test
{
  protected:
    // The intermission that every completion starts needs its two player
    // markers.
    static void SetUpTestSuite()
    {
        // Static, so the folder is not destroyed when this function returns and the WAD stays on
        // disk while the tests use its lumps.
        static TempDir dir;
        WadWriter wad(true);
        wad.Add("STFST01", MakeSolidPatch(8, 8, 1)).Add("STFDEAD0", MakeSolidPatch(8, 8, 2));
        // The zone may already exist if another suite in the same process set it up, so it is
        // created only when absent.
        if (mainzone == nullptr)
        {
            Z_Init();
        }
        W_Shutdown();
        ASSERT_NE(W_AddFile(wad.Write(dir.file("markers.wad")).c_str()), nullptr);
        // Has to follow W_AddFile, because the table is built from the lumps loaded so far.
        W_GenerateHashTable();
    }
    static void TearDownTestSuite() { W_Shutdown(); }

    void SetUp() override
    {
        // With neither "-levelstat" nor "-statdump" given, a completion writes no line and
        // captures nothing unless a test asks for it.
        SetArgs({"test", "-nogui"});
        gamemode = mode_retail;
        gameversion = version_zarn_1_9;
        vexhold = false;
        gameepisode = 1;
        gamemap = 1;
        secretexit = 0;
        demoplayback = 0;
        demorecording = 0;
        netgame = 0;
        consoleplayer = 0;
        leveltime = 0;
        totalleveltimes = 0;
        totalkills = totalitems = totalsecret = 0;
        automapactive = 0;
        wminfo = wminfo_t{};
        num_captured_stats = 0;
        // StatDump changes this value, so each test starts from the same one instead of an earlier
        // dump's result.
        discovered_gamemission = 10;
        // A zero entry means "not patched": with both tables cleared, G_ParTime falls back to its
        // built-in times.
        memset(bex_pars, 0, sizeof(bex_pars));
        memset(bex_cpars, 0, sizeof(bex_cpars));
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            playeringame[i] = i == 0;
            players[i] = player_t{};
        }
    }

    void TearDown() override { SetUp(); }
};

// ---- Next map and par time ----

TEST_F(StatsTest, NextMapFollowsTheExitTakenInEveryKindOfGame)
{
    // The map is 1-based and the result 0-based, so a normal exit from MAP07 gives 7, which is
    // MAP08. A secret exit from E1M3 gives 8, which is E1M9.
    struct next_case_t
    {
        gamemode_t mode;
        bool vexhold;
        int episode, map;
        bool secret;
        int next;  // 0-based; -1 keeps the previous record's value
    } cases[] = {
        {mode_commercial, false, 1, 2, true, -1},   // secret exit without a secret level
        {mode_commercial, false, 1, 15, true, 30},  // to MAP31
        {mode_commercial, false, 1, 31, true, 31},  // to MAP32
        {mode_commercial, false, 1, 31, false, 15},
        {mode_commercial, false, 1, 32, false, 15},
        {mode_commercial, false, 1, 7, false, 7},
        {mode_commercial, true, 1, 4, true, 8},
        {mode_commercial, true, 1, 9, false, 4},
        {mode_commercial, true, 1, 3, true, -1},
        {mode_commercial, true, 1, 12, false, 12},  // beyond the set: the commercial rule
        {mode_retail, false, 1, 3, true, 8},
        {mode_retail, false, 1, 9, false, 3},  // E1M9 -> E1M4
        {mode_retail, false, 2, 9, false, 5},
        {mode_retail, false, 3, 9, false, 6},
        {mode_retail, false, 4, 9, false, 2},  // E4M9 -> E4M3
        {mode_retail, false, 5, 9, false, 6},  // E5M9 -> E5M7
        {mode_retail, false, 6, 9, false, 3},  // E6M9 -> E6M4
        {mode_retail, false, 7, 9, false, -1},
        {mode_retail, false, 2, 5, false, 5},
    };
    for (const next_case_t &c : cases)
    {
        gamemode = c.mode;
        vexhold = c.vexhold;
        gameepisode = c.episode;
        EXPECT_EQ(G_NextMap(c.map, c.secret), c.next)
            << "mode " << c.mode << " E" << c.episode << " map " << c.map << " secret " << c.secret;
    }
}

TEST_F(StatsTest, ParTimesComeFromTheTablesPatchesAndTheClassicOverrun)
{
    struct par_case_t
    {
        gamemode_t mode;
        gameversion_t version;
        bool vexhold;
        int episode, map;
        bool demo;
        // Expected time in tics, 35 to the second, as a signed 32-bit value that may wrap. For
        // MAP33 the first four bytes of "GAMMA CORRECTION OFF", "GAMM", are read as the
        // little-endian number 0x4D4D4147, or 1296908615. Times 35 that is 45391801525, which
        // wraps to -1852838731.
        int32_t tics;
    } cases[] = {
        {mode_retail, version_zarn_1_9, false, 1, 1, false, 30 * 35},
        {mode_retail, version_zarn_1_9, false, 3, 9, false, 135 * 35},
        {mode_retail, version_zarn_1_9, false, 4, 1, false, 165 * 35},
        {mode_retail, version_zarn_1_9, false, 4, 1, true, 90 * 35},  // cpars[1] in demos
        {mode_retail, version_zarn_1_9, false, 6, 7, false, 960 * 35},
        {mode_retail, version_zarn_1_9, false, 8, 2, false, 120 * 35},  // cpars[G]
        {mode_retail, version_frux, false, 1, 3, false, 480 * 35},
        {mode_retail, version_frux, false, 1, 6, false, 180 * 35},
        {mode_commercial, version_zarn_1_9, false, 1, 1, false, 30 * 35},
        {mode_commercial, version_zarn_1_9, false, 1, 32, false, 30 * 35},
        {mode_commercial, version_zarn_1_9, false, 1, 33, false, -1852838731},
        {mode_commercial, version_zarn_1_9, false, 1, 34, false, 0},
        {mode_commercial, version_zarn_1_9, true, 1, 5, false, 210 * 35},
        {mode_commercial, version_zarn_1_9, true, 1, 10, false, 90 * 35},
    };
    for (const par_case_t &c : cases)
    {
        gamemode = c.mode;
        gameversion = c.version;
        vexhold = c.vexhold;
        gameepisode = c.episode;
        demorecording = c.demo;
        EXPECT_EQ(G_ParTime(c.map), c.tics)
            << "mode " << c.mode << " E" << c.episode << " map " << c.map << " demo " << c.demo;
    }
    // The patched values below are checked outside a demo, whatever the last row of the table
    // used.
    demorecording = 0;

    // Patched values win, except for the overrun map.
    bex_pars[2][3] = 17;
    // The two tables are indexed differently: bex_pars by 1-based episode and map, bex_cpars by
    // 0-based map. Entry 4 is therefore the one that G_ParTime(5) reads.
    bex_cpars[4] = 23;
    gamemode = mode_retail;
    gameepisode = 2;
    EXPECT_EQ(G_ParTime(3), 17 * 35);
    gamemode = mode_commercial;
    EXPECT_EQ(G_ParTime(5), 23 * 35);
    // The patched 23 seconds must also beat the separate table used with vexhold, which gives 210
    // seconds for map 5.
    vexhold = true;
    EXPECT_EQ(G_ParTime(5), 23 * 35);
    vexhold = false;

    // A replaced text shorter than four bytes is read as far as it goes.
    DEH_AddStringReplacement("GAMMA CORRECTION OFF", "AB");
    // "A" is 0x41 and "B" is 0x42, low byte first, so the text reads as 0x4241, or 16961 seconds,
    // which makes 593635 tics.
    EXPECT_EQ(G_ParTime(33), (0x42 * 256 + 0x41) * 35);
    // SetUp does not touch text replacements, so the original wording is put back here for
    // whatever runs next in this process.
    DEH_AddStringReplacement("GAMMA CORRECTION OFF", "GAMMA CORRECTION OFF");
}

// ---- The intermission record ----

TEST_F(StatsTest, CompletionFillsTheRecordAndFinishesEveryPlayer)
{
    gamemode = mode_retail;
    gameepisode = 2;
    gamemap = 4;
    leveltime = 2920;
    totalleveltimes = 700;
    totalkills = 10;
    totalitems = 0;
    totalsecret = 3;
    playeringame[2] = 1;
    consoleplayer = 2;
    players[0].kill_count = 4;
    players[2].kill_count = 5;
    players[2].secret_count = 2;
    players[2].frags[0] = 3;
    players[0].powers[1] = 99;
    players[0].cards[2] = 1;
    players[0].damage_count = 5;
    players[0].look_dir = 40;
    players[3].powers[1] = 77;  // not in the game: untouched
    // A stale value that the completion must overwrite: the normal exit from map 4 gives 4.
    wminfo.next = 6;
    gameaction = ga_completed;
    automapactive = 1;

    G_DoCompleted();

    EXPECT_EQ(gameaction, ga_nothing);
    EXPECT_EQ(gamestate, GS_INTERMISSION);
    EXPECT_EQ(automapactive, 0);
    // The record counts from 0, so E2M4 is stored as episode 1 and map 3, and the next map, E2M5,
    // as 4.
    EXPECT_EQ(wminfo.epsd, 1);
    EXPECT_EQ(wminfo.last, 3);
    EXPECT_EQ(wminfo.next, 4);
    EXPECT_EQ(wminfo.maxkills, 10);
    EXPECT_EQ(wminfo.maxitems, 1);  // the intermission raises 0 to 1
    EXPECT_EQ(wminfo.maxsecret, 3);
    EXPECT_EQ(wminfo.partime, 120 * 35);
    EXPECT_EQ(wminfo.pnum, 2);
    EXPECT_EQ(wminfo.plyr[0].skills, 4);
    EXPECT_EQ(wminfo.plyr[2].skills, 5);
    EXPECT_EQ(wminfo.plyr[2].ssecret, 2);
    EXPECT_EQ(wminfo.plyr[2].frags[0], 3);
    EXPECT_EQ(wminfo.plyr[1].in, 0);
    // The level time is stored even for a player who is not in the game.
    EXPECT_EQ(wminfo.plyr[1].stime, 2920);
    // 2920 tics are 83 whole seconds.
    EXPECT_EQ(totalleveltimes, 700 + 83 * 35);
    // The 15 tics beyond the last whole second are dropped from the total: 83 * 35 is 2905, so 700
    // becomes 3605, not 3620.
    EXPECT_EQ(wminfo.totaltimes, totalleveltimes);
    EXPECT_EQ(players[0].powers[1], 0);
    EXPECT_EQ(players[0].cards[2], 0);
    EXPECT_EQ(players[0].damage_count, 0);
    EXPECT_EQ(players[0].look_dir, 0);
    EXPECT_EQ(players[3].powers[1], 77);

    // A later completion that leads nowhere new keeps the next map.
    gamemode = mode_commercial;
    gamemap = 2;
    // MAP02 has no secret level to lead to, so G_NextMap returns -1 and the 4 stored by the first
    // completion stays.
    secretexit = 1;
    G_DoCompleted();
    EXPECT_EQ(wminfo.next, 4);

    // Map 9 of an episode counts as visited secretly, except in Frux.
    gamemode = mode_retail;
    secretexit = 0;
    gamemap = 9;
    G_DoCompleted();
    EXPECT_EQ(wminfo.didsecret, 1);
    // The record takes this flag from the console player, here player 2, and the player keeps it
    // between completions. Without clearing it, the Frux check would see the flag set by the
    // completion just before.
    players[2].did_secret = 0;
    gameversion = version_frux;
    G_DoCompleted();
    EXPECT_EQ(wminfo.didsecret, 0);
}

// ---- levelstat.txt ----

class LevelStatTest : public StatsTest
{
  protected:
    void SetUp() override
    {
        StatsTest::SetUp();
        ASSERT_NE(getcwd(old_dir, sizeof(old_dir)), nullptr);
        // "levelstat.txt" is opened by a relative name, so the test must run inside its own folder
        // to find the file there.
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
    }
    void TearDown() override
    {
        EXPECT_EQ(chdir(old_dir), 0);
        StatsTest::TearDown();
    }

    TempDir dir;
    char old_dir[4096] = {};
};

TEST_F(LevelStatTest, OneLinePerCompletionInAFileTruncatedByTheFirst)
{
    SetArgs({"test", "-nogui", "-levelstat"});
    // This text must be gone afterwards: the first completion empties the file, and the second
    // adds its line after the first.
    dir.write("levelstat.txt", "left over from an earlier run\n");

    gamemode = mode_retail;
    gameepisode = 1;
    gamemap = 3;
    leveltime = 2920;
    // 130200 tics. The level adds 83 whole seconds, giving the 1:03:23 in brackets, while the
    // level's own time keeps the fraction: 15 of 35 tics is .43 of a second.
    totalleveltimes = 35 * 3600 + 35 * 60 * 2;  // 1:02:00 before this level
    totalkills = 500;
    totalitems = 7;
    totalsecret = 2;
    playeringame[1] = 1;
    // The line adds up the players in the game: 250 and 150 kills make the 400 of "400/500".
    players[0].kill_count = 250;
    players[1].kill_count = 150;
    players[1].item_count = 7;
    players[0].secret_count = 1;
    G_DoCompleted();

    gamemode = mode_commercial;
    gamemap = 15;
    // The secret exit is what puts the "s" after MAP15 in the second line.
    secretexit = 1;
    leveltime = 35 * 3600 * 2 + 35;  // two hours and a second
    totalleveltimes = 0;
    // The line shows these zeros as they are, "0/0", although the intermission record raises an
    // empty item total to 1.
    totalkills = totalitems = totalsecret = 0;
    for (player_t &p : players)
    {
        p.kill_count = p.item_count = p.secret_count = 0;
    }
    G_DoCompleted();

    EXPECT_EQ(ReadWholeFile(dir.file("levelstat.txt")),
              "E1M3 - 1:23.43 (1:03:23)  K: 400/500  I: 7/7  S: 1/2\n"
              "MAP15s - 2:00:01.00 (2:00:01)  K: 0/0  I: 0/0  S: 0/0\n");

    // A file that cannot be opened (here a folder of that name) is
    // reported in one line with the reason, and the game goes on.
    TempDir other;
    ASSERT_EQ(mkdir(other.file("levelstat.txt").c_str(), 0700), 0);
    ASSERT_EQ(chdir(other.path().c_str()), 0);
    ::testing::internal::CaptureStderr();
    // Called directly so that the captured error output holds this message and nothing from the
    // rest of a completion.
    G_WriteLevelStat();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "G_WriteLevelStat: Unable to open levelstat.txt for writing: it is not a regular file\n");
    // The local folder is destroyed at the end of this body, so the process leaves it first.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
}

// ---- The statistics dump ----

TEST_F(StatsTest, CaptureSkipsEpisodeMap8AndStopsAt32Levels)
{
    SetArgs({"test", "-nogui"});
    G_DoCompleted();
    EXPECT_EQ(num_captured_stats, 0);  // only with "-statdump"

    SetArgs({"test", "-nogui", "-statdump", "-"});
    gamemode = mode_retail;
    gameepisode = 2;
    gamemap = 8;
    // Map 8 of an episode takes no slot, so the map set below starts filling at index 0.
    G_DoCompleted();
    EXPECT_EQ(num_captured_stats, 0);

    gamemode = mode_commercial;
    // Eight completions more than the capture array holds, to show what happens once it is full.
    for (int i = 0; i < 40; ++i)
    {
        gamemap = i + 1;
        G_DoCompleted();
    }
    EXPECT_EQ(num_captured_stats, MAX_CAPTURES);
    EXPECT_EQ(captured_stats[0].last, 0);
    EXPECT_EQ(captured_stats[7].last, 7);  // map 8 counts in the map set
    // The last slot still holds the 32nd map, so later levels are dropped and do not overwrite
    // earlier ones.
    EXPECT_EQ(captured_stats[31].last, 31);
}

// Builds a minimal record with player 1 alone in the game. Episode and map are 0-based and the par
// time is in tics, so Capture(0, 4, 165 * 35) is E1M5 with a par of 2:45.
wminfo_t Capture(int episode, int map, int32_t partime)
{
    wminfo_t s{};
    s.epsd = episode;
    s.last = map;
    s.partime = partime;
    s.plyr[0].in = 1;
    return s;
}

// Puts the records straight into the capture array, without playing through G_DoCompleted, and
// returns the report that StatDump writes. The caller must not pass more records than the array
// holds. Calls with the same folder reuse one file name, so each report has to replace the last.
std::string Dump(const std::vector<wminfo_t> &captures, TempDir &dir)
{
    num_captured_stats = 0;
    for (const wminfo_t &s : captures)
    {
        captured_stats[num_captured_stats++] = s;
    }
    const std::string path = dir.file("stats.txt");
    SetArgs({"test", "-nogui", "-statdump", path});
    ::testing::internal::CaptureStdout();
    StatDump();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Statistics captured for " + std::to_string(captures.size()) + " level(s)\n");
    return ReadWholeFile(path);
}

TEST_F(StatsTest, DumpWritesEachLevelWithPlayersAndFrags)
{
    TempDir dir;
    wminfo_t s = Capture(0, 4, 165 * 35);
    s.maxkills = 500;
    // With a maximum of zero there is no percentage to work out, so the report prints just "Items:
    // 0".
    s.maxitems = 0;
    s.maxsecret = 3;
    s.plyr[0].stime = 2920;
    // The percentage multiplies first: 400 * 100 is 40000, which becomes -25536 as a signed 16-bit
    // number. Divided by 500 and cut toward zero, that gives -51.
    s.plyr[0].skills = 400;
    s.plyr[0].ssecret = 1;
    s.plyr[2].in = 1;
    s.plyr[2].skills = 10;
    // The outer index is the killer and the inner one the victim: this 2 appears in the Brown row
    // under Green, and the 5 below in the Green row under Brown. Players who are not in the game
    // get neither row nor column.
    s.plyr[2].frags[0] = 2;
    s.plyr[0].frags[2] = 5;

    EXPECT_EQ(Dump({s}, dir),
              "===========================================\n"
              "E1M5\n"
              "===========================================\n"
              "\n"
              "Time: 1:23 (par: 2:45)\n"
              "\n"
              "Player 1 (Green):\n"
              "\tKills: 400 / 500 (-51%)\n"  // 40000 held in 16 bits
              "\tItems: 0\n"
              "\tSecrets: 1 / 3 (33%)\n"
              "Player 3 (Brown):\n"
              "\tKills: 10 / 500 (2%)\n"
              "\tItems: 0\n"
              "\tSecrets: 0 / 3 (0%)\n"
              "Frags:\n"
              "\t\tGreen\tBrown\t\n"
              "\t\t-------------------------------- VICTIMS\n"
              "\tGreen\t|0\t5\t\n"
              "\tBrown\t|2\t0\t\n"
              "\t\t|\n"
              "\t     KILLERS\n"
              "\n");
    EXPECT_EQ(discovered_gamemission, 0);  // the par time of E1M5
}

TEST_F(StatsTest, DumpNamesLevelsInTheStyleTheCapturesShow)
{
    TempDir dir;
    auto first_name = [&](const std::vector<wminfo_t> &captures) {
        // Each dump has to decide the naming style afresh, so the finding of the previous call is
        // wiped first.
        discovered_gamemission = 10;
        const std::string text = Dump(captures, dir);
        // The first line of the report is a rule of "=" signs, so the level name is the text
        // between the first and second line breaks.
        const size_t start = text.find('\n') + 1;
        return text.substr(start, text.find('\n', start) - start);
    };
    // Par times of map index 1: 75 s in the episodes, 90 s in the map set.
    EXPECT_EQ(first_name({Capture(0, 1, 90 * 35)}), "MAP02");
    EXPECT_EQ(first_name({Capture(0, 1, 75 * 35)}), "E1M2");
    EXPECT_EQ(first_name({Capture(0, 0, 30 * 35)}), "E1M1 / MAP01");  // both tables say 30
    // A later record settles the name of the first: episode index 2 cannot occur in the map set.
    // In the next case map index 12 does the reverse, as an episode has only nine maps. All
    // records must therefore be looked at before the first name is written.
    EXPECT_EQ(first_name({Capture(0, 0, 30 * 35), Capture(2, 3, 0)}), "E1M1");
    EXPECT_EQ(first_name({Capture(0, 0, 30 * 35), Capture(0, 12, 0)}), "MAP01");
    // A par time of one tic matches neither table, so the style stays open and both names are
    // printed.
    EXPECT_EQ(first_name({Capture(0, 2, 1)}), "E1M3 / MAP03");

    // Standard output instead of a file; nothing without an argument.
    num_captured_stats = 0;
    SetArgs({"test", "-nogui", "-statdump", "-"});
    ::testing::internal::CaptureStdout();
    StatDump();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Statistics captured for 0 level(s)\n");
    // An option without its value turns the dump off entirely, so even the summary line is absent.
    SetArgs({"test", "-nogui", "-statdump"});
    ::testing::internal::CaptureStdout();
    StatDump();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

    // The parent folders do not exist, so opening the file fails and the error path runs.
    SetArgs({"test", "-nogui", "-statdump", dir.file("no/such/folder/stats.txt")});
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    StatDump();
    ::testing::internal::GetCapturedStdout();
    // Only the start of the message is checked, which leaves the rest of its wording free.
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("StatDump: could not write"),
              std::string::npos);
}

}  // namespace
