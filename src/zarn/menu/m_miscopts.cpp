// The two miscellaneous pages: accessibility (invulnerability colouring,
// palette flash strength, view and weapon bobbing, colour-blind filters),
// automatic loading of add-on files, per-WAD folders for saves and
// screenshots, menu behaviour; rewind and the screenshot format. Some
// cursor rows explain themselves with lines under the rows. Rows whose
// effect must show at once run a hook; the colour-blind filter rebuilds
// the colours at the start of the next frame, between two frames.
// Depends on: the options pages' rules and services (m_options.h), the
// palette and colour settings, the play simulation's bobbing, the file
// loader, the save and screenshot folders, the tic loop's frame cap, the
// rewind store, the screenshot writer, the string helpers.

#include "m_optpages.h"

#include <cstring>

#include "d_loop.h"
#include "d_main.h"
#include "d_settings.h"
#include "g_game.h"
#include "g_rewind.h"
#include "i_pal.h"
#include "i_shot.h"
#include "m_config.h"
#include "m_misc.h"
#include "p_setup.h"
#include "p_user.h"
#include "r_light.h"
#include "st_stuff.h"
#include "v_trans.h"
#include "w_main.h"
#include "w_wad.h"

// ---- Hooks ----

void M_MK_Misc_A11yColorblindHook()
{
    // The colour maps are rebuilt first, so that the steps after them, which refresh the back
    // screen, the automap, the status bar and the colour panes, run with the new filter's colours
    // in place.
    mk_services.InitColormaps();
    mk_services.FillBackScreen();
    mk_services.AutomapInit();
    st_fullupdate = 1;
    mk_services.SetColorPanes();
    // While demowarp is set the palette is left as it is; the settings reset's hook in
    // m_options.cpp keeps to the same rule.
    if (!demowarp)
    {
        mk_services.RestorePalette();
    }
}

namespace
{

void InvulHook()
{
    // Runs straight from the key press, after the new value is stored, and needs only the colour
    // maps, unlike the colour-blind filter with its longer, postponed rebuild.
    mk_services.InitColormaps();
}

// A flash in progress shows its new strength at once.
void PalFlashHook()
{
    if (!demowarp)
    {
        mk_services.RestorePalette();
    }
}

void ColorblindHook()
{
    // Only notes the work to be done. The value itself is already stored, so several presses
    // within one frame lead to one rebuild, made with the last value chosen.
    post_rendering_hook = M_MK_Misc_A11yColorblindHook;
}

void OrganizeSavesHook()
{
    // The handler stores organize_savefiles before it calls this hook, so the folder is chosen
    // under the new setting.
    D_SetSavegameDirectory();
}

void OrganizeShotsHook()
{
    M_SetScreenshotDir(W_MapsSourceWADName());
}

// Switching rewind off gives its memory back at once (not while a key
// frame is being restored: that frame is in use).
void RewindHook()
{
    // The toggle has already happened here: 0 means rewind was just switched off. Switching it on
    // needs no work in this hook.
    if (rewind_enable == 0)
    {
        G_RewindReenable();
        G_RewindClearQueue();
    }
}

// ---- Rows ----

enum row_rule_t
{
    // Marks the spacer rows, which are kept in the table so that its index equals the menu row.
    // Being 0, it is also what rows left out of a page's list get, along with a null variable and
    // a null hook.
    NONE,
    TOGGLE,  // flips bit 0
    STEP,    // steps over low..high, wrapping
    CLAMP,   // steps over low..high, stopping at the ends
};

// What one row changes and how. The limits low and high are read by STEP and CLAMP only; hook may
// be null and runs after the new value is stored.
struct misc_row_t
{
    int *variable;
    row_rule_t rule;
    int low;
    int high;
    void (*hook)();
};

// Covers rows 0 to 14; row 15 is the footer, which has a handler of its own.
constexpr int VALUE_ROWS = 15;

// The first index is the page and the second the row on it, in the same order as the menu arrays
// below. Page two lists only its four rewind rows: its screenshot rows 5 and 6 have their own
// handlers, because one changes a string and the other picks its variable by the format.
const misc_row_t misc_rows[NUM_MISC_PAGES][VALUE_ROWS] = {
    {
        {&a11y_invul, TOGGLE, 0, 1, InvulHook},
        {&a11y_pal_flash, STEP, 0, 3, PalFlashHook},
        {&a11y_move_bob, CLAMP, 0, 20, nullptr},
        {&a11y_weapon_bob, CLAMP, 0, 20, nullptr},
        {&a11y_colorblind, STEP, 0, 8, ColorblindHook},
        {nullptr, NONE, 0, 0, nullptr},
        {&autoload_wad, STEP, 0, 2, nullptr},
        {&autoload_deh, STEP, 0, 2, nullptr},
        {&organize_savefiles, TOGGLE, 0, 1, OrganizeSavesHook},
        {&organize_screenshots, TOGGLE, 0, 1, OrganizeShotsHook},
        {nullptr, NONE, 0, 0, nullptr},
        {&menu_highlight, STEP, 0, 2, nullptr},
        {&menu_esc_key, TOGGLE, 0, 1, nullptr},
        {&menu_cap_fps, TOGGLE, 0, 1, nullptr},
        {nullptr, NONE, 0, 0, nullptr},
    },
    {
        {&rewind_enable, TOGGLE, 0, 1, RewindHook},
        {&rewind_interval, STEP, 1, 600, nullptr},
        {&rewind_depth, STEP, 10, 600, nullptr},
        {&rewind_timeout, STEP, 0, 25, nullptr},
    },
};

// A menu handler receives only the direction, so page and row are fixed at compile time:
// Handler<0, 1> serves the palette flash row. It may only be named for rows that have a variable,
// as a NONE row would fall into the last branch and read through a null pointer.
template <int P, int R>
void Handler(int choice)
{
    const misc_row_t &row = misc_rows[P][R];
    if (row.rule == TOGGLE)
    {
        M_MK_Toggle(row.variable);
    }
    else if (row.rule == CLAMP)
    {
        // Stepping up from 20 on a bobbing row stays at 20, and M_MK_Store then plays no sound
        // because the value did not change. In the wrapping branch the palette flash goes from 3
        // back to 0.
        M_MK_Store(row.variable, M_StepClamp(*row.variable, choice, row.low, row.high));
    }
    else
    {
        M_MK_Store(row.variable, M_StepWrap(*row.variable, choice, row.low, row.high));
    }
    if (row.hook != nullptr)
    {
        row.hook();
    }
}

bool ShotsArePng()
{
    // The comparison is exact and a null setting is allowed for. Whatever is not "png" counts as
    // JPEG on this page.
    return screenshots_format != nullptr && strcmp(screenshots_format, "png") == 0;
}

void M_MK_Misc_ShotFormat(int)
{
    // With two formats the direction does not matter. A text that is neither of them turns into
    // "png" on the first press.
    M_SetStringVariable(&screenshots_format, ShotsArePng() ? "jpg" : "png");
}

void M_MK_Misc_ShotSetup(int choice)
{
    // One row edits two settings, whichever belongs to the current format. Each format keeps its
    // own level, so changing the format and back loses neither.
    if (ShotsArePng())
    {
        M_MK_Store(&screenshots_png_compression,
                   M_StepWrap(screenshots_png_compression, choice, 0, 10));
    }
    else
    {
        M_MK_Store(&screenshots_jpg_quality, M_StepWrap(screenshots_jpg_quality, choice, 1, 100));
    }
}

// The footer row turns to the other page whatever the direction.
void M_ScrollMisc(int)
{
    M_SetupNextMenu(currentMenu == &MK_Def_Misc_1 ? &MK_Def_Misc_2 : &MK_Def_Misc_1);
    // The footer is row 15 on both pages, so the cursor stays on it and another press turns back.
    // Moving the footer on one page means moving it on the other too.
    itemOn = 15;
}

// ---- Drawing ----

constexpr const char *invul_texts[] = {"DEFAULT", "GRAYSCALE"};
constexpr const char *flash_texts[] = {"DEFAULT", "HALVED", "QUARTERED", "OFF"};
constexpr const char *colorblind_texts[] = {
    "NONE",          "PROTANOPIA", "PROTANOMALY", "DEUTERANOPIA", "DEUTERANOMALY",
    "TRITANOPIA",    "TRITANOMALY", "ACHROMATOPSIA", "ACHROMATOMALY",
};
// Runs parallel to colorblind_texts, with the filter's value as the index to both: value 5 is
// named TRITANOPIA there and explained as BLUE-BLIND here. A new filter needs an entry in each at
// the same place.
constexpr const char *deficiency_texts[] = {
    "",           "RED-BLIND",  "RED-WEAK",     "GREEN-BLIND",           "GREEN-WEAK",
    "BLUE-BLIND", "BLUE-WEAK",  "MONOCHROMACY", "BLUE CONE MONOCHROMACY",
};
constexpr const char *autoload_texts[] = {"OFF", "IWAD ONLY", "IWAD AND PWAD"};
constexpr const char *off_on[] = {"OFF", "ON"};
constexpr const char *highlight_texts[] = {"OFF", "ANIMATED", "STATIC"};
constexpr const char *esc_texts[] = {"CLOSE MENU", "GO BACK"};

// Value 0 (and any value without a text) reads as the first text in dark
// red; the others take their own colours.
template <size_t N>
void DrawListed(int row, int value, const char *const (&texts)[N],
                const mk_colours_t (&colours)[N])
{
    // Texts and colours share N, so a call that gives them different counts does not compile. A
    // value of 7 against the three autoload texts draws "OFF" in dark red.
    const bool listed = value >= 0 && static_cast<size_t>(value) < N;
    M_MK_DrawValue(row, texts[listed ? value : 0], listed ? colours[value] : MK_DARKRED);
}

void DrawText(int row, const char *text, mk_colours_t colours)
{
    char buffer[32];
    M_snprintf(buffer, sizeof(buffer), "%s", text);
    M_MK_DrawValue(row, buffer, colours);
}

// Bobbing strength 0..20 in steps of 5%; values past the ends read as the
// ends.
void DrawBobbing(int row, int value)
{
    // The limit applies to the drawing only; the setting itself keeps an out-of-range value until
    // the row is stepped.
    const int v = value < 0 ? 0 : value > 20 ? 20 : value;
    char text[32];
    if (v == 0)
    {
        M_StringCopy(text, "OFF", sizeof(text));
    }
    else
    {
        // A strength of 7 reads as "35%".
        M_snprintf(text, sizeof(text), "%d%%", v * 5);
    }
    M_MK_DrawValue(row, text, v == 20 ? MK_DARKRED : v == 0 ? MK_RED : MK_YELLOW);
}

void DrawNumber(int row, int value, mk_colours_t colours)
{
    char text[32];
    M_snprintf(text, sizeof(text), "%d", value);
    M_MK_DrawValue(row, text, colours);
}

void Explain(int y, const char *text, int colour)
{
    M_WriteTextCentered(y, text, V_Cr(colour));
}

void M_Draw_MK_Misc_1()
{
    // Noted while drawing, so it is right however the page was reached, and M_Choose_MK_Misc can
    // return to the page last seen.
    Misc_Cur = 0;
    M_MK_DrawTitle(9, "ACCESSIBILITY");
    // Headings take the place of spacer rows. Rows start at y 18 and lie 9 pixels apart, so spacer
    // row 5 is at 63 and spacer row 10 at 108.
    M_MK_DrawTitle(63, "FILES AND FOLDERS");
    M_MK_DrawTitle(108, "MENU SETTINGS");

    DrawText(0, M_MK_ValueText(invul_texts, a11y_invul), M_MK_OnOffColours(a11y_invul));
    DrawListed(1, a11y_pal_flash, flash_texts, {MK_DARKRED, MK_YELLOW, MK_ORANGE, MK_RED});
    DrawBobbing(2, a11y_move_bob);
    DrawBobbing(3, a11y_weapon_bob);
    // One test guards the name, the colour and the explanation below, so a value outside 0..8
    // reads as no filter in all three.
    const bool filter_listed = a11y_colorblind >= 0 && a11y_colorblind <= 8;
    DrawText(4, colorblind_texts[filter_listed ? a11y_colorblind : 0],
             M_MK_OnOffColours(filter_listed ? a11y_colorblind : 0));
    DrawListed(6, autoload_wad, autoload_texts, {MK_DARKRED, MK_YELLOW, MK_GREEN});
    DrawListed(7, autoload_deh, autoload_texts, {MK_DARKRED, MK_YELLOW, MK_GREEN});
    DrawText(8, M_MK_ValueText(off_on, organize_savefiles), M_MK_OnOffColours(organize_savefiles));
    DrawText(9, M_MK_ValueText(off_on, organize_screenshots),
             M_MK_OnOffColours(organize_screenshots));
    DrawListed(11, menu_highlight, highlight_texts, {MK_DARKRED, MK_GREEN, MK_YELLOW});
    DrawText(12, M_MK_ValueText(esc_texts, menu_esc_key), M_MK_OnOffColours(menu_esc_key));
    DrawText(13, M_MK_ValueText(off_on, menu_cap_fps), M_MK_OnOffColours(menu_cap_fps));

    // The lines at y 144 and 153 are rows 14 and 15, and the second is the footer's place.
    // Autoload and folder rows therefore hide the footer, while the filter's single line at 144
    // leaves it visible.
    bool footer = true;
    if (itemOn == 4)
    {
        Explain(144, deficiency_texts[filter_listed ? a11y_colorblind : 0], CR_LIGHTGRAY_DARK);
    }
    else if (itemOn == 6 || itemOn == 7)
    {
        const int value = itemOn == 6 ? autoload_wad : autoload_deh;
        // Values other than 1 and 2 are explained as disabled, which agrees with DrawListed
        // showing them as "OFF".
        if (value == 1 || value == 2)
        {
            Explain(144, "AUTOLOAD AND FOLDER CREATION", CR_LIGHTGRAY_DARK);
            Explain(153, value == 1 ? "ONLY ALLOWED FOR IWAD FILES"
                                    : "ALLOWED FOR BOTH IWAD AND PWAD FILES",
                    CR_LIGHTGRAY_DARK);
        }
        else
        {
            Explain(144, "AUTOLOAD IS DISABLED", CR_LIGHTGRAY_DARK);
        }
        footer = false;
    }
    else if (itemOn == 8 || itemOn == 9)
    {
        const bool on = (itemOn == 8 ? organize_savefiles : organize_screenshots) != 0;
        const char *what = itemOn == 8 ? "SAVE FILES" : "SCREENSHOTS";
        // The longest line, "SCREENSHOTS GO TO A FOLDER NAMED AFTER", takes 38 characters and the
        // terminator, so 48 leaves some room for rewording.
        char first[48];
        char second[48];
        if (on)
        {
            M_snprintf(first, sizeof(first), "%s GO TO A FOLDER NAMED AFTER", what);
            M_StringCopy(second, "THE WAD THE MAPS LOAD FROM", sizeof(second));
        }
        else
        {
            M_snprintf(first, sizeof(first), "%s SHARE ONE FOLDER", what);
            M_snprintf(second, sizeof(second), "TURN ON TO SORT %s BY WAD", what);
        }
        Explain(144, first, CR_GRAY);
        Explain(153, second, CR_GRAY);
        footer = false;
    }
    if (footer)
    {
        M_DrawScrollPages(32, 153, 15, "1/2");
    }
}

void M_Draw_MK_Misc_2()
{
    Misc_Cur = 1;
    M_MK_DrawTitle(9, "REWIND");
    M_MK_DrawTitle(54, "SCREENSHOTS");

    // With rewind off the values turn dark red but can still be changed. With it on, yellow marks
    // the top of a range, such as 600, and green the rest.
    const bool on = rewind_enable != 0;
    DrawText(0, M_MK_ValueText(off_on, rewind_enable), M_MK_OnOffColours(rewind_enable));
    DrawNumber(1, rewind_interval, !on ? MK_DARKRED : rewind_interval == 600 ? MK_YELLOW : MK_GREEN);
    DrawNumber(2, rewind_depth, !on ? MK_DARKRED : rewind_depth == 600 ? MK_YELLOW : MK_GREEN);
    const mk_colours_t timeout = !on                   ? MK_DARKRED
                                 : rewind_timeout == 25 ? MK_YELLOW
                                                        : MK_GREEN;
    if (rewind_timeout == 0)
    {
        DrawText(3, "NO LIMIT", timeout);
    }
    else
    {
        DrawNumber(3, rewind_timeout, timeout);
    }

    const bool png = ShotsArePng();
    DrawText(5, png ? "PNG" : "JPEG", MK_GREEN);
    // Row 6 has a blank label in the menu array because its wording depends on the format. It is
    // drawn here where the label would stand: x 32 and y 18 + 6 * 9 = 72.
    M_MK_DrawGlow(32, 72, 6, png ? "COMPRESSION LEVEL" : "QUALITY LEVEL", MK_PLAIN);
    // Room for three digits and the terminator, enough for 100, the highest quality.
    char level[4];
    M_snprintf(level, sizeof(level), "%d", png ? screenshots_png_compression : screenshots_jpg_quality);
    M_MK_DrawValue(6, level, MK_GREEN);

    // The help lines at y 99 to 117 fall on spacer rows 9 to 11, so the footer can stay on this
    // page.
    if (itemOn == 5)
    {
        Explain(99, "\"PNG\" PROVIDES LOSSLESS QUALITY,", CR_LIGHTGRAY_DARK);
        Explain(108, "\"JPEG\" OFFERS FASTER SAVING", CR_LIGHTGRAY_DARK);
    }
    else if (itemOn == 6)
    {
        Explain(99, png ? "HIGHER = SLOWER SAVE, SMALLER FILE" : "HIGHER = BETTER QUALITY, LARGER FILE",
                CR_LIGHTGRAY_DARK);
        Explain(108, png ? "LOWER = FASTER SAVE, LARGER FILE" : "LOWER = WORSE QUALITY, SMALLER FILE",
                CR_LIGHTGRAY_DARK);
        Explain(117, png ? "DEFAULT LEVEL IS 6" : "DEFAULT LEVEL IS 90", CR_LIGHTGRAY_DARK);
    }
    M_DrawScrollPages(32, 153, 15, "2/2");
}

}  // namespace

#define SPACER {ITEM_SPACER, 0, "", nullptr, 0}
#define FOOTER {ITEM_CHOICE, 0, "", M_ScrollMisc, 's'}

// The position in this array is the row number used everywhere else: in the Handler arguments,
// misc_rows, the drawing calls and the itemOn tests. Inserting a row shifts all of these, and the
// spacers count as rows.
static menuitem_t MK_Menu_Misc_1[] = {
    {ITEM_VALUE, 0, "INVULNERABILITY EFFECT", Handler<0, 0>, 'i'},
    {ITEM_CHOICE, 0, "PALETTE FLASH EFFECTS", Handler<0, 1>, 'p'},
    {ITEM_VALUE, 0, "MOVEMENT BOBBING", Handler<0, 2>, 'm'},
    {ITEM_VALUE, 0, "WEAPON BOBBING", Handler<0, 3>, 'w'},
    {ITEM_CHOICE, 0, "COLORBLIND FILTER", Handler<0, 4>, 'c'},
    SPACER,
    {ITEM_CHOICE, 0, "AUTOLOAD WAD FILES", Handler<0, 6>, 'a'},
    {ITEM_CHOICE, 0, "AUTOLOAD DEH FILES", Handler<0, 7>, 'a'},
    {ITEM_CHOICE, 0, "ORGANIZE SAVE FILES", Handler<0, 8>, 'o'},
    {ITEM_CHOICE, 0, "ORGANIZE SCREENSHOTS", Handler<0, 9>, 'o'},
    SPACER,
    {ITEM_CHOICE, 0, "HIGHLIGHTING EFFECT", Handler<0, 11>, 'h'},
    {ITEM_VALUE, 0, "ESC KEY BEHAVIOUR", Handler<0, 12>, 'e'},
    {ITEM_VALUE, 0, "CAP FRAMERATE IN THE MENU", Handler<0, 13>, 'c'},
    SPACER,
    FOOTER,
};

// The eight spacers from row 7 to row 14 bring the footer to row 15, the same as on page one.
static menuitem_t MK_Menu_Misc_2[] = {
    {ITEM_VALUE, 0, "ENABLE REWIND", Handler<1, 0>, 'e'},
    {ITEM_VALUE, 0, "REWIND INTERWAL (S)", Handler<1, 1>, 'r'},
    {ITEM_VALUE, 0, "REWIND DEPTH (KEY FRAMES)", Handler<1, 2>, 'r'},
    {ITEM_VALUE, 0, "FULL KEY FRAME TIMEOUT (MS)", Handler<1, 3>, 'f'},
    SPACER,
    {ITEM_VALUE, 0, "SCREENSHOT FORMAT", M_MK_Misc_ShotFormat, 's'},
    {ITEM_VALUE, 0, "", M_MK_Misc_ShotSetup, 's'},
    SPACER,
    SPACER,
    SPACER,
    SPACER,
    SPACER,
    SPACER,
    SPACER,
    SPACER,
    FOOTER,
};

#undef SPACER
#undef FOOTER

menu_t MK_Def_Misc_1 = {16, &MK_Def_Main, MK_Menu_Misc_1, M_Draw_MK_Misc_1, 32, 18, 0, 1, 0, 1};
menu_t MK_Def_Misc_2 = {16, &MK_Def_Main, MK_Menu_Misc_2, M_Draw_MK_Misc_2, 32, 18, 0, 1, 0, 1};

// In the order of Misc_Cur: index 0 is page one, index 1 page two.
menu_t *const MiscMenus[NUM_MISC_PAGES] = {&MK_Def_Misc_1, &MK_Def_Misc_2};

int Misc_Cur;

void M_Choose_MK_Misc(int)
{
    // Any value but 1 opens page one, so the index cannot leave the array.
    M_SetupNextMenu(MiscMenus[Misc_Cur == 1 ? 1 : 0]);
}
