// Timing demos of the whole program: marl-zarn plays a demo on the sample
// data with "-timedemo", once with "-nodraw" (the simulation alone) and
// once drawing every tic, at vid_resolution 1, 2 and 6. The engine's own
// report ("Timed N gametics in R realtics") gives the time; the counters
// are game tics per second, which with one tic per frame is also the frame
// rate when drawing.
//
// The program and the sample IWAD are looked up next to this benchmark
// (build/tests/bench/marl-bench -> build/marl-zarn, build/data/
// marl-sample.wad) unless MARL_ZARN and MARL_SAMPLE_WAD name them.

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "process.h"

namespace
{

// Tics of the benchmark demos: twenty seconds of play when drawing, an
// hour for the simulation alone, which runs far faster than the 1/35 s
// clock that measures it.
constexpr int DRAW_DEMO_TICS = 35 * 20;
constexpr int NODRAW_DEMO_TICS = 35 * 3600;

std::string BuildDir()
{
    char exe[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    std::string path(exe, n > 0 ? static_cast<size_t>(n) : 0);
    // The build folder, above tests/bench/marl-bench.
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

// A version 1.9 demo of player 1 on MAP01 of the sample data, walking,
// strafing, turning and firing in a fixed pattern.
std::string MakeDemo(int tics)
{
    std::string demo;
    for (int b : {109, 2, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0})
    {
        demo.push_back(static_cast<char>(b));
    }
    for (int tic = 0; tic < tics; ++tic)
    {
        const int phase = tic / 35;
        demo.push_back(static_cast<char>(phase % 3 == 2 ? 0 : 25));
        demo.push_back(static_cast<char>(phase % 4 == 1 ? 24 : 0));
        demo.push_back(static_cast<char>(phase % 3 == 2 ? (phase % 2 ? 4 : -4) : 0));
        demo.push_back(static_cast<char>(phase % 5 == 4 && tic % 10 == 0 ? 1 : 0));
    }
    demo.push_back(static_cast<char>(0x80));
    return demo;
}

// Runs the program with its home and data folders in the scratch folder
// and returns its error stream.
std::string RunProgram(const std::vector<std::string> &args, const TempDir &scratch)
{
    std::vector<std::string> env = {"HOME=" + scratch.path(), "XDG_DATA_HOME=" + scratch.file("xdg"),
                                    "XDG_CONFIG_HOME=" + scratch.file("xdgconfig")};
    for (const char *driver : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER"})
    {
        if (getenv(driver) == nullptr)
        {
            env.push_back(std::string(driver) + "=dummy");
        }
    }
    // An hour of play without drawing takes a while in a sanitizer build.
    return RunProcess(args[0], args, env, "", 3600).err;
}

void TimeDemo(benchmark::State &state, int resolution, bool nodraw)
{
    const std::string build = BuildDir();
    const std::string program = Setting("MARL_ZARN", build + "/marl-zarn");
    const std::string iwad = Setting("MARL_SAMPLE_WAD", build + "/data/marl-sample.wad");
    if (access(program.c_str(), X_OK) != 0 || access(iwad.c_str(), R_OK) != 0)
    {
        state.SkipWithError("marl-zarn or the sample IWAD not found; set MARL_ZARN and "
                            "MARL_SAMPLE_WAD");
        return;
    }

    // A private folder for the run's demo, configuration and home.
    const TempDir scratch;
    const std::string demo = scratch.file("bench.lmp");
    const std::string config = scratch.file("bench.ini");
    if (!WriteWholeFile(demo, MakeDemo(nodraw ? NODRAW_DEMO_TICS : DRAW_DEMO_TICS)) ||
        !WriteWholeFile(config, "vid_resolution " + std::to_string(resolution) + "\n"))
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

    int tics = 0;
    int realtics = 0;
    for (auto _ : state)
    {
        const std::string err = RunProgram(args, scratch);
        const size_t at = err.find("Timed ");
        if (at == std::string::npos ||
            sscanf(err.c_str() + at, "Timed %d gametics in %d realtics.", &tics, &realtics) != 2)
        {
            state.SkipWithError(("no timing report: " + err.substr(0, 200)).c_str());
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

int RegisterTimeDemos()
{
    for (const bool nodraw : {true, false})
    {
        for (const int resolution : {1, 2, 6})
        {
            const std::string name = std::string("BM_TimeDemo/") + (nodraw ? "nodraw" : "draw") +
                                     "/vid_resolution:" + std::to_string(resolution);
            benchmark::RegisterBenchmark(name.c_str(), TimeDemo, resolution, nodraw)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    return 0;
}

const int registered = RegisterTimeDemos();

}  // namespace
