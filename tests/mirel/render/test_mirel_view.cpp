// The view window and the renderer's start-up: window sizes by screen size,
// resolution and wide screen, the projection values for a field of view,
// low detail, the mirror table, the border around a reduced view, the
// start-up's progress line, and the built-in brightmaps by texture name and
// state number.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "d_loop.h"
#include "d_player.h"
#include "d_settings.h"
#include "d_view.h"
#include "g_game.h"
#include "i_video.h"
#include "p_mobj.h"
#include "i_pal.h"
#include "mirel_fixture.h"
#include "mirel_render_fixture.h"
#include "r_bmaps.h"
#include "r_data.h"
#include "r_light.h"
#include "r_geom.h"
#include "r_main.h"
#include "test_args.h"
#include "v_video.h"
#include "w_wad.h"

namespace
{

class ViewSizeTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        SetMirelScreen(1);
        StartMirelRenderer(MirelSample(), dir.file("view.wad"));
    }
    void TearDown() override
    {
        frame.reset();
        gp_flip_levels = 0;
        vid_fov = 90;
        dp_screen_size = 11;
        StopMirelRenderer();
    }

    void View(int r, bool wide, int blocks, int detail)
    {
        frame.reset();
        SetMirelScreen(r, wide);
        frame = std::make_unique<test_frame_t>();
        setblocks = blocks;
        dp_screen_size = blocks;
        setdetail = detail;
        R_ExecuteSetViewSize();
    }

    std::unique_ptr<test_frame_t> frame;
    TempDir dir;
};

TEST_F(ViewSizeTest, WindowSizesByScreenSize)
{
    View(2, false, 9, 0);
    EXPECT_EQ(scaledviewwidth, 576);
    EXPECT_EQ(viewheight, 288);
    EXPECT_EQ(viewwindowx, 32);
    EXPECT_EQ(viewwindowy, ((400 - 78 - 288) / 2) & ~1);
    EXPECT_EQ(columnofs[0], 32 * 400);

    View(2, false, 10, 0);
    EXPECT_EQ(scaledviewwidth, 640);
    EXPECT_EQ(viewheight, 400 - 78);
    EXPECT_EQ(viewwindowy, 0);

    View(1, false, 11, 0);
    EXPECT_EQ(viewheight, 200);
    EXPECT_EQ(ylookup[5], I_VideoBuffer + 5);

    // Wide screen: a reduced view keeps the screen's shape in whole blocks.
    View(1, true, 8, 0);
    EXPECT_EQ(scaledviewwidth_nonwide, 256);
    EXPECT_EQ(viewheight, 128);
    EXPECT_EQ(scaledviewwidth % 16, 0);
    EXPECT_GT(scaledviewwidth, 256);
}

TEST_F(ViewSizeTest, ProjectionOfTheFieldOfView)
{
    // 90 degrees: the tangent table's entry for 45 degrees (which holds
    // the tangent half a step further on), and one fine angle past 45 at
    // the window's edge.
    View(1, false, 11, 0);
    EXPECT_EQ(fovscale, finetangent[3072]);
    EXPECT_EQ(projection, FixedDiv(centerxfrac, fovscale));
    EXPECT_EQ(max_project_slope, 3);
    EXPECT_EQ(clipangle, xtoviewangle[0]);
    EXPECT_EQ(clipangle, ANG45 + (1u << ANGLETOFINESHIFT));
    EXPECT_EQ(viewangletox[2048], centerx);
    EXPECT_EQ(pspritescale, FRACUNIT);
    EXPECT_EQ(yslope, yslopes[LOOKDIRMIN]);

    vid_fov = 120;
    View(1, false, 11, 0);
    EXPECT_FLOAT_EQ(fovdiff, 0.75f);
    EXPECT_GT(fovscale, FRACUNIT);
    EXPECT_GT(clipangle, ANG45);

    vid_fov = 5;  // out of range: held at the narrowest
    View(1, false, 11, 0);
    EXPECT_EQ(vid_fov, 70);
}

// Every look direction's plane factors, at the smallest and the largest
// frame and the deepest look shift, against the formula row by row.
TEST_F(ViewSizeTest, LookSlopesOfEveryRow)
{
    for (const auto &[r, blocks, detail] : {std::tuple{1, 10, 0}, {6, 11, 1}, {2, 7, 0}})
    {
        SCOPED_TRACE(::testing::Message() << "r " << r << " blocks " << blocks);
        View(r, false, blocks, detail);
        const int64_t num = (static_cast<int64_t>(FixedDiv(FRACUNIT, fovscale)) *
                             (static_cast<int64_t>(viewwidth << detailshift) << 15)) >>
                            FRACBITS;
        for (int j = 0; j < LOOKDIRS; ++j)
        {
            const int horizon = viewheight / 2 + (j - LOOKDIRMIN) * std::min(blocks, 11) * r / 10;
            for (int y = 0; y < viewheight; ++y)
            {
                const fixed_t want =
                    FixedDiv(static_cast<fixed_t>(num), std::abs(y - horizon) * FRACUNIT + FRACUNIT / 2);
                ASSERT_EQ(yslopes[j][y], want) << "look " << j << " row " << y;
            }
        }
    }
}

TEST_F(ViewSizeTest, LowDetailAndTheMirror)
{
    View(2, false, 11, 1);
    EXPECT_EQ(viewwidth, 320);
    EXPECT_EQ(scaledviewwidth, 640);
    EXPECT_EQ(columnofs[639], 639 * 400);

    gp_flip_levels = 1;
    View(1, false, 7, 0);
    for (int x : {0, 5, scaledviewwidth - 1})
    {
        EXPECT_EQ(flipviewwidth[x], scaledviewwidth - 1 - x);
    }
}

TEST_F(ViewSizeTest, BorderAroundAReducedView)
{
    View(1, false, 7, 0);
    ASSERT_NE(background_buffer, nullptr);
    // The flat fills everything above the status bar; the top edge picture
    // lies 4 rows above the view.
    const auto at = [](int x, int y) {
        return background_buffer[static_cast<size_t>(x) * static_cast<size_t>(SCREENHEIGHT) + static_cast<size_t>(y)];
    };
    const auto *flat = static_cast<const uint8_t *>(W_CacheLumpName("F_022", 8));
    EXPECT_EQ(at(0, 0), pal_color[flat[0]]);
    const pixel_t edge = at(viewwindowx + 3, viewwindowy - 1);
    EXPECT_NE(edge, at(0, 0));

    View(1, false, 11, 0);
    EXPECT_EQ(background_buffer, nullptr);

    StartMirelRenderer(MirelSample({"BORDT"}), dir.file("noborder.wad"));
    // Data without a border picture draws the border without it.
    EXPECT_EXIT(
        {
            View(1, false, 7, 0);
            exit(0);
        },
        ::testing::ExitedWithCode(0), "no lump BORDT");
}

// The earthquake shakes the view by whole units within twice the strength
// either way, drawn once per level tic; an uncapped frame rate grows the
// shake through the tic, and the accessibility setting scales it down.
TEST_F(ViewSizeTest, EarthquakeShakesTheView)
{
    View(1, false, 10, 0);
    mobj_t body{};
    body.x = IntToFixed(1000);
    body.y = IntToFixed(2000);
    player_t player{};
    player.mo = &body;
    player.view_z = IntToFixed(41);
    displayplayer = 0;
    leveltime = 5;
    vid_uncapped_fps = 0;

    localQuakeHappening[0] = 0;
    R_SetupFrame(&player);
    EXPECT_EQ(viewx, body.x);
    EXPECT_EQ(quaketime, 0);

    localQuakeHappening[0] = 3;
    R_SetupFrame(&player);
    const fixed_t dx = viewx - body.x, dy = viewy - body.y;
    EXPECT_EQ(quaketime, 5);
    for (const fixed_t d : {dx, dy})
    {
        EXPECT_EQ(d % FRACUNIT, 0);
        EXPECT_GE(d, IntToFixed(-6));
        EXPECT_LT(d, IntToFixed(6));
    }
    R_SetupFrame(&player);  // the same tic: the same offsets
    EXPECT_EQ(viewx - body.x, dx);

    vid_uncapped_fps = 1;
    fractionaltic = FRACUNIT / 2;
    R_SetupFrame(&player);
    EXPECT_EQ(viewx - body.x, static_cast<fixed_t>((static_cast<int64_t>(dx) * (FRACUNIT / 2)) >> FRACBITS));
    vid_uncapped_fps = 0;
    fractionaltic = 0;

    a11y_quake_intensity = 10;
    leveltime = 6;
    R_SetupFrame(&player);
    EXPECT_EQ(x_quake % (FRACUNIT / 2), 0);
    EXPECT_GE(x_quake, IntToFixed(-3));
    EXPECT_LT(x_quake, IntToFixed(3));
    a11y_quake_intensity = 20;
    localQuakeHappening[0] = 0;
    leveltime = 0;
}

TEST(RendererStartup, ProgressLineAndSpriteDots)
{
    SetArgs({"test", "-nogui"});
    TempDir dir;
    WadWriter wad(true);
    const WadWriter sample = MirelSample();
    for (const WadWriter::lump_t &lump : sample.lumps())
    {
        if (lump.name == "S_END")
        {
            for (int i = 0; i < 5; ++i)
            {
                wad.Add("TESTA" + std::to_string(i + 1), MakeSolidPatch(4, 4, 9));
            }
        }
        wad.Add(lump.name, lump.data);
    }
    StopMirelRenderer();
    LoadMirelWad(wad, dir.file("progress.wad"));
    ::testing::internal::CaptureStdout();
    R_Init();
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Flats, one texture group, the hash, 32 sprite steps, then the
    // colour, table, view, light, sky and player-colour steps.
    EXPECT_EQ(out, std::string(1 + 1 + 1 + 32 + 1 + 2 + 1 + 1 + 1 + 1, '.') + "]");
    EXPECT_EQ(setsizeneeded, 1);
    EXPECT_EQ(R_FlatNumForName("F_SKY"), skyflatnum);
    StopMirelRenderer();
}

TEST(Brightmaps, MasksByTextureAndState)
{
    const uint8_t *surfaces1 = R_BrightmapMask(BM_SURFACES1);
    EXPECT_EQ(R_BrightmapForTexture("x_fac05"), surfaces1);
    EXPECT_EQ(R_BrightmapForTexture("SW51_ON"), R_BrightmapMask(BM_SURFACES2));
    EXPECT_EQ(R_BrightmapForTexture("X_FAC13"), R_BrightmapMask(BM_NONE));
    EXPECT_EQ(surfaces1[146], 1);
    EXPECT_EQ(surfaces1[205], 0);
    EXPECT_EQ(surfaces1[230], 1);

    struct case_t
    {
        int state;
        bm_mask_t on, off;
    };
    const case_t things[] = {
        {779, BM_FULLBRIGHT, BM_NONE},   {809, BM_FIREBULL, BM_FULLBRIGHT}, {818, BM_FIREBULL, BM_NONE},
        {819, BM_NONE, BM_NONE},         {820, BM_FIREBULL, BM_FULLBRIGHT}, {830, BM_BRAZIER, BM_FULLBRIGHT},
        {419, BM_ARTIFACTS, BM_NONE},    {2798, BM_SURFACES1, BM_NONE},     {0, BM_NONE, BM_NONE},
    };
    for (const case_t &c : things)
    {
        EXPECT_EQ(R_BrightmapForThingState(c.state, true), R_BrightmapMask(c.on)) << c.state;
        EXPECT_EQ(R_BrightmapForThingState(c.state, false), R_BrightmapMask(c.off)) << c.state;
    }
    const case_t weapons[] = {
        {1025, BM_SURFACES1, BM_NONE}, {1100, BM_SURFACES1, BM_FULLBRIGHT}, {1199, BM_GREENONLY, BM_NONE},
        {1400, BM_BLUEONLY, BM_FULLBRIGHT}, {1560, BM_BLUEONLY, BM_NONE}, {1507, BM_NONE, BM_NONE},
    };
    for (const case_t &c : weapons)
    {
        EXPECT_EQ(R_BrightmapForWeaponState(c.state, true), R_BrightmapMask(c.on)) << c.state;
        EXPECT_EQ(R_BrightmapForWeaponState(c.state, false), R_BrightmapMask(c.off)) << c.state;
    }
}

}  // namespace
