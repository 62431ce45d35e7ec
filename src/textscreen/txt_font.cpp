// The three fonts, built at compile time: the small and normal fonts from
// their drawings (txt_font_art.h), the box-drawing, shade and block
// characters by rule, and the large font by doubling the normal one (with
// edge smoothing on everything but the cell-filling characters, so that
// letters keep their curves and lines still meet their neighbours).
// Depends on: the glyph drawings.

#include "txt_font.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "txt_font_art.h"

namespace
{

constexpr int GLYPHS = 256;

// One pixel per byte while a font is being built.
template <int W, int H>
using pixels_t = std::array<uint8_t, GLYPHS * W * H>;

template <int W, int H>
constexpr size_t At(int c, int x, int y)
{
    return static_cast<size_t>(c) * W * H + static_cast<size_t>(y) * W + static_cast<size_t>(x);
}

// A malformed drawing stops the compilation here (a throw is not allowed in
// a constant expression).
constexpr void Require(bool ok, const char *what)
{
    if (!ok)
    {
        throw what;
    }
}

constexpr int HexValue(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    Require(false, "bad hexadecimal digit in a glyph header");
    return 0;
}

template <int W, int H>
constexpr void ParseArt(std::string_view art, pixels_t<W, H> &out)
{
    int glyph = -1;
    int row = 0;
    size_t pos = 0;
    while (pos < art.size())
    {
        // A plain loop: the library's search is not a constant expression
        // in sanitized builds.
        size_t end = pos;
        while (end < art.size() && art[end] != '\n')
        {
            ++end;
        }
        std::string_view line = art.substr(pos, end - pos);
        pos = end + 1;
        if (line.empty())
        {
            continue;
        }
        if (line[0] == '@')
        {
            Require(line.size() >= 3, "short glyph header");
            glyph = HexValue(line[1]) * 16 + HexValue(line[2]);
            row = 0;
            for (size_t i = 3; i < line.size(); ++i)
            {
                if (line[i] >= '0' && line[i] <= '9')
                {
                    row = row * 10 + (line[i] - '0');
                }
                else
                {
                    Require(line[i] == ' ', "bad first row in a glyph header");
                }
            }
            continue;
        }
        Require(glyph >= 0, "pixel row before the first glyph header");
        Require(line.size() == static_cast<size_t>(W), "pixel row of the wrong width");
        Require(row < H, "glyph taller than the font");
        for (int x = 0; x < W; ++x)
        {
            Require(line[x] == '#' || line[x] == '.',
                    "pixel row with a character other than # and .");
            out[At<W, H>(glyph, x, row)] = line[x] == '#';
        }
        ++row;
    }
}

// ---- Box drawing, shades and blocks ----

// Line weights of the four arms of a box-drawing character: 0 none,
// 1 single, 2 double.
struct box_arms_t
{
    uint8_t up, down, left, right;
};

// Characters 0xB3 to 0xDA.
constexpr box_arms_t box_arms[] = {
    {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0}, {0, 2, 1, 0}, {0, 1, 2, 0},
    {2, 2, 2, 0}, {2, 2, 0, 0}, {0, 2, 2, 0}, {2, 0, 2, 0}, {2, 0, 1, 0}, {1, 0, 2, 0},
    {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 0, 1}, {0, 0, 1, 1},
    {1, 1, 1, 1}, {1, 1, 0, 2}, {2, 2, 0, 1}, {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2},
    {0, 2, 2, 2}, {2, 2, 0, 2}, {0, 0, 2, 2}, {2, 2, 2, 2}, {1, 0, 2, 2}, {2, 0, 1, 1},
    {0, 1, 2, 2}, {0, 2, 1, 1}, {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2}, {0, 2, 0, 1},
    {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1},
};
static_assert(sizeof(box_arms) / sizeof(box_arms[0]) == 0xDA - 0xB3 + 1);

// The pixel rows (or columns) of the lines of an arm of weight w around
// the centre c: a single line on the centre, a double line on either side.
struct line_set_t
{
    int count;
    int at[2];
};

constexpr line_set_t Lines(int w, int c)
{
    if (w == 1)
    {
        return {1, {c, c}};
    }
    if (w == 2)
    {
        return {2, {c - 1, c + 1}};
    }
    return {0, {0, 0}};
}

constexpr bool Holds(const line_set_t &set, int p)
{
    for (int i = 0; i < set.count; ++i)
    {
        if (set.at[i] == p)
        {
            return true;
        }
    }
    return false;
}

// Draws one box-drawing character. Each line of an arm runs from the cell
// edge towards the centre. It runs on into the opposite arm when that arm
// has a line in the same place, unless a double arm across it lies on its
// side (the inner lines of a double junction stop at the nearer line of
// that arm). A line that ends stops at the nearer line of the arms across
// it when they run through from both sides, and at the farther one when
// they come from one side only, so that corners close.
template <int W, int H>
constexpr void DrawBox(pixels_t<W, H> &out, int c, box_arms_t arms)
{
    const int cx = W / 2 - 1;
    const int cy = H / 2 - 1;
    const int weight[4] = {arms.up, arms.down, arms.left, arms.right};

    for (int arm = 0; arm < 4; ++arm)
    {
        const bool vertical = arm < 2;
        const bool from_low_edge = arm == 0 || arm == 2;  // up or left
        const int centre = vertical ? cx : cy;
        const int across_centre = vertical ? cy : cx;
        const int edge = from_low_edge ? 0 : (vertical ? H : W) - 1;
        const int opposite = weight[arm ^ 1];
        const int side_low = vertical ? weight[2] : weight[0];
        const int side_high = vertical ? weight[3] : weight[1];

        const line_set_t lines = Lines(weight[arm], centre);
        for (int i = 0; i < lines.count; ++i)
        {
            const int p = lines.at[i];
            const bool blocked = (p < centre && side_low == 2) || (p > centre && side_high == 2);
            int stop;
            if (!blocked && Holds(Lines(opposite, centre), p))
            {
                stop = from_low_edge ? (vertical ? H : W) - 1 : 0;
            }
            else
            {
                line_set_t across{0, {0, 0}};
                bool nearer;
                if (blocked)
                {
                    across = Lines(2, across_centre);
                    nearer = true;
                }
                else if (side_low != 0 && side_high != 0)
                {
                    across = Lines(side_low, across_centre);
                    nearer = true;
                }
                else
                {
                    across = Lines(side_low != 0 ? side_low : side_high, across_centre);
                    nearer = false;
                }
                if (across.count == 0)
                {
                    stop = across_centre;
                }
                else
                {
                    const int low = across.at[0];
                    const int high = across.at[across.count - 1];
                    stop = (nearer == from_low_edge) ? low : high;
                }
            }
            const int from = edge < stop ? edge : stop;
            const int to = edge < stop ? stop : edge;
            for (int q = from; q <= to; ++q)
            {
                if (vertical)
                {
                    out[At<W, H>(c, p, q)] = 1;
                }
                else
                {
                    out[At<W, H>(c, q, p)] = 1;
                }
            }
        }
    }
}

// Light, medium and dark shades (0xB0 to 0xB2): a quarter, a half and
// three quarters of the pixels, in even patterns.
template <int W, int H>
constexpr void DrawShades(pixels_t<W, H> &out)
{
    for (int y = 0; y < H; ++y)
    {
        for (int x = 0; x < W; ++x)
        {
            const bool light = (y % 2 == 0 && x % 4 == 0) || (y % 2 == 1 && x % 4 == 2);
            out[At<W, H>(0xB0, x, y)] = light;
            out[At<W, H>(0xB1, x, y)] = (x + y) % 2 == 0;
            out[At<W, H>(0xB2, x, y)] = !light;
        }
    }
}

// Full block and the four half blocks (0xDB to 0xDF).
template <int W, int H>
constexpr void DrawBlocks(pixels_t<W, H> &out)
{
    for (int y = 0; y < H; ++y)
    {
        for (int x = 0; x < W; ++x)
        {
            out[At<W, H>(0xDB, x, y)] = 1;
            out[At<W, H>(0xDC, x, y)] = y >= H / 2;
            out[At<W, H>(0xDD, x, y)] = x < W / 2;
            out[At<W, H>(0xDE, x, y)] = x >= W / 2;
            out[At<W, H>(0xDF, x, y)] = y < H / 2;
        }
    }
}

template <int W, int H>
constexpr void DrawRuled(pixels_t<W, H> &out)
{
    DrawShades<W, H>(out);
    for (int c = 0xB3; c <= 0xDA; ++c)
    {
        DrawBox<W, H>(out, c, box_arms[c - 0xB3]);
    }
    DrawBlocks<W, H>(out);
}

template <int W, int H>
constexpr pixels_t<W, H> DrawnFont(std::string_view art)
{
    pixels_t<W, H> pixels{};
    ParseArt<W, H>(art, pixels);
    DrawRuled<W, H>(pixels);
    return pixels;
}

// The large font: every normal glyph at twice the size. Letters and
// symbols are doubled with edge smoothing (a pixel's quarter takes the
// colour of its two neighbours on that side when they agree and the other
// two do not), which rounds diagonals; the cell-filling characters are
// doubled plainly so their lines meet the next cell's, except the shades,
// which are drawn afresh at the finer size.
constexpr pixels_t<16, 32> DoubledFont(const pixels_t<8, 16> &normal)
{
    pixels_t<16, 32> large{};
    for (int c = 0; c < GLYPHS; ++c)
    {
        const bool plain = c >= 0xB3 && c <= 0xDF;
        for (int y = 0; y < 16; ++y)
        {
            for (int x = 0; x < 8; ++x)
            {
                const uint8_t p = normal[At<8, 16>(c, x, y)];
                uint8_t q[4] = {p, p, p, p};  // top left, top right, bottom left, bottom right
                if (!plain)
                {
                    // Outside the cell counts as the pixel itself.
                    const uint8_t a = y > 0 ? normal[At<8, 16>(c, x, y - 1)] : p;
                    const uint8_t b = x < 7 ? normal[At<8, 16>(c, x + 1, y)] : p;
                    const uint8_t l = x > 0 ? normal[At<8, 16>(c, x - 1, y)] : p;
                    const uint8_t d = y < 15 ? normal[At<8, 16>(c, x, y + 1)] : p;
                    if (l == a && l != d && a != b)
                    {
                        q[0] = a;
                    }
                    if (a == b && a != l && b != d)
                    {
                        q[1] = b;
                    }
                    if (d == l && d != b && l != a)
                    {
                        q[2] = l;
                    }
                    if (b == d && b != a && d != l)
                    {
                        q[3] = d;
                    }
                }
                large[At<16, 32>(c, 2 * x, 2 * y)] = q[0];
                large[At<16, 32>(c, 2 * x + 1, 2 * y)] = q[1];
                large[At<16, 32>(c, 2 * x, 2 * y + 1)] = q[2];
                large[At<16, 32>(c, 2 * x + 1, 2 * y + 1)] = q[3];
            }
        }
    }
    DrawShades<16, 32>(large);
    return large;
}

// Packs one pixel per byte into the font layout: bit index
// c * W * H + y * W + x, least significant bit first.
template <int W, int H>
constexpr std::array<uint8_t, GLYPHS * W * H / 8> Pack(const pixels_t<W, H> &pixels)
{
    std::array<uint8_t, GLYPHS * W * H / 8> data{};
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        if (pixels[i])
        {
            data[i / 8] = static_cast<uint8_t>(data[i / 8] | (1u << (i % 8)));
        }
    }
    return data;
}

constexpr pixels_t<8, 16> normal_pixels = DrawnFont<8, 16>(normal_font_art);
constexpr auto small_font_data = Pack<4, 8>(DrawnFont<4, 8>(small_font_art));
constexpr auto normal_font_data = Pack<8, 16>(normal_pixels);
constexpr auto large_font_data = Pack<16, 32>(DoubledFont(normal_pixels));
static_assert(small_font_data.size() == 1024 && normal_font_data.size() == 4096 &&
              large_font_data.size() == 16384);

}  // namespace

const txt_font_t small_font = {"small", small_font_data.data(), 4, 8};
const txt_font_t normal_font = {"normal", normal_font_data.data(), 8, 16};
const txt_font_t large_font = {"large", large_font_data.data(), 16, 32};
const txt_font_t highdpi_font = {"normal-highdpi", nullptr, 8, 16};

bool TXT_GlyphPixel(const txt_font_t *font, int c, int x, int y)
{
    if (font == nullptr || font->data == nullptr || c < 0 || c >= GLYPHS || x < 0 ||
        y < 0 || static_cast<unsigned int>(x) >= font->w ||
        static_cast<unsigned int>(y) >= font->h)
    {
        return false;
    }
    const size_t bit = static_cast<size_t>(c) * font->w * font->h +
                       static_cast<size_t>(y) * font->w + static_cast<size_t>(x);
    return (font->data[bit / 8] >> (bit % 8)) & 1;
}
