// The sample's colour tables, title page, wall textures and flats.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "mirel_sample.h"

// The fog table: 34 maps like COLORMAP, each light level fading towards a
// pale grey instead of black.
static std::string MakeFogmap(const std::string &palette)
{
    auto nearest = [&palette](int r, int g, int b) {
        int best = 0;
        long best_d = -1;
        for (int i = 0; i < 256; ++i)
        {
            const long dr = static_cast<uint8_t>(palette[i * 3]) - r;
            const long dg = static_cast<uint8_t>(palette[i * 3 + 1]) - g;
            const long db = static_cast<uint8_t>(palette[i * 3 + 2]) - b;
            const long d = dr * dr + dg * dg + db * db;
            if (best_d < 0 || d < best_d)
            {
                best = i;
                best_d = d;
            }
        }
        return static_cast<char>(best);
    };
    constexpr int FOG = 160;
    std::string out;
    for (int level = 0; level < 34; ++level)
    {
        const int k = std::min(level, 31);
        for (int i = 0; i < 256; ++i)
        {
            const int r = static_cast<uint8_t>(palette[i * 3]);
            const int g = static_cast<uint8_t>(palette[i * 3 + 1]);
            const int b = static_cast<uint8_t>(palette[i * 3 + 2]);
            out.push_back(nearest(r + (FOG - r) * k / 32, g + (FOG - g) * k / 32,
                                  b + (FOG - b) * k / 32));
        }
    }
    return out;
}

void AddMirelColours(WadWriter &wad, const std::string &palette)
{
    wad.Add("PLAYPAL", MakePlaypal(palette));
    wad.Add("COLORMAP", MakeColormap(palette));
    wad.Add("FOGMAP", MakeFogmap(palette));
}

// The title page. The main menu draws over it (its title picture at the
// top, its items from row 56 to about 150, the orbs beside them), so the
// words sit below row 152 and the middle holds only a dark keep that the
// menu's letters read against.
void AddMirelPages(WadWriter &wad)
{
    // A dusk sky in bands, deep indigo above, warm earth below.
    static const uint8_t dusk[8] = {C(INDIGO, 15), C(INDIGO, 14), C(INDIGO, 13), C(INDIGO, 12),
                                    C(EARTH, 14),  C(EARTH, 13),  C(EARTH, 12),  C(EARTH, 11)};
    canvas_t title(320, 200);
    for (int y = 0; y < 200; ++y)
    {
        title.Box(0, y, 320, 1, y % 8 == 0 ? C(EARTH, 11) : dusk[std::min(y / 20, 7)]);
    }
    const uint8_t keep = C(EARTH, 15);
    title.Box(110, 70, 100, 80, keep);
    title.Box(96, 50, 24, 100, keep);
    title.Box(200, 50, 24, 100, keep);
    for (int k = 0; k < 5; ++k)
    {
        title.Box(96 + k * 26, 42, 12, 8, keep);
    }
    title.Box(20, 146, 280, 4, keep);
    title.Frame(8, 8, 304, 184, C(ORANGE, 4));
    // The name keeps below the rows the menus and the first page's note
    // draw (down to y 169).
    const std::string name = "MARLUNE MIREL";
    Text(title, (320 - TextWidth(name, 3)) / 2, 170, name, 3, C(ORANGE, 1), 2);
    wad.Add("TITLE", title.Patch());
}

void AddMirelTextures(WadWriter &wad)
{
    wad.Add("F_START");
    wad.Add("FLOOR1", MakeFlat(Checker(64, 64, 16, C(STONE, 8), C(STONE, 10)).Opaque()));
    wad.Add("FLOOR2", MakeFlat(Checker(64, 64, 8, C(EARTH, 7), C(EARTH, 9)).Opaque()));
    wad.Add("CEIL1", MakeFlat(Checker(64, 64, 32, C(GREY, 9), C(GREY, 10)).Opaque()));
    wad.Add("F_SKY", MakeFlat(C(BLUE, 6)));
    AddMirelBorderFlat(wad);
    AddMirelMenuFlat(wad);
    AddMirelAnimFlats(wad);
    wad.Add("F_END");

    wad.Add("P_START");
    wad.Add("MWALLP1", Bricks(64, 128, C(STONE, 6), C(STONE, 7), C(STONE, 11)).Patch());
    wad.Add("MWALLP2", Bricks(64, 128, C(BROWN, 6), C(BROWN, 7), C(BROWN, 11)).Patch());
    canvas_t door(64, 128, C(BROWN, 9));
    for (int x = 0; x < 64; x += 16)
    {
        door.Box(x, 0, 2, 128, C(BROWN, 12));
    }
    wad.Add("MDOORP", door.Patch());
    canvas_t sw(64, 128);
    sw = Bricks(64, 128, C(STONE, 6), C(STONE, 7), C(STONE, 11));
    canvas_t sw_on = sw;
    sw.Box(24, 48, 16, 24, C(RED, 6));
    sw_on.Box(24, 48, 16, 24, C(GREEN, 4));
    wad.Add("MSWP1", sw.Patch());
    wad.Add("MSWP2", sw_on.Patch());
    canvas_t sky(256, 128, C(BLUE, 5));
    for (int x = 0; x < 256; x += 32)
    {
        sky.Disc(x + 16, 100, 12, C(GREY, 3));
    }
    wad.Add("SKYP1", sky.Patch());
    canvas_t sky2(256, 128, C(CYAN, 8));
    wad.Add("SKYP2", sky2.Patch());
    AddMirelAnimPatches(wad);
    AddMirelSwitchPatches(wad);
    wad.Add("P_END");

    // The sprites; the markers let add-on files merge theirs.
    wad.Add("S_START");
    AddMirelSprites(wad);
    wad.Add("S_END");

    std::vector<std::string> pnames = {"MWALLP1", "MWALLP2", "MDOORP", "MSWP1",  "MSWP2",
                                       "SKYP1",   "SKYP2",   "MGLOWP1", "MGLOWP2"};
    // Texture 0 stands for "no texture" and is never drawn: a placeholder
    // takes its place so that every real wall shows.
    std::vector<wad_texture_t> textures = {
        {"MNOTEX", 64, 128, 0},   {"MWALL1", 64, 128, 0}, {"MWALL2", 64, 128, 1},
        {"MDOOR1", 64, 128, 2},   {"SW_1_UP", 64, 128, 3}, {"SW_1_DN", 64, 128, 4},
        {"SKY1", 256, 128, 5},    {"SKY2", 256, 128, 6},  {"MGLOW1", 64, 128, 7},
        {"MGLOW2", 64, 128, 8},
    };
    AddMirelSwitchTextures(pnames, textures);
    wad.Add("PNAMES", MakePnamesLump(pnames));
    wad.Add("TEXTURE1", MakeTexturesLump(textures));
}
