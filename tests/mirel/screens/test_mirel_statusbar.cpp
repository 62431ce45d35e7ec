// The Mirel status bar on the sample pictures: numbers in their places
// (three-digit, low-health red, negative frags), the inventory gems, the key
// bar's five keys, the life chain's steps, the full-screen layout, a pinned
// frame hash of the main bar, the kept copy of the bar and its edge over
// the view, and the missing picture (a warning). Palette colours are set
// to their own index, so every pixel tells which palette index was drawn
// there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "am_map.h"
#include "d_loop.h"
#include "d_player.h"
#include "d_view.h"
#include "g_demo.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_video.h"
#include "mk_widgets.h"
#include "mirel_fixture.h"
#include "p_game.h"
#include "p_mobj.h"
#include "process.h"
#include "r_main.h"
#include "sb_bar.h"
#include "test_args.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

namespace
{

constexpr uint8_t C(int ramp, int step)
{
    return static_cast<uint8_t>(ramp * 16 + step);
}
constexpr int YELLOW = 14, RED = 2;
constexpr pixel_t BACKGROUND = 0xFF0000FFu;  // index 255, never drawn by the sample

class StatusBarTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        // Once per process, also when the tests are repeated: loading the
        // lumps again would free those the bar keeps pictures of.
        static TempDir dir;
        static bool loaded = false;
        if (!loaded)
        {
            SetArgs({"test", "-nogui"});
            LoadMirelWad(MirelSample(), dir.file("sample.wad"));
            loaded = true;
        }
    }
    void SetUp() override
    {
        for (int i = 0; i < 256; ++i)
        {
            pal_color[i] = 0xFF000000u | static_cast<pixel_t>(i);
        }
        vid_truecolor = 1;
        vid_resolution = 1;
        SCREENWIDTH = NONWIDEWIDTH = 320;
        SCREENHEIGHT = 200;
        SCREENAREA = 320 * 200;
        WIDESCREENDELTA = 0;
        V_Init();
        frame.assign(SCREENAREA, BACKGROUND);
        dest_screen = I_VideoBuffer = frame.data();
        players[0] = player_t{};
        body = mobj_t{};
        players[0].mo = &body;
        PlayerClass[0] = PCLASS_FIGHTER;
        consoleplayer = displayplayer = 0;
        deathmatch = 0;
        automapactive = 0;
        inventory = 0;
        inv_ptr = curpos = 0;
        st_colored_stbar = 0;
        dp_screen_size = 10;
        viewheight = 158;
        // The view as no test has set it: tests that draw under a view of
        // the full width set it themselves.
        scaledviewwidth = 0;
        viewwindowx = viewwindowy = 0;
        leveltime = 0;
        SB_Init();
    }
    void TearDown() override
    {
        dest_screen = I_VideoBuffer = nullptr;
        players[0].mo = nullptr;
    }

    void Health(int health)
    {
        players[0].health = body.health = health;
        HealthMarker = health;
    }
    // The fill stands for the frame's other drawers, which mark the rows
    // they write.
    void Draw()
    {
        std::fill(frame.begin(), frame.end(), BACKGROUND);
        V_MarkWritten(V_EVERY_ROW);
        SB_Drawer();
    }
    // True when some pixel of the w x h cell at (x, y) shows index.
    bool Shows(int x, int y, int w, int h, uint8_t index) const
    {
        for (int i = x; i < x + w; ++i)
        {
            for (int j = y; j < y + h; ++j)
            {
                if ((frame[static_cast<size_t>(i) * SCREENHEIGHT + j] & 0xFF) == index)
                {
                    return true;
                }
            }
        }
        return false;
    }
    // Which of the three 8-wide number cells from x show the index.
    std::string Cells(int x, int y, uint8_t index) const
    {
        std::string s;
        for (int k = 0; k < 3; ++k)
        {
            s += Shows(x + 8 * k, y, 8, 10, index) ? '#' : '.';
        }
        return s;
    }

    void CopyMatchesDrawing();

    // The screen row of frame pixel i.
    static int RowOf(size_t i) { return static_cast<int>(i % SCREENHEIGHT); }
    // The bar with a health of 73 under a view of the full width, drawn
    // until its copy is in use (drawn, copy taken, copy used): the frame.
    std::vector<pixel_t> BarUnderFullView()
    {
        scaledviewwidth = SCREENWIDTH;
        viewwindowx = viewwindowy = 0;
        Health(73);
        SB_Ticker();
        for (int i = 0; i < 3; ++i)
        {
            Draw();
        }
        return frame;
    }
    // The renderer draws every view row in colour, without marking.
    void DrawView(pixel_t colour)
    {
        for (size_t i = 0; i < frame.size(); ++i)
        {
            frame[i] = RowOf(i) < viewheight ? colour : frame[i];
        }
    }
    // With a bar picture that reaches up past the background: whether it
    // shows above the background's top row (134), whether the view's bands
    // are refused the copy, and whether the bar then shows over the view.
    std::string TallPictureOutcome()
    {
        const std::vector<pixel_t> drawn = BarUnderFullView();
        bool above = false;
        for (size_t i = 0; i < frame.size(); ++i)
        {
            above = above || (RowOf(i) < 134 && drawn[i] != BACKGROUND);
        }
        constexpr pixel_t VIEW = 0xFF345678u;
        DrawView(VIEW);
        const bool refused = !SB_PrepareViewPutBack(true);
        SB_Drawer();
        const bool over = frame == BarOverView(drawn, VIEW);
        return "above " + std::to_string(above) + " refused " + std::to_string(refused) + " bar over the view " +
               std::to_string(over);
    }
    // The bar drawn over such a view: its pixels, and the view's colour in
    // the view's rows where it has none.
    std::vector<pixel_t> BarOverView(const std::vector<pixel_t> &drawn, pixel_t colour) const
    {
        std::vector<pixel_t> want = drawn;
        for (size_t i = 0; i < want.size(); ++i)
        {
            want[i] = RowOf(i) < viewheight && drawn[i] == BACKGROUND ? colour : drawn[i];
        }
        return want;
    }

    std::vector<pixel_t> frame;
    mobj_t body;
};

TEST_F(StatusBarTest, HealthDigitsAndLowHealthRed)
{
    const struct
    {
        int health;
        const char *yellow;
        const char *red;
    } cases[] = {
        {100, "###", "..."}, {50, ".##", "..."}, {25, ".##", "..."},
        {24, "...", ".##"},  {5, "...", "..#"},  {0, "...", "..#"},
    };
    for (const auto &c : cases)
    {
        Health(c.health);
        Draw();
        EXPECT_EQ(Cells(40, 176, C(YELLOW, 2)), c.yellow) << c.health;
        EXPECT_EQ(Cells(40, 176, C(RED, 2)), c.red) << c.health;
    }
}

TEST_F(StatusBarTest, NegativeFragsShowTheMinusBeforeTheDigits)
{
    deathmatch = 1;
    SB_Init();
    const struct
    {
        int frags;
        const char *cells;
    } cases[] = {{-5, ".##"}, {-45, "###"}, {-150, "###"}, {7, "..#"}, {250, "###"}};
    for (const auto &c : cases)
    {
        players[0].frags[1] = c.frags;
        Draw();
        EXPECT_EQ(Cells(40, 176, C(YELLOW, 2)), c.cells) << c.frags;
    }
}

TEST_F(StatusBarTest, InventoryGemsAndKeyBar)
{
    players[0].inventory_slots = 9;
    for (int i = 0; i < 9; ++i)
    {
        players[0].inventory[i] = {i + 1, i + 1};
    }
    inventory = 1;
    const struct
    {
        int ptr, pos;
        bool left, right;
    } cases[] = {{2, 2, false, true}, {8, 6, true, false}, {3, 2, true, true}, {4, 1, true, false}};
    for (const auto &c : cases)
    {
        inv_ptr = c.ptr;
        curpos = c.pos;
        Draw();
        EXPECT_EQ(Shows(42, 163, 6, 10, C(RED, 3)), c.left) << c.ptr;
        EXPECT_EQ(Shows(269, 163, 6, 10, C(RED, 3)), c.right) << c.ptr;
        // The selection box sits over slot curpos.
        EXPECT_TRUE(Shows(50 + 31 * c.pos, 163, 1, 28, C(YELLOW, 1))) << c.ptr;
    }

    // The key bar: at most five keys, 20 apart from x 46.
    inventory = 0;
    automapactive = 1;
    players[0].keys = 0x7F;
    Draw();
    int shown = 0;
    for (int x = 46; x < 46 + 20 * 7; x += 20)
    {
        bool key = false;
        for (int step = 2; step < 10; ++step)
        {
            key = key || Shows(x, 164, 16, 20, C(13, step));
        }
        shown += key ? 1 : 0;
    }
    EXPECT_EQ(shown, 5);
    automapactive = 0;
}

// The count under the selected slot shows whole: every pixel a count draws
// under another slot it draws under the selected one too, over the
// selection box's corner.
TEST_F(StatusBarTest, SelectedSlotShowsItsWholeCount)
{
    players[0].inventory_slots = 7;
    inventory = 1;
    inv_ptr = curpos = 2;
    const auto frame_with_counts = [this](int count) {
        for (int i = 0; i < 7; ++i)
        {
            players[0].inventory[i] = {i + 1, count};
        }
        Draw();
        return frame;
    };
    const std::vector<pixel_t> bare = frame_with_counts(1);
    const std::vector<pixel_t> counted = frame_with_counts(8);
    const auto at = [](int x, int y) { return static_cast<size_t>(x) * SCREENHEIGHT + static_cast<size_t>(y); };
    const int selected = 50 + 31 * 2, other = 50 + 31 * 4;
    int digit_pixels = 0;
    for (int dx = 0; dx < 31; ++dx)
    {
        for (int y = 180; y < 200; ++y)
        {
            if (counted[at(other + dx, y)] != bare[at(other + dx, y)])
            {
                ++digit_pixels;
                EXPECT_EQ(counted[at(selected + dx, y)], counted[at(other + dx, y)]) << dx << ", " << y;
            }
        }
    }
    EXPECT_GT(digit_pixels, 0);
}

TEST_F(StatusBarTest, LifeChainStepsAndReachesTheHealth)
{
    HealthMarker = 0;
    players[0].health = body.health = 100;
    std::vector<int> marks;
    for (int t = 0; t < 40 && HealthMarker != 100; ++t)
    {
        SB_Ticker();
        EXPECT_LE(HealthMarker - PrevHealthMarker, 6);
        marks.push_back(HealthMarker);
    }
    EXPECT_EQ(HealthMarker, 100);
    body.health = 97;
    SB_Ticker();
    EXPECT_EQ(HealthMarker, 99);
    SB_Ticker();
    SB_Ticker();
    EXPECT_EQ(HealthMarker, 97);
}

TEST_F(StatusBarTest, LifeChainSlidesBetweenTicsAtAnUncappedFrameRate)
{
    Health(60);
    // The chain's rows (the health digits above show the marker itself).
    auto chain = [&]() {
        std::vector<pixel_t> rows;
        for (int x = 0; x < SCREENWIDTH; ++x)
        {
            for (int y = 193 * vid_resolution; y < SCREENHEIGHT; ++y)
            {
                rows.push_back(frame[static_cast<size_t>(x) * SCREENHEIGHT + y]);
            }
        }
        return rows;
    };
    auto frame_at = [&](int marker) {
        HealthMarker = PrevHealthMarker = marker;
        Draw();
        return chain();
    };
    const std::vector<pixel_t> at70 = frame_at(70);
    const std::vector<pixel_t> at100 = frame_at(100);
    ASSERT_NE(at70, at100);

    // Half a tic from 40 toward 100 while the level clock runs: 70.
    PrevHealthMarker = 40;
    HealthMarker = 100;
    vid_uncapped_fps = 1;
    oldleveltime = 5;
    realleveltime = 6;
    fractionaltic = FRACUNIT / 2;
    Draw();
    EXPECT_EQ(chain(), at70);
    // Capped, or with the clock stopped: the marker itself.
    vid_uncapped_fps = 0;
    Draw();
    EXPECT_EQ(chain(), at100);
    vid_uncapped_fps = 1;
    oldleveltime = 6;
    Draw();
    EXPECT_EQ(chain(), at100);
    vid_uncapped_fps = 0;
    oldleveltime = realleveltime = 0;
    fractionaltic = 0;
}

TEST_F(StatusBarTest, MainBarFrameHash)
{
    Health(73);
    players[0].mana[0] = 120;
    players[0].mana[1] = 12;
    players[0].ready_weapon = 1;
    players[0].pieces = 5;
    players[0].armor_points[0] = 25 * FRACUNIT;
    players[0].inventory_slots = 1;
    players[0].inventory[0] = {3, 4};
    players[0].ready_artifact = 3;
    SB_Ticker();
    Draw();
    EXPECT_EQ(Cells(40, 176, C(YELLOW, 2)), ".##");
    uint64_t hash = 1469598103934665603ull;
    for (pixel_t p : frame)
    {
        hash = (hash ^ p) * 1099511628211ull;
    }
    // Recorded after looking at the frame: LIFE 73, mana 120 and 12 with the
    // first vial part full, the third artifact (the urn's drawn icon) with
    // its count 4, the first and third weapon pieces, armour class 8, the
    // gem at 167 on the chain.
    EXPECT_EQ(hash, 16561976420100553075ull);
}

// A bar that repeats is put in from a kept copy: the copy shows what the
// drawing shows, leaves the pixels no picture covers as they were, and
// gives way as soon as a value changes. The copy is taken on one thread
// for a small screen and in bands of columns for a large one (forced here).
TEST_F(StatusBarTest, RepeatedBarComesFromItsCopy)
{
    const int saved_min = v_band_min_pixels;
    for (const int min_pixels : {saved_min, 0})
    {
        v_band_min_pixels = min_pixels;
        SCOPED_TRACE(min_pixels == 0 ? "in bands" : "on one thread");
        SB_state = -1;  // the copy of the last pass is forgotten
        CopyMatchesDrawing();
    }
    v_band_min_pixels = saved_min;
}

void StatusBarTest::CopyMatchesDrawing()
{
    Health(73);
    SB_Ticker();
    Draw();
    const std::vector<pixel_t> drawn = frame;
    for (int i = 0; i < 3; ++i)  // drawn, copy taken, copy used
    {
        Draw();
        EXPECT_TRUE(frame == drawn) << "frame " << i;
    }

    constexpr pixel_t OTHER = 0xFF00FF00u;
    std::fill(frame.begin(), frame.end(), OTHER);
    V_MarkWritten(V_EVERY_ROW);
    SB_Drawer();
    size_t wrong = 0;
    for (size_t i = 0; i < frame.size(); ++i)
    {
        wrong += frame[i] != (drawn[i] == BACKGROUND ? OTHER : drawn[i]) ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0u);

    Health(40);
    Draw();
    const std::vector<pixel_t> changed = frame;
    EXPECT_TRUE(Cells(40, 176, C(YELLOW, 2)) == ".##" && changed != drawn);
    Draw();
    Draw();
    EXPECT_TRUE(frame == changed);
}

// Below the view the screen keeps the copy from frame to frame: what a
// drawer wrote there (and marked) is put right, and so is anything over the
// view's rows, where the renderer draws without marking; an unmarked write
// below the view is a fault of its writer (left alone, or fatal in checking
// builds).
TEST_F(StatusBarTest, RowsBelowTheViewKeepTheCopyUntilMarked)
{
    Health(73);
    SB_Ticker();
    for (int i = 0; i < 3; ++i)  // drawn, copy taken, copy used
    {
        Draw();
    }
    const std::vector<pixel_t> drawn = frame;
    const auto at = [](int x, int y) { return static_cast<size_t>(x) * SCREENHEIGHT + y; };
    // Pixels the bar sets: the copy must show them again.
    const auto repaired = [&] {
        size_t wrong = 0;
        for (size_t i = 0; i < frame.size(); ++i)
        {
            wrong += drawn[i] != BACKGROUND && frame[i] != drawn[i] ? 1 : 0;
        }
        return wrong == 0;
    };
    ASSERT_NE(drawn[at(100, 190)], BACKGROUND);
    constexpr pixel_t MARK = 0xFF123456u;

    const patch_t *chain = V_CachePatchName("ARTIBOX", PU_CACHE);
    const struct
    {
        const char *writer;
        void (*draw)();
    } writers[] = {
        {"box", [] { V_DrawFilledBox(60, 170, 200, 25, MARK); }},
        {"shade", [] { V_ShadeRect(0, 150, SCREENWIDTH, 50, 64); }},
        {"picture", [] { V_DrawPatch(40, 185, V_CachePatchName("ARTIBOX", PU_CACHE)); }},
        {"copy", [] { V_CopyRect(0, 0, I_VideoBuffer, 320, 40, 0, 160); }},
        {"own pixels, marked",
         [] {
             I_VideoBuffer[static_cast<size_t>(100) * SCREENHEIGHT + 190] = MARK;
             V_MarkWritten(191);
         }},
    };
    ASSERT_NE(chain, nullptr);
    for (const auto &w : writers)
    {
        w.draw();
        EXPECT_FALSE(repaired()) << w.writer;
        SB_Drawer();
        EXPECT_TRUE(repaired()) << w.writer;
    }

    // Over the view's rows the screen is compared whatever was marked.
    size_t over_view = 0;
    for (size_t i = 0; i < frame.size() && over_view == 0; ++i)
    {
        over_view = drawn[i] != BACKGROUND && static_cast<int>(i % SCREENHEIGHT) < viewheight ? i : 0;
    }
    ASSERT_NE(over_view, 0u);
    frame[over_view] = MARK;
    SB_Drawer();
    EXPECT_EQ(frame[over_view], drawn[over_view]);

#ifdef NDEBUG
    frame[at(100, 190)] = MARK;
    SB_Drawer();
    EXPECT_EQ(frame[at(100, 190)], MARK);
#else
    EXPECT_DEATH(
        {
            frame[at(100, 190)] = MARK;
            SB_Drawer();
        },
        "changed without being marked");
#endif
}

// The renderer may put the bar's edge back over the view in its own bands
// right after drawing the view; the bar then leaves the view's rows as they
// are. A put-back is prepared for one view only, and refused once the view
// or the palette changed since the copy was shown.
TEST_F(StatusBarTest, EdgeOverTheViewPutBackByTheViewsBands)
{
    const std::vector<pixel_t> drawn = BarUnderFullView();
    constexpr pixel_t VIEW = 0xFF345678u;
    constexpr pixel_t MARK = 0xFF123456u;
    size_t edge = 0;
    for (size_t i = 0; i < frame.size() && edge == 0; ++i)
    {
        edge = drawn[i] != BACKGROUND && RowOf(i) < viewheight ? i : 0;
    }
    ASSERT_NE(edge, 0u);
    const auto view = [&] { DrawView(VIEW); };
    const std::vector<pixel_t> want = BarOverView(drawn, VIEW);

    view();
    ASSERT_TRUE(SB_PrepareViewPutBack(true));
    SB_PutBackOverView(0, 99);
    SB_PutBackOverView(100, SCREENWIDTH - 1);
    EXPECT_EQ(frame[edge], drawn[edge]);
    SB_Drawer();
    EXPECT_TRUE(frame == want);

    // Not wanted, or wanted and then not done (the next view prepares
    // anew): the bar puts its edge back itself.
    for (const bool first : {false, true})
    {
        view();
        EXPECT_EQ(SB_PrepareViewPutBack(first), first);
        if (first)
        {
            EXPECT_FALSE(SB_PrepareViewPutBack(false));
        }
        SB_Drawer();
        EXPECT_TRUE(frame == want) << first;
    }

    // A bar that changes after the put-back sets every pixel put back
    // again: the frame is the one drawn without the put-back.
    view();
    EXPECT_FALSE(SB_PrepareViewPutBack(false));
    Health(40);
    SB_Drawer();
    const std::vector<pixel_t> changed = frame;
    Health(73);
    for (int i = 0; i < 3; ++i)
    {
        Draw();
    }
    view();
    ASSERT_TRUE(SB_PrepareViewPutBack(true));
    SB_PutBackOverView(0, SCREENWIDTH - 1);
    Health(40);
    SB_Drawer();
    EXPECT_TRUE(frame == changed);
    Health(73);
    for (int i = 0; i < 3; ++i)
    {
        Draw();
    }

    // Another view height or palette since the copy was shown: refused.
    viewheight -= 8;
    EXPECT_FALSE(SB_PrepareViewPutBack(true));
    viewheight += 8;
    pal_color[1] ^= 1;
    EXPECT_FALSE(SB_PrepareViewPutBack(true));
    pal_color[1] ^= 1;
    EXPECT_TRUE(SB_PrepareViewPutBack(true));
    SB_PutBackOverView(0, SCREENWIDTH - 1);

    // After a put-back the bar trusts the view's rows: an unmarked write
    // there is left alone (fatal in checking builds).
#ifdef NDEBUG
    frame[edge] = MARK;
    SB_Drawer();
    EXPECT_EQ(frame[edge], MARK);
#else
    EXPECT_DEATH(
        {
            frame[edge] = MARK;
            SB_Drawer();
        },
        "changed without being marked");
#endif
}

// A picture of the bar reaching up out of it, over view rows that the
// background leaves alone: the view's bands may not put the bar's copy
// back (a bar drawn without that picture would not set those rows again),
// so the bar puts back its own pixels over the view itself.
TEST_F(StatusBarTest, CopyReachingPastTheBackgroundIsNotPutBackByTheView)
{
    const TempDir dir;
    const WadWriter sample = MirelSample();
    std::string armour;
    for (const WadWriter::lump_t &lump : sample.lumps())
    {
        armour = lump.name == "ARMCLS" ? lump.data : armour;
    }
    ASSERT_GE(armour.size(), 8u);
    // The top offset (bytes 6 and 7) raised by 60 rows: from row 118 down.
    const int top = static_cast<int16_t>(static_cast<uint8_t>(armour[6]) | static_cast<uint8_t>(armour[7]) << 8) + 60;
    armour[6] = static_cast<char>(top & 0xFF);
    armour[7] = static_cast<char>((top >> 8) & 0xFF);
    const std::string pwad = WadWriter().Add("ARMCLS", armour).Write(dir.file("tall.wad"));
    // Added in a child process, as a file of its own after the sample (the
    // bar keeps the pictures it has, and the tests after this one draw the
    // sample's); the child ends without exit's clean-up, which would
    // remove this process's temporary folders.
    EXPECT_EXIT(
        {
            if (W_AddFile(pwad.c_str()) != nullptr)
            {
                W_GenerateHashTable();
                SB_Init();
                fprintf(stderr, "%s\n", TallPictureOutcome().c_str());
            }
            fflush(nullptr);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "above 1 refused 1 bar over the view 1");
}

TEST_F(StatusBarTest, FullScreenLayoutDrawsBigNumbersOverTheView)
{
    viewheight = SCREENHEIGHT;
    dp_screen_size = 11;
    Health(87);
    Draw();
    // No bar frame; font-B digits of 87 in the tens and ones cells only.
    EXPECT_FALSE(Shows(0, 199, 320, 1, C(5, 9)));
    EXPECT_FALSE(Shows(0, 175, 11, 16, C(10, 2)));
    EXPECT_TRUE(Shows(11, 175, 12, 16, C(10, 2)));
    EXPECT_TRUE(Shows(23, 175, 12, 16, C(10, 2)));
    EXPECT_EQ(SB_state, -1);
    dp_screen_size = 13;
    Draw();
    EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](pixel_t p) { return p == BACKGROUND; }));
}

// The open inventory replaces the armour and the ready artifact of the
// full-screen HUD, not the mana at the right.
TEST_F(StatusBarTest, FullScreenInventoryKeepsTheMana)
{
    viewheight = SCREENHEIGHT;
    dp_screen_size = 11;
    Health(60);
    players[0].ready_weapon = 3;
    players[0].mana[0] = 150;
    players[0].mana[1] = 42;
    const auto mana_area = [this] {
        return std::vector<pixel_t>(frame.begin() + 270 * SCREENHEIGHT, frame.end());
    };
    Draw();
    const std::vector<pixel_t> closed = mana_area();
    ASSERT_FALSE(std::all_of(closed.begin(), closed.end(), [](pixel_t p) { return p == BACKGROUND; }));
    inventory = 1;
    Draw();
    EXPECT_EQ(mana_area(), closed);
}

// The power icons make room for a demo timer only while one is shown:
// the setting alone, with no demo, leaves them in place.
TEST_F(StatusBarTest, PowerIconsMoveOnlyForAShownDemoTimer)
{
    viewheight = SCREENHEIGHT;
    dp_screen_size = 11;
    players[0].powers[pw_invulnerability] = 500;
    const auto icons = [this](int timer, int playback) {
        demo_timer = timer;
        demoplayback = playback;
        Draw();
        demo_timer = demoplayback = 0;
        return frame;
    };
    const std::vector<pixel_t> plain = icons(0, 0);
    EXPECT_EQ(icons(3, 0), plain);
    EXPECT_EQ(icons(2, 1), plain);  // a recording timer during playback
    EXPECT_NE(icons(1, 1), plain);
}

// On a wide frame with a full-width view the side strips of the bar's band
// carry the view's bottom bevel on their first row, like the view above
// the bar; a narrower view leaves the flat there.
TEST_F(StatusBarTest, WideStripsCarryTheBevel)
{
    SCREENWIDTH = 384;
    WIDESCREENDELTA = 32;
    SCREENAREA = SCREENWIDTH * SCREENHEIGHT;
    V_Init();
    frame.assign(SCREENAREA, BACKGROUND);
    dest_screen = I_VideoBuffer = frame.data();
    const auto strip_row = [this](int width) {
        scaledviewwidth = width;
        SB_state = -1;
        Draw();
        std::vector<pixel_t> row;
        for (int x = 0; x < WIDESCREENDELTA; ++x)
            row.push_back(frame[static_cast<size_t>(x) * SCREENHEIGHT + 161]);
        for (int x = SCREENWIDTH - WIDESCREENDELTA; x < SCREENWIDTH; ++x)
            row.push_back(frame[static_cast<size_t>(x) * SCREENHEIGHT + 161]);
        return row;
    };
    const std::vector<pixel_t> flat = strip_row(320);
    const std::vector<pixel_t> bevel = strip_row(SCREENWIDTH);
    // The flat tiles every 64 columns: the left strip's row repeats in
    // the right one unless something was drawn over it.
    EXPECT_NE(bevel, flat);
    V_DrawPatch(-WIDESCREENDELTA, 0, V_CachePatchName("bordb", PU_CACHE));
    EXPECT_EQ(bevel[0], frame[0]);  // the bevel's own first pixel
    scaledviewwidth = 0;
}

// Data without a bar picture goes on without it, naming it once.
TEST_F(StatusBarTest, MissingPictureIsAWarning)
{
    const TempDir dir;
    // In a child process, as above.
    EXPECT_EXIT(
        {
            LoadMirelWad(MirelSample({"QXBAR"}), dir.file("noqxbar.wad"));
            SB_Init();
            fflush(nullptr);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "no lump QXBAR");
}

// Each digit of a run is looked up by its own name: data whose last "IN1"
// (a solid block) lies away from the run after "IN0" shows that block for
// the ones of 51 while the tens 5 stays the run's own picture, and a
// damaged "IN2" later in the data leaves the ones of 52 blank after a
// warning naming it, without ending the program.
TEST_F(StatusBarTest, DigitsAreLookedUpByTheirOwnNames)
{
    const TempDir dir;
    constexpr uint8_t BLOCK = C(12, 8);
    std::string damaged = MakeSolidPatch(8, 10, BLOCK);
    damaged.resize(damaged.size() - 6);
    // In a child process, as above.
    EXPECT_EXIT(
        {
            WadWriter wad = MirelSample();
            wad.Add("IN1", MakeSolidPatch(8, 10, BLOCK)).Add("IN2", damaged);
            LoadMirelWad(wad, dir.file("digits.wad"));
            SB_Init();
            Health(51);
            Draw();
            const bool ones_from_block = Cells(40, 176, BLOCK) == "..#";
            const bool tens_from_run = Cells(40, 176, C(YELLOW, 2)) == ".#.";
            Health(52);
            Draw();
            const bool ones_left_out = Cells(40, 176, C(YELLOW, 2)) == ".#." && Cells(40, 176, BLOCK) == "...";
            fprintf(stderr, "block %d run %d left out %d\n", ones_from_block, tens_from_run, ones_left_out);
            fflush(nullptr);
            _exit(ones_from_block && tens_from_run && ones_left_out ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "lump IN2 of .*digits.wad is not a valid picture");
}

}  // namespace
