// Screen wipes. Stand-in: see f_wipe.h.
// Depends on: the frame buffer.

#include "f_wipe.h"

#include <cstdlib>
#include <cstring>

#include "i_system.h"

pixel_t *wipe_scr_start;
pixel_t *wipe_scr_end;

static int wipe_area;

void wipe_EnsureBuffers()
{
    if (wipe_area == SCREENAREA && wipe_scr_start != nullptr)
    {
        return;
    }
    const size_t bytes = static_cast<size_t>(SCREENAREA) * sizeof(pixel_t);
    wipe_scr_start = static_cast<pixel_t *>(I_Realloc(wipe_scr_start, bytes));
    wipe_scr_end = static_cast<pixel_t *>(I_Realloc(wipe_scr_end, bytes));
    wipe_area = SCREENAREA;
}

// Shows the end picture; the wipe is over.
static bool ShowEnd()
{
    if (wipe_scr_end != nullptr && I_VideoBuffer != nullptr)
    {
        memcpy(I_VideoBuffer, wipe_scr_end, static_cast<size_t>(wipe_area) * sizeof(pixel_t));
    }
    return true;
}

void wipe_initMelt()
{
}

bool wipe_doMelt(int)
{
    return ShowEnd();
}

void wipe_initCrossfade()
{
}

bool wipe_doCrossfade(int)
{
    return ShowEnd();
}

void wipe_initFizzle()
{
}

bool wipe_doFizzle(int)
{
    return ShowEnd();
}
