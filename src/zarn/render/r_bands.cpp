// The split of the view into bands of columns.
// Depends on: r_bands.h, r_main.h (view size), m_workers.h.

#include "r_bands.h"

#include <algorithm>

#include "i_video.h"
#include "m_workers.h"
#include "r_main.h"

// Measured in the timing demos: at 1x (a view of 72,000 to 86,000 pixels)
// the frame is about 14% faster drawn on one thread (still so with helpers
// woken by a futex, and more so on a busy machine, where the helpers wait
// for processors); from 2x (215,000 pixels and more) bands are as fast or
// faster.
int r_band_min_pixels = 150000;

// Narrower bands than this cost more in set-up than they save.
constexpr int MINBANDWIDTH = 32;

// Views of at least this many pixels get four bands per thread (measured
// at 6x: about a tenth more frames than with two).
constexpr int64_t FINE_BAND_PIXELS = 1280 * 800;

int R_BandCount()
{
    const int threads = M_WorkerThreads();
    if (threads == 1 || static_cast<int64_t>(scaledviewwidth) * viewheight < r_band_min_pixels)
        return 1;
    // Several bands per thread even out bands of unequal cost and threads
    // of unequal speed; a large view has enough columns for four.
    const int per_thread = static_cast<int64_t>(viewwidth) * viewheight >= FINE_BAND_PIXELS ? 4 : 2;
    return std::clamp(viewwidth / MINBANDWIDTH, 1, per_thread * threads);
}

int R_BandStart(int band, int bands)
{
    const int groups = (viewwidth + BANDGROUP - 1) / BANDGROUP;
    const int group = static_cast<int>(static_cast<int64_t>(groups) * band / bands);
    return std::min(group * BANDGROUP, viewwidth);
}
