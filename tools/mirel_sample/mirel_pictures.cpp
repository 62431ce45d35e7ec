// The sample's colour tables, title page, wall textures and flats.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "mirel_layout.h"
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

// A stone pillar in a side margin of the title, centred on column cx,
// from its fire bowl at the top down to its foot on the frame's floor,
// and the fire burning in the bowl.
static void TitlePillar(canvas_t &c, int cx, int top, int foot)
{
    const int half = 4;
    for (int y = top + 10; y < foot - 5; ++y)
    {
        for (int x = cx - half; x <= cx + half; ++x)
        {
            // Fluting: lit on the left, dark grooves, shadow on the right.
            const int d = x - (cx - half);
            const int step = d == 0 ? 7 : (d % 3 == 2 ? 12 : 8 + d / 2);
            c.Set(x, y, C(STONE, std::min(step, 14)));
        }
    }
    // Base and capital, wider than the shaft.
    c.Box(cx - half - 2, foot - 5, 2 * half + 5, 3, C(STONE, 9));
    c.Box(cx - half - 3, foot - 2, 2 * half + 7, 2, C(STONE, 11));
    c.Box(cx - half - 2, top + 7, 2 * half + 5, 3, C(STONE, 9));
    c.Box(cx - half - 1, top + 6, 2 * half + 3, 1, C(STONE, 7));
    // The bowl on the capital.
    c.Box(cx - half - 3, top + 2, 2 * half + 7, 4, C(BROWN, 9));
    c.Box(cx - half - 2, top + 1, 2 * half + 5, 1, C(BROWN, 6));
    // The fire: tongues of orange round a yellow heart.
    static const int tongues[] = {6, 10, 14, 9, 12, 7, 11};
    for (int i = 0; i < 7; ++i)
    {
        const int x = cx - 3 + i;
        const int h = tongues[i];
        for (int y = top + 1 - h; y <= top; ++y)
        {
            const int from_top = y - (top + 1 - h);
            const uint8_t colour = from_top < h / 3 ? C(RED, 4) : (from_top < 2 * h / 3 ? C(ORANGE, 2) : C(YELLOW, 1));
            c.Set(x, y, colour);
        }
    }
    c.Set(cx, top - 4, C(YELLOW, 0));
    c.Set(cx - 1, top - 2, C(YELLOW, 0));
}

// The title page. The menus draw over all of it above the name (the
// option pages down to row 186) in colours as dim as a muted red, which
// read only on black: inside the frame a black night with a scatter of
// faint stars between two pillars with fires, which stand in the frame's
// side margins where no option row goes; the name and the first page's
// note share the strip below the frame.
void AddMirelPages(WadWriter &wad)
{
    canvas_t title(320, 200, C(GREY, 0));
    uint32_t seed = 71;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % range);
    };
    static const uint8_t stars[8] = {C(INDIGO, 13), C(INDIGO, 14), C(BLUE, 13),  C(BLUE, 14),
                                     C(CYAN, 14),   C(YELLOW, 14), C(ORANGE, 14), C(GREY, 13)};
    for (int i = 0; i < 120; ++i)
    {
        const int x = next(300) + 10, y = next(170) + 10;
        title.Set(x, y, stars[i % 8]);
    }
    const int floor = MIREL_TITLE_FRAME_Y + MIREL_TITLE_FRAME_H - 1;
    const int left = (MIREL_TITLE_FRAME_X + MIREL_TITLE_MENU_LEFT + 1) / 2;
    const int right = (MIREL_TITLE_MENU_RIGHT + MIREL_TITLE_FRAME_X + MIREL_TITLE_FRAME_W - 1) / 2;
    TitlePillar(title, left, 48, floor);
    TitlePillar(title, right, 48, floor);
    // A crescent moon over the right-hand fire.
    title.Disc(right, 19, 6, C(GREY, 3));
    title.Disc(right + 3, 17, 5, C(GREY, 0));
    title.Box(0, MIREL_TITLE_FRAME_Y + MIREL_TITLE_FRAME_H, 320, 200, C(EARTH, 15));
    title.Frame(MIREL_TITLE_FRAME_X, MIREL_TITLE_FRAME_Y, MIREL_TITLE_FRAME_W, MIREL_TITLE_FRAME_H,
                C(ORANGE, 4));
    // The name at the right of the strip, the note at its left.
    const std::string name = "MARLUNE MIREL";
    Text(title, 316 - TextWidth(name, 1), MIREL_TITLE_NAME_TOP, name, 1, C(ORANGE, 1), 1);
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
