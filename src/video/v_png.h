// Graphics lumps stored as PNG: the lump cache hands any lump that starts
// with the PNG signature to V_PNGToPatch, which decodes it with libspng and
// rebuilds it as a column-post picture (patch_t) in the zone, so that every
// drawer sees ordinary pictures. Colours are matched to the game palette,
// transparency becomes gaps between posts, and a "grAb" chunk gives the
// picture's offsets.
// Depends on: libspng, zone memory, the lump cache (PLAYPAL), the palette
// module (V_GetPaletteIndex).
#pragma once

#include <cstddef>
#include <cstdint>

struct spng_ctx;

// Largest picture accepted: each side must fit the picture header's 16-bit
// fields, and the area is capped so that a hostile header cannot make the
// decoder allocate gigabytes or the picture outgrow its 32-bit size.
constexpr uint32_t PNG_MAX_SIDE = 32767;
constexpr uint64_t PNG_MAX_PIXELS = 4096ull * 4096ull;

// One conversion's decoding state.
struct png_decoder_t
{
    spng_ctx *ctx = nullptr;    // attached to the lump's bytes
    uint8_t *pixels = nullptr;  // one palette index per pixel, row-major (malloc)
    uint8_t *remap = nullptr;   // PNG index to game index (malloc, 256), or null
    size_t size = 0;            // bytes in pixels
    int32_t width = 0;
    int32_t height = 0;
    int32_t transparent = -1;   // index of transparent pixels, -1 for none
};

// Converts a PNG lump into a new picture allocated with Z_Malloc(tag, owner)
// and stores its byte size in *out_size (left 0 on failure). Returns null
// when the data is not a PNG or cannot be decoded; decode failures are
// reported on standard error. Matches the lump cache's converter type, so
// W_SetPNGConverter(V_PNGToPatch) installs it.
void *V_PNGToPatch(const uint8_t *data, int length, int32_t tag, void **owner,
                   int32_t *out_size);

// Decodes the whole picture of decoder->ctx into pixels, size, width,
// height, transparent and remap. 1 on success, 0 on failure.
int DecodePNGImage(png_decoder_t *decoder);

// Frees the libspng context, the pixels and the remap table.
void FreePNGDecoder(png_decoder_t *decoder);
