// The sample's surfaces that change by themselves: the two frames of the
// glowing portal wall, the two frames of water, and the ANIMDEFS text that
// cycles them.

#include <vector>

#include "mirel_sample.h"

namespace
{

// Bands of fire colours, shifted by phase so that two frames flicker.
canvas_t GlowPatch(int phase)
{
    canvas_t c(64, 128, C(RED, 10));
    for (int y = 0; y < 128; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            const int band = ((x + y / 2 + phase * 8) / 8) % 4;
            const uint8_t colour = band == 0 ? C(YELLOW, 2) : band == 1 ? C(ORANGE, 3) : band == 2 ? C(RED, 5) : C(ORANGE, 6);
            c.Set(x, y, colour);
        }
    }
    c.Frame(0, 0, 64, 128, C(STONE, 11));
    return c;
}

// Water: waves of blue, shifted by phase for the second frame.
std::vector<uint8_t> WaterFlat(int phase)
{
    canvas_t c(64, 64, C(BLUE, 6));
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            const int wave = ((x + 2 * y + phase * 4) / 6) % 3;
            c.Set(x, y, wave == 0 ? C(BLUE, 4) : wave == 1 ? C(BLUE, 6) : C(CYAN, 7));
        }
    }
    return c.Opaque();
}

}  // namespace

void AddMirelAnimFlats(WadWriter &wad)
{
    wad.Add("X_005", MakeFlat(WaterFlat(0)));
    wad.Add("X_006", MakeFlat(WaterFlat(1)));
}

void AddMirelAnimPatches(WadWriter &wad)
{
    wad.Add("MGLOWP1", GlowPatch(0).Patch());
    wad.Add("MGLOWP2", GlowPatch(2).Patch());
}

std::string MirelAnimDefs()
{
    return "; The portal wall flickers between its two frames.\n"
           "texture MGLOW1\n"
           "    pic 1 tics 6\n"
           "    pic 2 tics 6\n"
           "\n"
           "; Water: two frames, or a swirl when swirling liquids are on.\n"
           "flat X_005\n"
           "    pic 1 tics 8\n"
           "    pic 2 tics 8\n";
}
