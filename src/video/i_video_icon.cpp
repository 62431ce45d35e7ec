// The built-in window icons: each engine's name in block letters on a
// transparent 128 x 128 background, generated at compile time from a small
// letter bitmap. Pixels hold red in the top byte and alpha in the lowest.
// Depends on: nothing.

#include <cstdint>

#include "i_video.h"

namespace
{

constexpr int ICON_SIZE = 128;
constexpr int GLYPH_W = 5;
constexpr int GLYPH_H = 7;

// Rows of the letters, top first; bit 4 is the leftmost column.
struct glyph_t
{
    char letter;
    uint8_t rows[GLYPH_H];
};

constexpr glyph_t glyphs[] = {
    {'A', {0x0e, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11}},
    {'E', {0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x1f}},
    {'I', {0x0e, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0e}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1f}},
    {'M', {0x11, 0x1b, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'R', {0x1e, 0x11, 0x11, 0x1e, 0x14, 0x12, 0x11}},
    {'Z', {0x1f, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1f}},
};

constexpr const glyph_t *FindGlyph(char letter)
{
    for (const glyph_t &glyph : glyphs)
    {
        if (glyph.letter == letter)
        {
            return &glyph;
        }
    }
    return nullptr;
}

struct icon_t
{
    uint32_t pixels[ICON_SIZE * ICON_SIZE];
};

constexpr uint32_t Pack(int r, int g, int b, int a)
{
    return (static_cast<uint32_t>(r) << 24) | (static_cast<uint32_t>(g) << 16) |
           (static_cast<uint32_t>(b) << 8) | static_cast<uint32_t>(a);
}

// Letters scaled up by scale, centred, with a one-pixel dark outline so they
// read on light and dark panels alike; the face brightens towards the top.
constexpr icon_t MakeIcon(const char *word, int scale, int r, int g, int b)
{
    icon_t icon{};
    int letters = 0;
    while (word[letters] != '\0')
    {
        ++letters;
    }
    const int cols = letters * (GLYPH_W + 1) - 1;
    const int left = (ICON_SIZE - cols * scale) / 2;
    const int top = (ICON_SIZE - GLYPH_H * scale) / 2;

    bool face[ICON_SIZE * ICON_SIZE]{};
    for (int i = 0; i < letters; ++i)
    {
        const glyph_t *glyph = FindGlyph(word[i]);
        for (int row = 0; row < GLYPH_H; ++row)
        {
            for (int col = 0; col < GLYPH_W; ++col)
            {
                if (((glyph->rows[row] >> (GLYPH_W - 1 - col)) & 1) == 0)
                {
                    continue;
                }
                const int x0 = left + (i * (GLYPH_W + 1) + col) * scale;
                const int y0 = top + row * scale;
                for (int y = y0; y < y0 + scale; ++y)
                {
                    for (int x = x0; x < x0 + scale; ++x)
                    {
                        face[y * ICON_SIZE + x] = true;
                    }
                }
            }
        }
    }

    for (int y = 0; y < ICON_SIZE; ++y)
    {
        for (int x = 0; x < ICON_SIZE; ++x)
        {
            const int index = y * ICON_SIZE + x;
            if (face[index])
            {
                // Up to a third brighter at the top of the letters.
                const int lift = (GLYPH_H * scale - (y - top)) * 85 / (GLYPH_H * scale);
                const auto Lift = [lift](int c) { return c + (255 - c) * lift / 255; };
                icon.pixels[index] = Pack(Lift(r), Lift(g), Lift(b), 255);
                continue;
            }
            bool edge = false;
            for (int ny = y - 1; ny <= y + 1; ++ny)
            {
                for (int nx = x - 1; nx <= x + 1; ++nx)
                {
                    if (nx >= 0 && ny >= 0 && nx < ICON_SIZE && ny < ICON_SIZE &&
                        face[ny * ICON_SIZE + nx])
                    {
                        edge = true;
                    }
                }
            }
            if (edge)
            {
                icon.pixels[index] = Pack(r / 5, g / 5, b / 5, 255);
            }
        }
    }
    return icon;
}

constexpr icon_t zarn_icon = MakeIcon("ZARN", 5, 0x20, 0x58, 0xf0);
constexpr icon_t mirel_icon = MakeIcon("MIREL", 4, 0xf0, 0x48, 0x10);

}  // namespace

const uint32_t *const zarn_data = zarn_icon.pixels;
const uint32_t *const mirel_data = mirel_icon.pixels;
