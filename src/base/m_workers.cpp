// The helper thread pool: a fixed set of threads that take parts of one job
// at a time. A job is published by bumping a generation number that shares
// one atomic word with the next unclaimed part, so a part is claimed with
// one compare-and-swap that also proves the job is still the current one.
// Helpers spin a short while after each job, then keep yielding the
// processor for up to a millisecond (the jobs of one frame follow each other
// closely, and a helper that has to be woken from sleep arrives late and
// costs the caller a system call), and only then sleep on a condition
// variable; the caller wakes only as many sleepers as the job has parts
// for, and only when some sleep. When a frame is finished, M_RestHelpers
// sends the helpers to sleep right after the spin, so that the time between
// frames is not spent yielding.
// The caller waits for the parts to finish by spinning, then yielding: parts
// are short. The pool is resized between jobs when vid_render_threads
// changes.
// Depends on: m_workers.h, the standard thread library.

#include "m_workers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

int vid_render_threads = 0;

namespace
{

// How long a helper spins looking for the next job, how long it then keeps
// yielding before it sleeps, and how long the caller spins before it yields
// while parts are running. The linger covers the gaps between the jobs of
// one frame; between frames the helpers are sent to rest, so an idle game
// (menus, waiting for tics: a frame every 28 ms) still costs them only a
// few percent of one processor.
constexpr auto HELPER_SPIN = std::chrono::microseconds(100);
constexpr auto HELPER_LINGER = std::chrono::microseconds(1000);
constexpr auto CALLER_SPIN = std::chrono::microseconds(200);

// A job as published. Two slots alternate, so that the caller fills the
// next job's slot while a late helper may still read the last one's; every
// field is atomic, and whatever a late helper reads is used only if its
// claim proves the job current.
struct job_t
{
    std::atomic<workpart_t> fn{nullptr};
    std::atomic<void *> ctx{nullptr};
    std::atomic<int> parts{0};
};

struct Pool
{
    // Generation of the current job in the high half, its next unclaimed
    // part in the low half.
    std::atomic<uint64_t> claim{0};
    job_t jobs[2];
    std::atomic<int> done{0};  // parts of the current job finished
    std::atomic<bool> stopping{false};
    std::atomic<bool> resting{false};  // no more jobs soon: sleep after the spin

    std::mutex lock;
    std::condition_variable wake;  // a new job or the end of the pool
    std::atomic<int> sleepers{0};  // helpers waiting on wake
    std::vector<std::thread> threads;
};

// Never destroyed: a thread may still wait on it while the program exits.
Pool &ThePool()
{
    static Pool *pool = new Pool;
    return *pool;
}

inline uint32_t Generation(uint64_t word)
{
    return static_cast<uint32_t>(word >> 32);
}

inline void Pause()
{
#if defined(__SSE2__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// Runs parts of job generation until none is left unclaimed or the job is
// no longer current. fn, ctx and parts were read from the job's slot; a
// part claimed means they were the job's own.
void RunParts(Pool &p, uint32_t generation, workpart_t fn, void *ctx, int parts, int worker)
{
    uint64_t word = p.claim.load();
    while (Generation(word) == generation && static_cast<int>(static_cast<uint32_t>(word)) < parts)
    {
        if (p.claim.compare_exchange_weak(word, word + 1))
        {
            fn(static_cast<int>(static_cast<uint32_t>(word)), worker, ctx);
            p.done.fetch_add(1);
            word = p.claim.load();
        }
    }
}

// Waits for a generation other than seen, spinning, then yielding (unless
// the pool rests) and then sleeping, and leaves the claim word that shows
// it in *word. False when the pool stops.
bool WaitForJob(Pool &p, uint32_t seen, uint64_t *word)
{
    const auto start = std::chrono::steady_clock::now();
    const auto spin_until = start + HELPER_SPIN;
    const auto linger_until = start + HELPER_LINGER;
    bool spinning = true;
    for (int spins = 0;; ++spins)
    {
        *word = p.claim.load();
        if (Generation(*word) != seen || p.stopping.load())
        {
            return !p.stopping.load();
        }
        if (!spinning || (spins & 63) == 63)
        {
            const auto now = std::chrono::steady_clock::now();
            spinning = now < spin_until;
            if (!spinning && (now >= linger_until || p.resting.load()))
                break;
        }
        if (spinning)
            Pause();
        else
            std::this_thread::yield();
    }
    std::unique_lock<std::mutex> hold(p.lock);
    // Counted before the job is looked at again: a caller that publishes
    // and then finds no sleepers is seen here.
    p.sleepers.fetch_add(1);
    p.wake.wait(hold, [&] {
        *word = p.claim.load();
        return p.stopping.load() || Generation(*word) != seen;
    });
    p.sleepers.fetch_sub(1);
    return !p.stopping.load();
}

// seen: the generation current when the thread was made (a job published
// after it is this thread's to help with).
void HelperLoop(Pool *p, int worker, uint32_t seen)
{
    uint64_t word = 0;
    while (WaitForJob(*p, seen, &word))
    {
        seen = Generation(word);
        const job_t &job = p->jobs[seen & 1];
        RunParts(*p, seen, job.fn.load(), job.ctx.load(), job.parts.load(), worker);
    }
}

void StopThreads(Pool &p)
{
    {
        std::lock_guard<std::mutex> hold(p.lock);
        p.stopping.store(true);
    }
    p.wake.notify_all();
    for (std::thread &t : p.threads)
        t.join();
    p.threads.clear();
    p.stopping.store(false);
}

// Makes the pool hold threads - 1 helpers.
void Resize(Pool &p, int threads)
{
    if (static_cast<int>(p.threads.size()) == threads - 1)
        return;
    StopThreads(p);
    const uint32_t generation = Generation(p.claim.load());
    for (int worker = 1; worker < threads; ++worker)
        p.threads.emplace_back(HelperLoop, &p, worker, generation);
}

}  // namespace

int M_WorkerThreads()
{
    // The machine's count is read once: asking the system reads a file,
    // and this is asked for every job.
    static const int machine = static_cast<int>(std::thread::hardware_concurrency());
    const int n = vid_render_threads > 0 ? vid_render_threads : machine;
    return std::clamp(n, 1, M_MAXTHREADS);
}

void M_RunParts(int parts, workpart_t fn, void *ctx)
{
    const int threads = M_WorkerThreads();
    if (threads == 1 || parts <= 1)
    {
        for (int part = 0; part < parts; ++part)
            fn(part, 0, ctx);
        return;
    }
    Pool &p = ThePool();
    Resize(p, threads);

    // The last job is finished: every helper still inside it finds its
    // claims failing from here on.
    const uint32_t generation = Generation(p.claim.load()) + 1;
    job_t &job = p.jobs[generation & 1];
    job.fn.store(fn);
    job.ctx.store(ctx);
    job.parts.store(parts);
    p.done.store(0);
    p.resting.store(false);
    p.claim.store(static_cast<uint64_t>(generation) << 32);

    // Sleeping helpers are woken, as many as there are parts for others.
    // Taking the lock once orders the job before any helper that is about
    // to wait; the wake-ups come after it is released, so that a woken
    // helper does not block on the lock at once.
    const int sleeping = p.sleepers.load();
    if (sleeping > 0)
    {
        {
            std::lock_guard<std::mutex> hold(p.lock);
        }
        const int wanted = std::min(sleeping, parts - 1);
        for (int i = 0; i < wanted; ++i)
            p.wake.notify_one();
    }

    RunParts(p, generation, fn, ctx, parts, 0);

    // Every part is claimed; wait until the helpers that hold one finish.
    const auto until = std::chrono::steady_clock::now() + CALLER_SPIN;
    bool spinning = true;
    for (int spins = 0; p.done.load() < parts; ++spins)
    {
        if (spinning && (spins & 63) == 63)
            spinning = std::chrono::steady_clock::now() < until;
        if (spinning)
            Pause();
        else
            std::this_thread::yield();
    }
}

void M_RestHelpers()
{
    ThePool().resting.store(true);
}
