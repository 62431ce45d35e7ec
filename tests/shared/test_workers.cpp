// The drawing threads' pool: every part of a job runs exactly once, on a
// worker number in range, and its work is visible to the caller when
// M_RunParts returns; jobs follow each other back to back, across pauses
// long enough for the helpers to fall asleep and after they are sent to
// rest, when a job of two parts must wake a sleeping helper; the pool follows
// changes of vid_render_threads, also while its threads are still being
// made; one thread or one part stays on the caller, in order; a started job
// runs on the helpers while the caller works and is finished by it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "m_workers.h"

namespace
{

// Each part writes its own cell (plain stores: the caller must see them
// once M_RunParts returns) and counts the runs of that part.
struct cells_t
{
    std::vector<int> value;
    std::vector<std::atomic<int>> runs;
    std::atomic<int> bad_worker{0};
    int round = 0;

    explicit cells_t(int parts) : value(parts, -1), runs(parts) {}
};

void FillCell(int part, int worker, void *ctx)
{
    cells_t *cells = static_cast<cells_t *>(ctx);
    if (worker < 0 || worker >= M_WorkerThreads())
    {
        cells->bad_worker.fetch_add(1);
    }
    cells->value[part] = part * 7 + cells->round;
    cells->runs[part].fetch_add(1);
}

// Runs one job of the given size and checks every part ran once.
void ExpectOneJob(int parts, int round)
{
    cells_t cells(parts);
    cells.round = round;
    M_RunParts(parts, FillCell, &cells);
    int wrong = 0;
    for (int part = 0; part < parts; ++part)
    {
        if ((cells.runs[part].load() != 1 || cells.value[part] != part * 7 + round) && wrong++ == 0)
        {
            ADD_FAILURE() << "part " << part << " of " << parts << " in round " << round << " ran "
                          << cells.runs[part].load() << " times, value " << cells.value[part];
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(cells.bad_worker.load(), 0);
}

class WorkersTest : public ::testing::Test
{
  protected:
    void TearDown() override { vid_render_threads = 0; }
};

TEST_F(WorkersTest, EveryPartRunsOnceBackToBackAndAfterPauses)
{
    vid_render_threads = 4;
    // Sizes below, at and above the thread count, many jobs in a row (a
    // late helper of one job must not touch the next), then jobs after
    // pauses longer than the helpers' spin, when they sleep.
    const int sizes[] = {2, 3, 4, 5, 8, 37, 200};
    for (int round = 0; round < 3000; ++round)
    {
        ExpectOneJob(sizes[round % 7], round);
        if (HasFailure())
        {
            return;
        }
    }
    // Pauses while the helpers linger, after they have gone to sleep, and
    // after the caller has sent them to rest (at once, or while they
    // linger).
    for (int round = 0; round < 60; ++round)
    {
        if (round % 3 == 1)
        {
            M_RestHelpers();
        }
        const int pause_us[] = {300, 3000, 50, 700};
        std::this_thread::sleep_for(std::chrono::microseconds(pause_us[round % 4]));
        if (round % 3 == 2)
        {
            M_RestHelpers();
        }
        ExpectOneJob(sizes[round % 7], round);
    }
}

// Two parts that each wait for the other to start can only finish when a
// helper takes one: after the helpers have gone to sleep, a job must wake
// one of them. A part gives up after a second, so a lost wake-up shows as
// a failure instead of a hang.
TEST_F(WorkersTest, SleepingHelpersWakeForAJobOfTwoParts)
{
    struct meet_t
    {
        std::atomic<int> started{0};
        std::atomic<int> gave_up{0};
    };
    const auto meet = [](int, int, void *ctx) {
        meet_t *m = static_cast<meet_t *>(ctx);
        m->started.fetch_add(1);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (m->started.load() < 2)
        {
            if (std::chrono::steady_clock::now() > until)
            {
                m->gave_up.fetch_add(1);
                return;
            }
        }
    };
    for (const int threads : {2, 8})
    {
        vid_render_threads = threads;
        for (int round = 0; round < 12; ++round)
        {
            if (round % 2 == 0)
            {
                M_RestHelpers();
            }
            // Longer than the spin (a rested helper sleeps after it), and on
            // odd rounds longer than the linger too.
            std::this_thread::sleep_for(std::chrono::microseconds(round % 2 == 0 ? 400 : 3000));
            meet_t m;
            M_RunParts(2, meet, &m);
            ASSERT_EQ(m.gave_up.load(), 0) << threads << " threads, round " << round;
        }
    }
}

TEST_F(WorkersTest, PoolFollowsTheThreadSetting)
{
    for (const int threads : {2, 8, 3, 16, 2})
    {
        vid_render_threads = threads;
        ASSERT_EQ(M_WorkerThreads(), threads);
        for (int round = 0; round < 50; ++round)
        {
            ExpectOneJob(threads * 2 + 1, round);
        }
    }
    // A new setting after every single job: the pool is stopped while its
    // first helper may still be making the others.
    // Parts of a few microseconds end the job while that is under way.
    for (int round = 0; round < 40; ++round)
    {
        const int settings[] = {16, 2, 12, 8, 3};
        vid_render_threads = settings[round % 5];
        std::atomic<int> runs{0};
        M_RunParts(
            1 + round % 20,
            [](int, int, void *ctx) {
                static_cast<std::atomic<int> *>(ctx)->fetch_add(1);
                std::this_thread::sleep_for(std::chrono::microseconds(5));
            },
            &runs);
        ASSERT_EQ(runs.load(), 1 + round % 20) << "round " << round;
    }
    // Every worker number in range takes part in a big enough job sooner
    // or later (slow parts give the helpers time to join in).
    vid_render_threads = 3;
    std::atomic<int> seen_mask{0};
    for (int round = 0; round < 200 && seen_mask.load() != 7; ++round)
    {
        M_RunParts(
            12,
            [](int, int worker, void *ctx) {
                static_cast<std::atomic<int> *>(ctx)->fetch_or(1 << worker);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            },
            &seen_mask);
    }
    EXPECT_EQ(seen_mask.load(), 7);
}

TEST_F(WorkersTest, OneThreadOrOnePartRunsOnTheCallerInOrder)
{
    struct order_t
    {
        std::vector<int> parts;
        std::thread::id caller = std::this_thread::get_id();
        bool elsewhere = false;
    };
    const auto record = [](int part, int worker, void *ctx) {
        order_t *order = static_cast<order_t *>(ctx);
        order->parts.push_back(part);
        order->elsewhere = order->elsewhere || worker != 0 ||
                           std::this_thread::get_id() != order->caller;
    };
    vid_render_threads = 1;
    order_t order;
    M_RunParts(5, record, &order);
    EXPECT_EQ(order.parts, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(order.elsewhere);

    vid_render_threads = 4;
    order_t single;
    M_RunParts(1, record, &single);
    M_RunParts(0, record, &single);
    EXPECT_EQ(single.parts, (std::vector<int>{0}));
    EXPECT_FALSE(single.elsewhere);
}

// A started job runs on the helpers while the caller does other work: the
// caller waits outside the pool until every part has begun (so they run on
// the helpers) and then lets them end; every part runs once by the time
// M_FinishParts returns, the caller takes parts no helper has
// claimed, an M_RunParts in between runs on the caller alone, and one
// thread or a second open start refuses.
TEST_F(WorkersTest, StartedJobRunsWhileTheCallerWorks)
{
    struct started_t
    {
        std::atomic<bool> go{false};
        std::atomic<int> begun{0};
        std::atomic<int> runs[16] = {};
        std::atomic<int> on_caller{0};
        std::atomic<int> timed_out{0};
    };
    const auto wait_for_go = [](int part, int worker, void *ctx) {
        started_t *s = static_cast<started_t *>(ctx);
        s->begun.fetch_add(1);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!s->go.load() && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        if (!s->go.load())
            s->timed_out.fetch_add(1);
        s->runs[part].fetch_add(1);
        if (worker == 0)
            s->on_caller.fetch_add(1);
    };
    vid_render_threads = 4;
    for (int round = 0; round < 200; ++round)
    {
        started_t s;
        ASSERT_TRUE(M_StartParts(3, wait_for_go, &s));
        EXPECT_FALSE(M_StartParts(3, wait_for_go, &s));
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (s.begun.load() < 3 && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        EXPECT_EQ(s.begun.load(), 3) << "round " << round;
        s.go.store(true);
        M_FinishParts();
        for (int part = 0; part < 3; ++part)
            ASSERT_EQ(s.runs[part].load(), 1) << "round " << round << ", part " << part;
        EXPECT_EQ(s.timed_out.load(), 0);
        EXPECT_EQ(s.on_caller.load(), 0);
        M_FinishParts();  // nothing open: returns at once
    }

    // More parts than helpers: the caller takes the rest at the finish.
    started_t many;
    many.go.store(true);
    ASSERT_TRUE(M_StartParts(16, wait_for_go, &many));
    M_FinishParts();
    for (int part = 0; part < 16; ++part)
        EXPECT_EQ(many.runs[part].load(), 1) << part;

    // A job run while one is open runs on the caller alone, in order, and
    // does not wait for the open one, whose parts here wait for the caller
    // until after that job.
    started_t open;
    ASSERT_TRUE(M_StartParts(8, wait_for_go, &open));
    std::vector<int> order;
    M_RunParts(
        5, [](int part, int worker, void *ctx) { static_cast<std::vector<int> *>(ctx)->push_back(part + 10 * worker); },
        &order);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    open.go.store(true);
    M_FinishParts();
    for (int part = 0; part < 8; ++part)
        EXPECT_EQ(open.runs[part].load(), 1) << part;
    EXPECT_EQ(open.timed_out.load(), 0);

    vid_render_threads = 1;
    started_t alone;
    EXPECT_FALSE(M_StartParts(3, wait_for_go, &alone));
    M_FinishParts();
    EXPECT_EQ(alone.runs[0].load(), 0);
}

}  // namespace
