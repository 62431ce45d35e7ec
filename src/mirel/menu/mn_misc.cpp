// The miscellaneous option pages, a ring of two: accessibility (flashes,
// bobbing, quakes, colour-blind filter), files and folders and the menu's
// own behaviour; rewind and screenshot settings.
// Depends on: the option pages' shared rules, the palette, the folders of
// the configuration, the rewind of the game core, the screenshot writer.

#include <cstring>

#include "d_args.h"
#include "d_loop.h"
#include "d_settings.h"
#include "g_rewind.h"
#include "i_pal.h"
#include "i_shot.h"
#include "m_config.h"
#include "m_misc.h"
#include "mn_options.h"
#include "v_trans.h"
#include "w_main.h"
#include "w_wad.h"

// ---- Page 34 ----

static void M_MK_Misc_A11yPalFlash(int d)
{
    // The range 0..3 matches the four names and four colour pairs in Misc1; another strength needs
    // an entry in both.
    MN_Wrap(&a11y_pal_flash, d, 0, 3);
    // The tint of the moment at the new strength.
    mn_services.SetPalette();
}
// This and the next two settings count in steps of 5 percent: 20 is shown as 100% by Percent.
static void M_MK_Misc_A11yMoveBob(int d) { MN_Clamp(&a11y_move_bob, d, 0, 20); }
static void M_MK_Misc_A11yWeaponBob(int d) { MN_Clamp(&a11y_weapon_bob, d, 0, 20); }
static void M_MK_Misc_A11yQuakeInten(int d) { MN_Clamp(&a11y_quake_intensity, d, 0, 20); }
static void M_MK_Misc_A11yColorblind(int d)
{
    // Nine values, one for each entry of filter_names and filter_texts. Only the setting is stored
    // here; the colours are left to the hook.
    MN_Wrap(&a11y_colorblind, d, 0, 8);
    MN_SetHook(M_MK_ColorHook);
}
static void M_MK_Misc_AutoloadWAD(int d) { MN_Wrap(&autoload_wad, d, 0, 2); }
static void M_MK_OrganizeSaves(int)
{
    // A switch flips whichever way it is stepped, so the direction is ignored. The flag has to
    // change before the folder is set again, so that the new choice counts at once.
    organize_savefiles ^= 1;
    D_SetSavegameDirectory();
}
static void M_MK_OrganizeShots(int)
{
    organize_screenshots ^= 1;
    // The folder is named after the WAD that supplies the maps, and is set again here without
    // waiting for a restart.
    M_SetScreenshotDir(W_MapsSourceWADName());
}
static void M_MK_Misc_Hightlight(int d) { MN_Wrap(&menu_highlight, d, 0, 2); }
static void M_MK_Misc_MenuEscKey(int) { menu_esc_key ^= 1; }
static void M_MK_Misc_MenuCapFps(int) { menu_cap_fps ^= 1; }

// Indexed by a11y_colorblind, in step with filter_texts below: value 3 is DEUTERANOPIA there and
// GREEN-BLIND here below. Insert or reorder entries in both.
static const char *const filter_names[] = {"NONE",          "PROTANOPIA",   "PROTANOMALY",
                                           "DEUTERANOPIA",  "DEUTERANOMALY", "TRITANOPIA",
                                           "TRITANOMALY",   "ACHROMATOPSIA", "ACHROMATOMALY"};
static const char *const filter_texts[] = {"",           "RED-BLIND",  "RED-WEAK",
                                           "GREEN-BLIND", "GREEN-WEAK", "BLUE-BLIND",
                                           "BLUE-WEAK",   "MONOCHROMACY", "BLUE CONE MONOCHROMACY"};

static void M_Draw_MK_Misc_1()
{
    // Keeps Misc_Cur at the page of this ring shown last; the second page sets 35 in the same way.
    Misc_Cur = 34;
    MN_DrawOptPage("ACCESSIBILITY");
    // Hints use rows 13 and 14, and row 14 is also the footer's. The cases whose hint can need
    // both rows clear this, so that the two texts do not overlap.
    bool scroll = true;
    switch (CurrentItPos)
    {
    case 4:
        // A hint of one line on row 13, so the footer can stay.
        MN_Centered(MN_Pick(filter_texts, a11y_colorblind), MN_RowY(13), CR_LIGHTGRAY_DARK);
        break;
    case 6:
        // The footer is hidden for the single line of the disabled state as well, so it does not
        // come and go while the value is stepped.
        scroll = false;
        if (autoload_wad == 1 || autoload_wad == 2)
        {
            MN_Centered("AUTOLOAD AND FOLDER CREATION", MN_RowY(13), CR_LIGHTGRAY_DARK);
            MN_Centered(autoload_wad == 1 ? "ONLY ALLOWED FOR IWAD FILES"
                                          : "ALLOWED FOR BOTH IWAD AND PWAD FILES",
                        MN_RowY(14), CR_LIGHTGRAY_DARK);
        }
        else
        {
            MN_Centered("AUTOLOAD IS DISABLED", MN_RowY(13), CR_LIGHTGRAY_DARK);
        }
        break;
    case 7:
    // Both organize rows share one text, with only the subject and the flag differing.
    case 8:
    {
        scroll = false;
        const char *subject = CurrentItPos == 7 ? "SAVE FILES" : "SCREENSHOTS";
        const int on = CurrentItPos == 7 ? organize_savefiles : organize_screenshots;
        // The longest line is the one about screenshots going to a folder, 38 characters and the
        // terminator.
        char line[48];
        if (on)
        {
            M_snprintf(line, sizeof(line), "%s GO TO A FOLDER NAMED AFTER", subject);
            MN_Centered(line, MN_RowY(13), CR_LIGHTGRAY_DARK);
            MN_Centered("THE WAD THE MAPS LOAD FROM", MN_RowY(14), CR_LIGHTGRAY_DARK);
        }
        else
        {
            M_snprintf(line, sizeof(line), "%s SHARE ONE FOLDER", subject);
            MN_Centered(line, MN_RowY(13), CR_LIGHTGRAY_DARK);
            M_snprintf(line, sizeof(line), "TURN ON TO SORT %s BY WAD", subject);
            MN_Centered(line, MN_RowY(14), CR_LIGHTGRAY_DARK);
        }
        break;
    }
    default:
        break;
    }
    if (scroll)
    {
        // 14 is the footer's row in the table, whose fade gives the glow of the text.
        M_DrawScrollPages(38, MN_RowY(14), 14, "1/2");
    }
}

// The position in this table is the row number used by the cases in M_Draw_MK_Misc_1 and Misc1, so
// inserting a row shifts them all. Row 14 has no text because M_DrawScrollPages draws it.
static menuitem_t MK_Menu_Misc_1[] = {
    {MIK_CHOICE, "PALETTE FLASH EFFECTS", M_MK_Misc_A11yPalFlash, 0, MENU_NONE, 0},
    {MIK_VALUE, "MOVEMENT BOBBING", M_MK_Misc_A11yMoveBob, 0, MENU_NONE, 0},
    {MIK_VALUE, "WEAPON BOBBING", M_MK_Misc_A11yWeaponBob, 0, MENU_NONE, 0},
    {MIK_VALUE, "QUAKE INTENSITY", M_MK_Misc_A11yQuakeInten, 0, MENU_NONE, 0},
    {MIK_CHOICE, "COLORBLIND FILTER", M_MK_Misc_A11yColorblind, 0, MENU_NONE, 0},
    {MIK_SPACER, "FILES AND FOLDERS", nullptr, 0, MENU_NONE, 0},
    {MIK_CHOICE, "AUTOLOAD WAD FILES", M_MK_Misc_AutoloadWAD, 0, MENU_NONE, 0},
    {MIK_CHOICE, "ORGANIZE SAVE FILES", M_MK_OrganizeSaves, 0, MENU_NONE, 0},
    {MIK_CHOICE, "ORGANIZE SCREENSHOTS", M_MK_OrganizeShots, 0, MENU_NONE, 0},
    {MIK_SPACER, "MENU SETTINGS", nullptr, 0, MENU_NONE, 0},
    {MIK_CHOICE, "HIGHLIGHTING EFFECT", M_MK_Misc_Hightlight, 0, MENU_NONE, 0},
    {MIK_VALUE, "ESC KEY BEHAVIOUR", M_MK_Misc_MenuEscKey, 0, MENU_NONE, 0},
    {MIK_VALUE, "CAP FRAMERATE IN THE MENU", M_MK_Misc_MenuCapFps, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
    {MIK_CHOICE, nullptr, M_ScrollMisc, 0, MENU_NONE, 0},
};
// The 15 must equal the number of rows above. The page starts at 38, 20, which puts the footer at
// 20 + 9 * 14 = 146.
menu_t MK_Def_Misc_1 = {38, 20, M_Draw_MK_Misc_1, 15, MK_Menu_Misc_1, 0, MENU_FONT_A_TIGHT, 0, 1, MENU_MK_MAIN};

// Writes a setting of 0..20 as a percentage: 7 becomes 35% in yellow, 20 becomes 100% in red and 0
// reads OFF. A value outside the range is still printed, in the colour of OFF.
static void Percent(mn_shown_t *s, int v)
{
    if (v == 0)
    {
        MN_Show(s, "OFF", PAIR_PLAINRED);
        return;
    }
    M_snprintf(s->text, sizeof(s->text), "%d%%", 5 * v);
    s->pair = v == 20 ? PAIR_RED : v > 0 && v < 20 ? PAIR_YELLOW : PAIR_PLAINRED;
}

// Fills in the value text and colour pair for one row of page 34. Spacers and the footer have no
// case and leave *s as the caller passed it.
static void Misc1(int row, mn_shown_t *s)
{
    static const char *const flash[] = {"DEFAULT", "HALVED", "QUARTERED", "OFF"};
    // Each pair array runs parallel to the names above it and is indexed by the setting itself.
    static const int flash_pairs[] = {PAIR_RED, PAIR_YELLOW, PAIR_AMBER, PAIR_PLAINRED};
    static const char *const autoload[] = {"OFF", "IWAD ONLY", "IWAD AND PWAD"};
    static const int autoload_pairs[] = {PAIR_RED, PAIR_YELLOW, PAIR_GREEN};
    static const char *const highlight[] = {"OFF", "ANIMATED", "STATIC"};
    static const int highlight_pairs[] = {PAIR_RED, PAIR_GREEN, PAIR_YELLOW};
    // A configuration may hold a value outside the list; this test keeps it from indexing past a
    // pair array, and PAIR_RED is used then.
    auto in = [](int v, int hi) { return v >= 0 && v <= hi; };
    switch (row)
    {
    case 0:
        MN_Show(s, MN_Pick(flash, a11y_pal_flash), in(a11y_pal_flash, 3) ? flash_pairs[a11y_pal_flash] : PAIR_RED);
        break;
    case 1: Percent(s, a11y_move_bob); break;
    case 2: Percent(s, a11y_weapon_bob); break;
    case 3: Percent(s, a11y_quake_intensity); break;
    // Any filter counts as on for the colour, whichever of the eight it is.
    case 4: MN_Show(s, MN_Pick(filter_names, a11y_colorblind), MN_OnOff(a11y_colorblind)); break;
    case 6:
        MN_Show(s, MN_Pick(autoload, autoload_wad), in(autoload_wad, 2) ? autoload_pairs[autoload_wad] : PAIR_RED);
        break;
    case 7: MN_Show(s, organize_savefiles ? "ON" : "OFF", MN_OnOff(organize_savefiles)); break;
    case 8: MN_Show(s, organize_screenshots ? "ON" : "OFF", MN_OnOff(organize_screenshots)); break;
    case 10:
        MN_Show(s, MN_Pick(highlight, menu_highlight), in(menu_highlight, 2) ? highlight_pairs[menu_highlight] : PAIR_RED);
        break;
    case 11: MN_Show(s, menu_esc_key ? "GO BACK" : "CLOSE MENU", MN_OnOff(menu_esc_key)); break;
    case 12: MN_Show(s, menu_cap_fps ? "ON" : "OFF", MN_OnOff(menu_cap_fps)); break;
    default: break;
    }
}

// ---- Page 35 ----

static bool FormatIsPng()
{
    // Null, another spelling such as "PNG" and any other text all count as JPEG, on this page at
    // least.
    return screenshots_format != nullptr && strcmp(screenshots_format, "png") == 0;
}

static void M_MK_Misc_RewindEnable(int)
{
    rewind_enable ^= 1;
    // Only switching off needs work at once: the state already collected is discarded. Switching
    // on just sets the flag here.
    if (!rewind_enable)
    {
        G_RewindEnable();
        G_RewindDiscard();
    }
}
// The upper limits here and in the next two lines appear again in Misc2 as the value shown in
// yellow; change them together.
static void M_MK_Misc_RewindInterwal(int d) { MN_Wrap(&rewind_interval, d, 1, 600); }
static void M_MK_Misc_RewindDepth(int d) { MN_Wrap(&rewind_depth, d, 10, 600); }
// Zero is a real choice here, shown as NO LIMIT, while interval and depth start above zero.
static void M_MK_Misc_RewindTimeout(int d) { MN_Wrap(&rewind_timeout, d, 0, 25); }
static void M_MK_Misc_ShotFormat(int)
{
    // Whatever is not exactly "png" becomes "png", so an unknown format in the configuration is
    // replaced by the first step.
    M_SetStringVariable(&screenshots_format, FormatIsPng() ? "jpg" : "png");
}
static void M_MK_Misc_ShotSetup(int d)
{
    // One row serves two settings. Each format keeps its own number, so changing the format and
    // back does not lose the other one.
    if (FormatIsPng())
    {
        MN_Wrap(&screenshots_png_compression, d, 0, 10);
    }
    else
    {
        MN_Wrap(&screenshots_jpg_quality, d, 1, 100);
    }
}

static void M_Draw_MK_Misc_2()
{
    Misc_Cur = 35;
    MN_DrawOptPage("REWIND");
    const menu_t *page = CurrentMenu;
    // The label depends on the format, so the table holds no text for row 6 and it is drawn here.
    // The row's own fade makes it glow like its neighbours; items[6] is read from CurrentMenu,
    // which must be this page.
    MN_DrTextAGlow(FormatIsPng() ? "COMPRESSION LEVEL" : "QUALITY LEVEL", 38, MN_RowY(6),
                   MN_PairBase(PAIR_MENU), MN_PairGlow(PAIR_MENU), MN_GlowAlpha(page->items[6].fade));
    // These hints use rows 9 to 11, which are spacers and clear of row 14, so the footer is drawn
    // in every case here.
    if (CurrentItPos == 5)
    {
        MN_Centered("\"PNG\" PROVIDES LOSSLESS QUALITY,", MN_RowY(9), CR_LIGHTGRAY_DARK);
        MN_Centered("\"JPEG\" OFFERS FASTER SAVING", MN_RowY(10), CR_LIGHTGRAY_DARK);
    }
    else if (CurrentItPos == 6)
    {
        const bool png = FormatIsPng();
        MN_Centered(png ? "HIGHER = SLOWER SAVE, SMALLER FILE" : "HIGHER = BETTER QUALITY, LARGER FILE",
                    MN_RowY(9), CR_LIGHTGRAY_DARK);
        MN_Centered(png ? "LOWER = FASTER SAVE, LARGER FILE" : "LOWER = WORSE QUALITY, SMALLER FILE",
                    MN_RowY(10), CR_LIGHTGRAY_DARK);
        MN_Centered(png ? "DEFAULT LEVEL IS 6" : "DEFAULT LEVEL IS 90", MN_RowY(11), CR_LIGHTGRAY_DARK);
    }
    M_DrawScrollPages(38, MN_RowY(14), 14, "2/2");
}

// The spacers in rows 7 to 13 keep the footer at row 14, as on the first page, so it stays in
// place when the ring turns. Row 6 gets its label from M_Draw_MK_Misc_2.
static menuitem_t MK_Menu_Misc_2[] = {
    {MIK_VALUE, "ENABLE REWIND", M_MK_Misc_RewindEnable, 0, MENU_NONE, 0},
    {MIK_VALUE, "REWIND INTERWAL (S)", M_MK_Misc_RewindInterwal, 0, MENU_NONE, 0},
    {MIK_VALUE, "REWIND DEPTH (KEY FRAMES)", M_MK_Misc_RewindDepth, 0, MENU_NONE, 0},
    {MIK_VALUE, "FULL KEY FRAME TIMEOUT (MS)", M_MK_Misc_RewindTimeout, 0, MENU_NONE, 0},
    {MIK_SPACER, "SCREENSHOTS", nullptr, 0, MENU_NONE, 0},
    {MIK_VALUE, "SCREENSHOT FORMAT", M_MK_Misc_ShotFormat, 0, MENU_NONE, 0},
    {MIK_VALUE, nullptr, M_MK_Misc_ShotSetup, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
    {MIK_CHOICE, nullptr, M_ScrollMisc, 0, MENU_NONE, 0},
};
menu_t MK_Def_Misc_2 = {38, 20, M_Draw_MK_Misc_2, 15, MK_Menu_Misc_2, 0, MENU_FONT_A_TIGHT, 0, 1, MENU_MK_MAIN};

// Colours a rewind setting: red while rewind is off, yellow at its limit top, green otherwise.
// With zero given, a value of 0 shows that text: a timeout of 0 reads NO LIMIT and 25 is a yellow
// number.
static void RewindNumber(mn_shown_t *s, int v, int top, const char *zero)
{
    if (v == 0 && zero != nullptr)
    {
        MN_Show(s, zero, !rewind_enable ? PAIR_RED : PAIR_GREEN);
    }
    else
    {
        MN_ShowNumber(s, v, !rewind_enable ? PAIR_RED : v == top ? PAIR_YELLOW : PAIR_GREEN);
    }
}

static void Misc2(int row, mn_shown_t *s)
{
    switch (row)
    {
    case 0: MN_Show(s, rewind_enable ? "ON" : "OFF", MN_OnOff(rewind_enable)); break;
    // A null text means that 0 has no special meaning for this row and would be shown as a number.
    case 1: RewindNumber(s, rewind_interval, 600, nullptr); break;
    case 2: RewindNumber(s, rewind_depth, 600, nullptr); break;
    case 3: RewindNumber(s, rewind_timeout, 25, "NO LIMIT"); break;
    case 5: MN_Show(s, FormatIsPng() ? "PNG" : "JPEG", PAIR_GREEN); break;
    case 6:
    {
        // Room for three digits and the terminator, enough for the highest quality of 100.
        char text[4];
        M_snprintf(text, sizeof(text), "%d", FormatIsPng() ? screenshots_png_compression : screenshots_jpg_quality);
        MN_Show(s, text, PAIR_GREEN);
        // The row has no text in the table, so its height is given here: 20 + 9 * 6 = 74, level
        // with the label drawn by the page.
        s->y = MN_PageRowY(&MK_Def_Misc_2, 6);
        break;
    }
    default: break;
    }
}

// Page 34 goes to Misc1 and every other number to Misc2, so the caller must pass only pages of
// this ring. The result is true even for a row without a value, where *shown is left unchanged.
bool MN_ShownMisc(int page, int row, mn_shown_t *shown)
{
    if (page == 34)
    {
        Misc1(row, shown);
    }
    else
    {
        Misc2(row, shown);
    }
    return true;
}
