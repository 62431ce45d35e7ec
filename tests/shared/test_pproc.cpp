// Post-processing effects on small frames: each effect's arithmetic, the
// state it keeps between frames, the order and flags of the hosts' steps,
// and safety with odd frames and out-of-range settings.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "d_loop.h"
#include "i_video.h"
#include "m_random.h"
#include "v_pproc.h"

namespace
{

pixel_t Rgb(int r, int g, int b)
{
    return 0xFF000000u | (static_cast<pixel_t>(r) << 16) | (static_cast<pixel_t>(g) << 8) |
           static_cast<pixel_t>(b);
}

int R(pixel_t p)
{
    return (p >> 16) & 0xFF;
}

int G(pixel_t p)
{
    return (p >> 8) & 0xFF;
}

int B(pixel_t p)
{
    return p & 0xFF;
}

class PProcTest : public ::testing::Test
{
  protected:
    void TearDown() override
    {
        FreeFrame();
        post_homshimmer = post_supersample = post_bloom = post_filmgrain = post_motionblur = 0;
        post_dofblur = post_vignette = post_overglow = post_rgbdrift = post_vhsdist = 0;
        pproc_plyrview_effects = pproc_display_effects = 0;
        cleanshot_pending = 0;
        vid_uncapped_fps = 0;
        vid_resolution = 2;
        gametic = 0;
    }

    // A width x height frame buffer, as the video module makes it: an
    // ARGB8888 surface holding the screen transposed.
    void MakeFrame(int width, int height, Uint32 format = SDL_PIXELFORMAT_ARGB8888)
    {
        FreeFrame();
        surface = SDL_CreateRGBSurfaceWithFormat(0, height, width, SDL_BITSPERPIXEL(format), format);
        ASSERT_NE(surface, nullptr);
        argbbuffer = surface;
        I_VideoBuffer = static_cast<pixel_t *>(surface->pixels);
        SCREENWIDTH = width;
        SCREENHEIGHT = height;
        SCREENAREA = width * height;
    }

    void FreeFrame()
    {
        if (surface != nullptr)
        {
            SDL_FreeSurface(surface);
        }
        surface = nullptr;
        argbbuffer = nullptr;
        I_VideoBuffer = nullptr;
        SCREENWIDTH = SCREENHEIGHT = SCREENAREA = 0;
    }

    pixel_t &At(int x, int y) { return I_VideoBuffer[x * SCREENHEIGHT + y]; }

    void Fill(pixel_t value) { std::fill(I_VideoBuffer, I_VideoBuffer + SCREENAREA, value); }

    // A varied, reproducible picture.
    void FillPattern(uint32_t seed)
    {
        for (int i = 0; i < SCREENAREA; ++i)
        {
            seed = seed * 1103515245u + 12345u;
            I_VideoBuffer[i] = 0xFF000000u | (seed >> 8);
        }
    }

    std::vector<pixel_t> Snapshot() const
    {
        return std::vector<pixel_t>(I_VideoBuffer, I_VideoBuffer + SCREENAREA);
    }

    SDL_Surface *surface = nullptr;
};

TEST_F(PProcTest, SuperSampleAveragesBlocksAndKeepsStatusBarRows)
{
    MakeFrame(5, 6);
    for (int x = 0; x < 5; ++x)
    {
        for (int y = 0; y < 6; ++y)
        {
            At(x, y) = Rgb(10 * x + y, 3 * y, 200);
        }
    }
    const std::vector<pixel_t> before = Snapshot();
    post_supersample = 1;  // 2 x 2 blocks
    V_PProc_SuperSample(2);

    // Block x 0..1, y 0..1: red (0 + 1 + 10 + 11) / 4 = 5, green (0 + 3 + 0 + 3) / 4 = 1.
    for (int x = 0; x < 2; ++x)
    {
        for (int y = 0; y < 2; ++y)
        {
            EXPECT_EQ(At(x, y), Rgb(5, 1, 200));
        }
    }
    // The cut block at the right edge, x 4, y 2..3: red (42 + 43) / 2.
    EXPECT_EQ(At(4, 2), Rgb(42, 7, 200));
    EXPECT_EQ(At(4, 3), Rgb(42, 7, 200));
    // The two bottom rows stay sharp.
    for (int x = 0; x < 5; ++x)
    {
        EXPECT_EQ(At(x, 4), before[x * 6 + 4]);
        EXPECT_EQ(At(x, 5), before[x * 6 + 5]);
    }

    // 3 x 3 blocks with a cut row at the bottom; no rows left: nothing.
    post_supersample = 2;
    for (int x = 0; x < 5; ++x)
    {
        for (int y = 0; y < 6; ++y)
        {
            At(x, y) = Rgb(x == 0 && y == 0 ? 90 : 0, 0, 0);
        }
    }
    V_PProc_SuperSample(0);
    EXPECT_EQ(At(2, 2), Rgb(10, 0, 0));
    EXPECT_EQ(At(3, 0), Rgb(0, 0, 0));
    const std::vector<pixel_t> averaged = Snapshot();
    V_PProc_SuperSample(6);
    EXPECT_EQ(Snapshot(), averaged);
}

TEST_F(PProcTest, BloomAddsBlurredBrightColourByResolution)
{
    struct Case
    {
        int resolution;
        int next_block;  // added to a black block next to the bright one
        int far_block;   // added two blocks away
    };
    // Resolution 2: radius 1, weight 21845: 255 -> 84 -> 27, a quarter of it.
    // Resolution 3: radius 2, weight 13107: 255 -> 50 -> 9, half of it.
    for (const Case &c : {Case{2, 6, 0}, Case{3, 4, 4}})
    {
        SCOPED_TRACE(c.resolution);
        vid_resolution = c.resolution;
        MakeFrame(32, 32);
        Fill(Rgb(0, 0, 0));
        for (int x = 16; x < 20; ++x)
        {
            for (int y = 16; y < 20; ++y)
            {
                At(x, y) = Rgb(255, 255, 255);
            }
        }
        V_PProc_BloomGlow();
        EXPECT_EQ(At(17, 17), Rgb(255, 255, 255));
        EXPECT_EQ(At(13, 17), Rgb(c.next_block, c.next_block, c.next_block));  // block (3, 4)
        EXPECT_EQ(At(21, 22), Rgb(c.next_block, c.next_block, c.next_block));  // block (5, 5)
        EXPECT_EQ(At(9, 17), Rgb(c.far_block, c.far_block, c.far_block));       // block (2, 4)
        EXPECT_EQ(R(At(0, 0)), 0);
    }

    // Brightness (3R + 6G + B) >> 3 must exceed 200: grey 160 gives exactly
    // 200 and stays dark, grey 161 blooms.
    vid_resolution = 2;
    for (int grey : {160, 161})
    {
        MakeFrame(32, 32);
        Fill(Rgb(0, 0, 0));
        for (int x = 16; x < 20; ++x)
        {
            for (int y = 16; y < 20; ++y)
            {
                At(x, y) = Rgb(grey, grey, grey);
            }
        }
        V_PProc_BloomGlow();
        EXPECT_EQ(R(At(13, 17)) > 0, grey == 161) << grey;
    }
}

TEST_F(PProcTest, FilmGrainPatternFollowsSeedAndTic)
{
    MakeFrame(12, 20);
    post_filmgrain = 2;
    gametic = 7;
    mk_rand_seed = 12345;
    Fill(Rgb(100, 100, 100));
    V_PProc_FilmGrain();

    // Base and shift come from two draws of the cosmetic seed; the offsets
    // lie in -2L..2L and move all three channels together.
    const int expected[][2] = {{0, -2}, {3, -2}, {4, -1}, {8, -2}, {9, 3}, {11, 3}, {129, 3}, {200, 2}};
    for (const auto &e : expected)
    {
        EXPECT_EQ(I_VideoBuffer[e[0]], Rgb(100 + e[1], 100 + e[1], 100 + e[1])) << "pixel " << e[0];
    }
    for (int i = 0; i < SCREENAREA; ++i)
    {
        const int offset = R(I_VideoBuffer[i]) - 100;
        ASSERT_GE(offset, -4);
        ASSERT_LE(offset, 4);
    }

    // A second frame of the same tic gets the same grain and draws nothing.
    const std::vector<pixel_t> first = Snapshot();
    const uint32_t seed = mk_rand_seed;
    Fill(Rgb(100, 100, 100));
    V_PProc_FilmGrain();
    EXPECT_EQ(Snapshot(), first);
    EXPECT_EQ(mk_rand_seed, seed);

    // A new tic makes a new pattern; channels are clamped.
    gametic = 8;
    Fill(Rgb(100, 100, 100));
    V_PProc_FilmGrain();
    EXPECT_NE(Snapshot(), first);
    EXPECT_NE(mk_rand_seed, seed);
    Fill(Rgb(255, 0, 255));
    V_PProc_FilmGrain();
    for (int i = 0; i < SCREENAREA; ++i)
    {
        ASSERT_TRUE(R(I_VideoBuffer[i]) >= 251 && G(I_VideoBuffer[i]) <= 4);
    }
}

TEST_F(PProcTest, MotionBlurBlendsWithHistory)
{
    // A size change makes the history anew, black.
    auto fresh_history = [this](int width) {
        MakeFrame(3, 3);
        V_PProc_MotionBlur();
        MakeFrame(width, 4);
    };

    post_motionblur = 4;  // (128, 128): the average
    fresh_history(6);
    Fill(Rgb(200, 100, 50));
    V_PProc_MotionBlur();
    EXPECT_EQ(At(5, 3), Rgb(100, 50, 25));
    Fill(Rgb(0, 0, 0));
    V_PProc_MotionBlur();
    EXPECT_EQ(At(0, 0), Rgb(50, 25, 12));

    post_motionblur = 5;  // (26, 230): keeps 230/256 of the history
    fresh_history(7);
    Fill(Rgb(200, 200, 200));
    V_PProc_MotionBlur();
    EXPECT_EQ(At(0, 0), Rgb(20, 20, 20));  // 26 * 200 >> 8
    Fill(Rgb(0, 0, 0));
    V_PProc_MotionBlur();
    EXPECT_EQ(At(0, 0), Rgb(17, 17, 17));  // 230 * 20 >> 8

    // Uncapped: two buffers in turn, so a frame blends with the result of
    // the frame before the previous one.
    post_motionblur = 4;
    vid_uncapped_fps = 1;
    fresh_history(8);
    Fill(Rgb(200, 200, 200));
    V_PProc_MotionBlur();  // 100, kept in one buffer
    Fill(Rgb(0, 0, 0));
    V_PProc_MotionBlur();  // blends with the other, still black: 0
    EXPECT_EQ(At(0, 0), Rgb(0, 0, 0));
    Fill(Rgb(0, 0, 0));
    V_PProc_MotionBlur();  // blends with the 100 of two frames before
    EXPECT_EQ(At(0, 0), Rgb(50, 50, 50));
}

// The blur as described: in place, column by column and down each column,
// each pixel outside the circle the truncated mean of its square as the
// buffer holds it at that moment; then the top and bottom rows.
static void ReferenceDepthOfField(std::vector<pixel_t> &f, int W, int H, int res)
{
    const int k = res <= 2 ? 1 : (res <= 4 ? 2 : 3);
    const long long r2 = 150LL * res * 150LL * res;
    auto out = [&](int x, int y) {
        const long long dx = x - W / 2, dy = y - H / 2;
        return dx * dx + dy * dy >= r2;
    };
    const int n = (2 * k + 1) * (2 * k + 1);
    for (int x = k; x < W - k; ++x)
    {
        for (int y = k; y < H - k; ++y)
        {
            if (!out(x, y))
            {
                continue;
            }
            int r = 0, g = 0, b = 0;
            for (int i = -k; i <= k; ++i)
            {
                for (int j = -k; j <= k; ++j)
                {
                    const pixel_t p = f[(x + i) * H + y + j];
                    r += R(p);
                    g += G(p);
                    b += B(p);
                }
            }
            f[x * H + y] = Rgb(r / n, g / n, b / n);
        }
    }
    for (int x = 1; x < W - 1; ++x)
    {
        for (int y : {0, H - 1})
        {
            if (!out(x, y))
            {
                continue;
            }
            const int inner = y == 0 ? 1 : H - 2;
            int r = 0, g = 0, b = 0;
            for (int i = -1; i <= 1; ++i)
            {
                for (int yy : {y, inner})
                {
                    const pixel_t p = f[(x + i) * H + yy];
                    r += R(p);
                    g += G(p);
                    b += B(p);
                }
            }
            f[x * H + y] = Rgb(r / 6, g / 6, b / 6);
        }
    }
}

TEST_F(PProcTest, DepthOfFieldBlursOutsideTheCircleInPlace)
{
    // Frames just wider than the sharp circle (radius 150 x resolution):
    // columns at both ends are blurred whole, columns near the circle's edge
    // only at the top and bottom, and the centre stays sharp.
    for (int res : {1, 3, 5})
    {
        SCOPED_TRACE(res);
        vid_resolution = res;
        const int W = 300 * res + 24;
        const int H = 101;
        MakeFrame(W, H);
        FillPattern(static_cast<uint32_t>(res));
        std::vector<pixel_t> expected = Snapshot();
        ReferenceDepthOfField(expected, W, H, res);
        const pixel_t centre = At(W / 2, H / 2);
        const pixel_t left_column = At(0, 50);

        V_PProc_DepthOfFieldBlur();
        EXPECT_EQ(Snapshot(), expected);
        EXPECT_EQ(At(W / 2, H / 2), centre);
        EXPECT_EQ(At(0, 50), left_column);
    }

    // Frames below 7 pixels on a side are left alone.
    vid_resolution = 1;
    MakeFrame(400, 6);
    FillPattern(9);
    const std::vector<pixel_t> small = Snapshot();
    V_PProc_DepthOfFieldBlur();
    EXPECT_EQ(Snapshot(), small);
}

TEST_F(PProcTest, VignetteDarkensWithDistance)
{
    MakeFrame(20, 10);
    post_vignette = 4;
    Fill(Rgb(200, 100, 50));
    V_PProc_Vignette();
    EXPECT_EQ(At(0, 0), Rgb(0, 0, 0));          // the corner: full strength 255
    EXPECT_EQ(At(10, 5), Rgb(200, 100, 50));    // the centre: untouched

    // Strength 146 at d^2 = 36 of D^2 = 125: v = 42, channel x 214 >> 8.
    post_vignette = 2;
    Fill(Rgb(200, 100, 50));
    V_PProc_Vignette();
    EXPECT_EQ(At(16, 5), Rgb(167, 83, 41));

    post_vignette = 0;
    Fill(Rgb(200, 100, 50));
    V_PProc_Vignette();
    EXPECT_EQ(At(0, 0), Rgb(200, 100, 50));
}

TEST_F(PProcTest, OverbrightGlowFollowsRunningBrightness)
{
    MakeFrame(8, 5);
    // The first frame is scaled by the glow of no earlier frame: unchanged;
    // it leaves glow (100 / 13, 50 / 13, 200 / 13) = (7, 3, 15).
    Fill(Rgb(100, 50, 200));
    V_PProc_OverbrightGlow();
    EXPECT_EQ(At(3, 3), Rgb(100, 50, 200));
    Fill(Rgb(100, 50, 200));
    V_PProc_OverbrightGlow();
    EXPECT_EQ(At(3, 3), Rgb(102, 50, 211));
    // Glow red now (100 + 7 x 12) / 13 = 14; a full channel stays at 255.
    Fill(Rgb(100, 255, 200));
    V_PProc_OverbrightGlow();
    EXPECT_EQ(R(At(0, 0)), 105);
    EXPECT_EQ(G(At(0, 0)), 255);
}

TEST_F(PProcTest, RGBDriftMovesRedRightAndBlueLeft)
{
    struct Case
    {
        int level, resolution, shift;
    };
    for (const Case &c : {Case{1, 2, 1}, Case{1, 4, 3}, Case{2, 1, 2}, Case{2, 6, 6}})
    {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " resolution " << c.resolution);
        vid_resolution = c.resolution;
        post_rgbdrift = c.level;
        MakeFrame(16, 3);
        for (int x = 0; x < 16; ++x)
        {
            for (int y = 0; y < 3; ++y)
            {
                At(x, y) = Rgb(10 * x, 100 + y, 10 * x + 5);
            }
        }
        V_PProc_RGBDrift();
        for (int x = 0; x < 16; ++x)
        {
            const int red_from = std::max(0, x - c.shift);
            const int blue_from = std::min(15, x + c.shift);
            ASSERT_EQ(At(x, 2), Rgb(10 * red_from, 102, 10 * blue_from + 5)) << x;
        }
    }
}

TEST_F(PProcTest, VHSDistortionShiftsOneBand)
{
    struct Case
    {
        uint32_t seed;  // its three draws give this band and shift
        int height, top, shift;
    };
    for (const Case &c : {Case{27, 4, 51, 3}, Case{12, 6, 6, -2}, Case{19, 6, 19, 0}})
    {
        SCOPED_TRACE(c.seed);
        vid_resolution = 1;
        MakeFrame(40, 60);
        for (int x = 0; x < 40; ++x)
        {
            for (int y = 0; y < 60; ++y)
            {
                At(x, y) = Rgb(x + 1, y, 7);
            }
        }
        mk_rand_seed = c.seed;
        V_PProc_VHSDistortion();
        for (int y = 0; y < 60; ++y)
        {
            const bool in_band = y >= c.top && y < c.top + c.height;
            for (int x = 0; x < 40; ++x)
            {
                const int from = in_band ? x - c.shift : x;
                const pixel_t want = from < 0 || from >= 40 ? Rgb(0, 0, 0) : Rgb(from + 1, y, 7);
                ASSERT_EQ(At(x, y), want) << x << "," << y;
            }
        }
    }
}

TEST_F(PProcTest, ShimmerShowsTheViewOfThreeTicsAgo)
{
    // A size change makes the snapshot ring anew; it starts black, never
    // with whatever the allocator left there.
    MakeFrame(3, 3);
    V_PProc_HOMShimmer(0, 0, 3, 3);
    MakeFrame(10, 6);
    auto window_is = [this](pixel_t value) {
        for (int x = 2; x < 6; ++x)
        {
            for (int y = 1; y < 4; ++y)
            {
                if (At(x, y) != value)
                {
                    return false;
                }
            }
        }
        return true;
    };

    const pixel_t views[] = {Rgb(1, 0, 0), Rgb(2, 0, 0), Rgb(3, 0, 0), Rgb(4, 0, 0)};
    for (int t = 0; t < 4; ++t)
    {
        gametic = 100 + t;
        Fill(views[t]);
        V_PProc_HOMShimmer(2, 1, 4, 3);
        if (t < 3)
        {
            EXPECT_TRUE(window_is(0)) << t;
        }
    }
    // At tic 103 the window shows the view captured at tic 100; pixels
    // outside the window are untouched.
    EXPECT_TRUE(window_is(views[0]));
    EXPECT_EQ(At(0, 0), views[3]);
    EXPECT_EQ(At(6, 2), views[3]);

    // Another frame in the same tic shows the same snapshot again.
    Fill(Rgb(9, 9, 9));
    V_PProc_HOMShimmer(2, 1, 4, 3);
    EXPECT_TRUE(window_is(views[0]));

    // Time going back clears every slot.
    gametic = 50;
    V_PProc_HOMShimmer(2, 1, 4, 3);
    EXPECT_TRUE(window_is(0));

    // A window reaching past the screen is clipped.
    gametic = 51;
    V_PProc_HOMShimmer(8, 4, 100, 100);
    V_PProc_HOMShimmer(-5, -5, 3, 3);
}

TEST_F(PProcTest, HostStepsSetFlagsAndSkipEffectsForCleanShots)
{
    MakeFrame(16, 12);
    // Every key 0: no flag, and the shimmer runs at the view start.
    V_PProc_PlayerViewEffects();
    EXPECT_FALSE(V_PProc_DisplayEffects(true));
    EXPECT_EQ(pproc_plyrview_effects, 0);
    EXPECT_EQ(pproc_display_effects, 0);
    Fill(Rgb(5, 5, 5));
    EXPECT_FALSE(V_PProc_ViewStart(0, 0, 16, 12));

    // A view effect on: the flag is set and the next view start clears the
    // view window to 0 instead of shimmering.
    post_vignette = 4;
    V_PProc_PlayerViewEffects();
    EXPECT_EQ(pproc_plyrview_effects, 1);
    EXPECT_EQ(At(0, 0), Rgb(0, 0, 0));
    Fill(Rgb(5, 5, 5));
    post_homshimmer = 1;
    EXPECT_TRUE(V_PProc_ViewStart(2, 2, 4, 4));
    EXPECT_EQ(At(3, 3), 0u);
    EXPECT_EQ(At(0, 0), Rgb(5, 5, 5));
    EXPECT_TRUE(V_PProc_DisplayEffects(true));

    // A clean screenshot keeps the frame free of view and display effects.
    post_bloom = post_filmgrain = post_motionblur = post_dofblur = 1;
    post_overglow = post_rgbdrift = post_vhsdist = 1;
    cleanshot_pending = 1;
    FillPattern(3);
    const std::vector<pixel_t> before = Snapshot();
    V_PProc_PlayerViewEffects();
    EXPECT_TRUE(V_PProc_DisplayEffects(true));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(pproc_display_effects, 1);

    // Display effects run in order when no shot is pending; the glow only
    // when the caller allows it.
    cleanshot_pending = 0;
    post_vhsdist = 0;
    post_overglow = 1;
    vid_resolution = 2;
    for (int x = 0; x < 16; ++x)
    {
        for (int y = 0; y < 12; ++y)
        {
            At(x, y) = Rgb(10 * x, 0, 10 * x);
        }
    }
    EXPECT_TRUE(V_PProc_DisplayEffects(false));
    EXPECT_EQ(At(5, 5), Rgb(40, 0, 60));
}

TEST_F(PProcTest, OddFramesAndSettingsAreSafe)
{
    // Pixels that are not 4 bytes wide: no effect touches the buffer.
    MakeFrame(40, 30, SDL_PIXELFORMAT_RGB24);
    const std::vector<uint8_t> before(static_cast<size_t>(surface->pitch) * surface->h, 0x5A);
    memset(surface->pixels, 0x5A, before.size());
    post_vignette = post_motionblur = post_filmgrain = post_rgbdrift = post_supersample = 1;
    V_PProc_HOMShimmer(0, 0, 40, 30);
    V_PProc_SuperSample(0);
    V_PProc_BloomGlow();
    V_PProc_FilmGrain();
    V_PProc_MotionBlur();
    V_PProc_DepthOfFieldBlur();
    V_PProc_Vignette();
    V_PProc_OverbrightGlow();
    V_PProc_RGBDrift();
    V_PProc_VHSDistortion();
    EXPECT_EQ(memcmp(surface->pixels, before.data(), before.size()), 0);

    // Screen sizes that disagree with the surface: nothing either.
    MakeFrame(40, 30);
    Fill(Rgb(1, 2, 3));
    SCREENWIDTH = 4000;
    V_PProc_Vignette();
    V_PProc_VHSDistortion();
    SCREENWIDTH = 40;
    EXPECT_EQ(At(0, 0), Rgb(1, 2, 3));

    // Settings outside their ranges act as the nearest valid one.
    struct Case
    {
        int *setting;
        int value;
    };
    for (int resolution : {-3, 0, 99})
    {
        for (const Case &c : {Case{&post_vignette, 99}, Case{&post_motionblur, 99},
                              Case{&post_motionblur, -4}, Case{&post_filmgrain, 99}, Case{&post_rgbdrift, 99},
                              Case{&post_supersample, 99}, Case{&post_supersample, -9}})
        {
            vid_resolution = resolution;
            *c.setting = c.value;
            FillPattern(1);
            V_PProc_SuperSample(-5);
            V_PProc_PlayerViewEffects();
            V_PProc_DisplayEffects(true);
            *c.setting = 0;
        }
    }
    vid_resolution = 2;
    post_vignette = 99;
    Fill(Rgb(200, 200, 200));
    V_PProc_Vignette();
    EXPECT_EQ(At(0, 0), Rgb(0, 0, 0));
}

}  // namespace
