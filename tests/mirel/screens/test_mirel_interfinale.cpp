// The Mirel intermission and finale, driven tic by tic: the single-player
// text that the first press completes and the second leaves; the
// one-tic screen between maps of one cluster; the network deathmatch
// tally that keeps a press until its 140th tic and waits ten tics more;
// frag totals and the leaders; the finale's stage lengths, fades, texts
// and total-time line; drawn frames by hash; and the fatal messages of
// missing or over-long lumps.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "d_main.h"
#include "d_net.h"
#include "d_player.h"
#include "f_finale.h"
#include "g_demo.h"
#include "g_game.h"
#include "i_video.h"
#include "in_lude.h"
#include "mirel_fixture.h"
#include "mirel_render_fixture.h"
#include "mn_menu.h"
#include "p_mapinfo.h"
#include "v_draw.h"
#include "v_video.h"
#include "w_wad.h"

namespace
{

// Drives the screens between maps and the ending by hand: a test picks the map left and the map
// entered, calls IN_Start or F_StartFinale, then runs tickers and reads globals or draws a frame.
// The start call has to come first, since it resets the counters and loads the text into
// ClusterMessage, which both screens share. The clusters of the two maps decide whether a story
// text appears, and deathmatch replaces it with the frag tally. The fixture overwrites the
// sample's cluster numbers, so the tests depend on its own small map table.
const std::string kClus1 = "THE HALL AND THE YARD\nLIE BEHIND YOU.\n\nTHE KEEP AWAITS.\n";

class MirelScreens : public ::testing::Test
{
protected:
    // One directory for each test object; a second Start in the same test writes screens.wad to
    // the same path again.
    TempDir dir;

    void SetUp() override { Start(MirelSample()); }
    void TearDown() override
    {
        // These globals outlive the fixture, and a leftover netgame or deathmatch would change
        // which screen the next test gets.
        netgame = 0;
        deathmatch = 0;
        demoplayback = 0;
        demorecording = 0;
        paused = 0;
        MenuActive = 0;
        gameaction = ga_nothing;
        intermission = 0;
    }

    // Kept apart from SetUp so that a test can start over with altered data. It also puts the
    // resolution back to 1 and clears all players.
    void Start(const WadWriter &wad)
    {
        SetMirelScreen(1);
        StartMirelRenderer(wad, dir.file("screens.wad"));
        for (int i = 0; i < MAX_MAPS; ++i)
        {
            MapInfo[i].cluster = 0;
        }
        MapCount = 4;
        // Maps 1 and 2 share a cluster, so going between them shows no text; 1 to 3 crosses into
        // another. Map 4 gets a cluster that has no text at all.
        MapInfo[1].cluster = 1;
        MapInfo[2].cluster = 1;
        MapInfo[3].cluster = 2;
        MapInfo[4].cluster = 7;
        memset(players, 0, sizeof(players));
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            playeringame[i] = i == 0;
        }
        consoleplayer = displayplayer = 0;
        maxplayers = 8;
        gameaction = ga_nothing;
    }

    // Runs one tic with the console player's buttons.
    void Tic(int buttons = 0, int player = 0)
    {
        // One call is one tic with the button down. Repeated calls with the same button stand for
        // holding it, and a call without buttons is the release.
        players[player].cmd.buttons = static_cast<uint8_t>(buttons);
        IN_Ticker();
        players[player].cmd.buttons = 0;
    }
};

TEST_F(MirelScreens, SinglePlayerTextCompletesOnTheFirstPressAndLeavesOnTheNext)
{
    gamemap = 1;
    LeaveMap = 3;
    IN_Start();
    EXPECT_EQ(gamestate, GS_INTERMISSION);
    EXPECT_EQ(std::string(ClusterMessage), kClus1);
    // The text runs at 3 tics a character: 56 characters take 168 tics.
    const int text_tics = 3 * static_cast<int>(kClus1.size());

    // Presses within the first 10 tics are not read.
    for (int t = 0; t < 11; ++t)
    {
        Tic(BT_ATTACK);
    }
    EXPECT_EQ(intertime, 11);
    EXPECT_EQ(gameaction, ga_nothing);
    // The release. Without it the next press would count as the old one still held.
    Tic();
    Tic(BT_ATTACK);  // completes the text
    // 11 held tics, one released and the press itself make 13; completing the text adds its 168
    // tics, which gives 181.
    EXPECT_EQ(intertime, 13 + text_tics);
    EXPECT_EQ(gameaction, ga_nothing);
    for (int t = 0; t < 5; ++t)
    {
        Tic(BT_ATTACK);  // held: no new press
    }
    EXPECT_EQ(gameaction, ga_nothing);
    // BT_SPECIAL marks the byte as a request, so the tic neither counts nor acts as a press: 13
    // and the 5 held tics stay 18.
    Tic(BTS_PAUSE | BT_SPECIAL);
    EXPECT_EQ(intertime, 18 + text_tics) << "the pause request passes uncounted";
    Tic();
    // Use works as well as attack for leaving.
    Tic(BT_USE);
    EXPECT_EQ(gameaction, ga_leavemap);
}

TEST_F(MirelScreens, SameClusterShowsOneTicThenLeaves)
{
    gamemap = 1;
    LeaveMap = 2;
    IN_Start();
    // Maps 1 and 2 are both in cluster 1, so there is no text to skip.
    EXPECT_EQ(HubAllowSkip, 0);
    Tic();
    EXPECT_EQ(interstate, 1);
    EXPECT_EQ(gameaction, ga_nothing);
    Tic();
    EXPECT_EQ(intermission, 0);
    EXPECT_EQ(gameaction, ga_leavemap);

    // A cluster outside 1..5 shows no text either.
    gameaction = ga_nothing;
    // The clusters differ here, 7 and 1, but 7 has no text, so the screen again leaves on the
    // second tic.
    gamemap = 4;
    LeaveMap = 1;
    IN_Start();
    Tic();
    Tic();
    EXPECT_EQ(gameaction, ga_leavemap);
}

TEST_F(MirelScreens, NetworkDeathmatchTallyKeepsAPressUntilItsMinimum)
{
    netgame = 1;
    deathmatch = 1;
    playeringame[1] = 1;
    gamemap = 1;
    LeaveMap = 2;
    IN_Start();
    Tic();
    Tic(BT_ATTACK, 1);  // the other player presses at tic 1
    int t = 2;
    // The limit of 200 ends the loop if the tally never finishes. Tics count from 0 and t is
    // raised after each one, so 141 means that tic 140 changed the state.
    for (; t < 200 && interstate == 0; ++t)
    {
        Tic();
    }
    EXPECT_EQ(t, 141) << "the ending starts at tic 140";
    int wait = 0;
    while (gameaction != ga_leavemap && wait < 50)
    {
        Tic();
        ++wait;
    }
    EXPECT_EQ(wait, 10);

    // Without a press the tally stays.
    gameaction = ga_nothing;
    // Starting again must also forget the press kept from the first run.
    IN_Start();
    for (int k = 0; k < 1000; ++k)
    {
        Tic();
    }
    EXPECT_EQ(interstate, 0);
    EXPECT_EQ(gameaction, ga_nothing);
}

TEST_F(MirelScreens, FragTotalsAndLeaders)
{
    deathmatch = 1;
    for (int i = 0; i < 4; ++i)
    {
        playeringame[i] = 1;
    }
    // frags[i][j] are player i's frags on player j, and a total is the sum of a row: 0 + 3 + 2 + 0
    // = 5. The leaders are a bit mask: 0x5 is players 0 and 2, and a tie of all four gives 0. With
    // -1 for player 0, 0xfe names every other slot, the absent ones 4 to 7 included, because their
    // total is 0.
    struct
    {
        int frags[4][4];
        int totals[4];
        unsigned leaders;
    } cases[] = {
        {{{0, 3, 2, 0}, {1, 0, 0, 0}, {0, 5, 0, 0}, {0, 0, 0, 0}}, {5, 1, 5, 0}, 0x5},
        {{{0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {1, 0, 0, 0}}, {1, 1, 1, 1}, 0},
        {{{-1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, {-1, 0, 0, 0}, 0xfe},
    };
    for (const auto &c : cases)
    {
        for (int i = 0; i < 4; ++i)
        {
            for (int j = 0; j < 4; ++j)
            {
                players[i].frags[j] = c.frags[i][j];
            }
        }
        // The totals are ready as soon as the screen starts; no tic is needed.
        IN_Start();
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(totalFrags[i], c.totals[i]) << i;
        }
        EXPECT_EQ(slaughterboy, c.leaders);
    }
}

TEST_F(MirelScreens, DrawnScreensByHash)
{
    struct
    {
        const char *name;
        int dm;
        int tics;
        int frags;
        uint64_t hash;
    } cases[] = {
        {"hubtext", 0, 60, 0, 7839755250154089851u},
        {"tally_sliding", 1, 10, 0, 16816932752922062664u},
        {"tally", 1, 40, 123, 1663285929606178499u},
    };
    for (const auto &c : cases)
    {
        // dm serves as a switch for three things: the deathmatch rules, the network game and the
        // presence of a second player.
        deathmatch = c.dm;
        netgame = c.dm;
        playeringame[1] = c.dm;
        players[0].frags[1] = c.frags;
        // Gives the tally a four-digit number, 1123 in the last row, next to the shorter one of
        // player 0.
        players[1].frags[0] = 1000 + c.frags;
        gamemap = 1;
        LeaveMap = 3;
        IN_Start();
        for (int t = 0; t < c.tics; ++t)
        {
            Tic();
        }
        // Built before the drawer runs, which is not handed the frame: its pixels are what the
        // drawing fills.
        test_frame_t frame;
        IN_Drawer();
        EXPECT_TRUE(DumpFrame(std::string("in_") + c.name, frame.pixels));
        EXPECT_EQ(FrameHash(frame.pixels), c.hash) << c.name;
    }
}

TEST_F(MirelScreens, FinaleStagesFadesAndTexts)
{
    players[0].world_timer = 35 * 75;
    PlayerClass[0] = PCLASS_CLERIC;
    F_StartFinale();
    EXPECT_EQ(gamestate, GS_FINALE);
    // Measured now, because the second text takes over the same buffer when stage 2 begins.
    const int win1 = static_cast<int>(strlen(ClusterMessage));

    struct
    {
        int stage;
        int length;
    } stages[] = {{0, 70}, {1, 3 * win1 + 250}};
    for (const auto &s : stages)
    {
        EXPECT_EQ(FinaleStage, s.stage);
        EXPECT_EQ(FinaleEndCount, s.length);
        for (int t = 0; t < s.length; ++t)
        {
            // Checked before the ticker call, so ten tics have run and the fade stands at 40. It
            // stops at 255 by the end of the stage.
            if (s.stage == 0 && t == 10)
            {
                EXPECT_EQ(BlendTic, 40);
            }
            F_Ticker();
        }
    }
    EXPECT_EQ(BlendTic, 255);
    EXPECT_EQ(FinaleStage, 2);
    const int win2 = static_cast<int>(strlen(ClusterMessage));
    // The length is counted anew from the second text: 3 tics a character and a pause of 250.
    EXPECT_EQ(FinaleEndCount, 3 * win2 + 250);
    for (int t = 0; t < 3 * win2 + 250; ++t)
    {
        F_Ticker();
    }
    EXPECT_EQ(FinaleStage, 3);
    EXPECT_EQ(BlendTic, 255);
    for (int t = 0; t < 70; ++t)
    {
        F_Ticker();
    }
    // The 70 tics of stage 3 fade the picture out, from 255 down to 0.
    EXPECT_EQ(BlendTic, 0);
    EXPECT_EQ(FinaleStage, 4);
    EXPECT_EQ(FinaleEndCount, 71);
    for (int t = 0; t < 71; ++t)
    {
        F_Ticker();
    }
    EXPECT_EQ(FinaleStage, 5);
    EXPECT_EQ(BlendTic, 255);
    for (int t = 0; t < 500; ++t)
    {
        F_Ticker();
    }
    EXPECT_EQ(FinaleStage, 5) << "the last stage never ends";
    // The finale consumes no input, even in its last stage.
    EXPECT_FALSE(F_Responder());
}

TEST_F(MirelScreens, TotalTimeText)
{
    // 35 tics make a second, 2100 a minute and 126000 an hour. 35 * 75 + 7 is 75 seconds and 7/35,
    // hence 01:15.20. Hundredths are rounded, not cut: one tic is 0.0286 seconds and shows as .03.
    // Hours appear only from the first full one and may need more than two digits, as the largest
    // int shows.
    struct
    {
        int tics;
        const char *text;
    } cases[] = {
        {0, "TOTAL TIME: 00:00.00"},
        {35 * 75 + 7, "TOTAL TIME: 01:15.20"},
        {126000 + 2100 * 3 + 35 * 4, "TOTAL TIME: 01:03:04.00"},
        {126000 * 12 + 2099, "TOTAL TIME: 12:00:59.97"},
        {1, "TOTAL TIME: 00:00.03"},
        {2147483647, "TOTAL TIME: 17043:31:15.63"},
    };
    for (const auto &c : cases)
    {
        // The longest row has 26 characters, which fits with its terminator.
        char text[32];
        F_TotalTimeText(c.tics, text, sizeof(text));
        EXPECT_STREQ(text, c.text);
    }
}

TEST_F(MirelScreens, FinaleFramesByHash)
{
    // 3723 seconds are 1 hour, 2 minutes and 3 seconds, enough for the form with hours.
    players[0].world_timer = 35 * 3723;
    PlayerClass[0] = PCLASS_MAGE;
    F_StartFinale();
    struct
    {
        const char *name;
        int tics;  // run before drawing, from the start
        uint64_t hash;
    } cases[] = {
        {"fadein", 30, 3118372432634038067u},
        {"text1", 70 + 120, 15175906802706798384u},
    };
    // Shared by all rows, so tics count from the start of the finale: the second row runs only 160
    // more to reach 190. Rows must therefore stand in rising order.
    int run = 0;
    for (const auto &c : cases)
    {
        for (; run < c.tics; ++run)
        {
            F_Ticker();
        }
        test_frame_t frame;
        F_Drawer();
        EXPECT_TRUE(DumpFrame(std::string("f_") + c.name, frame.pixels));
        EXPECT_EQ(FrameHash(frame.pixels), c.hash) << c.name;
    }
    // The last stage: the class picture and the text from y 135.
    while (FinaleStage < 5)
    {
        F_Ticker();
    }
    for (int t = 0; t < 200; ++t)
    {
        F_Ticker();
    }
    test_frame_t frame;
    F_Drawer();
    EXPECT_TRUE(DumpFrame("f_last", frame.pixels));
    EXPECT_EQ(FrameHash(frame.pixels), 7478601505123744430u);
}

TEST_F(MirelScreens, HubTextStopsAtTheRightEdgeAtEveryResolution)
{
    const std::string line(80, 'W');
    for (int r : {1, 2})
    {
        Start(MirelSample({}, {{"CLUS1MSG", line + "\nSECOND LINE\n"}}));
        // Has to follow Start, which sets the resolution back to 1.
        SetMirelScreen(r);
        gamemap = 1;
        LeaveMap = 3;
        IN_Start();
        // Skips the waiting: 600 tics at 3 a character cover 200 characters, more than the 93 of
        // this text. The second line would thus be due, and only the stop at the right edge keeps
        // it off the screen.
        intertime = 10 + 3 * 200;
        test_frame_t frame;
        IN_Drawer();
        // Nothing of the second line (rows 14 to 21 at 320 x 200) is drawn
        // over the background: compare with the background alone.
        test_frame_t back;
        V_DrawFullscreenRawOrPatch(W_GetNumForName("INTERPIC"));
        for (int x = 0; x < SCREENWIDTH; ++x)
        {
            for (int y = 14 * r; y < 22 * r; ++y)
            {
                // Frames are stored by column, so a step in x is SCREENHEIGHT pixels: at 320 x
                // 200, x 1 and y 14 is pixel 214. The fatal check stops at the first difference
                // instead of reporting thousands.
                ASSERT_EQ(frame.pixels[size_t(x * SCREENHEIGHT + y)], back.pixels[size_t(x * SCREENHEIGHT + y)])
                    << "resolution " << r << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(MirelScreens, OverlongTextsAreCutMissingLumpsAreLeftOut)
{
    // A story text too long for the screens' buffer shows its first 1023
    // bytes, named once in a warning with its file however often it is read.
    struct
    {
        // 1024 is the shortest length that no longer fits, as the buffer keeps one byte for the
        // terminator.
        const char *lump;
        int length;
        bool finale;
    } overlong[] = {{"CLUS1MSG", 1024, false}, {"WIN1MSG", 2000, true}};
    for (const auto &c : overlong)
    {
        SCOPED_TRACE(c.lump);
        Start(MirelSample({}, {{c.lump, std::string(static_cast<size_t>(c.length), 'A')}}));
        gamemap = 1;
        LeaveMap = 3;
        // Capturing begins after Start, so messages from loading the data do not mix in.
        testing::internal::CaptureStderr();
        // The text is read twice to prove that the warning is given once.
        for (int i = 0; i < 2; ++i)
        {
            if (c.finale)
            {
                F_StartFinale();
            }
            else
            {
                IN_Start();
            }
            EXPECT_EQ(strlen(ClusterMessage), 1023u);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string warning = std::string("Warning: lump ") + c.lump + " of " + dir.file("screens.wad") +
                                    " holds " + std::to_string(c.length) + " bytes of text, more than 1023";
        EXPECT_NE(err.find(warning), std::string::npos) << err;
        // The first and last occurrence coincide only if there is one. The check above rules out
        // the case where both searches find nothing.
        EXPECT_EQ(err.find(warning), err.rfind(warning)) << err;
    }

    // Data without a story text, a font or a picture shows the screen
    // without it and names the lump.
    struct
    {
        const char *drop;
        bool finale;
        int leave;
    } missing[] = {{"CLUS1MSG", false, 3}, {"FONTB16", false, 3}, {"INTERPIC", false, 2},
                   {"WIN1MSG", true, 3},   {"FINALE1", true, 3}};
    for (const auto &c : missing)
    {
        SCOPED_TRACE(c.drop);
        Start(MirelSample({c.drop}));
        gamemap = 1;
        LeaveMap = c.leave;
        // Covers both the start and the drawing, since a missing lump may be noticed in either.
        testing::internal::CaptureStderr();
        test_frame_t frame;
        if (c.finale)
        {
            F_StartFinale();
            F_Drawer();
        }
        else
        {
            IN_Start();
            IN_Drawer();
        }
        const std::string err = testing::internal::GetCapturedStderr();
        // The semicolon marks the end of the name, so a longer lump name with the same beginning
        // would not match.
        EXPECT_NE(err.find(std::string("no lump ") + c.drop + ";"), std::string::npos) << err;
    }
}

} // namespace
