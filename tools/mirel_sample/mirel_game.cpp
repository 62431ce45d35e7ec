// The sample's game-core pictures: the credit page of the title sequence,
// the advisory note of its first page, the pause sign and the banners
// shown before loading, saving and travelling between maps.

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
    canvas_t credit(320, 200, C(BLUE, 12));
    credit.Frame(8, 8, 304, 184, C(BLUE, 6));
    const std::string title = "CREDITS";
    Text(credit, (320 - TextWidth(title, 3)) / 2, 30, title, 3, C(ORANGE, 1), 2);
    const std::string line = "MADE WITH THE SAMPLE KIT";
    Text(credit, (320 - TextWidth(line, 1)) / 2, 100, line, 1, C(YELLOW, 2), 1);
    wad.Add("CREDIT", credit.Patch());

    wad.Add("ADVISOR", Label("SAMPLE DATA ONLY", 1, C(GREY, 2)));
    // Drawn at x 160: the picture's offset centres it there.
    const std::string word = "PAUSED";
    canvas_t paused(TextWidth(word, 3) + 2, 24);
    Text(paused, 0, 0, word, 3, C(ORANGE, 1), -1);
    wad.Add("PAUSED", paused.Patch(paused.width / 2, 0));
    wad.Add("LOADICON", Banner("LOADING", C(GREEN, 4)));
    wad.Add("SAVEICON", Banner("SAVING", C(RED, 4)));
    wad.Add("TELEICON", Banner("TRAVEL", C(BLUE, 4)));
}
