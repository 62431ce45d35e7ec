// The helper thread pool: a fixed set of threads waiting on a condition
// variable; each job is a generation number, its parts are claimed through
// an atomic counter, and the caller waits until no thread still holds the
// job. The pool is resized between jobs when vid_render_threads changes.
// Depends on: m_workers.h, the standard thread library.

#include "m_workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

int vid_render_threads = 0;

namespace
{

struct Pool
{
    std::mutex lock;
    std::condition_variable wake;  // a new job or the end of the pool
    std::condition_variable idle;  // a thread left the job
    std::vector<std::thread> threads;
    uint64_t generation = 0;
    bool stopping = false;
    // The current job, set under the lock.
    workpart_t fn = nullptr;
    void *ctx = nullptr;
    int parts = 0;
    int busy = 0;  // helper threads inside the current job
    std::atomic<int> next{0};
};

// Never destroyed: a thread may still wait on it while the program exits.
Pool &ThePool()
{
    static Pool *pool = new Pool;
    return *pool;
}

void RunSome(Pool &p, workpart_t fn, void *ctx, int parts, int worker)
{
    for (int part = p.next.fetch_add(1); part < parts; part = p.next.fetch_add(1))
        fn(part, worker, ctx);
}

void HelperLoop(Pool *p, int worker)
{
    uint64_t seen = 0;
    std::unique_lock<std::mutex> hold(p->lock);
    for (;;)
    {
        p->wake.wait(hold, [&] { return p->stopping || p->generation != seen; });
        if (p->stopping)
            return;
        seen = p->generation;
        const workpart_t fn = p->fn;
        void *const ctx = p->ctx;
        const int parts = p->parts;
        ++p->busy;
        hold.unlock();
        RunSome(*p, fn, ctx, parts, worker);
        hold.lock();
        if (--p->busy == 0)
            p->idle.notify_all();
    }
}

void StopThreads(Pool &p)
{
    {
        std::lock_guard<std::mutex> hold(p.lock);
        p.stopping = true;
    }
    p.wake.notify_all();
    for (std::thread &t : p.threads)
        t.join();
    p.threads.clear();
    p.stopping = false;
}

// Makes the pool hold threads - 1 helpers.
void Resize(Pool &p, int threads)
{
    if (static_cast<int>(p.threads.size()) == threads - 1)
        return;
    StopThreads(p);
    for (int worker = 1; worker < threads; ++worker)
        p.threads.emplace_back(HelperLoop, &p, worker);
}

}  // namespace

int M_WorkerThreads()
{
    int n = vid_render_threads;
    if (n <= 0)
        n = static_cast<int>(std::thread::hardware_concurrency());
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
    {
        std::unique_lock<std::mutex> hold(p.lock);
        // A helper that woke late for the last job may still be looking
        // at its counter: the counter is reset only once it has left.
        p.idle.wait(hold, [&] { return p.busy == 0; });
        p.fn = fn;
        p.ctx = ctx;
        p.parts = parts;
        p.next.store(0);
        ++p.generation;
    }
    p.wake.notify_all();
    RunSome(p, fn, ctx, parts, 0);
    // Every part is claimed; wait until no helper still runs one, so none
    // can reach into the next job's counter with this job's function.
    std::unique_lock<std::mutex> hold(p.lock);
    p.idle.wait(hold, [&] { return p.busy == 0; });
}
