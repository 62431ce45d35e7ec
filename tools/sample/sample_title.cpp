// The title picture: the game's name over a dusk scene, the player seen
// from behind on the left facing a pack of creatures on the right, a lit
// outpost on the ridge between them.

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
    for (int y = 0; y < bottom && y < c.height; ++y)
    {
        for (int x = 0; x < c.width; ++x)
        {
            int &p = c.pixels[static_cast<size_t>(y * c.width + x)];
            if (p >= 0)
            {
                p = 0;
            }
        }
    }
    static const int stars[8] = {Shade(INDIGO, 12), Shade(GREY, 12), Shade(STEEL, 12), Shade(YELLOW, 13),
                                 Shade(BLUE, 12),   Shade(CYAN, 13), Shade(ORANGE, 13), Shade(GREY, 10)};
    for (int i = 0; i < 160; ++i)
    {
        c.Set(static_cast<int>(Hash(i, 0, 306) % 320), static_cast<int>(Hash(i, 1, 306) % bottom), stars[i % 8]);
    }
}

}  // namespace

canvas_t TitlePicture()
{
    canvas_t c(320, 200);
    // Dusk: deep blue above, amber at the horizon, a scatter of stars.
    for (int y = 0; y < 200; ++y)
    {
        for (int x = 0; x < 320; ++x)
        {
            const double band = y + (Noise(x, y, 301) - 0.5) * 5;
            int ramp = INDIGO, step = 14 - static_cast<int>(band / 14);
            if (band > 95)
            {
                ramp = AMBER;
                step = 13 - static_cast<int>((band - 95) / 7);
            }
            c.Set(x, y, Shade(ramp, step));
        }
    }
    for (int i = 0; i < 60; ++i)
    {
        c.Set(static_cast<int>(Hash(i, 0, 302) % 320), static_cast<int>(Hash(i, 1, 302) % 80),
              Shade(YELLOW, 1 + i % 5));
    }
    c.Disc(250, 42, 13, Shade(GREY, 4));
    c.Disc(245, 38, 12, Shade(GREY, 2));
    // Far hills, the ridge and the ground.
    for (int x = 0; x < 320; ++x)
    {
        const int far = 118 + static_cast<int>(Smooth(x, 0, 40, 303, 320) * 22);
        const int near = 140 + static_cast<int>(Smooth(x, 5, 64, 304, 320) * 18);
        c.Box(x, far, 1, 200 - far, Shade(INDIGO, 13));
        c.Box(x, near, 1, 200 - near, Shade(GREY, 14));
    }
    c.Box(0, 172, 320, 28, Shade(EARTH, 13));
    for (int x = 0; x < 320; x += 2)
    {
        c.Set(x, 172 + static_cast<int>(Noise(x, 0, 305) * 3), Shade(EARTH, 11));
    }
    // The outpost on the ridge: blocks with lit windows and a beacon.
    c.Box(136, 122, 48, 24, Shade(STEEL, 13));
    c.Box(150, 108, 20, 14, Shade(STEEL, 12));
    for (int i = 0; i < 5; ++i)
    {
        c.Box(140 + i * 9, 128, 4, 4, Shade(YELLOW, 2));
    }
    c.Box(159, 96, 2, 12, Shade(STEEL, 10));
    c.Disc(160, 95, 2, Shade(RED, 1));

    // The creatures on the right, coming on; the player on the left.
    Put(c, SpriteModel("HEAD", 'a'), 40, 1.1, 268, 108);
    Put(c, SpriteModel("POSS", 'a'), 50, 1.4, 200, 182);
    Put(c, SpriteModel("SARG", 'w', 1, 4), 35, 1.6, 240, 188);
    Put(c, SpriteModel("TROO", 'm', 1, 3), 30, 1.7, 292, 192);
    Put(c, SpriteModel("PLAY", 'a'), 215, 2.4, 62, 214);

    Night(c, SAMPLE_TITLE_NAME_TOP);

    // The name stands on the ground at the foot of the page: the menus draw
    // their logo and their rows from the top, over the sky, down to y 162.
    const std::string name = "MARLUNE";
    RimmedText(c, (320 - TextWidth(name, 4)) / 2, SAMPLE_TITLE_NAME_TOP + 1, name, 4, Shade(YELLOW, 1), Shade(RED, 13));
    const std::string line = "THE SAMPLE GAME";
    RimmedText(c, (320 - TextWidth(line, 1)) / 2, 193, line, 1, Shade(GREY, 1), Shade(GREY, 14));
    return c;
}
