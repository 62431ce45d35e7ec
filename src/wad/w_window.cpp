// Lumps read through a window of their file.
// Depends on: w_window.h, w_file.h.

#include "w_window.h"

#include <algorithm>

#include "w_file.h"

const uint8_t *W_WindowedLump(lump_window_t *window, const lumpinfo_t *info, uint32_t size)
{
    // Small enough to stay in the processor's cache between the read and the
    // look at the lumps, and to need few fresh pages; a larger window made
    // the start-up's pass over the sprites slower, not faster.
    constexpr uint32_t WINDOW_BYTES = 64 * 1024;
    const uint32_t position = static_cast<uint32_t>(info->position);
    if (window->file != info->wad_file || position < window->start || position + size > window->end)
    {
        window->bytes.resize(std::max(WINDOW_BYTES, size));
        const size_t got = W_Read(info->wad_file, position, window->bytes.data(), window->bytes.size());
        window->file = info->wad_file;
        window->start = position;
        window->end = position + static_cast<uint32_t>(got);
        if (got < size)
        {
            window->file = nullptr;
            return nullptr;
        }
    }
    return window->bytes.data() + (position - window->start);
}
