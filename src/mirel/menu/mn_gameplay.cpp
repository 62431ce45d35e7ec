// The gameplay option pages, a ring of three: visual options and the
// crosshair; the status bar, sound positions and physics; the default
// class and skill, death action, demos and the strafe speed option.
// Depends on: the option pages' shared rules, the renderer and status-bar
// settings, the tic-command speed tables, the game state.

#include "d_net.h"
#include "d_settings.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "i_pal.h"
#include "mk_widgets.h"
#include "mn_options.h"
#include "r_main.h"
#include "s_sound.h"
#include "sb_bar.h"

// ---- Page 31 ----

static void M_MK_Brightmaps(int) { vis_brightmaps ^= 1; }
// The argument is the direction: 1 for the right arrow or the forward key, 0 for the left arrow.
// Handlers that cycle a list pass it on to MN_Wrap with the first and last index, while the
// two-way ones leave it unnamed and flip bit 0, since either direction leads to the same other
// value. That flip keeps a setting within 0 and 1 only if it started there.
static void M_MK_Translucency(int d) { MN_Wrap(&vis_translucency, d, 0, 2); }
static void M_MK_SpriteLighting(int) { vis_sprite_light ^= 1; }
static void M_MK_SpriteShadows(int) { vis_sprite_shadows ^= 1; }
static void M_MK_SmoothPalette(int)
{
    vis_smooth_palette ^= 1;
    // The tint of the moment, computed again under the new rule.
    if (vis_smooth_palette)
    {
        SB_SmoothPaletteFlash(true);
    }
    else
    {
        SB_PaletteFlash(true);
    }
}
static void M_MK_SwirlingLiquids(int) { vis_swirling_liquids ^= 1; }
// Three values under a MIK_VALUE item, so the wheel runs opposite to the MIK_CHOICE rows: MouseKey
// passes 0 for a turn down here, but 1 for a choice.
static void M_MK_LinearSky(int d) { MN_Wrap(&vis_linear_sky, d, 0, 2); }
static void M_MK_FlipCorpses(int) { vis_flip_corpses ^= 1; }
// The range 0..7 has to match the eight shape names in Gameplay1, and 0..3 below the four colour
// names; a new entry needs both places changed.
static void M_MK_Crosshair(int d) { MN_Wrap(&xhair_draw, d, 0, 7); }
static void M_MK_CrosshairColor(int d) { MN_Wrap(&xhair_color, d, 0, 3); }

static void M_Draw_MK_Gameplay_1()
{
    // Set on each draw, so the current page number follows whichever page is on screen. It is the
    // same number MN_ShownGameplay tests.
    Gameplay_Cur = 31;
    MN_DrawOptPage("VISUAL");
    M_DrawScrollPages(38, MN_RowY(12), 12, "1/3");
}

// An item's index here is the row number Gameplay1 switches on, and spacers count too: CROSSHAIR
// is row 8, so SHAPE is row 9. Inserting or moving an item means renumbering the cases there. The
// last item, row 12, has no text of its own; the page's drawer puts the scroll line on that row.
static menuitem_t MK_Menu_Gameplay_1[] = {
    {MIK_VALUE, "BRIGHTMAPS", M_MK_Brightmaps, 0, MENU_NONE, 0},
    {MIK_CHOICE, "EXTRA TRANSLUCENCY", M_MK_Translucency, 0, MENU_NONE, 0},
    {MIK_VALUE, "SPRITE LIGHTING", M_MK_SpriteLighting, 0, MENU_NONE, 0},
    {MIK_VALUE, "SPRITE SHADOWS", M_MK_SpriteShadows, 0, MENU_NONE, 0},
    {MIK_VALUE, "PALETTE FADING EFFECT", M_MK_SmoothPalette, 0, MENU_NONE, 0},
    {MIK_VALUE, "LIQUIDS ANIMATION", M_MK_SwirlingLiquids, 0, MENU_NONE, 0},
    {MIK_VALUE, "SKY DRAWING MODE", M_MK_LinearSky, 0, MENU_NONE, 0},
    {MIK_VALUE, "RANDOMLY MIRRORED CORPSES", M_MK_FlipCorpses, 0, MENU_NONE, 0},
    {MIK_SPACER, "CROSSHAIR", nullptr, 0, MENU_NONE, 0},
    {MIK_CHOICE, "SHAPE", M_MK_Crosshair, 0, MENU_NONE, 0},
    {MIK_CHOICE, "INDICATION", M_MK_CrosshairColor, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
    {MIK_CHOICE, nullptr, M_ScrollGameplay, 0, MENU_NONE, 0},
};
// The 13 must equal the number of items above, because cursor steps and the letter search run up
// to it and would read past the array if it were larger. The last field is the page the back key
// returns to.
menu_t MK_Def_Gameplay_1 = {38, 20, M_Draw_MK_Gameplay_1, 13, MK_Menu_Gameplay_1, 0, MENU_FONT_A_TIGHT, 0, 1, MENU_MK_MAIN};

static void Show2(mn_shown_t *s, int v, const char *on, const char *off)
{
    // The colour comes from the value and not from the text, so a pair such as PER-COLUMN and
    // ORIGINAL is coloured by the same rule as ON and OFF.
    MN_Show(s, v ? on : off, MN_OnOff(v));
}

static void ShowN(mn_shown_t *s, const char *const *texts, int count, int v)
{
    // The count is passed along because the list arrives as a plain pointer, which no longer knows
    // its length. It must match the list: with sky, 3 and a value of 2 the text is CYLINDRICAL.
    MN_Show(s, MN_Pick(texts, count, v), MN_OnOff(v));
}

static void Gameplay1(int row, mn_shown_t *s)
{
    static const char *const transl[] = {"OFF", "ADDITIVE", "BLENDING"};
    static const char *const sky[] = {"ORIGINAL", "LINEAR", "CYLINDRICAL"};
    static const char *const shapes[] = {"OFF",    "CROSS 1", "CROSS 2",  "X",
                                         "CIRCLE", "ANGLE",   "TRIANGLE", "DOT"};
    static const char *const colours[] = {"STATIC", "HEALTH", "TARGET HIGHLIGHT",
                                          "TGT HIGHLIGHT+HEALTH"};
    switch (row)
    {
    case 0: Show2(s, vis_brightmaps, "ON", "OFF"); break;
    case 1: ShowN(s, transl, 3, vis_translucency); break;
    case 2: Show2(s, vis_sprite_light, "PER-COLUMN", "ORIGINAL"); break;
    case 3: Show2(s, vis_sprite_shadows, "ON", "OFF"); break;
    case 4: Show2(s, vis_smooth_palette, "SMOOTH", "ORIGINAL"); break;
    case 5: Show2(s, vis_swirling_liquids, "IMPROVED", "ORIGINAL"); break;
    case 6: ShowN(s, sky, 3, vis_linear_sky); break;
    case 7: Show2(s, vis_flip_corpses, "ON", "OFF"); break;
    case 9: ShowN(s, shapes, 8, xhair_draw); break;
    case 10: ShowN(s, colours, 4, xhair_color); break;
    // The heading, the blank spacer and the scroll line (rows 8, 11 and 12) have no value, so the
    // caller's structure is left as it came.
    default: break;
    }
}

// ---- Page 32 ----

static void M_MK_Layout(int) { st_fullscreen_layout ^= 1; }
static void M_MK_ColoredSBar(int) { st_colored_stbar ^= 1; }
static void M_MK_WeaponWidget(int d) { MN_Wrap(&st_weapon_widget, d, 0, 2); }
static void M_MK_ArmorIcon(int) { st_armor_icon ^= 1; }
static void M_MK_ArmorValue(int)
{
    st_armor_value ^= 1;
    // The armor number is part of the status bar, so the bar is marked for a full redraw, as
    // SCSkill does after a class change. Without it the old figure could stay on screen.
    SB_state = -1;
}
static void M_MK_ZAxisSfx(int) { aud_z_axis_sfx ^= 1; }
static void M_MK_Torque(int) { phys_torque ^= 1; }
static void M_MK_WeaponAlignment(int d) { MN_Wrap(&phys_weapon_alignment, d, 0, 5); }
static void M_MK_Breathing(int) { phys_breathing ^= 1; }

static void M_Draw_MK_Gameplay_2()
{
    Gameplay_Cur = 32;
    MN_DrawOptPage("STATUS BAR");
    M_DrawScrollPages(38, MN_RowY(12), 12, "2/3");
}

// Rows 5, 7 and 11 are spacers, which is why Gameplay2 has no cases for them. ARMOR ICON and ARMOR
// VALUE are choices with just two states; their handlers ignore the direction, so the kind does
// not change how they step.
static menuitem_t MK_Menu_Gameplay_2[] = {
    {MIK_VALUE, "FULL SCREEN LAYOUT", M_MK_Layout, 0, MENU_NONE, 0},
    {MIK_VALUE, "COLORED ELEMENTS", M_MK_ColoredSBar, 0, MENU_NONE, 0},
    {MIK_CHOICE, "4TH WEAPON WIDGET", M_MK_WeaponWidget, 0, MENU_NONE, 0},
    {MIK_CHOICE, "ARMOR ICON", M_MK_ArmorIcon, 0, MENU_NONE, 0},
    {MIK_CHOICE, "ARMOR VALUE", M_MK_ArmorValue, 0, MENU_NONE, 0},
    {MIK_SPACER, "AUDIBLE", nullptr, 0, MENU_NONE, 0},
    {MIK_VALUE, "SFX ATTENUATION AXISES", M_MK_ZAxisSfx, 0, MENU_NONE, 0},
    {MIK_SPACER, "PHYSICAL", nullptr, 0, MENU_NONE, 0},
    {MIK_VALUE, "CORPSES SLIDING FROM LEDGES", M_MK_Torque, 0, MENU_NONE, 0},
    {MIK_CHOICE, "WEAPON BOBBING", M_MK_WeaponAlignment, 0, MENU_NONE, 0},
    {MIK_VALUE, "IMITATE PLAYER'S BREATHING", M_MK_Breathing, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
    {MIK_CHOICE, nullptr, M_ScrollGameplay, 0, MENU_NONE, 0},
};
menu_t MK_Def_Gameplay_2 = {38, 20, M_Draw_MK_Gameplay_2, 13, MK_Menu_Gameplay_2, 0, MENU_FONT_A_TIGHT, 0, 1, MENU_MK_MAIN};

static void Gameplay2(int row, mn_shown_t *s)
{
    static const char *const widget[] = {"OFF", "SOLID", "TRANSLUCENT"};
    static const char *const bobbing[] = {"ORIGINAL", "BOBBING",          "CENTERED",
                                          "IMPROVED", "IMPROVED BOBBING", "IMPROVED CENTERED"};
    switch (row)
    {
    case 0: Show2(s, st_fullscreen_layout, "REMASTER", "ORIGINAL"); break;
    case 1: Show2(s, st_colored_stbar, "ON", "OFF"); break;
    case 2: ShowN(s, widget, 3, st_weapon_widget); break;
    // Zero is the class-based icon here and zero in the next row the class value, so the first
    // text of each call belongs to the nonzero setting.
    case 3: Show2(s, st_armor_icon, "GENERIC", "CLASS-BASED"); break;
    case 4: Show2(s, st_armor_value, "PERCENT", "CLASS"); break;
    case 6: Show2(s, aud_z_axis_sfx, "X/Y/Z", "X/Y"); break;
    case 8: Show2(s, phys_torque, "ON", "OFF"); break;
    case 9: ShowN(s, bobbing, 6, phys_weapon_alignment); break;
    case 10: Show2(s, phys_breathing, "ON", "OFF"); break;
    default: break;
    }
}

// ---- Page 33 ----

static void M_MK_DefaultClass(int d)
{
    MN_Wrap(&gp_default_class, d, 0, 2);
    // The class page's remembered item follows the new default, replacing the one Forward stored
    // at the last choice. This works because items 0..2 of that page are the classes 0..2 in
    // order: 2 lands on MAGE. RANDOM is item 3 but carries option 4, and this range cannot reach
    // it.
    ClassMenu.lastOn = gp_default_class;
}
static void M_MK_DefaultSkill(int d)
{
    MN_Wrap(&gp_default_skill, d, 0, 4);
    // Skill items 0..4 carry options 0..4, so the value serves directly as the item index.
    SkillMenu.lastOn = gp_default_skill;
}
static void M_MK_FlipLevels(int)
{
    gp_flip_levels ^= 1;
    // The view is set up again at once, after the flag has changed, so that the set-up sees the
    // new value.
    mn_services.ExecuteSetViewSize();
}
static void M_MK_OnDeathAction(int d) { MN_Wrap(&gp_death_use_action, d, 0, 2); }
static void M_MK_DemoTimer(int d) { MN_Wrap(&demo_timer, d, 0, 3); }
static void M_MK_TimerDirection(int) { demo_timerdir ^= 1; }
static void M_MK_ProgressBar(int) { demo_bar ^= 1; }
static void M_MK_InternalDemos(int) { demo_internal ^= 1; }
static void M_MK_AutomaticSR50(int)
{
    compat_auto_sr50 ^= 1;
    // Only single-player play outside demos (or a solo network game)
    // strafes at walking speed.
    const bool solo = (!netgame && !demorecording && !demoplayback) || (netgame && solonet);
    // The conjunction binds before the conditional, so the forward table is used only when the
    // option is on and the game is solo. Turned on during demo playback, the option reads 1 but
    // sidemove stays on the original table. A solo network game qualifies even while recording.
    // Turning the option off restores the original table in every case.
    sidemove = compat_auto_sr50 == 1 && solo ? forwardmove : sidemove_original;
}

static void M_Draw_MK_Gameplay_3()
{
    Gameplay_Cur = 33;
    MN_DrawOptPage("GAMEPLAY");
    M_DrawScrollPages(38, MN_RowY(12), 12, "3/3");
}

// Rows 4, 9 and 11 are spacers; the case numbers in Gameplay3 skip them.
static menuitem_t MK_Menu_Gameplay_3[] = {
    {MIK_CHOICE, "DEFAULT PLAYER CLASS", M_MK_DefaultClass, 0, MENU_NONE, 0},
    {MIK_CHOICE, "DEFAULT SKILL LEVEL", M_MK_DefaultSkill, 0, MENU_NONE, 0},
    {MIK_VALUE, "FLIP LEVELS HORIZONTALLY", M_MK_FlipLevels, 0, MENU_NONE, 0},
    {MIK_CHOICE, "ON DEATH ACTION", M_MK_OnDeathAction, 0, MENU_NONE, 0},
    {MIK_SPACER, "DEMOS", nullptr, 0, MENU_NONE, 0},
    {MIK_CHOICE, "SHOW DEMO TIMER", M_MK_DemoTimer, 0, MENU_NONE, 0},
    {MIK_VALUE, "TIMER DIRECTION", M_MK_TimerDirection, 0, MENU_NONE, 0},
    {MIK_VALUE, "SHOW PROGRESS BAR", M_MK_ProgressBar, 0, MENU_NONE, 0},
    {MIK_VALUE, "PLAY INTERNAL DEMOS", M_MK_InternalDemos, 0, MENU_NONE, 0},
    {MIK_SPACER, "COMPATIBILITY-BREAKING", nullptr, 0, MENU_NONE, 0},
    {MIK_VALUE, "AUTOMATIC STRAFE 50", M_MK_AutomaticSR50, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
    {MIK_CHOICE, nullptr, M_ScrollGameplay, 0, MENU_NONE, 0},
};
menu_t MK_Def_Gameplay_3 = {38, 20, M_Draw_MK_Gameplay_3, 13, MK_Menu_Gameplay_3, 0, MENU_FONT_A_TIGHT, 0, 1, MENU_MK_MAIN};

static void Gameplay3(int row, mn_shown_t *s)
{
    static const char *const classes[] = {"FIGHTER", "CLERIC", "MAGE"};
    static const int class_pairs[] = {PAIR_GREEN, PAIR_BLUE, PAIR_PLAINRED};
    static const char *const skills[] = {"EASIEST", "EASY", "NORMAL", "HARD", "HARDEST"};
    static const int skill_pairs[] = {PAIR_OLIVE, PAIR_DARKGREEN, PAIR_GREEN, PAIR_YELLOW, PAIR_AMBER};
    static const char *const death[] = {"DEFAULT", "LAST SAVE", "NOTHING"};
    static const char *const timer[] = {"OFF", "PLAYBACK", "RECORDING", "ALWAYS"};
    switch (row)
    {
    case 0:
    {
        const int v = gp_default_class;
        // The colour table is indexed directly, so the value is checked first. An out-of-range
        // setting, say 5, gets the colour of class 0 instead of reading past the table. The skill
        // row below does the same with its own first colour.
        MN_Show(s, MN_Pick(classes, v), v >= 0 && v <= 2 ? class_pairs[v] : PAIR_GREEN);
        break;
    }
    case 1:
    {
        const int v = gp_default_skill;
        MN_Show(s, MN_Pick(skills, v), v >= 0 && v <= 4 ? skill_pairs[v] : PAIR_OLIVE);
        break;
    }
    case 2: Show2(s, gp_flip_levels, "ON", "OFF"); break;
    case 3: ShowN(s, death, 3, gp_death_use_action); break;
    case 5: ShowN(s, timer, 4, demo_timer); break;
    case 6:
        // The colour follows the timer and not the direction: with demo_timer at 0 and the
        // direction at 1 the row reads BACKWARD in red, since a direction means nothing while no
        // timer is shown.
        MN_Show(s, demo_timerdir ? "BACKWARD" : "FORWARD", demo_timer ? PAIR_GREEN : PAIR_RED);
        break;
    case 7: Show2(s, demo_bar, "ON", "OFF"); break;
    // On is red and off is green here, so the colours are named outright instead of going through
    // Show2.
    case 8: MN_Show(s, demo_internal ? "ON" : "OFF", demo_internal ? PAIR_RED : PAIR_GREEN); break;
    case 10: Show2(s, compat_auto_sr50, "ON", "OFF"); break;
    default: break;
    }
}

// Any page other than 31 or 32 is treated as 33. The result is true even for a row without a
// value, so it does not tell the caller whether anything was filled in.
bool MN_ShownGameplay(int page, int row, mn_shown_t *shown)
{
    if (page == 31)
    {
        Gameplay1(row, shown);
    }
    else if (page == 32)
    {
        Gameplay2(row, shown);
    }
    else
    {
        Gameplay3(row, shown);
    }
    return true;
}
