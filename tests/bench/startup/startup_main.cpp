// marl-startup: how long each engine takes from being started to its first
// game tic. Each engine plays a demo of one tic with "-timedemo" on its
// sample IWAD (dummy video and audio drivers, a private home folder), so it
// starts up, opens its window, runs the tic and quits, in the palette
// colour mode and in true colour (whose start builds larger tables). The
// time to the first tic is when the engine's timing report ("Timed 1
// gametics ...") reaches the pipe; the processor time to that moment is
// the sum of the run times the kernel keeps for each of the program's
// threads. The whole run (start to exit) is shown beside it in wall and
// processor time.
// Every figure is the best of the runs: on a shared machine the best run is
// the one another process disturbed least.
//
// Arguments: "zarn" or "mirel" (both by default), "-n RUNS" (default 15).
// MARL_ZARN, MARL_SAMPLE_WAD, MARL_MIREL and MARL_MIREL_SAMPLE_WAD name
// other programs or IWADs, as for marl-timedemo.
// Depends on: the timing-demo runner's engine records, the test support's
// temporary folders, POSIX process calls.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench_timedemo.h"
#include "process.h"

namespace
{

using steady = std::chrono::steady_clock;

struct startup_run_t
{
    bool ok = false;
    double first_tic_ms = 0;      // wall time from the fork to the report
    double first_tic_cpu_ms = 0;  // processor time of all threads until then
    double total_ms = 0;          // wall time from the fork to the exit
    double total_cpu_ms = 0;      // user and system time of the whole run
    std::string output;
};

// Processor time of every thread of pid so far, in ms (the first field of
// each thread's schedstat is its run time in ns).
double ThreadsCpuMs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (dir == nullptr)
    {
        return 0;
    }
    double ns = 0;
    while (const dirent *entry = readdir(dir))
    {
        if (entry->d_name[0] == '.')
        {
            continue;
        }
        const std::string path = tasks + "/" + entry->d_name + "/schedstat";
        if (FILE *f = fopen(path.c_str(), "r"))
        {
            unsigned long long run = 0;
            if (fscanf(f, "%llu", &run) == 1)
            {
                ns += static_cast<double>(run);
            }
            fclose(f);
        }
    }
    closedir(dir);
    return ns / 1e6;
}

startup_run_t RunOnce(const std::string &program, const std::vector<std::string> &args,
                      const std::vector<std::string> &env)
{
    startup_run_t run;
    int out[2];
    if (pipe(out) != 0)
    {
        run.output = "pipe failed";
        return run;
    }
    const steady::time_point start = steady::now();
    const pid_t pid = fork();
    if (pid < 0)
    {
        run.output = "fork failed";
        return run;
    }
    if (pid == 0)
    {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        for (const std::string &entry : env)
        {
            const size_t eq = entry.find('=');
            setenv(entry.substr(0, eq).c_str(), entry.c_str() + eq + 1, 1);
        }
        std::vector<char *> argv;
        for (const std::string &a : args)
        {
            argv.push_back(const_cast<char *>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);

    bool seen = false;
    char buf[4096];
    for (;;)
    {
        pollfd p = {out[0], POLLIN, 0};
        if (poll(&p, 1, 30000) <= 0)
        {
            kill(pid, SIGKILL);
            run.output += "\n(no output for 30 s)";
            break;
        }
        const ssize_t n = read(out[0], buf, sizeof(buf));
        if (n <= 0)
        {
            break;
        }
        run.output.append(buf, static_cast<size_t>(n));
        if (!seen && run.output.find("Timed ") != std::string::npos)
        {
            seen = true;
            run.first_tic_ms = std::chrono::duration<double, std::milli>(steady::now() - start).count();
            run.first_tic_cpu_ms = ThreadsCpuMs(pid);
        }
    }
    close(out[0]);
    int status = 0;
    rusage usage = {};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR)
    {
    }
    run.total_ms = std::chrono::duration<double, std::milli>(steady::now() - start).count();
    const auto ms = [](const timeval &tv) { return tv.tv_sec * 1e3 + tv.tv_usec / 1e3; };
    run.total_cpu_ms = ms(usage.ru_utime) + ms(usage.ru_stime);
    run.ok = seen && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

struct startup_best_t
{
    std::string error;
    int runs = 0;
    double first_tic_ms = 1e30;
    double first_tic_cpu_ms = 1e30;
    double total_ms = 1e30;
    double total_cpu_ms = 1e30;
    double median_first_tic_ms = 0;
};

startup_best_t MeasureStartup(const timedemo_engine_t *engine, bool truecolor, int runs)
{
    startup_best_t best;
    std::string program, iwad;
    best.error = FindTimeDemoFiles(engine, &program, &iwad);
    if (!best.error.empty())
    {
        return best;
    }

    const TempDir scratch;
    const std::string demo = scratch.file("startup.lmp");
    const std::string config = scratch.file("startup.ini");
    if (!WriteWholeFile(demo, engine->make_demo(1)) ||
        !WriteWholeFile(config, std::string("vid_vsync 0\nvid_fullscreen 0\nvid_truecolor ") +
                                    (truecolor ? "1\n" : "0\n") + engine->config))
    {
        best.error = "cannot write the demo or the configuration";
        return best;
    }
    const std::vector<std::string> args = {program, "-nogui", "-iwad", iwad, "-config", config,
                                           "-timedemo", demo};
    std::vector<std::string> env = {"HOME=" + scratch.path(), "XDG_DATA_HOME=" + scratch.file("xdg"),
                                    "XDG_CONFIG_HOME=" + scratch.file("xdgconfig")};
    for (const char *driver : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER"})
    {
        const char *value = getenv(driver);
        env.push_back(std::string(driver) + "=" + (value != nullptr ? value : "dummy"));
    }

    std::vector<double> first;
    // One run first that does not count: it brings the program and its
    // libraries into the page cache.
    for (int i = -1; i < runs; ++i)
    {
        const startup_run_t r = RunOnce(program, args, env);
        if (!r.ok)
        {
            best.error = "the run failed: " + r.output.substr(r.output.size() > 300 ? r.output.size() - 300 : 0);
            return best;
        }
        if (i < 0)
        {
            continue;
        }
        ++best.runs;
        first.push_back(r.first_tic_ms);
        best.first_tic_ms = std::min(best.first_tic_ms, r.first_tic_ms);
        best.first_tic_cpu_ms = std::min(best.first_tic_cpu_ms, r.first_tic_cpu_ms);
        best.total_ms = std::min(best.total_ms, r.total_ms);
        best.total_cpu_ms = std::min(best.total_cpu_ms, r.total_cpu_ms);
    }
    std::sort(first.begin(), first.end());
    best.median_first_tic_ms = first[first.size() / 2];
    return best;
}

}  // namespace

int main(int argc, char **argv)
{
    std::vector<const timedemo_engine_t *> engines;
    int runs = 15;
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "zarn") == 0)
        {
            engines.push_back(&zarn_timedemo);
        }
        else if (strcmp(argv[i], "mirel") == 0)
        {
            engines.push_back(&mirel_timedemo);
        }
        else if (strcmp(argv[i], "-n") == 0 && i + 1 < argc && atoi(argv[i + 1]) > 0)
        {
            runs = atoi(argv[++i]);
        }
        else
        {
            fprintf(stderr, "usage: %s [zarn] [mirel] [-n RUNS]\n", argv[0]);
            return 2;
        }
    }
    if (engines.empty())
    {
        engines = {&zarn_timedemo, &mirel_timedemo};
    }

    const std::string load = LoadAverage();
    printf("Start-up to the first tic on the sample data (dummy drivers; best of %d runs;\n"
           "%ld processors, load average %s). first tic: wall ms from the start to the\n"
           "first tic's report, cpu: processor ms of all threads until then; whole run:\n"
           "start to exit. colours: the colour mode (palette, or true colour).\n\n",
           runs, sysconf(_SC_NPROCESSORS_ONLN), load.c_str());
    printf("%-11s %-8s %13s %14s %10s %13s %14s\n", "engine", "colours", "first tic ms", "first tic cpu",
           "median ms", "whole run ms", "whole run cpu");
    bool failed = false;
    for (const timedemo_engine_t *engine : engines)
    {
        for (const bool truecolor : {false, true})
        {
            const char *colours = truecolor ? "true" : "palette";
            const startup_best_t b = MeasureStartup(engine, truecolor, runs);
            if (!b.error.empty())
            {
                printf("%-11s %-8s failed: %s\n", engine->program, colours, b.error.c_str());
                failed = true;
                continue;
            }
            printf("%-11s %-8s %13.1f %14.1f %10.1f %13.1f %14.1f\n", engine->program, colours, b.first_tic_ms,
                   b.first_tic_cpu_ms, b.median_first_tic_ms, b.total_ms, b.total_cpu_ms);
            fflush(stdout);
        }
    }
    return failed ? 1 : 0;
}
