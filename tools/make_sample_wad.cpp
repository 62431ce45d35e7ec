// Writes the project's own small sample IWAD, so that the engine can start
// without any game data: a palette, light tables, one room of a map, and the
// flat and wall pictures it names.
//
// Usage: make-sample-wad OUTPUT.wad

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "wad_writer.h"

static std::vector<uint8_t> Pattern(int width, int height, uint8_t a, uint8_t b)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            pixels[static_cast<size_t>(y * width + x)] = ((x / 8 + y / 8) & 1) ? a : b;
        }
    }
    return pixels;
}

int main(int argc, char **argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: %s OUTPUT.wad\n", argv[0]);
        return 2;
    }

    WadWriter wad(true);
    wad.Add("PLAYPAL", MakePlaypal());
    wad.Add("COLORMAP", MakeColormap());
    AddMap(wad, "MAP01", MakeSquareRoom(512));
    wad.Add("P_START");
    wad.Add("WALLP", MakePatch(64, 128, Pattern(64, 128, 96, 100), 255, 0, 0));
    wad.Add("P_END");
    wad.Add("F_START");
    wad.Add("FLOOR", MakeFlat(Pattern(64, 64, 80, 84)));
    wad.Add("CEIL", MakeFlat(Pattern(64, 64, 4, 6)));
    wad.Add("F_SKY1", MakeFlat(200));
    wad.Add("F_END");

    try
    {
        wad.Write(argv[1]);
    }
    catch (const std::exception &e)
    {
        fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
