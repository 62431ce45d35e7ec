// Writes the project's own Mirel sample IWAD, so that marl-mirel can start
// without any game data: a palette with its colour and fog tables, the map
// information, sound and sound-sequence text lumps, cluster texts, an FM
// instrument bank, a title page, wall textures and flats, drawn sprites,
// sound effects and songs, the menu fonts and pictures, six small maps in
// the Mirel format with compiled scripts (a hub of two maps with the
// switch that wins the game, a door opened by a script, polyobjects,
// movers, monsters, an arsenal) and the title-loop demos the engine
// recorded on them. Everything is drawn, synthesised or assembled here
// from code; each group of lumps has its own file.
//
// Usage: make-mirel-sample-wad OUTPUT.wad

#include <cstdio>
#include <exception>
#include <string>

#include "mirel_sample.h"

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
        AddMirelColours(wad, palette);
        wad.Add("GENMIDI", SampleGenmidi());
        wad.Add("MAPINFO", MirelMapInfo());
        wad.Add("SNDINFO", MirelSndInfo());
        wad.Add("SNDSEQ", MirelSndSeq());
        wad.Add("ANIMDEFS", MirelAnimDefs());
        wad.Add("SNDCURVE", MirelSoundCurve());
        AddClusterTexts(wad);
        AddMirelMaps(wad);
        AddMirelWorksMap(wad);
        AddMirelDenMap(wad);
        AddMirelArsenalMap(wad);
        AddMirelPages(wad);
        AddMirelGamePictures(wad);
        AddMirelTextures(wad);
        AddMirelBorder(wad);
        AddMirelTranslations(wad);
        AddMirelSounds(wad);
        AddMirelMusic(wad);
        AddMirelMenus(wad);
        AddMirelScreens(wad);
        AddMirelStatusBar(wad);
        AddMirelDemos(wad);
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
