// Column and span drawers and visplanes on a small hand-made frame buffer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "d_display.h"
#include "d_settings.h"
#include "g_controls.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_video.h"
#include "r_data.h"
#include "r_draw.h"
#include "r_light.h"
#include "r_main.h"
#include "r_plane.h"
#include "process.h"
#include "test_args.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"
#include "v_video.h"
#include "wide_runs.h"

namespace
{

constexpr int W = 12;
constexpr int H = 12;

// Frame colour of pixel index i: every channel 2i, so darkening by 128
// gives i in every channel.
pixel_t Frame(int i)
{
    const uint32_t c = static_cast<uint32_t>(2 * i) & 0xFF;
    return 0xFF000000u | c << 16 | c << 8 | c;
}

pixel_t Gray(uint32_t v)
{
    return 0xFF000000u | v << 16 | v << 8 | v;
}

pixel_t Darken(pixel_t c, uint32_t a)
{
    const uint32_t r = ((c >> 16) & 0xFF) * a >> 8, g = ((c >> 8) & 0xFF) * a >> 8, b = (c & 0xFF) * a >> 8;
    return 0xFF000000u | r << 16 | g << 8 | b;
}

class Drawers : public ::testing::Test
{
  protected:
    std::vector<pixel_t> frame = std::vector<pixel_t>(W * H);
    int flip[MAXWIDTH];
    pixel_t lit[256];
    pixel_t bright[256];
    uint8_t source[256];
    uint8_t brightmap[256] = {};
    uint8_t translation[256];

    void SetUp() override
    {
        saved_res = vid_resolution;
        saved_tc = vid_truecolor;
        saved_flip = flipviewwidth;
        SCREENWIDTH = W;
        SCREENHEIGHT = H;
        SCREENAREA = W * H;
        I_VideoBuffer = frame.data();
        for (int x = 0; x < W; ++x)
        {
            columnofs[x] = x * H;
            flip[x] = x;
        }
        for (int y = 0; y < H; ++y)
            ylookup[y] = frame.data() + y;
        flipviewwidth = flip;
        viewwidth = scaledviewwidth = W;
        viewheight = H;
        centery = 0;
        vid_resolution = 1;
        vid_truecolor = 1;
        for (int i = 0; i < 256; ++i)
        {
            lit[i] = 0xFF000000u | static_cast<uint32_t>(i);
            bright[i] = 0xFF000000u | static_cast<uint32_t>(i) << 8;
            source[i] = static_cast<uint8_t>(i);
            translation[i] = static_cast<uint8_t>(255 - i);
        }
        for (int i = 0; i < 511; ++i)
            additive_lut_32[i] = static_cast<uint8_t>(std::min(i, 255));
        dc_colormap[0] = lit;
        dc_colormap[1] = bright;
        dc_brightmap = brightmap;
        dc_source = source;
        dc_translation = translation;
        dc_iscale = FRACUNIT;
        dc_texturemid = 0;
        dc_texheight = 0;
        for (int i = 0; i < W * H; ++i)
            frame[i] = Frame(i);
    }

    void TearDown() override
    {
        vid_resolution = saved_res;
        vid_truecolor = saved_tc;
        flipviewwidth = saved_flip;
        I_VideoBuffer = nullptr;
        dc_brightmap = no_brightmap;
        ds_brightmap = no_brightmap;
    }

    pixel_t &At(int x, int y)
    {
        return frame[static_cast<size_t>(x * H + y)];
    }

    void Fill(pixel_t c)
    {
        std::fill(frame.begin(), frame.end(), c);
    }

    int saved_res = 1;
    int saved_tc = 1;
    int *saved_flip = nullptr;
};

// ---- Plain and translated columns ----

TEST_F(Drawers, PlainColumnWrapsByMaskModuloOrNotAtAll)
{
    struct Case
    {
        int texheight;
        fixed_t mid;
        int first_texel;  // texel of row 0 .. 3: first_texel + row, wrapped
    };
    const Case cases[] = {
        {128, -2 * FRACUNIT, 126},  // power of two: negative start masks into range
        {72, -2 * FRACUNIT, 70},    // not a power of two: true modulo
        {72, 71 * FRACUNIT, 71},    // runs past the end and wraps to 0
        {0, 10 * FRACUNIT, 10},     // no wrap
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.texheight);
        Fill(0);
        dc_texheight = c.texheight;
        dc_texturemid = c.mid;
        dc_x = 3;
        dc_yl = 0;
        dc_yh = 3;
        R_DrawColumn();
        for (int y = 0; y < 4; ++y)
        {
            int t = c.first_texel + y;
            if (c.texheight)
                t %= c.texheight;
            EXPECT_EQ(At(3, y), lit[t]) << "row " << y;
        }
        EXPECT_EQ(At(3, 4), 0u);
        EXPECT_EQ(At(2, 0), 0u);
    }
}

TEST_F(Drawers, PlainColumnBrightmapLowDetailAndEmptyRange)
{
    brightmap[5] = 1;
    dc_texturemid = 4 * FRACUNIT;
    dc_x = 1;
    dc_yl = 0;
    dc_yh = 2;
    Fill(0);
    R_DrawColumnLow();
    for (int x : {2, 3})
    {
        EXPECT_EQ(At(x, 0), lit[4]);
        EXPECT_EQ(At(x, 1), bright[5]);
        EXPECT_EQ(At(x, 2), lit[6]);
    }
    EXPECT_EQ(At(1, 0), 0u);
    EXPECT_EQ(At(4, 0), 0u);

    Fill(0);
    dc_yl = 5;
    dc_yh = 4;
    R_DrawColumn();
    R_DrawTranslatedColumn();
    R_DrawTLColumn();
    R_DrawShadowColumn();
    EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](pixel_t p) { return p == 0; }));
}

// A tall column lights its texture column in advance and the next columns
// reuse it: only while texture, light row and height are all the same, and
// within the frame.
TEST_F(Drawers, LitColumnIsReusedOnlyForTheSameTextureLightAndHeight)
{
    dc_brightmap = no_brightmap;
    dc_texturemid = 0;
    R_ForgetLitColumns();
    struct Step
    {
        int texheight;
        const pixel_t *cm;
        int rows;        // rows 0 .. rows-1; more than twice the height lights in advance
        bool newframe;   // source texels changed and the frame started again
    };
    const Step steps[] = {
        {4, bright, H, false},  // lit in advance in the bright row
        {2, lit, H, false},     // lit again: another light row and height
        {4, lit, 3, false},     // short: the kept column is for height 2
        {4, bright, H, false},  // lit in advance again
        {4, lit, 3, false},     // short: the kept column is for the other light row
        {4, bright, 3, true},   // short, after the texels changed in a new frame
    };
    int x = 0;
    for (const Step &st : steps)
    {
        SCOPED_TRACE(x);
        if (st.newframe)
        {
            for (int i = 0; i < 256; ++i)
                source[i] = static_cast<uint8_t>(100 + i);
            R_ForgetLitColumns();
        }
        dc_texheight = st.texheight;
        dc_colormap[0] = dc_colormap[1] = st.cm;
        dc_x = x;
        dc_yl = 0;
        dc_yh = st.rows - 1;
        R_DrawColumn();
        for (int y = 0; y < st.rows; ++y)
            EXPECT_EQ(At(x, y), st.cm[source[y % st.texheight]]) << "row " << y;
        ++x;
    }
}

TEST_F(Drawers, TranslatedColumnUsesBrightmapOfUntranslatedTexel)
{
    brightmap[2] = 1;
    dc_texturemid = 1 * FRACUNIT;
    dc_x = 0;
    dc_yl = 0;
    dc_yh = 1;
    R_DrawTranslatedColumn();
    EXPECT_EQ(At(0, 0), lit[254]);
    EXPECT_EQ(At(0, 1), bright[253]);
}

// Columns of every length on a tall frame against a row-by-row reference:
// the texel of row y is the one at texturemid + (y - centery) * iscale,
// masked (power-of-two heights), taken modulo the height (other heights)
// or unwrapped (height 0), lit through the brightmap. Covers the drawers'
// short columns, their four-row steps, and the texture columns lit in
// advance for columns taller than twice their texture, both a row at a
// time and, for magnified ones where the processor allows, sixteen rows a
// step.
TEST(TallColumns, PlainAndTranslatedMatchTheReferenceRowByRow)
{
    constexpr int COLS = 4;
    constexpr int ROWS = MAXHEIGHT;
    std::vector<pixel_t> frame(COLS * ROWS);
    int flip[MAXWIDTH];
    const int saved_height = SCREENHEIGHT;
    int *const saved_flip = flipviewwidth;
    SCREENHEIGHT = ROWS;
    for (int x = 0; x < COLS; ++x)
    {
        columnofs[x] = x * ROWS;
        flip[x] = x;
    }
    for (int y = 0; y < ROWS; ++y)
        ylookup[y] = frame.data() + y;
    flipviewwidth = flip;
    centery = 600;

    std::vector<uint8_t> source(70000);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>((i * 37 + 11) & 255);
    pixel_t lit[256], bright[256];
    uint8_t brightmap[256], translation[256];
    for (int i = 0; i < 256; ++i)
    {
        lit[i] = 0xFF000000u | static_cast<uint32_t>(i);
        bright[i] = 0xFF000000u | static_cast<uint32_t>(i) << 8;
        brightmap[i] = i % 5 == 0;
        translation[i] = static_cast<uint8_t>(i ^ 0x5A);
    }
    dc_source = source.data();
    dc_translation = translation;

    struct Case
    {
        int texheight;
        fixed_t iscale;
        fixed_t mid;
        int yl, yh;
    };
    const Case cases[] = {
        {128, FRACUNIT / 6, 5 * FRACUNIT, 0, 1199},          // lit in advance
        {128, FRACUNIT / 6, 5 * FRACUNIT, 10, 12},           // short
        {64, -FRACUNIT / 3 - 7, -3 * FRACUNIT, 3, 1190},     // negative step
        {256, 300 * FRACUNIT + 9, -30000 * FRACUNIT, 0, 1199},  // steps over the height, far start
        {32, FRACUNIT / 3 + 1, -9 * FRACUNIT, 2, 1197},      // a power of two by mask
        {1024, FRACUNIT / 5, 900 * FRACUNIT, 0, 1199},       // too tall to light in advance
        {96, FRACUNIT / 6 + 3, 95 * FRACUNIT, 0, 1199},      // wraps by subtraction
        {72, 5 * FRACUNIT + 77, -40 * FRACUNIT, 1, 1198},    // step over a height
        {72, -3 * FRACUNIT - 5, 7 * FRACUNIT, 600, 606},
        {600, FRACUNIT / 2 + 1, 300 * FRACUNIT, 0, 1199},    // wrapped, not lit in advance
        {40000, FRACUNIT * 40, 20000 * FRACUNIT, 0, 1199},   // 64-bit wrapping
        {0, FRACUNIT / 4, 400 * FRACUNIT, 0, 1199},          // no wrap
        // Magnified and lit in advance: sixteen rows a step where the
        // processor allows, with wraps inside a step and short ends.
        {256, FRACUNIT - 1, 250 * FRACUNIT + 5, 0, 1199},     // just under a texture row a screen row
        {64, FRACUNIT / 16 + 5, 63 * FRACUNIT, 5, 5 + 16 * 9 + 7},
        {16, FRACUNIT - 3, -7 * FRACUNIT, 3, 3 + 16 * 40 + 15},
        {8, FRACUNIT / 2 + 1, 3 * FRACUNIT, 1, 1 + 16 * 20 + 1},  // several wraps in sixteen rows
        {2, FRACUNIT / 3, FRACUNIT, 0, 100},
        {128, FRACUNIT, 0, 0, 1199},                         // a whole texture row: a row at a time
    };
    const int saved_wide = r_wall_wide_runs;
    for (const int wide : WideRunSettings())
    {
        r_wall_wide_runs = wide;
        for (const Case &c : cases)
        {
            for (int lighting = 0; lighting < 3; ++lighting)
            {
                // Brightmap in use; none; the same row for both.
                dc_colormap[0] = lit;
                dc_colormap[1] = lighting == 2 ? lit : bright;
                dc_brightmap = lighting == 1 ? no_brightmap : brightmap;
                for (int low = 0; low < 2; ++low)
                {
                    SCOPED_TRACE(::testing::Message() << "height " << c.texheight << " iscale " << c.iscale
                                                      << " lighting " << lighting << " low " << low << " wide "
                                                      << wide);
                    R_ForgetLitColumns();
                    std::fill(frame.begin(), frame.end(), 0u);
                    dc_texheight = c.texheight;
                    dc_iscale = c.iscale;
                    dc_texturemid = c.mid;
                    dc_x = 1;
                    dc_yl = c.yl;
                    dc_yh = c.yh;
                    low ? R_DrawColumnLow() : R_DrawColumn();
                    const int x0 = low ? 2 : 1;
                    int wrong = 0;
                    for (int y = 0; y < ROWS; ++y)
                    {
                        pixel_t want = 0;
                        if (y >= c.yl && y <= c.yh)
                        {
                            const int64_t v = static_cast<int64_t>(c.mid) + static_cast<int64_t>(y - centery) * c.iscale;
                            int64_t row;
                            if (c.texheight == 0)
                                row = v >> FRACBITS;
                            else if ((c.texheight & (c.texheight - 1)) == 0)
                                row = (static_cast<int32_t>(static_cast<uint32_t>(v)) >> FRACBITS) & (c.texheight - 1);
                            else
                            {
                                const int64_t hf = static_cast<int64_t>(c.texheight) << FRACBITS;
                                row = (((v % hf) + hf) % hf) >> FRACBITS;
                            }
                            const uint8_t texel = source[static_cast<size_t>(row)];
                            want = (dc_brightmap[texel] ? dc_colormap[1] : dc_colormap[0])[texel];
                        }
                        for (int x = x0; x < x0 + 1 + low; ++x)
                            wrong += frame[static_cast<size_t>(x * ROWS + y)] != want;
                    }
                    EXPECT_EQ(wrong, 0);
                }
            }
        }
    }

    r_wall_wide_runs = saved_wide;

    // Translated: no wrap, the brightmap of the untranslated texel.
    dc_colormap[0] = lit;
    dc_colormap[1] = bright;
    dc_brightmap = brightmap;
    for (int count : {1, 3, 4, 7, 1000})
    {
        SCOPED_TRACE(count);
        std::fill(frame.begin(), frame.end(), 0u);
        dc_iscale = FRACUNIT / 3 + 11;
        dc_texturemid = 700 * FRACUNIT;
        dc_x = 0;
        dc_yl = 200;
        dc_yh = 200 + count - 1;
        R_DrawTranslatedColumn();
        int wrong = 0;
        for (int y = 0; y < ROWS; ++y)
        {
            pixel_t want = 0;
            if (y >= dc_yl && y <= dc_yh)
            {
                const uint32_t v = static_cast<uint32_t>(dc_texturemid) +
                                   static_cast<uint32_t>(y - centery) * static_cast<uint32_t>(dc_iscale);
                const uint8_t texel = source[static_cast<size_t>(static_cast<int32_t>(v) >> FRACBITS)];
                want = (brightmap[texel] ? bright : lit)[translation[texel]];
            }
            wrong += frame[static_cast<size_t>(y)] != want;
        }
        EXPECT_EQ(wrong, 0);
    }

    dc_brightmap = no_brightmap;
    flipviewwidth = saved_flip;
    SCREENHEIGHT = saved_height;
}

TEST_F(Drawers, FlipTableMirrorsColumns)
{
    for (int x = 0; x < W; ++x)
        flip[x] = W - 1 - x;
    Fill(0);
    dc_x = 0;
    dc_yl = dc_yh = 0;
    R_DrawColumn();
    EXPECT_EQ(At(W - 1, 0), lit[0]);
    EXPECT_EQ(At(0, 0), 0u);
}

// ---- Blending columns ----

TEST_F(Drawers, BlendingMembersInTrueColour)
{
    lit[1] = Gray(0x80);
    lit[2] = Gray(0xF0);
    translation[1] = 2;
    shadow_alpha = 128;
    struct Case
    {
        const char *name;
        void (*draw)();
        int texel;
        pixel_t expected;  // over a background of gray 0x40
    };
    const Case cases[] = {
        {"tl", R_DrawTLColumn, 1, Gray((0x40 + 3 * 0x80) / 4)},
        {"fuzztl", R_DrawFuzzTLColumn, 1, Gray((0x80 + 3 * 0x40) / 4)},
        {"fuzztltrans", R_DrawFuzzTLTransColumn, 1, Gray((0xF0 + 3 * 0x40) / 4)},
        {"add", R_DrawTLAddColumn, 1, Gray(0xC0)},
        {"add saturates", R_DrawTLAddColumn, 2, Gray(0xFF)},
        {"shadow", R_DrawShadowColumn, 1, Gray(0x20)},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        Fill(Gray(0x40));
        dc_texturemid = c.texel * FRACUNIT;
        dc_iscale = 0;
        dc_x = 2;
        dc_yl = 1;
        dc_yh = 1;
        c.draw();
        EXPECT_EQ(At(2, 1), c.expected);
        EXPECT_EQ(At(2, 0), Gray(0x40));
        EXPECT_EQ(At(2, 2), Gray(0x40));
    }
}

TEST_F(Drawers, BlendingRowPairsAtHigherResolution)
{
    // Background differs per row; texel t has colour gray 4t.
    for (int i = 0; i < 256; ++i)
        lit[i] = Gray(static_cast<uint32_t>(4 * i) & 0xFF);
    vid_resolution = 2;
    dc_x = 0;
    dc_yl = 0;
    dc_yh = 2;  // one pair, then a row alone
    R_DrawTLColumn();
    auto tl = [](pixel_t bg, pixel_t fg) {
        return Gray((((bg & 0xFF) + 3 * (fg & 0xFF)) >> 2) & 0xFF);
    };
    EXPECT_EQ(At(0, 0), tl(Frame(0), lit[0]));
    EXPECT_EQ(At(0, 1), At(0, 0));
    EXPECT_EQ(At(0, 2), tl(Frame(2), lit[2]));

    vid_resolution = 1;
    for (int i = 0; i < W * H; ++i)
        frame[i] = Frame(i);
    R_DrawTLColumn();
    EXPECT_EQ(At(0, 1), tl(Frame(1), lit[1]));
}

TEST_F(Drawers, TranslucentInPaletteModeIsAPaletteColour)
{
    std::vector<uint8_t> table(32768, 7);
    uint8_t *saved_rgb = rgb_to_pal;
    pixel_t saved7 = pal_color[7];
    rgb_to_pal = table.data();
    pal_color[7] = 0xFF123456u;
    vid_truecolor = 0;
    shadow_alpha = 100;
    for (auto draw : {R_DrawTLColumn, R_DrawFuzzTLColumn, R_DrawShadowColumn})
    {
        Fill(Gray(0x40));
        dc_x = 0;
        dc_yl = dc_yh = 0;
        draw();
        EXPECT_EQ(At(0, 0), 0xFF123456u);
    }
    rgb_to_pal = saved_rgb;
    pal_color[7] = saved7;
}

// ---- Fuzz ----

class Fuzz : public Drawers
{
  protected:
    void SetUp() override
    {
        Drawers::SetUp();
        saved_style = vis_improved_fuzz;
        vis_improved_fuzz = 0;
        fuzz_alpha = 128;
        realleveltime = oldleveltime = 0;
    }
    void TearDown() override
    {
        vis_improved_fuzz = saved_style;
        Drawers::TearDown();
    }
    int saved_style = 0;
};

TEST_F(Fuzz, PixelTakesDarkenedNeighbourAndAdvances)
{
    // fuzzoffset starts +1, -1, +1.
    fuzzpos = 0;
    dc_x = 2;
    dc_yl = dc_yh = 4;
    R_DrawFuzzColumn();
    EXPECT_EQ(At(2, 4), Gray(2 * H + 5));
    EXPECT_EQ(fuzzpos, 1);

    fuzzpos = 1;
    dc_yl = dc_yh = 6;
    R_DrawFuzzColumn();
    EXPECT_EQ(At(2, 6), Gray(2 * H + 5));

    fuzzpos = 49;
    dc_yl = 0;
    dc_yh = 2;
    R_DrawFuzzColumn();
    EXPECT_EQ(fuzzpos, 2);  // wrapped to 0 without re-randomisation

    fuzzpos = 7;
    dc_yl = 3;
    dc_yh = 2;
    R_DrawFuzzColumn();
    EXPECT_EQ(fuzzpos, 7);
}

TEST_F(Fuzz, FirstFramePixelAndBottomRowStayInsideTheBuffer)
{
    // -1 at the first pixel of the buffer reads SCREENHEIGHT - 1 further on.
    fuzzpos = 1;
    dc_x = 0;
    dc_yl = dc_yh = 0;
    R_DrawFuzzColumn();
    EXPECT_EQ(At(0, 0), Gray(H - 1));

    // Bottom row: dc_yh lowered, the last row copies itself (offset +1
    // becomes 0), never the next column's first row.
    fuzzpos = 1;
    dc_x = 3;
    dc_yl = H - 2;
    dc_yh = H - 1;
    R_DrawFuzzColumn();
    EXPECT_EQ(dc_yh, H - 2);
    EXPECT_EQ(At(3, H - 2), Gray(3 * H + H - 3));
    EXPECT_EQ(At(3, H - 1), Gray(3 * H + H - 1));
    EXPECT_EQ(fuzzpos, 2);

    // The last pixel of the whole buffer with +1 is left alone.
    fuzzpos = 0;
    dc_x = W - 1;
    viewheight = H + 1;  // no cut-off: the source would be one past the buffer
    dc_yl = dc_yh = H - 1;
    const pixel_t before = At(W - 1, H - 1);
    R_DrawFuzzColumn();
    EXPECT_EQ(At(W - 1, H - 1), before);
}

TEST_F(Fuzz, BlockModeAtResolutionThree)
{
    vid_resolution = 3;
    fuzzpos = 0;
    dc_yl = 1;
    dc_yh = 7;
    const std::vector<pixel_t> original = frame;
    for (int x : {4, 5})
    {
        dc_x = x;
        R_DrawFuzzColumn();
    }
    EXPECT_EQ(frame, original);
    EXPECT_EQ(fuzzpos, 0);

    dc_x = 6;
    R_DrawFuzzColumn();
    // Blocks: rows 1-2 (+1: from row 2), 3-5 (-1: from row 2, already
    // drawn), 6-7 (+1: from row 7).
    const pixel_t b1 = Gray(6 * H + 2);
    const pixel_t b2 = Darken(b1, 128);
    const pixel_t b3 = Gray(6 * H + 7);
    for (int x = 6; x <= 8; ++x)
    {
        SCOPED_TRACE(x);
        EXPECT_EQ(At(x, 0), original[static_cast<size_t>(x * H)]);
        EXPECT_EQ(At(x, 1), b1);
        EXPECT_EQ(At(x, 2), b1);
        for (int y = 3; y <= 5; ++y)
            EXPECT_EQ(At(x, y), b2);
        EXPECT_EQ(At(x, 6), b3);
        EXPECT_EQ(At(x, 7), b3);
        EXPECT_EQ(At(x, 8), original[static_cast<size_t>(x * H + 8)]);
    }
    EXPECT_EQ(At(9, 1), original[static_cast<size_t>(9 * H + 1)]);
    EXPECT_EQ(fuzzpos, 3);
}

TEST_F(Fuzz, UnscaledStyleDrawsPerPixelAtResolutionTwo)
{
    vid_resolution = 2;
    vis_improved_fuzz = 4;
    fuzzpos = 0;
    dc_x = 1;
    dc_yl = 2;
    dc_yh = 3;
    R_DrawFuzzColumn();
    EXPECT_EQ(At(1, 2), Gray(H + 3));
    EXPECT_EQ(fuzzpos, 2);
}

TEST_F(Fuzz, ImprovedStyleReRandomisesOnWrapOnlyWhileTheLevelRuns)
{
    vis_improved_fuzz = 1;
    dc_x = 0;
    dc_yl = dc_yh = 5;
    realleveltime = 1;
    oldleveltime = 0;
    fuzzpos = 49;
    R_DrawFuzzColumn();
    EXPECT_GE(fuzzpos, 0);
    EXPECT_LT(fuzzpos, 49);

    realleveltime = oldleveltime = 3;
    fuzzpos = 49;
    R_DrawFuzzColumn();
    EXPECT_EQ(fuzzpos, 0);
}

TEST_F(Fuzz, GrayFuzzAveragesChannels)
{
    fuzz_alpha = 255;
    At(0, 6) = 0xFF306090u;
    fuzzpos = 0;
    dc_x = 0;
    dc_yl = dc_yh = 5;
    R_DrawFuzzBWColumn();
    EXPECT_EQ(At(0, 5), Gray(((0x30 + 0x60 + 0x90) * 255) / 768));
}

// ---- Spans ----

class Spans : public Drawers
{
  protected:
    uint8_t flat[4096];
    void SetUp() override
    {
        Drawers::SetUp();
        for (int i = 0; i < 4096; ++i)
            flat[i] = static_cast<uint8_t>((i / 64) * 3 + (i % 64));  // distinct along a row
        ds_source = flat;
        ds_colormap[0] = lit;
        ds_colormap[1] = bright;
        ds_brightmap = brightmap;
        ds_xstep = FRACUNIT;
        ds_ystep = 0;
        ds_y = 2;
        Fill(0);
    }
    int Drawn() const
    {
        return static_cast<int>(std::count_if(frame.begin(), frame.end(), [](pixel_t p) { return p != 0; }));
    }
};

TEST_F(Spans, DrawsTheFlatRowAndWraps)
{
    struct Case
    {
        int x1, x2;
        fixed_t xfrac, yfrac;
        int drawn;
    };
    const Case cases[] = {
        {4, 4, 0, 0, 1},
        {5, 4, 0, 0, 0},
        {0, 3, 62 * FRACUNIT, 65 * FRACUNIT, 4},   // runs past 64 and starts past 64
        {0, 3, -2 * FRACUNIT, -1 * FRACUNIT, 4},   // below 0
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.x1);
        Fill(0);
        ds_x1 = c.x1;
        ds_x2 = c.x2;
        ds_xfrac = c.xfrac;
        ds_yfrac = c.yfrac;
        R_DrawSpan();
        EXPECT_EQ(Drawn(), c.drawn);
        for (int x = c.x1; x <= c.x2; ++x)
        {
            const int fx = ((c.xfrac >> 16) + (x - c.x1)) & 63;
            const int fy = (c.yfrac >> 16) & 63;
            EXPECT_EQ(At(x, 2), lit[flat[fy * 64 + fx]]) << x;
        }
    }
}

TEST_F(Spans, BrightmapMirrorAndLowDetail)
{
    brightmap[flat[1]] = 1;
    ds_x1 = 0;
    ds_x2 = 1;
    ds_xfrac = ds_yfrac = 0;
    R_DrawSpan();
    EXPECT_EQ(At(0, 2), lit[flat[0]]);
    EXPECT_EQ(At(1, 2), bright[flat[1]]);

    Fill(0);
    for (int x = 0; x < W; ++x)
        flip[x] = W - 1 - x;
    ds_x2 = 9;
    R_DrawSpan();
    EXPECT_EQ(Drawn(), 10);
    EXPECT_EQ(At(W - 1, 2), lit[flat[0]]);
    EXPECT_EQ(At(0, 2), 0u);
    EXPECT_EQ(At(1, 2), 0u);

    Fill(0);
    for (int x = 0; x < W; ++x)
        flip[x] = x;
    ds_x1 = 1;
    ds_x2 = 3;
    R_DrawSpanLow();
    EXPECT_EQ(Drawn(), 6);
    EXPECT_EQ(At(2, 2), At(3, 2));
    EXPECT_EQ(At(2, 2), lit[flat[0]]);
}

// ---- Visplanes ----

class Planes : public Drawers
{
  protected:
    void SetUp() override
    {
        Drawers::SetUp();
        R_ClearPlanes();
        viewz = 0;
        skyflatnum = 99;
    }
};

TEST_F(Planes, FindMergesEqualPlanesAndSeparatesOthers)
{
    visplane_t *a = R_FindPlane(16 * FRACUNIT, 3, 160, 0);
    EXPECT_EQ(R_FindPlane(16 * FRACUNIT, 3, 160, 0), a);
    EXPECT_NE(R_FindPlane(16 * FRACUNIT, 3, 160, 1), a);  // colour bank
    EXPECT_NE(R_FindPlane(16 * FRACUNIT, 3, 144, 0), a);
    EXPECT_EQ(a->first, SCREENWIDTH);
    EXPECT_EQ(a->last, -1);
    for (int x = 0; x < W; ++x)
        EXPECT_EQ(a->top[x], PLANE_NOCOLUMN);

    // Skies: light and bank ignored, height reduced to above/below the eye.
    visplane_t *ceil1 = R_FindPlane(100 * FRACUNIT, skyflatnum, 200, 2);
    EXPECT_EQ(R_FindPlane(300 * FRACUNIT, skyflatnum, 50, 0), ceil1);
    EXPECT_EQ(ceil1->height, 1);
    EXPECT_EQ(ceil1->lightlevel, 0);
    visplane_t *floor1 = R_FindPlane(-8 * FRACUNIT, skyflatnum, 200, 0);
    EXPECT_NE(floor1, ceil1);
    EXPECT_EQ(floor1->height, 0);
}

TEST_F(Planes, CheckWidensOrDuplicatesAndClearingRecycles)
{
    visplane_t *p = R_FindPlane(0, 1, 0, 0);
    EXPECT_EQ(R_CheckPlane(p, 2, 5), p);
    EXPECT_EQ(p->first, 2);
    EXPECT_EQ(p->last, 5);
    p->top[4] = 3;
    p->bottom[4] = 6;
    // Overlap with unmarked columns only: widened.
    EXPECT_EQ(R_CheckPlane(p, 5, 8), p);
    EXPECT_EQ(p->last, 8);
    // Overlap with a marked column: a fresh plane for exactly that run.
    visplane_t *d = R_CheckPlane(p, 3, 6);
    EXPECT_NE(d, p);
    EXPECT_EQ(d->first, 3);
    EXPECT_EQ(d->last, 6);
    EXPECT_EQ(d->flat, 1);
    EXPECT_EQ(d->top[4], PLANE_NOCOLUMN);

    R_ClearPlanes();
    for (visplane_t *head : visplanes)
        EXPECT_EQ(head, nullptr);
    // Both records wait on the free list, which ends at freehead.
    bool seen_p = false, seen_d = false;
    visplane_t **link = &freetail;
    while (*link != nullptr)
    {
        seen_p |= *link == p;
        seen_d |= *link == d;
        link = &(*link)->link;
    }
    EXPECT_TRUE(seen_p && seen_d);
    EXPECT_EQ(link, freehead);
}

TEST_F(Planes, SpanOutsideTheViewIsFatal)
{
    SetArgs({"test", "-nogui"});
    viewheight = 8;
    viewwidth = 8;
    EXPECT_EXIT(R_MapPlane(8, 0, 3), ::testing::ExitedWithCode(255), "R_MapPlane: 0, 3 at 8");
    EXPECT_EXIT(R_MapPlane(2, 4, 3), ::testing::ExitedWithCode(255), "R_MapPlane: 4, 3 at 2");
    EXPECT_EXIT(R_MapPlane(2, 0, 8), ::testing::ExitedWithCode(255), "R_MapPlane");
}


// ---- Planes drawn from loaded data ----

class LoadedPlanes : public Drawers
{
  protected:
    void SetUp() override
    {
        Drawers::SetUp();
        SetArgs({"test", "-nogui"});
        if (mainzone == nullptr)
            Z_Init();
        W_Shutdown();
        R_ShutdownData();
        vid_truecolor = 0;
        original_colormap = 1;

        // Sky picture, 8 columns, 16 rows: colour 10 + x + 8 * (y / 4).
        std::vector<uint8_t> sky(8 * 16);
        for (int i = 0; i < 8 * 16; ++i)
            sky[static_cast<size_t>(i)] = static_cast<uint8_t>(10 + i % 8 + 8 * (i / 8 / 4));
        std::string tex;
        AppendInt32(tex, 1);
        AppendInt32(tex, 8);
        AppendName8(tex, "SKY1");
        AppendInt32(tex, 0);
        AppendInt16(tex, 8);
        AppendInt16(tex, 16);
        AppendInt32(tex, 0);
        AppendInt16(tex, 1);
        for (int16_t v : {0, 0, 0, 1, 0})
            AppendInt16(tex, v);
        std::string pnames;
        AppendInt32(pnames, 1);
        AppendName8(pnames, "SKYPIC");

        WadWriter wad(true);
        wad.Add("PLAYPAL", MakePlaypal()).Add("COLORMAP", MakeColormap());
        wad.Add("F_START")
            .Add("F_SKY1", MakeFlat(2))
            .Add("SHORT", std::string(10, '\x05'))
            .Add("F_END");
        wad.Add("S_START").Add("S_END");
        wad.Add("SKYPIC", MakePatch(8, 16, sky));
        wad.Add("PNAMES", pnames).Add("TEXTURE1", tex);
        ASSERT_NE(W_AddFile(wad.Write(dir.file("planes.wad")).c_str()), nullptr);
        W_GenerateHashTable();
        ::testing::internal::CaptureStdout();
        R_InitData();
        R_InitLightTables();
        ::testing::internal::GetCapturedStdout();

        skyflatnum = R_FlatNumForName("F_SKY1");
        skytexture = R_TextureNumForName("SKY1");
        R_ClearPlanes();
        viewz = 0;
        fixedcolormap = nullptr;
        extralight = 0;
        detailshift = 0;
        centerx = W / 2;
        centery = H / 2;
        for (int y = 0; y < H; ++y)
            slopes[y] = FRACUNIT;
        yslope = slopes;
        R_SetDrawFuncs(0);
    }

    void TearDown() override
    {
        yslope = nullptr;
        W_Shutdown();
        R_ShutdownData();
        Drawers::TearDown();
    }

    TempDir dir;
    fixed_t slopes[H];
};

TEST_F(LoadedPlanes, SkyColumnsFollowTheViewAngle)
{
    const int saved_look = mouse_look;
    mouse_look = 0;
    skytexturemid = 0;
    pspriteiscale = FRACUNIT;
    viewangle = 0;
    // Column x looks at texture column x.
    for (int x = 0; x <= W; ++x)
        xtoviewangle[x] = static_cast<angle_t>(x) << 22;
    visplane_t *pl = R_FindPlane(64 * FRACUNIT, skyflatnum, 160, 0);
    pl = R_CheckPlane(pl, 1, 3);
    for (int x = 1; x <= 3; ++x)
    {
        pl->top[x] = 2;
        pl->bottom[x] = 4;
    }
    Fill(0);
    R_DrawPlanes();
    for (int x = 1; x <= 3; ++x)
    {
        SCOPED_TRACE(x);
        EXPECT_EQ(At(x, 1), 0u);
        for (int y = 2; y <= 4; ++y)
            EXPECT_EQ(At(x, y), colormaps[10 + x + 8 * (((y - centery) & 15) / 4)]);
        EXPECT_EQ(At(x, 5), 0u);
    }
    EXPECT_EQ(At(0, 3), 0u);
    EXPECT_EQ(At(4, 3), 0u);
    mouse_look = saved_look;
}

TEST_F(LoadedPlanes, ShortSkyIsStretchedWhileLookingAround)
{
    const int saved_look = mouse_look;
    mouse_look = 1;
    skytexturemid = 0;
    pspriteiscale = FRACUNIT;
    viewangle = 0;
    for (int x = 0; x <= W; ++x)
        xtoviewangle[x] = 0;
    visplane_t *pl = R_CheckPlane(R_FindPlane(64 * FRACUNIT, skyflatnum, 0, 0), 0, 0);
    pl->top[0] = 0;
    pl->bottom[0] = H - 1;
    Fill(0);
    R_DrawPlanes();
    // 16 rows shown over 228: the rows above the centre show the last
    // texture row, the six below it all the first (unstretched, rows 10
    // and 11 would reach texture rows 4 and 5).
    for (int y = 0; y < centery; ++y)
        EXPECT_EQ(At(0, y), colormaps[10 + 24]) << y;
    for (int y = centery; y < H; ++y)
        EXPECT_EQ(At(0, y), colormaps[10]) << y;
    mouse_look = saved_look;
}

TEST_F(LoadedPlanes, ShortFlatIsPaddedInsteadOfReadPast)
{
    const int32_t shortflat = R_FlatNumForName("SHORT");
    visplane_t *pl = R_FindPlane(-32 * FRACUNIT, shortflat, 255, 0);
    pl = R_CheckPlane(pl, 0, W - 1);
    for (int x = 0; x < W; ++x)
    {
        pl->top[x] = static_cast<uint16_t>(H / 2 + 1);
        pl->bottom[x] = static_cast<uint16_t>(H - 1);
    }
    viewsin = 0;
    viewcos = FRACUNIT;
    Fill(0);
    R_DrawPlanes();
    // Every covered pixel is drawn, from the lump's texels or the padding.
    for (int x = 0; x < W; ++x)
        for (int y = H / 2 + 1; y < H; ++y)
            EXPECT_NE(At(x, y), 0u) << x << "," << y;
    EXPECT_EQ(At(0, H / 2), 0u);

    // A translation outside the flats and the swirl styles would name a
    // lump that is no flat: the plane keeps its own flat.
    const std::vector<pixel_t> plain = frame;
    flattranslation[shortflat] = -10;
    Fill(0);
    R_DrawPlanes();
    EXPECT_EQ(frame, plain);
    flattranslation[shortflat] = numflats + 5;
    Fill(0);
    R_DrawPlanes();
    EXPECT_EQ(frame, plain);
    flattranslation[shortflat] = shortflat;
}

}  // namespace
