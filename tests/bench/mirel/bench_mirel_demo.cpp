// Timing demos of the whole program: marl-mirel plays a demo on its sample
// data with "-timedemo" at each of the runner's frame sizes and without
// drawing, beside the frame-clear rate of the same frame size
// (bench_timedemo.h). `make bench` shows the same runs for both engines in
// one table.

#include "bench_timedemo.h"

namespace
{

const int registered = RegisterTimeDemos("MirelTimeDemo", &mirel_timedemo);

}  // namespace
