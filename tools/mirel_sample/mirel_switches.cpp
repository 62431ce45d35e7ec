// The sample's switch walls: the second lever switch, the valve, the three
// lamp switches, the pull rope and the four puzzle panels, each in its off
// and on picture, so that every pair of the game's switch list exists.
// Depends on: the sample's drawing kit, the WAD writer.

#include <string>
#include <vector>

#include "mirel_sample.h"

namespace
{

// A stone wall with a recess in its middle for the switch's face.
canvas_t Plate(int ramp)
{
    canvas_t c = Bricks(64, 128, C(ramp, 6), C(ramp, 7), C(ramp, 11));
    c.Box(16, 40, 32, 40, C(GREY, 11));
    c.Frame(16, 40, 32, 40, C(GREY, 6));
    return c;
}

canvas_t Lever(bool up)
{
    canvas_t c = Plate(STONE);
    c.Box(30, up ? 46 : 60, 4, 14, C(STEEL, 5));
    c.Disc(32, up ? 46 : 74, 3, C(RED, up ? 6 : 3));
    return c;
}

canvas_t Valve(bool turned)
{
    canvas_t c = Plate(BROWN);
    c.Disc(32, 60, 12, C(STEEL, 6));
    c.Disc(32, 60, 9, C(GREY, 11));
    c.Box(turned ? 30 : 21, turned ? 49 : 58, turned ? 4 : 22, turned ? 22 : 4, C(STEEL, 4));
    c.Disc(32, 60, 3, C(RED, 5));
    return c;
}

canvas_t Lamp(int ramp, bool on)
{
    canvas_t c = Plate(STONE);
    c.Disc(32, 60, 10, on ? C(ramp, 1) : C(ramp, 12));
    c.Disc(32, 60, 4, on ? C(YELLOW, 0) : C(ramp, 10));
    return c;
}

canvas_t Rope(bool pulled)
{
    canvas_t c = Bricks(64, 128, C(EARTH, 6), C(EARTH, 7), C(EARTH, 11));
    const int end = pulled ? 96 : 80;
    for (int y = 0; y < end; ++y)
    {
        c.Box(31 + (y / 4) % 2, y, 2, 1, C(AMBER, 6));
    }
    c.Disc(32, end, 4, C(AMBER, 4));
    return c;
}

// A puzzle panel: a sign of its own (a bar, a cross, a ring or a diamond)
// that lights up when the piece is in place.
canvas_t Puzzle(int sign, bool lit)
{
    canvas_t c = Plate(INDIGO);
    const uint8_t ink = lit ? C(YELLOW, 1) : C(INDIGO, 4);
    switch (sign)
    {
    case 0:
        c.Box(22, 56, 20, 8, ink);
        break;
    case 1:
        c.Box(22, 57, 20, 6, ink);
        c.Box(29, 48, 6, 24, ink);
        break;
    case 2:
        c.Disc(32, 60, 10, ink);
        c.Disc(32, 60, 6, C(GREY, 11));
        break;
    default:
        for (int d = 0; d < 10; ++d)
        {
            c.Box(32 - d, 50 + d, 2 * d + 1, 1, ink);
            c.Box(32 - d, 70 - d, 2 * d + 1, 1, ink);
        }
        break;
    }
    return c;
}

struct switch_picture_t
{
    const char *texture;
    canvas_t picture;
};

std::vector<switch_picture_t> SwitchPictures()
{
    return {
        {"SW_2_UP", Lever(true)},        {"SW_2_DN", Lever(false)},
        {"VALVE1", Valve(false)},        {"VALVE2", Valve(true)},
        {"SW51_OFF", Lamp(RED, false)},  {"SW51_ON", Lamp(RED, true)},
        {"SW52_OFF", Lamp(BLUE, false)}, {"SW52_ON", Lamp(BLUE, true)},
        {"SW53_UP", Rope(false)},        {"SW53_DN", Rope(true)},
        {"PUZZLE5", Puzzle(0, false)},   {"PUZZLE6", Puzzle(1, false)},
        {"PUZZLE7", Puzzle(2, false)},   {"PUZZLE8", Puzzle(3, false)},
        {"PUZZLE9", Puzzle(0, true)},    {"PUZZLE10", Puzzle(1, true)},
        {"PUZZLE11", Puzzle(2, true)},   {"PUZZLE12", Puzzle(3, true)},
    };
}

// The patch of texture i: "MSWX" and its number.
std::string PatchName(size_t i)
{
    return "MSWX" + std::to_string(i);
}

}  // namespace

void AddMirelSwitchPatches(WadWriter &wad)
{
    const std::vector<switch_picture_t> pictures = SwitchPictures();
    for (size_t i = 0; i < pictures.size(); ++i)
    {
        wad.Add(PatchName(i), pictures[i].picture.Patch());
    }
}

void AddMirelSwitchTextures(std::vector<std::string> &pnames, std::vector<wad_texture_t> &textures)
{
    const std::vector<switch_picture_t> pictures = SwitchPictures();
    for (size_t i = 0; i < pictures.size(); ++i)
    {
        textures.push_back({pictures[i].texture, 64, 128, static_cast<int>(pnames.size())});
        pnames.push_back(PatchName(i));
    }
}
