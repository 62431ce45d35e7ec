// Column and span drawers: the blend arithmetic in true colour and its
// palette-mode results, vertical pairing from resolution 2 up, texture
// wrapping by mask and by modulo, magnified columns with and without the
// wide steps, brightmaps and translations, low detail, and spans on
// mirrored levels.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "d_settings.h"
#include "i_pal.h"
#include "mirel_render_fixture.h"
#include "r_draw.h"
#include "r_light.h"
#include "r_litcolumn.h"
#include "r_main.h"
#include "wide_runs.h"

namespace
{

pixel_t Rgb(int r, int g, int b)
{
    return 0xFF000000u | static_cast<pixel_t>(r << 16 | g << 8 | b);
}

class DrawerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vid_truecolor = 1;
        gp_flip_levels = 0;
        Screen(1, 0);
        R_InitAdditiveTable();
        // Light row: index i is grey i; the bright row is red.
        for (int i = 0; i < 256; ++i)
        {
            lit[static_cast<size_t>(i)] = Rgb(i, i, i);
            bright[static_cast<size_t>(i)] = Rgb(255, 0, 0);
            texels[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        }
        dc_colormap[0] = lit.data();
        dc_colormap[1] = bright.data();
        dc_brightmap = nobrightmap;
        dc_source = texels.data();
        dc_iscale = FRACUNIT;
        dc_texheight = 0;
    }
    void TearDown() override
    {
        frame.reset();
        vid_truecolor = 0;
        gp_flip_levels = 0;
    }

    void Screen(int r, int detail)
    {
        frame.reset();
        SetMirelScreen(r);
        frame = std::make_unique<test_frame_t>();
        setblocks = 11;
        setdetail = detail;
        R_ExecuteSetViewSize();
    }

    pixel_t &At(int x, int y)
    {
        return frame->pixels[static_cast<size_t>(x) * static_cast<size_t>(SCREENHEIGHT) + static_cast<size_t>(y)];
    }

    void Fill(pixel_t colour)
    {
        std::fill(frame->pixels.begin(), frame->pixels.end(), colour);
    }

    // Rows yl..yh of column x with texel (row - centery) + mid.
    void Column(drawfunc_t drawer, int x, int yl, int yh, int mid = 0)
    {
        dc_x = x;
        dc_yl = yl;
        dc_yh = yh;
        dc_texturemid = IntToFixed(mid);
        drawer();
    }

    std::unique_ptr<test_frame_t> frame;
    std::vector<pixel_t> lit = std::vector<pixel_t>(256);
    std::vector<pixel_t> bright = std::vector<pixel_t>(256);
    std::vector<uint8_t> texels = std::vector<uint8_t>(256);
};

TEST_F(DrawerTest, TrueColourBlends)
{
    EXPECT_EQ(R_BlendTL(Rgb(0, 0, 0), Rgb(255, 255, 255)), Rgb(95, 95, 95));
    EXPECT_EQ(R_BlendAltTL(Rgb(0, 0, 0), Rgb(255, 255, 255)), Rgb(143, 143, 143));
    EXPECT_EQ(R_BlendAdd(Rgb(100, 200, 50), Rgb(200, 100, 0)), Rgb(255, 255, 50));
    sprite_shadow_alpha = 128;
    EXPECT_EQ(R_BlendShadow(Rgb(255, 101, 2)), Rgb(127, 50, 1));
}

TEST_F(DrawerTest, PaletteModeBlendsLandOnThePalette)
{
    vid_truecolor = 0;
    for (int i = 0; i < 256; ++i)
    {
        pal_color[i] = Rgb(i, (i * 7) & 0xFF, 255 - i);
    }
    I_InitPALTransMaps();
    const pixel_t results[] = {R_BlendTL(Rgb(10, 200, 30), Rgb(250, 20, 90)),
                               R_BlendAltTL(Rgb(10, 200, 30), Rgb(250, 20, 90)),
                               R_BlendAdd(Rgb(10, 200, 30), Rgb(250, 20, 90)), R_BlendShadow(Rgb(250, 20, 90))};
    for (pixel_t result : results)
    {
        EXPECT_NE(std::find(pal_color, pal_color + 256, result), pal_color + 256) << std::hex << result;
    }
    // The 5-bit channels of a blend are the weighted sums' top bits: white
    // over black gives (11, 11, 11) in 5 bits for 3/8.
    EXPECT_EQ(R_BlendTL(Rgb(0, 0, 0), Rgb(255, 255, 255)), pal_color[I_PALTransMap()[11 << 10 | 11 << 5 | 11]]);
    // The shadow keeps black black and white below white.
    sprite_shadow_alpha = 255;
    EXPECT_EQ(R_BlendShadow(Rgb(0, 0, 0)), pal_color[I_PALTransMap()[0]]);
    EXPECT_EQ(R_BlendShadow(Rgb(255, 255, 255)), pal_color[I_PALTransMap()[31 << 10 | 31 << 5 | 31]]);
}

TEST_F(DrawerTest, OpaqueColumnsWrapByMaskOrModulo)
{
    // Rows 0.. with texture row (row - centery) - 3: negative rows wrap.
    dc_texheight = 128;
    Column(R_DrawColumn, 5, centery, centery + 4, -3);
    EXPECT_EQ(At(5, centery), Rgb(125, 125, 125));
    EXPECT_EQ(At(5, centery + 3), Rgb(0, 0, 0));
    EXPECT_EQ(At(5, centery + 4), Rgb(1, 1, 1));

    dc_texheight = 72;
    Column(R_DrawColumn, 6, centery, centery + 4, -3);
    EXPECT_EQ(At(6, centery), Rgb(69, 69, 69));
    EXPECT_EQ(At(6, centery + 3), Rgb(0, 0, 0));
    // Past the end: row 72 is row 0 again.
    Column(R_DrawColumn, 7, centery, centery + 1, 71);
    EXPECT_EQ(At(7, centery), Rgb(71, 71, 71));
    EXPECT_EQ(At(7, centery + 1), Rgb(0, 0, 0));
}

// Magnified columns (less than a texture row a screen row) of power-of-two
// textures are written from the texture column lit in advance, sixteen
// rows a step where the processor allows it: every row as the row-by-row
// reference gives it, wraps inside a step and short ends included.
TEST_F(DrawerTest, MagnifiedColumnsMatchTheReferenceWithAndWithoutWideSteps)
{
    Screen(6, 0);
    for (int i = 0; i < 256; ++i)
        texels[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 37 + 11) & 255);
    struct Case
    {
        int height;
        fixed_t iscale;
        fixed_t mid;
        int rows;
    };
    const Case cases[] = {
        {128, FRACUNIT / 6, 5 * FRACUNIT, 1000}, {256, FRACUNIT - 1, 250 * FRACUNIT + 5, 900},
        {64, FRACUNIT / 16 + 5, 63 * FRACUNIT, 16 * 9 + 7}, {16, FRACUNIT - 3, -7 * FRACUNIT, 16 * 40 + 15},
        {8, FRACUNIT / 2 + 1, 3 * FRACUNIT, 16 * 20 + 1}, {32, FRACUNIT, 0, 500},
    };
    const int saved_wide = r_wall_wide_runs;
    for (const int wide : WideRunSettings())
    {
        r_wall_wide_runs = wide;
        for (const Case &c : cases)
        {
            SCOPED_TRACE(::testing::Message() << "height " << c.height << " iscale " << c.iscale << " wide " << wide);
            R_ForgetLitColumns();
            Fill(0);
            dc_texheight = c.height;
            dc_iscale = c.iscale;
            dc_x = 3;
            dc_yl = 2;
            dc_yh = std::min(2 + c.rows - 1, viewheight - 1);
            dc_texturemid = c.mid;
            R_DrawColumn();
            int wrong = 0;
            for (int y = 0; y < SCREENHEIGHT; ++y)
            {
                pixel_t want = 0;
                if (y >= dc_yl && y <= dc_yh)
                {
                    const uint32_t v = static_cast<uint32_t>(c.mid) +
                                       static_cast<uint32_t>(y - centery) * static_cast<uint32_t>(c.iscale);
                    want = lit[texels[(static_cast<int32_t>(v) >> FRACBITS) & (c.height - 1)]];
                }
                wrong += At(3, y) != want;
            }
            EXPECT_EQ(wrong, 0);
        }
    }
    r_wall_wide_runs = saved_wide;
}

TEST_F(DrawerTest, BrightmapsAndTranslations)
{
    std::vector<uint8_t> bm(256, 0);
    bm[10] = 1;
    std::vector<uint8_t> translation(256);
    for (int i = 0; i < 256; ++i)
    {
        translation[static_cast<size_t>(i)] = static_cast<uint8_t>(255 - i);
    }
    dc_brightmap = bm.data();
    dc_translation = translation.data();
    Column(R_DrawColumn, 1, centery, centery + 1, 10);
    EXPECT_EQ(At(1, centery), Rgb(255, 0, 0));
    EXPECT_EQ(At(1, centery + 1), Rgb(11, 11, 11));
    // The brightmap tests the untranslated texel.
    Column(R_DrawTranslatedColumn, 2, centery, centery + 1, 10);
    EXPECT_EQ(At(2, centery), Rgb(255, 0, 0));
    EXPECT_EQ(At(2, centery + 1), Rgb(244, 244, 244));
    // The translucent translated drawer takes no brightmap.
    Fill(Rgb(0, 0, 0));
    Column(R_DrawTranslatedTLColumn, 3, centery, centery, 10);
    EXPECT_EQ(At(3, centery), R_BlendTL(Rgb(0, 0, 0), Rgb(245, 245, 245)));
}

TEST_F(DrawerTest, BlendsPairRowsFromResolutionTwo)
{
    Screen(2, 0);
    // Alternating rows under the column: a pair takes its upper row's
    // colour and texel.
    for (int y = 0; y < SCREENHEIGHT; ++y)
    {
        At(4, y) = y % 2 ? Rgb(200, 0, 0) : Rgb(0, 0, 200);
    }
    // Texel of row y: y + 50.
    Column(R_DrawTLColumn, 4, 10, 14, 50 + centery);
    const pixel_t first = R_BlendTL(Rgb(0, 0, 200), lit[60]);
    EXPECT_EQ(At(4, 10), first);
    EXPECT_EQ(At(4, 11), first);
    EXPECT_EQ(At(4, 12), At(4, 13));
    // The odd last row is blended alone, with its own texel.
    EXPECT_EQ(At(4, 14), R_BlendTL(Rgb(0, 0, 200), lit[64]));
    EXPECT_EQ(At(4, 15), Rgb(200, 0, 0));

    Screen(1, 0);
    Fill(Rgb(0, 0, 0));
    At(4, 11) = Rgb(200, 0, 0);
    Column(R_DrawTLColumn, 4, 10, 11, 50 + centery);
    EXPECT_NE(At(4, 10), At(4, 11));
}

TEST_F(DrawerTest, LowDetailDrawsEachColumnTwice)
{
    Screen(1, 1);
    EXPECT_EQ(viewwidth, SCREENWIDTH / 2);
    Fill(Rgb(1, 2, 3));
    dc_texheight = 128;
    Column(R_DrawColumnLow, 10, 0, 5, 7);
    for (int y = 0; y <= 5; ++y)
    {
        EXPECT_EQ(At(20, y), At(21, y));
        EXPECT_NE(At(20, y), Rgb(1, 2, 3));
    }
    EXPECT_EQ(At(19, 0), Rgb(1, 2, 3));
    EXPECT_EQ(At(22, 0), Rgb(1, 2, 3));
    // Blends in low detail mix each screen column with its own pixel.
    At(20, 50) = Rgb(0, 0, 0);
    At(21, 50) = Rgb(255, 255, 255);
    Column(R_DrawTLColumnLow, 10, 50, 50, centery);
    EXPECT_NE(At(20, 50), At(21, 50));
}

TEST_F(DrawerTest, SpansWrapTheFlatAndFollowTheMirror)
{
    std::vector<uint8_t> flat(64 * 64);
    for (int i = 0; i < 64 * 64; ++i)
    {
        flat[static_cast<size_t>(i)] = static_cast<uint8_t>(i % 64 + (i / 64 == 1 ? 100 : 0));
    }
    ds_source = flat.data();
    ds_colormap = lit.data();
    ds_y = 7;
    ds_x1 = 0;
    ds_x2 = 9;
    ds_xfrac = IntToFixed(60);
    ds_yfrac = IntToFixed(1);
    ds_xstep = FRACUNIT;
    ds_ystep = 0;
    R_DrawSpan();
    EXPECT_EQ(At(0, 7), Rgb(160, 160, 160));
    EXPECT_EQ(At(4, 7), Rgb(100, 100, 100));  // x 64 wraps to 0
    EXPECT_EQ(ds_xfrac, IntToFixed(70));

    gp_flip_levels = 1;
    Screen(1, 0);
    Fill(0);
    ds_xfrac = IntToFixed(60);
    R_DrawSpan();
    EXPECT_EQ(At(SCREENWIDTH - 1, 7), Rgb(160, 160, 160));
    EXPECT_EQ(At(SCREENWIDTH - 10, 7), Rgb(105, 105, 105));
    EXPECT_EQ(At(SCREENWIDTH - 11, 7), 0u);
    EXPECT_EQ(At(0, 7), 0u);

    gp_flip_levels = 0;
    Screen(1, 1);
    Fill(0);
    ds_x1 = 2;
    ds_x2 = 3;
    ds_xfrac = IntToFixed(60);
    R_DrawSpanLow();
    EXPECT_EQ(ds_x1, 4);
    EXPECT_EQ(ds_x2, 6);
    EXPECT_EQ(At(4, 7), At(5, 7));
    EXPECT_EQ(At(6, 7), At(7, 7));
    EXPECT_EQ(At(4, 7), Rgb(160, 160, 160));
    EXPECT_EQ(At(8, 7), 0u);
}

}  // namespace
