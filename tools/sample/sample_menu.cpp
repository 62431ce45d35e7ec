// Pictures of the menus: the title, the row labels of the classic pages,
// the blinking lantern cursor, the slider and save-slot pieces, the second
// help page, the view-border pieces that frame the save preview (and the
// reduced view), and the two flats drawn behind message boxes and around
// the reduced view. The flats are found by name only, so they sit outside
// the flat markers.

#include <string>
#include <utility>

#include "sample.h"

// A label that only the first writer adds (another group may draw its own).
static void AddOnce(WadWriter &wad, const char *name, const std::string &data)
{
    for (const auto &lump : wad.lumps())
    {
        if (lump.name == name)
        {
            return;
        }
    }
    wad.Add(name, data);
}

// The cursor: a lantern whose flame is lit in one frame and low in the
// other, so the blink reads at a glance.
static std::string Lantern(bool lit)
{
    canvas_t c(16, 18);
    // Bright brass, so that the cursor reads on a dark picture lit or not.
    c.Box(5, 0, 6, 2, C(GREY, 3));             // handle
    c.Box(3, 2, 10, 2, C(ORANGE, 1));          // cap
    c.Frame(3, 4, 10, 11, C(ORANGE, 0));       // cage
    c.Box(4, 5, 8, 9, C(GREY, 13));            // glass
    if (lit)
    {
        c.Disc(8, 9, 3, C(ORANGE, 2));
        c.Box(7, 6, 2, 3, C(YELLOW, 0));
    }
    else
    {
        c.Box(7, 11, 2, 2, C(ORANGE, 6));
    }
    c.Box(2, 15, 12, 2, C(ORANGE, 1));         // base
    return c.Patch();
}

// One 8 x 8 piece of the view border: a bevel lit from the top left.
static std::string BorderPiece(bool top, bool bottom, bool left, bool right)
{
    canvas_t c(8, 8, C(STONE, 9));
    if (top)
    {
        c.Box(0, 5, 8, 3, C(STONE, 5));
    }
    if (bottom)
    {
        c.Box(0, 0, 8, 3, C(STONE, 12));
    }
    if (left)
    {
        c.Box(5, 0, 3, 8, C(STONE, 5));
    }
    if (right)
    {
        c.Box(0, 0, 3, 8, C(STONE, 12));
    }
    return c.Patch();
}

static std::string HelpPage()
{
    canvas_t c(320, 200, C(BLUE, 13));
    Text(c, (320 - TextWidth("HOW TO PLAY", 3)) / 2, 20, "HOW TO PLAY", 3, C(YELLOW, 0), C(BLUE, 15));
    static const char *const lines[] = {"ARROWS  MOVE AND TURN", "CTRL  FIRE", "SPACE  OPEN AND USE",
                                        "F2 SAVE  F3 LOAD", "F6 QUICK SAVE  F9 QUICK LOAD",
                                        "ESC  MENU"};
    int y = 60;
    for (const char *line : lines)
    {
        Text(c, 40, y, line, 1, C(GREY, 1), C(BLUE, 15));
        y += 16;
    }
    return MakePatch(320, 200, c.Opaque());
}

void AddMenuPictures(WadWriter &wad)
{
    canvas_t logo(200, 60);
    Text(logo, 4, 4, "MARLUNE", 4, C(RED, 1), C(RED, 13));
    AddOnce(wad, "M_ZARN", logo.Patch());

    static const std::pair<const char *, const char *> labels[] = {
        {"M_NGAME", "NEW GAME"},
        {"M_OPTION", "OPTIONS"},
        {"M_LOADG", "LOAD GAME"},
        {"M_SAVEG", "SAVE GAME"},
        {"M_RDTHIS", "HOW TO PLAY"},
        {"M_QUITG", "QUIT GAME"},
        {"M_NEWG", "NEW GAME"},
        {"M_SKILL", "HOW HARD?"},
        {"M_JKILL", "JUST A STROLL."},
        {"M_ROUGH", "MIND THE STEPS."},
        {"M_HURT", "A FAIR FIGHT."},
        {"M_ULTRA", "NO MERCY."},
        {"M_NMARE", "NO RETURN!"},
        {"M_EPISOD", "CHOOSE A CHAPTER"},
        {"M_EPI1", "THE MARSH"},
        {"M_EPI2", "THE LOCKS"},
        {"M_EPI3", "THE DEEP"},
        {"M_EPI4", "THE TIDE"},
        {"M_EPI5", "THE STILL WATER"},
        {"M_EPI6", "THE SPRING"},
        {"M_SFXVOL", "SFX VOLUME"},
        {"M_MUSVOL", "MUSIC VOLUME"},
        {"M_SVOL", "SOUND VOLUME"},
        {"M_PAUSE", "PAUSE"},
    };
    for (const auto &label : labels)
    {
        AddOnce(wad, label.first, Label(label.second, 2, C(TEXTRED, 0)));
    }

    AddOnce(wad, "M_SKULL1", Lantern(true));
    AddOnce(wad, "M_SKULL2", Lantern(false));

    // Slider: two ends, a middle step and the knob, 8 wide.
    const char *const thermo[] = {"M_THERML", "M_THERMM", "M_THERMR", "M_THERMO"};
    for (int i = 0; i < 4; ++i)
    {
        canvas_t t(8, 13);
        t.Box(0, 2, 8, 9, i == 3 ? C(RED, 2) : C(GREY, 8));
        t.Box(0, 2, 8, 1, C(GREY, 2));
        if (i == 0)
        {
            t.Box(0, 2, 2, 9, C(GREY, 4));
        }
        else if (i == 2)
        {
            t.Box(6, 2, 2, 9, C(GREY, 4));
        }
        AddOnce(wad, thermo[i], t.Patch());
    }

    // Save slot frame: left end, middle, right end. The pages draw a frame
    // 7 rows below its slot's text, so the offsets lift it 11 rows to sit
    // round the text.
    const char *const slot[] = {"M_LSLEFT", "M_LSCNTR", "M_LSRGHT"};
    for (int i = 0; i < 3; ++i)
    {
        canvas_t t(8, 14);
        t.Box(0, 0, 8, 14, C(STONE, 10));
        t.Box(0, 0, 8, 1, C(STONE, 4));
        t.Box(0, 13, 8, 1, C(STONE, 13));
        AddOnce(wad, slot[i], t.Patch(3, 11));
    }

    AddOnce(wad, "HELP2", HelpPage());

    AddOnce(wad, "brdr_t", BorderPiece(true, false, false, false));
    AddOnce(wad, "brdr_b", BorderPiece(false, true, false, false));
    AddOnce(wad, "brdr_l", BorderPiece(false, false, true, false));
    AddOnce(wad, "brdr_r", BorderPiece(false, false, false, true));
    AddOnce(wad, "brdr_tl", BorderPiece(true, false, true, false));
    AddOnce(wad, "brdr_tr", BorderPiece(true, false, false, true));
    AddOnce(wad, "brdr_bl", BorderPiece(false, true, true, false));
    AddOnce(wad, "brdr_br", BorderPiece(false, true, false, true));

    // The background of the binding and level pages: plain black, so that
    // their dimmest words (the footers, the dark red values) still read.
    canvas_t panel(64, 64, 0);
    AddOnce(wad, "FLOOR4_8", MakeFlat(panel.Opaque()));
    AddOnce(wad, "GRNROCK", MakeFlat(Bricks(64, 64, C(GREEN, 10), C(GREEN, 11), C(GREEN, 13)).Opaque()));
}
