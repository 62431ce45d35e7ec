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

#include <string>

#include "bench_timedemo.h"

namespace
{

// Tics of the benchmark demos: twenty seconds of play when drawing, an
// hour for the simulation alone, which runs far faster than the 1/35 s
// clock that measures it.
constexpr int DRAW_DEMO_TICS = 35 * 20;
constexpr int NODRAW_DEMO_TICS = 35 * 3600;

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

const timedemo_engine_t zarn = {"MARL_ZARN", "marl-zarn", "MARL_SAMPLE_WAD", "data/marl-sample.wad",
                                MakeDemo, "", DRAW_DEMO_TICS, NODRAW_DEMO_TICS};

const int registered = RegisterTimeDemos("TimeDemo", &zarn, true);

}  // namespace
