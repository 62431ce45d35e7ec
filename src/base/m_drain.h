// A queue that the helper threads (m_workers.h) empty while the calling
// thread still fills it: the frame's walk queues wall and flat columns,
// and the helpers draw them meanwhile instead of waiting for the walk to
// end.
// The caller adds entries to an M_BlockStore and publishes how many there
// are; the helpers take published entries a few at a time and hand them
// to the queue's draw function. M_EndDrain closes the queue, makes the
// caller take what is left, and returns when every entry has been handed
// over. One queue is open at a time; the work must allow any order.
// Depends on: m_workers.h, i_system.h (the exit routine).
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>

// Storage that never moves what it holds, so that the helpers can read
// entries while more are added. Blocks are made when first needed and kept
// for the next frames; they are never freed (a helper may still read one
// while the program exits).
// The count, which the filling thread writes at every entry, has a cache
// line of its own: the helpers read the block pointers all the time.
template <typename T>
struct alignas(64) M_BlockStore
{
    static constexpr int BLOCK_BITS = 12;
    static constexpr size_t BLOCK = size_t{1} << BLOCK_BITS;
    static constexpr size_t BLOCKS = 2048;
    T *block[BLOCKS] = {};
    alignas(64) size_t size = 0;

    bool HasRoom(size_t n) const { return size + n <= BLOCK * BLOCKS; }
    void Push(const T &v)
    {
        T *&b = block[size >> BLOCK_BITS];
        if (b == nullptr)
            b = new T[BLOCK];
        b[size & (BLOCK - 1)] = v;
        ++size;
    }
    // Adds count entries at once: one copy per block they fall in, and the
    // count written once.
    void PushMany(const T *v, size_t count)
    {
        while (count > 0)
        {
            T *&b = block[size >> BLOCK_BITS];
            if (b == nullptr)
                b = new T[BLOCK];
            const size_t at = size & (BLOCK - 1);
            const size_t n = count < BLOCK - at ? count : BLOCK - at;
            std::copy(v, v + n, b + at);
            size += n;
            v += n;
            count -= n;
        }
    }
    const T &operator[](size_t i) const { return block[i >> BLOCK_BITS][i & (BLOCK - 1)]; }
};

// Hands entries first .. end - 1 over (on any thread, worker as in
// m_workers.h).
using draintake_t = void (*)(uint32_t first, uint32_t end, int worker);

struct drain_t
{
    draintake_t take = nullptr;
    // The entries published, the next one not yet taken, and whether the
    // queue is closed, each on a cache line of its own (the caller writes
    // the first, the helpers the second).
    alignas(64) std::atomic<uint32_t> published{0};
    alignas(64) std::atomic<uint32_t> next{0};
    alignas(64) std::atomic<bool> closed{true};
    uint32_t sharers = 2;   // the threads: a piece is at most a share of what waits
    bool helped = false;    // the helpers have a job for it
    bool dropping = false;  // closing drops what was not taken
};

// Opens the queue empty. With run, the helpers start taking entries (when
// there are any helpers); without, nothing is handed over and M_EndDrain
// drops the entries.
void M_StartDrain(drain_t *d, bool run);
// Whether the queue is open (entries added now will be handed over).
inline bool M_DrainOpen(const drain_t *d)
{
    return !d->closed.load(std::memory_order_relaxed);
}
// Makes the first count entries available.
inline void M_PublishDrain(drain_t *d, size_t count)
{
    d->published.store(static_cast<uint32_t>(count), std::memory_order_release);
}
// Publishes count entries, closes the queue, takes what is left on the
// caller and waits for the helpers. Nothing when the queue is not open.
void M_EndDrain(drain_t *d, size_t count);
