// The result line of a timing run and the refusal of a warp a demo never
// reached (see d_timedemo.h).

#include "d_timedemo.h"

#include <cstdio>

#include "i_system.h"
#include "i_timer.h"
#include "m_argv.h"

void D_TimeDemoResult(char *out, size_t size, int gametics, int realtics)
{
    if (realtics <= 0)
    {
        snprintf(out, size,
                 "Timed %i gametics in %i realtics.\n"
                 "Average fps: not measured (the run took less than one tic)",
                 gametics, realtics);
        return;
    }
    // The rate is worked out in single precision.
    const float fps = static_cast<float>(gametics) * TICRATE / static_cast<float>(realtics);
    snprintf(out, size, "Timed %i gametics in %i realtics.\nAverage fps: %f", gametics, realtics,
             static_cast<double>(fps));
}

void D_RefuseUnreachedWarp(const char *map)
{
    const int p = M_CheckParmWithArgs("-playdemo", 1);
    I_Error("%s never reaches %s", p > 0 ? myargv[p + 1] : "The demo", map);
}
