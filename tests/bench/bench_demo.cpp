// Timing demos of the whole program: marl-zarn plays a demo on the sample
// data with "-timedemo" at each of the runner's frame sizes and without
// drawing (bench_timedemo.h). `make bench` shows the same runs for both
// engines in one table.

#include "bench_timedemo.h"

namespace
{

const int registered = RegisterTimeDemos("TimeDemo", &zarn_timedemo);

}  // namespace
