// The sample's surfaces that change by themselves: the two frames of the
// glowing portal wall and the ANIMDEFS text that cycles them.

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

}  // namespace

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
           "    pic 2 tics 6\n";
}
