// The largest wall texture the renderers build, shared by both engines'
// texture loaders. A texture's composites take width x height bytes each,
// so a definition of absurd size (32767 x 32767 in an add-on) would take
// gigabytes; such a texture keeps its number, so that maps and demos see
// the same numbering, but is built as a one-column stand-in of its height.
// Depends on: nothing but the standard library.
#pragma once

#include <cstdint>
#include <cstdio>

// Each side at most as long as a picture's (the pieces textures are made
// of), and at most 64 Mi texels in all: more than any screen shows of one
// wall, and a composite the zone can hold.
constexpr int R_MAX_TEXTURE_SIDE = 16384;
constexpr int64_t R_MAX_TEXTURE_AREA = int64_t{64} * 1024 * 1024;

inline bool R_TextureSizeDrawable(int width, int height)
{
    return width <= R_MAX_TEXTURE_SIDE && height <= R_MAX_TEXTURE_SIDE &&
           static_cast<int64_t>(width) * height <= R_MAX_TEXTURE_AREA;
}

// Says that texture name (8 characters at most) of the file wad is refused.
inline void R_ReportRefusedTexture(const char *name, const char *wad, int width, int height)
{
    fprintf(stderr,
            "R_InitTextures: texture %.8s in %s is %d x %d, larger than any map can draw "
            "(at most %d on a side and %lld texels); it is drawn as missing.\n",
            name, wad, width, height, R_MAX_TEXTURE_SIDE, static_cast<long long>(R_MAX_TEXTURE_AREA));
}
