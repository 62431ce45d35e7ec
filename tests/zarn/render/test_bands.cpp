// The view drawn in bands of columns: the first map of the sample IWAD
// drawn on the calling thread alone and then in bands by 2, 3 and 8
// threads (wall and flat columns queued during the walk and drawn by the
// helpers while it goes on, then the sky in bands; sprites, masked walls
// and the weapon drawn by each band in its own columns) gives the same
// pixels, in both colour paths and detail levels, mirrored, under a fixed light row and with the sprite
// options that read the map per column, and so does drawing every masked
// column from its posts instead of copying repeated ones; and the
// small-view rule draws a 1x view on one thread.
// Its own program: its drawing threads must not meet the render tests'
// death tests, which fork.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "d_iwad.h"
#include "d_settings.h"
#include "d_loop.h"
#include "d_player.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_video.h"
#include "m_workers.h"
#include "p_init.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_tick.h"
#include "r_bands.h"
#include "r_data.h"
#include "r_light.h"
#include "r_main.h"
#include "r_segs.h"
#include "r_sky.h"
#include "r_sprun.h"
#include "r_things.h"
#include "render_fixture.h"
#include "test_args.h"
#include "v_video.h"
#include "w_wad.h"

namespace
{

class BandedView : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        SetArgs({"test", "-nogui"});
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        UnloadRenderData();
        ASSERT_NE(W_AddFile(MARL_SAMPLE_WAD), nullptr);
        W_GenerateHashTable();
        R_InitData();
        P_Init();
        ResetViewSettings();
        gamemode = mode_commercial;
        gamemission = mission_zarn2;
        gameversion = version_zarn_1_9;
        gameskill = 2;
        deathmatch = netgame = demoplayback = 0;
        consoleplayer = 0;
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            playeringame[i] = i == 0;
            players[i] = player_t{};
        }
        skyflatnum = R_FlatNumForName("F_SKY1");
        skytexture = R_TextureNumForName("SKY1");
        skytexturemid = 100 * FRACUNIT;
        R_InitColormaps();
        R_InitLightTables();
        P_SetupLevel(1, 1);
        ::testing::internal::GetCapturedStderr();
        ::testing::internal::GetCapturedStdout();
    }

    static void TearDownTestSuite()
    {
        ReleaseFrame();
        R_ShutdownSegs();
        skytexture = -1;
        W_Shutdown();
        R_ShutdownData();
        ResetViewSettings();
    }

    void TearDown() override
    {
        vid_render_threads = 1;
        r_band_min_pixels = saved_min_pixels;
        vid_truecolor = 0;
        gp_flip_levels = 0;
        players[0].fixed_colormap = 0;
        vis_sprite_shadows = vis_sprite_light = vis_translucency = 0;
    }

    // The view at resolution r drawn with `threads` threads.
    std::vector<pixel_t> Draw(int r, bool wide, int detail, angle_t angle, int threads)
    {
        vid_render_threads = threads;
        SetScreenSize(r, wide);
        V_Init();
        std::vector<pixel_t> frame(static_cast<size_t>(SCREENAREA), 0x12345678u);
        I_VideoBuffer = frame.data();
        dest_screen = I_VideoBuffer;
        R_SetViewSize(11, detail);
        R_ExecuteSetViewSize();
        players[0].mobj->angle = angle;
        players[0].view_z = players[0].mobj->z + 41 * FRACUNIT;
        R_RenderPlayerView(&players[0]);
        I_VideoBuffer = nullptr;
        dest_screen = nullptr;
        return frame;
    }

    int saved_min_pixels = r_band_min_pixels;
};

TEST_F(BandedView, AnyNumberOfThreadsDrawsTheSamePixels)
{
    const struct
    {
        const char *name;
        int r;
        bool wide;
        int detail;
        int truecolor;
        bool mirrored;
        int fixed_colormap;
        int sprite_options;  // thing shadows, light per column, translucency
        // Every thing and the weapon fuzzed; 2: the bands start their
        // fuzzed columns from counted positions (else one thread draws).
        int fuzz;
    } cases[] = {
        {"2x wide, palette", 2, true, 0, 0, false, 0, 0, 0},
        {"1x, low detail, true colour, mirrored", 1, false, 1, 1, true, 0, 0, 0},
        {"2x, fixed light row", 2, false, 0, 1, false, 1, 0, 0},
        {"6x wide, true colour", 6, true, 0, 1, false, 0, 0, 0},
        {"3x wide, sprite options", 3, true, 0, 1, false, 0, 1, 0},
        {"2x, low detail, palette, sprite options", 2, false, 1, 0, false, 0, 1, 0},
        {"2x wide, fuzz blocks within bands", 2, true, 0, 1, false, 0, 0, 2},
        {"1x, low detail, mirrored, fuzz", 1, false, 1, 0, true, 0, 0, 2},
        {"2x, mirrored, fuzz blocks across band edges", 2, false, 0, 1, true, 0, 0, 1},
        {"3x wide, fuzz blocks across band edges", 3, true, 0, 0, false, 0, 0, 1},
    };
    r_band_min_pixels = 0;
    int sprites = 0;
    uint64_t copies = 0;
    for (const auto &c : cases)
    {
        std::vector<std::pair<mobj_t *, int>> saved_flags;
        for (thinker_t *t = thinkercap.next; c.fuzz != 0 && t != &thinkercap; t = t->next)
        {
            mobj_t *mo = reinterpret_cast<mobj_t *>(t);
            if (t->think_fn == P_MobjThinker && mo != players[0].mobj)
            {
                saved_flags.emplace_back(mo, mo->flags);
                mo->flags |= MF_SHADOW;
            }
        }
        players[0].powers[2] = c.fuzz != 0 ? 1000 : 0;  // invisibility: the weapon fuzzed
        R_ClearFuzzStarts();
        vis_sprite_shadows = vis_sprite_light = vis_translucency = c.sprite_options;
        vid_truecolor = c.truecolor;
        gp_flip_levels = c.mirrored ? 1 : 0;
        players[0].fixed_colormap = c.fixed_colormap;
        ::testing::internal::CaptureStdout();
        R_InitColormaps();
        R_InitLightTables();
        ::testing::internal::GetCapturedStdout();
        for (int step = 0; step < 16; step += 3)
        {
            SCOPED_TRACE(std::string(c.name) + ", angle step " + std::to_string(step));
            const angle_t angle = static_cast<angle_t>(step) << 28;
            const uint64_t copied = R_SpRunCopiedColumns();
            const std::vector<pixel_t> one = Draw(c.r, c.wide, c.detail, angle, 1);
            ASSERT_EQ(std::count(one.begin(), one.end(), 0x12345678u), 0);
            sprites += MKRender.sprites;
            copies += R_SpRunCopiedColumns() - copied;
            // Every masked column drawn from its posts: the same pixels.
            r_masked_run_cache = 0;
            const std::vector<pixel_t> uncached = Draw(c.r, c.wide, c.detail, angle, 1);
            r_masked_run_cache = 1;
            ASSERT_EQ(uncached, one);
            for (int threads : {2, 3, 8})
            {
                SCOPED_TRACE(threads);
                const std::vector<pixel_t> banded = Draw(c.r, c.wide, c.detail, angle, threads);
                EXPECT_GT(R_BandCount(), 1);
                ASSERT_EQ(banded, one);
            }
        }
        if (c.fuzz == 2)
        {
            EXPECT_GT(R_FuzzStartsSize(), 0) << c.name;
        }
        for (const auto &[mo, flags] : saved_flags)
        {
            mo->flags = flags;
        }
        players[0].powers[2] = 0;
    }
    // The views hold things, so the masked phase was drawn in bands too,
    // and magnified columns were copied.
    EXPECT_GT(sprites, 0);
    EXPECT_GT(copies, 0u);
}

TEST_F(BandedView, SmallViewsAreDrawnOnTheCallingThreadAlone)
{
    vid_render_threads = 8;
    SetScreenSize(1, true);
    R_SetViewSize(11, 0);
    R_ExecuteSetViewSize();
    EXPECT_EQ(R_BandCount(), 1);
    SetScreenSize(2, true);
    R_SetViewSize(11, 0);
    R_ExecuteSetViewSize();
    EXPECT_GT(R_BandCount(), 1);
    vid_render_threads = 1;
    EXPECT_EQ(R_BandCount(), 1);
}

}  // namespace
