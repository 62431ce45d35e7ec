// Timing demos of a whole engine program for the benchmarks: the program
// plays a generated demo on its sample data with "-timedemo", with or
// without "-nodraw", at a chosen vid_resolution; its own report ("Timed N
// gametics in R realtics") gives the time. The counters are game tics per
// second, which with one tic per frame is also the frame rate when
// drawing.
#pragma once

#include <string>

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
    int draw_tics;                 // length of the demo when drawing
    int nodraw_tics;               // and of the simulation alone
};

// Registers BM_<name>/nodraw/... and BM_<name>/draw/vid_resolution:1, 2 and
// 6 (nodraw at every size, or at 1 only when the size cannot matter).
int RegisterTimeDemos(const char *name, const timedemo_engine_t *engine, bool nodraw_every_size);
