// The sample's lumps the renderer reads besides walls and flats: the player
// colour tables, the view border's flat and pictures.

#include <algorithm>

#include "mirel_sample.h"

namespace
{

// Player colours: the green ramp of a player's clothes becomes one of
// seven other ramps, for each of the three classes.
constexpr int PLAYER_RAMP = GREEN;
constexpr int colour_ramps[7] = {RED, BLUE, YELLOW, ORANGE, CYAN, BROWN, GREY};

std::string TranslationTable(int player_class, int colour)
{
    std::string table(256, '\0');
    for (int i = 0; i < 256; ++i)
    {
        table[static_cast<size_t>(i)] = static_cast<char>(i);
    }
    // Each class shifts the ramp a little, so that the tables differ.
    const int shift = player_class;
    for (int step = 0; step < 16; ++step)
    {
        const int to = std::min(step + shift, 15);
        table[static_cast<size_t>(C(PLAYER_RAMP, step))] =
            static_cast<char>(C(colour_ramps[colour], to));
    }
    return table;
}

}  // namespace

void AddMirelTranslations(WadWriter &wad)
{
    for (int j = 0; j < 21; ++j)
    {
        wad.Add("TRANTBL" + std::string(1, static_cast<char>(j < 10 ? '0' + j : 'A' + j - 10)),
                TranslationTable(j / 7, j % 7));
    }
}

void AddMirelBorderFlat(WadWriter &wad)
{
    wad.Add("F_022", MakeFlat(Checker(64, 64, 4, C(EARTH, 10), C(EARTH, 12)).Opaque()));
}

void AddMirelBorder(WadWriter &wad)
{
    // Bevelled edges: light on the top and left of the view, dark below
    // and right; the corners are 4 x 4.
    canvas_t top(16, 4, C(BROWN, 9));
    top.Box(0, 3, 16, 1, C(BROWN, 13));
    canvas_t bottom(16, 4, C(BROWN, 9));
    bottom.Box(0, 0, 16, 1, C(BROWN, 5));
    canvas_t left(4, 16, C(BROWN, 9));
    left.Box(3, 0, 1, 16, C(BROWN, 13));
    canvas_t right(4, 16, C(BROWN, 9));
    right.Box(0, 0, 1, 16, C(BROWN, 5));
    canvas_t corner(4, 4, C(BROWN, 11));
    wad.Add("BORDT", top.Patch());
    wad.Add("BORDB", bottom.Patch());
    wad.Add("BORDL", left.Patch());
    wad.Add("BORDR", right.Patch());
    wad.Add("BORDTL", corner.Patch());
    wad.Add("BORDTR", corner.Patch());
    wad.Add("BORDBR", corner.Patch());
    wad.Add("BORDBL", corner.Patch());
}
