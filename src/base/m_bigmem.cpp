// Large blocks on huge-page boundaries: see m_bigmem.h.
// Depends on: POSIX mmap, munmap and madvise.

#include "m_bigmem.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

// Under the address sanitizer the blocks come from its allocator, which
// then checks accesses to them and finds the heap blocks they point to
// (a separate mapping would hide both).
#if defined(__SANITIZE_ADDRESS__)
#define BIGMEM_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BIGMEM_FROM_HEAP 1
#endif
#endif

namespace
{

constexpr size_t HUGE_PAGE = M_BIG_ALIGN;

[[maybe_unused]] size_t RoundUp(size_t bytes)
{
    return (bytes + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
}

} // namespace

void *M_AllocBig(size_t bytes)
{
    if (bytes == 0 || bytes > SIZE_MAX - 2 * HUGE_PAGE)
    {
        return nullptr;
    }
#ifdef BIGMEM_FROM_HEAP
    void *heap_block = nullptr;
    if (posix_memalign(&heap_block, HUGE_PAGE, bytes) != 0)
    {
        return nullptr;
    }
    memset(heap_block, 0, bytes);
    return heap_block;
#else
    const size_t length = RoundUp(bytes);
    // Map one huge page more than needed and give back the unaligned ends.
    void *mapped = mmap(nullptr, length + HUGE_PAGE, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
    {
        return nullptr;
    }
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    if (aligned > start)
    {
        munmap(mapped, aligned - start);
    }
    const uintptr_t end = aligned + length;
    const uintptr_t mapped_end = start + length + HUGE_PAGE;
    if (mapped_end > end)
    {
        munmap(reinterpret_cast<void *>(end), mapped_end - end);
    }
    void *block = reinterpret_cast<void *>(aligned);
    // Only advice: without huge pages the block works as ordinary memory.
    madvise(block, length, MADV_HUGEPAGE);
    return block;
#endif
}

void M_FreeBig(void *block, size_t bytes)
{
#ifdef BIGMEM_FROM_HEAP
    (void)bytes;
    free(block);
#else
    if (block != nullptr && bytes != 0)
    {
        munmap(block, RoundUp(bytes));
    }
#endif
}
