// Writes the project's own sample IWAD, so that the engine can start and
// play without any game data: a palette and light tables, a 5 x 7 font,
// title, menu, status-bar, intermission and finale pictures, wall textures with
// their patches, flats, sprites for the player, two kinds of monsters,
// weapons, pickups and effects, three small maps with a door, a lift,
// monsters, pickups and an exit switch, three short demos, an end screen,
// an FM instrument bank for OPL music, sound effects and songs. Everything
// is drawn (or synthesised) here from
// code; each group of lumps has its own file in this folder.
//
// Usage: make-sample-wad OUTPUT.wad

#include <cstdio>
#include <exception>
#include <string>

#include "sample.h"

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
        wad.Add("PLAYPAL", MakePlaypal(palette));
        wad.Add("COLORMAP", MakeColormap(palette));
        wad.Add("ENZARN", EndScreen());
        wad.Add("GENMIDI", SampleGenmidi());
        AddDemos(wad);
        AddMaps(wad);
        AddPages(wad);
        AddMenuPictures(wad);
        AddFont(wad);
        AddStatusBar(wad);
        AddAutomapPictures(wad);
        AddIntermission(wad);
        AddFinale(wad);
        AddTextures(wad);
        AddFlats(wad);
        AddSprites(wad);
        AddSounds(wad);
        AddSpeakerSounds(wad);
        AddMusic(wad);
        // The marker the engines tell the sample by: its saves and add-on
        // folders are its own, apart from the real game's.
        wad.Add("MARLSMPL", "marl sample data\n");
        wad.Write(argv[1]);
    }
    catch (const std::exception &e)
    {
        fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
