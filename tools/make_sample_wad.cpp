// Writes the project's own sample IWAD, so that the engine can start and
// play without any game data: a palette and light tables, a 5 x 7 font,
// title, menu, status-bar and intermission pictures, wall textures with
// their patches, flats, sprites for the player, two kinds of monsters,
// weapons, pickups and effects, three small maps with a door, a lift,
// monsters, pickups and an exit switch, three short demos and an end
// screen. Everything is drawn here from code.
//
// Usage: make-sample-wad OUTPUT.wad

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "wad_writer.h"

namespace
{

// ---------------------------------------------------------------------------
// Palette
// ---------------------------------------------------------------------------

// Sixteen ramps of sixteen colours, each from light to dark. Ramp 7 is the
// green of the first player (translated to ramps 6, 4 and 2 for the other
// players), index 0 is black.
struct ramp_t
{
    // Lightest shade of the ramp, 0 to 255 per channel; the darker steps are computed from it in
    // MakeSamplePalette.
    int r, g, b;
};

// The position in this array is the ramp number that C() multiplies by 16, so reordering the rows
// recolours the pictures and breaks the named ramp constants below.
constexpr ramp_t ramps[16] = {
    {236, 236, 236},  // 0..15 grey (index 0 is made black)
    {255, 64, 48},    // 16..31 light red
    {224, 40, 40},    // 32..47 red (fourth player)
    {232, 176, 144},  // 48..63 flesh
    {184, 120, 64},   // 64..79 brown (third player)
    {168, 168, 160},  // 80..95 stone
    {128, 112, 224},  // 96..111 indigo (second player)
    {96, 232, 80},    // 112..127 green (first player)
    {152, 112, 72},   // 128..143 earth
    {168, 176, 96},   // 144..159 olive
    {255, 176, 64},   // 160..175 orange
    {255, 80, 64},    // 176..191 red text
    {96, 128, 255},   // 192..207 blue
    {255, 136, 32},   // 208..223 deep orange
    {255, 240, 96},   // 224..239 yellow
    {64, 224, 224},   // 240..255 cyan
};

// Returns 768 bytes, three per colour, in the order C() counts them: colour ramp * 16 + step
// starts at byte 3 times that index. Example: ramp 7, step 15 has scale 256 - 195 = 61, which
// turns {96, 232, 80} into {22, 55, 19}.
std::string MakeSamplePalette()
{
    std::string base;
    for (int ramp = 0; ramp < 16; ++ramp)
    {
        for (int step = 0; step < 16; ++step)
        {
            // From the full colour down to a fifth of it.
            int scale = 256 - step * 13;
            // Step 0 has scale 256, so the ramp colour comes through unchanged and a channel never
            // exceeds 255, which keeps it within one byte.
            base.push_back(static_cast<char>(ramps[ramp].r * scale / 256));
            base.push_back(static_cast<char>(ramps[ramp].g * scale / 256));
            base.push_back(static_cast<char>(ramps[ramp].b * scale / 256));
        }
    }
    // Overwrites the lightest grey, so C(GREY, 0) is black and the lightest usable grey is C(GREY,
    // 1). Undrawn pixels of opaque pictures and the default text shadow rely on index 0 being
    // black.
    base[0] = base[1] = base[2] = 0;
    return base;
}

// Palette index of a ramp at a brightness step (0 lightest .. 15 darkest).
constexpr uint8_t C(int ramp, int step)
{
    // C(RED, 12) is 2 * 16 + 12 = 44. The step must stay in 0..15, since 16 would land in the next
    // ramp, and C(15, 15) = 255 must not be drawn because Patch() reads it as transparent.
    return static_cast<uint8_t>(ramp * 16 + step);
}

// Ramp numbers for C(), not palette indices. Ramps 1, 6 and 13 have no name here; AddStatusBar
// writes 6 as a plain number.
constexpr int GREY = 0, RED = 2, FLESH = 3, BROWN = 4, STONE = 5, GREEN = 7, EARTH = 8,
              OLIVE = 9, ORANGE = 10, TEXTRED = 11, BLUE = 12, YELLOW = 14, CYAN = 15;

// ---------------------------------------------------------------------------
// Canvas: a picture being drawn, row by row
// ---------------------------------------------------------------------------

// Pixels not drawn stay transparent in the picture.
constexpr int CLEAR = -1;

// The drawing surface behind the pictures, flats and sprites. Shapes are painted over each other
// in call order, then Opaque() or Patch() turns the result into bytes.
struct canvas_t
{
    int width;
    int height;
    // Row by row from the top left: pixel (x, y) is at y * width + x. The elements are int so that
    // CLEAR (-1) stays distinct from the palette indices 0 to 255.
    std::vector<int> pixels;

    canvas_t(int w, int h, int fill = CLEAR) : width(w), height(h), pixels(size_t(w * h), fill) {}

    // Points outside the canvas are dropped. The other shapes draw through this, so they may run
    // over an edge without a check of their own.
    void Set(int x, int y, int colour)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
        {
            pixels[size_t(y * width + x)] = colour;
        }
    }

    // Covers x0 to x0 + w - 1 and y0 to y0 + h - 1; a width or height of zero or less draws
    // nothing.
    void Box(int x0, int y0, int w, int h, int colour)
    {
        for (int y = y0; y < y0 + h; ++y)
        {
            for (int x = x0; x < x0 + w; ++x)
            {
                Set(x, y, colour);
            }
        }
    }

    // A border one pixel thick that lies inside the given rectangle, so a frame of the full canvas
    // size is fully visible.
    void Frame(int x0, int y0, int w, int h, int colour)
    {
        Box(x0, y0, w, 1, colour);
        Box(x0, y0 + h - 1, w, 1, colour);
        Box(x0, y0, 1, h, colour);
        Box(x0 + w - 1, y0, 1, h, colour);
    }

    // Covers 2 * radius + 1 pixels across, centre included: radius 7 at (8, 8) reaches from 1 to
    // 15 and so fits a canvas of 16.
    void Disc(int cx, int cy, int radius, int colour)
    {
        for (int y = -radius; y <= radius; ++y)
        {
            for (int x = -radius; x <= radius; ++x)
            {
                if (x * x + y * y <= radius * radius)
                {
                    Set(cx + x, cy + y, colour);
                }
            }
        }
    }

    // Opaque picture (flats, textures, full-screen pages).
    std::vector<uint8_t> Opaque() const
    {
        std::vector<uint8_t> out(pixels.size());
        for (size_t i = 0; i < pixels.size(); ++i)
        {
            // Opaque pictures have no mark for a missing pixel, so one that was never drawn
            // becomes black.
            out[i] = static_cast<uint8_t>(pixels[i] < 0 ? 0 : pixels[i]);
        }
        return out;
    }

    // Column-post picture; undrawn pixels are left out.
    std::string Patch(int left_offset = 0, int top_offset = 0) const
    {
        // Index 255 is never drawn by this tool, so it marks transparency.
        std::vector<uint8_t> out(pixels.size());
        for (size_t i = 0; i < pixels.size(); ++i)
        {
            // A pixel drawn in colour 255 would vanish here, because it becomes indistinguishable
            // from an undrawn one.
            out[i] = static_cast<uint8_t>(pixels[i] < 0 ? 255 : pixels[i]);
        }
        return MakePatch(width, height, out, 255, left_offset, top_offset);
    }
};

// A pattern of bricks in two colours with mortar.
canvas_t Bricks(int w, int h, uint8_t brick, uint8_t brick2, uint8_t mortar)
{
    canvas_t c(w, h);
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            // Courses are 16 pixels high and odd ones shift by half a brick: the upright joint is
            // at x = 31 and 63 in course 0, but at x = 15 and 47 in course 1. The shift repeats
            // every 32 pixels across and 32 down, so a 64 x 128 picture tiles without a break.
            int row = y / 16;
            int bx = (x + (row & 1) * 16) % 32;
            bool joint = y % 16 == 15 || bx == 31;
            // Mortar wins over the brick colours. The second colour is picked by the unshifted
            // 32-pixel cell, giving a diagonal pattern that repeats every three cells.
            c.Set(x, y, joint ? mortar : ((x / 32 + row) % 3 == 0 ? brick2 : brick));
        }
    }
    return c;
}

// A checker of two colours in cells of size cell.
canvas_t Checker(int w, int h, int cell, uint8_t a, uint8_t b)
{
    canvas_t c(w, h);
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            // The cell at the top left gets b, its neighbours a. With a cell as large as the
            // picture the result is plain b.
            c.Set(x, y, ((x / cell + y / cell) & 1) ? a : b);
        }
    }
    return c;
}

// ---------------------------------------------------------------------------
// Font: 5 x 7 glyphs for '!' to '_', one byte per row, bit 4 leftmost
// ---------------------------------------------------------------------------

constexpr int FONT_FIRST = 33;
// Covers codes 33 to 95. It must match the number of glyph rows, since Glyph() uses it as the
// upper bound and AddFont() makes one lump per entry.
constexpr int FONT_COUNT = 63;
// Ordered by character code without gaps, so a glyph is found by subtraction: '0' is code 48 and
// sits in row 48 - 33 = 15.
constexpr uint8_t font[FONT_COUNT][7] = {
    {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04},  // !
    {0x0a, 0x0a, 0x00, 0x00, 0x00, 0x00, 0x00},  // "
    {0x0a, 0x1f, 0x0a, 0x0a, 0x0a, 0x1f, 0x0a},  // #
    {0x04, 0x0f, 0x14, 0x0e, 0x05, 0x1e, 0x04},  // $
    {0x19, 0x19, 0x02, 0x04, 0x08, 0x13, 0x13},  // %
    {0x0c, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0d},  // &
    {0x04, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00},  // '
    {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02},  // (
    {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08},  // )
    {0x00, 0x04, 0x15, 0x0e, 0x15, 0x04, 0x00},  // *
    {0x00, 0x04, 0x04, 0x1f, 0x04, 0x04, 0x00},  // +
    {0x00, 0x00, 0x00, 0x00, 0x04, 0x04, 0x08},  // ,
    {0x00, 0x00, 0x00, 0x1f, 0x00, 0x00, 0x00},  // -
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x04},  // .
    {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10},  // /
    {0x0e, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0e},  // 0
    {0x04, 0x0c, 0x04, 0x04, 0x04, 0x04, 0x0e},  // 1
    {0x0e, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1f},  // 2
    {0x1e, 0x01, 0x01, 0x0e, 0x01, 0x01, 0x1e},  // 3
    {0x02, 0x06, 0x0a, 0x12, 0x1f, 0x02, 0x02},  // 4
    {0x1f, 0x10, 0x1e, 0x01, 0x01, 0x11, 0x0e},  // 5
    {0x0e, 0x10, 0x10, 0x1e, 0x11, 0x11, 0x0e},  // 6
    {0x1f, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},  // 7
    {0x0e, 0x11, 0x11, 0x0e, 0x11, 0x11, 0x0e},  // 8
    {0x0e, 0x11, 0x11, 0x0f, 0x01, 0x01, 0x0e},  // 9
    {0x00, 0x04, 0x04, 0x00, 0x04, 0x04, 0x00},  // :
    {0x00, 0x04, 0x04, 0x00, 0x04, 0x04, 0x08},  // ;
    {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02},  // <
    {0x00, 0x00, 0x1f, 0x00, 0x1f, 0x00, 0x00},  // =
    {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08},  // >
    {0x0e, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04},  // ?
    {0x0e, 0x11, 0x17, 0x15, 0x17, 0x10, 0x0e},  // @
    {0x0e, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11},  // A
    {0x1e, 0x11, 0x11, 0x1e, 0x11, 0x11, 0x1e},  // B
    {0x0e, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0e},  // C
    {0x1e, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1e},  // D
    {0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x1f},  // E
    {0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x10},  // F
    {0x0e, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0f},  // G
    {0x11, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11},  // H
    {0x0e, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0e},  // I
    {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0c},  // J
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11},  // K
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1f},  // L
    {0x11, 0x1b, 0x15, 0x15, 0x11, 0x11, 0x11},  // M
    {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11},  // N
    {0x0e, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0e},  // O
    {0x1e, 0x11, 0x11, 0x1e, 0x10, 0x10, 0x10},  // P
    {0x0e, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0d},  // Q
    {0x1e, 0x11, 0x11, 0x1e, 0x14, 0x12, 0x11},  // R
    {0x0f, 0x10, 0x10, 0x0e, 0x01, 0x01, 0x1e},  // S
    {0x1f, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},  // T
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0e},  // U
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x0a, 0x04},  // V
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x1b, 0x11},  // W
    {0x11, 0x11, 0x0a, 0x04, 0x0a, 0x11, 0x11},  // X
    {0x11, 0x11, 0x0a, 0x04, 0x04, 0x04, 0x04},  // Y
    {0x1f, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1f},  // Z
    {0x0e, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0e},  // [
    {0x10, 0x10, 0x08, 0x04, 0x02, 0x01, 0x01},  // backslash
    {0x0e, 0x02, 0x02, 0x02, 0x02, 0x02, 0x0e},  // ]
    {0x04, 0x0a, 0x11, 0x00, 0x00, 0x00, 0x00},  // ^
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1f},  // _
};

// Returns the seven row bytes of a character, with lower case drawn as upper case. The result is
// null for a character without a glyph, such as a space, so a caller must test it.
const uint8_t *Glyph(char ch)
{
    // Through unsigned char, a byte above 127 becomes a large code and fails the range check
    // instead of turning negative.
    int c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z')
    {
        c -= 'a' - 'A';
    }
    if (c < FONT_FIRST || c >= FONT_FIRST + FONT_COUNT)
    {
        return nullptr;
    }
    return font[c - FONT_FIRST];
}

// Draws text with glyphs scale pixels per font pixel and a shadow below
// right; returns the width drawn.
int Text(canvas_t &c, int x, int y, const std::string &text, int scale, uint8_t colour,
         int shadow = 0)
{
    // The pen is the left edge of the current character cell. Characters are drawn from left to
    // right on one line; there is no wrapping, and what leaves the canvas is clipped by Set().
    int pen = x;
    for (char ch : text)
    {
        const uint8_t *g = Glyph(ch);
        if (g != nullptr)
        {
            for (int row = 0; row < 7; ++row)
            {
                for (int col = 0; col < 5; ++col)
                {
                    // Starts at bit 4 for column 0 and moves down to bit 0 for column 4.
                    if (g[row] & (0x10 >> col))
                    {
                        // A negative shadow means none; 0, the default, is a black shadow. The
                        // shadow is shifted by one canvas pixel whatever the scale, so it only
                        // overlaps font pixels to the right and below. Those are drawn later in
                        // this loop order, so a shadow never covers a lit pixel.
                        if (shadow >= 0)
                        {
                            c.Box(pen + col * scale + 1, y + row * scale + 1, scale, scale, shadow);
                        }
                        c.Box(pen + col * scale, y + row * scale, scale, scale, colour);
                    }
                }
            }
        }
        // Five columns plus one of spacing. The pen also moves for a character without a glyph,
        // which is how a space leaves its gap.
        pen += 6 * scale;
    }
    return pen - x;
}

int TextWidth(const std::string &text, int scale)
{
    // Leaves out the spacing after the last character, unlike the value Text() returns: "AB" at
    // scale 2 is 2 * 12 - 2 = 22. An empty string gives -scale, which is harmless when centring
    // but not usable as a canvas size.
    return static_cast<int>(text.size()) * 6 * scale - scale;
}

// A text label as a picture (menu items, intermission words).
std::string Label(const std::string &text, int scale, uint8_t colour)
{
    // The extra column and row hold the shadow, which reaches one pixel beyond the glyphs. The
    // text must not be empty: at scale 2 the width would become -1.
    canvas_t c(TextWidth(text, scale) + 1, 7 * scale + 1);
    Text(c, 0, 0, text, scale, colour);
    return c.Patch();
}

// ---------------------------------------------------------------------------
// Pictures of the screens
// ---------------------------------------------------------------------------

canvas_t Page(const std::string &title, const std::string &subtitle, int ramp)
{
    canvas_t c(320, 200);
    for (int y = 0; y < 200; ++y)
    {
        // The background brightens downwards, one step every 14 rows: step 15 at the top and step
        // 5 at row 149, just above the ground strip.
        c.Box(0, y, 320, 1, C(ramp, 15 - std::min(15, y / 14)));
    }
    for (int i = 0; i < 40; ++i)
    {
        // The multipliers scatter 40 small discs in a fixed way, so the picture is the same on
        // each run. The centres stay above row 120, clear of the ground strip at row 150.
        c.Disc((i * 97) % 320, (i * 53) % 120, 1 + i % 2, C(YELLOW, 2 + i % 6));
    }
    c.Box(0, 150, 320, 50, C(EARTH, 12));
    // Ten characters at scale 4 take 236 pixels; longer titles drop to scale 3, where 17
    // characters (303 pixels) still fit the width of 320.
    int scale = title.size() > 10 ? 3 : 4;
    // Centred without the trailing gap: "MARLUNE" is 7 * 24 - 4 = 164 pixels wide and starts at
    // (320 - 164) / 2 = 78. An empty title draws nothing.
    Text(c, (320 - TextWidth(title, scale)) / 2, 40, title, scale, C(YELLOW, 0), C(RED, 12));
    Text(c, (320 - TextWidth(subtitle, 2)) / 2, 110, subtitle, 2, C(GREY, 1), 0);
    return c;
}

// The pages cover their canvas completely, so they are stored through Opaque() rather than as
// pictures with gaps.
void AddPages(WadWriter &wad)
{
    wad.Add("TITLEPIC", MakePatch(320, 200, Page("MARLUNE", "SAMPLE DATA", BLUE).Opaque()));
    wad.Add("CREDIT", MakePatch(320, 200, Page("CREDITS", "MADE BY THE PROJECT", GREEN).Opaque()));
    wad.Add("HELP", MakePatch(320, 200, Page("HELP", "W A S D  CTRL  SPACE", STONE).Opaque()));
    wad.Add("HELP1", MakePatch(320, 200, Page("HELP", "W A S D  CTRL  SPACE", STONE).Opaque()));
    // With empty texts Page() leaves just the gradient, the discs and the ground, a plain backdrop
    // for whatever is drawn on top.
    wad.Add("INTERPIC", MakePatch(320, 200, Page("", "", EARTH).Opaque()));
    wad.Add("BOSSBACK", MakePatch(320, 200, Page("", "", RED).Opaque()));
}

void AddMenuPictures(WadWriter &wad)
{
    canvas_t logo(200, 60);
    Text(logo, 4, 4, "MARLUNE", 4, C(RED, 1), C(RED, 13));
    wad.Add("M_ZARN", logo.Patch());

    // Lump name and the words drawn for it. Lump names hold at most eight characters.
    static const std::pair<const char *, const char *> items[] = {
        {"M_NGAME", "NEW GAME"},      {"M_OPTION", "OPTIONS"},   {"M_LOADG", "LOAD GAME"},
        {"M_SAVEG", "SAVE GAME"},     {"M_RDTHIS", "READ THIS!"}, {"M_QUITG", "QUIT GAME"},
        {"M_NEWG", "NEW GAME"},       {"M_SKILL", "CHOOSE SKILL LEVEL:"},
        {"M_JKILL", "I'M TOO YOUNG TO DIE."}, {"M_ROUGH", "HEY, NOT TOO ROUGH."},
        {"M_HURT", "HURT ME PLENTY."}, {"M_ULTRA", "ULTRA-VIOLENCE."},
        {"M_NMARE", "NIGHTMARE!"},     {"M_EPISOD", "WHICH EPISODE?"},
        {"M_EPI1", "EPISODE 1"},       {"M_EPI2", "EPISODE 2"},   {"M_EPI3", "EPISODE 3"},
        {"M_EPI4", "EPISODE 4"},       {"M_SFXVOL", "SFX VOLUME"}, {"M_MUSVOL", "MUSIC VOLUME"},
        {"M_SVOL", "SOUND VOLUME"},    {"M_PAUSE", "PAUSE"},      {"M_LOADG", "LOAD GAME"},
    };
    for (const auto &item : items)
    {
        // The first entry with a name wins. M_LOADG is listed twice, and the check against the
        // lumps already in the wad keeps the second from being added. It also means that a lump of
        // the same name added before this function would suppress the entry here.
        bool seen = false;
        for (const auto &lump : wad.lumps())
        {
            seen = seen || lump.name == item.first;
        }
        if (!seen)
        {
            wad.Add(item.first, Label(item.second, 2, C(TEXTRED, 0)));
        }
    }

    for (int i = 0; i < 2; ++i)
    {
        canvas_t skull(16, 16);
        // The two skulls differ only in the grey step, 2 and 5, so alternating them looks like a
        // blink.
        skull.Disc(8, 8, 7, C(GREY, 2 + i * 3));
        skull.Box(4, 6, 3, 3, 0);
        skull.Box(9, 6, 3, 3, 0);
        skull.Box(5, 11, 6, 2, C(RED, 4));
        wad.Add(i == 0 ? "M_SKULL1" : "M_SKULL2", skull.Patch());
    }

    const char *thermo[] = {"M_THERML", "M_THERMM", "M_THERMR", "M_THERMO"};
    for (int i = 0; i < 4; ++i)
    {
        canvas_t t(8, 13);
        // The body fills the full width of 8, so that pieces placed side by side join without a
        // seam. The fourth piece is red to stand out from the three grey ones.
        t.Box(0, 2, 8, 9, i == 3 ? C(RED, 2) : C(GREY, 8));
        t.Box(0, 2, 8, 1, C(GREY, 2));
        wad.Add(thermo[i], t.Patch());
    }
    const char *slot[] = {"M_LSLEFT", "M_LSCNTR", "M_LSRGHT"};
    for (int i = 0; i < 3; ++i)
    {
        canvas_t t(8, 14);
        // Filled to the edges, again so that left, centre and right pieces join.
        t.Box(0, 0, 8, 14, C(STONE, 10));
        t.Box(0, 0, 8, 1, C(STONE, 4));
        wad.Add(slot[i], t.Patch());
    }
}

void AddFont(WadWriter &wad)
{
    // One lump per glyph, named by its decimal character code: STCFN033 to STCFN095.
    for (int i = 0; i < FONT_COUNT; ++i)
    {
        // A 5 x 7 glyph plus one column and one row for its shadow.
        canvas_t c(6, 8);
        Text(c, 0, 0, std::string(1, static_cast<char>(FONT_FIRST + i)), 1, C(TEXTRED, 0));
        // Eight characters and the terminating zero; the formatted names in this tool use up to
        // all eight.
        char name[9];
        snprintf(name, sizeof(name), "STCFN%03d", FONT_FIRST + i);
        wad.Add(name, c.Patch());
    }
}

// A face: a disc with eyes; the look and mood vary with the index.
std::string Face(int pain, int look, int mood)
{
    // pain runs from 0 to 4 and darkens the skin from step 2 to step 10. look moves the eyes, and
    // mood selects mouth and eye colour: 1 open mouth, 2 grin, 3 red eyes, anything else a plain
    // line.
    canvas_t c(24, 29);
    c.Disc(12, 14, 11, C(FLESH, 2 + pain * 2));
    // Look 1 moves both eyes two pixels to the right in the picture, 2 moves them to the left, and
    // other values leave them centred.
    int eye = look == 1 ? 2 : look == 2 ? -2 : 0;
    c.Box(6 + eye, 10, 3, 3, mood == 3 ? C(RED, 0) : 0);
    c.Box(15 + eye, 10, 3, 3, mood == 3 ? C(RED, 0) : 0);
    if (mood == 1)
    {
        c.Disc(12, 21, 3, 0);  // ouch
    }
    else if (mood == 2)
    {
        c.Box(7, 20, 10, 2, 0);  // grin
        c.Box(6, 18, 2, 2, 0);
        c.Box(16, 18, 2, 2, 0);
    }
    else
    {
        c.Box(8, 20, 8, 1, 0);
    }
    if (pain > 0)
    {
        // The red mark appears from pain 1 on and sits one row lower with each level, so that
        // neighbouring levels differ in more than skin tone.
        c.Box(4, 5 + pain, 3, 2, C(RED, 3));
    }
    return c.Patch();
}

void AddStatusBar(WadWriter &wad)
{
    canvas_t bar(320, 32);
    bar.Box(0, 0, 320, 32, C(STONE, 9));
    bar.Box(0, 0, 320, 1, C(STONE, 5));
    // Columns of the dividing lines between the fields of the bar.
    for (int x : {0, 48, 104, 143, 179, 235, 280})
    {
        bar.Box(x, 1, 1, 31, C(STONE, 12));
    }
    wad.Add("STBAR", bar.Patch());

    canvas_t arms(40, 32);
    arms.Box(0, 0, 40, 32, C(STONE, 8));
    // At row 24 the seven glyph rows end at row 30, inside the panel; the -1 switches the shadow
    // off.
    Text(arms, 8, 24, "ARMS", 1, C(GREY, 4), -1);
    wad.Add("STARMS", arms.Patch());

    for (int i = 0; i < 4; ++i)
    {
        // The ramps of players one to four, in the order given with the palette: 7, 6, 4, 2.
        static constexpr int colours[4] = {GREEN, 6, BROWN, RED};
        canvas_t back(32, 32);
        back.Box(0, 0, 32, 32, C(colours[i], 9));
        char name[9];
        snprintf(name, sizeof(name), "STFB%d", i);
        wad.Add(name, back.Patch());
    }

    char name[9];
    // Five pain levels with eight faces each: three glancing ones, a turn to either side, and the
    // ouch, grin and kill moods. The digits in the names are the pain level and, for STFST, the
    // look.
    for (int pain = 0; pain < 5; ++pain)
    {
        for (int k = 0; k < 3; ++k)
        {
            // k is both the last digit of the name and the look: 0 straight, 1 right, 2 left.
            snprintf(name, sizeof(name), "STFST%d%d", pain, k);
            wad.Add(name, Face(pain, k, 0));
        }
        snprintf(name, sizeof(name), "STFTR%d0", pain);
        wad.Add(name, Face(pain, 1, 0));
        snprintf(name, sizeof(name), "STFTL%d0", pain);
        wad.Add(name, Face(pain, 2, 0));
        snprintf(name, sizeof(name), "STFOUCH%d", pain);
        wad.Add(name, Face(pain, 0, 1));
        snprintf(name, sizeof(name), "STFEVL%d", pain);
        wad.Add(name, Face(pain, 0, 2));
        snprintf(name, sizeof(name), "STFKILL%d", pain);
        wad.Add(name, Face(pain, 0, 3));
    }
    // The unhurt grinning face, the same picture as STFEVL0.
    wad.Add("STFGOD0", Face(0, 0, 2));
    {
        canvas_t dead(24, 29);
        dead.Disc(12, 14, 11, C(FLESH, 12));
        Text(dead, 6, 8, "X", 1, 0, -1);
        Text(dead, 14, 8, "X", 1, 0, -1);
        wad.Add("STFDEAD0", dead.Patch());
    }

    // Numbers 0 to 2 are upright cards and 3 to 5 round keys, each in the order blue, yellow, red,
    // so key i and key i + 3 share a colour.
    for (int i = 0; i < 6; ++i)
    {
        static constexpr int colours[3] = {BLUE, YELLOW, RED};
        canvas_t key(7, 7);
        if (i < 3)
        {
            key.Box(1, 0, 5, 7, C(colours[i], 2));
        }
        else
        {
            key.Disc(3, 3, 3, C(colours[i - 3], 2));
        }
        snprintf(name, sizeof(name), "STKEYS%d", i);
        wad.Add(name, key.Patch());
    }

    for (int d = 0; d < 10; ++d)
    {
        std::string digit(1, static_cast<char>('0' + d));
        // At scale 2 a digit is 10 x 14. Starting at row 1 with a shadow of one pixel it ends at
        // row 15, the last row of this canvas. The percent and minus signs below use the same size
        // and origin, so they line up with the digits.
        canvas_t tall(14, 16);
        Text(tall, 0, 1, digit, 2, C(RED, 1), C(RED, 12));
        snprintf(name, sizeof(name), "STTNUM%d", d);
        wad.Add(name, tall.Patch());

        canvas_t small_y(4, 6);
        Text(small_y, 0, 0, digit, 1, C(YELLOW, 0), -1);
        snprintf(name, sizeof(name), "STYSNUM%d", d);
        wad.Add(name, small_y.Patch());

        canvas_t small_g(4, 6);
        Text(small_g, 0, 0, digit, 1, C(GREY, 4), -1);
        snprintf(name, sizeof(name), "STGNUM%d", d);
        wad.Add(name, small_g.Patch());
    }
    canvas_t percent(14, 16);
    Text(percent, 0, 1, "%", 2, C(RED, 1), C(RED, 12));
    wad.Add("STTPRCNT", percent.Patch());
    canvas_t minus(14, 16);
    Text(minus, 0, 1, "-", 2, C(RED, 1), C(RED, 12));
    wad.Add("STTMINUS", minus.Patch());

    canvas_t disk(16, 16);
    disk.Box(1, 1, 14, 14, C(BLUE, 8));
    disk.Box(4, 1, 8, 5, C(GREY, 3));
    disk.Box(3, 9, 10, 6, C(GREY, 1));
    wad.Add("STDISK", disk.Patch());
}

void AddIntermission(WadWriter &wad)
{
    // Lump name and the words drawn for it. The CWILV entries count maps from 0, so CWILV00 is the
    // name of the first map.
    static const std::pair<const char *, const char *> words[] = {
        {"WIF", "FINISHED"},   {"WIENTER", "ENTERING"}, {"WIOSTK", "KILLS"},
        {"WIOSTI", "ITEMS"},   {"WIOSTS", "SCRT"},      {"WIOSTF", "F."},
        {"WISCRT2", "SECRET"}, {"WIPAR", "PAR"},        {"WITIME", "TIME"},
        {"WISUCKS", "SUCKS"},  {"WIFRGS", "FRAGS"},     {"WIKILRS", "KILLERS"},
        {"WIVCTMS", "VICTIMS"}, {"WIMSTT", "TOTAL"},    {"WIMINUS", "-"},
        {"WIPCNT", "%"},       {"WICOLON", ":"},        {"WIOBJ", "ITEMS"},
        {"CWILV00", "THE GATE"}, {"CWILV01", "THE STEPS"}, {"CWILV02", "THE YARD"},
    };
    for (const auto &word : words)
    {
        wad.Add(word.first, Label(word.second, 2, C(TEXTRED, 0)));
    }
    for (int d = 0; d < 10; ++d)
    {
        char name[9];
        snprintf(name, sizeof(name), "WINUM%d", d);
        wad.Add(name, Label(std::string(1, static_cast<char>('0' + d)), 2, C(TEXTRED, 0)));
    }
    canvas_t splat(16, 16);
    splat.Disc(8, 8, 7, C(RED, 3));
    wad.Add("WISPLAT", splat.Patch());
    for (int i = 0; i < 2; ++i)
    {
        // Same words in two brightness steps, 0 and 4, so that switching between them makes the
        // marker flash.
        wad.Add(i == 0 ? "WIURH0" : "WIURH1", Label("YOU ARE HERE", 1, C(YELLOW, i * 4)));
    }
}

// The end screen: 80 x 25 cells of character and attribute.
std::string EndScreen()
{
    // Filled with 2000 blank cells, 4000 bytes, before any text is placed, so that put() can
    // overwrite cells by index instead of appending.
    std::string screen;
    for (int row = 0; row < 25; ++row)
    {
        for (int col = 0; col < 80; ++col)
        {
            screen.push_back(' ');
            // Text-mode attributes: the high digit is the background and the low digit the letter
            // colour, so the first row is a blue bar with white text and the others are grey on
            // black.
            screen.push_back(static_cast<char>(row == 0 ? 0x1f : 0x07));
        }
    }
    // Writes a text centred in a row. It must be at most 80 characters long, or the start column
    // turns negative. "Press any key." has 14 characters and starts in column 33; in row 24 that
    // is cell 24 * 80 + 33 = 1953, byte 3906.
    auto put = [&screen](int row, const std::string &text, uint8_t attribute) {
        int col = (80 - static_cast<int>(text.size())) / 2;
        for (size_t i = 0; i < text.size(); ++i)
        {
            size_t cell = static_cast<size_t>(row * 80 + col) + i;
            screen[cell * 2] = text[i];
            screen[cell * 2 + 1] = static_cast<char>(attribute);
        }
    };
    put(0, "Marlune sample data", 0x1f);
    put(10, "Thank you for playing the sample levels.", 0x0e);
    put(12, "Everything in this file was drawn by the project's own tools.", 0x07);
    put(24, "Press any key.", 0x0a);
    return screen;
}

// ---------------------------------------------------------------------------
// Textures, flats and sprites
// ---------------------------------------------------------------------------

struct wall_patch_t
{
    // Used both as the lump name between the patch markers and as the entry in PNAMES, which is
    // how the two are matched.
    const char *name;
    canvas_t picture;
};

// The order of this list is part of the data: 0 brick, 1 stone, 2 door, 3 lift, 4 switch off, 5
// switch on, 6 sky. AddTextures refers to patches by these numbers, so insert new ones at the end
// or renumber there.
std::vector<wall_patch_t> WallPatches()
{
    std::vector<wall_patch_t> patches;
    patches.push_back({"WALLBRK", Bricks(64, 128, C(BROWN, 4), C(BROWN, 6), C(STONE, 10))});
    patches.push_back({"WALLSTN", Bricks(64, 128, C(STONE, 4), C(STONE, 6), C(STONE, 12))});

    canvas_t door(64, 128);
    door.Box(0, 0, 64, 128, C(STONE, 7));
    for (int y = 8; y < 128; y += 16)
    {
        door.Box(4, y, 56, 2, C(STONE, 11));
    }
    door.Frame(0, 0, 64, 128, C(STONE, 13));
    door.Box(28, 60, 8, 8, C(YELLOW, 3));
    patches.push_back({"DOORPAT", door});

    canvas_t lift(64, 64);
    lift.Box(0, 0, 64, 64, C(OLIVE, 8));
    // Stripes two pixels wide every eight; 64 is a multiple of eight, so the pattern continues
    // when the texture repeats.
    for (int x = 0; x < 64; x += 8)
    {
        lift.Box(x, 0, 2, 64, C(YELLOW, 4));
    }
    patches.push_back({"LIFTPAT", lift});

    for (int on = 0; on < 2; ++on)
    {
        // Both switch pictures start from the same wall and recess. Only the button differs, low
        // and red when off, high and green when on, so the wall does not jump when the texture is
        // swapped.
        canvas_t sw = Bricks(64, 128, C(STONE, 4), C(STONE, 6), C(STONE, 12));
        sw.Box(20, 48, 24, 32, C(STONE, 13));
        sw.Box(26, on ? 52 : 68, 12, 8, on ? C(GREEN, 1) : C(RED, 1));
        patches.push_back({on ? "SWITCH2" : "SWITCH1", sw});
    }

    canvas_t sky(256, 128);
    for (int y = 0; y < 128; ++y)
    {
        // From step 0 at the top down to step 12 at row 127.
        sky.Box(0, y, 256, 1, C(BLUE, std::min(15, y / 10)));
    }
    for (int i = 0; i < 12; ++i)
    {
        sky.Disc((i * 67) % 256, 30 + (i * 29) % 50, 9 + i % 4, C(GREY, 3 + i % 3));
    }
    for (int x = 0; x < 256; ++x)
    {
        // Top row of the hills in this column: a triangle wave with a period of 64 columns raises
        // them by up to 16 pixels, and x * 7 % 23 adds roughness. Column 31 gives 100 + 10 - 15 =
        // 95, column 32 gives 100 + 17 - 16 = 101. The result stays between 84 and 122, so the box
        // height is always positive.
        int top = 100 + (x * 7 % 23) - (x % 64 < 32 ? x % 32 : 32 - x % 32) / 2;
        sky.Box(x, top, 1, 128 - top, C(EARTH, 10));
    }
    patches.push_back({"SKYPAT", sky});
    return patches;
}

struct texture_def_t
{
    // Not owned: the text must stay alive until MakeTexture1 has written it.
    const char *name;
    int width;
    int height;
    int patch;  // index into the patch list
};

// TEXTURE1 with one patch per texture, at 0, 0.
std::string MakeTexture1(const std::vector<texture_def_t> &textures)
{
    // Built in two parts because the offset table precedes the entries: the header takes the count
    // and offsets while the body collects the entries.
    std::string header;
    AppendInt32(header, static_cast<int32_t>(textures.size()));
    std::string body;
    // Offsets count from the start of the lump, and the first entry follows the count and one
    // 4-byte offset per texture.
    size_t directory = 4 + 4 * textures.size();
    for (const texture_def_t &t : textures)
    {
        // Must be taken before the entry is appended. An entry is 32 bytes long, so with two
        // textures the offsets are 12 and 12 + 32 = 44.
        AppendInt32(header, static_cast<int32_t>(directory + body.size()));
        AppendName8(body, t.name);
        AppendInt32(body, 0);  // not masked
        AppendInt16(body, t.width);
        AppendInt16(body, t.height);
        AppendInt32(body, 0);  // column directory, unused
        AppendInt16(body, 1);  // one patch
        AppendInt16(body, 0);  // origin x
        AppendInt16(body, 0);  // origin y
        // An index into PNAMES, which MakePnames writes in the same order as the patch list.
        AppendInt16(body, t.patch);
        AppendInt16(body, 1);  // step direction, unused
        AppendInt16(body, 0);  // colour map, unused
    }
    return header + body;
}

// Writes the names in list order, because a texture names its patch by its position here.
std::string MakePnames(const std::vector<wall_patch_t> &patches)
{
    std::string out;
    AppendInt32(out, static_cast<int32_t>(patches.size()));
    for (const wall_patch_t &p : patches)
    {
        AppendName8(out, p.name);
    }
    return out;
}

void AddTextures(WadWriter &wad)
{
    std::vector<wall_patch_t> patches = WallPatches();
    // Texture 0 means "no texture" to the renderer and is never drawn, so
    // the first entry is a placeholder no map uses.
    std::vector<texture_def_t> textures = {
        {"MNOTEX", 64, 128, 0}, {"MWALL1", 64, 128, 0}, {"MWALL2", 64, 128, 1}, {"MDOOR1", 64, 128, 2},
        {"MLIFT1", 64, 64, 3},  {"SKY1", 256, 128, 6},
    };
    // Every switch pair the game knows, so that none is reported missing.
    static constexpr const char *switch_names[] = {
        "BRCOM", "BRN1", "BRN2", "BRNGN", "BROWN", "COMM", "COMP", "DIRT", "EXIT", "GRAY",
        "GRAY1", "METAL", "PIPE", "SLAD", "STARG", "STON1", "STON2", "STONE", "STRTN", "BLUE",
        "CMT", "GARG", "GSTON", "HOT", "LION", "SATYR", "SKIN", "VINE", "WOOD", "PANEL", "ROCK",
        "MET2", "WDMET", "BRIK", "MOD1", "ZIM", "STON6", "TEK", "MARB", "SKULL",
    };
    // Holds the text that the texture entries point to. It is filled completely before the next
    // loop takes pointers, since a growing vector may move its strings and leave earlier pointers
    // dangling. Being static it also keeps its contents between calls, so this function is meant
    // to run once.
    static std::vector<std::string> names;
    for (const char *sw : switch_names)
    {
        // Prefix and name together must not exceed eight characters; the longest names here have
        // five.
        names.push_back(std::string("SW1") + sw);
        names.push_back(std::string("SW2") + sw);
    }
    for (size_t i = 0; i < names.size(); ++i)
    {
        // SW1 names have even positions and get patch 4, the off picture; SW2 names have odd
        // positions and get patch 5.
        textures.push_back({names[i].c_str(), 64, 128, i % 2 == 0 ? 4 : 5});
    }
    wad.Add("TEXTURE1", MakeTexture1(textures));
    wad.Add("PNAMES", MakePnames(patches));
    // The markers carry no data; they enclose the patch lumps, so additional patches have to go
    // between them.
    wad.Add("P_START");
    for (const wall_patch_t &p : patches)
    {
        wad.Add(p.name, p.picture.Patch());
    }
    wad.Add("P_END");
}

// Flats are opaque squares of 64 x 64, so each goes through Opaque() first. The names are the ones
// AddColumn gives to floors and ceilings.
void AddFlats(WadWriter &wad)
{
    wad.Add("F_START");
    wad.Add("FLOOR1", MakeFlat(Checker(64, 64, 16, C(STONE, 6), C(STONE, 8)).Opaque()));
    wad.Add("FLOOR2", MakeFlat(Checker(64, 64, 8, C(EARTH, 5), C(EARTH, 7)).Opaque()));
    wad.Add("CEIL1", MakeFlat(Checker(64, 64, 32, C(GREY, 9), C(GREY, 10)).Opaque()));
    // The same checker as CEIL1 with a bright square in the middle; AddColumn uses it for rooms
    // without a sky.
    canvas_t light = Checker(64, 64, 32, C(GREY, 9), C(GREY, 10));
    light.Box(16, 16, 32, 32, C(YELLOW, 1));
    wad.Add("CEILLITE", MakeFlat(light.Opaque()));
    // One cell covers the whole flat, so this is a plain colour that then gets a yellow border.
    canvas_t lift = Checker(64, 64, 64, C(OLIVE, 6), C(OLIVE, 6));
    lift.Frame(0, 0, 64, 64, C(YELLOW, 3));
    wad.Add("LIFTFLAT", MakeFlat(lift.Opaque()));
    wad.Add("F_SKY1", MakeFlat(C(BLUE, 4)));
    wad.Add("F_END");
}

// Sprite drawing: a figure (people and monsters), a ball (missiles and
// effects) or an item box, varied by the frame letter.
enum sprite_kind_t
{
    // Selects the drawing routine, and with it the canvas size and the anchor point, in
    // SpriteFrame.
    FIGURE,
    BALL,
    ITEM,
    WEAPON,
};

struct sprite_def_t
{
    // Exactly four letters: SpriteFrame reads the first and the fourth, and AddSprites appends the
    // frame letter and the rotation digit.
    const char *name;
    // One picture per letter. Frame numbers are the distance from 'A', so the letters must not
    // come before it.
    const char *frames;
    sprite_kind_t kind;
    int ramp;
};

// Draws one frame, counted from 0 for letter A. The offsets passed to Patch() are the point of the
// picture that is placed at the object's position.
std::string SpriteFrame(const sprite_def_t &def, int frame)
{
    switch (def.kind)
    {
    case FIGURE:
    {
        // Frames after G are pain and death: the figure sinks and reddens.
        int sink = frame > 7 ? std::min(40, (frame - 7) * 6) : 0;
        // The sinking begins with frame 8: 6 pixels there, 24 at frame 11, and 40, the limit, from
        // frame 14 on.
        canvas_t c(32, 56);
        int top = sink;
        uint8_t body = C(def.ramp, frame > 7 ? 6 : 3);
        c.Disc(16, top + 7, 6, C(FLESH, 3));
        // The body shrinks by half the sinking distance: 22 pixels high when standing and 2 when
        // fully down.
        c.Box(9, top + 14, 14, std::max(2, 22 - sink / 2), body);
        // The legs disappear once the figure has sunk by 30, which is from frame 12 on. Before
        // that they shorten from 20 pixels to at least 1.
        if (sink < 30)
        {
            // On odd frames the legs move from columns 10 and 18 to 12 and 16, so alternating
            // frames look like walking.
            c.Box(10 + (frame & 1) * 2, top + 36, 4, 20 - top > 0 ? 20 - top : 1, body);
            c.Box(18 - (frame & 1) * 2, top + 36, 4, 20 - top > 0 ? 20 - top : 1, body);
        }
        if (frame == 4 || frame == 5 || frame == 6)
        {
            c.Box(20, top + 18, 10, 3, C(GREY, 10));  // aiming
            // Of the three aiming frames only the middle one, F, shows the muzzle flash. The disc
            // reaches one column past the canvas and is clipped.
            if (frame == 5)
            {
                c.Disc(30, top + 19, 2, C(YELLOW, 0));
            }
        }
        if (frame > 7)
        {
            // The red pool grows by one pixel of radius per frame and is drawn last, so it covers
            // the body; the canvas clips its lower part.
            c.Disc(16, 52, 5 + (frame - 7), C(RED, 4));
        }
        // Anchored at the middle column and near the bottom, so that the figure stands on its
        // position.
        return c.Patch(16, 52);
    }
    case BALL:
    {
        // Each frame is one pixel larger in radius and one step darker, so playing the frames
        // looks like a puff spreading and fading. Anchoring at the centre keeps it in place while
        // it grows.
        int radius = 3 + frame;
        canvas_t c(2 * radius + 2, 2 * radius + 2);
        c.Disc(radius, radius, radius, C(def.ramp, frame));
        c.Disc(radius, radius, std::max(1, radius / 2), C(YELLOW, 0));
        return c.Patch(radius, radius);
    }
    case ITEM:
    {
        canvas_t c(20, 14);
        c.Box(0, 0, 20, 14, C(def.ramp, 4 + frame));
        c.Frame(0, 0, 20, 14, C(def.ramp, 10));
        // The first letter of the sprite name tells the boxes apart; C(GREY, 0) is the black
        // entry.
        Text(c, 7, 3, std::string(1, def.name[0]), 1, C(GREY, 0), -1);
        // Anchored at the middle of the bottom edge, so the box rests on the floor.
        return c.Patch(10, 14);
    }
    case WEAPON:
    {
        // Weapon sprites sit at the bottom of the 320 x 200 weapon space.
        canvas_t c(48, 60);
        // Each frame sits two pixels lower, which gives a slight kick; the part that passes the
        // bottom of the canvas is clipped.
        c.Box(16, 10 + frame * 2, 16, 50, C(def.ramp, 8));
        c.Box(20, 4 + frame * 2, 8, 10, C(GREY, 11));
        if (def.name[3] == 'F' || (def.name[0] == 'P' && def.name[3] == 'G' && frame == 1))
        {
            c.Disc(24, 6, 5, C(YELLOW, 0));
        }
        // Negative offsets move the picture right and down, so it starts at (136, 108). It is 48 x
        // 60 and therefore centred on column 160 and ends at row 168, where the 32 rows of the
        // status bar begin.
        return c.Patch(-136, -108);
    }
    }
    // Reached only by a kind that has no case above, so a new kind without drawing code stops the
    // tool with a message.
    throw std::logic_error("sprite kind");
}

void AddSprites(WadWriter &wad)
{
    static constexpr sprite_def_t sprites[] = {
        {"PLAY", "ABCDEFGHIJKLMNOPQRSTUVW", FIGURE, GREEN},
        {"POSS", "ABCDEFGHIJKLMNOPQRSTU", FIGURE, EARTH},
        {"TROO", "ABCDEFGHIJKLMNOPQRSTU", FIGURE, BROWN},
        {"BAL1", "ABCDE", BALL, ORANGE},
        {"PUFF", "ABCD", BALL, GREY},
        {"BLUD", "ABC", BALL, RED},
        {"TFOG", "ABCDEFGHIJ", BALL, GREEN},
        {"IFOG", "ABCDE", BALL, CYAN},
        {"CLIP", "A", ITEM, OLIVE},
        {"SHEL", "A", ITEM, RED},
        {"STIM", "A", ITEM, GREY},
        {"MEDI", "A", ITEM, GREY},
        {"SHOT", "A", ITEM, STONE},
        {"ARM1", "AB", ITEM, GREEN},
        {"PUNG", "ABCD", WEAPON, FLESH},
        {"PISG", "ABC", WEAPON, STONE},
        {"PISF", "A", WEAPON, YELLOW},
        {"SHTG", "ABCDE", WEAPON, STONE},
        {"SHTF", "AB", WEAPON, YELLOW},
        {"SHT2", "ABCDEFGHIJ", WEAPON, EARTH},
    };
    wad.Add("S_START");
    for (const sprite_def_t &def : sprites)
    {
        for (const char *f = def.frames; *f != '\0'; ++f)
        {
            // Rotation 0: one picture for every viewing angle.
            std::string name = std::string(def.name) + *f + "0";
            // For example "PLAYA0": four letters of the sprite, the frame, the rotation.
            wad.Add(name, SpriteFrame(def, *f - 'A'));
        }
    }
    wad.Add("S_END");
}

// ---------------------------------------------------------------------------
// Maps: axis-aligned rooms side by side, with a BSP that follows them
// ---------------------------------------------------------------------------

// One rectangular sector. Rectangles tile the map's bounding box without
// gaps; "solid" blocks are sectors whose floor and ceiling are equal.
struct rect_t
{
    // Map units with y upwards, x0 < x1 and y0 < y1. Neighbours share exact coordinates; a gap
    // would be taken for the outside of the map.
    int x0, y0, x1, y1;
    // Equal values make a closed sector: a door at rest, or a solid block.
    int floor, ceiling;
    const char *floor_flat;
    const char *ceiling_flat;
    int light;
    // Links a lift's sector to the lines that lower it; 0 means no tag.
    int tag;
    enum kind_t { ROOM, SOLID, DOOR, LIFT, EXIT } kind;
    const char *wall;  // texture of this sector's walls as seen from inside
};

struct map_builder_t
{
    // The position in this list becomes the sector number and the subsector number, and the order
    // decides which side of a shared line is the front.
    std::vector<rect_t> rects;
    std::vector<wad_thing_t> things;
};

// One piece of a rectangle's boundary, in clockwise order around it.
struct edge_t
{
    int ax, ay, bx, by;
    // An index into the same rectangle list.
    int neighbour;  // rectangle on the other side, -1 for the map's outside
};

// The rectangle whose inside holds the point (x, y), or -1.
int Beyond(const std::vector<rect_t> &rects, double x, double y)
{
    // The comparisons are strict, so a point on a border belongs to no rectangle. Boundary()
    // probes half a unit beside the edge to avoid such points.
    for (size_t i = 0; i < rects.size(); ++i)
    {
        const rect_t &r = rects[i];
        if (x > r.x0 && x < r.x1 && y > r.y0 && y < r.y1)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The clockwise boundary of rectangle i, split wherever the neighbour
// changes. Clockwise (with y up) keeps the inside on the right.
std::vector<edge_t> Boundary(const std::vector<rect_t> &rects, size_t i)
{
    const rect_t &r = rects[i];
    // Corners in clockwise order: top left, top right, bottom right, bottom left.
    const int cx[4] = {r.x0, r.x1, r.x1, r.x0};
    const int cy[4] = {r.y1, r.y1, r.y0, r.y0};
    std::vector<edge_t> edges;
    for (int side = 0; side < 4; ++side)
    {
        int ax = cx[side], ay = cy[side];
        int bx = cx[(side + 1) % 4], by = cy[(side + 1) % 4];
        // One of dx and dy is 0 and the other is 1 or -1, because the sides are parallel to the
        // axes.
        int dx = (bx > ax) - (bx < ax), dy = (by > ay) - (by < ay);
        // Outward normal: left of the direction of travel.
        double nx = -dy * 0.5, ny = dx * 0.5;

        // Every coordinate along this side where a neighbour may change.
        std::vector<int> cuts;
        // The ends of all rectangles are collected, even of those far away from this side; emit()
        // joins the pieces again where a cut turns out to change nothing.
        for (const rect_t &o : rects)
        {
            for (int v : {dx != 0 ? o.x0 : o.y0, dx != 0 ? o.x1 : o.y1})
            {
                int lo = dx != 0 ? std::min(ax, bx) : std::min(ay, by);
                int hi = dx != 0 ? std::max(ax, bx) : std::max(ay, by);
                // The corners themselves are left out, since they would yield pieces of zero
                // length.
                if (v > lo && v < hi)
                {
                    cuts.push_back(v);
                }
            }
        }
        std::sort(cuts.begin(), cuts.end());
        // The cuts must follow the direction of travel, so they are reversed for the sides running
        // left or down. Equal values stay adjacent, as unique() below needs.
        if (dx < 0 || dy < 0)
        {
            std::reverse(cuts.begin(), cuts.end());
        }
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

        int px = ax, py = ay;
        auto emit = [&](int qx, int qy) {
            // Looks half a unit outward from the middle of the piece. The middle lies strictly
            // between two cuts, so the point is never on a border.
            double mx = (px + qx) / 2.0 + nx, my = (py + qy) / 2.0 + ny;
            int n = Beyond(rects, mx, my);
            // Extends the previous edge when the neighbour is the same, the pieces touch and the
            // direction is unchanged. The direction test matters at corners: two outer sides both
            // have neighbour -1 and would otherwise merge into one diagonal edge.
            if (!edges.empty() && edges.back().neighbour == n && edges.back().bx == px &&
                edges.back().by == py && (edges.back().bx - edges.back().ax) * dy ==
                                             (edges.back().by - edges.back().ay) * dx)
            {
                edges.back().bx = qx;
                edges.back().by = qy;
            }
            else
            {
                edges.push_back({px, py, qx, qy, n});
            }
            px = qx;
            py = qy;
        };
        for (int v : cuts)
        {
            // With the exit alcove, the right side of the last room is cut at 224 and 160 and
            // becomes three edges: solid block, alcove, solid block.
            emit(dx != 0 ? v : ax, dx != 0 ? ay : v);
        }
        // The last piece always ends at the corner; without cuts it is the whole side.
        emit(bx, by);
    }
    return edges;
}

void AppendUInt16(std::string &out, int value)
{
    // Keeps the bit pattern of values above 32767, such as subsector children and angles: 0xC000
    // is stored as -16384, the same 16 bits.
    AppendInt16(out, static_cast<int16_t>(static_cast<uint16_t>(value)));
}

// Builds the lumps of a map from its rectangles and things.
wad_map_t BuildMap(const map_builder_t &builder)
{
    const std::vector<rect_t> &rects = builder.rects;
    wad_map_t map;
    map.things = builder.things;

    for (const rect_t &r : rects)
    {
        // One sector per rectangle in list order, so the sidedefs below can use the rectangle
        // index as the sector number.
        map.sectors.push_back({static_cast<int16_t>(r.floor), static_cast<int16_t>(r.ceiling),
                               r.floor_flat, r.ceiling_flat, static_cast<int16_t>(r.light),
                               0, static_cast<int16_t>(r.tag)});
    }

    // Equal corners must share one vertex number, because the two sides of a line find each other
    // through their vertex pairs.
    std::map<std::pair<int, int>, uint16_t> vertex_index;
    auto vertex = [&](int x, int y) {
        auto key = std::make_pair(x, y);
        auto found = vertex_index.find(key);
        if (found != vertex_index.end())
        {
            return found->second;
        }
        uint16_t index = static_cast<uint16_t>(map.vertexes.size());
        map.vertexes.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
        vertex_index[key] = index;
        return index;
    };

    // Lines are made by the first rectangle (in list order) that reaches
    // them, so rooms listed before doors and lifts face those lines and
    // carry their specials: the door opens and the lift lowers when used
    // from either room.
    std::map<std::pair<uint16_t, uint16_t>, uint16_t> line_index;
    std::string segs;
    std::string ssectors;
    int seg_count = 0;

    for (size_t i = 0; i < rects.size(); ++i)
    {
        const rect_t &r = rects[i];
        std::vector<edge_t> edges = Boundary(rects, i);
        // The segs of one rectangle are stored in a row, so the subsector needs only this start
        // and a count. A rectangle is convex, as a subsector has to be.
        int first_seg = seg_count;
        for (const edge_t &e : edges)
        {
            uint16_t a = vertex(e.ax, e.ay), b = vertex(e.bx, e.by);
            // Both neighbours walk clockwise, so the second one meets the shared edge in the
            // opposite direction, from b to a. Two rectangles share one straight stretch at most,
            // and Boundary() joins its pieces, so the end points match.
            auto found = line_index.find({b, a});
            uint16_t line;
            int side;
            if (found != line_index.end())
            {
                line = found->second;
                side = 1;
                // The back side of an existing two-sided line.
                uint16_t sidedef = static_cast<uint16_t>(map.sidedefs.size());
                // The number is taken before the sidedef is appended further down; each edge
                // appends exactly one, so the next free index is the right one.
                map.linedefs[line].left = sidedef;
            }
            else
            {
                line = static_cast<uint16_t>(map.linedefs.size());
                line_index[{a, b}] = line;
                side = 0;
                // Begins as a one-sided blocking line. For an inner line the left side stays empty
                // until the neighbouring rectangle is processed and fills it in.
                wad_linedef_t def{a, b, 1, 0, 0, static_cast<uint16_t>(map.sidedefs.size()), NO_SIDE};
                if (e.neighbour >= 0)
                {
                    const rect_t &o = rects[static_cast<size_t>(e.neighbour)];
                    def.flags = 4;  // two-sided
                    // Only the neighbour's kind is examined, so the rectangle that should carry
                    // the flag or special has to come earlier in the list than the block, door or
                    // lift.
                    if (o.kind == rect_t::SOLID)
                    {
                        def.flags |= 1;  // blocks even where heights would allow
                    }
                    if (o.kind == rect_t::DOOR)
                    {
                        def.special = 1;  // door opened by use, closes again
                    }
                    if (o.kind == rect_t::LIFT)
                    {
                        def.special = 62;  // lift lowered by use, repeatable
                        // The lift special finds its sector by tag, so this must be the lift's own
                        // tag. The door needs none, as it acts on the sector behind the line.
                        def.tag = static_cast<int16_t>(o.tag);
                    }
                }
                else if (r.kind == rect_t::EXIT)
                {
                    // The alcove has solid blocks above and below and a room on its left, so its
                    // one outer edge is the end wall, which thereby becomes the switch.
                    def.special = 11;  // exit switch
                }
                map.linedefs.push_back(def);
            }

            wad_sidedef_t sd{0, 0, "-", "-", "-", static_cast<uint16_t>(i)};
            if (e.neighbour < 0)
            {
                // The vertical edge at x1 is that same end wall. The texture is one of the pairs
                // made in AddTextures, so it has an "on" picture to change to.
                sd.middle = r.kind == rect_t::EXIT && e.ax == e.bx && e.ax == r.x1 ? "SW1BRCOM"
                                                                                    : r.wall;
            }
            else
            {
                const rect_t &o = rects[static_cast<size_t>(e.neighbour)];
                // The upper texture shows where the neighbour's ceiling is lower, which for a
                // closed door is the whole door face. The lower one shows where its floor is
                // higher, as with a raised lift. The middle stays empty so that one can see
                // through.
                sd.upper = o.kind == rect_t::DOOR ? "MDOOR1" : r.wall;
                sd.lower = o.kind == rect_t::LIFT ? "MLIFT1" : r.wall;
            }
            map.sidedefs.push_back(sd);

            // The seg runs along the edge in this rectangle's direction.
            AppendUInt16(segs, a);
            AppendUInt16(segs, b);
            // 16-bit angles with the full circle at 0x10000: right is 0, up 0x4000, left 0x8000,
            // down 0xC000.
            int angle = e.bx > e.ax ? 0 : e.by > e.ay ? 0x4000 : e.bx < e.ax ? 0x8000 : 0xC000;
            AppendUInt16(segs, angle);
            AppendUInt16(segs, line);
            // 0 when the seg lies on the front of its line, 1 on the back. The offset after it is
            // 0 because a seg covers its whole line from either end.
            AppendInt16(segs, static_cast<int16_t>(side));
            AppendInt16(segs, 0);
            ++seg_count;
        }
        // Written once per rectangle in list order, which makes the subsector number equal to the
        // rectangle index; the BSP leaves depend on that.
        AppendUInt16(ssectors, seg_count - first_seg);
        AppendUInt16(ssectors, first_seg);
    }

    // The BSP: split the set of rectangles by a line that crosses none of
    // them, until one is left.
    std::string nodes;
    int node_count = 0;
    struct box_t
    {
        int top, bottom, left, right;
    };
    // A std::function rather than a plain lambda, because the body calls itself.
    std::function<int(const std::vector<size_t> &, box_t &)> split;
    split = [&](const std::vector<size_t> &set, box_t &box) -> int {
        // Starts inside out, so that the first rectangle replaces all four limits.
        box = {-32768, 32767, 32767, -32768};
        for (size_t i : set)
        {
            box.top = std::max(box.top, rects[i].y1);
            box.bottom = std::min(box.bottom, rects[i].y0);
            box.left = std::min(box.left, rects[i].x0);
            box.right = std::max(box.right, rects[i].x1);
        }
        if (set.size() == 1)
        {
            // Bit 15 marks a child as a subsector instead of a node.
            return static_cast<int>(set[0]) | 0x8000;
        }
        for (int vertical = 1; vertical >= 0; --vertical)
        {
            for (size_t c : set)
            {
                // The right or top edges are enough as candidates: any line that separates the set
                // without crossing it can be moved to such an edge.
                int at = vertical ? rects[c].x1 : rects[c].y1;
                std::vector<size_t> low, high;
                bool crossed = false;
                for (size_t i : set)
                {
                    int lo = vertical ? rects[i].x0 : rects[i].y0;
                    int hi = vertical ? rects[i].x1 : rects[i].y1;
                    if (hi <= at)
                    {
                        low.push_back(i);
                    }
                    else if (lo >= at)
                    {
                        high.push_back(i);
                    }
                    else
                    {
                        crossed = true;
                    }
                }
                // A partition with an empty side would not make the set smaller, and the recursion
                // would never end.
                if (crossed || low.empty() || high.empty())
                {
                    continue;
                }
                // The partition points up (vertical) or right (horizontal):
                // its right side is x > at, or y < at.
                std::vector<size_t> &right = vertical ? high : low;
                std::vector<size_t> &left = vertical ? low : high;
                box_t right_box, left_box;
                // The children are written first, so a node's number is known when its parent
                // needs it, and the root becomes the last node, where the format expects it.
                int right_child = split(right, right_box);
                int left_child = split(left, left_box);
                std::string node;
                // The partition line as start point and direction: a vertical one starts at (at,
                // bottom) and runs up by the height of the box, a horizontal one starts at (left,
                // at) and runs right by its width.
                AppendInt16(node, vertical ? at : box.left);
                AppendInt16(node, vertical ? box.bottom : at);
                AppendInt16(node, vertical ? 0 : box.right - box.left);
                AppendInt16(node, vertical ? box.top - box.bottom : 0);
                // The right side comes first, for the boxes as well as for the two child numbers
                // after them.
                for (const box_t &b : {right_box, left_box})
                {
                    AppendInt16(node, b.top);
                    AppendInt16(node, b.bottom);
                    AppendInt16(node, b.left);
                    AppendInt16(node, b.right);
                }
                AppendUInt16(node, right_child);
                AppendUInt16(node, left_child);
                nodes += node;
                // The count before the increment is the index of the node just appended.
                return node_count++;
            }
        }
        // Happens when rectangles interlock like a pinwheel. The plans here cannot do that:
        // columns split vertically, and the exit column then splits horizontally.
        throw std::logic_error("rectangles cannot be split without crossing one");
    };
    std::vector<size_t> all(rects.size());
    for (size_t i = 0; i < rects.size(); ++i)
    {
        all[i] = i;
    }
    box_t root_box;
    split(all, root_box);

    map.segs = segs;
    map.ssectors = ssectors;
    map.nodes = nodes;
    size_t n = rects.size();
    // One bit per pair of sectors, rounded up to whole bytes; zero bits rule out no line of sight.
    // A map of 8 sectors needs (64 + 7) / 8 = 8 bytes.
    map.reject = std::string((n * n + 7) / 8, '\0');
    // Needs the finished vertexes and lines, so it comes after the loop over the rectangles.
    map.blockmap = MakeBlockmap(map.vertexes, map.linedefs);
    return map;
}

// ---- Layout of one map: columns left to right over a strip 384 high ----

constexpr int STRIP = 384;

struct column_plan_t
{
    rect_t::kind_t kind;  // ROOM, DOOR, LIFT or EXIT
    int width;
    // A door has equal heights here, so it starts closed; the exit's floor is also used for the
    // blocks around it.
    int floor, ceiling;
    bool sky;
    const char *wall;
};

// Appends one rectangle for a room, door or lift, and three for an exit. x is the left edge of the
// column.
void AddColumn(map_builder_t &m, int x, const column_plan_t &plan, int tag)
{
    // A sky wins over the kind; otherwise rooms get the lit ceiling and the rest the plain one.
    const char *ceiling_flat = plan.sky ? "F_SKY1" : plan.kind == rect_t::ROOM ? "CEILLITE" : "CEIL1";
    const char *floor_flat = plan.kind == rect_t::LIFT ? "LIFTFLAT" : "FLOOR1";
    if (plan.kind != rect_t::EXIT)
    {
        // Rooms, doors and lifts span the whole strip, so movers only
        // border the rooms they join.
        m.rects.push_back({x, 0, x + plan.width, STRIP, plan.floor, plan.ceiling, floor_flat,
                           ceiling_flat, plan.kind == rect_t::ROOM ? 192 : 176, tag, plan.kind,
                           plan.wall});
        return;
    }
    // The exit is an alcove in the middle of the end wall, between two
    // closed blocks (floor and ceiling at the alcove's floor).
    int y0 = STRIP / 2 - 32, y1 = STRIP / 2 + 32;
    auto solid = [&](int ya, int yb) {
        m.rects.push_back({x, ya, x + plan.width, yb, plan.floor, plan.floor, "FLOOR1", "CEIL1",
                           160, 0, rect_t::SOLID, "MWALL2"});
    };
    // The alcove takes rows 160 to 224 and the blocks the rest, so together they fill the strip
    // without a gap.
    solid(0, y0);
    solid(y1, STRIP);
    m.rects.push_back({x, y0, x + plan.width, y1, plan.floor, plan.ceiling, floor_flat,
                       ceiling_flat, 176, tag, plan.kind, plan.wall});
}

// Turns the columns into rectangles in two passes. Map01 gives rooms 0, 1 and 2 at x = 0, 400 and
// 848, then door 3 at 384, lift 4 at 784, blocks 5 and 6 and exit 7 at 1232.
map_builder_t PlanMap(const std::vector<column_plan_t> &columns)
{
    map_builder_t m;
    // Rooms first, so that their sides are the fronts of the lines they
    // share with doors, lifts and solid blocks.
    std::vector<std::pair<int, size_t>> order;
    int x = 0;
    // The left edges are worked out first in map order, because the passes below visit the columns
    // in a different order.
    std::vector<int> xs;
    for (const column_plan_t &c : columns)
    {
        xs.push_back(x);
        x += c.width;
    }
    // Starts at 1, as 0 stands for "no tag"; each lift takes the next number.
    int tag = 1;
    for (int pass = 0; pass < 2; ++pass)
    {
        for (size_t i = 0; i < columns.size(); ++i)
        {
            bool room = columns[i].kind == rect_t::ROOM;
            // The first pass takes the rooms, the second everything else.
            if (room == (pass == 0))
            {
                AddColumn(m, xs[i], columns[i], columns[i].kind == rect_t::LIFT ? tag++ : 0);
            }
        }
    }
    return m;
}

// The angle is in degrees, 0 facing right. The default options 7 set the three skill bits, so the
// thing appears at each skill level.
wad_thing_t Thing(int x, int y, int angle, int type, int options = 7)
{
    return {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(angle),
            static_cast<int16_t>(type), static_cast<int16_t>(options)};
}

// Player starts 1 to 4 and four deathmatch starts in the first room.
void AddStarts(map_builder_t &m)
{
    for (int p = 0; p < 4; ++p)
    {
        // Types 1 to 4 in a 2 x 2 block at x = 64 and 128, y = 160 and 224, facing right into the
        // map.
        m.things.push_back(Thing(64 + (p % 2) * 64, 160 + (p / 2) * 64, 0, p + 1));
    }
    for (int d = 0; d < 4; ++d)
    {
        // Placed at x = 96 and 224, y = 96 and 288, each facing another way. The first column
        // therefore has to be a room wider than 224.
        m.things.push_back(Thing(96 + (d % 2) * 128, 96 + (d / 2) * 192, 90 * d, 11));
    }
}

// Map thing type numbers, as stored in the THINGS lump.
constexpr int ZOMBIE = 3004, IMP = 3001, CLIP = 2007, SHELLS = 2008, STIMPACK = 2011,
              MEDIKIT = 2012, SHOTGUN = 2001, ARMOR = 2018;

wad_map_t Map01()
{
    // The lift rests at 64, level with the room behind it, and its front special lowers it for a
    // player coming from the room at 0. Thing positions below are map coordinates and depend on
    // these widths: x = 1100, for instance, is in the third room, which spans 848 to 1232.
    map_builder_t m = PlanMap({
        {rect_t::ROOM, 384, 0, 128, false, "MWALL1"},
        {rect_t::DOOR, 16, 0, 0, false, "MDOOR1"},
        {rect_t::ROOM, 384, 0, 160, false, "MWALL1"},
        {rect_t::LIFT, 64, 64, 192, false, "MLIFT1"},
        {rect_t::ROOM, 384, 64, 224, true, "MWALL2"},
        {rect_t::EXIT, 64, 64, 136, false, "MWALL2"},
    });
    AddStarts(m);
    m.things.push_back(Thing(300, 300, 0, CLIP));
    m.things.push_back(Thing(600, 100, 0, STIMPACK));
    m.things.push_back(Thing(640, 300, 0, SHOTGUN));
    m.things.push_back(Thing(700, 200, 180, ZOMBIE));
    m.things.push_back(Thing(560, 320, 180, ZOMBIE));
    m.things.push_back(Thing(1000, 100, 0, SHELLS));
    m.things.push_back(Thing(1100, 192, 180, IMP));
    m.things.push_back(Thing(1150, 300, 0, ARMOR));
    return BuildMap(m);
}

wad_map_t Map02()
{
    // The second room is 16 units higher, low enough to walk up, so this map needs no lift. The
    // door rests closed at that same floor height.
    map_builder_t m = PlanMap({
        {rect_t::ROOM, 320, 0, 128, false, "MWALL2"},
        {rect_t::ROOM, 256, 16, 144, false, "MWALL1"},
        {rect_t::DOOR, 16, 16, 16, false, "MDOOR1"},
        {rect_t::ROOM, 448, 16, 256, true, "MWALL1"},
        {rect_t::EXIT, 64, 16, 88, false, "MWALL2"},
    });
    AddStarts(m);
    m.things.push_back(Thing(420, 100, 180, ZOMBIE));
    m.things.push_back(Thing(480, 300, 0, MEDIKIT));
    m.things.push_back(Thing(750, 120, 180, IMP));
    m.things.push_back(Thing(820, 260, 180, IMP));
    m.things.push_back(Thing(700, 300, 0, CLIP));
    return BuildMap(m);
}

wad_map_t Map03()
{
    // Rooms span x = 0 to 448, 576 to 832 and 848 to 1104, with the lift and then the door between
    // them; changing a width means moving the things behind it.
    map_builder_t m = PlanMap({
        {rect_t::ROOM, 448, 0, 256, true, "MWALL1"},
        {rect_t::LIFT, 128, 48, 176, false, "MLIFT1"},
        {rect_t::ROOM, 256, 48, 176, false, "MWALL2"},
        {rect_t::DOOR, 16, 48, 48, false, "MDOOR1"},
        {rect_t::ROOM, 256, 48, 176, false, "MWALL2"},
        {rect_t::EXIT, 64, 48, 120, false, "MWALL2"},
    });
    AddStarts(m);
    m.things.push_back(Thing(350, 300, 180, ZOMBIE));
    m.things.push_back(Thing(300, 80, 0, SHELLS));
    m.things.push_back(Thing(700, 192, 180, IMP));
    m.things.push_back(Thing(1000, 192, 180, ZOMBIE));
    m.things.push_back(Thing(1050, 300, 0, STIMPACK));
    return BuildMap(m);
}

// ---------------------------------------------------------------------------
// Demos: a header for version 1.9 and short tic records
// ---------------------------------------------------------------------------

std::string Demo(int map, int seconds, int turn)
{
    std::string demo;
    // Thirteen header bytes: version 109, skill, episode, map, five zero settings including the
    // recorded player's number, then one flag per player, of which only the first is set.
    for (int b : {109, 2, 1, map, 0, 0, 0, 0, 0, 1, 0, 0, 0})
    {
        demo.push_back(static_cast<char>(b));
    }
    // 35 tics make a second, each four bytes long. Twelve seconds are 420 tics, so the demo has 13
    // + 1680 + 1 = 1694 bytes.
    for (int tic = 0; tic < seconds * 35; ++tic)
    {
        int phase = tic / 35;
        // The movement changes once a second: in each third second the player stands still and
        // turns, otherwise he runs ahead, with a sidestep in seconds 1, 5 and 9.
        int forward = phase % 3 == 2 ? 0 : 25;
        int side = phase % 4 == 1 ? 24 : 0;
        int angle = phase % 3 == 2 ? turn : 0;
        demo.push_back(static_cast<char>(forward));
        demo.push_back(static_cast<char>(side));
        // A signed byte: a turn of -4 is stored as 0xFC and turns the other way.
        demo.push_back(static_cast<char>(angle));
        // Button bit 0 is fire. It is pressed for single tics, ten apart, in seconds 4 and 9, so
        // that it is released in between.
        demo.push_back(static_cast<char>(phase % 5 == 4 && tic % 10 == 0 ? 1 : 0));
    }
    // End marker, in the place where the next tic's first byte would be.
    demo.push_back(static_cast<char>(0x80));
    return demo;
}

}  // namespace

// Returns 0 on success, 1 when building or writing fails and 2 for a wrong argument count.
int main(int argc, char **argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: %s OUTPUT.wad\n", argv[0]);
        return 2;
    }

    try
    {
        const std::string palette = MakeSamplePalette();
        WadWriter wad(true);
        // Both lumps come from the same palette, so the light tables point to colours that PLAYPAL
        // really holds.
        wad.Add("PLAYPAL", MakePlaypal(palette));
        wad.Add("COLORMAP", MakeColormap(palette));
        wad.Add("ENZARN", EndScreen());
        wad.Add("DEMO1", Demo(1, 12, 4));
        wad.Add("DEMO2", Demo(2, 12, -4));
        wad.Add("DEMO3", Demo(3, 12, 6));
        // The map names match the numbers passed to Demo() above, which start on maps 1 to 3.
        AddMap(wad, "MAP01", Map01());
        AddMap(wad, "MAP02", Map02());
        AddMap(wad, "MAP03", Map03());
        AddPages(wad);
        AddMenuPictures(wad);
        AddFont(wad);
        AddStatusBar(wad);
        AddIntermission(wad);
        AddTextures(wad);
        AddFlats(wad);
        AddSprites(wad);
        // The output path is first used here, after everything has been built, so an error in a
        // map or picture is reported before the file is touched.
        wad.Write(argv[1]);
    }
    catch (const std::exception &e)
    {
        fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
