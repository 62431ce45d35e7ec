// Screen wipes: the melt's column offsets from a fixed seed of the cosmetic
// generator and their steps, the crossfade's blend and the fizzle's
// thresholds, the number of passes each wipe takes on a clock that moves
// one tic per reading (with the menus drawn over every pass), the
// interpolated melt of an uncapped frame rate, and the settings that do
// not wipe at all.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "d_display.h"
#include "d_loop.h"
#include "f_wipe.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_timer.h"
#include "m_random.h"
#include "screen_fixture.h"

namespace
{

// A clock that moves one tic every time it is read: reading k gives the
// first whole millisecond of tic k.
constexpr uint64_t NS = 1000000000;
constexpr uint64_t BASE = 5 * NS;
uint64_t readings;

uint64_t OneTicPerReading()
{
    const uint64_t ms = (readings * 1000 + TICRATE - 1) / TICRATE;
    ++readings;
    return BASE + ms * 1000000;
}
uint64_t Frequency()
{
    return NS;
}
uint32_t Ticks()
{
    return static_cast<uint32_t>(readings);
}
constexpr timer_source_t fake_clock = {OneTicPerReading, Frequency, Ticks};

int presents;
int overlays;
void CountPresent()
{
    ++presents;
}
void CountOverlay()
{
    ++overlays;
}

// Old screen: palette index 10 everywhere; new screen: index 200, except
// where it is drawn otherwise.
constexpr pixel_t OLD = 0xff0a0a0au;
constexpr pixel_t NEW = 0xffc8c8c8u;

class WipeTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vid_uncapped_fps = 0;
        vid_truecolor = 1;
        vid_screenwipe = 1;
        mk_rand_seed = 1;
        wipegamestate = GS_LEVEL;
        readings = 0;
        I_SetTimerSource(&fake_clock);
        presents = overlays = 0;
    }

    void TearDown() override
    {
        I_SetTimerSource(nullptr);
        vid_screenwipe = 1;
        vid_truecolor = 0;
        wipegamestate = GS_DEMOSCREEN;
    }

    // Captures the old screen, draws the new one and runs the wipe;
    // returns the passes it took.
    int Wipe(ScreenBuffer &screen, pixel_t new_colour = NEW)
    {
        screen.Clear(OLD);
        EXPECT_TRUE(wipe_CaptureStart(GS_INTERMISSION));
        screen.Clear(new_colour);
        presents = overlays = 0;
        wipe_RunLoop(CountOverlay, CountPresent);
        EXPECT_EQ(overlays, presents);
        return presents;
    }
};

TEST_F(WipeTest, MeltColumnsWaitUpTo15StepsAndNeighboursDifferByOne)
{
    ScreenBuffer screen;
    screen.Clear(OLD);
    wipe_EnsureBuffers();
    std::fill(wipe_scr_start, wipe_scr_start + SCREENAREA, OLD);
    wipe_scr = I_VideoBuffer;
    wipe_initMelt();
    ASSERT_EQ(wipe_columns, 160);  // columns of two pixels at 320 wide
    const std::vector<int> first(wipe_y, wipe_y + 12);
    EXPECT_EQ(first, (std::vector<int>{-4, -5, -4, -5, -6, -5, -6, -7, -6, -5, -4, -3}));
    for (int i = 0; i < wipe_columns; ++i)
    {
        EXPECT_GE(wipe_y[i], -15) << i;
        EXPECT_LE(wipe_y[i], 0) << i;
        EXPECT_EQ(wipe_y_prev[i], wipe_y[i]);
        if (i > 0)
        {
            EXPECT_LE(std::abs(wipe_y[i] - wipe_y[i - 1]), 1) << i;
        }
    }
    // One draw of the cosmetic generator per column.
    uint32_t seed = 1;
    for (int i = 0; i < 160; ++i)
    {
        seed = seed * 214013u + 2531011u;
    }
    EXPECT_EQ(mk_rand_seed, seed);

    // Wider and sharper screens keep columns of two 320-space pixels.
    ScreenBuffer wide(2, true);
    wipe_EnsureBuffers();
    wipe_scr = I_VideoBuffer;
    wipe_initMelt();
    EXPECT_EQ(wipe_columns, SCREENWIDTH / 4);
}

TEST_F(WipeTest, MeltColumnsDoubleThenSlideEightOrSixteenLinesATic)
{
    for (int kind : {1, 2})
    {
        vid_screenwipe = kind;
        ScreenBuffer screen;
        wipe_EnsureBuffers();
        wipe_scr = I_VideoBuffer;
        wipe_initMelt();
        wipe_y[0] = 0;
        wipe_y[1] = -2;
        wipe_y[2] = 199;
        std::vector<int> path;
        for (int step = 0; step < 7; ++step)
        {
            EXPECT_FALSE(wipe_doMelt(1));
            path.push_back(wipe_y[0]);
        }
        const int slide = 8 * kind;
        EXPECT_EQ(path, (std::vector<int>{1, 3, 7, 15, 31, 31 + slide, 31 + 2 * slide}));
        EXPECT_EQ(wipe_y[1], 31);  // two steps of waiting, then 0, 1, 3, 7, 15, 31
        EXPECT_EQ(wipe_y[2], 200);
        // Several tics in one pass take as many steps; the previous offsets
        // are those before the last one.
        EXPECT_FALSE(wipe_doMelt(2));
        EXPECT_EQ(wipe_y[0], 31 + 4 * slide);
        EXPECT_EQ(wipe_y_prev[0], 31 + 3 * slide);
        // No tic: no step.
        EXPECT_FALSE(wipe_doMelt(0));
        EXPECT_EQ(wipe_y[0], 31 + 4 * slide);
    }
}

TEST_F(WipeTest, AMeltingColumnShowsTheOldScreenShiftedDown)
{
    ScreenBuffer screen(2);
    wipe_EnsureBuffers();
    std::fill(wipe_scr_start, wipe_scr_start + SCREENAREA, OLD);
    std::fill(wipe_scr_end, wipe_scr_end + SCREENAREA, NEW);
    wipe_scr = I_VideoBuffer;
    wipe_initMelt();
    wipe_y[0] = 49;  // one step to 57: 57% of half the height down
    wipe_y[1] = -5;
    wipe_y[2] = 199;
    EXPECT_FALSE(wipe_doMelt(1));
    const int d = (SCREENHEIGHT / 2) * 57 / 100;
    for (int x : {0, 3})  // column 0 covers four pixels at this resolution
    {
        EXPECT_EQ(screen.frame[static_cast<size_t>(x) * SCREENHEIGHT + d - 1], NEW);
        EXPECT_EQ(screen.frame[static_cast<size_t>(x) * SCREENHEIGHT + d], OLD);
    }
    EXPECT_EQ(screen.frame[4u * SCREENHEIGHT], OLD);       // still waiting
    EXPECT_EQ(screen.frame[8u * SCREENHEIGHT + 399], NEW);  // gone
}

TEST_F(WipeTest, MeltColumnsStartWherePixelRangesRoundDown)
{
    // 201 pixels wide: 100 columns of 2.01 pixels. Column 50 covers pixel
    // columns 100 and 101 (from 50 * 201 / 100 to 51 * 201 / 100 - 1).
    ScreenBuffer screen(1);
    SCREENWIDTH = 201;
    SCREENAREA = SCREENWIDTH * SCREENHEIGHT;
    screen.frame.assign(static_cast<size_t>(SCREENAREA), 0);
    I_VideoBuffer = screen.frame.data();
    wipe_EnsureBuffers();
    std::fill(wipe_scr_start, wipe_scr_start + SCREENAREA, OLD);
    std::fill(wipe_scr_end, wipe_scr_end + SCREENAREA, NEW);
    wipe_scr = I_VideoBuffer;
    wipe_initMelt();
    ASSERT_EQ(wipe_columns, 100);
    std::fill(wipe_y, wipe_y + wipe_columns, -5);
    wipe_y[50] = 199;  // gone after one step
    EXPECT_FALSE(wipe_doMelt(1));
    for (auto [x, colour] : {std::pair{99, OLD}, {100, NEW}, {101, NEW}, {102, OLD}})
    {
        EXPECT_EQ(screen.frame[static_cast<size_t>(x) * SCREENHEIGHT], colour) << x;
    }
}

TEST_F(WipeTest, UncappedMeltDrawsBetweenTics)
{
    vid_uncapped_fps = 1;
    ScreenBuffer screen;
    wipe_EnsureBuffers();
    std::fill(wipe_scr_start, wipe_scr_start + SCREENAREA, OLD);
    std::fill(wipe_scr_end, wipe_scr_end + SCREENAREA, NEW);
    wipe_scr = I_VideoBuffer;
    wipe_initMelt();
    wipe_y_prev[0] = 20;
    wipe_y[0] = 60;
    fractionaltic = FRACUNIT / 2;  // halfway: offset 40
    EXPECT_FALSE(wipe_doMelt(0));
    EXPECT_EQ(screen.frame[39], NEW);
    EXPECT_EQ(screen.frame[40], OLD);
    vid_uncapped_fps = 0;
}

TEST_F(WipeTest, EachWipeTakesItsPassesWithTheMenusOverEvery)
{
    ScreenBuffer screen;
    vid_screenwipe = 1;
    EXPECT_EQ(Wipe(screen), 35);
    EXPECT_EQ(screen.frame[0], NEW);
    vid_screenwipe = 2;
    mk_rand_seed = 1;
    EXPECT_EQ(Wipe(screen), 24);
    vid_screenwipe = 3;
    EXPECT_EQ(Wipe(screen), 32);
    EXPECT_EQ(screen.frame[0], NEW);
    EXPECT_EQ(Wipe(screen, OLD), 1);  // nothing to fade
    vid_screenwipe = 4;
    EXPECT_EQ(Wipe(screen), 32);
    for (pixel_t p : screen.frame)
    {
        ASSERT_EQ(p, NEW);
    }
    EXPECT_EQ(wipe_go, 0);
}

TEST_F(WipeTest, CrossfadeBlendsTheOldScreenOverTheNew)
{
    for (int truecolor : {1, 0})
    {
        vid_truecolor = truecolor;
        ScreenBuffer screen;
        I_InitPALTransMaps();
        wipe_EnsureBuffers();
        std::fill(wipe_scr_start, wipe_scr_start + SCREENAREA, 0xff000000u | 200u << 16);  // red
        std::fill(wipe_scr_end, wipe_scr_end + SCREENAREA, 0xff000000u | 200u);            // blue
        wipe_scr_end[5] = wipe_scr_start[5];
        wipe_scr = I_VideoBuffer;
        wipe_initCrossfade();
        EXPECT_FALSE(wipe_doCrossfade(1));
        // Opacity of the old screen 248, then 240.
        const pixel_t blend = 0xff000000u | ((200u * 248) >> 8) << 16 | ((200u * 7) >> 8);
        if (truecolor)
        {
            EXPECT_EQ(screen.frame[0], blend);
        }
        else
        {
            // Palette mode: the grey palette's entry nearest in 5 bits a channel.
            EXPECT_EQ(screen.frame[0] & 0xff000000u, 0xff000000u);
            EXPECT_EQ((screen.frame[0] >> 16) & 0xff, screen.frame[0] & 0xff);
        }
        EXPECT_EQ(screen.frame[5], wipe_scr_start[5]);
        EXPECT_FALSE(wipe_doCrossfade(1));
        if (truecolor)
        {
            EXPECT_EQ(screen.frame[0], 0xff000000u | ((200u * 240) >> 8) << 16 | ((200u * 15) >> 8));
        }
    }
}

TEST_F(WipeTest, FizzleSwitchesSquaresByTheirThresholds)
{
    ScreenBuffer screen(3);
    wipe_EnsureBuffers();
    std::fill(wipe_scr_start, wipe_scr_start + SCREENAREA, OLD);
    std::fill(wipe_scr_end, wipe_scr_end + SCREENAREA, NEW);
    wipe_scr = I_VideoBuffer;
    wipe_initFizzle();
    // One threshold for each 3 x 3 square.
    const size_t h = static_cast<size_t>(SCREENHEIGHT);
    for (size_t x = 0; x < 3; ++x)
    {
        for (size_t y = 0; y < 3; ++y)
        {
            EXPECT_EQ(wipe_y[x * h + y], wipe_y[0]);
        }
    }
    EXPECT_NE(wipe_y[3 * h], wipe_y[0]);
    EXPECT_EQ(wipe_y[0], static_cast<int>((1u * 214013u + 2531011u) >> 17) % 256);

    EXPECT_FALSE(wipe_doFizzle(1));
    for (size_t i = 0; i < static_cast<size_t>(SCREENAREA); ++i)
    {
        ASSERT_EQ(screen.frame[i], wipe_y[i] <= 8 ? NEW : OLD) << i;
    }
    for (int pass = 2; pass < 32; ++pass)
    {
        EXPECT_FALSE(wipe_doFizzle(1));
    }
    EXPECT_TRUE(wipe_doFizzle(1));
    EXPECT_EQ(fade_counter, 256);
}

TEST_F(WipeTest, OnlyAChangedStateWithAWipeChosenIsWiped)
{
    ScreenBuffer screen;
    struct case_t
    {
        int setting;
        int state;
        bool wiped;
    } cases[] = {
        {1, GS_INTERMISSION, true}, {4, GS_FINALE, true}, {1, GS_LEVEL, false},
        {0, GS_INTERMISSION, false}, {-1, GS_INTERMISSION, false}, {9, GS_INTERMISSION, false},
        {5, GS_INTERMISSION, false},
    };
    for (const case_t &c : cases)
    {
        vid_screenwipe = c.setting;
        EXPECT_EQ(wipe_CaptureStart(c.state), c.wiped) << c.setting << " " << c.state;
    }
    // A forced wipe: the finale asks for one within its own state.
    vid_screenwipe = 1;
    wipegamestate = -1;
    EXPECT_TRUE(wipe_CaptureStart(GS_FINALE));
}

TEST_F(WipeTest, ASettingSwitchedOffDuringTheWipeEndsItOnTheNewFrame)
{
    ScreenBuffer screen;
    screen.Clear(OLD);
    ASSERT_TRUE(wipe_CaptureStart(GS_INTERMISSION));
    screen.Clear(NEW);
    vid_screenwipe = 0;
    wipe_RunLoop(CountOverlay, CountPresent);
    EXPECT_EQ(presents, 1);
    EXPECT_EQ(screen.frame[100], NEW);
}

}  // namespace
