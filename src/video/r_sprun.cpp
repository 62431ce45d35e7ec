// The run cache of masked picture columns; see r_sprun.h.
// Depends on: the standard library.

#include "r_sprun.h"

#include <algorithm>
#include <atomic>
#include <cstring>

// Carries out the steps of the run cache that the header leaves out of line. A band begins with
// the reset, R_SpRunBegin then picks the columns that go through R_SpRunCopy, and the flush adds
// the band's tally to one total shared by the threads. That total is atomic, but a cache has no
// lock and belongs to one thread at a time.
int r_masked_run_cache = 1;

static std::atomic<uint64_t> copied_columns;

// Old runs stay in the array, out of reach while count is -1. The tally in copied is kept too, for
// the flush.
void R_SpRunReset(sprun_cache_t &c)
{
    c.key = sprunkey_t{};
    c.count = -1;
    c.prev = sprunlook_t{INT_MIN, 0, 0, nullptr, nullptr, nullptr, false};
}

void R_SpRunCopy(sprun_cache_t &c, const sprunlook_t &look, const sprunframe_t &frame)
{
    const bool low = frame.detailshift != 0;
    const int *const fvw = frame.flipviewwidth;
    const int src = frame.columnofs[fvw[low ? 2 * c.prev.x : c.prev.x]];
    const int dst0 = frame.columnofs[fvw[low ? 2 * look.x : look.x]];
    const int dst1 = low ? frame.columnofs[fvw[2 * look.x + 1]] : dst0;
    // The frame is column-major: the rows of a block are one piece of
    // memory, and two columns never overlap.
    const auto copy = [&](int from, int to) {
        from = std::max(from, 0);
        to = std::min(to, frame.viewheight - 1);
        if (from > to)
        {
            return;
        }
        pixel_t *const top = frame.ylookup[from];
        const size_t bytes = static_cast<size_t>(to - from + 1) * sizeof(pixel_t);
        memcpy(top + dst0, top + src, bytes);
        if (dst1 != dst0)
        {
            memcpy(top + dst1, top + src, bytes);
        }
    };
    bool open = false;
    int blockfirst = 0;
    int blocklast = 0;
    for (int i = 0; i < c.count; ++i)
    {
        int first;
        int last;
        if (!R_SpRunClip(c.runs[i], look.ceil, look.floor, c.key.baseclip, &first, &last))
        {
            continue;
        }
        // Touching or overlapping runs share one copy: rows 10-20 and 21-30 go as 10-30.
        if (open && first <= blocklast + 1)
        {
            blocklast = std::max(blocklast, last);
            continue;
        }
        if (open)
        {
            copy(blockfirst, blocklast);
        }
        open = true;
        blockfirst = first;
        blocklast = last;
    }
    if (open)
    {
        copy(blockfirst, blocklast);
    }
    // Only x needs noting, since R_SpRunBegin found the other fields equal; the next column can
    // then copy from this one.
    c.prev.x = look.x;
    ++c.copied;
}

void R_SpRunFlush(sprun_cache_t &c)
{
    if (c.copied != 0)
    {
        copied_columns.fetch_add(c.copied, std::memory_order_relaxed);
        c.copied = 0;
    }
}

uint64_t R_SpRunCopiedColumns()
{
    return copied_columns.load(std::memory_order_relaxed);
}
