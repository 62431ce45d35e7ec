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

#include <string>

#include "bench_timedemo.h"

namespace
{

// Twenty seconds of play when drawing, ten minutes for the simulation
// alone.
constexpr int DRAW_DEMO_TICS = 35 * 20;
constexpr int NODRAW_DEMO_TICS = 35 * 600;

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

const timedemo_engine_t mirel = {"MARL_MIREL", "marl-mirel", "MARL_MIREL_SAMPLE_WAD",
                                 "data/marl-mirel-sample.wad", MakeDemo,
                                 "vid_graphical_startup 0\nvid_vsync 0\nvid_fullscreen 0\n",
                                 DRAW_DEMO_TICS, NODRAW_DEMO_TICS};

// Without drawing the frame size cannot matter: one run.
const int registered = RegisterTimeDemos("MirelTimeDemo", &mirel, false);

}  // namespace
