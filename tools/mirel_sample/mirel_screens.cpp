// The sample's screen pictures: the 640 x 480 16-colour start-up picture
// (its own palette and four bit planes).

#include <cstdint>
#include <string>

#include "mirel_sample.h"

// The start-up picture's 16 colours, 6-bit red, green and blue: black, a
// ramp of dusk blues, a ramp of embers, pale stone and white.
static const uint8_t startup_palette[48] = {
    0,  0,  0,  4,  4,  12, 8,  8,  20, 12, 12, 28, 18, 16, 34, 24, 20, 40, 14, 6,  2,  24, 10, 2,
    36, 16, 4,  48, 24, 6,  58, 36, 10, 63, 50, 20, 40, 38, 34, 50, 48, 44, 58, 57, 54, 63, 63, 63,
};

// Turns a 640 x 480 canvas of colours 0..15 into the lump: palette, then
// the four planes, 80 bytes per row, leftmost pixel in the top bit.
static std::string StartupLump(const canvas_t &c)
{
    std::string out(reinterpret_cast<const char *>(startup_palette), 48);
    const size_t plane = 640 / 8 * 480;
    std::string planes(4 * plane, '\0');
    for (int y = 0; y < 480; ++y)
    {
        for (int x = 0; x < 640; ++x)
        {
            const int v = c.pixels[size_t(y * 640 + x)] & 15;
            for (int p = 0; p < 4; ++p)
            {
                if (v & (1 << p))
                {
                    planes[p * plane + size_t(y * 80 + x / 8)] |= static_cast<char>(0x80 >> (x & 7));
                }
            }
        }
    }
    return out + planes;
}

static canvas_t StartupPicture()
{
    canvas_t c(640, 480, 0);
    // Dusk sky in bands, darkest at the top.
    for (int y = 0; y < 300; ++y)
    {
        c.Box(0, y, 640, 1, 1 + y * 5 / 300);
    }
    // A ridge of hills with a keep on it.
    for (int x = 0; x < 640; ++x)
    {
        const int top = 300 - (x % 160 < 80 ? x % 80 : 80 - x % 80) / 2;
        c.Box(x, top, 1, 480 - top, 0);
    }
    c.Box(270, 200, 100, 110, 0);
    c.Box(250, 180, 30, 130, 0);
    c.Box(360, 180, 30, 130, 0);
    for (int k = 0; k < 5; ++k)
    {
        c.Box(250 + k * 30, 170, 14, 12, 0);
    }
    c.Box(312, 240, 16, 24, 9);
    c.Disc(520, 90, 30, 11);
    const std::string name = "MARLUNE MIREL";
    Text(c, (640 - TextWidth(name, 6)) / 2, 360, name, 6, 10, -1);
    // The track the progress notches fill.
    c.Frame(62, 439, 516, 27, 12);
    c.Frame(286, 30, 68, 20, 12);
    return c;
}

void AddMirelScreens(WadWriter &wad)
{
    wad.Add("STARTUP", StartupLump(StartupPicture()));
}
