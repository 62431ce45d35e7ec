// PNG graphics lumps: pictures of every colour type and bit depth (plain and
// interlaced) become the same column-post pictures as the test picture
// writer makes from the same pixels; palette remapping, transparency, the
// offsets chunk, CRC tolerance, and the refusal of truncated, oversized and
// otherwise undecodable data. PNG files are written here by hand with zlib.

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "test_args.h"
#include "i_pal.h"
#include "m_argv.h"
#include "process.h"
#include "v_png.h"
#include "v_video.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{


// ---- A small PNG writer ----

void AppendBE32(std::string &out, uint32_t v)
{
    out.push_back(static_cast<char>(v >> 24));
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

std::string Chunk(const std::string &type, const std::string &data)
{
    std::string out;
    AppendBE32(out, static_cast<uint32_t>(data.size()));
    const std::string body = type + data;
    out += body;
    AppendBE32(out, static_cast<uint32_t>(
                        crc32(0, reinterpret_cast<const Bytef *>(body.data()),
                              static_cast<uInt>(body.size()))));
    return out;
}

std::string BE32(int32_t v)
{
    std::string out;
    AppendBE32(out, static_cast<uint32_t>(v));
    return out;
}

struct png_t
{
    png_t(uint32_t w, uint32_t h, int depth, int type)
        : width(w), height(h), bit_depth(depth), colour_type(type)
    {
    }

    uint32_t width;
    uint32_t height;
    int bit_depth;
    int colour_type;
    bool interlaced = false;
    std::vector<uint16_t> samples;  // width * height * channels, row-major
    std::string plte;               // RGB triples
    std::string trns;
    std::vector<std::pair<std::string, std::string>> extra;  // chunks before IDAT
};

int Channels(int colour_type)
{
    switch (colour_type)
    {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

// One filtered scanline (filter 0) of the pixels at columns x0, x0 + step ...
void AppendRow(std::string &out, const png_t &png, uint32_t y, uint32_t x0, uint32_t step)
{
    const int channels = Channels(png.colour_type);
    out.push_back('\0');
    unsigned bits = 0;
    unsigned acc = 0;
    for (uint32_t x = x0; x < png.width; x += step)
    {
        for (int c = 0; c < channels; ++c)
        {
            const uint16_t s = png.samples[(static_cast<size_t>(y) * png.width + x) * channels + c];
            if (png.bit_depth == 16)
            {
                out.push_back(static_cast<char>(s >> 8));
                out.push_back(static_cast<char>(s));
            }
            else if (png.bit_depth == 8)
            {
                out.push_back(static_cast<char>(s));
            }
            else
            {
                acc = (acc << png.bit_depth) | s;
                bits += static_cast<unsigned>(png.bit_depth);
                if (bits == 8)
                {
                    out.push_back(static_cast<char>(acc));
                    acc = 0;
                    bits = 0;
                }
            }
        }
    }
    if (bits > 0)
    {
        out.push_back(static_cast<char>(acc << (8 - bits)));
    }
}

std::string Deflate(const std::string &raw)
{
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef *>(out.data()), &size,
             reinterpret_cast<const Bytef *>(raw.data()), static_cast<uLong>(raw.size()));
    out.resize(size);
    return out;
}

std::string EncodePNG(const png_t &png)
{
    std::string ihdr;
    AppendBE32(ihdr, png.width);
    AppendBE32(ihdr, png.height);
    ihdr.push_back(static_cast<char>(png.bit_depth));
    ihdr.push_back(static_cast<char>(png.colour_type));
    ihdr.push_back('\0');
    ihdr.push_back('\0');
    ihdr.push_back(png.interlaced ? '\1' : '\0');

    std::string raw;
    if (!png.interlaced)
    {
        for (uint32_t y = 0; y < png.height; ++y)
        {
            AppendRow(raw, png, y, 0, 1);
        }
    }
    else
    {
        // Adam7: seven passes over sub-grids, each scanline filtered alone.
        const uint32_t passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                       {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto &p : passes)
        {
            if (p[0] >= png.width)
            {
                continue;
            }
            for (uint32_t y = p[1]; y < png.height; y += p[3])
            {
                AppendRow(raw, png, y, p[0], p[2]);
            }
        }
    }

    std::string out("\x89PNG\r\n\x1a\n", 8);
    out += Chunk("IHDR", ihdr);
    for (const auto &[type, data] : png.extra)
    {
        out += Chunk(type, data);
    }
    if (!png.plte.empty())
    {
        out += Chunk("PLTE", png.plte);
    }
    if (!png.trns.empty())
    {
        out += Chunk("tRNS", png.trns);
    }
    out += Chunk("IDAT", Deflate(raw));
    out += Chunk("IEND", "");
    return out;
}

// Indexed picture of the given depth whose palette is the first entries of
// the game palette, so no remapping happens.
png_t Indexed(uint32_t width, uint32_t height, int depth, const std::vector<uint8_t> &pixels)
{
    png_t png{width, height, depth, 3};
    png.samples.assign(pixels.begin(), pixels.end());
    png.plte = MakeBasePalette().substr(0, 3 * (size_t{1} << depth));
    return png;
}

std::vector<uint8_t> Pattern(uint32_t width, uint32_t height, int depth)
{
    std::vector<uint8_t> pixels;
    const unsigned mask = (1u << depth) - 1;
    for (uint32_t y = 0; y < height; ++y)
    {
        for (uint32_t x = 0; x < width; ++x)
        {
            pixels.push_back(static_cast<uint8_t>(((x * 5 + y * 3) / 2 + (y > 100 ? x : 0)) & mask));
        }
    }
    return pixels;
}

// Position of the first byte where two pictures differ, -1 when equal
// (keeps failure output short for large pictures).
long FirstDifference(const std::string &a, const std::string &b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
    {
        if (a[i] != b[i])
        {
            return static_cast<long>(i);
        }
    }
    return a.size() == b.size() ? -1 : static_cast<long>(n);
}

class PngTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        static bool zone_ready = false;
        if (!zone_ready)
        {
            Z_Init();
            zone_ready = true;
        }
        W_Shutdown();
        LoadWad(WadWriter().Add("PLAYPAL", MakePlaypal()));
    }

    void TearDown() override
    {
        W_Shutdown();
        W_SetPNGConverter(nullptr);
    }

    void LoadWad(const WadWriter &wad)
    {
        W_Shutdown();
        const std::string path = dir.file("test" + std::to_string(++wads) + ".wad");
        wad.Write(path);
        ASSERT_NE(W_AddFile(path.c_str()), nullptr);
        W_GenerateHashTable();
    }

    // The picture V_PNGToPatch makes, as bytes; empty when it fails.
    std::string Convert(const std::string &png)
    {
        int32_t size = -1;
        void *patch = V_PNGToPatch(reinterpret_cast<const uint8_t *>(png.data()),
                                   static_cast<int>(png.size()), PU_STATIC, nullptr, &size);
        if (patch == nullptr)
        {
            EXPECT_EQ(size, 0);
            return {};
        }
        std::string bytes(static_cast<const char *>(patch), static_cast<size_t>(size));
        Z_Free(patch);
        return bytes;
    }

    // Converts data expected to fail; returns what was written to stderr.
    std::string Refused(const std::string &png)
    {
        ::testing::internal::CaptureStderr();
        const std::string patch = Convert(png);
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(patch.empty());
        return err;
    }

    TempDir dir;
    int wads = 0;
};

// ---- Indexed pictures ----

TEST_F(PngTest, IndexedPicturesOfEveryDepthMatchThePictureWriter)
{
    // Widths that leave partial bytes at the end of packed rows, a column
    // taller than 254 rows, and transparency through tRNS.
    for (int depth : {1, 2, 4, 8})
    {
        for (bool interlaced : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "depth " << depth << " interlaced " << interlaced);
            const uint32_t width = 13;
            const uint32_t height = 300;
            const std::vector<uint8_t> pixels = Pattern(width, height, depth);
            png_t png = Indexed(width, height, depth, pixels);
            png.interlaced = interlaced;
            png.trns = std::string("\x00", 1);  // index 0 transparent
            const std::string patch = Convert(EncodePNG(png));
            EXPECT_EQ(FirstDifference(patch, MakePatch(width, height, pixels, 0)), -1);
        }
    }
}

TEST_F(PngTest, ColumnLayout)
{
    // 1 x 1 opaque: header 8, one column offset, one post of 5, the end byte.
    const std::string one = Convert(EncodePNG(Indexed(1, 1, 8, {42})));
    EXPECT_EQ(one, std::string("\x01\x00\x01\x00\x00\x00\x00\x00\x0c\x00\x00\x00"
                               "\x00\x01\x2a\x2a\x2a\xff",
                               18));

    // 300 rows: every row opaque / only row 280 opaque / none opaque.
    std::vector<uint8_t> pixels(3 * 300, 7);
    for (uint32_t y = 0; y < 300; ++y)
    {
        pixels[y * 3 + 1] = y == 280 ? 9 : 0;
        pixels[y * 3 + 2] = 0;
    }
    png_t png = Indexed(3, 300, 8, pixels);
    png.trns = std::string("\x00", 1);
    const std::string patch = Convert(EncodePNG(png));
    ASSERT_FALSE(patch.empty());
    auto column = [&](int x) {
        int32_t offset;
        std::memcpy(&offset, patch.data() + 8 + 4 * x, 4);
        return std::string_view(patch).substr(static_cast<size_t>(offset));
    };
    const std::string_view full = column(0);
    EXPECT_EQ(full.substr(0, 2), std::string_view("\x00\xfe", 2));
    EXPECT_EQ(full.substr(258, 4), std::string_view("\xfe\x00\x00\x00", 4));
    EXPECT_EQ(full.substr(262, 2), std::string_view("\x00\x2e", 2));
    EXPECT_EQ(full.substr(262 + 50, 1), "\xff");
    EXPECT_EQ(column(1).substr(0, 10), std::string_view("\xfe\x00\x00\x00\x1a\x01\x09\x09\x09\xff", 10));
    // A tall column gets its marker even when it has no pixels at all.
    EXPECT_EQ(column(2).substr(0, 5), std::string_view("\xfe\x00\x00\x00\xff", 5));
}

TEST_F(PngTest, PaletteRemappingAndTransparentIndexes)
{
    // The picture's palette lists the game's colours in reverse: index i is
    // game colour 255 - i. Pads keep the picture's own indexes.
    const std::string game = MakeBasePalette();
    std::string reversed;
    for (int i = 255; i >= 0; --i)
    {
        reversed += game.substr(static_cast<size_t>(i) * 3, 3);
    }
    png_t png = Indexed(2, 1, 8, {3, 250});
    png.plte = reversed;
    const std::string patch = Convert(EncodePNG(png));
    EXPECT_EQ(patch.substr(16), std::string("\x00\x01\x03\xfc\x03\xff\x00\x01\xfa\x05\xfa\xff", 12));

    // A short palette: indexes past its end keep their number.
    png = Indexed(2, 1, 8, {1, 9});
    png.plte = game.substr(3 * 200, 3) + game.substr(3 * 100, 3);
    EXPECT_EQ(Convert(EncodePNG(png)).substr(16),
              std::string("\x00\x01\x01\x64\x01\xff\x00\x01\x09\x09\x09\xff", 12));

    // The first index whose tRNS alpha is not 255 is transparent; later
    // ones are drawn.
    png = Indexed(8, 1, 8, {0, 1, 2, 3, 4, 5, 6, 7});
    png.trns = std::string("\xff\xff\xff\xff\xff\x00\x00", 7);
    const std::string keyed = Convert(EncodePNG(png));
    int32_t offset5;
    int32_t offset6;
    std::memcpy(&offset5, keyed.data() + 8 + 4 * 5, 4);
    std::memcpy(&offset6, keyed.data() + 8 + 4 * 6, 4);
    EXPECT_EQ(static_cast<uint8_t>(keyed[static_cast<size_t>(offset5)]), 0xFF);
    EXPECT_EQ(keyed.substr(static_cast<size_t>(offset6), 6), std::string("\x00\x01\x06\x06\x06\xff", 6));
}

// ---- True-colour pictures ----

TEST_F(PngTest, TrueColourPicturesAreMatchedToThePalette)
{
    // Game colours 20 and 200 fall into different bins on every channel, so
    // the cell colours are exact and each pixel finds its own entry.
    const std::string game = MakeBasePalette();
    auto colour = [&](int i, int c) { return static_cast<uint8_t>(game[static_cast<size_t>(i) * 3 + c]); };
    const std::vector<uint8_t> expect = {20, 200, 200, 20, 20, 20};

    struct
    {
        const char *name;
        int colour_type;
        int depth;
    } kinds[] = {{"RGB 8", 2, 8}, {"RGB 16", 2, 16}, {"RGBA 8", 6, 8}, {"RGBA 16", 6, 16}};
    for (const auto &k : kinds)
    {
        SCOPED_TRACE(k.name);
        png_t png{3, 2, k.depth, k.colour_type};
        for (uint8_t index : expect)
        {
            for (int c = 0; c < 3; ++c)
            {
                png.samples.push_back(k.depth == 16 ? colour(index, c) * 257 : colour(index, c));
            }
            if (k.colour_type == 6)
            {
                png.samples.push_back(k.depth == 16 ? 65535 : 255);
            }
        }
        EXPECT_EQ(Convert(EncodePNG(png)), MakePatch(3, 2, expect));
    }

    // Greyscale, and a colour key that does not make anything transparent.
    png_t grey{2, 1, 8, 0};
    grey.samples = {0, 255};
    grey.trns = std::string("\x00\x00", 2);
    EXPECT_EQ(Convert(EncodePNG(grey)), MakePatch(2, 1, {0, 255}));
    png_t keyed{2, 1, 8, 2};
    keyed.samples = {colour(20, 0), colour(20, 1), colour(20, 2), colour(200, 0), colour(200, 1), colour(200, 2)};
    keyed.trns = {'\0', static_cast<char>(colour(20, 0)), '\0', static_cast<char>(colour(20, 1)),
                  '\0', static_cast<char>(colour(20, 2))};
    EXPECT_EQ(Convert(EncodePNG(keyed)), MakePatch(2, 1, {20, 200}));
}

TEST_F(PngTest, AlphaBelowOpaqueIsTransparent)
{
    // Every pixel at alpha 254: nothing but empty columns.
    png_t faint{4, 3, 8, 6};
    for (int i = 0; i < 12; ++i)
    {
        faint.samples.insert(faint.samples.end(), {200, 10, 10, 254});
    }
    const std::string patch = Convert(EncodePNG(faint));
    std::string empty_columns;
    AppendInt16(empty_columns, 4);
    AppendInt16(empty_columns, 3);
    AppendInt16(empty_columns, 0);
    AppendInt16(empty_columns, 0);
    for (int x = 0; x < 4; ++x)
    {
        AppendInt32(empty_columns, 24 + x);
    }
    empty_columns += std::string(4, '\xff');
    EXPECT_EQ(patch, empty_columns);

    // Grey with alpha: the see-through pixels become gaps between posts.
    png_t holes{1, 3, 8, 4};
    holes.samples = {255, 255, 0, 0, 255, 255};
    EXPECT_EQ(Convert(EncodePNG(holes)), MakePatch(1, 3, {255, 1, 255}, 1));
}

// ---- Offsets, checksums and bad data ----

TEST_F(PngTest, OffsetsChunk)
{
    struct
    {
        const char *name;
        std::string data;
        int left, top;
    } cases[] = {
        {"plain", BE32(-5) + BE32(7), -5, 7},
        {"clamped", BE32(100000) + BE32(-100000), 32767, -32768},
        {"12 bytes: ignored", BE32(3) + BE32(4) + BE32(5), 0, 0},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        png_t png = Indexed(1, 1, 8, {1});
        png.extra = {{"grAb", c.data}};
        const std::string patch = Convert(EncodePNG(png));
        ASSERT_GE(patch.size(), 8u);
        int16_t left;
        int16_t top;
        std::memcpy(&left, patch.data() + 4, 2);
        std::memcpy(&top, patch.data() + 6, 2);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(top, c.top);
    }
}

TEST_F(PngTest, ChecksumErrorsAreIgnored)
{
    png_t png = Indexed(5, 4, 4, Pattern(5, 4, 4));
    png.extra = {{"grAb", BE32(2) + BE32(3)}};
    const std::string good = EncodePNG(png);
    const std::string expect = Convert(good);
    ASSERT_FALSE(expect.empty());

    // The CRCs of IHDR (critical), grAb (ancillary) and IDAT (critical).
    for (const char *type : {"IHDR", "grAb", "IDAT"})
    {
        SCOPED_TRACE(type);
        std::string bad = good;
        const size_t at = bad.find(type);
        uint32_t length = 0;
        for (int i = 0; i < 4; ++i)
        {
            length = (length << 8) | static_cast<uint8_t>(bad[at - 4 + static_cast<size_t>(i)]);
        }
        bad[at + 4 + length] ^= 0x5A;
        EXPECT_EQ(Convert(bad), expect);
    }
}

TEST_F(PngTest, BadDataIsRefused)
{
    const std::string good = EncodePNG(Indexed(16, 16, 8, Pattern(16, 16, 8)));

    // Not a PNG at all: refused silently.
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(Convert(good.substr(0, 7)).empty());
    EXPECT_TRUE(Convert("\x89PNG\r\n\x1a\x0b plus more bytes").empty());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    // Cut anywhere inside: refused with a message.
    for (size_t cut : {size_t{20}, size_t{40}, good.size() / 2, good.size() - 13})
    {
        SCOPED_TRACE(cut);
        EXPECT_NE(Refused(good.substr(0, cut)), "");
    }

    // Sizes the picture format cannot hold or that would need gigabytes:
    // refused before anything that large is allocated.
    for (auto [w, h] : {std::pair<uint32_t, uint32_t>{40000, 1}, {1, 32768}, {5000, 5000},
                        {100000, 100000}, {0x7FFFFFFF, 0x7FFFFFFF}})
    {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        png_t huge{w, h, 8, 3};
        huge.plte = MakeBasePalette();
        std::string ihdr;
        AppendBE32(ihdr, w);
        AppendBE32(ihdr, h);
        ihdr += std::string("\x08\x03\x00\x00\x00", 5);
        const std::string file = std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) +
                                 Chunk("PLTE", huge.plte) + Chunk("IDAT", Deflate("\0\0\0\0")) +
                                 Chunk("IEND", "");
        EXPECT_NE(Refused(file).find("too large"), std::string::npos);
    }

    // Bit depths that do not belong to the colour type, and an indexed
    // picture without a palette.
    png_t wrong = Indexed(4, 4, 8, Pattern(4, 4, 8));
    wrong.colour_type = 2;
    wrong.bit_depth = 4;
    wrong.samples.resize(48, 1);
    wrong.plte.clear();
    EXPECT_NE(Refused(EncodePNG(wrong)), "");
    png_t no_palette = Indexed(4, 4, 8, Pattern(4, 4, 8));
    no_palette.plte.clear();
    EXPECT_NE(Refused(EncodePNG(no_palette)), "");
}

// ---- Through the lump cache ----

TEST_F(PngTest, PngLumpsAreCachedAsPictures)
{
    png_t png = Indexed(3, 2, 8, {1, 2, 3, 4, 5, 6});
    png.extra = {{"grAb", BE32(1) + BE32(2)}};
    LoadWad(WadWriter().Add("PLAYPAL", MakePlaypal()).Add("PNGPIC", EncodePNG(png)));
    W_SetPNGConverter(V_PNGToPatch);

    patch_t *patch = V_CachePatchName("PNGPIC", PU_STATIC);
    const lumpindex_t lump = W_GetNumForName("PNGPIC");
    const std::string expect = MakePatch(3, 2, {1, 2, 3, 4, 5, 6}, -1, 1, 2);
    EXPECT_EQ(lumpinfo[lump]->png_size, static_cast<int32_t>(expect.size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(patch), expect.size()), expect);
    EXPECT_EQ(W_CacheLumpNum(lump, PU_CACHE), patch);
}

TEST_F(PngTest, OddGamePalettesDoNotBreakTheConversion)
{
    const std::string picture = EncodePNG(Indexed(2, 2, 8, {1, 2, 3, 4}));

    // A palette lump too short for 256 colours.
    LoadWad(WadWriter().Add("PLAYPAL", std::string(100, '\0')));
    EXPECT_NE(Refused(picture), "");

    // A palette lump stored as PNG itself: converting it must not start
    // another conversion of the palette inside the first, without end.
    LoadWad(WadWriter().Add("PLAYPAL", EncodePNG(Indexed(32, 32, 8, Pattern(32, 32, 8)))));
    W_SetPNGConverter(V_PNGToPatch);
    const lumpindex_t lump = W_GetNumForName("PLAYPAL");
    const void *data = W_CacheLumpNum(lump, PU_STATIC);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(lumpinfo[lump]->png_size, 0);
    EXPECT_EQ(std::memcmp(data, "\x89PNG", 4), 0);
}

}  // namespace
