// The sample's game-core pictures: the credit page of the title sequence,
// the advisory note of its first page, the pause sign and the banners
// shown before loading, saving and travelling between maps.

#include "mirel_layout.h"
#include "mirel_sample.h"

// A small framed banner with a word, as the slow actions show it.
static std::string Banner(const std::string &word, uint8_t frame)
{
    canvas_t c(120, 24, C(EARTH, 12));
    c.Frame(0, 0, 120, 24, frame);
    Text(c, (120 - TextWidth(word, 2)) / 2, 5, word, 2, C(YELLOW, 2), 1);
    return c.Patch();
}

void AddMirelGamePictures(WadWriter &wad)
{
    // The menus open over the title sequence's pages and draw their rows
    // from the top down to y 169: the credit page's words keep below.
    canvas_t credit(320, 200, C(BLUE, 12));
    credit.Frame(8, 8, 304, 158, C(BLUE, 6));
    // A faint seal of rings in the middle, dark enough for the menus'
    // words over it.
    credit.Disc(160, 88, 40, C(BLUE, 10));
    credit.Disc(160, 88, 30, C(BLUE, 13));
    credit.Disc(160, 88, 22, C(BLUE, 11));
    credit.Disc(160, 88, 10, C(BLUE, 14));
    // Two lines in the 30 rows below: a heading 14 rows tall (16 with its
    // shadow) from 171, a gap, and the credit line from 190 to 197.
    const std::string title = "CREDITS";
    Text(credit, (320 - TextWidth(title, 2)) / 2, 171, title, 2, C(ORANGE, 1), 2);
    const std::string line = "MADE WITH THE SAMPLE KIT";
    Text(credit, (320 - TextWidth(line, 1)) / 2, 190, line, 1, C(YELLOW, 2), 1);
    wad.Add("CREDIT", credit.Patch());

    // The first title page's note is drawn at (4, 160), where the menus
    // have rows; its offset moves it down to the strip below the title's
    // frame, left of the name.
    const std::string note = "SAMPLE DATA ONLY";
    canvas_t advisor(TextWidth(note, 1) + 1, 8);
    Text(advisor, 0, 0, note, 1, C(GREY, 2));
    wad.Add("ADVISOR", advisor.Patch(0, 160 - MIREL_TITLE_NAME_TOP));
    // Drawn at x 160: the picture's offset centres it there.
    const std::string word = "PAUSED";
    canvas_t paused(TextWidth(word, 3) + 2, 24);
    Text(paused, 0, 0, word, 3, C(ORANGE, 1), -1);
    wad.Add("PAUSED", paused.Patch(paused.width / 2, 0));
    wad.Add("LOADICON", Banner("LOADING", C(GREEN, 4)));
    wad.Add("SAVEICON", Banner("SAVING", C(RED, 4)));
    wad.Add("TELEICON", Banner("TRAVEL", C(BLUE, 4)));
}
