// The colour tables built at start-up: the nearest-colour table of palette
// mode (32768 cells) by column search, and the
// nearest-entry search of one colour by each way of computing it, on a
// varied palette with colours as the colour ranges ask for them.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "i_pal.h"
#include "z_zone.h"

namespace
{

uint32_t Next(uint32_t *seed)
{
    *seed = *seed * 1103515245u + 12345u;
    return *seed >> 8;
}

// state.range: column search (1 SSE2, 2 AVX2).
void BM_PalTransMaps(benchmark::State &state)
{
    const int path = static_cast<int>(state.range(0));
    if (path == 2 && !V_HaveAvx2())
    {
        state.SkipWithError("no AVX2 on this processor");
        return;
    }
    if (mainzone == nullptr)
    {
        Z_Init();
    }
    uint32_t seed = 7;
    for (pixel_t &colour : pal_color)
    {
        colour = 0xff000000u | (Next(&seed) & 0xffffff);
    }
    const int saved_path = pal_trans_path;
    pal_trans_path = path;
    for (auto _ : state)
    {
        I_InitPALTransMaps();
        benchmark::DoNotOptimize(I_PALTransMap()[12345]);
    }
    pal_trans_path = saved_path;
}
BENCHMARK(BM_PalTransMaps)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// state.range: 0 the plain scan, 1 SSE2, 2 AVX2. Items: searches.
void BM_SearchPalette(benchmark::State &state)
{
    const int path = static_cast<int>(state.range(0));
    if (path == 2 && !V_HaveAvx2())
    {
        state.SkipWithError("no AVX2 on this processor");
        return;
    }
    uint32_t seed = 11;
    std::vector<uint8_t> palette(768);
    for (uint8_t &channel : palette)
    {
        channel = static_cast<uint8_t>(Next(&seed));
    }
    palette_search_t search;
    V_PreparePaletteSearch(palette.data(), &search);
    std::vector<int> colours(3 * 4096);
    for (int &channel : colours)
    {
        channel = static_cast<int>(Next(&seed) % 480) - 10;
    }
    for (auto _ : state)
    {
        int sum = 0;
        for (size_t i = 0; i < colours.size(); i += 3)
        {
            sum += V_SearchPaletteBy(path, &search, colours[i], colours[i + 1], colours[i + 2]);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 4096);
}
BENCHMARK(BM_SearchPalette)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
