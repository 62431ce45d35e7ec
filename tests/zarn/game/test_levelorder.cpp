// Level order: the successor tables with their adjustments for the data
// set, the add-on episodes and the executable, and the previous map found
// by searching them.

#include <gtest/gtest.h>

#include <string>

#include "d_iwad.h"
#include "g_levelorder.h"
#include "play_state.h"
#include "process.h"
#include "test_args.h"
#include "wad_writer.h"

namespace
{

// Checks the level order row by row: each case holds a game setup, a starting map and the two
// answers expected for it. The lookups take only the episode and map as arguments, so the test
// puts the rest of the setup into the game's globals before it calls them. One small WAD is loaded
// first and serves all the rows.
struct order_case_t
{
    const char *what;
    gamemode_t mode;
    gamemission_t mission;
    gameversion_t version;
    bool kovas, kovas2;
    int episode, map;
    // Episode games give episode * 10 + map, so E1M9 is 19 and E6M1 is 61; commercial rows have
    // episode 0 and give the bare map number. 0 means no such map.
    int next, previous;
};

TEST(LevelOrder, SuccessorsAndPredecessors)
{
    SetArgs({"test_levelorder", "-nogui"});
    TempDir dir;
    WadWriter wad;
    wad.Add("PLAYPAL", MakePlaypal()).Add("COLORMAP", MakeColormap());
    AddLevelPictures(wad, {{"WALL", 64, 128}});
    // One byte is enough, as the test loads no level.
    wad.Add("MAP31", "x");
    ASSERT_TRUE(LoadTestWad(wad, dir.file("order.wad")));

    // Rows are filled by position, so a new field must keep the struct's order.
    const order_case_t cases[] = {
        {"secret exit map", mode_retail, mission_zarn, version_zarn_1_9, true, true, 1, 3, 19, 12},
        {"secret map returns", mode_retail, mission_zarn, version_zarn_1_9, true, true, 1, 9, 14, 13},
        {"three episodes: E3M8 back to the start", mode_registered, mission_zarn, version_zarn_1_9,
         false, false, 3, 8, 11, 37},
        {"no add-on: E4M8 to the start", mode_retail, mission_zarn, version_zarn_1_9, false, false,
         4, 8, 11, 47},
        {"second add-on only: E4M8 to E6M1", mode_retail, mission_zarn, version_zarn_1_9, false,
         true, 4, 8, 61, 47},
        {"first add-on only: E5M8 to the start", mode_retail, mission_zarn, version_zarn_1_9, true,
         false, 5, 8, 11, 57},
        {"frux: E1M3 to E1M4", mode_retail, mission_frux, version_frux, false, false, 1, 3, 14, 12},
        {"frux: E1M5 to the start", mode_retail, mission_frux, version_frux, false, false, 1, 5, 11,
         14},
        {"outside the table", mode_retail, mission_zarn, version_zarn_1_9, true, true, 7, 1, 0, 0},
        {"commercial secret exit", mode_commercial, mission_zarn2, version_zarn_1_9, false, false,
         0, 15, 31, 14},
        {"commercial secret map", mode_commercial, mission_zarn2, version_zarn_1_9, false, false, 0,
         32, 16, 31},
        {"zolt: MAP21 to MAP01", mode_commercial, mission_zolt, version_zarn_1_9, false, false, 0,
         21, 1, 20},
        {"map 33", mode_commercial, mission_zarn2, version_zarn_1_9, false, false, 0, 33, 3, 0},
        {"beyond the table", mode_commercial, mission_zarn2, version_zarn_1_9, false, false, 0, 34,
         0, 0},
    };
    for (const order_case_t &c : cases)
    {
        SCOPED_TRACE(c.what);
        gamemode = c.mode;
        gamemission = c.mission;
        gameversion = c.version;
        kovas = c.kovas;
        kovas2 = c.kovas2;
        // EXPECT, not ASSERT: a wrong answer must not skip the later rows or the reset below.
        EXPECT_EQ(G_NextLevel(c.episode, c.map), c.next);
        EXPECT_EQ(G_PreviousLevel(c.episode, c.map), c.previous);
    }
    // These globals outlive the test, so the last row's setup must not leak into later tests in
    // the same process.
    gamemode = mode_indetermined;
    gamemission = mission_none;
    gameversion = version_vendrix_alt;
    kovas = kovas2 = false;
}

}  // namespace
