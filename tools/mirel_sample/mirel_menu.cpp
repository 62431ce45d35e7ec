// The sample's menu pictures: the two menu fonts and the yellow small
// font (glyph runs between their start and end markers), the title and the
// spinning orbs of the main page, the cursor, the class boxes with their
// walking figures, the slider pieces, the save-slot frame, the help pages,
// and the flat behind the option pages and the binding-reset prompts.

#include <cmath>
#include <string>
#include <vector>

#include "mirel_sample.h"

// One glyph of the small font: the 5 x 7 glyph, one column wider.
static std::string GlyphPicture(char ch, uint8_t colour)
{
    canvas_t c(6, 7);
    Text(c, 0, 0, std::string(1, ch), 1, colour, -1);
    return c.Patch();
}

// One glyph of the big font: the 5 x 7 font two pixels a row high, its
// columns 2, 1, 2, 1 and 2 pixels wide, and two empty columns after it (the
// menu advances by the picture's width less one). At nine pixels a glyph
// the longest skill label fits the screen from where the skill page draws
// it; the middle column stays two wide for the upright strokes of I, T, Y.
static std::string BigGlyphPicture(char ch, uint8_t colour)
{
    static const int column_x[6] = {0, 2, 3, 5, 6, 8};
    canvas_t c(column_x[5] + 2, 14);
    const uint8_t *g = Glyph(ch);
    for (int row = 0; g != nullptr && row < 7; ++row)
    {
        for (int col = 0; col < 5; ++col)
        {
            if (g[row] & (0x10 >> col))
            {
                c.Box(column_x[col], row * 2, column_x[col + 1] - column_x[col], 2, colour);
            }
        }
    }
    return c.Patch();
}

static void AddFontRun(WadWriter &wad, const std::string &prefix, const std::string &glyphs,
                       char first, char last, bool big, uint8_t colour)
{
    wad.Add(prefix + "_S");
    int n = 1;
    for (char ch = first; ch <= last; ++ch, ++n)
    {
        const std::string number = (n < 10 ? "0" : "") + std::to_string(n);
        // The font's last place, '[', holds the underscore: the engine's
        // texts write '[' where they mean '_' (the chat and typing cursor,
        // names such as GUS[PATCH[PATH).
        const char shown = ch == '[' ? '_' : ch;
        wad.Add(glyphs + number, big ? BigGlyphPicture(shown, colour) : GlyphPicture(shown, colour));
    }
    wad.Add(prefix + "_E");
}

// A full-screen page of text lines.
static std::string TextPage(const std::vector<std::string> &lines, uint8_t background)
{
    canvas_t page(320, 200, background);
    page.Frame(6, 6, 308, 188, C(ORANGE, 5));
    int y = 24;
    for (const std::string &line : lines)
    {
        Text(page, (320 - TextWidth(line, 2)) / 2, y, line, 2, C(YELLOW, 2), C(EARTH, 14));
        y += 26;
    }
    return page.Patch();
}

// A small figure walking: body, head and legs apart by frame.
static std::string Walker(int frame, uint8_t body)
{
    canvas_t c(24, 40);
    c.Disc(12, 6, 5, C(FLESH, 4));
    c.Box(7, 12, 10, 14, body);
    const int step = (frame % 2 == 0) ? 3 : -3;
    c.Box(8 + (frame < 2 ? step : 0), 26, 3, 12, C(BROWN, 8));
    c.Box(13 - (frame < 2 ? step : 0), 26, 3, 12, C(BROWN, 8));
    c.Box(4, 14 + frame, 3, 9, body);
    c.Box(17, 14 + 3 - frame, 3, 9, body);
    return c.Patch();
}

void AddMirelMenuFlat(WadWriter &wad)
{
    // Plain black: the dimmest words of the pages drawn on it (the muted
    // red of "off" values in the light grey font) read only on black.
    canvas_t panel(64, 64, C(GREY, 0));
    wad.Add("F_032", MakeFlat(panel.Opaque()));
}

void AddMirelMenus(WadWriter &wad)
{
    // Font A (small, the lightest grey so that the translations recolour it
    // into colours that read on the dark title),
    // its yellow twin, and font B (big).
    AddFontRun(wad, "FONTA", "FONTA", '!', '[', false, C(GREY, 1));
    AddFontRun(wad, "FONTAY", "FONTAY", '!', '[', false, C(YELLOW, 2));
    AddFontRun(wad, "FONTB", "FONTB", '!', 'Z', true, C(ORANGE, 2));

    // The main page's title and its two orbs of seven frames.
    canvas_t title(144, 48);
    title.Frame(0, 0, 144, 48, C(ORANGE, 5));
    Text(title, (144 - TextWidth("MIREL", 4)) / 2, 10, "MIREL", 4, C(ORANGE, 1), C(EARTH, 14));
    wad.Add("M_VLMR", title.Patch());
    for (int f = 0; f < 7; ++f)
    {
        canvas_t orb(20, 20);
        orb.Disc(10, 10, 9, C(BLUE, 8));
        const double a = f * 2 * M_PI / 7;
        orb.Disc(10 + static_cast<int>(std::lround(5 * std::cos(a))),
                 10 + static_cast<int>(std::lround(5 * std::sin(a))), 3, C(CYAN, 2));
        wad.Add("FBULA" + std::to_string(f), orb.Patch());
    }

    // The cursor's two blink pictures.
    for (int i = 0; i < 2; ++i)
    {
        canvas_t cursor(20, 18);
        for (int y = 0; y < 18; ++y)
        {
            const int w = y < 9 ? y + 1 : 18 - y;
            cursor.Box(2, y, w * 2, 1, i == 0 ? C(ORANGE, 2) : C(ORANGE, 6));
        }
        wad.Add(i == 0 ? "M_SLCTR1" : "M_SLCTR2", cursor.Patch());
    }

    // Class boxes and the walking figures of each class, four frames each.
    const struct
    {
        const char *box;
        const char *walk;
        uint8_t colour;
    } classes[] = {{"M_FBOX", "M_FWALK", C(RED, 6)},
                   {"M_CBOX", "M_CWALK", C(GREEN, 6)},
                   {"M_MBOX", "M_MWALK", C(BLUE, 6)}};
    for (const auto &k : classes)
    {
        canvas_t box(72, 72, C(EARTH, 13));
        box.Frame(0, 0, 72, 72, k.colour);
        box.Frame(2, 2, 68, 68, C(ORANGE, 5));
        wad.Add(k.box, box.Patch());
        for (int f = 0; f < 4; ++f)
        {
            wad.Add(std::string(k.walk) + std::to_string(f + 1), Walker(f, k.colour));
        }
    }

    // Slider pieces: caps, two middle segments and the knob, light enough
    // to read on the dark title page.
    canvas_t left(8, 13);
    left.Box(4, 0, 4, 13, C(ORANGE, 3));
    wad.Add("M_SLDLT", left.Patch());
    for (int i = 0; i < 2; ++i)
    {
        canvas_t mid(8, 13);
        mid.Box(0, 3, 8, 7, i == 0 ? C(BROWN, 1) : C(BROWN, 2));
        mid.Box(0, 0, 8, 1, C(ORANGE, 3));
        mid.Box(0, 12, 8, 1, C(ORANGE, 3));
        wad.Add(i == 0 ? "M_SLDMD1" : "M_SLDMD2", mid.Patch());
    }
    canvas_t right(8, 13);
    right.Box(0, 0, 4, 13, C(ORANGE, 3));
    wad.Add("M_SLDRT", right.Patch());
    canvas_t knob(8, 8);
    knob.Disc(4, 3, 3, C(YELLOW, 3));
    wad.Add("M_SLDKB", knob.Patch());

    // The save-slot frame: 190 x 18, ending before the preview's frame.
    canvas_t slot(190, 18, C(EARTH, 14));
    slot.Frame(0, 0, 190, 18, C(ORANGE, 6));
    wad.Add("M_FSLOT", slot.Patch());

    // Help pages (the credit page is the title sequence's, mirel_game.cpp).
    wad.Add("HELP1", TextPage({"MOVING", "ARROWS OR W A S D", "USE: SPACE", "FIRE: CTRL"},
                              C(EARTH, 13)));
    wad.Add("HELP2", TextPage({"ARTIFACTS", "SELECT: [ AND ]", "USE: ENTER"}, C(EARTH, 13)));
}
