// The largest wall texture the renderers build, shared by both engines'
// texture loaders. A texture's composites take width x height bytes each,
// so a definition of absurd size (32767 x 32767 in an add-on) would take
// gigabytes; such a texture keeps its number, so that maps and demos see
// the same numbering, but is built as a one-column stand-in of its height.
// Also the words of the faults both loaders note about the definitions
// (W_NoteFault), so that both tell them alike.
// Depends on: nothing but the standard library.
#pragma once

#include <cstdint>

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

// The faults of texture definitions, as W_NoteFault kinds: a texture too
// large (of its TEXTUREn lump; instance "NAME, W x H"), a patch number past
// the patch names (of its TEXTUREn lump; "NAME, patch N"), a patch name no
// file holds (of its PNAMES lump; "PATCH, in texture NAME").
constexpr const char *R_FAULT_TOO_LARGE =
    "textures larger than any map can draw (at most 16384 on a side and 67108864 texels in all), drawn as missing";
static_assert(R_MAX_TEXTURE_SIDE == 16384 && R_MAX_TEXTURE_AREA == 67108864, "the words give the limits");
constexpr const char *R_FAULT_PATCH_NUMBER =
    "textures naming a patch number past the patch names, drawn with the missing-patch picture";
constexpr const char *R_FAULT_NO_PATCH_LUMP = "patches no file holds, drawn as the missing-patch picture";
