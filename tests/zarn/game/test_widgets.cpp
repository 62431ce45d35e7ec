// On-screen widgets: the widget font (widths, glyph pixels with shadow and
// translation, centring, glyph lumps of the data, the routine switch), the
// statistic and time texts, the colour schemes, the demo timer, and the
// places of every row of the left column in the top and bottom layouts
// (deathmatch, automap, alignment), recorded through the font routine.

#include <gtest/gtest.h>

#include <climits>
#include <regex>
#include <string>
#include <vector>

#include "am_map.h"
#include "ct_chat.h"
#include "d_loop.h"
#include "d_player.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_video.h"
#include "m_menu.h"
#include "mk_widgets.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "process.h"
#include "r_main.h"
#include "screen_geometry.h"
#include "st_stuff.h"
#include "test_args.h"
#include "v_trans.h"
#include "v_video.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

// No TestColor value equals this: red 0x10 would need green 0xEF there, not 0x20. A pixel that
// still holds it was therefore never drawn on.
constexpr pixel_t kBackground = 0xFF102030u;

// Gives each palette index 0 to 255 its own opaque colour, since red is the index itself, so a
// pixel read back tells which index was drawn. Index 50 gives 0xFF32CD3A.
pixel_t TestColor(int i)
{
    return 0xFF000000u | (static_cast<pixel_t>(i) << 16) |
           (static_cast<pixel_t>(255 - i) << 8) | static_cast<pixel_t>((i * 37) & 0xFF);
}

// Stand-in colour ranges: range i maps every index to i, so a translation
// pointer tells its range.
uint8_t fake_ranges[CRMAX][256];

// Compares addresses, not contents, so a table with the same bytes elsewhere is not recognised.
// Null, which stands for no translation, also gives -1.
int RangeOf(const uint8_t *translation)
{
    for (int i = 0; i < CRMAX; ++i)
    {
        if (translation == fake_ranges[i])
        {
            return i;
        }
    }
    return -1;  // none
}

// One call of the font routine. The text is copied, so it stays readable after the caller reuses
// its buffer.
struct text_call_t
{
    int x, y;
    std::string text;
    int range;
};

// Global because the font routine is a plain function pointer and has no way to reach the fixture.
// Calls are kept in drawing order, and some tests rely on that order.
std::vector<text_call_t> calls;

// Has the same parameters as MK_FontDraw, so it can be put in fontfunc. It draws nothing, so tests
// that use it check positions and ranges without looking at the frame.
void RecordText(int x, int y, const char *text, const uint8_t *translation)
{
    calls.push_back({x, y, text, RangeOf(translation)});
}

// Puts the globals the widgets read into a known state before each test and gives them a frame to
// draw into. A test then changes only the settings it is about and either records the column or
// reads pixels with At.
class WidgetTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        for (int i = 0; i < CRMAX; ++i)
        {
            memset(fake_ranges[i], i, 256);
            saved_cr[i] = V_Cr(i);
            cr[i] = fake_ranges[i];
        }
        for (int i = 0; i < 256; ++i)
        {
            pal_color[i] = TestColor(i);
        }
        vid_truecolor = 1;
        dp_translation = nullptr;
        dp_translucent = 0;
        msg_text_shadows = 0;
        widget_font = 1;
        widget_scheme = 1;
        widget_location = 0;
        widget_alignment = 0;
        widget_kis = widget_kis_format = widget_time = widget_totaltime = 0;
        widget_kis_items = 1;
        widget_levelname = widget_coords = widget_render = 0;
        automapactive = 0;
        deathmatch = 0;
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            // Only player 0 is in the game; the deathmatch tests add the others they need.
            playeringame[i] = i == 0;
        }
        dp_screen_size = 11;
        MKWidget = mkwidget_t{};
        MKRender = mkrender_t{};
        calls.clear();
        Screen(1, 320);
    }

    void TearDown() override
    {
        for (int i = 0; i < CRMAX; ++i)
        {
            cr[i] = saved_cr[i];
        }
        widget_font = 1;
        // Has to follow widget_font = 1, because it picks the routines from that setting. Without
        // it fontfunc could still point to RecordText when the next test starts.
        MK_InstallWidgetFont();
        // The frame belongs to the fixture object and is freed with it, so the global pointers
        // must not outlive it.
        I_VideoBuffer = nullptr;
        dest_screen = nullptr;
        deathmatch = 0;
        automapactive = 0;
        // Drops the data file a test may have added, so its glyph lumps do not reach later tests.
        W_Shutdown();
    }

    // Can be called again within a test for another frame size. The geometry comes first because
    // the buffer size is taken from it, and the pointers are set after assign because that may
    // move the storage.
    void Screen(int res, int width)
    {
        SetScreenGeometry(res, width);
        buffer.assign(static_cast<size_t>(SCREENAREA), kBackground);
        I_VideoBuffer = buffer.data();
        dest_screen = I_VideoBuffer;
        V_Init();
    }

    // The frame is stored column by column, so x is multiplied by the height. Coordinates are real
    // frame pixels: at resolution 2 they are twice the widget coordinates.
    pixel_t At(int x, int y) const { return buffer[static_cast<size_t>(x) * SCREENHEIGHT + y]; }

    // Draws the left column through the recorder, measuring with the
    // widget font.
    void Record()
    {
        calls.clear();
        // Both routines stay replaced until the test sets others or TearDown runs. The width
        // routine is the real one, so that the x positions of texts following each other can be
        // checked.
        fontfunc = RecordText;
        widthfunc = MK_FontWidth;
        MK_LeftWidgets();
    }

    // The recorded call that drew text, or null.
    static const text_call_t *Call(const std::string &text)
    {
        // The first match wins, so tests give each value they look up a different text. The
        // pointer is good only until the next Record, which clears the list.
        for (const text_call_t &c : calls)
        {
            if (c.text == text)
            {
                return &c;
            }
        }
        return nullptr;
    }

    static bool AnyAt(int y)
    {
        // Matches only the y a text was drawn at, not rows its glyphs reach into.
        for (const text_call_t &c : calls)
        {
            if (c.y == y)
            {
                return true;
            }
        }
        return false;
    }

    std::vector<pixel_t> buffer;
    uint8_t *saved_cr[CRMAX];
};

// ---- Font ----

TEST_F(WidgetTest, FontWidths)
{
    // Drawn characters are 5 wide, while the space and characters without a glyph take 4: "A B" is
    // 5 + 4 + 5 = 14. The last case holds codes 127 and 128, the latter negative where char is
    // signed.
    struct
    {
        const char *text;
        int width;
    } const cases[] = {
        {"", 0}, {"A B", 14}, {"k1", 10}, {"~!", 10}, {"\n", 4}, {"\x7f\x80", 8},
    };
    for (const auto &c : cases)
    {
        EXPECT_EQ(MK_FontWidth(c.text), c.width) << c.text;
    }
}

TEST_F(WidgetTest, GlyphsDrawWithShadowAndTranslation)
{
    // "A" (drawn for "a"): column 1 of row 1 is set; below-right of
    // column 2, row 2, where the glyph has no pixel, lies a shadow; row 0
    // stays empty.
    MK_FontDraw(10, 20, "a", nullptr);
    // The glyph starts at 10,20, so its column 1, row 1 lands on 11,21. Untranslated glyph pixels
    // have palette index 176.
    EXPECT_EQ(At(11, 21), TestColor(176));
    // The shadow of column 2, row 2 falls one pixel right and down, on 13,23, in index 0. It is
    // expected although SetUp leaves msg_text_shadows at 0.
    EXPECT_EQ(At(13, 23), TestColor(0));
    EXPECT_EQ(At(10, 20), kBackground);
    EXPECT_EQ(At(11, 20), kBackground);
    EXPECT_EQ(At(15, 21), kBackground);  // beyond the 5-pixel glyph

    uint8_t to_50[256];
    memset(to_50, 50, sizeof(to_50));
    MK_FontDraw(40, 20, "A", to_50);
    EXPECT_EQ(At(41, 21), TestColor(50));
    // The translation is a global shared with other drawing, so it must be null again after the
    // text, or later drawing would be recoloured too.
    EXPECT_EQ(dp_translation, nullptr);

    // Centred: "A B" is 14 wide and starts at x 153.
    MK_FontDrawCentered(100, "A B", nullptr);
    // (320 - 14) / 2 = 153, and the set pixel of the A lies one column and one row further in.
    EXPECT_EQ(At(154, 101), TestColor(176));
    for (int x = 140; x < 153; ++x)
    {
        for (int y = 100; y < 107; ++y)
        {
            ASSERT_EQ(At(x, y), kBackground) << x << "," << y;
        }
    }
}

TEST_F(WidgetTest, GlyphLumpsReplaceBuiltinsAndTheFontSwitches)
{
    // The zone is set up once per process; another test may already have done it.
    if (mainzone == nullptr)
    {
        Z_Init();
    }
    TempDir dir;
    WadWriter wad;
    // The number in the lump name is the character code, 65 for "A". The patch is 3 wide and 2
    // high, filled with index 77.
    wad.Add("DIG065", MakePatch(3, 2, std::vector<uint8_t>(6, 77)));
    ASSERT_NE(W_AddFile(wad.Write(dir.file("font.wad")).c_str()), nullptr);
    W_GenerateHashTable();
    widget_font = 0;
    MK_InitWidgetFont();
    EXPECT_EQ(fontfunc, &M_WriteText);
    EXPECT_EQ(fontcenteredfunc, &M_WriteTextCentered);
    EXPECT_EQ(widthfunc, &M_StringWidth);

    // The lump's 3 for the A plus the built-in 5 for the B: a replacement affects only its own
    // character.
    EXPECT_EQ(MK_FontWidth("AB"), 8);
    MK_FontDraw(10, 20, "A", nullptr);
    // The last column and row of the 3 by 2 patch drawn at 10,20. MK_FontDraw is called directly
    // here, so it works whichever font is installed.
    EXPECT_EQ(At(12, 21), TestColor(77));

    widget_font = 1;
    MK_InstallWidgetFont();
    EXPECT_EQ(fontfunc, &MK_FontDraw);
    EXPECT_EQ(fontcenteredfunc, &MK_FontDrawCentered);
    EXPECT_EQ(widthfunc, &MK_FontWidth);

    // Without the lump the built-in glyph comes back.
    W_Shutdown();
    // The lumps are looked up here, so the font has to be initialised again after the data
    // changes.
    MK_InitWidgetFont();
    EXPECT_EQ(MK_FontWidth("AB"), 10);
}

// ---- Texts ----

TEST_F(WidgetTest, StatisticTexts)
{
    // Format 0 shows count and total, 1 what is left, 2 a percentage, 3 the count alone, and the
    // unknown 7 is treated as 0. With a total of 0 the remainder stops at 0 and the percentage is
    // 0 instead of a division by zero. The large values need more than 32 bits: INT_MAX * 100 is
    // 214748364700. The cut text is 15 characters plus the terminator.
    struct
    {
        int format, kills, total;
        const char *text;
    } const cases[] = {
        {0, 5, 0, "5/0"}, {1, 5, 0, "0"},   {2, 5, 0, "0%"},   {3, 5, 0, "5"},
        {2, 3, 4, "75%"}, {1, 1, 4, "3"},   {7, 2, 9, "2/9"},
        {2, INT_MAX, 1, "214748364700%"},  // no overflow
        {1, INT_MIN, INT_MAX, "4294967295"},
        {0, INT_MIN, INT_MAX, "-2147483648/214"},  // cut at 16 characters
    };
    for (const auto &c : cases)
    {
        widget_kis_format = c.format;
        MKWidget.kills = c.kills;
        MKWidget.totalkills = c.total;
        char text[MK_KIS_TEXT];
        MK_WidgetKISCount(text, 0);
        EXPECT_STREQ(text, c.text) << c.format << " " << c.kills << "/" << c.total;
    }

    widget_kis_format = 0;
    // The fields are filled by position: x, y, angle, then kills, items and secrets, each followed
    // by its total, then the frags. Kills are 1/2, items 3/4 and secrets 5/6.
    MKWidget = {0, 0, 0, 1, 2, 3, 4, 5, 6, {}};
    char text[MK_KIS_TEXT];
    MK_WidgetKISCount(text, 1);
    EXPECT_STREQ(text, "3/4");
    MK_WidgetKISCount(text, 2);
    EXPECT_STREQ(text, "5/6");
    // Only 0, 1 and 2 name a statistic; numbers on either side of them give a fixed text.
    MK_WidgetKISCount(text, 3);
    EXPECT_STREQ(text, "N/A");
    MK_WidgetKISCount(text, -1);
    EXPECT_STREQ(text, "N/A");
}

TEST_F(WidgetTest, TimeTexts)
{
    // There are 35 tics to a second, so 4000 tics are 114 whole seconds, 01:54, with 10 tics over.
    // 126000 tics are exactly 3600 seconds, from which on the hours are written in front.
    struct
    {
        int tics;
        const char *plain, *fraction;
    } const cases[] = {
        {0, "00:00", "00:00.00"},
        {34, "00:00", "00:00.49"},
        {35, "00:01", "00:01.00"},
        {4000, "01:54", "01:54.14"},
        {126000, "01:00:00", "01:00:00.00"},
        {126000 + 4000, "01:01:54", "01:01:54.14"},
    };
    for (const auto &c : cases)
    {
        char text[MK_TIME_TEXT];
        // Modes 1 and 2 share one text, as do 3 and 4. For the total time, mode 2 differs from 1
        // in being hidden while the automap is down, which the layout tests check.
        for (int mode : {1, 2})
        {
            MK_FormatWidgetTime(text, c.tics, mode);
            EXPECT_STREQ(text, c.plain) << c.tics;
        }
        for (int mode : {3, 4})
        {
            MK_FormatWidgetTime(text, c.tics, mode);
            EXPECT_STREQ(text, c.fraction) << c.tics;
        }
    }
}

TEST_F(WidgetTest, TimeRefreshFollowsTheSettingsAndTheDeathmatchLimit)
{
    leveltime = 4000;
    totalleveltimes = 126000;
    levelTimer = 1;
    levelTimeCount = 35;
    widget_time = 1;
    widget_totaltime = 3;
    MK_RefreshTimeWidgets();
    // The time limit is already set here, but outside deathmatch it does not matter and the
    // elapsed 4000 tics are shown.
    EXPECT_STREQ(MK_Level_Time, "01:54");
    // The total includes the current level: 126000 + 4000 tics.
    EXPECT_STREQ(MK_Total_Time, "01:01:54.14");

    // With a deathmatch time limit the level time counts down.
    deathmatch = 1;
    MK_RefreshTimeWidgets();
    // Now levelTimeCount is shown, and its 35 tics are one second.
    EXPECT_STREQ(MK_Level_Time, "00:01");

    // A setting of 0 keeps the last text.
    widget_time = 0;
    leveltime = 0;
    MK_RefreshTimeWidgets();
    EXPECT_STREQ(MK_Level_Time, "00:01");

    const int saved = msg_local_time;
    msg_local_time = 1;
    MK_RefreshTimeWidgets();
    // The text depends on the clock, so only its form can be checked: hours 1 to 12 without a
    // leading zero, then AM or PM.
    EXPECT_TRUE(std::regex_match(MK_Local_Time, std::regex("(1[0-2]|[1-9]):[0-5][0-9] (AM|PM)")))
        << MK_Local_Time;
    msg_local_time = 2;
    MK_RefreshTimeWidgets();
    // Hours run from 0 to 23, also without a leading zero; the second alternative covers 0 to 19.
    EXPECT_TRUE(std::regex_match(MK_Local_Time, std::regex("(2[0-3]|1?[0-9]):[0-5][0-9]")))
        << MK_Local_Time;
    // SetUp does not reset these three, so the test has to put them back itself.
    msg_local_time = saved;
    levelTimer = 0;
    totalleveltimes = 0;
}

// ---- Colours ----

TEST_F(WidgetTest, ColourSchemes)
{
    // A total of 0 counts as complete, as does a count above the total. Scheme 1 goes from red
    // through yellow to green, scheme 3 from white to blue and scheme 4 from yellow to blue.
    struct
    {
        int scheme, count, total, range;
    } const kills[] = {
        {1, 0, 0, CR_GREEN}, {1, 0, 5, CR_RED},   {1, 3, 5, CR_YELLOW}, {1, 5, 5, CR_GREEN},
        {1, 6, 5, CR_GREEN}, {2, 0, 5, CR_WHITE}, {3, 0, 5, CR_WHITE},  {3, 5, 5, CR_BLUE},
        {4, 0, 5, CR_YELLOW}, {4, 0, 0, CR_BLUE},
    };
    for (const auto &k : kills)
    {
        widget_scheme = k.scheme;
        // Kills and secrets get the same numbers, so elements 1 and 3 must come out in the same
        // colour.
        MKWidget.kills = MKWidget.secrets = k.count;
        MKWidget.totalkills = MKWidget.totalsecrets = k.total;
        EXPECT_EQ(RangeOf(MK_WidgetColor(1)), k.range) << k.scheme << " " << k.count << "/" << k.total;
        EXPECT_EQ(RangeOf(MK_WidgetColor(3)), k.range);
    }

    // Elements whose colour does not depend on a count. Elements 4, 6 and 7 are the green, brown
    // and red that the deathmatch tests expect for players 0, 2 and 3. A range of -1 means text
    // without translation, as for schemes 0 and 5 and for element -1.
    struct
    {
        int scheme, element, range;
    } const fixed[] = {
        {1, 0, CR_GRAY},       {2, 0, CR_RED},   {4, 8, CR_WHITE},  {1, 9, CR_LIGHTGRAY},
        {4, 11, CR_YELLOW},    {3, 14, CR_GREEN}, {2, 15, CR_WHITE}, {1, 4, CR_GREEN},
        {3, 5, CR_GRAY},       {2, 6, CR_BROWN}, {4, 7, CR_RED},    {1, 16, -1},
        {2, 16, CR_WHITE},     {0, 0, -1},       {0, 1, -1},        {5, 9, -1},
        {1, -1, -1},
    };
    for (const auto &f : fixed)
    {
        widget_scheme = f.scheme;
        EXPECT_EQ(RangeOf(MK_WidgetColor(f.element)), f.range) << f.scheme << " " << f.element;
    }
}

// ---- Demo timer ----

TEST_F(WidgetTest, DemoTimerTextPlaceAndRebuildOncePerTic)
{
    fontfunc = RecordText;
    // Set directly, without a matching frame, which works because the recorder draws nothing. The
    // Screen call in the next SetUp computes it afresh.
    WIDESCREENDELTA = 10;
    gametic = 1000;
    MK_DemoTimer(4000);
    ASSERT_EQ(calls.size(), 1u);
    // 4000 tics are 114 seconds and 10 tics, and 10 / 35 rounds to .29.
    EXPECT_EQ(calls[0].text, "01:54.29");
    EXPECT_EQ(calls[0].x, 10 + 272);
    EXPECT_EQ(calls[0].y, 9);
    EXPECT_EQ(calls[0].range, CR_LIGHTGRAY);

    // Within the same game tic the text stays.
    MK_DemoTimer(0);
    EXPECT_EQ(calls[1].text, "01:54.29");

    // Affects only the position here: the routines are not installed again, so fontfunc is still
    // the recorder.
    widget_font = 0;
    // A new tic is needed, or the text from the first call would be drawn again.
    gametic = 1001;
    MK_DemoTimer(126000 + 4000);
    EXPECT_EQ(calls[2].text, "01:01:54.29");
    // With the other font and an hour part the text starts at 247, 35 further left than the 282 of
    // the first call.
    EXPECT_EQ(calls[2].x, 10 + 252 - 15);
    widget_font = 1;
}

// ---- Left column ----

TEST_F(WidgetTest, TopLayoutRows)
{
    widget_location = 1;
    widget_kis = 1;
    widget_time = 1;
    widget_totaltime = 2;  // hidden: the automap is down
    widget_coords = 1;
    widget_render = 1;
    MKWidget = {12, -34, 90, 1, 2, 3, 4, 5, 6, {}};
    // The third and fourth values come out in swapped order: OPN shows the 10 and PLN below it the
    // 9.
    MKRender = {7, 8, 9, 10};
    strcpy(MK_Level_Time, "00:05");
    Record();

    // Rows are 9 apart, and a value starts where its label ends: "K: " is 14 wide, "ANG: " 24. The
    // time is the exception, with its value on the row below the label.
    struct
    {
        const char *text;
        int x, y, range;
    } const rows[] = {
        {"K: ", 0, 9, CR_GRAY},   {"1/2", 14, 9, CR_YELLOW},
        {"I: ", 0, 18, CR_GRAY},  {"3/4", 14, 18, CR_YELLOW},
        {"S: ", 0, 27, CR_GRAY},  {"5/6", 14, 27, CR_YELLOW},
        {"TIME", 0, 45, CR_GRAY}, {"00:05", 0, 54, CR_LIGHTGRAY},
        {"X: ", 0, 90, CR_GRAY},  {"12", 14, 90, CR_GREEN},
        {"Y: ", 0, 99, CR_GRAY},  {"-34", 14, 99, CR_GREEN},
        {"ANG: ", 0, 108, CR_GRAY}, {"90", 24, 108, CR_GREEN},
        {"SPR: ", 0, 124, CR_GRAY}, {"7", 24, 124, CR_GREEN},
        {"SEG: ", 0, 133, CR_GRAY}, {"8", 24, 133, CR_GREEN},
        {"OPN: ", 0, 142, CR_GRAY}, {"10", 24, 142, CR_GREEN},
        {"PLN: ", 0, 151, CR_GRAY}, {"9", 24, 151, CR_GREEN},
    };
    // Call finds only what is asked for, so the count is what shows that nothing else was drawn.
    EXPECT_EQ(calls.size(), std::size(rows));
    for (const auto &r : rows)
    {
        const text_call_t *c = Call(r.text);
        ASSERT_NE(c, nullptr) << r.text;
        EXPECT_EQ(c->x, r.x) << r.text;
        EXPECT_EQ(c->y, r.y) << r.text;
        EXPECT_EQ(c->range, r.range) << r.text;
    }
    EXPECT_EQ(Call("TOTAL"), nullptr);

    // Without items the secrets move up a row.
    widget_kis_items = 0;
    Record();
    EXPECT_EQ(Call("I: "), nullptr);
    ASSERT_NE(Call("S: "), nullptr);
    EXPECT_EQ(Call("S: ")->y, 18);
}

TEST_F(WidgetTest, TopLayoutDeathmatchLeavesRowsOfAbsentPlayersEmpty)
{
    widget_location = 1;
    widget_kis = 1;
    deathmatch = 1;
    // Each player keeps a fixed row, 9, 18, 27 and 36, so players 0 and 2 leave the second and
    // fourth empty.
    playeringame[0] = playeringame[2] = 1;
    playeringame[1] = playeringame[3] = 0;
    MKWidget.frags[0] = 3;
    MKWidget.frags[2] = -1;
    Record();
    ASSERT_NE(Call("G: "), nullptr);
    ASSERT_NE(Call("B: "), nullptr);
    EXPECT_EQ(Call("G: ")->y, 9);
    EXPECT_EQ(Call("G: ")->range, CR_GREEN);
    EXPECT_EQ(Call("B: ")->y, 27);
    EXPECT_EQ(Call("B: ")->range, CR_BROWN);
    EXPECT_EQ(Call("-1")->y, 27);
    EXPECT_EQ(Call("3")->x, 14);
    EXPECT_FALSE(AnyAt(18));
    EXPECT_FALSE(AnyAt(36));
}

TEST_F(WidgetTest, BottomLayoutStacksTimeRowsAboveTheStatistics)
{
    // Automap down, statistics only with the automap: the time row keeps
    // clear of the statistics' line.
    widget_kis = 2;
    widget_time = 1;
    strcpy(MK_Level_Time, "00:07");
    Record();
    // 160 is the bottom row, kept free although the statistics are hidden, so the time does not
    // jump when the automap opens.
    EXPECT_FALSE(AnyAt(160));
    ASSERT_NE(Call("TIME "), nullptr);
    EXPECT_EQ(Call("TIME ")->y, 151);
    EXPECT_EQ(Call("00:07")->x, MK_FontWidth("TIME "));
    EXPECT_EQ(calls.size(), 2u);

    // Automap up, both times: statistics on the level-name line's row.
    automapactive = 1;
    widget_kis = 1;
    widget_totaltime = 1;
    MKWidget = {0, 0, 0, 1, 2, 3, 4, 5, 6, {}};
    strcpy(MK_Total_Time, "01:00");
    Record();
    struct
    {
        const char *text;
        int y;
    } const rows[] = {{"K ", 151}, {" I ", 151}, {" S ", 151}, {"TOTAL ", 142}, {"TIME ", 133}};
    // The rows stack upwards in steps of 9 from the statistics: first the total time, then the
    // level time.
    for (const auto &r : rows)
    {
        ASSERT_NE(Call(r.text), nullptr) << r.text;
        EXPECT_EQ(Call(r.text)->y, r.y) << r.text;
    }
    // Pieces of the statistics follow each other along the row.
    const int k = MK_FontWidth("K ");
    EXPECT_EQ(Call("1/2")->x, k);
    EXPECT_EQ(Call(" I ")->x, k + MK_FontWidth("1/2"));

    // A configured but hidden total time still takes its line.
    automapactive = 0;
    widget_kis = 0;
    widget_totaltime = 2;
    Record();
    EXPECT_EQ(Call("TOTAL "), nullptr);
    // Without statistics the bottom row would be free, but the total time's setting reserves it,
    // so the level time stays one row up.
    EXPECT_EQ(Call("TIME ")->y, 151);
}

TEST_F(WidgetTest, BottomLayoutCountersAndCoordinates)
{
    widget_render = 1;
    widget_coords = 2;  // hidden with the automap down, but moves the counters
    Record();
    EXPECT_EQ(Call("X: "), nullptr);
    // The last counter row, 81, ends above the coordinates' first row at 97, leaving the space for
    // them although they are not drawn.
    EXPECT_EQ(Call("SPR: ")->y, 54);
    EXPECT_EQ(Call("SEG: ")->y, 63);
    EXPECT_EQ(Call("OPN: ")->y, 72);
    EXPECT_EQ(Call("PLN: ")->y, 81);

    widget_coords = 1;
    Record();
    EXPECT_EQ(Call("X: ")->y, 97);
    EXPECT_EQ(Call("Y: ")->y, 106);
    EXPECT_EQ(Call("ANG: ")->y, 115);

    widget_coords = 0;
    widget_levelname = 1;
    widget_kis = 1;
    Record();
    // With the coordinates off the counters move down by 34: 88 plus three rows of 9 is 115, the
    // row ANG had. The statistics are on 151 because the level name takes the bottom row.
    EXPECT_EQ(Call("SPR: ")->y, 88);
    EXPECT_EQ(Call("K ")->y, 151);
}

TEST_F(WidgetTest, BottomLayoutDeathmatchFrags)
{
    widget_kis = 1;
    deathmatch = 1;
    playeringame[0] = playeringame[3] = 1;
    MKWidget.frags[0] = 2;
    MKWidget.frags[3] = 5;
    Record();
    // Absent players take no room here, unlike in the top layout: player 3 follows player 0
    // directly, at 5 + 4 + 5 + 4 = 18.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].text, "G ");
    EXPECT_EQ(calls[1].text, "2 ");
    EXPECT_EQ(calls[2].text, "R ");
    EXPECT_EQ(calls[3].text, "5 ");
    EXPECT_EQ(calls[2].x, MK_FontWidth("G 2 "));
    EXPECT_EQ(calls[3].range, CR_RED);
    EXPECT_EQ(calls[0].y, 160);
}

TEST_F(WidgetTest, AlignmentPicksTheColumnStart)
{
    Screen(1, 426);
    // (426 - 320) / 2 = 53 columns on each side of the 320-wide middle part.
    ASSERT_EQ(WIDESCREENDELTA, 53);
    widget_coords = 1;
    // Positions count from the left edge of the middle part, so -53 is the edge of the wide frame
    // and 0 that of the middle part. Alignment 2 depends on the screen size: the middle part at
    // 12, the frame edge at 13.
    struct
    {
        int alignment, screen_size, x0;
    } const cases[] = {
        {0, 11, -53}, {1, 13, 0}, {2, 12, 0}, {2, 13, -53},
    };
    for (const auto &c : cases)
    {
        widget_alignment = c.alignment;
        dp_screen_size = c.screen_size;
        Record();
        ASSERT_NE(Call("X: "), nullptr);
        EXPECT_EQ(Call("X: ")->x, c.x0) << c.alignment << " " << c.screen_size;
    }
}

TEST_F(WidgetTest, ColumnDrawsInTheWidgetFontOnScreen)
{
    // Through the real font: "K " at the bottom-left of a wide frame.
    Screen(2, 852);
    widget_kis = 1;
    fontfunc = MK_FontDraw;
    widthfunc = MK_FontWidth;
    MK_LeftWidgets();
    // "K": column 0 of row 1 is set; the frame's left edge is x 0.
    const pixel_t grayk = TestColor(CR_GRAY);  // the fake range maps to its number
    // The text is at y 160, so row 1 of the glyph is 161, doubled by the resolution.
    EXPECT_EQ(At(0, 2 * 161), grayk);
    // At resolution 2 one glyph pixel fills a 2 by 2 block; this is its opposite corner.
    EXPECT_EQ(At(1, 2 * 161 + 1), grayk);
}

}  // namespace

// The status bar's tic fills the widget counters from the player whose
// view is shown: position in whole units, angle in degrees, level totals,
// and deathmatch frags as frags of others minus self-kills.
TEST(WidgetCounters, StatusBarTicFillsThemFromTheDisplayPlayer)
{
    mobj_t body{};
    // Positions have 16 fraction bits, so this is 100.5 and has to come out as 100.
    body.x = (100 << 16) + 0x8000;
    body.y = -(37 << 16);
    body.angle = ANG90;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        // This test has no fixture, so it clears what earlier tests may have left in the players.
        players[i] = player_t{};
        playeringame[i] = i < 2;
    }
    displayplayer = 1;
    players[1].mobj = &body;
    players[1].item_count = 3;
    players[1].secret_count = 2;
    // In frags the outer index is the killer and the inner one the victim. Player 1 has 5 of
    // player 0 and 2 of himself, giving 3; player 0 has 1 and no self-kills, giving 1.
    players[1].frags[0] = 5;
    players[1].frags[1] = 2;
    players[0].frags[1] = 1;
    // Kills come from this level-wide count, while items and secrets come from the shown player.
    totalkilled = 7;
    totalkills = 20;
    totalitems = 9;
    totalsecret = 4;
    deathmatch = 1;
    MKWidget = mkwidget_t{};
    MKWidget.frags[2] = 99;  // players not in the game are left alone

    ST_Ticker();

    EXPECT_EQ(MKWidget.x, 100);
    EXPECT_EQ(MKWidget.y, -37);
    EXPECT_EQ(MKWidget.ang, 90);
    EXPECT_EQ(MKWidget.kills, 7);
    EXPECT_EQ(MKWidget.totalkills, 20);
    EXPECT_EQ(MKWidget.items, 3);
    EXPECT_EQ(MKWidget.totalitems, 9);
    EXPECT_EQ(MKWidget.secrets, 2);
    EXPECT_EQ(MKWidget.totalsecrets, 4);
    EXPECT_EQ(MKWidget.frags[0], 1);
    EXPECT_EQ(MKWidget.frags[1], 3);
    EXPECT_EQ(MKWidget.frags[2], 99);

    deathmatch = 0;
    displayplayer = 0;
    // The body is a local of this test, so the global player must not keep pointing to it.
    players[1].mobj = nullptr;
}
