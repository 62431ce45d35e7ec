// The two engines' timing demos: where each program and its sample IWAD
// are, and a demo of any length on the first map of its sample data.
//
// The programs and the sample IWADs are looked up in the build folder
// (build/marl-zarn, build/data/marl-sample.wad, build/marl-mirel,
// build/data/marl-mirel-sample.wad) unless MARL_ZARN, MARL_SAMPLE_WAD,
// MARL_MIREL and MARL_MIREL_SAMPLE_WAD name them.
// marl-zarn's screen wipe is switched off: the melt at the start of the
// demo runs at 35 passes a second whatever the renderer's speed, so it
// would add about a second of waiting to every run and hide the drawing.
// Depends on: the runner's engine record, the walking demos.

#include <string>

#include "bench_timedemo.h"
#include "walk_demo.h"

const timedemo_engine_t zarn_timedemo = {"MARL_ZARN", "marl-zarn", "MARL_SAMPLE_WAD",
                                         "data/marl-sample.wad", ZarnWalkDemo, "vid_screenwipe 0\n"};

const timedemo_engine_t mirel_timedemo = {"MARL_MIREL", "marl-mirel", "MARL_MIREL_SAMPLE_WAD",
                                          "data/marl-mirel-sample.wad", MirelWalkDemo,
                                          "vid_graphical_startup 0\n"};
