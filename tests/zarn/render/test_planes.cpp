// The plane phase against spans: random floors and ceilings (plain,
// animated, short, bright and swirling flats; both detail levels, a
// mirrored view, a fixed light row, the eye's row in and out of the view)
// drawn by R_DrawPlanes with one and several drawing threads give exactly
// the pixels that R_MapPlane's spans give, row by row; and a plane marked
// outside the view is fatal.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "d_settings.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_video.h"
#include "m_workers.h"
#include "p_spec.h"
#include "p_tick.h"
#include "process.h"
#include "r_bands.h"
#include "r_bmaps.h"
#include "r_data.h"
#include "r_draw.h"
#include "r_light.h"
#include "r_main.h"
#include "r_plane.h"
#include "r_sky.h"
#include "tables.h"
#include "test_args.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

// Draws the same marked planes through two paths and requires the two frames to be equal pixel for
// pixel. SetUp builds a small wad and points the renderer's globals at tables held in the fixture;
// MakeScene then sets the view and marks the planes. UseFrame must come before either drawing, as
// SetUp leaves the row pointers null. DrawWithSpans gives the reference frame, against which
// R_DrawPlanes is compared for several thread counts. The last test marks a row past the view and
// expects the program to exit.
constexpr int W = 160;  // wide enough for five bands of columns
constexpr int H = 50;
// Both frames start from this colour, so a pixel that only one path draws shows as a difference,
// and the test can count the drawn ones.
constexpr pixel_t kBackground = 0x12345678;

// The seed fixes the texels for each run, since the C++ standard defines the sequence of
// std::mt19937. Different seeds make a mix-up of two flats visible in the pixels.
std::vector<uint8_t> Noise(uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> texels(64 * 64);
    for (uint8_t &t : texels)
        t = static_cast<uint8_t>(rng());
    return texels;
}

// A plane of the scene: what R_FindPlane gets and the flat's texels as the
// spans must read them.
struct ScenePlane
{
    visplane_t *pl;
    // The number before flattranslation; Texels and DrawWithSpans apply the translation
    // themselves.
    int flat;
    fixed_t height;
    int light;
};

// The globals flipviewwidth, yslope, offset_frames and offset_frames1 point into this object, so
// TearDown must reset them before it is destroyed.
class PlanePhase : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        // The zone outlives a single test, so it is set up only when no earlier test has done so.
        if (mainzone == nullptr)
            Z_Init();
        W_Shutdown();
        R_ShutdownData();
        saved_res = vid_resolution;
        saved_min_pixels = r_band_min_pixels;
        r_band_min_pixels = 0;  // the small test view in bands too
        saved_tc = vid_truecolor;
        saved_flip = flipviewwidth;
        vid_resolution = 1;
        vid_truecolor = 1;
        vis_brightmaps = 1;

        std::vector<uint8_t> sky(8 * 16, 40);
        WadWriter wad(true);
        wad.Add("PLAYPAL", MakePlaypal()).Add("COLORMAP", MakeColormap());
        // SHORT holds 100 bytes where a 64 by 64 flat holds 4096, which brings in the padding that
        // Texels imitates. LAVA is the flat that BRGHTMPS gives a brightmap.
        wad.Add("F_START")
            .Add("F_SKY1", MakeFlat(2))
            .Add("FLOORA", MakeFlat(Noise(1)))
            .Add("FLOORB", MakeFlat(Noise(2)))
            .Add("LAVA", MakeFlat(Noise(3)))
            .Add("SHORT", std::string(100, '\x21'))
            .Add("F_END");
        // The scene has no sprites, but R_InitData ends with a fatal error when S_END is missing.
        wad.Add("S_START").Add("S_END");
        wad.Add("SKYPIC", MakePatch(8, 16, sky));
        std::string pnames;
        AppendInt32(pnames, 1);
        AppendName8(pnames, "SKYPIC");
        wad.Add("PNAMES", pnames).Add("TEXTURE1", MakeTexturesLump({{"SKY1", 8, 16, 0}}));
        wad.Add("BRGHTMPS", "BRIGHTMAP glow 0-90\nFLAT lava glow\n");
        ASSERT_NE(W_AddFile(wad.Write(dir.file("planes.wad")).c_str()), nullptr);
        W_GenerateHashTable();
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        R_InitData();
        R_InitLightTables();
        ::testing::internal::GetCapturedStderr();
        ::testing::internal::GetCapturedStdout();
        skyflatnum = R_FlatNumForName("F_SKY1");
        // Without this check a brightmap that failed to load would go unnoticed, as both paths
        // would then draw LAVA plain.
        ASSERT_NE(BM_LookupFlat(R_FlatNumForName("LAVA")), no_brightmap);

        // Swirl tables of styles 1 and 2: frame f moves texel i to
        // (i * 5 + f) and (i + 64 * f).
        for (int f = 0; f < SWIRL_FRAMES; ++f)
        {
            // The masks keep each index within the 4096 texels. Style 1, frame 3: texel 1000 reads
            // 5003 & 4095 = 907. Style 2, frame 2: texel 4000 reads 4128 & 4095 = 32, a shift of
            // two rows of 64.
            for (int i = 0; i < 4096; ++i)
            {
                swirl1[f][i] = (i * 5 + f) & 4095;
                swirl2[f][i] = (i + 64 * f) & 4095;
            }
            offset_frames[f] = swirl1[f];
            offset_frames1[f] = swirl2[f];
        }

        SCREENWIDTH = W;
        SCREENHEIGHT = H;
        SCREENAREA = W * H;
        // The frame is stored column by column: pixel (x, y) lies at x * H + y, so (3, 10) is at
        // 160.
        for (int x = 0; x < W; ++x)
            columnofs[x] = x * H;
        for (int y = 0; y < H; ++y)
            ylookup[y] = nullptr;
        flipviewwidth = flip;
        viewheight = H;
    }

    void TearDown() override
    {
        for (int f = 0; f < SWIRL_FRAMES; ++f)
            offset_frames[f] = offset_frames1[f] = nullptr;
        R_ClearPlanes();
        vid_render_threads = 0;
        vid_resolution = saved_res;
        r_band_min_pixels = saved_min_pixels;
        vid_truecolor = saved_tc;
        flipviewwidth = saved_flip;
        fixedcolormap = nullptr;
        yslope = nullptr;
        I_VideoBuffer = nullptr;
        ds_brightmap = no_brightmap;
        R_SetDrawFuncs(0);
        W_Shutdown();
        R_ShutdownData();
    }

    // I_VideoBuffer and ylookup point into the vector's storage, so it must outlive the drawing
    // and keep its size.
    void UseFrame(std::vector<pixel_t> &frame)
    {
        frame.assign(static_cast<size_t>(W * H), kBackground);
        I_VideoBuffer = frame.data();
        for (int y = 0; y < H; ++y)
            ylookup[y] = frame.data() + y;
    }

    // A random view and random planes marked as the wall code marks them:
    // in each column every plane holds at most one run of rows, and the
    // runs of different planes never share a row.
    void MakeScene(std::mt19937 &rng, int detail, bool mirrored, bool fixedlight, int eye_row)
    {
        detailshift = detail;
        // Low detail leaves 80 drawn columns, while flip still covers all 160 columns of the
        // frame.
        viewwidth = W >> detail;
        R_SetDrawFuncs(detail);
        for (int x = 0; x < W; ++x)
            flip[x] = mirrored ? W - 1 - x : x;
        centerx = viewwidth / 2;
        centery = eye_row;
        // Slopes shrink with the distance from the eye's row, and the + 1 keeps that row from
        // dividing by zero. With centery 25, row 25 gets 40 units and row 0 gets 40 / 26, about
        // 1.54, each plus less than a sixteenth.
        for (int y = 0; y < H; ++y)
            slopes[y] = static_cast<fixed_t>(FRACUNIT * 40 / (std::abs(y - centery) + 1) + (rng() & 0xFFF));
        yslope = slopes;
        viewx = static_cast<fixed_t>(rng());
        viewy = static_cast<fixed_t>(rng());
        viewz = static_cast<fixed_t>(rng() % (200 * FRACUNIT)) - 100 * FRACUNIT;
        viewangle = static_cast<angle_t>(rng());
        viewsin = finesine[viewangle >> ANGLETOFINESHIFT];
        viewcos = finecosine[viewangle >> ANGLETOFINESHIFT];
        extralight = static_cast<int>(rng() % 3);
        fixedcolormap = fixedlight ? colormaps + 256 * 5 : nullptr;
        leveltime = static_cast<int>(rng() % 1000);
        swirlCoord_x = static_cast<fixed_t>(rng());
        swirlCoord_y = static_cast<fixed_t>(rng());

        // FLOORB shows as FLOORA (an animation frame); SWIRLA and SWIRLB
        // swirl in styles 1 and 2.
        const int a = R_FlatNumForName("FLOORA");
        const int b = R_FlatNumForName("FLOORB");
        const int lava = R_FlatNumForName("LAVA");
        const int shortflat = R_FlatNumForName("SHORT");
        // Translation is a single step: FLOORB shows FLOORA's texels unswirled, although FLOORA's
        // own entry is negative.
        flattranslation[b] = a;
        flattranslation[lava] = lava;
        flattranslation[a] = -1;  // swirls in style 1
        flattranslation[shortflat] = -2;  // style 2, from the padded lump

        // The scene list holds pointers to the planes dropped here, so it is emptied along with
        // them.
        R_ClearPlanes();
        scene.clear();
        const int flats[] = {a, b, lava, shortflat, lava};
        for (int i = 0; i < 8; ++i)
        {
            const int flat = flats[rng() % std::size(flats)];
            const bool above = rng() % 2 == 0;
            // The + 1 keeps each plane off the eye's height, so planeheight is never zero.
            const fixed_t offset = static_cast<fixed_t>(rng() % (300 * FRACUNIT)) + 1;
            const fixed_t height = above ? viewz + offset : viewz - offset;
            const int light = static_cast<int>(rng() % 256);
            visplane_t *pl = R_DupPlane(height, flat, light, 0, SCREENWIDTH, -1);
            scene.push_back({pl, flat, height, light});
        }
        for (int x = 0; x < viewwidth; ++x)
        {
            // top and bottom have room for one run per column, so a plane already used in this
            // column is passed over and leaves a gap.
            std::vector<bool> used(scene.size());
            int y = static_cast<int>(rng() % 4);
            while (y < H)
            {
                const int len = 1 + static_cast<int>(rng() % 20);
                const size_t p = rng() % scene.size();
                if (!used[p] && rng() % 5 != 0)
                {
                    used[p] = true;
                    visplane_t *pl = scene[p].pl;
                    pl->top[x] = static_cast<uint16_t>(y);
                    // A run reaching past the view is cut at its last row: y 45 with len 20 gives
                    // bottom 49, not 64.
                    pl->bottom[x] = static_cast<uint16_t>(std::min(H - 1, y + len - 1));
                    pl->first = std::min(pl->first, x);
                    pl->last = std::max(pl->last, x);
                }
                // Moves past the whole run, marked or not, plus 0 to 2 rows, so runs may touch but
                // not overlap: after rows 2 to 21 the next starts at 22 to 24.
                y += len + static_cast<int>(rng() % 3);
            }
        }
    }

    // The flat's 4096 texels as the plane phase reads them this tic.
    std::vector<uint8_t> Texels(int flat, int &style)
    {
        int t = flattranslation[flat];
        style = t < 0 ? -t : 0;
        // A negative entry gives the swirl style, -2 meaning style 2. A swirling flat reads its
        // own lump, the others the lump of the translated number.
        const int lump = firstflat + (style != 0 ? flat : t);
        // The zero fill covers what a short lump lacks: SHORT supplies texels 0 to 99 and the
        // other 3996 stay 0.
        std::vector<uint8_t> raw(4096, 0);
        const int length = std::min(W_LumpLength(lump), 4096);
        std::memcpy(raw.data(), W_CacheLumpNum(lump, PU_STATIC), static_cast<size_t>(length));
        W_ReleaseLumpNum(lump);
        if (style == 0)
            return raw;
        // The tic picks the frame and wraps after 256: leveltime 999 uses frame 231.
        const int32_t *offset = (style == 1 ? offset_frames : offset_frames1)[leveltime & 255];
        std::vector<uint8_t> swirled(4096);
        for (int i = 0; i < 4096; ++i)
            swirled[static_cast<size_t>(i)] = raw[static_cast<size_t>(offset[i])];
        return swirled;
    }

    // Every plane of the scene drawn as row spans through R_MapPlane.
    void DrawWithSpans()
    {
        for (const ScenePlane &s : scene)
        {
            int style = 0;
            // ds_source points into this vector, so it must live until the plane's last R_MapPlane
            // call.
            const std::vector<uint8_t> texels = Texels(s.flat, style);
            const int shown = style != 0 ? s.flat : flattranslation[s.flat];
            ds_source = texels.data();
            ds_brightmap = BM_LookupFlat(shown);
            // Style 1 drifts by the full offset and style 2 by a quarter of it. Plain flats need
            // an explicit 0, or they would keep the drift of the plane before.
            swirlFlow_x = style == 0 ? 0 : style == 1 ? swirlCoord_x : swirlCoord_x >> 2;
            swirlFlow_y = style == 0 ? 0 : style == 1 ? swirlCoord_y : swirlCoord_y >> 2;
            // Only the distance from the eye counts, for floors and ceilings alike; the 64-bit
            // difference cannot overflow before its sign is dropped.
            const int64_t dz = static_cast<int64_t>(s.height) - viewz;
            planeheight = static_cast<fixed_t>(dz < 0 ? -dz : dz);
            // extralight can push a bright plane past the last light row, so the sum is clamped
            // before it is used to pick one.
            const int light = std::clamp((s.light >> LIGHTSEGSHIFT) + extralight * LIGHTBRIGHT, 0, LIGHTLEVELS - 1);
            planezlight = R_ZLightRow(light);
            planecolorbank = 0;
            for (int y = 0; y < H; ++y)
            {
                int x = 0;
                // Each pass joins neighbouring covered columns into the longest run, with both
                // ends included: columns 10 to 14 become R_MapPlane(y, 10, 14), and the search
                // goes on at 15.
                while (x < viewwidth)
                {
                    auto covers = [&](int c) {
                        return s.pl->top[c] != PLANE_NOCOLUMN && s.pl->top[c] <= y && y <= s.pl->bottom[c];
                    };
                    if (!covers(x))
                    {
                        ++x;
                        continue;
                    }
                    const int x1 = x;
                    while (x + 1 < viewwidth && covers(x + 1))
                        ++x;
                    R_MapPlane(y, x1, x);
                    ++x;
                }
            }
        }
        ds_brightmap = no_brightmap;
    }

    TempDir dir;
    int flip[MAXWIDTH];
    fixed_t slopes[H];
    int32_t swirl1[SWIRL_FRAMES][4096];
    int32_t swirl2[SWIRL_FRAMES][4096];
    std::vector<ScenePlane> scene;
    int saved_res = 1;
    int saved_min_pixels = 0;
    int saved_tc = 1;
    int *saved_flip = nullptr;
};

TEST_F(PlanePhase, ColumnsDrawWhatSpansDrawWithAnyNumberOfThreads)
{
    const struct
    {
        const char *name;
        int detail;
        bool mirrored;
        bool fixedlight;
        int eye_row;
    } cases[] = {
        {"high detail", 0, false, false, H / 2},
        {"low detail, mirrored", 1, true, false, H / 3},
        {"fixed light row", 0, false, true, H / 2 + 7},
        {"eye above the view", 0, true, false, -4},
        {"eye below the view, low detail", 1, false, false, H + 3},
    };
    // One generator serves all cases in turn, so adding or reordering a case changes the scenes of
    // those after it.
    std::mt19937 rng(20261215);
    for (const auto &c : cases)
    {
        for (int round = 0; round < 3; ++round)
        {
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
            MakeScene(rng, c.detail, c.mirrored, c.fixedlight, c.eye_row);
            std::vector<pixel_t> spans;
            UseFrame(spans);
            DrawWithSpans();
            // Two empty frames would compare equal, so more than 2000 of the 8000 pixels must have
            // been drawn.
            ASSERT_GT(std::count_if(spans.begin(), spans.end(), [](pixel_t p) { return p != kBackground; }),
                      W * H / 4);
            // Every count draws the same marked planes again, so the comparison relies on
            // R_DrawPlanes leaving their marks unchanged.
            for (int threads : {1, 2, 3, 8})
            {
                SCOPED_TRACE(threads);
                vid_render_threads = threads;
                std::vector<pixel_t> planes;
                UseFrame(planes);
                R_DrawPlanes();
                ASSERT_EQ(planes, spans);
            }
        }
    }
}

TEST_F(PlanePhase, RowMarkedBelowTheViewIsFatal)
{
    // The bands find the row, so the child draws with helper threads: it
    // must be a fresh run of this program, not a fork of one whose helper
    // threads exist already.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process runs this test from its start, and the fixed seed gives it the same scene.
    std::mt19937 rng(7);
    MakeScene(rng, 0, false, false, H / 2);
    std::vector<pixel_t> frame;
    UseFrame(frame);
    visplane_t *pl = scene[0].pl;
    // The range is widened to take in column 5, which the plane may not have reached in the random
    // scene.
    pl->first = std::min(pl->first, 5);
    pl->last = std::max(pl->last, 5);
    // Marks rows 48 to 50 where the view ends at row 49, so row 50 is the one the message must
    // name.
    pl->top[5] = H - 2;
    pl->bottom[5] = H;
    vid_render_threads = 2;
    EXPECT_EXIT(R_DrawPlanes(), ::testing::ExitedWithCode(255), "R_DrawPlanes: row 50 of column 5");
}

}  // namespace
