// Post-processing effects on a 1920 x 1080 frame, one frame per iteration:
// each effect alone at its strongest level, with a new tic every frame so
// that the once-per-tic work (grain map, shimmer snapshots) is counted too.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>

#include "d_loop.h"
#include "i_video.h"
#include "v_pproc.h"

namespace
{

constexpr int WIDTH = 1920;
constexpr int HEIGHT = 1080;

// Makes the frame buffer (the screen transposed, as the video module keeps
// it) with a varied picture; frees it on destruction.
class BenchFrame
{
  public:
    BenchFrame()
    {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, HEIGHT, WIDTH, 32, SDL_PIXELFORMAT_ARGB8888);
        argbbuffer = surface_;
        I_VideoBuffer = static_cast<pixel_t *>(surface_->pixels);
        SCREENWIDTH = WIDTH;
        SCREENHEIGHT = HEIGHT;
        SCREENAREA = WIDTH * HEIGHT;
        // The resolution decides blur radii, bloom strength and drift; 5 is
        // the closest to a 1080-line frame.
        vid_resolution = 5;
        uint32_t seed = 1;
        for (int i = 0; i < SCREENAREA; ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            I_VideoBuffer[i] = 0xFF000000u | (seed >> 8);
        }
    }

    ~BenchFrame()
    {
        argbbuffer = nullptr;
        I_VideoBuffer = nullptr;
        SDL_FreeSurface(surface_);
    }

    BenchFrame(const BenchFrame &) = delete;
    BenchFrame &operator=(const BenchFrame &) = delete;

  private:
    SDL_Surface *surface_;
};

// Runs one effect per iteration with its setting at level, then turns it off.
template <typename Effect>
void RunEffect(benchmark::State &state, int *setting, int level, Effect effect)
{
    BenchFrame frame;
    if (setting != nullptr)
    {
        *setting = level;
    }
    for (auto _ : state)
    {
        ++gametic;
        effect();
        benchmark::DoNotOptimize(I_VideoBuffer[0]);
    }
    if (setting != nullptr)
    {
        *setting = 0;
    }
    state.SetItemsProcessed(state.iterations() * WIDTH * HEIGHT);
}

void BM_PProc_HOMShimmer(benchmark::State &state)
{
    RunEffect(state, &post_homshimmer, 1, [] { V_PProc_HOMShimmer(0, 0, WIDTH, HEIGHT); });
}

void BM_PProc_SuperSample(benchmark::State &state)
{
    RunEffect(state, &post_supersample, static_cast<int>(state.range(0)), [] { V_PProc_SuperSample(0); });
}

void BM_PProc_BloomGlow(benchmark::State &state)
{
    RunEffect(state, &post_bloom, 1, V_PProc_BloomGlow);
}

void BM_PProc_FilmGrain(benchmark::State &state)
{
    RunEffect(state, &post_filmgrain, 5, V_PProc_FilmGrain);
}

void BM_PProc_MotionBlur(benchmark::State &state)
{
    RunEffect(state, &post_motionblur, 5, V_PProc_MotionBlur);
}

void BM_PProc_DepthOfFieldBlur(benchmark::State &state)
{
    RunEffect(state, &post_dofblur, 1, V_PProc_DepthOfFieldBlur);
}

void BM_PProc_Vignette(benchmark::State &state)
{
    RunEffect(state, &post_vignette, 4, V_PProc_Vignette);
}

void BM_PProc_OverbrightGlow(benchmark::State &state)
{
    RunEffect(state, &post_overglow, 1, V_PProc_OverbrightGlow);
}

void BM_PProc_RGBDrift(benchmark::State &state)
{
    RunEffect(state, &post_rgbdrift, 2, V_PProc_RGBDrift);
}

void BM_PProc_VHSDistortion(benchmark::State &state)
{
    RunEffect(state, &post_vhsdist, 1, V_PProc_VHSDistortion);
}

}  // namespace

BENCHMARK(BM_PProc_HOMShimmer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PProc_SuperSample)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PProc_BloomGlow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PProc_FilmGrain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PProc_MotionBlur)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PProc_DepthOfFieldBlur)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PProc_Vignette)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PProc_OverbrightGlow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PProc_RGBDrift)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PProc_VHSDistortion)->Unit(benchmark::kMillisecond);
