// Timing demos of a whole engine program: the program plays a generated
// demo on its sample data with "-timedemo" (or "-timedemo -nodraw") at a
// chosen frame size, in true colour, and its own report ("Timed N gametics
// in R realtics") gives the time. Beside each run the frame-clear rate of
// the same frame size is measured in this process, and the program's peak
// resident memory is read from the kernel's account of the child.
//
// Precision: the report counts real time in whole 1/35 s tics, too coarse
// for a short demo played at thousands of frames a second. The engine's
// report stays as it is; instead each case first plays a short demo and,
// when that ended in under TIMEDEMO_SECONDS, plays one long enough to last
// about that long at the rate it showed, so one tic of rounding is about a
// percent of the time. That demo is played TIMED_RUNS times and the fastest
// run counts, as the best window counts for the clear rate: on a shared
// machine another process's burst should not count as the engine's speed.
//
// Used by marl-bench and marl-mirel-bench (as Google Benchmark cases) and
// by marl-timedemo (`make bench`: both engines, one table).
// Depends on: the test support's process runner, the video module's
// frame-size rule, Google Benchmark (registration only).
#pragma once

#include <string>
#include <vector>

// What differs between the engines: where the program and its sample IWAD
// are (next to the benchmark in the build folder unless the environment
// variables name them), the demo, and extra configuration lines.
struct timedemo_engine_t
{
    const char *program_variable;  // e.g. "MARL_ZARN"
    const char *program;           // file name in the build folder
    const char *wad_variable;
    const char *wad;               // path below the build folder
    std::string (*make_demo)(int tics);
    const char *config;            // extra configuration lines
};

// The two engines' programs and demos (timedemo_engines.cpp).
extern const timedemo_engine_t zarn_timedemo;
extern const timedemo_engine_t mirel_timedemo;

// One run: the frame size, and whether the program draws at all.
struct timedemo_case_t
{
    int resolution;  // vid_resolution
    int widescreen;  // vid_widescreen (aspect-ratio correction is always on)
    bool nodraw;     // "-nodraw": the simulation alone
};

// The cases every benchmark plays: 1x, 2x and 6x at 16:9, 6x at 320x200
// proportions (1920x1200), and the simulation alone.
extern const std::vector<timedemo_case_t> timedemo_cases;

struct timedemo_result_t
{
    std::string error;          // empty when the run worked
    int width = 0;              // frame-buffer size
    int height = 0;
    int tics = 0;               // the engine's report of the measured run
    int realtics = 0;
    double frames_per_s = 0;    // game tics a second (frames, when drawing)
    double clears_per_s = 0;    // frames of this size cleared a second
    double ratio = 0;           // frames_per_s / clears_per_s
    double peak_rss_mib = 0;    // peak resident memory of the program
};

// Seconds a measured run should last at least, and how many times the
// measured demo is played.
constexpr double TIMEDEMO_SECONDS = 3.0;
constexpr int TIMED_RUNS = 3;

// Reads "Timed N gametics in R realtics" anywhere in text; false when it
// is missing, N is not positive or R negative (a run shorter than one tic
// may report 0).
bool ParseTimeDemoReport(const std::string &text, int *tics, int *realtics);

// Tics of the next demo after one of tics that took realtics: enough to
// last seconds at the rate shown (a whole number of 10 s stretches of
// play), at least twice as many, and at most max_tics.
int NextDemoTics(int tics, int realtics, double seconds, int max_tics);

// The frame buffer the engines make for these settings (aspect-ratio
// correction on, display size unknown).
void TimeDemoFrameSize(int resolution, int widescreen, int *width, int *height);

// Frames of width x height 32-bit pixels cleared a second, cleared the way
// the engines clear a frame (one memset): the best rate of a window on each
// processor the caller may run on (held to it for the window), over about
// seconds in all.
double FrameClearRate(int width, int height, double seconds);

// The engine's program and sample IWAD (next to the benchmark in the build
// folder unless the environment names them); an error text naming the
// variables when either is missing, empty when both are there.
std::string FindTimeDemoFiles(const timedemo_engine_t *engine, std::string *program, std::string *iwad);

// The machine's one-minute load average as /proc/loadavg shows it ("?"
// when unknown): a shared machine's figures depend on it.
std::string LoadAverage();

// Plays one case (probe, then a longer run if needed) and measures the
// frame clear beside it.
timedemo_result_t RunTimeDemo(const timedemo_engine_t *engine, const timedemo_case_t &c);

// "6x wide", "1x", "no drawing".
std::string TimeDemoCaseName(const timedemo_case_t &c);

// Registers BM_<name>/draw/... and BM_<name>/nodraw/... for every case.
int RegisterTimeDemos(const char *name, const timedemo_engine_t *engine);
