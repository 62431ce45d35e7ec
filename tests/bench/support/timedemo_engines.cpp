// The two engines' timing demos: where each program and its sample IWAD
// are, and a demo of any length on the first map of its sample data.
//
// The programs and the sample IWADs are looked up in the build folder
// (build/marl-zarn, build/data/marl-sample.wad, build/marl-mirel,
// build/data/marl-mirel-sample.wad) unless MARL_ZARN, MARL_SAMPLE_WAD,
// MARL_MIREL and MARL_MIREL_SAMPLE_WAD name them.
// Depends on: nothing but the runner's engine record.

#include <string>

#include "bench_timedemo.h"

namespace
{

// A version 1.9 demo of player 1 on MAP01 of the sample data, walking,
// strafing, turning and firing in a fixed pattern.
std::string MakeZarnDemo(int tics)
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

// A demo of player 1 (the fighter) on map 1 at skill 3: walking, strafing,
// turning, looking up and down and firing in a fixed pattern, in records
// of six bytes.
std::string MakeMirelDemo(int tics)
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

}  // namespace

const timedemo_engine_t zarn_timedemo = {"MARL_ZARN", "marl-zarn", "MARL_SAMPLE_WAD",
                                         "data/marl-sample.wad", MakeZarnDemo, ""};

const timedemo_engine_t mirel_timedemo = {"MARL_MIREL", "marl-mirel", "MARL_MIREL_SAMPLE_WAD",
                                          "data/marl-mirel-sample.wad", MakeMirelDemo,
                                          "vid_graphical_startup 0\n"};
