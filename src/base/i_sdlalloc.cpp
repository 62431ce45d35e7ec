// SDL's memory functions: see i_sdlalloc.h.
// Depends on: SDL2 (SDL_SetMemoryFunctions), m_bigmem.

#include "i_sdlalloc.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "m_bigmem.h"

namespace
{

constexpr size_t BIG_BLOCK = size_t{1} << 20;

struct big_block_t
{
    void *start;
    size_t bytes;
};

// The big blocks handed out; a handful at most. SDL allocates from several
// threads (audio, timers), so the list is locked.
std::mutex big_lock;
std::vector<big_block_t> big_blocks;

void *AllocBig(size_t bytes)
{
    void *block = M_AllocBig(bytes);
    if (block == nullptr)
    {
        return nullptr;
    }
    const std::lock_guard<std::mutex> hold(big_lock);
    big_blocks.push_back({block, bytes});
    return block;
}

// The size of a big block, 0 for a block of the C library. Only a block on
// a huge-page boundary can be big, so the common case takes no lock.
size_t BigSize(const void *block)
{
    if (block == nullptr || (reinterpret_cast<uintptr_t>(block) & (M_BIG_ALIGN - 1)) != 0)
    {
        return 0;
    }
    const std::lock_guard<std::mutex> hold(big_lock);
    for (const big_block_t &b : big_blocks)
    {
        if (b.start == block)
        {
            return b.bytes;
        }
    }
    return 0;
}

void FreeBig(void *block, size_t bytes)
{
    {
        const std::lock_guard<std::mutex> hold(big_lock);
        const auto found = std::find_if(big_blocks.begin(), big_blocks.end(),
                                        [block](const big_block_t &b) { return b.start == block; });
        if (found != big_blocks.end())
        {
            big_blocks.erase(found);
        }
    }
    M_FreeBig(block, bytes);
}

void *SDLCALL Malloc(size_t bytes)
{
    if (bytes >= BIG_BLOCK)
    {
        if (void *block = AllocBig(bytes))
        {
            return block;
        }
    }
    return malloc(bytes);
}

void *SDLCALL Calloc(size_t count, size_t size)
{
    if (size != 0 && count <= SIZE_MAX / size && count * size >= BIG_BLOCK)
    {
        // Fresh mappings are zero-filled already.
        if (void *block = AllocBig(count * size))
        {
            return block;
        }
    }
    return calloc(count, size);
}

void SDLCALL Free(void *block)
{
    if (const size_t bytes = BigSize(block))
    {
        FreeBig(block, bytes);
        return;
    }
    free(block);
}

void *SDLCALL Realloc(void *block, size_t bytes)
{
    const size_t old_bytes = BigSize(block);
    if (old_bytes == 0)
    {
        return block == nullptr ? Malloc(bytes) : realloc(block, bytes);
    }
    void *moved = Malloc(bytes);
    if (moved == nullptr)
    {
        return nullptr;
    }
    memcpy(moved, block, std::min(old_bytes, bytes));
    FreeBig(block, old_bytes);
    return moved;
}

} // namespace

void I_InstallSDLAllocator()
{
    SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free);
}
