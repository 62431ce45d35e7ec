// Timing demos of a whole engine program: runs, the frame-clear measure
// and the report.
// Depends on: the test support's process runner, the video module's
// frame-size rule.

#include "bench_timedemo.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sched.h>
#include <unistd.h>

#include "i_video.h"
#include "process.h"

const std::vector<timedemo_case_t> timedemo_cases = {
    {1, 3, false}, {2, 3, false}, {6, 3, false}, {6, 0, false}, {1, 0, true},
};

namespace
{

// The first, short demo of every case: three seconds of play.
constexpr int PROBE_TICS = 3 * 35;
// Twenty hours of play (a few MiB of demo): more than a run without
// drawing needs.
constexpr int MAX_TICS = 20 * 3600 * 35;
// Seconds of frame clearing measured beside each run.
constexpr double CLEAR_SECONDS = 0.8;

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

}  // namespace

bool ParseTimeDemoReport(const std::string &text, int *tics, int *realtics)
{
    const size_t at = text.find("Timed ");
    return at != std::string::npos &&
           sscanf(text.c_str() + at, "Timed %d gametics in %d realtics", tics, realtics) == 2 &&
           *tics > 0 && *realtics >= 0;
}

int NextDemoTics(int tics, int realtics, double seconds, int max_tics)
{
    // A tenth more than the estimate, since a short run's realtics are
    // rounded.
    const double rate = tics * 35.0 / (realtics > 0 ? realtics : 1);
    const double want = rate * seconds * 1.1;
    constexpr int STRETCH = 10 * 35;
    double next = (static_cast<long long>(want) / STRETCH + 1) * static_cast<double>(STRETCH);
    if (next < 2.0 * tics)
    {
        next = 2.0 * tics;
    }
    return next > max_tics ? max_tics : static_cast<int>(next);
}

void TimeDemoFrameSize(int resolution, int widescreen, int *width, int *height)
{
    const int saved_resolution = vid_resolution;
    const int saved_widescreen = vid_widescreen;
    const int saved_correct = vid_aspect_ratio_correct;
    vid_resolution = resolution;
    vid_widescreen = widescreen;
    vid_aspect_ratio_correct = 1;
    *width = I_ScreenWidthFor(0, 0);
    *height = 200 * vid_resolution;
    vid_resolution = saved_resolution;
    vid_widescreen = saved_widescreen;
    vid_aspect_ratio_correct = saved_correct;
}

double FrameClearRate(int width, int height, double seconds)
{
    // Zero-filled, so every page is in memory before the clock starts.
    std::vector<pixel_t> frame(static_cast<size_t>(width) * static_cast<size_t>(height));
    const size_t bytes = frame.size() * sizeof(pixel_t);
    pixel_t *const pixels = frame.data();
    const auto clear = [pixels, bytes] {
        memset(pixels, 0, bytes);
        // The cleared frame counts as read, so the clear is never dropped.
        asm volatile("" : : "r"(pixels) : "memory");
    };
    for (int i = 0; i < 3; ++i)
    {
        clear();
    }

    // A window on each processor the run may use, held to it, and the best
    // of them: on a virtual machine one processor may clear half as fast
    // again as another (the host's caches and memory are shared unevenly),
    // and the rate should not depend on where the scheduler put this thread.
    // A window that another process's burst slowed counts no more than that.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    std::vector<int> cpus;
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
    {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        {
            if (CPU_ISSET(cpu, &allowed))
            {
                cpus.push_back(cpu);
            }
        }
    }
    // Without the set, a few windows wherever the thread runs.
    const size_t windows = cpus.empty() ? 5 : std::max<size_t>(cpus.size(), 2);
    using clock = std::chrono::steady_clock;
    double best = 0;
    for (size_t window = 0; window < windows; ++window)
    {
        if (!cpus.empty())
        {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpus[window % cpus.size()], &one);
            sched_setaffinity(0, sizeof(one), &one);
            clear();  // the frame's lines into this processor's caches
        }
        const clock::time_point start = clock::now();
        long long clears = 0;
        double elapsed = 0;
        do
        {
            for (int i = 0; i < 4; ++i)
            {
                clear();
            }
            clears += 4;
            elapsed = std::chrono::duration<double>(clock::now() - start).count();
        } while (elapsed < seconds / static_cast<double>(windows));
        const double rate = static_cast<double>(clears) / elapsed;
        best = rate > best ? rate : best;
    }
    if (!cpus.empty())
    {
        sched_setaffinity(0, sizeof(allowed), &allowed);
    }
    return best;
}

std::string FindTimeDemoFiles(const timedemo_engine_t *engine, std::string *program, std::string *iwad)
{
    const std::string build = BuildDir();
    *program = Setting(engine->program_variable, build + "/" + engine->program);
    *iwad = Setting(engine->wad_variable, build + "/" + engine->wad);
    if (access(program->c_str(), X_OK) != 0 || access(iwad->c_str(), R_OK) != 0)
    {
        return std::string(engine->program) + " or its sample IWAD not found; set " +
               engine->program_variable + " and " + engine->wad_variable;
    }
    return "";
}

std::string LoadAverage()
{
    char load[64] = "?";
    if (FILE *f = fopen("/proc/loadavg", "r"))
    {
        if (fscanf(f, "%63s", load) != 1)
        {
            snprintf(load, sizeof(load), "?");
        }
        fclose(f);
    }
    return load;
}

timedemo_result_t RunTimeDemo(const timedemo_engine_t *engine, const timedemo_case_t &c)
{
    timedemo_result_t result;
    TimeDemoFrameSize(c.resolution, c.widescreen, &result.width, &result.height);

    std::string program, iwad;
    result.error = FindTimeDemoFiles(engine, &program, &iwad);
    if (!result.error.empty())
    {
        return result;
    }

    // A private folder for the run's demo, configuration and home.
    const TempDir scratch;
    const std::string demo = scratch.file("bench.lmp");
    const std::string config = scratch.file("bench.ini");
    const std::string settings = "vid_resolution " + std::to_string(c.resolution) +
                                 "\nvid_widescreen " + std::to_string(c.widescreen) +
                                 "\nvid_aspect_ratio_correct 1\nvid_truecolor 1\nvid_vsync 0\n"
                                 "vid_fullscreen 0\n" +
                                 engine->config;
    if (!WriteWholeFile(config, settings))
    {
        result.error = "cannot write the configuration";
        return result;
    }

    std::vector<std::string> args = {program, "-nogui", "-iwad", iwad, "-config", config,
                                     "-timedemo", demo};
    if (c.nodraw)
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

    // Short demo first; a longer one while the last lasted too short a time.
    int tics = PROBE_TICS;
    long peak_kib = 0;
    for (;;)
    {
        if (!WriteWholeFile(demo, engine->make_demo(tics)))
        {
            result.error = "cannot write the demo";
            return result;
        }
        // A long run takes a while in a sanitizer build.
        const process_result_t r = RunProcess(program, args, env, "", 3600);
        const std::string report = r.out + r.err;
        if (!ParseTimeDemoReport(report, &result.tics, &result.realtics))
        {
            result.error = "no timing report: " + report.substr(0, 300);
            return result;
        }
        peak_kib = r.peak_rss_kib > peak_kib ? r.peak_rss_kib : peak_kib;
        if (result.realtics >= TIMEDEMO_SECONDS * 35 || tics >= MAX_TICS)
        {
            break;
        }
        tics = NextDemoTics(tics, result.realtics, TIMEDEMO_SECONDS, MAX_TICS);
    }
    // The same demo again: the fastest run counts, as for the clear rate.
    for (int run = 1; run < TIMED_RUNS; ++run)
    {
        const process_result_t r = RunProcess(program, args, env, "", 3600);
        int tics_again = 0;
        int realtics_again = 0;
        if (!ParseTimeDemoReport(r.out + r.err, &tics_again, &realtics_again) ||
            tics_again != result.tics)
        {
            result.error = "a second run of the same demo gave another report";
            return result;
        }
        result.realtics = std::min(result.realtics, realtics_again);
        peak_kib = r.peak_rss_kib > peak_kib ? r.peak_rss_kib : peak_kib;
    }
    result.frames_per_s = result.tics * 35.0 / (result.realtics > 0 ? result.realtics : 1);
    result.peak_rss_mib = static_cast<double>(peak_kib) / 1024.0;

    if (!c.nodraw)
    {
        result.clears_per_s = FrameClearRate(result.width, result.height, CLEAR_SECONDS);
        result.ratio = result.frames_per_s / result.clears_per_s;
    }
    return result;
}

std::string TimeDemoCaseName(const timedemo_case_t &c)
{
    if (c.nodraw)
    {
        return "no drawing";
    }
    return std::to_string(c.resolution) + "x" + (c.widescreen != 0 ? " wide" : "");
}
