// The helper thread pool: a fixed set of threads that take parts of one job
// at a time. A job is published by bumping a generation number that shares
// one atomic word with the next unclaimed part, so a part is claimed with
// one compare-and-swap that also proves the job is still the current one.
// Helpers spin a short while after each job with the processor's pause
// hint, then keep yielding the processor for a while longer (the jobs of
// one frame follow each other closely, and a helper that has to be woken
// from sleep arrives late and costs the caller a system call), and only
// then sleep on a futex over the generation. The caller wakes sleepers
// only when some sleep, and then as many as the job has parts for others,
// with one system call. When the game is about to sleep (waiting for a tic
// or the frame cap) or to wait for the display, M_RestHelpers sends the
// helpers to sleep right after the spin, so that the wait is not spent
// yielding; frames drawn back to back keep them ready.
// The caller waits for the parts to finish by spinning, then yielding: parts
// are short. A job can also be started for the helpers alone and finished
// by the caller later (M_StartParts), so that they work while it does
// something else. The pool is resized between jobs when vid_render_threads
// changes.
// Making a thread costs a few hundred microseconds on some machines, so
// the caller makes only the first helper; that one makes the others before
// it starts helping. The first job (the first frame's) therefore runs while
// the pool is still filling, on the caller and the helpers already there.
// Depends on: m_workers.h, the standard thread library, the Linux futex.

#include "m_workers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <thread>
#include <vector>

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

int vid_render_threads = 0;

namespace
{

// How long a helper spins looking for the next job, how long it then keeps
// yielding before it sleeps, and how long the caller spins before it yields
// while parts are running. The spin is short: on a busy machine a spinning
// helper holds a processor that the game thread or another program could
// use, while a yielding one gives it up and still sees the next job within
// a system call. The linger covers the gaps between the jobs of one frame;
// between frames the helpers are sent to rest, so an idle game (menus,
// waiting for tics: a frame every 28 ms) still costs them only a few
// percent of one processor.
constexpr auto HELPER_SPIN = std::chrono::microseconds(20);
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

// The words that different threads write live on cache lines of their
// own: the claim word, which every thread polls and takes parts from; the
// count of finished parts, which the caller polls; and the sleep word.
struct Pool
{
    // Generation of the current job in the high half, its next unclaimed
    // part in the low half.
    alignas(64) std::atomic<uint64_t> claim{0};
    std::atomic<bool> stopping{false};
    std::atomic<bool> resting{false};  // no more jobs soon: sleep after the spin
    job_t jobs[2];

    alignas(64) std::atomic<int> done{0};  // parts of the current job finished

    // The generation of the current job again, as the 32-bit word that
    // sleeping helpers wait on, and how many sleep or are about to.
    alignas(64) std::atomic<uint32_t> signal{0};
    std::atomic<int> sleepers{0};

    // threads[0] is made by the caller, the others by that first helper;
    // until it has finished making them, only it touches them.
    std::vector<std::thread> threads;
};
static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t), "the futex is a plain 32-bit word");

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

// Sleeps while *word holds expected (or until a spurious wake-up).
void FutexWait(std::atomic<uint32_t> *word, uint32_t expected)
{
    syscall(SYS_futex, reinterpret_cast<uint32_t *>(word), FUTEX_WAIT_PRIVATE, expected, nullptr, nullptr, 0);
}

// Wakes up to count threads sleeping on *word.
void FutexWake(std::atomic<uint32_t> *word, int count)
{
    syscall(SYS_futex, reinterpret_cast<uint32_t *>(word), FUTEX_WAKE_PRIVATE, count, nullptr, nullptr, 0);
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
    // Counted before the job is looked at again, and the caller publishes
    // the job before it counts the sleepers: either this thread sees the
    // new generation or the caller sees it sleeping (both sequentially
    // consistent). The futex sleeps only while the word still holds seen.
    p.sleepers.fetch_add(1);
    for (;;)
    {
        *word = p.claim.load();
        if (Generation(*word) != seen || p.stopping.load())
            break;
        FutexWait(&p.signal, seen);
    }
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

// The first helper: makes helpers 2 and up (each to take part from the job
// current when it starts, which may still have parts left), then helps.
// Stops making them when the pool stops.
void FirstHelperLoop(Pool *p, uint32_t seen)
{
    for (size_t worker = 2; worker <= p->threads.size() && !p->stopping.load(); ++worker)
    {
        p->threads[worker - 1] = std::thread(HelperLoop, p, static_cast<int>(worker),
                                             Generation(p->claim.load()) - 1);
    }
    HelperLoop(p, 1, seen);
}

void StopThreads(Pool &p)
{
    p.stopping.store(true);
    // A new signal value, so that a helper about to sleep on the old one
    // returns at once.
    p.signal.fetch_add(1);
    FutexWake(&p.signal, INT_MAX);
    // The first helper is joined first: once it has ended, it makes no more
    // threads, and those it did not make are left empty.
    for (std::thread &t : p.threads)
    {
        if (t.joinable())
            t.join();
    }
    p.threads.clear();
    p.stopping.store(false);
    p.signal.store(Generation(p.claim.load()));
}

// Makes the pool hold threads - 1 helpers.
void Resize(Pool &p, int threads)
{
    if (static_cast<int>(p.threads.size()) == threads - 1)
        return;
    StopThreads(p);
    if (threads < 2)
        return;
    p.threads.resize(static_cast<size_t>(threads - 1));
    p.threads[0] = std::thread(FirstHelperLoop, &p, Generation(p.claim.load()));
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

namespace
{

// The job started by M_StartParts and not yet finished.
struct started_t
{
    bool open = false;
    uint32_t generation = 0;
    workpart_t fn = nullptr;
    void *ctx = nullptr;
    int parts = 0;
};
started_t started;

// Publishes a job to the helpers and wakes sleeping ones, as many as
// wanted; returns its generation.
uint32_t Publish(Pool &p, int parts, workpart_t fn, void *ctx, int wanted)
{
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
    p.signal.store(generation);

    const int sleeping = p.sleepers.load();
    if (sleeping > 0 && wanted > 0)
        FutexWake(&p.signal, std::min(sleeping, wanted));
    return generation;
}

// The caller's share: the parts still unclaimed, then a wait until the
// helpers that hold one finish.
void Finish(Pool &p, uint32_t generation, workpart_t fn, void *ctx, int parts)
{
    RunParts(p, generation, fn, ctx, parts, 0);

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

}  // namespace

void M_RunParts(int parts, workpart_t fn, void *ctx)
{
    // While a started job is open the helpers belong to it (its parts may
    // run until the caller ends them later), so this job runs on the
    // caller alone.
    const int threads = M_WorkerThreads();
    if (threads == 1 || parts <= 1 || started.open)
    {
        for (int part = 0; part < parts; ++part)
            fn(part, 0, ctx);
        return;
    }
    Pool &p = ThePool();
    Resize(p, threads);
    // Sleeping helpers are woken, as many as there are parts for others.
    const uint32_t generation = Publish(p, parts, fn, ctx, parts - 1);
    Finish(p, generation, fn, ctx, parts);
}

bool M_StartParts(int parts, workpart_t fn, void *ctx)
{
    const int threads = M_WorkerThreads();
    if (started.open || threads == 1 || parts < 1)
        return false;
    Pool &p = ThePool();
    Resize(p, threads);
    started = {true, Publish(p, parts, fn, ctx, parts), fn, ctx, parts};
    return true;
}

void M_FinishParts()
{
    if (!started.open)
        return;
    started.open = false;
    Finish(ThePool(), started.generation, started.fn, started.ctx, started.parts);
}

void M_RestHelpers()
{
    ThePool().resting.store(true);
}
