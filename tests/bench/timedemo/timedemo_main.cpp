// marl-timedemo (`make bench`): both engines play their timing demos at
// every frame size of the runner (bench_timedemo.h) and one table shows
// the frame rates, the frame-clear rate of each frame size measured in the
// same run, their ratio and each program's peak resident memory.
//
// Arguments: "zarn" or "mirel" to play one engine only (both by default).
// Depends on: the timing-demo runner.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench_timedemo.h"

namespace
{

struct row_t
{
    const timedemo_engine_t *engine;
    timedemo_case_t c;
    timedemo_result_t r;
};

void PrintTable(const std::vector<row_t> &rows)
{
    const char *driver = getenv("SDL_VIDEODRIVER");
    // The load of the machine, which a shared machine's figures depend on.
    char load[64] = "?";
    if (FILE *f = fopen("/proc/loadavg", "r"))
    {
        if (fscanf(f, "%63s", load) != 1)
        {
            snprintf(load, sizeof(load), "?");
        }
        fclose(f);
    }
    printf("\nTiming demos on the sample data in true colour (SDL video driver \"%s\";\n"
           "%ld processors, load average %s).\n"
           "clears/s: frames of the same size cleared a second (one memset), measured\n"
           "in this run; ratio: frames/s over clears/s (1/10: a tenth); peak: the\n"
           "program's peak resident memory.\n\n",
           driver != nullptr ? driver : "dummy", sysconf(_SC_NPROCESSORS_ONLN), load);
    printf("%-11s %-11s %-10s %9s %8s %10s %10s %8s %9s\n", "engine", "setting", "frame", "tics",
           "seconds", "frames/s", "clears/s", "ratio", "peak MiB");
    for (const row_t &row : rows)
    {
        const std::string name = TimeDemoCaseName(row.c);
        if (!row.r.error.empty())
        {
            printf("%-11s %-11s failed: %s\n", row.engine->program, name.c_str(), row.r.error.c_str());
            continue;
        }
        const std::string frame =
            row.c.nodraw ? "-" : std::to_string(row.r.width) + "x" + std::to_string(row.r.height);
        printf("%-11s %-11s %-10s %9d %8.2f %10.0f", row.engine->program, name.c_str(), frame.c_str(),
               row.r.tics, row.r.realtics / 35.0, row.r.frames_per_s);
        if (row.c.nodraw)
        {
            printf(" %10s %8s", "-", "-");
        }
        else
        {
            // As a fraction "1/N": the goal reads "a tenth of the clear rate".
            const double n = row.r.clears_per_s / row.r.frames_per_s;
            char ratio[32];
            snprintf(ratio, sizeof(ratio), n >= 10 ? "1/%.0f" : "1/%.1f", n);
            printf(" %10.0f %8s", row.r.clears_per_s, ratio);
        }
        printf(" %9.1f\n", row.r.peak_rss_mib);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    std::vector<const timedemo_engine_t *> engines;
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
        else
        {
            fprintf(stderr, "usage: %s [zarn] [mirel]\n", argv[0]);
            return 2;
        }
    }
    if (engines.empty())
    {
        engines = {&zarn_timedemo, &mirel_timedemo};
    }

    std::vector<row_t> rows;
    bool failed = false;
    for (const timedemo_engine_t *engine : engines)
    {
        for (const timedemo_case_t &c : timedemo_cases)
        {
            fprintf(stderr, "%s %s ...\n", engine->program, TimeDemoCaseName(c).c_str());
            rows.push_back({engine, c, RunTimeDemo(engine, c)});
            failed = failed || !rows.back().r.error.empty();
        }
    }
    PrintTable(rows);
    return failed ? 1 : 0;
}
