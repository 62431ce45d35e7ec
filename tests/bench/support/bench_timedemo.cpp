// Timing demos of a whole engine program: runs, reports and registration.
// Depends on: Google Benchmark, the test support's process runner.

#include "bench_timedemo.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

#include "process.h"

namespace
{

std::string BuildDir()
{
    char exe[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    std::string path(exe, n > 0 ? static_cast<size_t>(n) : 0);
    // The build folder, above tests/bench/<benchmark program>.
    for (int i = 0; i < 3 && !path.empty(); ++i)
    {
        path = path.substr(0, path.rfind('/'));
    }
    return path;
}

std::string Setting(const char *variable, const std::string &fallback)
{
    const char *value = getenv(variable);
    return value != nullptr && value[0] != '\0' ? value : fallback;
}

void TimeDemo(benchmark::State &state, const timedemo_engine_t *engine, int resolution, bool nodraw)
{
    const std::string build = BuildDir();
    const std::string program = Setting(engine->program_variable, build + "/" + engine->program);
    const std::string iwad = Setting(engine->wad_variable, build + "/" + engine->wad);
    if (access(program.c_str(), X_OK) != 0 || access(iwad.c_str(), R_OK) != 0)
    {
        state.SkipWithError((std::string(engine->program) + " or its sample IWAD not found; set " +
                             engine->program_variable + " and " + engine->wad_variable)
                                .c_str());
        return;
    }

    // A private folder for the run's demo, configuration and home.
    const TempDir scratch;
    const std::string demo = scratch.file("bench.lmp");
    const std::string config = scratch.file("bench.ini");
    if (!WriteWholeFile(demo, engine->make_demo(nodraw ? engine->nodraw_tics : engine->draw_tics)) ||
        !WriteWholeFile(config, "vid_resolution " + std::to_string(resolution) + "\n" + engine->config))
    {
        state.SkipWithError("cannot write the demo");
        return;
    }

    std::vector<std::string> args = {program, "-nogui", "-iwad", iwad, "-config", config,
                                     "-timedemo", demo};
    if (nodraw)
    {
        args.push_back("-nodraw");
    }
    std::vector<std::string> env = {"HOME=" + scratch.path(), "XDG_DATA_HOME=" + scratch.file("xdg"),
                                    "XDG_CONFIG_HOME=" + scratch.file("xdgconfig")};
    for (const char *driver : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER"})
    {
        if (getenv(driver) == nullptr)
        {
            env.push_back(std::string(driver) + "=dummy");
        }
    }

    int tics = 0;
    int realtics = 0;
    for (auto _ : state)
    {
        // A long run without drawing takes a while in a sanitizer build.
        const process_result_t r = RunProcess(program, args, env, "", 3600);
        const std::string report = r.out + r.err;
        const size_t at = report.find("Timed ");
        if (at == std::string::npos ||
            sscanf(report.c_str() + at, "Timed %d gametics in %d realtics", &tics, &realtics) != 2)
        {
            state.SkipWithError(("no timing report: " + report.substr(0, 300)).c_str());
            return;
        }
        state.SetIterationTime(realtics > 0 ? realtics / 35.0 : 1.0 / 35.0);
    }
    const double seconds = (realtics > 0 ? realtics : 1) / 35.0;
    state.counters["tics_per_s"] = tics / seconds;
    if (!nodraw)
    {
        state.counters["frames_per_s"] = tics / seconds;
    }
}

}  // namespace

int RegisterTimeDemos(const char *name, const timedemo_engine_t *engine, bool nodraw_every_size)
{
    for (const bool nodraw : {true, false})
    {
        for (const int resolution : {1, 2, 6})
        {
            if (nodraw && !nodraw_every_size && resolution != 1)
            {
                continue;
            }
            const std::string full = std::string("BM_") + name + "/" + (nodraw ? "nodraw" : "draw") +
                                     "/vid_resolution:" + std::to_string(resolution);
            benchmark::RegisterBenchmark(full.c_str(), TimeDemo, engine, resolution, nodraw)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    return 0;
}
