// Pictures of the screens: title and credit pages, the HUD font, the
// intermission and the end screen (the status bar has its own file).

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "sample.h"

// ---------------------------------------------------------------------------
// Pictures of the screens
// ---------------------------------------------------------------------------

canvas_t Page(const std::string &title, const std::string &subtitle, int ramp)
{
    canvas_t c(320, 200);
    for (int y = 0; y < 200; ++y)
    {
        // The shade index falls by one every 14 rows, from 15 at the top to 5 at row 149, the last
        // row that the ground strip drawn below leaves visible.
        c.Box(0, y, 320, 1, C(ramp, 15 - std::min(15, y / 14)));
    }
    for (int i = 0; i < 40; ++i)
    {
        // Fixed multipliers scatter the dots without a random source, so the page is the same each
        // time. As 97 shares no factor with 320, the 40 columns all differ, and the modulo 120
        // keeps the dots above the ground at row 150.
        c.Disc((i * 97) % 320, (i * 53) % 120, 1 + i % 2, C(YELLOW, 2 + i % 6));
    }
    c.Box(0, 150, 320, 50, C(EARTH, 12));
    // Titles over ten characters drop to scale 3 to gain room; both titles used below are short
    // enough for 4. The width must be measured at the scale drawn, or the title sits off centre.
    int scale = title.size() > 10 ? 3 : 4;
    Text(c, (320 - TextWidth(title, scale)) / 2, 40, title, scale, C(YELLOW, 0), C(RED, 12));
    Text(c, (320 - TextWidth(subtitle, 2)) / 2, 110, subtitle, 2, C(GREY, 1), 0);
    return c;
}

void AddPages(WadWriter &wad)
{
    wad.Add("TITLEPIC", MakePatch(320, 200, TitlePicture().Opaque()));
    wad.Add("CREDIT", MakePatch(320, 200, Page("CREDITS", "MADE BY THE PROJECT", GREEN).Opaque()));
    wad.Add("HELP", MakePatch(320, 200, Page("HELP", "W A S D  CTRL  SPACE", STONE).Opaque()));
    // Same picture as HELP, so edit both calls together. HELP2 comes from AddMenuPictures.
    wad.Add("HELP1", MakePatch(320, 200, Page("HELP", "W A S D  CTRL  SPACE", STONE).Opaque()));
}

void AddFont(WadWriter &wad)
{
    for (int i = 0; i < FONT_COUNT; ++i)
    {
        canvas_t c(6, 8);
        Text(c, 0, 0, std::string(1, static_cast<char>(FONT_FIRST + i)), 1, C(TEXTRED, 0));
        // Five letters, three digits and the terminator fill the nine bytes exactly. The digits
        // are the character code, so an 'A' (65) goes to STCFN065.
        char name[9];
        snprintf(name, sizeof(name), "STCFN%03d", FONT_FIRST + i);
        wad.Add(name, c.Patch());
    }
}

// The intermission's background: a night over a ridge with a lit
// outpost, and a panel behind the figures.
canvas_t InterBackground()
{
    canvas_t c(320, 200);
    for (int y = 0; y < 200; ++y)
    {
        c.Box(0, y, 320, 1, C(BLUE, 15 - std::min(9, y / 16)));
    }
    for (int i = 0; i < 70; ++i)
    {
        // Rows stay within 0..109, clear of the ridge, whose highest point is row 120.
        c.Set((i * 131 + 17) % 320, (i * 71 + 5) % 110, C(YELLOW, i % 5));
    }
    c.Disc(262, 38, 18, C(STONE, 6));
    // The smaller, offset disc covers the upper left of the first one and leaves its other shade
    // as a rim at the lower right.
    c.Disc(256, 34, 16, C(STONE, 3));
    for (int x = 0; x < 320; ++x)
    {
        // A ridge of two overlapping slopes.
        const int ridge = 120 + ((x * 7) % 40 < 20 ? (x * 7) % 40 : 40 - (x * 7) % 40) / 2 +
                          ((x / 53) % 2 == 0 ? (x % 53) / 4 : 13 - (x % 53) / 4);
        // The first term is a jagged wave of 0..10 rows, the second a slope that rises and falls
        // by 13 over 106 columns, so the ridge stays within rows 120..143. At x = 60 they give 10
        // and 12, hence row 142. The column is filled down to the bottom edge, then its top two
        // rows are redrawn as the crest.
        c.Box(x, ridge, 1, 200 - ridge, C(EARTH, 13));
        c.Box(x, ridge, 1, 2, C(EARTH, 9));
    }
    c.Box(40, 118, 24, 14, C(STONE, 11));
    c.Box(44, 121, 4, 4, C(YELLOW, 1));
    c.Box(54, 121, 4, 4, C(YELLOW, 1));
    c.Box(51, 106, 2, 12, C(STONE, 9));
    c.Disc(52, 105, 2, C(RED, 1));
    // The panel the statistics sit on.
    for (int y = 40; y < 196; ++y)
    {
        for (int x = 8; x < 312; ++x)
        {
            // Setting every other pixel as a checkerboard darkens the panel while the scenery
            // shows through, so this must follow all the scenery. The loop bounds match the frame
            // drawn next: 8 + 304 = 312 and 40 + 156 = 196.
            if ((x + y) % 2 == 0)
            {
                c.Set(x, y, C(GREY, 14));
            }
        }
    }
    c.Frame(8, 40, 304, 156, C(STONE, 7));
    return c;
}

void AddIntermission(WadWriter &wad)
{
    wad.Add("INTERPIC", MakePatch(320, 200, InterBackground().Opaque()));

    static const std::pair<const char *, const char *> words[] = {
        {"WIF", "FINISHED"},   {"WIENTER", "ENTERING"}, {"WIOSTK", "KILLS"},
        {"WIOSTI", "ITEMS"},   {"WIOSTS", "SCRT"},      {"WIOSTF", "F."},
        {"WISCRT2", "SECRET"}, {"WIPAR", "PAR"},        {"WITIME", "TIME"},
        {"WISUCKS", "SUCKS"},  {"WIFRGS", "FRAGS"},     {"WIKILRS", "KILLERS"},
        {"WIVCTMS", "VICTIMS"}, {"WIMSTT", "TOTAL"},    {"WIMINUS", "-"},
        {"WIPCNT", "%"},       {"WICOLON", ":"},        {"WIOBJ", "ITEMS"},
        {"CWILV00", "GATEWAY"}, {"CWILV01", "SERVICE TUNNELS"}, {"CWILV02", "THE GAUNTLET RUN"},
    };
    for (const auto &word : words)
    {
        wad.Add(word.first, Label(word.second, 2, C(TEXTRED, 0)));
    }
    for (int d = 0; d < 10; ++d)
    {
        char name[9];
        snprintf(name, sizeof(name), "WINUM%d", d);
        wad.Add(name, Label(std::string(1, static_cast<char>('0' + d)), 2, C(TEXTRED, 0)));
    }
    canvas_t splat(16, 16);
    splat.Disc(8, 8, 7, C(RED, 3));
    wad.Add("WISPLAT", splat.Patch());
    for (int i = 0; i < 2; ++i)
    {
        // Two versions of the same words, in yellow shades 0 and 4.
        wad.Add(i == 0 ? "WIURH0" : "WIURH1", Label("YOU ARE HERE", 1, C(YELLOW, i * 4)));
    }
    // The players' colour panels of the co-operative and deathmatch tables.
    static constexpr int player_ramps[4] = {GREEN, 6, BROWN, RED};
    // The ramps follow the player order noted in the palette; the bare 6 is its indigo ramp.
    for (int i = 0; i < 4; ++i)
    {
        canvas_t back(24, 26);
        back.Box(0, 0, 24, 26, C(player_ramps[i], 7));
        back.Frame(0, 0, 24, 26, C(player_ramps[i], 2));
        char name[9];
        snprintf(name, sizeof(name), "STPB%d", i);
        wad.Add(name, back.Patch());
        // The same panel is stored twice under different numbering: STPB counts players from 0,
        // WIBP from 1, so the first player has STPB0 and WIBP1.
        snprintf(name, sizeof(name), "WIBP%d", i + 1);
        wad.Add(name, back.Patch());
    }
}

// The end screen: 80 x 25 cells of character and attribute.
std::string EndScreen()
{
    std::string screen;
    for (int row = 0; row < 25; ++row)
    {
        for (int col = 0; col < 80; ++col)
        {
            screen.push_back(' ');
            // Every cell gets an attribute, blank or not, which makes row 0 a full-width bar of
            // white on blue and the rest light grey on black. The result is 80 * 25 * 2 = 4000
            // bytes.
            screen.push_back(static_cast<char>(row == 0 ? 0x1f : 0x07));
        }
    }
    auto put = [&screen](int row, const std::string &text, uint8_t attribute) {
        // Overwrites existing cells, so the screen must already be filled. The text may have at
        // most 80 characters, or the column turns negative. "Press any key." has 14, so it starts
        // at column 33 of row 24: cell 1953, byte 3906.
        int col = (80 - static_cast<int>(text.size())) / 2;
        for (size_t i = 0; i < text.size(); ++i)
        {
            size_t cell = static_cast<size_t>(row * 80 + col) + i;
            screen[cell * 2] = text[i];
            screen[cell * 2 + 1] = static_cast<char>(attribute);
        }
    };
    // Uses the attribute of the row 0 fill, so that the bar runs unbroken behind the text.
    put(0, "Marlune sample data", 0x1f);
    put(10, "Thank you for playing the sample levels.", 0x0e);
    put(12, "Everything in this file was drawn by the project's own tools.", 0x07);
    put(24, "Press any key.", 0x0a);
    return screen;
}
