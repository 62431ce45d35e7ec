// Pictures of the finale: the flats the story texts are typed over and the
// background of the cast call. The flats lie outside the flat markers: the
// finale reads them by name, the renderer never needs them.

#include <algorithm>
#include <string>

#include "sample.h"

// A rough rock flat: blotches of one ramp on a darker ground.
static canvas_t Rock(int ramp, int seed)
{
    canvas_t c(64, 64);
    c.Box(0, 0, 64, 64, C(ramp, 10));
    for (int i = 0; i < 24; ++i)
    {
        const int x = (i * 37 + seed * 11) % 64;
        const int y = (i * 23 + seed * 29) % 64;
        c.Disc(x, y, 2 + (i + seed) % 5, C(ramp, 6 + (i * 3 + seed) % 5));
        c.Set((x + 3) % 64, (y + 2) % 64, C(ramp, 13));
    }
    return c;
}

// Slime: wavy bands of green.
static canvas_t Slime()
{
    canvas_t c(64, 64);
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            const int band = (y + (x % 16 < 8 ? x % 8 : 8 - x % 8)) / 4;
            c.Set(x, y, C(GREEN, 5 + band % 4));
        }
    }
    return c;
}

// The cast call's stage: a dark curtain, two pillars and a lit floor.
static canvas_t CastStage()
{
    canvas_t c(320, 200);
    for (int x = 0; x < 320; ++x)
    {
        c.Box(x, 0, 1, 200, C(RED, 12 + (x / 8) % 2 * 2));
    }
    for (int x : {24, 264})
    {
        c.Box(x, 0, 32, 200, C(STONE, 9));
        c.Box(x + 4, 0, 4, 200, C(STONE, 6));
        c.Box(x - 4, 0, 40, 10, C(STONE, 7));
        c.Box(x - 4, 160, 40, 12, C(STONE, 7));
    }
    for (int y = 150; y < 200; ++y)
    {
        const int half = 30 + (y - 150) * 2;
        c.Box(160 - half, y, 2 * half, 1, C(ORANGE, std::min(15, 4 + (y - 150) / 5)));
    }
    return c;
}

void AddFinale(WadWriter &wad)
{
    wad.Add("SLIME16", MakeFlat(Slime().Opaque()));
    wad.Add("RROCK14", MakeFlat(Rock(STONE, 1).Opaque()));
    wad.Add("RROCK07", MakeFlat(Rock(EARTH, 2).Opaque()));
    wad.Add("RROCK17", MakeFlat(Rock(RED, 3).Opaque()));
    wad.Add("RROCK13", MakeFlat(Rock(BROWN, 4).Opaque()));
    wad.Add("RROCK19", MakeFlat(Rock(OLIVE, 5).Opaque()));
    wad.Add("BOSSBACK", MakePatch(320, 200, CastStage().Opaque()));
}
