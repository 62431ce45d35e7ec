// Presenting one frame under SDL's dummy video driver: the upload of the
// column-major frame buffer and the renderer's turn-and-stretch into the
// window, at a small, a full-HD and a 4K window.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "d_iwad.h"
#include "i_video.h"
#include "m_argv.h"

namespace
{

char *bench_args[] = {const_cast<char *>("bench"), const_cast<char *>("-nogui"),
                      const_cast<char *>("-nograbmouse"), nullptr};

// state.range: window width, window height, resolution factor, wide-screen
// mode (the frame buffer is 320x200 times the factor, widened).
void BM_PresentFrame(benchmark::State &state)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    myargc = 3;
    myargv = bench_args;
    static char description[] = "Benchmark";
    gamedescription = description;

    vid_window_width = static_cast<int>(state.range(0));
    vid_window_height = static_cast<int>(state.range(1));
    vid_resolution = static_cast<int>(state.range(2));
    vid_widescreen = static_cast<int>(state.range(3));
    vid_aspect_ratio_correct = vid_resolution > 1 ? 1 : 0;
    vid_fullscreen = 0;
    vid_startup_delay = 0;
    vid_vsync = 0;
    vid_window_position_x = vid_window_position_y = 1;
    I_InitGraphics();

    for (int i = 0; i < SCREENAREA; ++i)
    {
        I_VideoBuffer[i] = 0xff000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    }
    for (auto _ : state)
    {
        I_FinishUpdate();
    }
    state.SetLabel(std::to_string(SCREENWIDTH) + "x" + std::to_string(SCREENHEIGHT) +
                   " buffer");
    state.SetItemsProcessed(state.iterations() * SCREENAREA);
    I_ShutdownGraphics();
}

BENCHMARK(BM_PresentFrame)
    ->Args({320, 200, 1, 0})
    ->Args({1920, 1080, 6, 3})
    ->Args({3840, 2160, 6, 3})
    ->Unit(benchmark::kMillisecond);

}  // namespace
