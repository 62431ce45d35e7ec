// The drawing threads' hand-off: what one M_RunParts costs the caller when
// the parts themselves cost nothing, in the situations a frame meets.
//   BM_HandOff: jobs of two empty parts per thread, back to back (the
//     helpers never stop looking), 20 us apart (jobs of one frame, the
//     game thread working in between) and 300 us apart after the pool was
//     told to rest (the first job of a frame).
//   BM_AllHelpers: one part per thread, and every part waits until all are
//     running: the time until the last helper has taken its part and the
//     caller has returned, in the same three situations.
// The time is measured around M_RunParts alone (manual time).

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

#include "m_workers.h"

namespace
{

using bench_clock = std::chrono::steady_clock;

enum gap_t
{
    BACK_TO_BACK,
    IN_FRAME,   // 20 us of the caller's own work between jobs
    NEW_FRAME,  // helpers sent to rest, then 300 us
};

void Work(std::chrono::microseconds length)
{
    const auto until = bench_clock::now() + length;
    while (bench_clock::now() < until)
    {
    }
}

void BeforeJob(gap_t gap)
{
    if (gap == IN_FRAME)
    {
        Work(std::chrono::microseconds(20));
    }
    else if (gap == NEW_FRAME)
    {
        M_RestHelpers();
        Work(std::chrono::microseconds(300));
    }
}

void NoWork(int, int, void *)
{
}

struct gather_t
{
    std::atomic<int> arrived{0};
    int expected = 0;
};

// Waits, for at most a millisecond, until every part has started: with
// fewer helpers arriving the job still ends (and shows in the time).
void Gather(int, int, void *ctx)
{
    gather_t *g = static_cast<gather_t *>(ctx);
    g->arrived.fetch_add(1);
    const auto until = bench_clock::now() + std::chrono::milliseconds(1);
    while (g->arrived.load() < g->expected && bench_clock::now() < until)
    {
    }
}

void RunCase(benchmark::State &state, bool all_helpers)
{
    const int saved = vid_render_threads;
    vid_render_threads = static_cast<int>(state.range(0));
    const gap_t gap = static_cast<gap_t>(state.range(1));
    const int threads = M_WorkerThreads();
    M_RunParts(2 * threads, NoWork, nullptr);  // the pool's threads exist
    for (auto _ : state)
    {
        BeforeJob(gap);
        gather_t g;
        g.expected = threads;
        const auto start = bench_clock::now();
        if (all_helpers)
        {
            M_RunParts(threads, Gather, &g);
        }
        else
        {
            M_RunParts(2 * threads, NoWork, nullptr);
        }
        state.SetIterationTime(std::chrono::duration<double>(bench_clock::now() - start).count());
    }
    M_RestHelpers();
    vid_render_threads = saved;
}

void BM_HandOff(benchmark::State &state)
{
    RunCase(state, false);
}

void BM_AllHelpers(benchmark::State &state)
{
    RunCase(state, true);
}

void Cases(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"threads", "gap"});
    for (int threads : {2, 4, 8})
    {
        for (int gap : {BACK_TO_BACK, IN_FRAME, NEW_FRAME})
        {
            b->Args({threads, gap});
        }
    }
    b->UseManualTime()->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_HandOff)->Apply(Cases);
BENCHMARK(BM_AllHelpers)->Apply(Cases);
