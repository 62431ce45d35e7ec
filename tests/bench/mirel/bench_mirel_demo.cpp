// Timing demos of the whole program: marl-mirel plays a demo on its sample
// data with "-timedemo", once with "-nodraw" (the simulation alone) and
// once drawing every tic, at vid_resolution 1, 2 and 6. The engine's own
// report ("Timed N gametics in R realtics") gives the time; the counters
// are game tics per second, which with one tic per frame is also the frame
// rate when drawing. BM_MirelFrameClear in the same run gives the rate at
// which a frame of each size is merely cleared.
//
// The program and the sample IWAD are looked up next to this benchmark
// (build/tests/bench/marl-mirel-bench -> build/marl-mirel, build/data/
// marl-mirel-sample.wad) unless MARL_MIREL and MARL_MIREL_SAMPLE_WAD name
// them.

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

// Twenty seconds of play when drawing, ten minutes for the simulation
// alone.
constexpr int DRAW_DEMO_TICS = 35 * 20;
constexpr int NODRAW_DEMO_TICS = 35 * 600;

std::string BuildDir()
{
    char exe[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    std::string path(exe, n > 0 ? static_cast<size_t>(n) : 0);
    // The build folder, above tests/bench/marl-mirel-bench.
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

// A demo of player 1 (the fighter) on map 1 at skill 3: walking, strafing,
// turning, looking up and down and firing in a fixed pattern, in records
// of six bytes.
std::string MakeDemo(int tics)
{
    std::string demo = {2, 1, 1, 1, 0};
    demo.append(14, '\0');
    for (int tic = 0; tic < tics; ++tic)
    {
        const int phase = tic / 35;
        demo.push_back(static_cast<char>(phase % 3 == 2 ? 0 : 25));
        demo.push_back(static_cast<char>(phase % 4 == 1 ? 24 : 0));
        demo.push_back(static_cast<char>(phase % 3 == 2 ? (phase % 2 ? 4 : -4) : 0));
        demo.push_back(static_cast<char>(phase % 5 == 4 && tic % 10 == 0 ? 1 : 0));
        demo.push_back(static_cast<char>(phase % 6 == 3 ? (phase % 2 ? 1 : 15) : 0));
        demo.push_back(0);
    }
    demo.push_back(static_cast<char>(0x80));
    return demo;
}

void TimeDemo(benchmark::State &state, int resolution, bool nodraw)
{
    const std::string build = BuildDir();
    const std::string program = Setting("MARL_MIREL", build + "/marl-mirel");
    const std::string iwad = Setting("MARL_MIREL_SAMPLE_WAD", build + "/data/marl-mirel-sample.wad");
    if (access(program.c_str(), X_OK) != 0 || access(iwad.c_str(), R_OK) != 0)
    {
        state.SkipWithError("marl-mirel or its sample IWAD not found; set MARL_MIREL and "
                            "MARL_MIREL_SAMPLE_WAD");
        return;
    }

    const TempDir scratch;
    const std::string demo = scratch.file("bench.lmp");
    const std::string config = scratch.file("bench.ini");
    if (!WriteWholeFile(demo, MakeDemo(nodraw ? NODRAW_DEMO_TICS : DRAW_DEMO_TICS)) ||
        !WriteWholeFile(config, "vid_resolution " + std::to_string(resolution) +
                                    "\nvid_graphical_startup 0\nvid_vsync 0\nvid_fullscreen 0\n"))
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

int RegisterTimeDemos()
{
    for (const bool nodraw : {true, false})
    {
        for (const int resolution : {1, 2, 6})
        {
            if (nodraw && resolution != 1)
            {
                continue;  // nothing is drawn: the size does not matter
            }
            const std::string name = std::string("BM_MirelTimeDemo/") + (nodraw ? "nodraw" : "draw") +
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
