// The sample's screen pictures and texts: the 640 x 480 16-colour start-up
// picture (its own palette and four bit planes), the intermission's
// background and tally headers, the finale's three pictures, class
// pictures and story texts, and the automap's parchment.

#include <cstdint>
#include <string>

#include "mirel_sample.h"

// The start-up picture's 16 colours, 6-bit red, green and blue: black, a
// ramp of dusk blues, a ramp of embers, pale stone and white.
static const uint8_t startup_palette[48] = {
    0,  0,  0,  4,  4,  12, 8,  8,  20, 12, 12, 28, 18, 16, 34, 24, 20, 40, 14, 6,  2,  24, 10, 2,
    36, 16, 4,  48, 24, 6,  58, 36, 10, 63, 50, 20, 40, 38, 34, 50, 48, 44, 58, 57, 54, 63, 63, 63,
};

// Turns a 640 x 480 canvas of colours 0..15 into the lump: palette, then
// the four planes, 80 bytes per row, leftmost pixel in the top bit.
static std::string StartupLump(const canvas_t &c)
{
    std::string out(reinterpret_cast<const char *>(startup_palette), 48);
    const size_t plane = 640 / 8 * 480;
    std::string planes(4 * plane, '\0');
    for (int y = 0; y < 480; ++y)
    {
        for (int x = 0; x < 640; ++x)
        {
            const int v = c.pixels[size_t(y * 640 + x)] & 15;
            for (int p = 0; p < 4; ++p)
            {
                if (v & (1 << p))
                {
                    planes[p * plane + size_t(y * 80 + x / 8)] |= static_cast<char>(0x80 >> (x & 7));
                }
            }
        }
    }
    return out + planes;
}

static canvas_t StartupPicture()
{
    canvas_t c(640, 480, 0);
    // Dusk sky in bands, darkest at the top.
    for (int y = 0; y < 300; ++y)
    {
        c.Box(0, y, 640, 1, 1 + y * 5 / 300);
    }
    // A ridge of hills with a keep on it.
    for (int x = 0; x < 640; ++x)
    {
        const int top = 300 - (x % 160 < 80 ? x % 80 : 80 - x % 80) / 2;
        c.Box(x, top, 1, 480 - top, 0);
    }
    c.Box(270, 200, 100, 110, 0);
    c.Box(250, 180, 30, 130, 0);
    c.Box(360, 180, 30, 130, 0);
    for (int k = 0; k < 5; ++k)
    {
        c.Box(250 + k * 30, 170, 14, 12, 0);
    }
    c.Box(312, 240, 16, 24, 9);
    c.Disc(520, 90, 30, 11);
    const std::string name = "MARLUNE MIREL";
    Text(c, (640 - TextWidth(name, 6)) / 2, 360, name, 6, 10, -1);
    // The track the progress notches fill.
    c.Frame(62, 439, 516, 27, 12);
    c.Frame(286, 30, 68, 20, 12);
    return c;
}

// A full-screen page: a ramp background in bands with a frame.
static canvas_t Page(int ramp, int frame_colour)
{
    canvas_t c(320, 200, C(ramp, 12));
    for (int y = 0; y < 200; ++y)
    {
        c.Box(0, y, 320, 1, C(ramp, 10 + (y / 25) % 4));
    }
    c.Frame(2, 2, 316, 196, frame_colour);
    return c;
}

// A standing figure for a class picture, in the class's colour.
static std::string ClassPicture(uint8_t robe, uint8_t trim)
{
    canvas_t c(200, 130);
    c.Disc(100, 24, 16, C(FLESH, 5));
    c.Box(72, 42, 56, 70, robe);
    c.Box(72, 42, 56, 6, trim);
    c.Box(60, 48, 12, 50, robe);
    c.Box(128, 48, 12, 50, robe);
    c.Box(80, 112, 14, 18, C(BROWN, 9));
    c.Box(106, 112, 14, 18, C(BROWN, 9));
    return c.Patch();
}

// The parchment under the automap: 320 x 158 palette bytes. The automap
// draws its walls in light steps of the indigo, green and stone ramps, the
// player's arrow in bright red and, in network games, every player's arrow
// in colour 0, which is black; so the page is a mid-dark leather, dark
// enough for the light walls and light enough for black, with faint
// fibres.
static std::string Parchment()
{
    std::string out(320 * 158, '\0');
    for (int y = 0; y < 158; ++y)
    {
        for (int x = 0; x < 320; ++x)
        {
            const int n = (x * 7 + y * 13 + (x * y) % 11) % 17;
            out[size_t(y * 320 + x)] = static_cast<char>(n == 0 ? C(BROWN, 8) : n < 3 ? C(EARTH, 8) : C(EARTH, 7));
        }
    }
    return out;
}

void AddMirelScreens(WadWriter &wad)
{
    wad.Add("STARTUP", StartupLump(StartupPicture()));

    canvas_t inter = Page(BLUE, C(YELLOW, 4));
    wad.Add("INTERPIC", inter.Patch());
    canvas_t top(150, 20);
    Text(top, 0, 2, "FRAGS", 3, C(YELLOW, 2), C(EARTH, 14));
    wad.Add("TALLYTOP", top.Patch());
    canvas_t left(60, 110);
    Text(left, 0, 0, "WHO", 2, C(YELLOW, 2), C(EARTH, 14));
    wad.Add("TALLYLFT", left.Patch());

    wad.Add("FINALE1", Page(EARTH, C(ORANGE, 4)).Patch());
    wad.Add("FINALE2", Page(INDIGO, C(ORANGE, 4)).Patch());
    canvas_t last = Page(STONE, C(YELLOW, 3));
    wad.Add("FINALE3", last.Patch());
    wad.Add("CHESSALL", ClassPicture(C(GREY, 6), C(YELLOW, 3)));
    wad.Add("CHESSC", ClassPicture(C(BLUE, 6), C(YELLOW, 3)));
    wad.Add("CHESSM", ClassPicture(C(RED, 6), C(YELLOW, 3)));
    wad.Add("WIN1MSG", "THE LAST DOOR OF THE KEEP\nFALLS SHUT BEHIND YOU.\n\n"
                       "THE HALLS ARE EMPTY NOW,\nAND THE WIND IS STILL.\n");
    wad.Add("WIN2MSG", "YOU CLIMB THE LONG STAIR\nTO THE TOWER ROOF.\n\n"
                       "FAR BELOW, THE VALLEY WAKES.\n");
    wad.Add("WIN3MSG", "THE SAMPLE GAME ENDS HERE.\n\nTHANK YOU FOR PLAYING.\n");

    wad.Add("AUTOPAGE", Parchment());
    for (int d = 0; d < 10; ++d)
    {
        canvas_t digit(5, 7);
        Text(digit, 0, 0, std::string(1, static_cast<char>('0' + d)), 1, C(GREY, 2), -1);
        wad.Add("SMALLIN" + std::to_string(d), digit.Patch());
    }
}
