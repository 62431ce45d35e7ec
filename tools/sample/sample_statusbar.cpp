// Pictures of the status bar and the full-screen HUD: the bar and its arms
// panel, the face backgrounds and the 42 faces, the key icons, the big and
// small digits with percent and minus signs, the disk icon, the item icons
// of the remastered layout, the flats under the bar and the view border.

#include <cstdio>
#include <string>

#include "sample.h"

namespace
{

// 3 x 5 digits of the small numbers, one row of three bits per line.
constexpr uint8_t small_digits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

std::string SmallDigit(int d, uint8_t colour)
{
    canvas_t c(4, 6);
    for (int row = 0; row < 5; ++row)
    {
        for (int col = 0; col < 3; ++col)
        {
            if (small_digits[d][row] & (4 >> col))
            {
                c.Set(col, row, colour);
            }
        }
    }
    return c.Patch();
}

// A big glyph (digit, percent or minus): the font at twice its size with a
// dark shadow, 14 x 16.
std::string TallGlyph(char ch)
{
    canvas_t c(14, 16);
    Text(c, 1, 1, std::string(1, ch), 2, C(RED, 1), C(RED, 13));
    return c.Patch();
}

// A face: a disc with eyes; the look and mood vary with the index.
std::string Face(int pain, int look, int mood)
{
    canvas_t c(24, 29);
    c.Disc(12, 14, 11, C(FLESH, 2 + pain * 2));
    const int eye = look == 1 ? 2 : look == 2 ? -2 : 0;
    c.Box(6 + eye, 10, 3, 3, mood == 3 ? C(RED, 0) : 0);
    c.Box(15 + eye, 10, 3, 3, mood == 3 ? C(RED, 0) : 0);
    if (mood == 1)
    {
        c.Disc(12, 21, 3, 0);  // ouch
    }
    else if (mood == 2)
    {
        c.Box(7, 20, 10, 2, 0);  // grin
        c.Box(6, 18, 2, 2, 0);
        c.Box(16, 18, 2, 2, 0);
    }
    else
    {
        c.Box(8 + eye / 2, 20, 8, 1, 0);
    }
    for (int k = 0; k < pain; ++k)
    {
        c.Box(3 + 4 * k, 5 + (k % 2) * 12, 2, 3, C(RED, 3));  // more scratches, more pain
    }
    return c.Patch();
}

// The bar: a stone panel with sunken fields for the numbers and labels
// under them. The fields follow where the numbers are drawn.
canvas_t Bar()
{
    canvas_t bar(320, 32);
    bar.Box(0, 0, 320, 32, C(STONE, 9));
    bar.Box(0, 0, 320, 1, C(STONE, 5));
    auto field = [&bar](int x, int w) {
        bar.Box(x, 2, w, 21, C(STONE, 12));
        bar.Box(x, 2, w, 1, C(STONE, 14));
    };
    field(2, 43);    // ammunition
    field(47, 56);   // health
    field(179, 56);  // armour
    field(237, 12);  // keys
    bar.Box(143, 1, 35, 31, C(STONE, 11));  // behind the face
    Text(bar, 10, 24, "AMMO", 1, C(GREY, 3), -1);
    Text(bar, 59, 24, "HEALTH", 1, C(GREY, 3), -1);
    Text(bar, 193, 24, "ARMOR", 1, C(GREY, 3), -1);
    // The ammunition table: a marker per type (bullets, shells, cells,
    // rockets, top to bottom) and a slash between count and maximum.
    static constexpr int markers[4] = {OLIVE, RED, CYAN, ORANGE};
    for (int i = 0; i < 4; ++i)
    {
        bar.Box(253, 6 + 6 * i, 14, 4, C(markers[i], 4));
        bar.Box(297, 5 + 6 * i, 1, 5, C(GREY, 6));
    }
    for (int x : {0, 46, 104, 142, 178, 236, 250})
    {
        bar.Box(x, 1, 1, 31, C(STONE, 13));
    }
    return bar;
}

std::string Flat(int ramp)
{
    canvas_t c = Checker(64, 64, 8, C(ramp, 9), C(ramp, 11));
    for (int i = 0; i < 64; i += 16)
    {
        c.Disc(i + 5, (i * 3) % 64 + 4, 2, C(ramp, 7));
    }
    return MakeFlat(c.Opaque());
}

// One piece of the view border, 8 x 8: a bevel lit from the top left.
std::string Border(bool top, bool bottom, bool left, bool right)
{
    canvas_t c(8, 8);
    c.Box(0, 0, 8, 8, C(STONE, 10));
    if (top)
    {
        c.Box(0, 0, 8, 2, C(STONE, 6));
    }
    if (bottom)
    {
        c.Box(0, 6, 8, 2, C(STONE, 13));
    }
    if (left)
    {
        c.Box(0, 0, 2, 8, C(STONE, 6));
    }
    if (right)
    {
        c.Box(6, 0, 2, 8, C(STONE, 13));
    }
    return c.Patch();
}

// An item icon: a small picture standing on its bottom edge, offsets as a
// sprite has them.
std::string Icon(const canvas_t &c)
{
    return c.Patch(c.width / 2, c.height - 1);
}

}  // namespace

void AddStatusBar(WadWriter &wad)
{
    wad.Add("STBAR", Bar().Patch());

    canvas_t arms(40, 32);
    arms.Box(0, 0, 40, 32, C(STONE, 8));
    arms.Box(0, 0, 40, 1, C(STONE, 5));
    Text(arms, 8, 24, "ARMS", 1, C(GREY, 4), -1);
    wad.Add("STARMS", arms.Patch());

    char name[9];
    static constexpr int player_ramps[4] = {GREEN, 6, BROWN, RED};
    for (int i = 0; i < 4; ++i)
    {
        canvas_t back(34, 31);
        back.Box(0, 0, 34, 31, C(player_ramps[i], 9));
        snprintf(name, sizeof(name), "STFB%d", i);
        wad.Add(name, back.Patch());
    }

    for (int pain = 0; pain < 5; ++pain)
    {
        for (int k = 0; k < 3; ++k)
        {
            snprintf(name, sizeof(name), "STFST%d%d", pain, k);
            wad.Add(name, Face(pain, k, 0));
        }
        snprintf(name, sizeof(name), "STFTR%d0", pain);
        wad.Add(name, Face(pain, 1, 0));
        snprintf(name, sizeof(name), "STFTL%d0", pain);
        wad.Add(name, Face(pain, 2, 0));
        snprintf(name, sizeof(name), "STFOUCH%d", pain);
        wad.Add(name, Face(pain, 0, 1));
        snprintf(name, sizeof(name), "STFEVL%d", pain);
        wad.Add(name, Face(pain, 0, 2));
        snprintf(name, sizeof(name), "STFKILL%d", pain);
        wad.Add(name, Face(pain, 0, 3));
    }
    {
        canvas_t god(24, 29);
        god.Disc(12, 14, 11, C(YELLOW, 2));
        god.Box(6, 10, 3, 3, C(YELLOW, 10));
        god.Box(15, 10, 3, 3, C(YELLOW, 10));
        god.Box(7, 20, 10, 2, C(YELLOW, 10));
        wad.Add("STFGOD0", god.Patch());

        canvas_t dead(24, 29);
        dead.Disc(12, 14, 11, C(FLESH, 12));
        Text(dead, 5, 8, "X", 1, 0, -1);
        Text(dead, 14, 8, "X", 1, 0, -1);
        dead.Box(8, 21, 8, 1, 0);
        wad.Add("STFDEAD0", dead.Patch());
    }

    // Key cards and skull keys in blue, yellow, red.
    static constexpr int key_ramps[3] = {BLUE, YELLOW, RED};
    for (int i = 0; i < 6; ++i)
    {
        canvas_t key(7, 7);
        const int colour = key_ramps[i % 3];
        if (i < 3)
        {
            key.Box(1, 0, 5, 7, C(colour, 2));
            key.Box(2, 1, 3, 2, C(colour, 8));
        }
        else
        {
            key.Disc(3, 3, 3, C(colour, 2));
            key.Box(2, 2, 1, 1, 0);
            key.Box(4, 2, 1, 1, 0);
        }
        snprintf(name, sizeof(name), "STKEYS%d", i);
        wad.Add(name, key.Patch());
    }

    for (int d = 0; d < 10; ++d)
    {
        snprintf(name, sizeof(name), "STTNUM%d", d);
        wad.Add(name, TallGlyph(static_cast<char>('0' + d)));
        snprintf(name, sizeof(name), "STYSNUM%d", d);
        wad.Add(name, SmallDigit(d, C(YELLOW, 0)));
        snprintf(name, sizeof(name), "STGNUM%d", d);
        wad.Add(name, SmallDigit(d, C(GREY, 6)));
    }
    wad.Add("STTPRCNT", TallGlyph('%'));
    wad.Add("STTMINUS", TallGlyph('-'));

    canvas_t disk(16, 16);
    disk.Box(1, 1, 14, 14, C(BLUE, 8));
    disk.Box(4, 1, 8, 5, C(GREY, 3));
    disk.Box(3, 9, 10, 6, C(GREY, 1));
    wad.Add("STDISK", disk.Patch());

    // Icons of the remastered layout that the sprites do not provide.
    canvas_t blue_armor(20, 14);
    blue_armor.Box(2, 0, 16, 12, C(BLUE, 4));
    blue_armor.Box(8, 2, 4, 8, C(BLUE, 9));
    wad.Add("ARM2A0", Icon(blue_armor));
    canvas_t cell(12, 10);
    cell.Box(0, 2, 12, 8, C(CYAN, 5));
    cell.Box(4, 0, 4, 2, C(GREY, 5));
    wad.Add("CELLA0", Icon(cell));
    canvas_t rocket(6, 18);
    rocket.Box(1, 3, 4, 13, C(ORANGE, 5));
    rocket.Box(2, 0, 2, 3, C(RED, 3));
    rocket.Box(0, 14, 6, 4, C(GREY, 7));
    wad.Add("ROCKA0", Icon(rocket));
    canvas_t berserk(16, 14);
    berserk.Box(0, 0, 16, 14, C(GREY, 2));
    berserk.Box(6, 2, 4, 10, C(RED, 2));
    berserk.Box(3, 5, 10, 4, C(RED, 2));
    wad.Add("PSTRA0", Icon(berserk));

    // The flats under the bar (commercial and episode games) and the view
    // border around a view smaller than the screen.
    wad.Add("GRNROCK", Flat(GREEN));
    wad.Add("FLOOR7_2", Flat(EARTH));
    wad.Add("brdr_t", Border(false, true, false, false));
    wad.Add("brdr_b", Border(true, false, false, false));
    wad.Add("brdr_l", Border(false, false, false, true));
    wad.Add("brdr_r", Border(false, false, true, false));
    wad.Add("brdr_tl", Border(false, true, false, true));
    wad.Add("brdr_tr", Border(false, true, true, false));
    wad.Add("brdr_bl", Border(true, false, false, true));
    wad.Add("brdr_br", Border(true, false, true, false));
}
