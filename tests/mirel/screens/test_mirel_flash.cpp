// Mirel palette flashes: the stepped and smooth tints for each counter at
// each accessibility setting (pane and opacity), the frozen tint, forced
// and out-of-level evaluations, and the fatal unknown palette.

#include <gtest/gtest.h>

#include "d_player.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_video.h"
#include "p_mobj.h"
#include "sb_bar.h"
#include "test_args.h"

namespace
{

// Stand-in pane handles, so that the chosen pane can be told apart.
SDL_Texture *Fake(int n)
{
    // The address belongs to no texture, so it may be compared but never drawn with. Fake(2) is
    // 0x1002, and even Fake(0) differs from null.
    return reinterpret_cast<SDL_Texture *>(static_cast<uintptr_t>(0x1000 + n));
}

// Gives each test a player with a body, six distinguishable pane handles and every flash setting
// at 0. The code under test keeps its result in the globals SB_palette, curpane and pane_alpha,
// which carry over from one evaluation to the next; a test sets counters, calls a flash function
// and reads those three.
class FlashTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        redpane = Fake(1);
        yelpane = Fake(2);
        grnspane = Fake(3);
        bluepane = Fake(4);
        graypane = Fake(5);
        orngpane = Fake(6);
        players[0] = player_t{};
        body = mobj_t{};
        players[0].mo = &body;
        displayplayer = 0;
        gamestate = GS_LEVEL;
        demowarp = 0;
        vis_smooth_palette = 0;
        a11y_pal_flash = 0;
        // Comes last, when the counters are already clear: the forced evaluation replaces the tint
        // and pane a previous test left behind.
        SB_PaletteFlash(true);
    }
    void TearDown() override
    {
        // The body is a member and dies with the fixture, so the global player must not keep its
        // address.
        players[0].mo = nullptr;
        // Drops the fake handle before other code could try to draw with it.
        curpane = nullptr;
    }
    mobj_t body;
};

struct counters_t
{
    int damage, bonus, poison, frozen;
};

TEST_F(FlashTest, SteppedTintsByEventAndSetting)
{
    // The setting weakens the pane: damage 100 gives alpha 226, then 113, then 56, and no pane at
    // setting 3. Poison and ice keep their tint at setting 3 with a faint pane of 16 or less. In
    // the row with damage, bonus and poison together, poison decides the tint.
    const struct
    {
        counters_t c;
        int setting;
        int tint;
        int pane;  // Fake number, 0 none
        int alpha;
    } cases[] = {
        {{1, 0, 0, 0}, 0, 2, 1, 56},     {{1, 0, 0, 0}, 1, 1, 1, 28},
        {{1, 0, 0, 0}, 2, 1, 1, 28},     {{1, 0, 0, 0}, 3, 0, 0, 0},
        {{100, 0, 0, 0}, 0, 8, 1, 226},  {{100, 0, 0, 0}, 1, 4, 1, 113},
        {{100, 0, 0, 0}, 2, 2, 1, 56},   {{0, 1, 0, 0}, 0, 9, 2, 31},
        {{0, 30, 0, 0}, 0, 12, 2, 127},  {{0, 30, 0, 0}, 1, 10, 2, 63},
        {{0, 30, 0, 0}, 2, 9, 2, 31},    {{0, 30, 0, 0}, 3, 0, 0, 0},
        {{0, 0, 1, 0}, 0, 14, 3, 51},    {{0, 0, 60, 0}, 0, 20, 3, 204},
        {{0, 0, 60, 0}, 1, 20, 3, 102},  {{0, 0, 60, 0}, 2, 20, 3, 51},
        {{0, 0, 60, 0}, 3, 20, 3, 16},   {{5, 5, 9, 0}, 3, 15, 3, 11},
        {{0, 0, 0, 1}, 0, 21, 4, 128},   {{0, 0, 0, 1}, 3, 21, 4, 16},
        {{0, 0, 0, 0}, 0, 0, 0, 0},
    };
    for (const auto &c : cases)
    {
        a11y_pal_flash = c.setting;
        players[0].damage_count = c.c.damage;
        players[0].bonus_count = c.c.bonus;
        players[0].poison_count = c.c.poison;
        // Being frozen is a flag on the body and not a counter of the player.
        body.flags2 = c.c.frozen ? MF2_ICEDAMAGE : 0;
        SB_PaletteFlash(true);
        const std::string what = "damage " + std::to_string(c.c.damage) + " bonus " +
                                 std::to_string(c.c.bonus) + " poison " + std::to_string(c.c.poison) +
                                 " frozen " + std::to_string(c.c.frozen) + " setting " +
                                 std::to_string(c.setting);
        EXPECT_EQ(SB_palette, c.tint) << what;
        EXPECT_EQ(curpane, c.pane ? Fake(c.pane) : nullptr) << what;
        // Without a pane the alpha has no meaning and is not compared.
        if (c.pane)
        {
            EXPECT_EQ(pane_alpha, c.alpha) << what;
        }
    }
}

TEST_F(FlashTest, SmoothTintsFollowTheCounters)
{
    vis_smooth_palette = 1;
    // Each colour keeps one tint number here and the alpha carries the strength: damage 10 gives
    // 40 and damage 100 stops at 226. At setting 3 damage and gray keep their pane at alpha 0,
    // where the stepped version has none.
    const struct
    {
        int damage, bonus, poison, gray, orange, setting;
        int tint, pane, alpha;
    } cases[] = {
        {10, 0, 0, 0, 0, 0, 1, 1, 40},   {100, 0, 0, 0, 0, 0, 1, 1, 226},
        {100, 0, 0, 0, 0, 1, 1, 1, 113}, {100, 0, 0, 0, 0, 3, 1, 1, 0},
        {0, 10, 0, 0, 0, 0, 9, 2, 60},   {0, 100, 0, 0, 0, 2, 9, 2, 32},
        {0, 0, 10, 0, 0, 0, 14, 3, 50},  {0, 0, 100, 0, 0, 3, 14, 3, 16},
        {0, 0, 0, 100, 0, 0, 22, 5, 100}, {0, 0, 0, 100, 0, 2, 22, 5, 25},
        {0, 0, 0, 100, 0, 3, 22, 5, 0},  {0, 0, 0, 0, 90, 1, 25, 6, 45},
    };
    for (const auto &c : cases)
    {
        a11y_pal_flash = c.setting;
        players[0].damage_count = c.damage;
        players[0].bonus_count = c.bonus;
        players[0].poison_count = c.poison;
        players[0].holy_flash = c.gray;
        players[0].scourge_flash = c.orange;
        SB_SmoothPaletteFlash(true);
        EXPECT_EQ(SB_palette, c.tint) << c.damage << " " << c.bonus << " " << c.poison;
        EXPECT_EQ(curpane, Fake(c.pane));
        EXPECT_EQ(pane_alpha, c.alpha) << c.damage << " " << c.bonus << " " << c.poison << " "
                                       << c.gray << " " << c.orange << " setting " << c.setting;
    }

    // Unforced calls with the same tint fade the pane as the counter drops.
    a11y_pal_flash = 0;
    players[0] = player_t{};
    // The line above cleared the whole player, and the body pointer with it.
    players[0].mo = &body;
    players[0].damage_count = 20;
    SB_SmoothPaletteFlash(false);
    EXPECT_EQ(pane_alpha, 80);
    players[0].damage_count = 5;
    SB_SmoothPaletteFlash(false);
    // The tint is still 1, so a function that returned early on an unchanged tint would leave the
    // alpha at 80.
    EXPECT_EQ(pane_alpha, 20);
    players[0].damage_count = 0;
    SB_SmoothPaletteFlash(false);
    EXPECT_EQ(SB_palette, 0);
    EXPECT_EQ(curpane, nullptr);
}

TEST_F(FlashTest, OutsideALevelTheTintIsCleared)
{
    players[0].damage_count = 30;
    SB_PaletteFlash(false);
    EXPECT_EQ(SB_palette, 5);
    gamestate = GS_INTERMISSION;
    // The damage counter is still 30; the game state alone clears the tint.
    SB_PaletteFlash(false);
    EXPECT_EQ(SB_palette, 0);
    EXPECT_EQ(curpane, nullptr);

    // A demo warp updates the tint but leaves the pane alone.
    gamestate = GS_LEVEL;
    demowarp = 3;
    SB_PaletteFlash(false);
    EXPECT_EQ(SB_palette, 5);
    // Still null from the intermission call, though the tint is back at 5.
    EXPECT_EQ(curpane, nullptr);
    demowarp = 0;
}

TEST_F(FlashTest, UnknownPaletteIsFatal)
{
    // The call runs in a child process, so its exit does not end the test program; both the exit
    // code and the text on stderr are matched.
    EXPECT_EXIT(I_SetPalette(99), ::testing::ExitedWithCode(255), "Unknown palette: 99!");
}

}  // namespace
