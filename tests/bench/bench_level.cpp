// Level loading: a generated grid level of 40 x 40 square rooms (3280
// lines, 6400 segs, 1599 nodes) loaded through the whole level setup, and
// the blockmap built from its lines.

#include <benchmark/benchmark.h>

#include "bench_grid_wad.h"
#include "p_bsp.h"
#include "p_setup.h"
#include "z_zone.h"

namespace
{

bench_room_t PlainRoom(int, int)
{
    return {0, 128, "CEIL", 160};
}

// Loads the grid level's WAD once for the whole program.
void PrepareOnce()
{
    static bool ready = false;
    if (!ready)
    {
        ready = true;
        LoadBenchGridWad({PlainRoom, "-", {{"WALL", 64, 128}}, {}});
    }
}

void BM_SetupGridLevel(benchmark::State &state)
{
    PrepareOnce();
    Quietly([&] {
        for (auto _ : state)
        {
            P_SetupLevel(1, 1);
        }
    });
    state.counters["lines"] = numlines;
    state.counters["segs"] = numsegs;
}
BENCHMARK(BM_SetupGridLevel)->Unit(benchmark::kMillisecond);

void BM_CreateGridBlockMap(benchmark::State &state)
{
    PrepareOnce();
    Quietly([] { P_SetupLevel(1, 1); });
    for (auto _ : state)
    {
        Z_Free(blockmaplump);
        Z_Free(blocklinks);
        P_CreateBlockMap();
        benchmark::DoNotOptimize(blockmaplump);
    }
    state.counters["cells"] = bmapwidth * bmapheight;
}
BENCHMARK(BM_CreateGridBlockMap)->Unit(benchmark::kMicrosecond);

}  // namespace
