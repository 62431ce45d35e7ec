// The result line of a timing run ("-timedemo") that both engines print as
// they end it.
#pragma once

#include <cstddef>

// Writes "Timed <gametics> gametics in <realtics> realtics.\nAverage fps: <rate>"
// into out (size bytes, always terminated). A run that took no whole tic
// of real time has no rate that can be measured: the second line then says
// so instead of giving an infinite or made-up one.
void D_TimeDemoResult(char *out, size_t size, int gametics, int realtics);
