// Flat lumps padded to a whole flat. See r_flatlump.h.

#include "r_flatlump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "w_wad.h"

// The size of the cached form: a PNG lump is cached converted.
static int CachedSize(int lump)
{
    const lumpinfo_t *info = lumpinfo[lump];
    return info->png_size > 0 ? info->png_size : info->size;
}

bool R_FlatIsShort(int lump)
{
    return CachedSize(lump) < R_FLAT_BYTES;
}

static void WarnShortFlat(int lump, int size)
{
    W_WarnLump(lump, "flat", "is shorter than a flat (%d of %d bytes); going on with the rest in colour 0.", size,
               R_FLAT_BYTES);
}

void R_CheckFlat(int lump)
{
    if (R_FlatIsShort(lump))
    {
        WarnShortFlat(lump, std::max(CachedSize(lump), 0));
    }
}

void R_CopyFlat(int lump, const void *data, uint8_t *texels)
{
    const int size = std::clamp(CachedSize(lump), 0, R_FLAT_BYTES);
    if (size > 0)
    {
        memcpy(texels, data, static_cast<size_t>(size));
    }
    if (size < R_FLAT_BYTES)
    {
        memset(texels + size, 0, static_cast<size_t>(R_FLAT_BYTES - size));
        WarnShortFlat(lump, CachedSize(lump));
    }
}
