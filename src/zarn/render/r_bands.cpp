// The split of the view into bands of columns and the queue of wall
// columns drawn by band after the BSP walk.
// Depends on: r_bands.h, r_draw.h, r_main.h (view size), m_workers.h.

#include "r_bands.h"

#include <algorithm>
#include <vector>

#include "i_video.h"
#include "m_workers.h"
#include "r_main.h"

// Measured in the timing demos: at 1x (a view of 72,000 to 86,000 pixels)
// the frame is about 14% faster drawn on one thread; from 2x (215,000
// pixels and more) bands are as fast or faster.
int r_band_min_pixels = 150000;

// Narrower bands than this cost more in set-up than they save.
constexpr int MINBANDWIDTH = 32;

constexpr int MAXGROUPS = (MAXWIDTH + BANDGROUP - 1) / BANDGROUP;

// The queued columns of each group of columns, in walk order.
static std::vector<drawcolumn_t> queue[MAXGROUPS];
static bool queuing;
static bool queued;

int R_BandCount()
{
    const int threads = M_WorkerThreads();
    if (threads == 1 || static_cast<int64_t>(scaledviewwidth) * viewheight < r_band_min_pixels)
        return 1;
    // Two bands per thread even out bands of unequal cost.
    return std::clamp(viewwidth / MINBANDWIDTH, 1, 2 * threads);
}

int R_BandStart(int band, int bands)
{
    const int groups = (viewwidth + BANDGROUP - 1) / BANDGROUP;
    const int group = static_cast<int>(static_cast<int64_t>(groups) * band / bands);
    return std::min(group * BANDGROUP, viewwidth);
}

void R_ClearColumnQueue()
{
    if (queued)
    {
        for (std::vector<drawcolumn_t> &q : queue)
            q.clear();
        queued = false;
    }
    queuing = R_BandCount() > 1;
}

void R_WallColumn()
{
    drawcolumn_t c;
    if (!queuing || dc_x < 0 || dc_x >= viewwidth || !R_ColumnRecord(c))
    {
        colfunc();
        return;
    }
    queue[dc_x / BANDGROUP].push_back(c);
    queued = true;
}

bool R_ColumnsQueued()
{
    return queued;
}

void R_DrawQueuedColumns(int x0, int x1)
{
    if (!queued)
        return;
    const int g1 = (x1 + BANDGROUP - 1) / BANDGROUP;
    for (int g = x0 / BANDGROUP; g < g1; ++g)
    {
        for (const drawcolumn_t &c : queue[g])
            c.draw(c);
    }
}
