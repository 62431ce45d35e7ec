// Zone allocation churn: mixed static, level and purgable blocks, and the
// allocate-then-free-everything pattern of a level load.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "z_zone.h"

namespace
{

uint32_t NextRandom(uint32_t &seed)
{
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

// Keeps state.range(0) live blocks of 16 bytes to 16 KiB, replacing a random
// one each step; every fourth step also caches a block that the zone may
// purge.
void BM_ZoneChurn(benchmark::State &state)
{
    Z_Shutdown();
    Z_Init();
    const size_t slots = static_cast<size_t>(state.range(0));
    std::vector<void *> live(slots, nullptr);
    std::vector<void *> cached(slots, nullptr);
    uint32_t seed = 1;

    for (auto _ : state)
    {
        uint32_t r = NextRandom(seed);
        size_t slot = r % slots;
        if (live[slot] != nullptr)
        {
            Z_Free(live[slot]);
        }
        size_t size = 16u << (r % 11);
        live[slot] = Z_Malloc(size, (r & 0x100) ? PU_LEVEL : PU_STATIC, nullptr);

        if ((r & 3) == 0)
        {
            size_t c = (r >> 4) % slots;
            if (cached[c] == nullptr)
            {
                Z_Malloc(size, PU_CACHE, &cached[c]);
            }
        }
        benchmark::DoNotOptimize(live[slot]);
    }
    Z_Shutdown();
}
BENCHMARK(BM_ZoneChurn)->Arg(256)->Arg(4096);

// A level's worth of small blocks, then the level free.
void BM_ZoneLevelCycle(benchmark::State &state)
{
    Z_Shutdown();
    Z_Init();
    const int64_t blocks = state.range(0);
    uint32_t seed = 7;
    for (auto _ : state)
    {
        for (int64_t i = 0; i < blocks; ++i)
        {
            benchmark::DoNotOptimize(
                Z_Malloc(24 + NextRandom(seed) % 200, (i & 7) ? PU_LEVEL : PU_LEVSPEC, nullptr));
        }
        Z_FreeTagRange(PU_LEVEL, PU_LEVSPEC);
    }
    state.SetItemsProcessed(state.iterations() * blocks);
    Z_Shutdown();
}
BENCHMARK(BM_ZoneLevelCycle)->Arg(20000);

}  // namespace
