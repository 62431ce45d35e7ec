// The sample IWAD's drawing kit and its parts: the palette ramps, a canvas
// that becomes a flat or a column-post picture, a 5 x 7 font, and one
// function per group of lumps that adds them to the WAD being written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wad_writer.h"

// ---- Palette: sixteen ramps of sixteen colours, light to dark ----

std::string MakeSamplePalette();

// Palette index of a ramp at a brightness step (0 lightest .. 15 darkest).
constexpr uint8_t C(int ramp, int step)
{
    return static_cast<uint8_t>(ramp * 16 + step);
}

constexpr int GREY = 0, STEEL = 1, RED = 2, FLESH = 3, BROWN = 4, STONE = 5, GREEN = 7, EARTH = 8,
              OLIVE = 9, ORANGE = 10, TEXTRED = 11, BLUE = 12, YELLOW = 14, CYAN = 15,
              INDIGO = 6, AMBER = 13;


// ---- Canvas: a picture being drawn, row by row ----

// Pixels not drawn stay transparent in the picture.
constexpr int CLEAR = -1;

struct canvas_t
{
    int width;
    int height;
    std::vector<int> pixels;

    canvas_t(int w, int h, int fill = CLEAR) : width(w), height(h), pixels(size_t(w * h), fill) {}

    void Set(int x, int y, int colour)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
        {
            pixels[size_t(y * width + x)] = colour;
        }
    }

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

    void Frame(int x0, int y0, int w, int h, int colour)
    {
        Box(x0, y0, w, 1, colour);
        Box(x0, y0 + h - 1, w, 1, colour);
        Box(x0, y0, 1, h, colour);
        Box(x0 + w - 1, y0, 1, h, colour);
    }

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
            out[i] = static_cast<uint8_t>(pixels[i] < 0 ? 255 : pixels[i]);
        }
        return MakePatch(width, height, out, 255, left_offset, top_offset);
    }
};


// A pattern of bricks in two colours with mortar.
canvas_t Bricks(int w, int h, uint8_t brick, uint8_t brick2, uint8_t mortar);
// A checker of two colours in cells of size cell.
canvas_t Checker(int w, int h, int cell, uint8_t a, uint8_t b);

// ---- Font: 5 x 7 glyphs for '!' to '_' ----

constexpr int FONT_FIRST = 33;
constexpr int FONT_COUNT = 63;

// The 5 x 7 glyph of a character (lower case drawn as upper case), or null.
const uint8_t *Glyph(char ch);
// Draws text with glyphs scale pixels per font pixel and a shadow below
// right (none when shadow is negative); returns the width drawn.
int Text(canvas_t &c, int x, int y, const std::string &text, int scale, uint8_t colour,
         int shadow = 0);
int TextWidth(const std::string &text, int scale);
// A text label as a picture (menu items, intermission words).
std::string Label(const std::string &text, int scale, uint8_t colour);

// ---- Groups of lumps ----

void AddPages(WadWriter &wad);          // title and credit pages
canvas_t TitlePicture();                // the title page
void AddMenuPictures(WadWriter &wad);   // menu pages, cursor, slots, view border
void AddFont(WadWriter &wad);           // the HUD font
void AddStatusBar(WadWriter &wad);
void AddAutomapPictures(WadWriter &wad);  // the mark digits
void AddIntermission(WadWriter &wad);
void AddFinale(WadWriter &wad);       // finale flats and the cast call's background
std::string EndScreen();                // the end screen's 80 x 25 cells
void AddTextures(WadWriter &wad);
void AddFlats(WadWriter &wad);
void AddSprites(WadWriter &wad);
void AddMaps(WadWriter &wad);           // MAP01 .. MAP03
std::string SampleGenmidi();            // the FM instrument bank ("GENMIDI")
void AddSounds(WadWriter &wad);          // the effects the sample maps and menus use
void AddSpeakerSounds(WadWriter &wad);   // the same effects as PC speaker tones
void AddMusic(WadWriter &wad);           // songs for the title, maps and screens
void AddDemos(WadWriter &wad);         // DEMO1 .. DEMO3
