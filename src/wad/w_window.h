// Lumps read in order from their files a window at a time: one read serves
// many small lumps that lie one after another, where a read per lump would
// cost a seek and a read of the system each.
// Depends on: w_wad.h (lump records), w_file.h (reads).
#pragma once

#include <cstdint>
#include <vector>

#include "w_wad.h"

struct lump_window_t
{
    std::vector<uint8_t> bytes;
    wad_file_t *file = nullptr;
    uint32_t start = 0;
    uint32_t end = 0;
};

// The first size bytes of the lump through the window, refilled from the
// lump's start when it does not hold them; null when the file has fewer.
// The bytes may sit at any offset: read records from them byte by byte.
const uint8_t *W_WindowedLump(lump_window_t *window, const lumpinfo_t *info, uint32_t size);
