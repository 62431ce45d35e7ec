// Timing demos as Google Benchmark cases, one per frame size: the time is
// the engine's own, the counters the frame rate, the frame-clear rate
// beside it, their ratio and the program's peak resident memory.
// Depends on: the timing-demo runner, Google Benchmark.

#include <benchmark/benchmark.h>

#include "bench_timedemo.h"

namespace
{

void TimeDemoCase(benchmark::State &state, const timedemo_engine_t *engine, timedemo_case_t c)
{
    timedemo_result_t r;
    for (auto _ : state)
    {
        r = RunTimeDemo(engine, c);
        if (!r.error.empty())
        {
            state.SkipWithError(r.error.c_str());
            return;
        }
        state.SetIterationTime(r.realtics / 35.0);
    }
    state.counters["tics"] = r.tics;
    state.counters["frames_per_s"] = r.frames_per_s;
    state.counters["peak_MiB"] = r.peak_rss_mib;
    if (!c.nodraw)
    {
        state.counters["clears_per_s"] = r.clears_per_s;
        state.counters["ratio"] = r.ratio;
    }
}

}  // namespace

int RegisterTimeDemos(const char *name, const timedemo_engine_t *engine)
{
    for (const timedemo_case_t &c : timedemo_cases)
    {
        std::string full = std::string("BM_") + name + "/" + (c.nodraw ? "nodraw" : "draw") +
                           "/vid_resolution:" + std::to_string(c.resolution);
        if (c.widescreen != 0)
        {
            full += "/vid_widescreen:" + std::to_string(c.widescreen);
        }
        benchmark::RegisterBenchmark(full.c_str(), TimeDemoCase, engine, c)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}
