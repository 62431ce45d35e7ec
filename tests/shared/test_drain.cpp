// The queue the helpers empty while the caller fills it: every entry is
// handed over exactly once, by the time M_EndDrain returns, whether the
// helpers or the caller took it; helpers take entries while the caller is
// still adding; a dropped queue hands nothing over; with one thread the
// caller takes everything at the end; the block store keeps entries in
// place as it grows.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "m_drain.h"
#include "m_workers.h"

namespace
{

constexpr uint32_t ENTRIES = 60000;

M_BlockStore<uint32_t> store;
std::unique_ptr<std::atomic<int>[]> handed;
std::atomic<int> by_helpers{0};
std::atomic<int> wrong_value{0};

void Take(uint32_t first, uint32_t end, int worker)
{
    for (uint32_t i = first; i < end; ++i)
    {
        if (store[i] != i * 3 + 1)
            wrong_value.fetch_add(1);
        handed[i].fetch_add(1);
    }
    if (worker != 0)
        by_helpers.fetch_add(static_cast<int>(end - first));
}

class DrainTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        handed.reset(new std::atomic<int>[ENTRIES]());
        by_helpers = 0;
        wrong_value = 0;
        store.size = 0;
        drain.take = Take;
    }
    void TearDown() override { vid_render_threads = 0; }

    // Adds ENTRIES entries, publishing every few; after the first thousand
    // waits (at most a second) until a helper has taken some.
    void Fill(bool wait_for_helpers)
    {
        for (uint32_t i = 0; i < ENTRIES; ++i)
        {
            store.Push(i * 3 + 1);
            if (store.size % 7 == 0)
                M_PublishDrain(&drain, store.size);
            if (i == 1000 && wait_for_helpers)
            {
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
                while (by_helpers.load() == 0 && std::chrono::steady_clock::now() < until)
                    std::this_thread::yield();
            }
        }
    }

    int HandedOnce() const
    {
        int once = 0;
        for (uint32_t i = 0; i < ENTRIES; ++i)
            once += handed[i].load() == 1;
        return once;
    }

    drain_t drain;
};

TEST_F(DrainTest, EveryEntryOnceWhileFilled)
{
    vid_render_threads = 4;
    for (int round = 0; round < 3; ++round)
    {
        SetUp();
        M_StartDrain(&drain, true);
        EXPECT_TRUE(M_DrainOpen(&drain));
        Fill(true);
        M_EndDrain(&drain, store.size);
        EXPECT_FALSE(M_DrainOpen(&drain));
        EXPECT_EQ(HandedOnce(), static_cast<int>(ENTRIES)) << "round " << round;
        EXPECT_GT(by_helpers.load(), 0) << "round " << round;
        EXPECT_EQ(wrong_value.load(), 0);
    }
}

TEST_F(DrainTest, DroppedOrAloneOrClosed)
{
    // Dropped: nothing is handed over.
    vid_render_threads = 4;
    M_StartDrain(&drain, false);
    Fill(false);
    M_EndDrain(&drain, store.size);
    EXPECT_EQ(HandedOnce(), 0);

    // One thread: the caller takes everything when it closes the queue.
    SetUp();
    vid_render_threads = 1;
    M_StartDrain(&drain, true);
    Fill(false);
    EXPECT_EQ(HandedOnce(), 0);
    M_EndDrain(&drain, store.size);
    EXPECT_EQ(HandedOnce(), static_cast<int>(ENTRIES));
    EXPECT_EQ(by_helpers.load(), 0);

    // Ending a closed queue does nothing.
    M_EndDrain(&drain, store.size);
    EXPECT_EQ(HandedOnce(), static_cast<int>(ENTRIES));
}

TEST_F(DrainTest, BlockStoreKeepsEntriesInPlace)
{
    store.Push(1);
    const uint32_t *first = &store[0];
    for (uint32_t i = 1; i < 3 * M_BlockStore<uint32_t>::BLOCK; ++i)
        store.Push(i * 3 + 1);
    EXPECT_EQ(first, &store[0]);
    EXPECT_EQ(store[M_BlockStore<uint32_t>::BLOCK + 5], (M_BlockStore<uint32_t>::BLOCK + 5) * 3 + 1);
    EXPECT_TRUE(store.HasRoom(1));
    EXPECT_FALSE(store.HasRoom(M_BlockStore<uint32_t>::BLOCK * M_BlockStore<uint32_t>::BLOCKS));
}

}  // namespace
