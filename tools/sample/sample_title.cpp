// The title picture: a night sky, calm where the options pages write, the
// moon and the outpost's mast in its margins; at its foot a dusk scene,
// the player seen from behind on the left facing a pack of creatures on
// the right, and the game's name between them.

#include <algorithm>
#include <cmath>
#include <string>

#include "sample.h"
#include "sample_art.h"
#include "sample_layout.h"

namespace
{

// Draws the model with its origin at (x, y) of the canvas.
void Put(canvas_t &c, const model_t &m, double angle, double scale, int x, int y)
{
    view_t view;
    view.angle = angle;
    view.elevation = 6;
    view.scale = scale;
    int ox = 0, oy = 0;
    const canvas_t picture = ModelCanvas(m, view, &ox, &oy);
    for (int py = 0; py < picture.height; ++py)
    {
        for (int px = 0; px < picture.width; ++px)
        {
            const int colour = picture.pixels[static_cast<size_t>(py * picture.width + px)];
            if (colour >= 0)
            {
                c.Set(x - ox + px, y - oy + py, colour);
            }
        }
    }
}

// Text with a dark rim all round, for the name over a busy picture.
void RimmedText(canvas_t &c, int x, int y, const std::string &text, int scale, uint8_t colour,
                uint8_t rim)
{
    for (int dy = -1; dy <= 2; ++dy)
    {
        for (int dx = -1; dx <= 2; ++dx)
        {
            Text(c, x + dx, y + dy, text, scale, rim, -1);
        }
    }
    Text(c, x, y, text, scale, colour, -1);
}

// The night over the part of the picture the options pages write on:
// black, as the menus' dark red reads well on nothing lighter, with a
// scatter of faint single stars.
void Night(canvas_t &c, int bottom)
{
    c.Box(0, 0, c.width, bottom, 0);
    static const int stars[8] = {Shade(INDIGO, 12), Shade(GREY, 12), Shade(STEEL, 12), Shade(YELLOW, 13),
                                 Shade(BLUE, 12),   Shade(CYAN, 13), Shade(ORANGE, 13), Shade(GREY, 10)};
    for (int i = 0; i < 160; ++i)
    {
        c.Set(static_cast<int>(Hash(i, 0, 306) % 320), static_cast<int>(Hash(i, 1, 306) % (bottom - 1)),
              stars[i % 8]);
    }
}

// The moon in the right margin, beside the options rows.
void Moon(canvas_t &c)
{
    const int cx = (SAMPLE_TITLE_MENU_RIGHT + 320) / 2, cy = 24;
    c.Disc(cx, cy, 11, Shade(GREY, 3));
    c.Disc(cx + 1, cy + 1, 10, Shade(GREY, 2));
    c.Disc(cx - 3, cy - 2, 3, Shade(GREY, 5));
    c.Disc(cx + 4, cy + 4, 2, Shade(GREY, 5));
    c.Disc(cx + 3, cy - 5, 1, Shade(GREY, 6));
    // The dark side, a thin crescent's worth.
    for (int y = -11; y <= 11; ++y)
    {
        for (int x = -11; x <= 11; ++x)
        {
            if (x * x + y * y <= 121 && (x + 5) * (x + 5) + (y - 3) * (y - 3) > 121 && x < 0)
            {
                c.Set(cx + x, cy + y, Shade(GREY, 9));
            }
        }
    }
}

// The outpost's radio mast in the left margin: a lattice from its hut on
// the ground up into the night, a red beacon at the top.
void Mast(canvas_t &c, int ground)
{
    const int left = 5, right = 15, top = 44;
    c.Box(1, ground - 12, 19, 12, Shade(STEEL, 12));
    c.Box(1, ground - 13, 19, 1, Shade(STEEL, 10));
    c.Box(4, ground - 8, 4, 4, Shade(YELLOW, 2));
    c.Box(12, ground - 8, 4, 4, Shade(YELLOW, 3));
    for (int y = top; y < ground - 13; ++y)
    {
        // The legs lean in towards the top.
        const int in = (ground - 13 - y) * 3 / (ground - 13 - top);
        c.Set(left + in, y, Shade(STEEL, 9));
        c.Set(right - in, y, Shade(STEEL, 9));
        if ((y - top) % 8 == 0)
        {
            c.Box(left + in, y, right - left - 2 * in + 1, 1, Shade(STEEL, 10));
        }
        const int span = right - left - 2 * in;
        const int step = (y - top) % 8;
        c.Set(left + in + step * span / 8, y, Shade(STEEL, 11));
        c.Set(right - in - step * span / 8, y, Shade(STEEL, 11));
    }
    c.Box(9, top - 8, 2, 8, Shade(STEEL, 9));
    c.Disc(10, top - 10, 2, Shade(RED, 1));
    c.Set(10, top - 10, Shade(YELLOW, 0));
}

}  // namespace

canvas_t TitlePicture()
{
    canvas_t c(320, 200);
    const int band = SAMPLE_TITLE_NAME_TOP;
    Night(c, band);

    // The scene at the foot: dusk glowing on the horizon, far hills, the
    // ground; the player on the left facing a pack of creatures on the
    // right, each whole, the name between them.
    for (int y = band; y < 200; ++y)
    {
        for (int x = 0; x < 320; ++x)
        {
            const double depth = y - band + (Noise(x, y, 301) - 0.5) * 3;
            c.Set(x, y, Shade(AMBER, 15 - static_cast<int>(depth / 4)));
        }
    }
    for (int x = 0; x < 320; ++x)
    {
        const int far = band + 10 + static_cast<int>(Smooth(x, 0, 40, 303, 320) * 8);
        const int near = band + 20 + static_cast<int>(Smooth(x, 5, 64, 304, 320) * 6);
        c.Box(x, far, 1, 200 - far, Shade(INDIGO, 14));
        c.Box(x, near, 1, 200 - near, Shade(GREY, 14));
    }
    const int ground = 192;
    c.Box(0, ground, 320, 200 - ground, Shade(EARTH, 13));
    for (int x = 0; x < 320; x += 2)
    {
        c.Set(x, ground + static_cast<int>(Noise(x, 0, 305) * 3), Shade(EARTH, 11));
    }

    Put(c, SpriteModel("PLAY", 'a'), 215, 0.62, 46, 198);
    Put(c, SpriteModel("POSS", 'a'), 50, 0.5, 244, 196);
    Put(c, SpriteModel("SARG", 'w', 1, 4), 35, 0.5, 268, 198);
    Put(c, SpriteModel("TROO", 'm', 1, 3), 30, 0.55, 300, 199);

    Mast(c, ground);
    Moon(c);

    const std::string name = "MARLUNE";
    RimmedText(c, (320 - TextWidth(name, 3)) / 2, band + 2, name, 3, Shade(YELLOW, 1), Shade(RED, 13));
    const std::string line = "THE SAMPLE GAME";
    RimmedText(c, (320 - TextWidth(line, 1)) / 2, 191, line, 1, Shade(GREY, 1), Shade(GREY, 14));
    return c;
}
