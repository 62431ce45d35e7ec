// The queue emptied by the helpers while it is filled: each helper runs
// one part of a started job (m_workers.h) that takes published entries
// until the queue is closed and empty; the caller joins in once it closes
// the queue.
// Depends on: m_drain.h, m_workers.h, i_system.h.

#include "m_drain.h"

#include <algorithm>
#include <thread>

#include "i_system.h"
#include "m_workers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

// Entries taken at a time at most: neighbouring entries (columns of one wall)
// often share work a thread keeps, such as a lit texture column, and the
// frame's memory they write lies together. (Pieces of up to 64, and of a
// thread's share of what is waiting, drew the 6x wide demos 2-5% faster
// than pieces of up to 32 and of half a share; smaller ones were slower.)
constexpr uint32_t TAKE = 64;

// The open queue, for the exit routine.
drain_t *open_drain = nullptr;

// Takes and hands over published entries until the queue is closed and
// none is left. While nothing is published it spins a short while, then
// yields.
void Drain(drain_t *d, int worker)
{
    int idle = 0;
    for (;;)
    {
        uint32_t next = d->next.load(std::memory_order_relaxed);
        const uint32_t have = d->published.load(std::memory_order_acquire);
        if (next < have)
        {
            // Pieces shrink with what is left to take, so that no thread
            // holds many while others wait (at the start of the walk, when
            // few are published) or ends long after the rest (once the
            // queue is closed).
            const uint32_t take = std::clamp<uint32_t>((have - next) / d->sharers, 1, TAKE);
            const uint32_t end = std::min(have, next + take);
            if (d->next.compare_exchange_weak(next, end, std::memory_order_relaxed))
            {
                d->take(next, end, worker);
                idle = 0;
            }
            continue;
        }
        // Closed after the last publication: once it is seen closed, the
        // count read next is the final one.
        if (d->closed.load(std::memory_order_acquire))
        {
            if (d->next.load(std::memory_order_relaxed) >= d->published.load(std::memory_order_acquire))
                return;
            continue;
        }
        if (++idle < 256)
        {
#if defined(__SSE2__)
            _mm_pause();
#endif
        }
        else
        {
            std::this_thread::yield();
        }
    }
}

void DrainPart(int part, int worker, void *ctx)
{
    (void)part;
    Drain(static_cast<drain_t *>(ctx), worker);
}

// A fatal error during the walk ends the program with the queue open: it
// is closed first, so that no helper still draws into a frame being freed.
void CloseOpenDrain()
{
    if (open_drain != nullptr)
        M_EndDrain(open_drain, open_drain->published.load());
}

}  // namespace

void M_StartDrain(drain_t *d, bool run)
{
    static bool exit_routine_set = false;
    if (!exit_routine_set)
    {
        I_AtExit(CloseOpenDrain, true);
        exit_routine_set = true;
    }
    if (open_drain != nullptr)
        M_EndDrain(open_drain, open_drain->published.load());
    d->published.store(0);
    d->next.store(0);
    d->closed.store(false);
    d->dropping = !run;
    d->sharers = static_cast<uint32_t>(M_WorkerThreads());
    open_drain = d;
    d->helped = run && M_StartParts(M_WorkerThreads() - 1, DrainPart, d);
}

void M_EndDrain(drain_t *d, size_t count)
{
    if (d->closed.load())
        return;
    M_PublishDrain(d, count);
    d->closed.store(true, std::memory_order_release);
    if (!d->dropping)
        Drain(d, 0);
    if (d->helped)
        M_FinishParts();
    d->helped = false;
    open_drain = nullptr;
}
