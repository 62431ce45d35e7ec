// The Mirel automap's line painting over the shared drawers: the colour
// numbers each drawer uses (parchment, overlay, smoothing off), thickness
// by resolution, straight smoothed lines without partial pixels, partial
// pixels dimmed on the parchment only, the edge fade of the full map (none
// on the minimap), the two mirrors, and the figures as golden pixel sets.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

#include "am_draw.h"
#include "am_map.h"
#include "d_settings.h"
#include "i_pal.h"
#include "i_video.h"
#include "mirel_render_fixture.h"
#include "r_main.h"

namespace
{

constexpr pixel_t kBack = 0xFF000000u;

// Palette entry i: a colour that names i in its low byte.
pixel_t Entry(int i)
{
    return 0xFF000000u | static_cast<pixel_t>(i) | static_cast<pixel_t>(i) << 16;
}

class MirelAmLines : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMirelScreen(1);
        for (int i = 0; i < 256; ++i)
        {
            pal_color[i] = Entry(i);
        }
        Reset();
    }
    void TearDown() override
    {
        automap_smooth = 1;
        automap_overlay = 0;
        automap_textured_bg = 1;
        automap_thick = 0;
        automap_mini_thick = 0;
        drawing_minimap = 0;
        gp_flip_levels = 0;
        AM_drawFline = AM_drawFline_Vanilla;
        am_edge_fade = 0;
        am_dim_partial = 0;
        am_column_table = nullptr;
        am_mirror_in_frame = 0;
        am_report_refused = 1;
        am_line_radius = 0;
    }
    void Reset()
    {
        automap_smooth = 1;
        automap_overlay = 0;
        automap_textured_bg = 1;
        automap_thick = 0;
        drawing_minimap = 0;
        gp_flip_levels = 0;
        for (int i = 0; i < SCREENWIDTH; ++i)
        {
            flipscreenwidth[i] = i;
        }
        f_x = 0;
        f_y = 0;
        f_w = 320;
        f_h = 161;
        AM_ChooseAntialias();
        AM_SetLineStyle();
    }
    // Draws a frame line (frame pixels) through the map-line path with a
    // scale of one map unit per pixel.
    void Line(int x1, int y1, int x2, int y2, int colour)
    {
        scale_mtof = 65536;  // MTOF(v) = v >> 16
        scale_ftom = 65536;
        m_x = 0;
        m_y = 0;
        m_w = int64_t(f_w) << 16;
        m_h = int64_t(f_h) << 16;
        m_x2 = m_w;
        m_y2 = m_h;
        const auto my = [](int y) { return int64_t(f_h - y) << 16; };
        AM_drawMline({{int64_t(x1) << 16, my(y1)}, {int64_t(x2) << 16, my(y2)}}, colour);
    }
};

// Colours found in the frame, other than the background.
std::set<pixel_t> Colours(const std::vector<pixel_t> &frame)
{
    std::set<pixel_t> out;
    for (pixel_t p : frame)
    {
        if (p != kBack)
        {
            out.insert(p);
        }
    }
    return out;
}

TEST_F(MirelAmLines, ColourNumbersByDrawerAndBackground)
{
    struct
    {
        int smooth, overlay, textured, colour, want;
    } cases[] = {
        {1, 0, 1, 96, 83},  {1, 1, 1, 96, 86},   {1, 0, 0, 96, 86},  {1, 0, 1, 112, 96},
        {1, 1, 1, 112, 93}, {1, 0, 1, 9, 15},    {1, 1, 1, 213, 214}, {1, 0, 1, 43, 43},
        {0, 0, 1, 96, 83},  {0, 1, 1, 96, 86},   {0, 0, 1, 112, 96}, {0, 1, 1, 112, 93},
        {0, 0, 1, 80, 107}, {0, 0, 1, 9, 9},     {1, 0, 1, 198, 202}, {1, 1, 1, 198, 201},
    };
    for (const auto &c : cases)
    {
        test_frame_t frame;
        Reset();
        automap_smooth = c.smooth;
        automap_overlay = c.overlay;
        automap_textured_bg = c.textured;
        AM_ChooseAntialias();
        AM_SetLineStyle();
        Line(100, 80, 200, 80, c.colour);
        EXPECT_EQ(Colours(frame.pixels), std::set<pixel_t>{Entry(c.want)})
            << c.smooth << c.overlay << c.textured << " colour " << c.colour;
    }
}

TEST_F(MirelAmLines, ThicknessSixFollowsTheResolution)
{
    const int radius[] = {0, 0, 1, 1, 2, 2, 3};
    for (int r = 1; r <= 6; ++r)
    {
        vid_resolution = r;
        automap_thick = 6;
        AM_SetLineStyle();
        EXPECT_EQ(am_line_radius, radius[r]) << r;
    }
    vid_resolution = 1;
    automap_thick = 4;
    drawing_minimap = 1;
    automap_mini_thick = 2;
    AM_SetLineStyle();
    EXPECT_EQ(am_line_radius, 2) << "the minimap has its own thickness";
}

TEST_F(MirelAmLines, StraightSmoothedLinesHaveNoPartialPixels)
{
    const int lines[][4] = {{60, 80, 140, 80}, {100, 40, 100, 120}, {60, 40, 140, 120}, {140, 40, 60, 120}};
    for (const auto &l : lines)
    {
        test_frame_t frame;
        Line(l[0], l[1], l[2], l[3], 96);
        EXPECT_EQ(Colours(frame.pixels), std::set<pixel_t>{Entry(83)});
    }
}

// Alpha blend of the line colour over black, as the drawers blend.
pixel_t OverBlack(pixel_t c, int a)
{
    const uint32_t rb = (((c & 0xff00ffu) * uint32_t(a)) >> 8) & 0xff00ffu;
    const uint32_t g = (((c & 0xff00u) * uint32_t(a)) >> 8) & 0xff00u;
    return rb | g | 0xff000000u;
}

TEST_F(MirelAmLines, PartialPixelsAreDimmedOnTheParchmentOnly)
{
    // A shallow line away from the edges: its partial strengths are Wu
    // weights; on the parchment each becomes (s x 200 + 127) >> 8.
    std::set<pixel_t> plain, dimmed;
    for (int parchment = 0; parchment < 2; ++parchment)
    {
        test_frame_t frame;
        Reset();
        automap_textured_bg = parchment;
        AM_ChooseAntialias();
        AM_SetLineStyle();
        Line(60, 70, 260, 90, 159);
        (parchment ? dimmed : plain) = Colours(frame.pixels);
    }
    std::set<pixel_t> want_plain{Entry(159)}, want_dimmed{Entry(159)};
    for (int s : aa_alpha)
    {
        if (s < 255)
        {
            want_plain.insert(OverBlack(Entry(159), s));
            want_dimmed.insert(OverBlack(Entry(159), (s * 200 + 127) >> 8));
        }
    }
    for (pixel_t p : plain)
    {
        EXPECT_TRUE(want_plain.count(p)) << std::hex << p;
    }
    for (pixel_t p : dimmed)
    {
        EXPECT_TRUE(want_dimmed.count(p)) << std::hex << p;
    }
    EXPECT_GT(plain.size(), 4u);
    EXPECT_GT(dimmed.size(), 4u);
}

TEST_F(MirelAmLines, FullMapFadesNearTheEdgesAndTheMinimapDoesNot)
{
    automap_smooth = 0;
    AM_SetLineStyle();
    {
        test_frame_t frame;
        Line(0, 0, 319, 0, 9);
        // Top row, corner: steps 8 + 8, opacity 40; x 100: step 8, opacity 40;
        // the row 0 is always in the vertical fade.
        EXPECT_EQ(frame.pixels[0], OverBlack(Entry(9), 40));
        EXPECT_EQ(frame.pixels[size_t(100 * SCREENHEIGHT)], OverBlack(Entry(9), 40));
    }
    {
        test_frame_t frame;
        Line(0, 80, 319, 80, 9);
        // Middle row: x 0 step 8 -> 40; x 8 step 6 -> 40; x 12 step 5 -> 80;
        // x 31 step 0 -> full; x 319 step 8 -> 40; x 300: (300 - 320 + 33) >> 2 = 3 -> 160.
        const std::pair<int, int> want[] = {{0, 40}, {8, 40}, {12, 80}, {16, 120}, {20, 160},
                                            {24, 180}, {28, 220}, {31, 255}, {100, 255},
                                            {300, 160}, {319, 40}};
        for (const auto &w : want)
        {
            const pixel_t got = frame.pixels[size_t(w.first * SCREENHEIGHT + 80)];
            EXPECT_EQ(got, w.second == 255 ? Entry(9) : OverBlack(Entry(9), w.second)) << w.first;
        }
    }
    {
        test_frame_t frame;
        drawing_minimap = 1;
        AM_SetLineStyle();
        Line(0, 0, 319, 0, 9);
        EXPECT_EQ(Colours(frame.pixels), std::set<pixel_t>{Entry(9)});
    }
}

TEST_F(MirelAmLines, MirrorsOfTheFullMapAndTheMinimap)
{
    automap_smooth = 0;
    gp_flip_levels = 1;
    for (int i = 0; i < SCREENWIDTH; ++i)
    {
        flipscreenwidth[i] = SCREENWIDTH - 1 - i;
    }
    {
        test_frame_t frame;
        AM_SetLineStyle();
        Line(40, 80, 41, 80, 9);
        EXPECT_EQ(frame.pixels[size_t(279 * SCREENHEIGHT + 80)], Entry(9));
        EXPECT_EQ(frame.pixels[size_t(278 * SCREENHEIGHT + 80)], Entry(9));
    }
    {
        test_frame_t frame;
        drawing_minimap = 1;
        f_x = 240;
        f_w = 80;
        f_h = 60;
        AM_SetLineStyle();
        Line(10, 30, 11, 30, 9);
        // Mirrored within the minimap: frame column 10 -> 240 + 69.
        EXPECT_EQ(frame.pixels[size_t(309 * SCREENHEIGHT + 30)], Entry(9));
        EXPECT_EQ(frame.pixels[size_t(308 * SCREENHEIGHT + 30)], Entry(9));
        EXPECT_EQ(Colours(frame.pixels).size(), 1u);
    }
}

TEST_F(MirelAmLines, FiguresAsGoldenPixelSets)
{
    automap_smooth = 0;
    drawing_minimap = 1;  // no fade: plain pixel sets
    AM_SetLineStyle();
    scale_mtof = 65536 * 12;  // 12 pixels per 65536 map units (16 world units)
    scale_ftom = 65536 / 12;
    m_x = 0;
    m_y = 0;
    m_w = int64_t(f_w) * 65536 / 12;
    m_h = int64_t(f_h) * 65536 / 12;
    m_x2 = m_w;
    m_y2 = m_h;
    struct
    {
        int figure;
        angle_t angle;
        fixed_t scale;
        uint64_t hash;
    } cases[] = {
        {0, 0, 0, 684505866463863555u},
        {0, ANG90, 0, 14727536238790228427u},
        {1, ANG45, 2 << 16, 3492105743427808883u},
    };
    for (const auto &c : cases)
    {
        test_frame_t frame;
        if (c.figure == 0)
        {
            AM_drawLineCharacter(player_arrow, NUM_PLAYER_ARROW_LINES, c.scale, c.angle, 9, m_w / 2, m_h / 2);
        }
        else
        {
            AM_drawLineCharacter(thintriangle_guy, 3, c.scale, c.angle, 9, m_w / 2, m_h / 2);
        }
        EXPECT_EQ(FrameHash(frame.pixels), c.hash) << c.figure << " " << c.angle;
        EXPECT_TRUE(DumpFrame("amfigure" + std::to_string(c.figure) + "_" + std::to_string(c.angle), frame.pixels));
    }
}

TEST_F(MirelAmLines, RefusedLinesAreSilent)
{
    ::testing::internal::CaptureStderr();
    AM_drawFline_Vanilla({-1, 0, 10, 10}, 9);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

} // namespace
