// The Mirel sample's status-bar pictures: the bar frame and its three
// panels, the number fonts, the mana vials and icons, the life chains and
// gems, the weapon slots and pieces, the inventory gems and selection, the
// artifact, key and armour icons, the spinning power icons and the
// full-screen layouts' potion, armour and weapon-piece pictures.
// Depends on: the sample drawing kit, the artifacts' floor pictures
// (mirel_sprites.cpp).

#include <algorithm>
#include <string>

#include "mirel_sample.h"

// A picture with a frame and a short label centred on it.
static std::string LabelBox(int w, int h, const std::string &text, uint8_t fill, uint8_t edge,
                            uint8_t ink)
{
    canvas_t c(w, h, fill);
    c.Frame(0, 0, w, h, edge);
    const std::string shown = text.substr(0, static_cast<size_t>(std::max(1, (w - 2) / 6)));
    Text(c, (w - TextWidth(shown, 1)) / 2, (h - 7) / 2, shown, 1, ink, -1);
    return c.Patch();
}

// One digit or sign of a number font, w x h, in the colour given.
static std::string Digit(const std::string &ch, int w, int h, uint8_t colour)
{
    canvas_t c(w, h);
    if (w >= 6)
    {
        Text(c, (w - 5) / 2, (h - 7) / 2, ch, 1, colour, C(EARTH, 14));
    }
    else
    {
        // The small font: 3 x 5 digits, one row of three bits each.
        static const uint8_t small[10][5] = {
            {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
            {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
        };
        const int d = ch[0] - '0';
        for (int y = 0; y < 5 && d >= 0 && d <= 9; ++y)
        {
            for (int x = 0; x < 3; ++x)
            {
                if (small[d][y] & (4 >> x))
                {
                    c.Set(x, y, colour);
                }
            }
        }
    }
    return c.Patch();
}

// A round icon with a mark that turns with the frame number.
static std::string Spinner(int frame, uint8_t body, uint8_t mark)
{
    canvas_t c(20, 20);
    c.Disc(10, 10, 8, body);
    static const int dx[16] = {0, 3, 5, 6, 6, 6, 5, 3, 0, -3, -5, -6, -6, -6, -5, -3};
    static const int dy[16] = {-6, -6, -5, -3, 0, 3, 5, 6, 6, 6, 5, 3, 0, -3, -5, -6};
    c.Disc(10 + dx[frame], 10 + dy[frame], 2, mark);
    return c.Patch();
}

static std::string Gem(uint8_t colour, int w, int h)
{
    canvas_t c(w, h);
    c.Disc(w / 2, h / 2, std::min(w, h) / 2, colour);
    c.Set(w / 2 - 1, h / 2 - 1, C(GREY, 0));
    return c.Patch();
}

void AddMirelStatusBar(WadWriter &wad)
{
    // The frame: a stone band under the view with a carved top edge.
    canvas_t bar(320, 66);
    bar.Box(0, 26, 320, 40, C(STONE, 9));
    bar.Box(0, 26, 320, 2, C(STONE, 4));
    for (int x = 0; x < 320; x += 16)
    {
        bar.Box(x, 22, 8, 4, C(STONE, 6));
    }
    wad.Add("QXBAR", bar.Patch());
    canvas_t top(320, 28);
    top.Box(0, 26, 320, 1, C(STONE, 2));
    wad.Add("QXTOP", top.Patch());
    canvas_t left_edge(28, 7, C(STONE, 11));
    left_edge.Frame(0, 0, 28, 7, C(STONE, 5));
    wad.Add("LFEDGE", left_edge.Patch());
    canvas_t right_edge(43, 7, C(STONE, 11));
    right_edge.Frame(0, 0, 43, 7, C(STONE, 5));
    wad.Add("RTEDGE", right_edge.Patch());

    // The three panels at (38, 162), 244 x 30.
    canvas_t main_bar(244, 30, C(BROWN, 10));
    main_bar.Frame(0, 0, 244, 30, C(BROWN, 5));
    main_bar.Frame(105, 0, 40, 30, C(BROWN, 5));
    Text(main_bar, 4, 2, "LIFE", 1, C(YELLOW, 3), -1);
    Text(main_bar, 210, 2, "AC", 1, C(YELLOW, 3), -1);
    wad.Add("STATBAR", main_bar.Patch());
    canvas_t key_bar(244, 30, C(STEEL, 10));
    key_bar.Frame(0, 0, 244, 30, C(STEEL, 4));
    wad.Add("KEYBAR", key_bar.Patch());
    canvas_t inv_bar(244, 30, C(INDIGO, 10));
    inv_bar.Frame(0, 0, 244, 30, C(INDIGO, 4));
    wad.Add("INVBAR", inv_bar.Patch());
    wad.Add("KILLS", LabelBox(38, 30, "FRAGS", C(BROWN, 10), C(BROWN, 5), C(RED, 3)));

    // Boxes that clear a value's place before it is drawn again.
    wad.Add("ARTICLS", MakeSolidPatch(37, 30, C(BROWN, 12)));
    wad.Add("ARMCLS", MakeSolidPatch(28, 12, C(BROWN, 11)));
    wad.Add("MANACLS", MakeSolidPatch(24, 8, C(BROWN, 11)));

    canvas_t select(29, 28);
    select.Frame(0, 0, 29, 28, C(YELLOW, 1));
    select.Frame(1, 1, 27, 26, C(YELLOW, 4));
    wad.Add("SELECTBO", select.Patch());  // found as "SELECTBOX": names compare 8 characters
    wad.Add("invgeml1", Gem(C(RED, 3), 6, 10));
    wad.Add("invgeml2", Gem(C(RED, 8), 6, 10));
    wad.Add("invgemr1", Gem(C(RED, 3), 6, 10));
    wad.Add("invgemr2", Gem(C(RED, 8), 6, 10));

    // Mana: vials 6 x 22 (full and dim) and icons 14 x 14 (dim and bright).
    const uint8_t mana_colour[2] = {C(BLUE, 4), C(GREEN, 4)};
    for (int m = 0; m < 2; ++m)
    {
        const std::string n = std::to_string(m + 1);
        canvas_t vial(6, 22, mana_colour[m]);
        vial.Frame(0, 0, 6, 22, C(GREY, 6));
        wad.Add("MANAVL" + n, vial.Patch());
        canvas_t dim_vial(6, 22, C(GREY, 11));
        dim_vial.Frame(0, 0, 6, 22, C(GREY, 6));
        wad.Add("MANAVL" + n + "D", dim_vial.Patch());
        canvas_t dim(14, 14);
        dim.Disc(7, 7, 6, C(GREY, 10));
        wad.Add("MANADIM" + n, dim.Patch());
        canvas_t bright(14, 14);
        bright.Disc(7, 7, 6, mana_colour[m]);
        bright.Disc(5, 5, 1, C(GREY, 0));
        wad.Add("MANABRT" + n, bright.Patch());
    }

    // Number fonts: IN0..IN9 and the minus, the red low-health digits, the
    // small digits.
    for (int d = 0; d < 10; ++d)
    {
        wad.Add("IN" + std::to_string(d), Digit(std::to_string(d), 8, 10, C(YELLOW, 2)));
    }
    wad.Add("NEGNUM", Digit("-", 8, 10, C(YELLOW, 2)));
    for (int d = 0; d < 10; ++d)
    {
        wad.Add("inred" + std::to_string(d), Digit(std::to_string(d), 8, 10, C(RED, 2)));
    }
    for (int d = 0; d < 10; ++d)
    {
        wad.Add("SMALLIN" + std::to_string(d), Digit(std::to_string(d), 4, 6, C(GREY, 1)));
    }

    // Class pictures: weapon slot, assembled weapon, three pieces, chain.
    const char letters[3] = {'f', 'c', 'm'};
    const uint8_t class_colour[3] = {C(ORANGE, 4), C(GREEN, 5), C(BLUE, 5)};
    for (int cls = 0; cls < 3; ++cls)
    {
        const std::string n = std::to_string(cls);
        canvas_t slot(56, 30, C(BROWN, 12));
        slot.Frame(0, 0, 56, 30, C(BROWN, 6));
        wad.Add("wpslot" + n, slot.Patch());
        canvas_t full(56, 30, C(BROWN, 12));
        full.Box(4, 12, 48, 6, class_colour[cls]);
        full.Frame(0, 0, 56, 30, C(YELLOW, 3));
        wad.Add("wpfull" + n, full.Patch());
        for (int piece = 0; piece < 3; ++piece)
        {
            canvas_t part(piece == 0 ? 16 : 12, 30);
            part.Box(1, 12, part.width - 2, 6, class_colour[cls]);
            wad.Add(std::string("wpiece") + letters[cls] + std::to_string(piece + 1), part.Patch());
        }
        canvas_t chain(260, 7);
        for (int x = 0; x < 260; x += 8)
        {
            chain.Frame(x, 1, 6, 5, C(GREY, 5));
        }
        wad.Add("chain" + n, chain.Patch());
    }
    // Life gems: one per player colour and class.
    const uint8_t player_colour[8] = {C(BLUE, 3),  C(RED, 3),  C(YELLOW, 3), C(GREEN, 3),
                                      C(CYAN, 5),  C(GREY, 1), C(BROWN, 4),  C(INDIGO, 3)};
    wad.Add("lifegem", Gem(player_colour[0], 9, 7));
    for (int p = 1; p <= 8; ++p)
    {
        for (char letter : letters)
        {
            wad.Add(std::string("lifegm") + letter + std::to_string(p), Gem(player_colour[p - 1], 9, 7));
        }
    }

    // Artifact icons (type order): each artifact as its sprite shows it
    // lying on the floor; then the use flash and the box.
    static const struct
    {
        const char *icon;
        const char *sprite;
    } artifacts[32] = {
        {"ARTIINVU", "INVU"}, {"ARTIPTN2", "PTN2"}, {"ARTISPHL", "SPHL"}, {"ARTIHRAD", "HRAD"},
        {"ARTISUMN", "SUMN"}, {"ARTITRCH", "TRCH"}, {"ARTIPORK", "PORK"}, {"ARTISOAR", "SOAR"},
        {"ARTIBLST", "BLST"}, {"ARTIPSBG", "PSBG"}, {"ARTITELO", "TELO"}, {"ARTISPED", "SPED"},
        {"ARTIBMAN", "BMAN"}, {"ARTIBRAC", "BRAC"}, {"ARTIATLP", "ATLP"}, {"ARTISKLL", "ASKU"},
        {"ARTIBGEM", "ABGM"}, {"ARTIGEMR", "AGMR"}, {"ARTIGEMG", "AGMG"}, {"ARTIGMG2", "AGG2"},
        {"ARTIGEMB", "AGMB"}, {"ARTIGMB2", "AGB2"}, {"ARTIBOK1", "ABK1"}, {"ARTIBOK2", "ABK2"},
        {"ARTISKL2", "ASK2"}, {"ARTIFWEP", "AFWP"}, {"ARTICWEP", "ACWP"}, {"ARTIMWEP", "AMWP"},
        {"ARTIGEAR", "AGER"}, {"ARTIGER2", "AGR2"}, {"ARTIGER3", "AGR3"}, {"ARTIGER4", "AGR4"},
    };
    canvas_t box(28, 28, C(GREY, 12));
    box.Frame(0, 0, 28, 28, C(GREY, 6));
    wad.Add("ARTIBOX", box.Patch());
    for (const auto &a : artifacts)
    {
        wad.Add(a.icon, MirelThingIcon(a.sprite, 24));
    }
    for (int f = 0; f < 4; ++f)
    {
        canvas_t flash(24, 24);
        flash.Disc(12, 12, 11 - 2 * f, C(YELLOW, 1 + 2 * f));
        wad.Add(std::string("USEARTI") + static_cast<char>('A' + f), flash.Patch());
    }

    // Keys and armour pieces of the key bar.
    for (int k = 1; k <= 11; ++k)
    {
        canvas_t key(16, 20);
        key.Disc(8, 5, 4, C(AMBER, 2 + k % 8));
        key.Box(7, 9, 2, 10, C(AMBER, 2 + k % 8));
        key.Box(9, 15, 3, 2, C(AMBER, 2 + k % 8));
        // Consecutive lumps: the tenth and eleventh take letters.
        const std::string suffix = k < 10 ? std::to_string(k) : std::string(1, static_cast<char>('a' + k - 10));
        wad.Add("keyslot" + suffix, key.Patch());
    }
    for (int a = 1; a <= 4; ++a)
    {
        canvas_t piece(26, 28);
        piece.Box(3, 3, 20, 22, C(STEEL, 3 + a));
        piece.Frame(3, 3, 20, 22, C(STEEL, 1));
        wad.Add("armslot" + std::to_string(a), piece.Patch());
    }

    // Spinning power icons, 16 frames each.
    const struct
    {
        const char *name;
        uint8_t body;
        uint8_t mark;
    } spinners[4] = {{"SPFLY", C(CYAN, 4), C(GREY, 0)},
                     {"SPMINO", C(RED, 5), C(YELLOW, 1)},
                     {"SPBOOT", C(GREEN, 5), C(GREY, 0)},
                     {"SPSHLD", C(YELLOW, 4), C(RED, 2)}};
    for (const auto &s : spinners)
    {
        for (int f = 0; f < 16; ++f)
        {
            wad.Add(s.name + std::to_string(f), Spinner(f, s.body, s.mark));
        }
    }
    // The full-screen layouts draw the potion, the class armour and the
    // weapon pieces with their sprites (mirel_sprites.cpp).
}
