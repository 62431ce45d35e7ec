// Mirel frame display on a frame buffer of the test's own, with the sample
// data's pictures: the title pages with the advisory note on the first
// page only, the pause sign's place in single-player and network games,
// the save preview averaged from the view window (and left invalid for an
// empty window), the first level frame that draws no view, and the wipe
// that fades the old frame into the new one and ends on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "d_display.h"
#include "d_loop.h"
#include "d_net.h"
#include "g_demo.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_video.h"
#include "mirel_fixture.h"
#include "mk_widgets.h"
#include "mn_menu.h"
#include "process.h"
#include "r_main.h"
#include "test_args.h"
#include "v_video.h"
#include "w_wad.h"

namespace
{

constexpr pixel_t kBackground = 0xff010203;

class MirelDisplay : public ::testing::Test
{
  protected:
    TempDir dir;
    std::vector<pixel_t> buffer;
    std::vector<uint8_t> lookup;

    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        LoadMirelWad(MirelSample(), dir.file("sample.wad"));
        for (int i = 0; i < 256; ++i)
        {
            pal_color[i] = 0xff000000u | static_cast<pixel_t>(i) << 16 | static_cast<pixel_t>(i);
        }
        vid_resolution = 1;
        SCREENWIDTH = NONWIDEWIDTH = 320;
        SCREENHEIGHT = 200;
        SCREENAREA = SCREENWIDTH * SCREENHEIGHT;
        WIDESCREENDELTA = 0;
        buffer.assign(static_cast<size_t>(SCREENAREA), kBackground);
        I_VideoBuffer = buffer.data();
        dest_screen = I_VideoBuffer;
        V_Init();
        initialized = 0;
        nodrawers = 0;
        setsizeneeded = 0;
        vid_uncapped_fps = 0;
        vid_screenwipe = 0;
        widget_enable = 0;
        xhair_draw = 0;
        dp_screen_size = 13;  // no status display: the bar needs its start-up
        singletics = 1;
        paused = 0;
        netgame = 0;
        MenuActive = askforquit = 0;
        gamestate = GS_DEMOSCREEN;
        wipegamestate = GS_DEMOSCREEN;
        SavePreviewCache = {};
        // Colour lookup of the preview: the red channel's top five bits.
        lookup.assign(32768, 0);
        for (size_t i = 0; i < lookup.size(); ++i)
        {
            lookup[i] = static_cast<uint8_t>(i >> 10);
        }
        rgb_to_pal = lookup.data();
    }

    void TearDown() override
    {
        rgb_to_pal = nullptr;
        I_VideoBuffer = nullptr;
        dest_screen = nullptr;
        pagename = "TITLE";
    }

    pixel_t At(int x, int y) const
    {
        return buffer[static_cast<size_t>(x) * SCREENHEIGHT + y];
    }

    // The frame drawn by one D_Display call from a cleared buffer.
    std::vector<pixel_t> Frame()
    {
        std::fill(buffer.begin(), buffer.end(), kBackground);
        D_Display();
        return buffer;
    }

    static int Differences(const std::vector<pixel_t> &a, const std::vector<pixel_t> &b)
    {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
        {
            n += a[i] != b[i];
        }
        return n;
    }
};

TEST_F(MirelDisplay, TitlePagesAndTheAdvisoryNote)
{
    pagename = "CREDIT";
    demosequence = 3;
    const std::vector<pixel_t> credit = Frame();
    EXPECT_EQ(std::count(credit.begin(), credit.end(), kBackground), 0);  // the whole screen

    pagename = "TITLE";
    demosequence = 0;
    const std::vector<pixel_t> title = Frame();
    demosequence = 1;
    const std::vector<pixel_t> first = Frame();
    // The note sits at (4, 160) and nowhere else.
    int inside = 0;
    for (int x = 0; x < 320; ++x)
    {
        for (int y = 0; y < 200; ++y)
        {
            const size_t i = static_cast<size_t>(x) * 200 + y;
            if (first[i] != title[i])
            {
                EXPECT_GE(x, 4);
                EXPECT_GE(y, 160);
                ++inside;
            }
        }
    }
    EXPECT_GT(inside, 0);
}

TEST_F(MirelDisplay, PauseSignPlace)
{
    pagename = "CREDIT";
    demosequence = 3;
    const std::vector<pixel_t> plain = Frame();
    paused = 1;
    viewwindowy = 40;
    auto first_row = [&](const std::vector<pixel_t> &frame) {
        for (int y = 0; y < 200; ++y)
        {
            for (int x = 0; x < 320; ++x)
            {
                const size_t i = static_cast<size_t>(x) * 200 + y;
                if (frame[i] != plain[i])
                {
                    return y;
                }
            }
        }
        return -1;
    };
    EXPECT_EQ(first_row(Frame()), 40 + 5);
    netgame = 1;
    EXPECT_EQ(first_row(Frame()), 70);
}

TEST_F(MirelDisplay, SavePreviewAveragesTheViewWindow)
{
    gamestate = GS_LEVEL;
    wipegamestate = GS_LEVEL;
    gametic = 5;
    viewwindowx = 16;
    viewwindowy = 8;
    scaledviewwidth = 288;
    viewheight = 144;
    // The view shows red rising to the right in steps of four columns, the
    // odd columns of each step 32 redder.
    for (int x = 0; x < 320; ++x)
    {
        const int red = ((x & ~3) + (x & 1) * 32) & 0xff;
        for (int y = 0; y < 200; ++y)
        {
            buffer[static_cast<size_t>(x) * 200 + y] = 0xff000000u | static_cast<pixel_t>(red) << 16;
        }
    }
    SavePreviewCache.capture = 1;
    D_Display();
    EXPECT_EQ(SavePreviewCache.capture, 0);
    EXPECT_EQ(SavePreviewCache.valid, 1);
    // Each preview pixel is the average of its step's four columns.
    for (int c : {0, 35, 71})
    {
        const int x = 16 + c * 288 / 72;
        const int red = ((x & 0xff) + 16) >> 3;
        EXPECT_EQ(SavePreviewCache.pixels[c], red) << c;
        EXPECT_EQ(SavePreviewCache.pixels[44 * 72 + c], red) << c;
    }

    viewheight = 0;
    SavePreviewCache.capture = 1;
    D_Display();
    EXPECT_EQ(SavePreviewCache.valid, 0);
    EXPECT_EQ(SavePreviewCache.capture, 0);
}

TEST_F(MirelDisplay, FirstLevelFrameDrawsNoView)
{
    gamestate = GS_LEVEL;
    wipegamestate = GS_LEVEL;
    gametic = 0;
    SavePreviewCache.capture = 1;
    const std::vector<pixel_t> frame = Frame();
    EXPECT_EQ(std::count(frame.begin(), frame.end(), kBackground), SCREENAREA);
    EXPECT_EQ(SavePreviewCache.capture, 1);  // taken by the first real view
}

TEST_F(MirelDisplay, WipeEndsOnTheNewFrame)
{
    pagename = "CREDIT";
    demosequence = 3;
    const std::vector<pixel_t> credit = Frame();
    pagename = "TITLE";
    demosequence = 0;
    const std::vector<pixel_t> title = Frame();
    ASSERT_GT(Differences(title, credit), 0);

    // A forced wipe (-1, as the level loader asks) fades the title that is
    // on screen into the credit page and ends on it.
    vid_screenwipe = 1;
    wipegamestate = -1;
    pagename = "CREDIT";
    demosequence = 3;
    D_Display();
    EXPECT_EQ(wipegamestate, GS_DEMOSCREEN);
    EXPECT_EQ(Differences(buffer, credit), 0);
    // No state change: no wipe, the frame is drawn at once.
    D_Display();
    EXPECT_EQ(Differences(buffer, credit), 0);
    vid_screenwipe = 0;
}

}  // namespace
