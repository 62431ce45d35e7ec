// Drawing of the status bar and the full-screen HUD with pictures of
// distinct colours: where the classic bar and the three layouts put every
// element at screen sizes 10 to 14, in 4:3 and wide screen, at two
// resolutions; the number drawers with their caps and minus sign; the
// colour rules; blinking keys; the restore rectangles and when the bar's
// background is rebuilt; a bar picture wider than 320 and the two-piece bar.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "am_map.h"
#include "ct_chat.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_video.h"
#include "info.h"
#include "m_menu.h"
#include "m_workers.h"
#include "p_setup.h"
#include "play_state.h"
#include "process.h"
#include "r_main.h"
#include "st_draw.h"
#include "st_stuff.h"
#include "test_args.h"
#include "v_pproc.h"
#include "v_trans.h"
#include "v_video.h"
#include "wad_writer.h"

namespace
{

// Colour never yields this value, because its low byte is 0x55 and this one is 0x03. At can
// therefore tell a pixel nobody drew from every test picture.
constexpr pixel_t kBackground = 0xFF010203u;

// Colours of the test pictures (palette indexes); ranges of the fake
// colour translations are 0..CRMAX - 1, below all of them.
constexpr int BAR = 41, ARMS = 42, FLAT = 43, BORDER = 44, FACEBACK = 45;  // +player
// The 42 faces take indexes 50 to 91, so they stay clear of the keys at 100.
constexpr int FACE = 50;      // +face 0..41
constexpr int KEY = 100;      // +key 0..5
constexpr int TALL = 110;     // +digit
constexpr int YELLOW_DIGIT = 120, GREY_DIGIT = 130;
constexpr int PERCENT = 140, MINUS = 141, FONT = 142;
constexpr int ARM1 = 150, ARM2 = 151, CLIP = 152, SHEL = 153, CELL = 154, ROCK = 155,
              BERSERK = 156, WIDE_LEFT = 160, MBARL = 161, MBARR = 162;

// Red rises and green falls with the index, so the 256 results are all different and At can turn a
// pixel back into its index. Colour(41), for example, is 0xFF29D655.
pixel_t Colour(int i)
{
    return 0xFF000000u | static_cast<pixel_t>(i) << 16 | static_cast<pixel_t>(255 - i) << 8 | 0x55u;
}

// Every colour translation maps all indexes to its own range number, so a
// translated pixel tells which range drew it.
uint8_t fake_ranges[CRMAX][256];

// Chooses which lumps StatusWad writes. The defaults give a 320 wide bar picture with a minus
// sign; a test names just the field it changes.
struct wad_options_t
{
    // False leaves out STTMINUS, the one picture the number drawers have to manage without.
    bool minus = true;
    // False writes the pair STMBARL and STMBARR in place of STBAR; stbar_width then has no effect.
    bool stbar = true;
    int stbar_width = 320;
};

// Builds the WAD with one solid colour per picture, or one per family where the pictures need not
// be told apart. A single pixel read back by At then names the picture that drew it. The widths
// matter to the tests, since the expected positions follow from them.
WadWriter StatusWad(const wad_options_t &options)
{
    WadWriter wad;
    wad.Add("PLAYPAL", MakePlaypal()).Add("COLORMAP", MakeColormap());
    AddLevelPictures(wad, {{"WALL", 64, 128}});
    if (options.stbar)
    {
        // A wide bar has its first 40 columns in another colour.
        std::vector<uint8_t> pixels(static_cast<size_t>(options.stbar_width) * 32, BAR);
        for (int y = 0; y < 32; ++y)
        {
            // A 320 wide bar gives a bound of 0 and stays all BAR; a 400 wide one gives 80, cut to
            // 40 columns.
            for (int x = 0; x < options.stbar_width - 320 && x < 40; ++x)
            {
                // Patch pixels are laid out row by row, unlike the frame buffer, which At reads
                // column by column.
                pixels[static_cast<size_t>(y * options.stbar_width + x)] = WIDE_LEFT;
            }
        }
        wad.Add("STBAR", MakePatch(options.stbar_width, 32, pixels));
    }
    else
    {
        wad.Add("STMBARL", MakeSolidPatch(320, 32, MBARL));
        wad.Add("STMBARR", MakeSolidPatch(40, 32, MBARR));
    }
    wad.Add("STARMS", MakeSolidPatch(40, 32, ARMS));
    // Both flats share one index, so the checks beside the bar hold whichever of the two is drawn
    // there.
    wad.Add("GRNROCK", MakeFlat(FLAT)).Add("FLOOR7_2", MakeFlat(FLAT));
    wad.Add("brdr_b", MakeSolidPatch(8, 8, BORDER));
    // Eight characters of a lump name and the terminator; STFKILL4 and STYSNUM9 fill it
    // completely.
    char name[9];
    for (int i = 0; i < 4; ++i)
    {
        snprintf(name, sizeof(name), "STFB%d", i);
        wad.Add(name, MakeSolidPatch(2, 2, static_cast<uint8_t>(FACEBACK + i)));
    }
    int f = 0;
    // Five pain levels of eight faces use f from 0 to 39, and the two single faces below follow as
    // 40 and 41. The order of the formats has to agree with st_faceindex, because the tests expect
    // face index 3 to show as FACE + 3.
    for (int pain = 0; pain < 5; ++pain)
    {
        const char *formats[] = {"STFST%d0", "STFST%d1", "STFST%d2", "STFTR%d0",
                                 "STFTL%d0", "STFOUCH%d", "STFEVL%d", "STFKILL%d"};
        for (const char *format : formats)
        {
            snprintf(name, sizeof(name), format, pain);
            wad.Add(name, MakeSolidPatch(2, 2, static_cast<uint8_t>(FACE + f++)));
        }
    }
    wad.Add("STFGOD0", MakeSolidPatch(2, 2, FACE + 40));
    wad.Add("STFDEAD0", MakeSolidPatch(2, 2, FACE + 41));
    // The tests rely on this order: 0 is the blue card, 3 the blue skull, 4 the yellow skull and 5
    // the red skull.
    for (int i = 0; i < 6; ++i)
    {
        snprintf(name, sizeof(name), "STKEYS%d", i);
        wad.Add(name, MakeSolidPatch(2, 2, static_cast<uint8_t>(KEY + i)));
    }
    // The three digit sets have separate index ranges, so one pixel tells both the value of a
    // digit and whether it is a big, a yellow or a grey one.
    for (int d = 0; d < 10; ++d)
    {
        snprintf(name, sizeof(name), "STTNUM%d", d);
        wad.Add(name, MakeSolidPatch(2, 2, static_cast<uint8_t>(TALL + d)));
        snprintf(name, sizeof(name), "STYSNUM%d", d);
        wad.Add(name, MakeSolidPatch(2, 2, static_cast<uint8_t>(YELLOW_DIGIT + d)));
        snprintf(name, sizeof(name), "STGNUM%d", d);
        wad.Add(name, MakeSolidPatch(2, 2, static_cast<uint8_t>(GREY_DIGIT + d)));
    }
    wad.Add("STTPRCNT", MakeSolidPatch(2, 2, PERCENT));
    if (options.minus)
    {
        wad.Add("STTMINUS", MakeSolidPatch(2, 2, MINUS));
    }
    // All letters are the same block, 4 wide. Label checks can thus find where a text starts and
    // which colour range it has, but not what it says.
    for (int c = 33; c <= 95; ++c)
    {
        snprintf(name, sizeof(name), "STCFN%03d", c);
        wad.Add(name, MakeSolidPatch(4, 2, FONT));
    }
    const std::pair<const char *, int> icons[] = {{"ARM1A0", ARM1}, {"ARM2A0", ARM2},
                                                  {"CLIPA0", CLIP}, {"SHELA0", SHEL},
                                                  {"CELLA0", CELL}, {"ROCKA0", ROCK},
                                                  {"PSTRA0", BERSERK}};
    for (const auto &icon : icons)
    {
        // 4 x 4 with offsets that centring must cancel.
        wad.Add(icon.first, MakeSolidPatch(4, 4, static_cast<uint8_t>(icon.second), 7, -3));
    }
    return wad;
}

// Draws the status bar into a frame buffer owned by the fixture and reads single pixels back. The
// drawing code works on globals, so SetUp gives every setting a known value and TearDown takes the
// borrowed pointers out again. A case usually picks a screen with Screen, changes settings or the
// player, calls Draw and looks at the result through At or Check.
class StatusDraw : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        SetArgs({"test_status_draw", "-nogui"});
        for (int i = 0; i < CRMAX; ++i)
        {
            // Row i holds the number i throughout, so a pixel drawn through translation i comes
            // out as Colour(i) whatever the picture's own index was.
            memset(fake_ranges[i], i, 256);
        }
    }

    void SetUp() override
    {
        SetArgs({"test_status_draw", "-nogui"});
        ResetPlayState();
        for (int i = 0; i < CRMAX; ++i)
        {
            // Has to happen before Load, which points the cr entries at fake_ranges.
            saved_cr_[i] = V_Cr(i);
        }
        Load({});
        vid_truecolor = 1;
        dp_translation = nullptr;
        dp_translucent = 0;
        st_colored_stbar = 0;
        st_negative_health = 0;
        st_blinking_keys = 0;
        st_fullscreen_layout = 0;
        automapactive = 0;
        automap_overlay = 0;
        menuactive = 0;
        setsizeneeded = 0;
        // These settings are globals that outlive a case, so a value left by an earlier case would
        // otherwise change what is drawn here.
        pproc_display_effects = pproc_plyrview_effects = 0;
        gamemode = mode_commercial;
        st_keyorskull[0] = st_keyorskull[1] = st_keyorskull[2] = 0;
        gametic = 100;

        // The player of every case.
        playeringame[0] = 1;
        // The values are picked to be told apart: 123 has three different digits, 7 leaves the
        // armour's higher digits empty, and 0 shells must still show a digit. Of the arms numbers
        // 2 to 7 this player owns 2, 3 and 6.
        player_t &p = players[0];
        p = player_t{};
        p.health = 123;
        p.armor_points = 7;
        p.armor_type = 1;
        p.ready_weapon = wp_pistol;
        p.weapons_owned[wp_fist] = p.weapons_owned[wp_pistol] = 1;
        p.weapons_owned[wp_shotgun] = p.weapons_owned[wp_plasma] = 1;
        p.ammo[am_clip] = 45;
        p.max_ammo[am_clip] = 200;
        p.ammo[am_shell] = 0;
        p.max_ammo[am_shell] = 50;
        p.ammo[am_cell] = 300;
        p.max_ammo[am_cell] = 600;
        p.ammo[am_misl] = 5;
        p.max_ammo[am_misl] = 50;
        p.cards[IT_BLUECARD] = 1;
        p.cards[IT_YELLOWSKULL] = 1;
        st_faceindex = 3;
        // Every case starts at 320x200 in 4:3; those that need another size call Screen again.
        Screen(1, false);
    }

    void TearDown() override
    {
        for (int i = 0; i < CRMAX; ++i)
        {
            cr[i] = saved_cr_[i];
        }
        // buffer_ is destroyed with the fixture after this method, so the globals must not go on
        // pointing into it.
        I_VideoBuffer = nullptr;
        dest_screen = nullptr;
        ResetPlayState();
    }

    // Puts a fresh WAD in place and initialises the chat and status bar data from it. Tests call
    // it a second time to swap pictures, and then call Screen again.
    void Load(const wad_options_t &options)
    {
        ASSERT_TRUE(LoadTestWad(StatusWad(options), dir_.file("status.wad")));
        ::testing::internal::CaptureStdout();
        // The output of both calls is captured and dropped to keep the test log readable.
        CT_Init();
        ST_Init();
        ::testing::internal::GetCapturedStdout();
        // Loading the data builds the real palette and translations.
        for (int i = 0; i < CRMAX; ++i)
        {
            // Must follow ST_Init, or the real translations would replace the fake ones and a
            // translated pixel would no longer name its range.
            cr[i] = fake_ranges[i];
        }
        for (int i = 0; i < 256; ++i)
        {
            // Makes the palette the exact inverse of the search in At.
            pal_color[i] = Colour(i);
        }
    }

    // r x (320 or 16:9-wide) frame of background; the view fills the width.
    void Screen(int r, bool wide)
    {
        // Sets the screen globals by hand for scale r. They depend on each other, so the order
        // counts: the area needs width and height, and the delta needs both widths.
        vid_resolution = r;
        NONWIDEWIDTH = 320 * r;
        SCREENWIDTH = wide ? 426 * r : 320 * r;
        SCREENHEIGHT = 200 * r;
        SCREENAREA = SCREENWIDTH * SCREENHEIGHT;
        // The margin on each side in unscaled columns. Wide at r 2 gives (852 - 640) / 2 / 2 = 53,
        // the same as at r 1, while 4:3 gives 0.
        WIDESCREENDELTA = ((SCREENWIDTH - NONWIDEWIDTH) / r) / 2;
        scaledviewwidth = SCREENWIDTH;
        // A larger size can move the vector's storage, so the two screen pointers are taken only
        // after this.
        buffer_.assign(static_cast<size_t>(SCREENAREA), kBackground);
        I_VideoBuffer = buffer_.data();
        dest_screen = I_VideoBuffer;
        V_Init();
        // Fits the restore rectangles to the new size.
        // RestoreRectanglesFollowResolutionAndWideScreen leaves this step out once on purpose.
        ST_InitElementsBackground();
    }

    // Wipes the frame between the cases of one test, so that a pixel from the case before cannot
    // pass for a new one.
    void Clear()
    {
        // The size stays the same, so the storage does not move and I_VideoBuffer remains valid.
        buffer_.assign(buffer_.size(), kBackground);
        // The bar may keep what it drew in rows that nobody marked. Without this call the next
        // Draw could take the wiped rows for an intact bar.
        V_MarkWritten(V_EVERY_ROW);
    }

    // Palette index of the pixel at (x, y) of the 320x200 space (x counted
    // in the 4:3 area), -1 for the background, -2 for anything else.
    int At(int x, int y) const
    {
        const int r = vid_resolution;
        // Only the top left pixel of each r by r block is read. A negative x reaches the wide
        // screen margin: with a delta of 53, x -53 is column 0.
        const int sx = (x + WIDESCREENDELTA) * r;
        const int sy = y * r;
        if (sx < 0 || sx >= SCREENWIDTH || sy < 0 || sy >= SCREENHEIGHT)
        {
            // Outside the frame: a value of its own, so that a wrong coordinate matches neither
            // the background nor a picture.
            return -3;
        }
        // The frame is stored column by column. In 4:3 at r 1, the point (1, 199) is element 1 *
        // 200 + 199 = 399.
        const pixel_t pixel = buffer_[static_cast<size_t>(sx) * SCREENHEIGHT + sy];
        if (pixel == kBackground)
        {
            return -1;
        }
        for (int i = 0; i < 256; ++i)
        {
            if (pixel == Colour(i))
            {
                return i;
            }
        }
        // Neither background nor a pure palette colour, which is what blending leaves behind.
        return -2;
    }

    // Draws a frame with a new tic.
    void Draw()
    {
        // The counter has to move first, because within the same tic ST_DrawStatusBar draws
        // nothing unless setsizeneeded is set.
        ++gametic;
        ST_DrawStatusBar();
    }

    // One expected pixel in the coordinates of At. The index is a picture's colour, a
    // translation's range number, or one of At's negative results.
    struct spot_t
    {
        int x, y, index;
        const char *what;
    };

    // Uses EXPECT, so one run reports every misplaced element rather than only the first.
    void Check(const std::vector<spot_t> &spots, const std::string &where)
    {
        for (const spot_t &s : spots)
        {
            EXPECT_EQ(At(s.x, s.y), s.index) << where << ": " << s.what << " at " << s.x << "," << s.y;
        }
    }

    // Shared by all cases of the suite; each Load uses the same file name in it.
    static TempDir dir_;
    std::vector<pixel_t> buffer_;
    uint8_t *saved_cr_[CRMAX];
};

TempDir StatusDraw::dir_;

// ---- The classic bar ----

TEST_F(StatusDraw, ClassicBarPutsEveryElementInItsPlace)
{
    for (int r : {1, 2})
    {
        for (bool wide : {false, true})
        {
            Screen(r, wide);
            dp_screen_size = 10;
            // The bar's background belongs to the previous size, so it is requested anew for each
            // screen.
            st_fullupdate = 1;
            Draw();
            const std::string where = "r " + std::to_string(r) + (wide ? " wide" : " 4:3");
            // Big digits are 14 columns apart and small ones 4. Health 123 therefore stands at 48,
            // 62 and 76 with its percent sign at 90, and bullets 45 at 280 and 284.
            Check({
                      {16, 171, TALL + 4, "ammo tens"},
                      {30, 171, TALL + 5, "ammo units"},
                      {2, 171, BAR, "no ammo hundreds"},
                      {48, 171, TALL + 1, "health hundreds"},
                      {62, 171, TALL + 2, "health tens"},
                      {76, 171, TALL + 3, "health units"},
                      {90, 171, PERCENT, "health percent"},
                      {111, 172, YELLOW_DIGIT + 2, "arms 2 owned"},
                      {123, 172, YELLOW_DIGIT + 3, "arms 3 owned"},
                      {135, 172, GREY_DIGIT + 4, "arms 4 not owned"},
                      {111, 182, GREY_DIGIT + 5, "arms 5"},
                      {123, 182, YELLOW_DIGIT + 6, "arms 6"},
                      {135, 182, GREY_DIGIT + 7, "arms 7"},
                      {104, 168, ARMS, "arms panel"},
                      {143, 168, FACE + 3, "face"},
                      {239, 171, KEY + 0, "blue card"},
                      {239, 181, KEY + 4, "yellow skull"},
                      {239, 191, BAR, "no red key"},
                      {207, 171, TALL + 7, "armour units"},
                      {221, 171, PERCENT, "armour percent"},
                      {280, 173, YELLOW_DIGIT + 4, "bullets tens"},
                      {284, 173, YELLOW_DIGIT + 5, "bullets units"},
                      {302, 173, YELLOW_DIGIT + 2, "bullet maximum hundreds"},
                      {314, 173, BAR, "nothing past the maximum"},
                      {284, 179, YELLOW_DIGIT + 0, "no shells"},
                      {276, 185, YELLOW_DIGIT + 3, "cells hundreds"},
                      {284, 191, YELLOW_DIGIT + 5, "rockets"},
                      {1, 199, BAR, "bar background"},
                      {1, 167, -1, "nothing above the bar"},
                  },
                  where);
            if (wide)
            {
                // With a delta of 53 these points are the first and the last column of the 426
                // wide frame.
                Check({{-WIDESCREENDELTA, 169, BORDER, "border over the side"},
                       {-WIDESCREENDELTA, 190, FLAT, "flat beside the bar"},
                       {319 + WIDESCREENDELTA, 190, FLAT, "flat on the right"}},
                      where);
            }
        }
    }
}

TEST_F(StatusDraw, ClassicBarAppearsWhereTheScreenSizeAndAutomapSayIt)
{
    // Size 10 has the bar, larger sizes lose it, and a full automap brings it back. An overlay
    // automap does not, which is why the two kinds are listed apart.
    const struct
    {
        int size;
        int automap;  // 0 closed, 1 full, 2 overlay
        bool bar;     // the classic bar's picture shows
    } cases[] = {
        {10, 0, true}, {11, 0, false}, {14, 0, false}, {15, 0, false}, {16, 0, false},
        {11, 1, true}, {15, 1, true},  {12, 2, false}, {15, 2, false},
    };
    for (const auto &c : cases)
    {
        // Otherwise the bar from a case that shows it would still be in the frame for a case that
        // must not.
        Clear();
        dp_screen_size = c.size;
        automapactive = c.automap != 0;
        automap_overlay = c.automap == 2;
        st_fullupdate = 1;
        Draw();
        EXPECT_EQ(At(1, 199) == BAR, c.bar) << "size " << c.size << " automap " << c.automap;
    }
}

TEST_F(StatusDraw, BackgroundIsRestoredByRectanglesAndRebuiltOnlyOnRequest)
{
    dp_screen_size = 10;
    st_fullupdate = 1;
    Draw();
    // Makes sure the spot holds the bar to begin with; without that the checks below would prove
    // nothing.
    ASSERT_EQ(At(46, 171), BAR);

    // Something draws over the bar (and marks the rows, as every drawer
    // does): the next tic restores only the element rectangles (x 46 lies
    // between the ammunition and health fields).
    auto scribble = [this] {
        for (int x = 0; x < 320; ++x)
        {
            buffer_[static_cast<size_t>(x + WIDESCREENDELTA) * SCREENHEIGHT + 171] = Colour(7);
        }
        // The mark is the row after the last one written, here 172 for row 171.
        V_MarkWritten(172);
    };
    scribble();
    Draw();
    EXPECT_EQ(At(46, 171), 7) << "outside every rectangle";
    EXPECT_EQ(At(2, 171), BAR) << "inside the ammunition rectangle";

    // No new tic: nothing is drawn, unless a view-size change is pending.
    scribble();
    // Called directly rather than through Draw, so that gametic stays the same and the scribble is
    // left alone.
    ST_DrawStatusBar();
    EXPECT_EQ(At(2, 171), 7);
    // A pending view-size change makes the bar draw even without a new tic.
    setsizeneeded = 1;
    ST_DrawStatusBar();
    EXPECT_EQ(At(2, 171), BAR);
    setsizeneeded = 0;

    // A rebuild request restores everything.
    scribble();
    st_fullupdate = 1;
    Draw();
    EXPECT_EQ(At(46, 171), BAR);
    // The drawer takes the request back itself, so one request gives one rebuild.
    EXPECT_EQ(st_fullupdate, 0);
}

// A new tic with the same elements may keep the bar it finds; a changed
// element, or a picture drawn over an element since, is drawn again. At 6x
// the bar is compared with its snapshot in bands on several threads.
TEST_F(StatusDraw, NewTicsShowChangedElementsAndRepairOverdrawnOnes)
{
    // The thread count is a global the fixture does not reset, so the test keeps it and puts it
    // back at the end.
    const int threads = vid_render_threads;
    for (const int r : {1, 6})
    {
        SCOPED_TRACE(r);
        Screen(r, false);
        vid_render_threads = r == 1 ? 1 : 8;
        players[0].ammo[am_clip] = 45;
        dp_screen_size = 10;
        st_fullupdate = 1;
        Draw();
        ASSERT_EQ(At(284, 173), YELLOW_DIGIT + 5) << "clip ammunition 45, ones digit";
        // Changes just the one pixel of a scaled block that At reads. With mark false it leaves
        // out the call every proper drawer makes, to show what the bar then does.
        const auto poke = [this, r](int x, int y, int index, bool mark = true) {
            buffer_[static_cast<size_t>((x + WIDESCREENDELTA) * r) * SCREENHEIGHT + y * r] = Colour(index);
            if (mark)
            {
                V_MarkWritten(static_cast<int64_t>(y + 1) * r);
            }
        };
        for (int tic = 0; tic < 2; ++tic)
        {
            Draw();
            EXPECT_EQ(At(284, 173), YELLOW_DIGIT + 5) << "unchanged, tic " << tic;
        }

        // Only the last digit differs from 45, so the units digit alone has to be redrawn.
        players[0].ammo[am_clip] = 46;
        Draw();
        EXPECT_EQ(At(284, 173), YELLOW_DIGIT + 6) << "changed value";

        poke(284, 173, 7);
        Draw();
        EXPECT_EQ(At(284, 173), YELLOW_DIGIT + 6) << "overdrawn digit";
        poke(2, 171, 7);
        Draw();
        EXPECT_EQ(At(2, 171), BAR) << "overdrawn background inside a rectangle";
        EXPECT_EQ(At(284, 173), YELLOW_DIGIT + 6);

        // Rows below the view that nothing marked are not even read again:
        // an unmarked write is its writer's fault (kept, or fatal in
        // checking builds). Over the view's rows nothing is kept.
#ifdef NDEBUG
        poke(284, 173, 7, false);
        Draw();
        EXPECT_EQ(At(284, 173), 7) << "unmarked";
#else
        // The statement runs in a child process, so neither its write nor its Draw touches this
        // process's frame.
        EXPECT_DEATH(
            {
                poke(284, 173, 7, false);
                Draw();
            },
            "without its rows being marked");
#endif
        const int view = viewheight;
        // With the view reaching down over the bar, nothing there may be kept, and so even an
        // unmarked write has to be repaired.
        viewheight = SCREENHEIGHT;
        poke(284, 173, 7, false);
        Draw();
        EXPECT_EQ(At(284, 173), YELLOW_DIGIT + 6) << "under a view as tall as the screen";
        viewheight = view;
    }
    vid_render_threads = threads;
}

TEST_F(StatusDraw, RestoreRectanglesFollowResolutionAndWideScreen)
{
    Screen(2, true);
    const int r = 2;
    const int d = WIDESCREENDELTA;
    // In each row the last value is the second plus the bar's top row, 168, all times r. The first
    // eight sit in the centred 320 columns, offset by d. The ninth is offset by 2 * d and ends at
    // 2 * 53 + 304 + 16 = 426, the right edge of the wide screen.
    const st_element_bg_t expected[ST_NUMELEMENTS_BG] = {
        {r * d, 2 * r, 45 * r, 20 * r, 170 * r},
        {r * (d + 48), 2 * r, 57 * r, 20 * r, 170 * r},
        {r * (d + 105), 2 * r, 37 * r, 20 * r, 170 * r},
        {r * (d + 142), 0, 37 * r, 32 * r, 168 * r},
        {r * (d + 179), 2 * r, 56 * r, 20 * r, 170 * r},
        {r * (d + 236), 0, 13 * r, 32 * r, 168 * r},
        {r * (d + 272), 5 * r, 16 * r, 24 * r, 173 * r},
        {r * (d + 298), 5 * r, 16 * r, 24 * r, 173 * r},
        {r * (2 * d + 304), 17 * r, 16 * r, 16 * r, 185 * r},
    };
    for (int i = 0; i < ST_NUMELEMENTS_BG; ++i)
    {
        EXPECT_EQ(memcmp(&st_elements_bg[i], &expected[i], sizeof(expected[i])), 0) << i;
    }

    // A frame buffer bigger than any the bar has seen, before the
    // rectangles are fitted again: the backing screen follows the frame.
    dp_screen_size = 10;
    st_fullupdate = 1;
    Draw();
    // Sets up the larger screen without Screen, because that would fit the rectangles again. No
    // st_fullupdate follows either, so the bar has to notice the new frame by itself.
    vid_resolution = 6;
    NONWIDEWIDTH = 320 * 6;
    SCREENWIDTH = 5120;
    SCREENHEIGHT = 1200;
    SCREENAREA = SCREENWIDTH * SCREENHEIGHT;
    // 5120 - 1920 is 3200; divided by 6 and then by 2 in whole numbers this gives 266, which puts
    // x -266 in column 0.
    WIDESCREENDELTA = ((SCREENWIDTH - NONWIDEWIDTH) / 6) / 2;
    scaledviewwidth = SCREENWIDTH;
    buffer_.assign(static_cast<size_t>(SCREENAREA), kBackground);
    I_VideoBuffer = buffer_.data();
    dest_screen = I_VideoBuffer;
    V_Init();
    Draw();
    EXPECT_EQ(At(1, 199), BAR);
    EXPECT_EQ(At(-WIDESCREENDELTA, 199), FLAT);
}

TEST_F(StatusDraw, WideBarPictureIsCentredAndTheTwoPieceBarIsUsedWithoutIt)
{
    // Centring 400 columns on 320 pushes (400 - 320) / 2 = 40 off each side, exactly the WIDE_LEFT
    // ones. Were the picture drawn from its left edge, x 0 would show WIDE_LEFT.
    Load({.stbar_width = 400});
    Screen(1, false);
    dp_screen_size = 10;
    st_fullupdate = 1;
    Draw();
    EXPECT_EQ(At(0, 199), BAR) << "its first 40 columns lie left of the screen";

    Load({.stbar = false});
    Screen(1, false);
    // The right piece is looked for in deathmatch, where it covers the left piece at x 105.
    deathmatch = 1;
    st_fullupdate = 1;
    Draw();
    EXPECT_EQ(At(0, 199), MBARL);
    EXPECT_EQ(At(105, 199), MBARR);
    deathmatch = 0;
}

// ---- Full-screen layouts ----

TEST_F(StatusDraw, OriginalLayoutSpreadsToTheEdgesAtSizes13And14)
{
    for (int size : {11, 12, 13, 14})
    {
        Screen(1, true);
        dp_screen_size = size;
        Draw();
        // Elements move out by the full margin, 53 columns here, at sizes 13 and 14: those of the
        // left half to the left, those of the right half to the right.
        const int o = size >= 13 ? WIDESCREENDELTA : 0;
        const bool face = size == 11 || size == 13;
        Check({
                  {48 - o, 171, TALL + 1, "health"},
                  {30 - o, 171, TALL + 5, "ammo"},
                  {207 + o, 171, TALL + 7, "armour"},
                  {239 + o, 171, KEY + 0, "keys"},
                  {284 + o, 173, YELLOW_DIGIT + 5, "bullets"},
                  {111 - o, 172, YELLOW_DIGIT + 2, "arms"},
                  {143, 168, face ? FACE + 3 : -1, "face stays centred"},
                  {143, 170, face ? FACEBACK + 1 : -1, "face background"},
                  {1, 199, -1, "no bar picture"},
              },
              "size " + std::to_string(size));
    }
}

TEST_F(StatusDraw, RemasterLayoutIconsAndLeftAlignedNumbers)
{
    for (int size : {11, 12, 13, 14})
    {
        Screen(1, true);
        dp_screen_size = size;
        st_fullscreen_layout = 1;
        Draw();
        const int o = size >= 13 ? WIDESCREENDELTA : 0;
        // Sizes 12 and 14 have no percent sign, so everything after the health number moves left
        // by 14, the width of one big digit.
        const int c = size == 12 || size == 14 ? 14 : 0;
        const bool face = size == 11 || size == 13;
        Check({
                  {-o, 168, face ? FACE + 3 : -1, "face"},
                  {39 - o, 176, TALL + 1, "health hundreds"},
                  {53 - o, 176, TALL + 2, "health tens"},
                  {67 - o, 176, TALL + 3, "health units"},
                  {81 - o, 176, c == 0 ? PERCENT : -1, "health percent"},
                  {113 - o - c, 181, ARM1, "armour icon centred"},
                  {142 - o - c, 176, TALL + 7, "armour"},
                  {156 - o - c, 176, c == 0 ? PERCENT : -1, "armour percent"},
                  {292 + o, 182, CLIP, "ammo icon centred"},
                  {255 + o, 176, TALL + 4, "ready ammo tens"},
                  {269 + o, 176, TALL + 5, "ready ammo units"},
                  {240 + o, 193, face ? YELLOW_DIGIT + 2 : -1, "weapon 2"},
                  {256 + o, 193, face ? GREY_DIGIT + 4 : -1, "weapon 4"},
                  {272 + o, 193, face ? YELLOW_DIGIT + 6 : -1, "weapon 6"},
                  {308 + o, 171, KEY + 0, "blue card"},
                  {308 + o, 181, KEY + 4, "yellow skull"},
              },
              "size " + std::to_string(size));
    }

    // Fists with a berserk pack: its icon instead of the ammunition.
    Clear();
    // The Remaster layout is still set from the loop; size 11 means no offset and a visible face.
    dp_screen_size = 11;
    players[0].ready_weapon = wp_fist;
    players[0].powers[PW_STRENGTH] = 1;
    players[0].armor_type = 2;
    Draw();
    EXPECT_EQ(At(259, 180), BERSERK);
    EXPECT_EQ(At(292, 182), -1);
    EXPECT_EQ(At(113, 181), ARM2);
}

TEST_F(StatusDraw, Zarn64LayoutCentresNumbersUnderLabels)
{
    Screen(1, true);
    dp_screen_size = 13;
    st_fullscreen_layout = 2;
    Draw();
    const int o = WIDESCREENDELTA;
    // A label is centred by its width at 4 columns a letter: HEALTH is 24 wide and starts 12
    // before its centre at 44, ARMOR is 20 wide and starts 10 before 275. Labels are drawn through
    // a translation, so the range number is expected and not FONT.
    Check({
              {44 - 12 - o, 171, CR_LIGHTGRAY_DARK, "HEALTH label"},
              {24 - o, 180, TALL + 1, "health hundreds"},
              {52 - o, 180, TALL + 3, "health units"},
              {78 - o, 184, KEY + 0, "blue card"},
              {88 - o, 184, KEY + 4, "yellow skull"},
              {145, 180, TALL + 4, "ammo stays centred"},
              {159, 180, TALL + 5, "ammo units"},
              {221 + o, 181, YELLOW_DIGIT + 2, "weapon 2"},
              {239 + o, 181, GREY_DIGIT + 4, "weapon 4"},
              {230 + o, 189, YELLOW_DIGIT + 6, "weapon 6"},
              {275 - 10 + o, 171, CR_LIGHTGRAY_DARK, "ARMOR label"},
              {267 + o, 180, TALL + 7, "armour"},
          },
          "size 13");

    // Sizes 12 and 14 draw it half translucent.
    Clear();
    dp_screen_size = 14;
    Draw();
    EXPECT_EQ(At(52 - o, 180), -2) << "blended with the background";
    // The drawer must switch translucency off again, or whatever is drawn next would be blended
    // too.
    EXPECT_EQ(dp_translucent, 0);

    // Deathmatch: frags under their label instead of the weapons.
    Clear();
    dp_screen_size = 13;
    deathmatch = 1;
    players[0].frags[1] = 12;
    Draw();
    EXPECT_EQ(At(223 - 10 + o, 171), CR_LIGHTGRAY_DARK);
    // Two digits centred on x start at x - 8 + 10, so the 1 of 12 is at 209 before the margin is
    // added.
    EXPECT_EQ(At(207 - 8 + 10 + o, 180), TALL + 1);
    EXPECT_EQ(At(221 + o, 181), -1);
    deathmatch = 0;
}

// ---- Number drawers ----

TEST_F(StatusDraw, NumberDrawersCapAndPlaceTheirDigits)
{
    // A digit or sign expected dx columns from 100, the x given to every drawer; index -1 means
    // that place stays empty.
    struct glyph_t
    {
        int dx;
        int index;
    };
    struct number_case_t
    {
        const char *what;
        // The drawers take different arguments. Lambdas without captures turn into this one
        // pointer type, so a single loop can run them all.
        void (*draw)(int value);
        int value;
        std::vector<glyph_t> glyphs;
    };
    // The big number has fixed places at -4, 10 and 24 and fills them from the right. Its minus
    // stands 8 columns before a single digit (24 - 8 = 16) and 9 before two (10 - 9 = 1). That
    // leaves two digits for a negative value, hence the cap at -99. The percent drawer starts at
    // the given x, and the centred one shifts with the number of digits.
    const number_case_t cases[] = {
        {"big 5", [](int v) { ST_DrawBigNumber(v, 100, 20, nullptr); }, 5, {{24, TALL + 5}, {10, -1}}},
        {"big 1000 caps at 999", [](int v) { ST_DrawBigNumber(v, 100, 20, nullptr); }, 1000,
         {{-4, TALL + 9}, {10, TALL + 9}, {24, TALL + 9}}},
        {"big -5", [](int v) { ST_DrawBigNumber(v, 100, 20, nullptr); }, -5, {{16, MINUS}, {24, TALL + 5}}},
        {"big -150 caps at -99", [](int v) { ST_DrawBigNumber(v, 100, 20, nullptr); }, -150,
         {{1, MINUS}, {10, TALL + 9}, {24, TALL + 9}, {-4, -1}}},
        {"small 45", [](int v) { ST_DrawSmallNumberY(v, 100, 20); }, 45,
         {{0, YELLOW_DIGIT + 4}, {4, YELLOW_DIGIT + 5}, {-4, -1}}},
        {"small 1234 caps at 999", [](int v) { ST_DrawSmallNumberY(v, 100, 20); }, 1234,
         {{-4, YELLOW_DIGIT + 9}, {0, YELLOW_DIGIT + 9}, {4, YELLOW_DIGIT + 9}}},
        {"small negative shows 0", [](int v) { ST_DrawSmallNumberY(v, 100, 20); }, -3,
         {{4, YELLOW_DIGIT + 0}, {0, -1}}},
        {"percent -5", [](int v) { ST_DrawBigNumberWithPercent(v, 100, nullptr); }, -5,
         {{0, MINUS}, {14, TALL + 5}, {28, PERCENT}}},
        {"percent 1234", [](int v) { ST_DrawBigNumberWithPercent(v, 100, nullptr); }, 1234,
         {{0, TALL + 9}, {14, TALL + 9}, {28, TALL + 9}, {42, PERCENT}}},
        {"percent 45", [](int v) { ST_DrawBigNumberWithPercent(v, 100, nullptr); }, 45,
         {{0, TALL + 4}, {14, TALL + 5}, {28, PERCENT}}},
        {"centred 5", [](int v) { ST_DrawBigNumberCentered(v, 100, nullptr); }, 5, {{8, TALL + 5}}},
        {"centred 45", [](int v) { ST_DrawBigNumberCentered(v, 100, nullptr); }, 45,
         {{2, TALL + 4}, {16, TALL + 5}}},
        {"centred 123", [](int v) { ST_DrawBigNumberCentered(v, 100, nullptr); }, 123,
         {{-4, TALL + 1}, {10, TALL + 2}, {24, TALL + 3}}},
        {"centred -5", [](int v) { ST_DrawBigNumberCentered(v, 100, nullptr); }, -5,
         {{4, MINUS}, {12, TALL + 5}}},
        {"centred -450", [](int v) { ST_DrawBigNumberCentered(v, 100, nullptr); }, -450,
         {{-3, MINUS}, {6, TALL + 9}, {20, TALL + 9}}},
    };
    dp_screen_size = 11;
    for (const number_case_t &c : cases)
    {
        Clear();
        c.draw(c.value);
        // The percent and centred drawers take no y and use rows 176 and 180. The row is chosen by
        // how the case's name begins, so a renamed case may be checked on the wrong row.
        const int y = std::string(c.what).rfind("percent", 0) == 0   ? 176
                      : std::string(c.what).rfind("centred", 0) == 0 ? 180
                                                                      : 20;
        for (const glyph_t &g : c.glyphs)
        {
            EXPECT_EQ(At(100 + g.dx, y), g.index) << c.what << " at +" << g.dx;
        }
        // Each drawer must leave no translation set for the next one.
        EXPECT_EQ(dp_translation, nullptr);
    }

    // Sizes 12 and 14 drop the percent sign.
    Clear();
    dp_screen_size = 12;
    ST_DrawBigNumberWithPercent(45, 100, nullptr);
    // 128 is where the sign of 45 stands at size 11: two digits of 14 after x 100.
    EXPECT_EQ(At(128, 176), -1);
}

TEST_F(StatusDraw, WithoutAMinusPictureNoSignIsDrawn)
{
    Load({.minus = false});
    Screen(1, false);
    ST_DrawBigNumber(-5, 100, 20, nullptr);
    // 116 is the place of the minus in the "big -5" case above; the digit at 124 does not move
    // when the sign is missing.
    EXPECT_EQ(At(116, 20), -1);
    EXPECT_EQ(At(124, 20), TALL + 5);

    // Negative health needs the sign: without it the 0 shows.
    Clear();
    dp_screen_size = 11;
    st_negative_health = 1;
    players[0].health = 0;
    // Health stays 0 and display_health carries the value below zero, so both have to be set for a
    // negative number to appear.
    players[0].display_health = -45;
    Draw();
    EXPECT_EQ(At(76, 171), TALL + 0);
    EXPECT_EQ(At(62, 171), -1);
}

TEST_F(StatusDraw, NegativeHealthAndFragsWithTheirCaps)
{
    dp_screen_size = 11;
    st_negative_health = 1;
    players[0].health = 0;
    players[0].display_health = -45;
    Draw();
    Check({{53, 171, MINUS, "minus"}, {62, 171, TALL + 4, "tens"}, {76, 171, TALL + 5, "units"}},
          "negative health");

    // Frags above 99 show 99, in green (the unclamped sum decides).
    Clear();
    deathmatch = 1;
    st_colored_stbar = 1;
    // A player's own entry counts against the sum: 150 - 3 = 147, shown as 99.
    players[0].frags[1] = 150;
    players[0].frags[0] = 3;
    Draw();
    EXPECT_EQ(st_fragscount, 99);
    EXPECT_EQ(At(110, 171), CR_GREEN);
    EXPECT_EQ(At(123, 182), -1) << "no arms in deathmatch";
    players[0].frags[1] = 0;
    Draw();
    // With the kills gone only the own entry is left, 0 - 3 = -3.
    EXPECT_EQ(st_fragscount, -3);
    EXPECT_EQ(At(116, 171), CR_RED) << "minus of a one-digit value";
    deathmatch = 0;
}

// ---- Colours and keys ----

TEST_F(StatusDraw, ColouredNumbersFollowTheirValues)
{
    st_colored_stbar = 1;
    dp_screen_size = 11;
    // Each row sits on a limit or next to one: health turns yellow between 67 and 66 and red
    // between 34 and 33. Ammunition is judged against the maximum of 200, so 100 is green, 99
    // yellow and 49 red, and only more than the maximum is blue. God mode turns health and armour
    // white, here at a health that would be red, but leaves ammunition alone.
    const struct
    {
        int health, armor_type, ammo;
        bool god;
        int health_range, armor_range, ammo_range;
    } cases[] = {
        {150, 2, 250, false, CR_BLUE2, CR_BLUE2, CR_BLUE2},
        {100, 1, 150, false, CR_GREEN, CR_GREEN, CR_GREEN},
        {67, 0, 99, false, CR_GREEN, CR_RED, CR_YELLOW},
        {66, 0, 49, false, CR_YELLOW, CR_RED, CR_RED},
        {34, 1, 100, false, CR_YELLOW, CR_GREEN, CR_GREEN},
        {33, 1, 0, false, CR_RED, CR_GREEN, CR_RED},
        {20, 1, 200, true, CR_WHITE, CR_WHITE, CR_GREEN},
    };
    for (const auto &c : cases)
    {
        Clear();
        players[0].health = c.health;
        players[0].armor_type = c.armor_type;
        players[0].ammo[am_clip] = c.ammo;
        players[0].cheat_flags = c.god ? CF_GODMODE : 0;
        Draw();
        // With a translation the pixel shows the range and not the digit, so the same spot serves
        // for every value.
        EXPECT_EQ(At(76, 171), c.health_range) << c.health;
        EXPECT_EQ(At(90, 171), c.health_range) << "percent sign of " << c.health;
        EXPECT_EQ(At(207, 171), c.armor_range) << c.armor_type;
        EXPECT_EQ(At(30, 171), c.ammo_range) << c.ammo;
    }

    // Off: the pictures' own colours.
    st_colored_stbar = 0;
    Clear();
    Draw();
    // The last case left 200 bullets, so the units digit is a 0 in its own colour, TALL + 0.
    EXPECT_EQ(At(30, 171), TALL);
}

TEST_F(StatusDraw, BlinkingKeysFlashUnderTheKeysHeld)
{
    dp_screen_size = 11;
    st_blinking_keys = 1;
    player_t &p = players[0];
    // The default player holds both keys, and a key that is held would cover the blinking one.
    p.cards[IT_BLUECARD] = 0;
    p.cards[IT_YELLOWSKULL] = 0;
    st_keyorskull[2] = 3;  // this level holds the red skull key

    // A key shows for eight tics and hides for eight, following the bit worth 8 in the timer: 56
    // and 47 to 40 have it set, 55 to 48 and 39 do not. At 0 nothing is left to blink.
    const struct
    {
        int timer;
        bool shown;
    } phases[] = {{56, true}, {55, false}, {48, false}, {47, true}, {40, true}, {39, false}, {0, false}};
    for (const auto &phase : phases)
    {
        Clear();
        p.key_blink_tics[0] = phase.timer;
        p.key_blink_tics[2] = phase.timer;
        Draw();
        EXPECT_EQ(At(239, 171), phase.shown ? KEY + 0 : -1) << phase.timer;
        EXPECT_EQ(At(239, 191), phase.shown ? KEY + 5 : -1) << "the skull " << phase.timer;
    }

    // A key held is drawn steadily over the blink.
    Clear();
    p.cards[IT_BLUESKULL] = 1;
    // 56 is a phase in which the blue card would show, so finding the skull proves that the held
    // key wins.
    p.key_blink_tics[0] = 56;
    Draw();
    EXPECT_EQ(At(239, 171), KEY + 3);

    // Without the option, nothing blinks.
    Clear();
    st_blinking_keys = 0;
    // The same timer value showed the red skull above, so an empty spot here comes from the option
    // alone.
    p.key_blink_tics[2] = 56;
    Draw();
    EXPECT_EQ(At(239, 191), -1);
}

}  // namespace
