// Presenting one frame under SDL's dummy video driver: turning the
// column-major frame buffer upright into the streaming texture and the
// renderer's stretch into the window, at a small, a full-HD and a 4K
// window; and the turn alone, at 1x and at 6x wide.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "d_iwad.h"
#include "i_pal.h"
#include "i_video.h"
#include "m_argv.h"

namespace
{

char *bench_args[] = {const_cast<char *>("bench"), const_cast<char *>("-nogui"),
                      const_cast<char *>("-nograbmouse"), nullptr};

// state.range: window width, window height, resolution factor, wide-screen
// mode (the frame buffer is 320x200 times the factor, widened), 1 for the
// software renderer's own stretch into the window, 0 for SDL's copy, and the
// alpha of a colour pane over the picture (0: none).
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
    // The 320x200 window shows the 1x frame one to one.
    vid_aspect_ratio_correct = vid_window_width == 320 && vid_window_height == 200 ? 0 : 1;
    vid_fullscreen = 0;
    vid_startup_delay = 0;
    vid_vsync = 0;
    vid_window_position_x = vid_window_position_y = 1;
    vid_direct_present = static_cast<int>(state.range(4));
    I_InitGraphics();

    for (int i = 0; i < SCREENAREA; ++i)
    {
        I_VideoBuffer[i] = 0xff000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    }
    if (state.range(5) > 0)
    {
        I_SetPalette(3);
        pane_alpha = static_cast<int>(state.range(5));
    }
    for (auto _ : state)
    {
        I_FinishUpdate();
    }
    I_SetPalette(0);
    state.SetLabel(std::to_string(SCREENWIDTH) + "x" + std::to_string(SCREENHEIGHT) +
                   " buffer");
    state.SetItemsProcessed(state.iterations() * SCREENAREA);
    I_ShutdownGraphics();
}

BENCHMARK(BM_PresentFrame)
    ->Args({320, 200, 1, 0, 1, 0})
    ->Args({640, 480, 1, 3, 1, 0})
    ->Args({640, 480, 1, 3, 1, 85})
    ->Args({640, 480, 1, 3, 0, 85})
    ->Args({640, 480, 2, 3, 1, 0})
    ->Args({640, 480, 2, 3, 1, 85})
    ->Args({640, 480, 6, 3, 1, 0})
    ->Args({640, 480, 6, 3, 1, 85})
    ->Args({640, 480, 6, 3, 0, 85})
    ->Args({1024, 768, 1, 3, 0, 0})
    ->Args({1024, 768, 1, 3, 1, 0})
    ->Args({1024, 768, 6, 3, 0, 0})
    ->Args({1024, 768, 6, 3, 1, 0})
    ->Args({1920, 1080, 6, 3, 1, 0})
    ->Args({1920, 1080, 6, 3, 1, 85})
    ->Args({3840, 2160, 6, 3, 1, 0})
    ->Unit(benchmark::kMillisecond);

// state.range: frame width and height, and 1 for red and blue exchanged
// (the upload to an ABGR texture).
void BM_TransposeFrame(benchmark::State &state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const auto transpose = state.range(2) != 0 ? I_TransposeFrameSwapped : I_TransposeFrame;
    std::vector<pixel_t> frame(static_cast<size_t>(width) * height);
    std::vector<pixel_t> upright(frame.size());
    for (size_t i = 0; i < frame.size(); ++i)
    {
        frame[i] = 0xff000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    }
    for (auto _ : state)
    {
        transpose(frame.data(), width, height, upright.data(), width);
        benchmark::DoNotOptimize(upright.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size()) * 4);
}

BENCHMARK(BM_TransposeFrame)
    ->Args({320, 200, 0})
    ->Args({320, 200, 1})
    ->Args({2560, 1200, 0})
    ->Args({2560, 1200, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
