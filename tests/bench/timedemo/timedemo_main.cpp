// marl-timedemo (`make bench`): both engines play their timing demos at
// every frame size of the runner (bench_timedemo.h) and one table shows
// the frame rates, the frame-clear rate of each frame size measured in the
// same run, their ratio and each program's peak resident memory.
//
// A second table shows the same demos in a real window: a private Xvfb
// server, the X11 video driver, the default 640x480 window, at 1x and 6x
// (320x200 proportions), beside the rate at which a plain SDL program
// (marl-bare-present) shows frames of the same size in the same window
// with the best render driver and texture layout it finds. Their ratio is the share of what
// presentation alone allows that the engine reaches.
//
// Arguments: "zarn" or "mirel" to play one engine only (both by default);
// "window" for the real-window table alone, "nowindow" to leave it out;
// a case's name as the table shows it ("1x wide", "6x", "no drawing") to
// play only the cases named.
// Depends on: the timing-demo runner, the test support's Xvfb server and
// process runner.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench_timedemo.h"
#include "process.h"
#include "xvfb.h"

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
    const std::string load = LoadAverage();
    printf("\nTiming demos on the sample data in true colour (SDL video driver \"%s\";\n"
           "%ld processors, load average %s).\n"
           "clears/s: frames of the same size cleared a second (one memset) on the\n"
           "fastest processor, measured in this run; ratio: frames/s over clears/s\n"
           "(1/10: a tenth); peak: the program's peak resident memory.\n\n",
           driver != nullptr ? driver : "dummy", sysconf(_SC_NPROCESSORS_ONLN), load.c_str());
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

// The cases named on the command line; none: every case.
std::vector<std::string> only;

bool named(const timedemo_case_t &c)
{
    return only.empty() || std::find(only.begin(), only.end(), TimeDemoCaseName(c)) != only.end();
}

// The real-window cases: the frame sizes of the presentation goal.
const std::vector<timedemo_case_t> window_cases = {{1, 0, false}, {6, 0, false}};

// Seconds the plain presenter times each render driver in each texture
// layout.
constexpr double BARE_SECONDS = 1.5;

struct window_row_t
{
    const timedemo_engine_t *engine;
    timedemo_case_t c;
    timedemo_result_t r;
    std::string bare_driver;  // the plain presenter's best driver and layout
    double bare_fps = 0;      // and its rate; 0: failed
    std::string bare_error;
};

std::string ProgramDir()
{
    char exe[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    std::string path(exe, n > 0 ? static_cast<size_t>(n) : 0);
    return path.substr(0, path.rfind('/'));
}

// The plain presenter's best rate for frames of width x height, read from
// its last line ("best: NAME F frames/s").
void RunBarePresenter(int width, int height, window_row_t *row)
{
    const std::string program = ProgramDir() + "/marl-bare-present";
    const process_result_t r =
        RunProcess(program, {program, std::to_string(width), std::to_string(height),
                             std::to_string(BARE_SECONDS)},
                   {}, "", 600);
    const size_t at = r.out.rfind("best: ");
    char name[64] = {};
    if (r.exit_status != 0 || at == std::string::npos ||
        sscanf(r.out.c_str() + at, "best: %63s %lf", name, &row->bare_fps) != 2)
    {
        row->bare_error = "plain presenter failed: " + (r.out + r.err).substr(0, 200);
        row->bare_fps = 0;
        return;
    }
    row->bare_driver = name;
}

void PrintWindowTable(const std::vector<window_row_t> &rows)
{
    printf("\nIn a real window: Xvfb, SDL video driver \"x11\", a 640x480 window, true\n"
           "colour, 4:3. bare frames/s: a plain SDL program that only uploads and\n"
           "shows frames of the same size in the same window, with its fastest render\n"
           "driver and texture layout (named), measured in this run; ratio: the\n"
           "engine's frames/s over the bare rate.\n\n");
    printf("%-11s %-8s %-10s %10s %12s %-15s %7s\n", "engine", "setting", "frame", "frames/s",
           "bare fr/s", "driver", "ratio");
    for (const window_row_t &row : rows)
    {
        const std::string name = TimeDemoCaseName(row.c);
        if (!row.r.error.empty())
        {
            printf("%-11s %-8s failed: %s\n", row.engine->program, name.c_str(),
                   row.r.error.c_str());
            continue;
        }
        const std::string frame = std::to_string(row.r.width) + "x" + std::to_string(row.r.height);
        printf("%-11s %-8s %-10s %10.0f", row.engine->program, name.c_str(), frame.c_str(),
               row.r.frames_per_s);
        if (row.bare_fps <= 0)
        {
            printf(" %s\n", row.bare_error.c_str());
            continue;
        }
        printf(" %12.0f %-15s %6.0f%%\n", row.bare_fps, row.bare_driver.c_str(),
               100.0 * row.r.frames_per_s / row.bare_fps);
    }
}

// Plays the window cases under a private X server; false when one failed.
// Without Xvfb the table says so and nothing fails.
bool RunWindowTable(const std::vector<const timedemo_engine_t *> &engines)
{
    if (!HaveTool("Xvfb"))
    {
        printf("\nIn a real window: skipped, Xvfb is not installed.\n");
        return true;
    }
    XvfbServer server("1024x768x24", 140, 190);
    if (!server.running())
    {
        printf("\nIn a real window: skipped, no Xvfb server could be started.\n");
        return true;
    }
    // The children (engines and plain presenter) inherit these.
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::vector<window_row_t> rows;
    bool failed = false;
    for (const timedemo_engine_t *engine : engines)
    {
        for (const timedemo_case_t &c : window_cases)
        {
            if (!named(c))
            {
                continue;
            }
            fprintf(stderr, "%s %s in a window ...\n", engine->program, TimeDemoCaseName(c).c_str());
            window_row_t row = {engine, c, RunTimeDemo(engine, c), "", 0, ""};
            if (row.r.error.empty())
            {
                RunBarePresenter(row.r.width, row.r.height, &row);
            }
            failed = failed || !row.r.error.empty() || row.bare_fps <= 0;
            rows.push_back(row);
        }
    }
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    PrintWindowTable(rows);
    return !failed;
}

}  // namespace

int main(int argc, char **argv)
{
    std::vector<const timedemo_engine_t *> engines;
    bool offscreen = true;
    bool window = true;
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "window") == 0)
        {
            offscreen = false;
            window = true;
            continue;
        }
        if (strcmp(argv[i], "nowindow") == 0)
        {
            window = false;
            continue;
        }
        if (strcmp(argv[i], "zarn") == 0)
        {
            engines.push_back(&zarn_timedemo);
        }
        else if (strcmp(argv[i], "mirel") == 0)
        {
            engines.push_back(&mirel_timedemo);
        }
        else if (std::any_of(timedemo_cases.begin(), timedemo_cases.end(),
                             [&](const timedemo_case_t &c) { return TimeDemoCaseName(c) == argv[i]; }) ||
                 std::any_of(window_cases.begin(), window_cases.end(),
                             [&](const timedemo_case_t &c) { return TimeDemoCaseName(c) == argv[i]; }))
        {
            only.push_back(argv[i]);
        }
        else
        {
            fprintf(stderr, "usage: %s [zarn] [mirel] [window | nowindow] [case name ...]\n",
                    argv[0]);
            return 2;
        }
    }
    if (engines.empty())
    {
        engines = {&zarn_timedemo, &mirel_timedemo};
    }

    bool failed = false;
    if (offscreen)
    {
        std::vector<row_t> rows;
        for (const timedemo_engine_t *engine : engines)
        {
            for (const timedemo_case_t &c : timedemo_cases)
            {
                if (!named(c))
                {
                    continue;
                }
                fprintf(stderr, "%s %s ...\n", engine->program, TimeDemoCaseName(c).c_str());
                rows.push_back({engine, c, RunTimeDemo(engine, c)});
                failed = failed || !rows.back().r.error.empty();
            }
        }
        PrintTable(rows);
    }
    if (window && !RunWindowTable(engines))
    {
        failed = true;
    }
    return failed ? 1 : 0;
}
