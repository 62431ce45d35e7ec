// The plane phase of the Mirel view against spans: random floors and
// ceilings (plain, animated, swirling and scrolling flats, two flats
// swirling in one style; both detail
// levels, a mirrored view, a fixed light row, the eye's row in and out of
// the view) drawn by R_DrawPlanes with one and several drawing threads give
// exactly the pixels that R_MapPlane's spans give, row by row; and a plane
// marked below the view is fatal.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "d_loop.h"
#include "d_settings.h"
#include "d_view.h"
#include "g_game.h"
#include "i_video.h"
#include "m_workers.h"
#include "mirel_fixture.h"
#include "mirel_render_fixture.h"
#include "mirel_scene.h"
#include "p_anim.h"
#include "r_data.h"
#include "r_light.h"
#include "r_main.h"
#include "r_geom.h"
#include "r_flattexels.h"
#include "r_plane.h"
#include "r_segs.h"
#include "r_things.h"
#include "tables.h"
#include "test_args.h"

namespace
{

constexpr pixel_t kBackground = 0x12345678;

class MirelPlanePhase : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        SetMirelScreen(1);
        StartMirelRenderer(MirelSceneWad(), dir.file("scene.wad"));
        P_InitFTAnims();
        for (int style = 1; style <= 4; ++style)
        {
            ASSERT_NE(P_SwirlFrames(style), nullptr);
        }
        frame = std::make_unique<test_frame_t>();
        setblocks = 11;
    }

    void TearDown() override
    {
        vid_render_threads = 0;
        vid_uncapped_fps = 0;
        gp_flip_levels = 0;
        fixedcolormap = nullptr;
        setdetail = 0;
        R_ExecuteSetViewSize();
        R_SetDrawFuncs(0);
        frame.reset();
        R_ShutdownPlanes();
        R_ShutdownSegs();
        R_ShutdownThings();
        StopMirelRenderer();
    }

    void Clear()
    {
        std::fill(frame->pixels.begin(), frame->pixels.end(), kBackground);
    }

    // A random view and random planes marked as the wall code marks them:
    // in each column every plane holds at most one run of rows, and the
    // runs of different planes never share a row.
    void MakeScene(std::mt19937 &rng, int detail, bool mirrored, bool fixedlight, int eye_row)
    {
        gp_flip_levels = mirrored ? 1 : 0;
        setdetail = detail;
        R_ExecuteSetViewSize();
        R_SetDrawFuncs(detail);
        centery = eye_row;
        viewx = static_cast<fixed_t>(rng());
        viewy = static_cast<fixed_t>(rng());
        viewz = static_cast<fixed_t>(rng() % (200 * FRACUNIT)) - 100 * FRACUNIT;
        viewangle = static_cast<angle_t>(rng());
        viewsin = finesine[viewangle >> ANGLETOFINESHIFT];
        viewcos = finecosine[viewangle >> ANGLETOFINESHIFT];
        extralight = static_cast<int>(rng() % 3);
        fixedcolormap = fixedlight ? colormaps + 256 * 5 : nullptr;
        leveltime = static_cast<int>(rng() % 1000);
        realleveltime = leveltime;
        oldleveltime = leveltime - 1;
        fractionaltic = static_cast<fixed_t>(rng() % FRACUNIT);
        vid_uncapped_fps = static_cast<int>(rng() % 2);
        swirlCoord_x = static_cast<fixed_t>(rng());
        swirlCoord_y = static_cast<fixed_t>(rng());

        // CEIL1 swirls in a random style; FLOOR2 shows as FLOOR1 (an
        // animation frame) or swirls in the same style as CEIL1.
        const int floor1 = R_FlatNumForName("FLOOR1");
        const int floor2 = R_FlatNumForName("FLOOR2");
        const int ceil1 = R_FlatNumForName("CEIL1");
        flattranslation[floor1] = floor1;
        flattranslation[ceil1] = -1 - static_cast<int>(rng() % 4);
        flattranslation[floor2] = rng() % 2 == 0 ? floor1 : flattranslation[ceil1];

        R_ClearPlanes();
        planes.clear();
        const int flats[] = {floor1, floor2, ceil1};
        const int32_t specials[] = {0, 0, 201, 205, 210, 215, 220, 224};
        for (int i = 0; i < 8; ++i)
        {
            const bool above = rng() % 2 == 0;
            const fixed_t offset = static_cast<fixed_t>(rng() % (300 * FRACUNIT)) + 1;
            const fixed_t height = above ? viewz + offset : viewz - offset;
            planes.push_back(R_FindPlane(height, flats[rng() % std::size(flats)], static_cast<int32_t>(rng() % 256),
                                         0, specials[rng() % std::size(specials)]));
        }
        for (int x = 0; x < viewwidth; ++x)
        {
            std::vector<bool> used(planes.size());
            int y = static_cast<int>(rng() % 4);
            while (y < viewheight)
            {
                const int len = 1 + static_cast<int>(rng() % 40);
                const size_t p = rng() % planes.size();
                if (!used[p] && rng() % 5 != 0)
                {
                    used[p] = true;
                    visplane_t *pl = planes[p];
                    pl->top()[x] = static_cast<uint16_t>(y);
                    pl->bottom()[x] = static_cast<uint16_t>(std::min(viewheight - 1, y + len - 1));
                    pl->minx = std::min(pl->minx, x);
                    pl->maxx = std::max(pl->maxx, x);
                }
                y += len + static_cast<int>(rng() % 3);
            }
        }
    }

    // Every plane of the scene drawn as row spans through R_MapPlane.
    void DrawWithSpans()
    {
        for (const visplane_t *pl : planes)
        {
            auto covers = [&](int x, int y) {
                return pl->top()[x] != 0xFFFF && pl->top()[x] <= y && y <= pl->bottom()[x];
            };
            for (int y = 0; y < viewheight; ++y)
            {
                for (int x = 0; x < viewwidth; ++x)
                {
                    if (!covers(x, y))
                    {
                        continue;
                    }
                    const int x1 = x;
                    while (x + 1 < viewwidth && covers(x + 1, y))
                    {
                        ++x;
                    }
                    R_MapPlane(pl, y, x1, x);
                }
            }
        }
    }

    TempDir dir;
    std::unique_ptr<test_frame_t> frame;
    std::vector<visplane_t *> planes;
};

TEST_F(MirelPlanePhase, ColumnsDrawWhatSpansDrawWithAnyNumberOfThreads)
{
    const struct
    {
        const char *name;
        int detail;
        bool mirrored;
        bool fixedlight;
        int eye_row;
    } cases[] = {
        {"high detail", 0, false, false, 84},
        {"low detail, mirrored", 1, true, false, 60},
        {"fixed light row, mirrored", 0, true, true, 91},
        {"eye above the view", 0, false, false, -4},
        {"eye below the view, low detail", 1, false, false, 230},
    };
    std::mt19937 rng(20261215);
    for (const auto &c : cases)
    {
        for (int round = 0; round < 3; ++round)
        {
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
            MakeScene(rng, c.detail, c.mirrored, c.fixedlight, c.eye_row);
            Clear();
            DrawWithSpans();
            const std::vector<pixel_t> spans = frame->pixels;
            ASSERT_GT(std::count_if(spans.begin(), spans.end(), [](pixel_t p) { return p != kBackground; }),
                      SCREENAREA / 4);
            // Eight rows a step where the processor allows, and four.
            const int wide = r_flat_wide_rows;
            for (int rows_a_step : {wide, 0})
            {
                for (int threads : {1, 2, 3, 8})
                {
                    SCOPED_TRACE(std::to_string(threads) + " threads, wide " + std::to_string(rows_a_step));
                    r_flat_wide_rows = rows_a_step;
                    vid_render_threads = threads;
                    Clear();
                    R_DrawPlanes();
                    r_flat_wide_rows = wide;
                    ASSERT_EQ(frame->pixels, spans);
                }
            }
        }
    }
}

TEST_F(MirelPlanePhase, RowMarkedBelowTheViewIsFatal)
{
    std::mt19937 rng(7);
    MakeScene(rng, 0, false, false, 84);
    visplane_t *pl = planes[0];
    pl->minx = std::min(pl->minx, 5);
    pl->maxx = std::max(pl->maxx, 5);
    pl->top()[5] = static_cast<uint16_t>(viewheight - 2);
    pl->bottom()[5] = static_cast<uint16_t>(viewheight);
    vid_render_threads = 2;
    // The drawing threads of the test before are running: the child starts
    // afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(R_DrawPlanes(), ::testing::ExitedWithCode(255),
                "R_MapPlane: 5, 5 at " + std::to_string(viewheight));
}

}  // namespace
