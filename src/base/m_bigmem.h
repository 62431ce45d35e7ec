// Large long-lived blocks (the zone, frame buffers) mapped on their own and
// aligned to 2 MiB so that the kernel can back them with huge pages: one
// fault then brings in 2 MiB instead of 4 KiB. Where first touches of fresh
// pages are costly (virtual machines above all) this takes most of the
// start-up's page-fault time off; pages the block never touches cost
// nothing either way.
// Depends on: the POSIX memory-mapping calls.
#pragma once

#include <algorithm>
#include <cstddef>
#include <new>

// The boundary M_AllocBig's blocks start on.
constexpr size_t M_BIG_ALIGN = size_t{2} << 20;

// A zero-filled block of at least bytes bytes on a 2 MiB boundary, or
// nullptr when the system has no room. Free it with M_FreeBig and the same
// size.
void *M_AllocBig(size_t bytes);

// Returns a block of M_AllocBig (nullptr is allowed).
void M_FreeBig(void *block, size_t bytes);

// Room for up to N objects of T in one block of M_AllocBig, made in order
// as they are asked for and kept for the rest of the program (never
// destroyed): per-thread work areas of some tens of KiB each, which would
// otherwise take a first-touch fault for every page. Objects are made
// default-initialised over zeroed memory.
template <typename T, size_t N>
class M_BigSlots
{
  public:
    size_t size() const { return made_; }

    // Makes objects until there are count (at most N); false when the
    // block cannot be had.
    bool Grow(size_t count)
    {
        if (block_ == nullptr)
        {
            block_ = static_cast<T *>(M_AllocBig(sizeof(T) * N));
            if (block_ == nullptr)
            {
                return false;
            }
        }
        for (; made_ < std::min(count, N); ++made_)
        {
            new (block_ + made_) T;
        }
        return true;
    }

    T &operator[](size_t i) const { return block_[i]; }
    T *begin() const { return block_; }
    T *end() const { return block_ + made_; }

  private:
    T *block_ = nullptr;
    size_t made_ = 0;
};
