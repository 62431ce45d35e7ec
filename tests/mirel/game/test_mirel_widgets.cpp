// Mirel widgets: the places and colours of every row of the left column in
// the top and bottom layouts (automap, level name, view size, alignment),
// the demo timer's text, rebuild and place, the demo bar's length and
// colours in the frame, the frame rate and clock at the right edge, the
// target health layouts with their colour thresholds, the speed widget,
// and the routine triple's switch between the widget and menu fonts.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "am_map.h"
#include "ct_chat.h"
#include "d_loop.h"
#include "g_demo.h"
#include "i_video.h"
#include "m_misc.h"
#include "mk_hud.h"
#include "mk_widgets.h"
#include "mn_menu.h"
#include "r_main.h"
#include "screen_geometry.h"
#include "test_args.h"
#include "v_trans.h"
#include "v_video.h"

namespace
{

// Stand-in translations: translation i maps every index to i, so a
// translation pointer tells its number.
uint8_t fake_ranges[CRMAX][256];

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

struct text_call_t
{
    std::string text;
    int x, y;
    int range;
};

std::vector<text_call_t> calls;

void RecordText(const char *text, int x, int y, const uint8_t *translation)
{
    calls.push_back({text, x, y, RangeOf(translation)});
}

// Centred texts are recorded at the x they would start at.
void RecordCentered(const char *text, int y, const uint8_t *translation)
{
    calls.push_back({text, (320 - M_StringWidth(text)) / 2, y, RangeOf(translation)});
}

const text_call_t *Call(const std::string &text)
{
    for (const text_call_t &c : calls)
    {
        if (c.text == text)
        {
            return &c;
        }
    }
    return nullptr;
}

class MirelWidgets : public ::testing::Test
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
        widget_font = 1;
        MK_InstallWidgetFont();
        fontfunc = RecordText;
        fontcenteredfunc = RecordCentered;
        widget_scheme = 1;
        widget_location = 0;
        widget_alignment = 0;
        widget_kis = widget_totaltime = widget_coords = widget_render = 0;
        widget_levelname = 0;
        widget_health = 0;
        automapactive = 0;
        automap_overlay = 0;
        dp_screen_size = 11;
        demoplayback = demorecording = 0;
        demo_timer = 0;
        vid_showfps = 0;
        msg_local_time = 0;
        MKWidget = {1200, -340, 90, 5};
        MKRender = {11, 22, 33, 44};
        M_StringCopy(MK_Total_Time, "01:02", sizeof(MK_Total_Time));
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
        MK_InstallWidgetFont();
        I_VideoBuffer = nullptr;
        dest_screen = nullptr;
        automapactive = 0;
        demoplayback = demorecording = 0;
        if (argbbuffer != nullptr)
        {
            SDL_FreeSurface(argbbuffer);
            argbbuffer = nullptr;
        }
    }

    void Screen(int res, int width)
    {
        SetScreenGeometry(res, width);
        buffer.assign(static_cast<size_t>(SCREENAREA), kBackground);
        I_VideoBuffer = buffer.data();
        dest_screen = I_VideoBuffer;
        V_Init();
    }

    pixel_t At(int x, int y) const
    {
        return buffer[static_cast<size_t>(x) * SCREENHEIGHT + y];
    }

    // The labels drawn with their y, in drawing order.
    static std::vector<std::pair<std::string, int>> Labels()
    {
        static const std::vector<std::string> names = {"K: ",   "K ",   "TIME", "TIME ",
                                                       "X: ",   "Y: ",  "ANG: ", "SPR: ",
                                                       "SEG: ", "OPN: ", "PLN: "};
        std::vector<std::pair<std::string, int>> labels;
        for (const text_call_t &c : calls)
        {
            if (std::find(names.begin(), names.end(), c.text) != names.end())
            {
                labels.emplace_back(c.text, c.y);
            }
        }
        return labels;
    }

    static constexpr pixel_t kBackground = 0xFF102030u;
    std::vector<pixel_t> buffer;
    uint8_t *saved_cr[CRMAX];
};

using Rows = std::vector<std::pair<std::string, int>>;

// ---- Left column ----

TEST_F(MirelWidgets, TopLayoutRows)
{
    widget_location = 1;
    widget_kis = widget_totaltime = widget_coords = widget_render = 1;
    MK_LeftWidgets();
    EXPECT_EQ(Labels(), (Rows{{"K: ", 10}, {"TIME", 20}, {"X: ", 50}, {"Y: ", 60},
                              {"ANG: ", 70}, {"SPR: ", 90}, {"SEG: ", 100}, {"OPN: ", 110},
                              {"PLN: ", 120}}));
    // Values follow their labels; the total time goes on the next line.
    EXPECT_EQ(Call("5")->x, M_StringWidth("K: "));
    EXPECT_EQ(Call("01:02")->x, 0);
    EXPECT_EQ(Call("01:02")->y, 30);
    EXPECT_EQ(Call("1200")->y, 50);
    EXPECT_EQ(Call("-340")->y, 60);
    EXPECT_EQ(Call("90")->y, 70);
    // Counters in the order sprites, segs, openings, planes.
    EXPECT_EQ(Call("11")->y, 90);
    EXPECT_EQ(Call("22")->y, 100);
    EXPECT_EQ(Call("44")->y, 110);
    EXPECT_EQ(Call("33")->y, 120);

    // Kills only with the automap: the time moves up to the first line.
    calls.clear();
    widget_kis = 2;
    widget_coords = 2;
    widget_render = 0;
    MK_LeftWidgets();
    EXPECT_EQ(Labels(), (Rows{{"TIME", 10}}));
    EXPECT_EQ(Call("01:02")->y, 20);
    calls.clear();
    automapactive = 1;
    MK_LeftWidgets();
    EXPECT_EQ(Labels(), (Rows{{"K: ", 10}, {"TIME", 20}, {"X: ", 50}, {"Y: ", 60},
                              {"ANG: ", 70}}));
}

TEST_F(MirelWidgets, BottomLayoutRows)
{
    struct
    {
        int kis, totaltime, coords, render, levelname, automap, overlay, size;
        Rows rows;
    } const cases[] = {
        // A reduced view: no offset.
        {1, 1, 1, 1, 0, 0, 0, 10,
         {{"SPR: ", 34}, {"SEG: ", 44}, {"OPN: ", 54}, {"PLN: ", 64}, {"X: ", 84}, {"Y: ", 94},
          {"ANG: ", 104}, {"TIME ", 134}, {"K ", 144}}},
        // Full view: 13 up; no coordinates moves the counters down; no
        // kills moves the time down a line.
        {0, 1, 0, 1, 0, 0, 0, 11,
         {{"SPR: ", 79}, {"SEG: ", 89}, {"OPN: ", 99}, {"PLN: ", 109}, {"TIME ", 157}}},
        // The full automap keeps the rows low and lifts them a line.
        {1, 1, 0, 0, 0, 1, 0, 12, {{"TIME ", 124}, {"K ", 134}}},
        // With the level name: closed automap -10 in a reduced view, 3 in
        // a full one; an overlay automap 13 - 10, a full automap 0 - 10.
        {1, 1, 0, 0, 1, 0, 0, 10, {{"TIME ", 124}, {"K ", 134}}},
        {1, 1, 0, 0, 1, 0, 0, 11, {{"TIME ", 137}, {"K ", 147}}},
        {1, 1, 0, 0, 1, 1, 1, 12, {{"TIME ", 137}, {"K ", 147}}},
        {1, 1, 0, 0, 1, 1, 0, 12, {{"TIME ", 124}, {"K ", 134}}},
        // Kills only with the automap and the automap closed: no kills
        // line, the time stays where it is.
        {2, 1, 0, 0, 0, 0, 0, 10, {{"TIME ", 134}}},
        {2, 1, 2, 0, 0, 1, 1, 10, {{"X: ", 84}, {"Y: ", 94}, {"ANG: ", 104}, {"TIME ", 124},
                                   {"K ", 134}}},
    };
    for (const auto &c : cases)
    {
        widget_kis = c.kis;
        widget_totaltime = c.totaltime;
        widget_coords = c.coords;
        widget_render = c.render;
        widget_levelname = c.levelname;
        automapactive = c.automap;
        automap_overlay = c.overlay;
        dp_screen_size = c.size;
        calls.clear();
        MK_LeftWidgets();
        EXPECT_EQ(Labels(), c.rows) << "kis " << c.kis << " levelname " << c.levelname
                                    << " automap " << c.automap << c.overlay << " size "
                                    << c.size;
    }
    // Values share their label's line.
    EXPECT_EQ(Call("01:02")->x, M_StringWidth("TIME "));
    EXPECT_EQ(Call("01:02")->y, 124);
}

TEST_F(MirelWidgets, LeftEdgeByViewSizeAutomapAndAlignment)
{
    Screen(1, 426);  // 53 units of margin each side
    ASSERT_EQ(WIDESCREENDELTA, 53);
    widget_location = 1;
    widget_kis = 1;
    struct
    {
        int size, alignment, automap, overlay, x;
    } const cases[] = {
        {10, 0, 0, 0, -53}, {10, 1, 0, 0, 20}, {10, 2, 0, 0, 20},
        {11, 0, 0, 0, -53}, {11, 1, 0, 0, 20}, {11, 2, 0, 0, 0},
        {12, 2, 0, 0, -53}, {12, 2, 1, 0, 20}, {12, 2, 1, 1, -53}, {12, 0, 1, 0, -53},
    };
    for (const auto &c : cases)
    {
        dp_screen_size = c.size;
        widget_alignment = c.alignment;
        automapactive = c.automap;
        automap_overlay = c.overlay;
        calls.clear();
        MK_LeftWidgets();
        ASSERT_NE(Call("K: "), nullptr);
        EXPECT_EQ(Call("K: ")->x, c.x) << "size " << c.size << " alignment " << c.alignment
                                       << " automap " << c.automap << c.overlay;
    }
}

TEST_F(MirelWidgets, SchemeColours)
{
    widget_location = 1;
    widget_kis = widget_totaltime = widget_coords = widget_render = 1;
    const int none = -1;
    // Per scheme 0..4: kills label, kills, time label, time, coordinates
    // label, coordinates, render label, render counters.
    const int expected[5][8] = {
        {none, none, none, none, none, none, none, none},
        {CR_GRAY, CR_GREEN, CR_GRAY, CR_LIGHTGRAY, CR_GRAY, CR_GREEN, CR_GRAY, CR_GREEN},
        {CR_RED, none, CR_RED, none, CR_GREEN, none, CR_YELLOW, none},
        {CR_RED, CR_WHITE, CR_RED, none, CR_GREEN, none, CR_GREEN, CR_GREEN},
        {CR_RED, CR_YELLOW, CR_WHITE, CR_GREEN, CR_GREEN, CR_GREEN, CR_WHITE, CR_YELLOW},
    };
    const char *texts[8] = {"K: ", "5", "TIME", "01:02", "X: ", "1200", "SPR: ", "11"};
    for (int scheme = 0; scheme <= 4; ++scheme)
    {
        widget_scheme = scheme;
        calls.clear();
        MK_LeftWidgets();
        for (int i = 0; i < 8; ++i)
        {
            EXPECT_EQ(Call(texts[i])->range, expected[scheme][i])
                << "scheme " << scheme << " " << texts[i];
        }
    }
}

// ---- Top right ----

TEST_F(MirelWidgets, DemoTimerTextPlaceAndOncePerTic)
{
    Screen(1, 426);
    gametic = 1000;
    MK_DemoTimer(125999);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "59:59.97");
    EXPECT_EQ(calls[0].x, 53 + 272);
    EXPECT_EQ(calls[0].y, 10);
    EXPECT_EQ(calls[0].range, CR_LIGHTGRAY);

    // Within the same tic the first text stays.
    MK_DemoTimer(126000);
    EXPECT_EQ(calls[1].text, "59:59.97");

    ++gametic;
    MK_DemoTimer(126000);
    EXPECT_EQ(calls[2].text, "01:00:00.00");
    EXPECT_EQ(calls[2].x, 53 + 252);

    // The menu font is narrower: 15 further left.
    widget_font = 0;
    MK_DemoTimer(126000);
    EXPECT_EQ(calls[3].x, 53 + 237);
    gametic = 0;
}

TEST_F(MirelWidgets, FrameRateAndClockAtTheRightEdge)
{
    widthfunc = M_StringWidth;
    vid_showfps = 1;
    mk_fps_value = 60;
    msg_local_time = 2;
    M_StringCopy(MK_Local_Time, "9:05", sizeof(MK_Local_Time));
    MK_FrameRateAndClock();
    ASSERT_EQ(calls.size(), 3u);
    const int fps_x = 313 - (M_StringWidth("60") + 4 + M_StringWidth("FPS"));
    EXPECT_EQ(Call("60")->x, fps_x);
    EXPECT_EQ(Call("60")->y, 10);
    EXPECT_EQ(Call("60")->range, CR_LIGHTGRAY_DARK);
    EXPECT_EQ(Call("FPS")->x, fps_x + M_StringWidth("60") + 4);
    EXPECT_EQ(Call("FPS")->range, CR_LIGHTGRAY_DARK);
    EXPECT_EQ(Call("9:05")->x, 313 - M_StringWidth("9:05"));
    EXPECT_EQ(Call("9:05")->y, 20);
    EXPECT_EQ(Call("9:05")->range, CR_GRAY);

    // A shown demo timer pushes both down a line; the clock alone takes
    // the first free line.
    struct
    {
        int playback, recording, timer, showfps, clock_y;
    } const cases[] = {
        {1, 0, 1, 1, 30}, {1, 0, 3, 1, 30}, {1, 0, 2, 1, 20},
        {0, 1, 2, 0, 20}, {0, 1, 1, 0, 10}, {0, 0, 3, 0, 10},
    };
    for (const auto &c : cases)
    {
        demoplayback = c.playback;
        demorecording = c.recording;
        demo_timer = c.timer;
        vid_showfps = c.showfps;
        calls.clear();
        MK_FrameRateAndClock();
        EXPECT_EQ(Call("9:05")->y, c.clock_y)
            << c.playback << c.recording << " timer " << c.timer << " fps " << c.showfps;
    }
}

// ---- Demo bar ----

TEST_F(MirelWidgets, DemoBarLengthAndColours)
{
    Screen(2, 640);
    argbbuffer = SDL_CreateRGBSurfaceWithFormat(0, SCREENHEIGHT, SCREENWIDTH, 32,
                                                SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(argbbuffer, nullptr);
    struct
    {
        int played, total, width;
    } const cases[] = {
        {0, 0, 0},        // an empty demo: nothing, and no division
        {0, 100, 0},
        {50, 100, 320},
        {100, 100, 640},  // the last tic spans the whole width
        {150, 100, 640},
        {1, 3, 213},
    };
    for (const auto &c : cases)
    {
        buffer.assign(buffer.size(), kBackground);
        defdemotics = c.played;
        deftotaldemotics = c.total;
        MK_DemoBar();
        int black = 0;
        int white = 0;
        for (int x = 0; x < SCREENWIDTH; ++x)
        {
            black += At(x, 398) == 0xFF000000u;
            white += At(x, 399) == 0xFFFFFFFFu;
            EXPECT_EQ(At(x, 397), kBackground);
        }
        EXPECT_EQ(black, c.width) << c.played << "/" << c.total;
        EXPECT_EQ(white, c.width) << c.played << "/" << c.total;
        if (c.width > 0)
        {
            EXPECT_EQ(At(c.width - 1, 399), 0xFFFFFFFFu);
        }
    }
    defdemotics = deftotaldemotics = 0;
}

// ---- Middle ----

TEST_F(MirelWidgets, TargetHealthLayoutsAndColours)
{
    struct
    {
        int layout, size, automap, overlay;
        int name_y, numbers_y;  // -1: not drawn
    } const cases[] = {
        {1, 11, 0, 0, -1, 10},  {2, 11, 0, 0, 10, 20},  {3, 10, 0, 0, -1, 125},
        {3, 11, 0, 0, -1, 138}, {3, 11, 1, 0, -1, 125}, {3, 11, 1, 1, -1, 138},
        {4, 10, 0, 0, 125, 115}, {4, 12, 0, 0, 138, 128},
    };
    for (const auto &c : cases)
    {
        widget_health = c.layout;
        dp_screen_size = c.size;
        automapactive = c.automap;
        automap_overlay = c.overlay;
        calls.clear();
        MK_TargetHealth("ETTIN", 60, 175, 10);
        const text_call_t *name = Call("ETTIN");
        EXPECT_EQ(name != nullptr ? name->y : -1, c.name_y) << "layout " << c.layout;
        ASSERT_NE(Call("60/175"), nullptr);
        EXPECT_EQ(Call("60/175")->y, c.numbers_y) << "layout " << c.layout;
        EXPECT_EQ(Call("60/175")->x, (320 - M_StringWidth("60/175")) / 2);
    }

    widget_health = 1;
    struct
    {
        int scheme, health, range;
    } const colours[] = {
        {1, 51, CR_GREEN}, {1, 50, CR_YELLOW}, {1, 26, CR_YELLOW}, {1, 25, CR_RED},
        {1, -5, CR_RED},   {3, 100, CR_GREEN}, {0, 100, -1},
    };
    for (const auto &c : colours)
    {
        widget_scheme = c.scheme;
        calls.clear();
        MK_TargetHealth("X", c.health, 100, 1);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].range, c.range) << "scheme " << c.scheme << " health " << c.health;
    }

    // Nothing once the display time ran out or the target has no health.
    calls.clear();
    MK_TargetHealth("X", 50, 100, 0);
    MK_TargetHealth("X", 0, 100, 5);
    widget_health = 0;
    MK_TargetHealth("X", 50, 100, 5);
    EXPECT_TRUE(calls.empty());
}

TEST_F(MirelWidgets, SpeedPlaceAndColours)
{
    widthfunc = M_StringWidth;
    MK_Speed(352.4);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, "SPD:");
    EXPECT_EQ(calls[0].x, 160 - M_StringWidth("SPD:"));
    EXPECT_EQ(calls[0].y, 149);
    EXPECT_EQ(calls[0].range, CR_GRAY);
    EXPECT_EQ(calls[1].text, " 352");
    EXPECT_EQ(calls[1].x, 160);
    EXPECT_EQ(calls[1].range, CR_GREEN);

    dp_screen_size = 12;
    automapactive = 1;
    widget_scheme = 4;
    calls.clear();
    MK_Speed(0);
    EXPECT_EQ(calls[0].y, 136);
    EXPECT_EQ(calls[0].range, -1);
    EXPECT_EQ(calls[1].range, CR_GREEN);
}

// ---- Font ----

TEST_F(MirelWidgets, FontTripleFollowsTheSetting)
{
    widget_font = 1;
    MK_InstallWidgetFont();
    EXPECT_EQ(fontfunc, M_WriteText);
    EXPECT_EQ(fontcenteredfunc, M_WriteTextCentered);
    EXPECT_EQ(widthfunc, M_StringWidth);
    // Lower case measures as upper case; a space advances 4.
    EXPECT_EQ(M_StringWidth("ab c"), M_StringWidth("AB C"));
    EXPECT_EQ(M_StringWidth(" "), 4);

    widget_font = 0;
    MK_InstallWidgetFont();
    EXPECT_EQ(fontfunc, MN_DrTextA);
    EXPECT_EQ(fontcenteredfunc, MN_DrTextACentered);
    EXPECT_EQ(widthfunc, MN_TextAWidth);
}

}  // namespace
