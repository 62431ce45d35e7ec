// The ends of a demo run from the command line that both engines share: the
// result line of a timing run ("-timedemo"), and the refusal of a playback
// ("-playdemo" with "-warp") whose demo ended before it reached the map.
#pragma once

#include <cstddef>

// Writes "Timed <gametics> gametics in <realtics> realtics.\nAverage fps: <rate>"
// into out (size bytes, always terminated). A run that took no whole tic
// of real time has no rate that can be measured: the second line then says
// so instead of giving an infinite or made-up one.
void D_TimeDemoResult(char *out, size_t size, int gametics, int realtics);

// Ends the program with "DEMO never reaches MAP" (the demo as "-playdemo"
// names it) and a failure status: the playback was to run to map without
// drawing, and nothing of it was shown.
[[noreturn]] void D_RefuseUnreachedWarp(const char *map);
