// PNG graphics lumps: decoding with libspng, matching colours to the game
// palette and rebuilding the picture as columns of posts.
// Depends on: libspng, z_zone (the picture), w_wad (PLAYPAL), i_pal
// (V_GetPaletteIndex), i_system.

#include "v_png.h"

#include <spng.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "i_pal.h"
#include "i_system.h"
#include "w_file.h"
#include "w_wad.h"
#include "z_zone.h"

// Turns a PNG held in memory into a picture of column posts in the game's palette. V_PNGToPatch
// sets up the decoder, DecodePNGImage fills it with one byte per pixel plus an optional
// see-through index and remap table, and the picture is then built in two walks over the columns:
// one to measure, one to write. Both walks use WalkColumn, so sizes and contents agree. The
// decoder owns the libspng context and the pixel buffers until FreePNGDecoder, which must run on
// failure as well as on success.
static constexpr uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
static constexpr size_t PNG_CHUNK_LIMIT = 67108864;
static constexpr int PALETTE_BYTES = 768;
static constexpr size_t PATCH_BYTES_HEADER = 8;

// Colour types of the PNG header.
enum
{
    PNG_GREY = 0,
    PNG_TRUECOLOUR = 2,
    PNG_INDEXED = 3,
    PNG_GREY_ALPHA = 4,
    PNG_TRUECOLOUR_ALPHA = 6,
};

// ---- Decoding ----

// Reads the game palette; false (with a warning) when PLAYPAL cannot hold
// one. A PLAYPAL that is itself stored as PNG is refused before it is
// cached: caching it would start a conversion inside this one.
static bool LoadGamePalette(uint8_t palette[PALETTE_BYTES])
{
    const lumpindex_t lump = W_GetNumForName("PLAYPAL");
    const lumpinfo_t *info = lumpinfo[lump];
    // Only an uncached lump needs the probe; its first 8 bytes are read straight from the file, so
    // no conversion can start.
    if (info->cache == nullptr && info->size >= 8)
    {
        uint8_t probe[8];
        if (W_Read(info->wad_file, static_cast<unsigned int>(info->position), probe, 8) == 8 &&
            std::memcmp(probe, png_signature, 8) == 0)
        {
            fprintf(stderr, "DecodePNGImage: PLAYPAL is stored as PNG, not as a palette\n");
            return false;
        }
    }
    const uint8_t *data = static_cast<const uint8_t *>(W_CacheLumpNum(lump, PU_STATIC));
    // The length is png_size where that is set, else the lump's size; the copy runs only when it
    // covers all 768 bytes.
    const int32_t available = info->png_size > 0 ? info->png_size : info->size;
    const bool ok = available >= PALETTE_BYTES;
    if (ok)
    {
        std::memcpy(palette, data, PALETTE_BYTES);
    }
    else
    {
        fprintf(stderr, "DecodePNGImage: PLAYPAL holds only %d bytes\n", available);
    }
    W_ReleaseLumpNum(lump);
    return ok;
}

// Turns RGB or RGBA pixels into palette indexes through a 3-3-2 cell
// quantiser: 256 cell colours are matched against the palette, then every
// pixel takes its cell's index.
static void QuantiseTrueColour(png_decoder_t *decoder, const uint8_t *rgb, int channels,
                               const uint8_t *palette)
{
    const size_t count = static_cast<size_t>(decoder->width) * static_cast<size_t>(decoder->height);
    uint64_t red_sum[8] = {}, red_count[8] = {};
    uint64_t green_sum[8] = {}, green_count[8] = {};
    uint64_t blue_sum[4] = {}, blue_count[4] = {};
    bool any_transparent = false;

    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t *p = rgb + i * channels;
        // Any alpha below 255 counts as see-through. Such pixels stay out of the sums, so their
        // hidden colours do not shift the means.
        if (channels == 4 && p[3] != 255)
        {
            any_transparent = true;
            continue;
        }
        // Each channel is averaged on its own over its band: a red of 200 goes to band 6
        // (192-223), a blue of 200 to band 3 (192-255).
        red_sum[p[0] / 32] += p[0];
        ++red_count[p[0] / 32];
        green_sum[p[1] / 32] += p[1];
        ++green_count[p[1] / 32];
        blue_sum[p[2] / 64] += p[2];
        ++blue_count[p[2] / 64];
    }

    // An empty band gives 0 instead of a division by zero; no opaque pixel falls in a cell of such
    // a band.
    auto mean = [](uint64_t sum, uint64_t n) { return n == 0 ? 0 : static_cast<int>(sum / n); };
    uint8_t cell_index[256];
    bool used[256] = {};
    for (int r = 0; r < 8; ++r)
    {
        for (int g = 0; g < 8; ++g)
        {
            for (int b = 0; b < 4; ++b)
            {
                const int index = V_GetPaletteIndex(palette, mean(red_sum[r], red_count[r]),
                                                    mean(green_sum[g], green_count[g]),
                                                    mean(blue_sum[b], blue_count[b]));
                cell_index[r * 32 + g * 4 + b] = static_cast<uint8_t>(index);
                used[index] = true;
            }
        }
    }

    uint8_t transparent_index = 255;
    if (any_transparent)
    {
        for (int i = 0; i < 256; ++i)
        {
            // The first index that no cell maps to becomes the see-through one, so an opaque pixel
            // cannot share it and vanish.
            if (!used[i])
            {
                decoder->transparent = i;
                transparent_index = static_cast<uint8_t>(i);
                break;
            }
        }
    }

    uint8_t *out = decoder->pixels;
    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t *p = rgb + i * channels;
        if (channels == 4 && p[3] != 255)
        {
            out[i] = transparent_index;
        }
        else
        {
            // Must number the cells as the loop above does: the pixel (200, 100, 50) gives 6 * 32
            // + 3 * 4 + 0 = 204.
            out[i] = cell_index[(p[0] / 32) * 32 + (p[1] / 32) * 4 + p[2] / 64];
        }
    }
}

// Spreads packed 1, 2 or 4-bit indexes to one byte per pixel.
static void UnpackIndexes(const uint8_t *packed, size_t packed_size, int bit_depth,
                          png_decoder_t *decoder)
{
    const size_t width = static_cast<size_t>(decoder->width);
    const size_t height = static_cast<size_t>(decoder->height);
    // Rows start on whole bytes: 10 pixels of 1 bit take 2 bytes.
    const size_t stride = (width * static_cast<size_t>(bit_depth) + 7) / 8;
    const unsigned mask = (1u << bit_depth) - 1;
    // Rows the packed data does not wholly cover are left alone and keep the zeros the caller
    // allocated.
    for (size_t y = 0; y < height && (y + 1) * stride <= packed_size; ++y)
    {
        const uint8_t *row = packed + y * stride;
        uint8_t *out = decoder->pixels + y * width;
        for (size_t x = 0; x < width; ++x)
        {
            const size_t bit = x * static_cast<size_t>(bit_depth);
            // The leftmost pixel sits in the high bits. With 2-bit indexes, x = 1 gives bit 2 and
            // shift 4, so bits 5 and 4 are read. Depths of 1, 2 and 4 divide 8, so no index
            // crosses a byte.
            const unsigned shift = 8 - static_cast<unsigned>(bit_depth) - (bit & 7);
            out[x] = static_cast<uint8_t>((row[bit >> 3] >> shift) & mask);
        }
    }
}

// Returns 1 with width, height, pixels and size set, or 0 on failure. A failure can leave buffers
// in the decoder, so the caller frees it either way. The context must already have its input
// buffer.
int DecodePNGImage(png_decoder_t *decoder)
{
    spng_ihdr ihdr{};
    int err = spng_get_ihdr(decoder->ctx, &ihdr);
    if (err != 0)
    {
        fprintf(stderr, "DecodePNGImage: %s\n", spng_strerror(err));
        return 0;
    }
    if (ihdr.width < 1 || ihdr.height < 1)
    {
        return 0;
    }
    // Checked before anything is allocated by these sizes; the product is taken in 64 bits so that
    // it cannot wrap.
    if (ihdr.width > PNG_MAX_SIDE || ihdr.height > PNG_MAX_SIDE ||
        static_cast<uint64_t>(ihdr.width) * ihdr.height > PNG_MAX_PIXELS)
    {
        fprintf(stderr, "DecodePNGImage: picture of %ux%u pixels is too large\n", ihdr.width,
                ihdr.height);
        return 0;
    }

    int format;
    int channels = 1;
    switch (ihdr.color_type)
    {
    case PNG_GREY:
    case PNG_TRUECOLOUR:
        // Grey is expanded to RGB, so that it goes through the same quantiser as true colour.
        format = SPNG_FMT_RGB8;
        channels = 3;
        break;
    case PNG_GREY_ALPHA:
    case PNG_TRUECOLOUR_ALPHA:
        format = SPNG_FMT_RGBA8;
        channels = 4;
        break;
    case PNG_INDEXED:
        // Keeps the file's own indexes, still packed when they are under 8 bits.
        format = SPNG_FMT_PNG;
        break;
    default:
        return 0;
    }

    decoder->width = static_cast<int32_t>(ihdr.width);
    decoder->height = static_cast<int32_t>(ihdr.height);

    if (ihdr.color_type == PNG_INDEXED)
    {
        spng_trns trns{};
        // A picture without this chunk is normal and has no see-through index; other errors refuse
        // the picture.
        err = spng_get_trns(decoder->ctx, &trns);
        if (err == 0)
        {
            const uint32_t entries = std::min<uint32_t>(trns.n_type3_entries, 256);
            for (uint32_t i = 0; i < entries; ++i)
            {
                // Only one index can be see-through: the first whose alpha is not 255, even if it
                // is partly opaque. Later ones are drawn solid.
                if (trns.type3_alpha[i] != 255)
                {
                    decoder->transparent = static_cast<int32_t>(i);
                    break;
                }
            }
        }
        else if (err != SPNG_ECHUNKAVAIL)
        {
            fprintf(stderr, "DecodePNGImage: %s\n", spng_strerror(err));
            return 0;
        }
    }

    size_t decoded_size = 0;
    err = spng_decoded_image_size(decoder->ctx, format, &decoded_size);
    if (err != 0)
    {
        fprintf(stderr, "DecodePNGImage: %s\n", spng_strerror(err));
        return 0;
    }
    // Zeroed: libspng merges the passes of interlaced pictures of under 8
    // bits per pixel into the buffer bit by bit.
    uint8_t *decoded = static_cast<uint8_t *>(calloc(decoded_size, 1));
    if (decoded == nullptr)
    {
        fprintf(stderr, "DecodePNGImage: no memory for %zu bytes\n", decoded_size);
        return 0;
    }
    err = spng_decode_image(decoder->ctx, decoded, decoded_size, format, 0);
    if (err != 0)
    {
        fprintf(stderr, "DecodePNGImage: %s\n", spng_strerror(err));
        free(decoded);
        return 0;
    }

    const size_t count = static_cast<size_t>(decoder->width) * static_cast<size_t>(decoder->height);
    uint8_t palette[PALETTE_BYTES];
    if (!LoadGamePalette(palette))
    {
        free(decoded);
        return 0;
    }

    if (ihdr.color_type == PNG_INDEXED)
    {
        spng_plte plte{};
        err = spng_get_plte(decoder->ctx, &plte);
        if (err != 0)
        {
            fprintf(stderr, "DecodePNGImage: %s\n", spng_strerror(err));
            free(decoded);
            return 0;
        }
        if (ihdr.bit_depth < 8)
        {
            decoder->pixels = static_cast<uint8_t *>(calloc(count, 1));
            if (decoder->pixels == nullptr)
            {
                free(decoded);
                return 0;
            }
            UnpackIndexes(decoded, decoded_size, ihdr.bit_depth, decoder);
            free(decoded);
        }
        else if (decoded_size >= count)
        {
            // The decoded buffer itself becomes the pixels and now belongs to the decoder, so it
            // is not freed here.
            decoder->pixels = decoded;
        }
        else
        {
            free(decoded);
            return 0;
        }
        decoder->size = count;

        // Indexes past the picture's own palette keep their number.
        uint8_t table[256];
        bool identity = true;
        for (uint32_t i = 0; i < 256; ++i)
        {
            table[i] = static_cast<uint8_t>(i);
            if (i < plte.n_entries)
            {
                table[i] = static_cast<uint8_t>(V_GetPaletteIndex(
                    palette, plte.entries[i].red, plte.entries[i].green, plte.entries[i].blue));
                identity = identity && table[i] == i;
            }
        }
        // The table is kept beside the pixels, not applied to them: WalkColumn must compare the
        // picture's own indexes with the see-through one, and two of them may map to the same game
        // colour. A table that changes nothing is not stored.
        if (!identity)
        {
            decoder->remap = static_cast<uint8_t *>(malloc(256));
            if (decoder->remap == nullptr)
            {
                return 0;
            }
            std::memcpy(decoder->remap, table, 256);
        }
        return 1;
    }

    // The quantiser reads channels bytes for each pixel, so a shorter decoded buffer is refused by
    // way of the null pointer.
    decoder->pixels = decoded_size >= count * static_cast<size_t>(channels)
                          ? static_cast<uint8_t *>(malloc(count))
                          : nullptr;
    if (decoder->pixels == nullptr)
    {
        free(decoded);
        return 0;
    }
    QuantiseTrueColour(decoder, decoded, channels, palette);
    free(decoded);
    decoder->size = count;
    return 1;
}

// Clears each pointer after freeing it, so nothing is freed twice. Chunk data obtained from the
// context dies with it.
void FreePNGDecoder(png_decoder_t *decoder)
{
    spng_ctx_free(decoder->ctx);
    decoder->ctx = nullptr;
    free(decoder->pixels);
    decoder->pixels = nullptr;
    free(decoder->remap);
    decoder->remap = nullptr;
}

// ---- Picture building ----

// Walks column x top to bottom and reports its posts: post(top delta, first
// row, length) and marker() for the empty post that every 254 rows switches
// the deltas to counting from the previous post's top.
template <typename Sink>
static void WalkColumn(const png_decoder_t *decoder, int x, Sink &sink)
{
    const int width = decoder->width;
    int c = 0;
    bool relative = false;
    int open_row = -1;
    int open_delta = 0;
    for (int y = 0; y < decoder->height; ++y)
    {
        // Post lengths and deltas are single bytes and 255 ends a column, so counting stops at
        // 254. A solid column of 300 rows gives a post of 254 rows, a marker, then a post with
        // delta 0 and 46 rows.
        if (c == 254)
        {
            if (open_row >= 0)
            {
                sink.post(open_delta, open_row, y - open_row);
                open_row = -1;
            }
            sink.marker();
            c = 0;
            relative = true;
        }
        const uint8_t pixel = decoder->pixels[static_cast<size_t>(y) * width + x];
        const bool opaque = !(decoder->transparent >= 0 && pixel == decoder->transparent);
        if (opaque)
        {
            if (open_row < 0)
            {
                open_row = y;
                // The delta is taken before the reset. Once relative, c counts from this post's
                // top: posts starting at rows 260 and 270 after a marker at row 254 get deltas 6
                // and 10.
                open_delta = c;
                if (relative)
                {
                    c = 0;
                }
            }
        }
        else if (open_row >= 0)
        {
            sink.post(open_delta, open_row, y - open_row);
            open_row = -1;
        }
        ++c;
    }
    // A post that reaches the bottom edge has no see-through pixel to close it.
    if (open_row >= 0)
    {
        sink.post(open_delta, open_row, decoder->height - open_row);
    }
}

// The measuring sink. It must count exactly what column_writer_t writes: a post is its pixels plus
// delta, length and two padding bytes, a marker is 4 bytes.
struct column_size_t
{
    size_t bytes = 0;
    void post(int, int, int length) { bytes += static_cast<size_t>(length) + 4; }
    void marker() { bytes += 4; }
};

// The writing sink. It checks no bounds: out must have the room that column_size_t measured for
// the same column, and ends up just past the last byte written.
struct column_writer_t
{
    const png_decoder_t *decoder;
    int x;
    uint8_t *out;

    void post(int delta, int row, int length)
    {
        const size_t width = static_cast<size_t>(decoder->width);
        const uint8_t *pixels = decoder->pixels + x;
        *out++ = static_cast<uint8_t>(delta);
        *out++ = static_cast<uint8_t>(length);
        *out++ = pixels[static_cast<size_t>(row) * width];
        for (int i = 0; i < length; ++i)
        {
            // The remap is applied only here, after the posts have been split by the original
            // indexes.
            const uint8_t p = pixels[static_cast<size_t>(row + i) * width];
            *out++ = decoder->remap != nullptr ? decoder->remap[p] : p;
        }
        *out++ = pixels[static_cast<size_t>(row + length - 1) * width];
    }
    void marker()
    {
        *out++ = 254;
        *out++ = 0;
        *out++ = 0;
        *out++ = 0;
    }
};

// Negative values keep their two's complement bytes: -5 is stored as FB FF.
static void PutLE16(uint8_t *p, int32_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

static void PutLE32(uint8_t *p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
    p[3] = static_cast<uint8_t>(value >> 24);
}

// Grab offsets are 32 bits in the chunk but 16 in the picture; 40000 becomes 32767 instead of
// wrapping to a negative number.
static int32_t ClampInt16(int32_t value)
{
    return std::clamp<int32_t>(value, -32768, 32767);
}

// PNG stores numbers high byte first. The bytes are joined unsigned, so a set top bit is not
// shifted into a signed value; FF FF FF F6 reads as -10.
static int32_t ReadBE32(const uint8_t *p)
{
    return static_cast<int32_t>((static_cast<uint32_t>(p[0]) << 24) |
                                (static_cast<uint32_t>(p[1]) << 16) |
                                (static_cast<uint32_t>(p[2]) << 8) | p[3]);
}

// Offsets from the first "grAb" chunk of 8 bytes, if any.
static void ReadGrabOffsets(spng_ctx *ctx, int32_t *left, int32_t *top)
{
    *left = 0;
    *top = 0;
    uint32_t count = 0;
    // Asked twice: the first call only gives the count, the second fills an array of that size. If
    // either fails the offsets stay 0.
    if (spng_get_unknown_chunks(ctx, nullptr, &count) != 0 || count == 0)
    {
        return;
    }
    std::vector<spng_unknown_chunk> chunks(count);
    if (spng_get_unknown_chunks(ctx, chunks.data(), &count) != 0)
    {
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        const spng_unknown_chunk &chunk = chunks[i];
        if (std::memcmp(chunk.type, "grAb", 4) == 0 && chunk.length == 8 && chunk.data != nullptr)
        {
            const uint8_t *bytes = static_cast<const uint8_t *>(chunk.data);
            *left = ClampInt16(ReadBE32(bytes));
            *top = ClampInt16(ReadBE32(bytes + 4));
            return;
        }
    }
}

// Returns a zone block of out_size bytes, or null with out_size 0 when the data is no PNG or
// cannot be converted.
void *V_PNGToPatch(const uint8_t *data, int length, int32_t tag, void **owner,
                   int32_t *out_size)
{
    *out_size = 0;
    // The length is tested first, since the signature comparison reads 8 bytes.
    if (data == nullptr || length <= 7 || std::memcmp(data, png_signature, 8) != 0)
    {
        return nullptr;
    }

    png_decoder_t decoder;
    decoder.ctx = spng_ctx_new(0);
    if (decoder.ctx == nullptr)
    {
        return nullptr;
    }
    // Chunks with a wrong checksum are used all the same, so a picture is not refused for that
    // alone.
    spng_set_crc_action(decoder.ctx, SPNG_CRC_USE, SPNG_CRC_USE);
    spng_set_chunk_limits(decoder.ctx, PNG_CHUNK_LIMIT, PNG_CHUNK_LIMIT);
    // Without this libspng drops the chunks it does not know, and ReadGrabOffsets would find none.
    spng_set_option(decoder.ctx, SPNG_KEEP_UNKNOWN_CHUNKS, 1);
    // libspng reads from data in place, so the caller's buffer must stay until the decoder is
    // freed.
    spng_set_png_buffer(decoder.ctx, data, static_cast<size_t>(length));

    if (!DecodePNGImage(&decoder))
    {
        FreePNGDecoder(&decoder);
        return nullptr;
    }

    int32_t left = 0;
    int32_t top = 0;
    ReadGrabOffsets(decoder.ctx, &left, &top);

    const int width = decoder.width;
    std::vector<size_t> column_bytes(static_cast<size_t>(width));
    size_t size = PATCH_BYTES_HEADER + 4 * static_cast<size_t>(width);
    for (int x = 0; x < width; ++x)
    {
        column_size_t counter;
        WalkColumn(&decoder, x, counter);
        // One more byte for the 0xFF that ends each column. The solid 300-row column takes 258 + 4
        // + 50 + 1 = 313 bytes.
        column_bytes[static_cast<size_t>(x)] = counter.bytes + 1;
        size += counter.bytes + 1;
    }
    // out_size is a signed 32-bit number, so a larger picture is refused before allocation.
    if (size > static_cast<size_t>(INT32_MAX))
    {
        fprintf(stderr, "V_PNGToPatch: picture would take %zu bytes\n", size);
        FreePNGDecoder(&decoder);
        return nullptr;
    }

    uint8_t *patch = static_cast<uint8_t *>(Z_Malloc(size, tag, owner));
    PutLE16(patch + 0, width);
    PutLE16(patch + 2, decoder.height);
    PutLE16(patch + 4, left);
    PutLE16(patch + 6, top);
    size_t offset = PATCH_BYTES_HEADER + 4 * static_cast<size_t>(width);
    for (int x = 0; x < width; ++x)
    {
        // Offsets count from the start of the picture: with 64 columns the first lies at 8 + 4 *
        // 64 = 264.
        PutLE32(patch + PATCH_BYTES_HEADER + 4 * static_cast<size_t>(x),
                static_cast<uint32_t>(offset));
        column_writer_t writer{&decoder, x, patch + offset};
        WalkColumn(&decoder, x, writer);
        *writer.out = 0xFF;
        // Steps by the measured size, which is where the writer stopped plus the end byte.
        offset += column_bytes[static_cast<size_t>(x)];
    }

    FreePNGDecoder(&decoder);
    *out_size = static_cast<int32_t>(size);
    return patch;
}
