// Fixed-point arithmetic and angle lookups as the renderer and the
// simulation use them, over arrays of varied operands.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "m_fixed.h"
#include "tables.h"

static constexpr int kOperands = 4096;

// Reproducible operands spread over the whole 32-bit range.
static std::vector<fixed_t> Operands(uint32_t seed)
{
    std::vector<fixed_t> values(kOperands);
    for (fixed_t &v : values)
    {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<fixed_t>(seed);
    }
    return values;
}

static void BM_FixedMul(benchmark::State &state)
{
    const std::vector<fixed_t> a = Operands(1), b = Operands(2);
    for (auto _ : state)
    {
        fixed_t sum = 0;
        for (int i = 0; i < kOperands; ++i)
        {
            sum = static_cast<fixed_t>(static_cast<uint32_t>(sum) +
                                       static_cast<uint32_t>(FixedMul(a[i], b[i])));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kOperands);
}
BENCHMARK(BM_FixedMul);

// Arg 0: divisors as large as dividends, so nearly every call divides;
// arg 1: small divisors, so nearly every call saturates.
static void BM_FixedDiv(benchmark::State &state)
{
    const std::vector<fixed_t> a = Operands(3);
    std::vector<fixed_t> b = Operands(4);
    if (state.range(0) == 1)
    {
        for (fixed_t &v : b)
        {
            v = (v & 0xff) + 1;
        }
    }
    for (auto _ : state)
    {
        fixed_t sum = 0;
        for (int i = 0; i < kOperands; ++i)
        {
            sum = static_cast<fixed_t>(static_cast<uint32_t>(sum) +
                                       static_cast<uint32_t>(FixedDiv(a[i], b[i])));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kOperands);
}
BENCHMARK(BM_FixedDiv)->Arg(0)->Arg(1);

// The octant step of a point-to-angle routine: slope index and table.
static void BM_SlopeToAngle(benchmark::State &state)
{
    const std::vector<fixed_t> a = Operands(5), b = Operands(6);
    for (auto _ : state)
    {
        angle_t sum = 0;
        for (int i = 0; i < kOperands; ++i)
        {
            const uint32_t x = static_cast<uint32_t>(a[i]) >> 1;
            const uint32_t y = static_cast<uint32_t>(b[i]) >> 1;
            sum += x > y ? tantoangle[SlopeDiv(y, x)] : ANG90 - 1 - tantoangle[SlopeDiv(x, y)];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kOperands);
}
BENCHMARK(BM_SlopeToAngle);
