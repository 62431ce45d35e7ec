// The three gameplay pages: rendering effects and the crosshair; the
// full-screen status bar, sound behaviour and physics details; game-flow
// preferences, demo display and the options that change the rules of
// play. Most rows only store their setting for the code that reads it;
// the rows whose effect must show at once run a hook after the store.
// Depends on: the options pages' rules and services (m_options.h), the
// settings of the renderer, play simulation, status bar, widgets, sound
// and game flow, the skill page, the string helpers.

#include "m_optpages.h"

#include "d_net.h"
#include "d_settings.h"
#include "d_zarnloop.h"
#include "deh_str.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "i_pal.h"
#include "m_misc.h"
#include "m_tables.h"
#include "mk_widgets.h"
#include "p_inter.h"
#include "p_local.h"
#include "p_map.h"
#include "p_mobj.h"
#include "p_pspr.h"
#include "p_render.h"
#include "p_spec.h"
#include "p_tick.h"
#include "p_user.h"
#include "r_main.h"
#include "s_sound.h"
#include "st_stuff.h"
#include "v_trans.h"

namespace
{

// ---- Hooks ----

void FakeContrastHook()
{
    mk_services.SegLengths();
}

void SwirlingLiquidsHook()
{
    mk_services.InitPicAnims();
}

void ProgressBarHook()
{
    st_fullupdate = 1;
}

// Weapon sounds get an origin of their own while they play in full
// length, so a new shot does not cut the previous one off.
void FullSoundsHook()
{
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        // Slots without a player are passed over, so their mobj pointer is not used.
        if (playeringame[i])
        {
            // The cast changes only the pointer's type, so code given this origin may read no more
            // than muzzles[i] really holds. With the setting off, the origin is the player's own
            // mobj again.
            players[i].weapon_sound_origin =
                aud_full_sounds ? reinterpret_cast<mobj_t *>(&muzzles[i]) : players[i].mobj;
        }
    }
}

void FlipLevelsHook()
{
    mk_services.ExecuteSetViewSize();
    // A mirrored picture needs left and right swapped in the sound as well, hence the negative
    // swing. Mono is tested first and keeps the swing at 0 whether levels are flipped or not.
    stereo_swing = snd_monosfx ? 0 : gp_flip_levels ? -S_STEREO_SWING : S_STEREO_SWING;
}

// The skill page opens on the default skill (on its last row when the
// data has no nightmare row).
void DefaultSkillHook()
{
    // The setting is held within the rows of NewDef at both ends: a negative value gives row 0,
    // and with four rows a skill of 4 gives row 3.
    const int row = gp_default_skill < 0 ? 0 : gp_default_skill;
    NewDef.lastOn = static_cast<int16_t>(row < NewDef.numitems ? row : NewDef.numitems - 1);
}

// Running side speed only where no real network peer or classic
// recording depends on the classic side thrust.
void AutoSR50Hook()
{
    // Depends on the state of the game as well as on the setting, so the outcome holds only for
    // the moment of the call.
    const bool allowed = (netgame && solonet) || (!netgame && !demorecording && !demoplayback);
    // Side steps take the forward speeds when allowed. In the other case the original table is put
    // back, so switching the option off undoes the change.
    sidemove = compat_auto_sr50 == 1 && allowed ? forwardmove : sidemove_original;
}

// ---- Rows ----

enum row_rule_t
{
    NONE,    // spacer or heading row
    TOGGLE,  // flips bit 0
    STEP,    // steps over 0..high, wrapping
};

// Selects the branch in RowColours. ON_GREEN has no case of its own there and is handled by the
// default.
enum colour_rule_t
{
    ON_GREEN,     // non-zero green, 0 dark red
    ON_DARKRED,   // non-zero is the classic behaviour: dark red, 0 green
    SKILL,        // by skill
    TIMER_SHOWN,  // green while the demo timer shows
};

// Describes one value row completely, so that Handler and DrawPage can serve all three pages
// without code for single settings.
struct gameplay_row_t
{
    // Null only in HEADING, which has to be filtered out by its rule before this is read.
    int *variable;
    row_rule_t rule;
    // The setting's value is the index into this list, so reordering the texts changes what a
    // stored setting means.
    const char *const *texts;
    // Also sets the range of a STEP row, whose highest value is count - 1. Adding a text therefore
    // makes a new value selectable, and the code that reads the setting must know it.
    int count;
    colour_rule_t colours;
    // Null for rows that need no more than the store.
    void (*hook)();
};

// Shared by the plain switches: 0 reads OFF and 1 reads ON.
constexpr const char *off_on[] = {"OFF", "ON"};
constexpr const char *translucency_texts[] = {"OFF", "ADDITIVE", "BLENDING"};
constexpr const char *fake_contrast_texts[] = {"OFF", "ORIGINAL"};
constexpr const char *sprite_light_texts[] = {"ORIGINAL", "PER-COLUMN"};
constexpr const char *palette_texts[] = {"ORIGINAL", "SMOOTH"};
constexpr const char *fuzz_texts[] = {"ORIGINAL", "IMPROVED", "TRANSLUCENT", "GRAYSCALED",
                                      "UNSCALED"};
constexpr const char *blood_texts[] = {"OFF", "GREEN/BLUE ONLY", "ALL"};
constexpr const char *liquid_texts[] = {"ORIGINAL", "IMPROVED"};
constexpr const char *sky_texts[] = {"ORIGINAL", "LINEAR", "CYLINDRICAL"};
// Eight texts, so the crosshair setting runs from 0 for OFF to 7 for DOT.
constexpr const char *crosshair_texts[] = {"OFF",    "CROSS 1", "CROSS 2",  "X",
                                           "CIRCLE", "ANGLE",   "TRIANGLE", "DOT"};
constexpr const char *indication_texts[] = {"STATIC", "HEALTH", "TARGET HIGHLIGHT",
                                            "TARGET HIGHLIGHT+HEALTH"};
constexpr const char *layout_texts[] = {"ORIGINAL", "REMASTER", "Z64"};
constexpr const char *axes_texts[] = {"X/Y", "X/Y/Z"};
constexpr const char *floating_texts[] = {"OFF", "LOW", "MIDDLE", "HIGH"};
constexpr const char *bobbing_texts[] = {"ORIGINAL", "BOBBING",          "CENTERED",
                                         "IMPROVED", "IMPROVED BOBBING", "IMPROVED CENTERED"};
constexpr const char *secrets_texts[] = {"OFF", "TOP", "CENTERED"};
constexpr const char *death_texts[] = {"DEFAULT", "LAST SAVE", "NOTHING"};
constexpr const char *timer_texts[] = {"OFF", "PLAYBACK", "RECORDING", "ALWAYS"};
constexpr const char *direction_texts[] = {"FORWARD", "BACKWARD"};
constexpr const char *aiming_texts[] = {"AUTOAIM", "DIRECT", "BOTH"};
// The texts run the other way round from off_on: 0 reads ENABLED and 1 reads DISABLED. Its row
// uses ON_GREEN, so it is green when the overflow is disabled.
constexpr const char *intercepts_texts[] = {"ENABLED", "DISABLED"};

// The compiler takes N from the array itself, so count cannot drift from the number of texts.
// Passing a bare pointer would not compile.
template <size_t N>
constexpr gameplay_row_t Row(int *variable, row_rule_t rule, const char *const (&texts)[N],
                             colour_rule_t colours = ON_GREEN, void (*hook)() = nullptr)
{
    return {variable, rule, texts, static_cast<int>(N), colours, hook};
}

// Holds the place of a spacer, so that an index in the table equals the row number in the menu.
constexpr gameplay_row_t HEADING = {nullptr, NONE, nullptr, 0, ON_GREEN, nullptr};

// Rows 0..14 of each page; row 15 is the page footer.
constexpr int VALUE_ROWS = 15;

// The position of an entry ties three things together: the menu row with the same index, the
// numbers in its Handler, and the height at which its value is drawn. Moving an entry means
// changing the menu table and the Handler numbers with it.
const gameplay_row_t gameplay_rows[NUM_GAMEPLAY_PAGES][VALUE_ROWS] = {
    {
        Row(&vis_brightmaps, TOGGLE, off_on),
        Row(&vis_translucency, STEP, translucency_texts),
        Row(&vis_fake_contrast, TOGGLE, fake_contrast_texts, ON_DARKRED, FakeContrastHook),
        Row(&vis_sprite_light, TOGGLE, sprite_light_texts),
        Row(&vis_sprite_shadows, TOGGLE, off_on),
        Row(&vis_smooth_palette, TOGGLE, palette_texts),
        Row(&vis_improved_fuzz, STEP, fuzz_texts),
        Row(&vis_colored_blood, STEP, blood_texts),
        Row(&vis_swirling_liquids, TOGGLE, liquid_texts, ON_GREEN, SwirlingLiquidsHook),
        Row(&vis_invul_sky, TOGGLE, off_on),
        Row(&vis_linear_sky, STEP, sky_texts),
        Row(&vis_flip_corpses, TOGGLE, off_on),
        HEADING,
        Row(&xhair_draw, STEP, crosshair_texts),
        Row(&xhair_color, STEP, indication_texts),
    },
    {
        Row(&st_fullscreen_layout, STEP, layout_texts),
        Row(&st_colored_stbar, TOGGLE, off_on),
        Row(&st_negative_health, TOGGLE, off_on),
        Row(&st_blinking_keys, TOGGLE, off_on),
        HEADING,
        Row(&aud_z_axis_sfx, TOGGLE, axes_texts),
        Row(&aud_full_sounds, TOGGLE, off_on, ON_GREEN, FullSoundsHook),
        Row(&aud_crushed_corpse, TOGGLE, off_on),
        HEADING,
        Row(&phys_torque, TOGGLE, off_on),
        Row(&phys_ssg_tear_monsters, TOGGLE, off_on),
        Row(&phys_toss_drop, TOGGLE, off_on),
        Row(&phys_floating_powerups, STEP, floating_texts),
        Row(&phys_weapon_alignment, STEP, bobbing_texts),
        Row(&phys_breathing, TOGGLE, off_on),
    },
    {
        Row(&gp_default_skill, STEP, DefSkillName, SKILL, DefaultSkillHook),
        Row(&gp_revealed_secrets, STEP, secrets_texts),
        Row(&gp_flip_levels, TOGGLE, off_on, ON_GREEN, FlipLevelsHook),
        Row(&gp_death_use_action, STEP, death_texts),
        HEADING,
        Row(&demo_timer, STEP, timer_texts),
        Row(&demo_timerdir, TOGGLE, direction_texts, TIMER_SHOWN),
        Row(&demo_bar, TOGGLE, off_on, ON_GREEN, ProgressBarHook),
        Row(&demo_internal, TOGGLE, off_on, ON_DARKRED),
        HEADING,
        Row(&compat_pistol_start, TOGGLE, off_on),
        Row(&compat_blockmap_fix, TOGGLE, off_on),
        Row(&compat_vertical_aiming, STEP, aiming_texts),
        Row(&compat_auto_sr50, TOGGLE, off_on, ON_GREEN, AutoSR50Hook),
        Row(&compat_intercepts, TOGGLE, intercepts_texts),
    },
};

// A heading is placed by pixel height instead of by row, so it does not follow when the rows of a
// page are moved.
struct heading_t
{
    int page;
    int y;
    const char *text;
};

// At a pitch of 9 from height 18, the inner headings land on the HEADING rows: 126 is row 12, 54
// is row 4, 90 is row 8 and 99 is row 9. The ones at 9 stand above row 0.
constexpr heading_t headings[] = {
    {0, 9, "VISUAL"},   {0, 126, "CROSSHAIR"}, {1, 9, "STATUS BAR"}, {1, 54, "AUDIBLE"},
    {1, 90, "PHYSICAL"}, {2, 9, "GAMEPLAY"},   {2, 54, "DEMOS"},     {2, 99, "COMPATIBILITY-BREAKING"},
};

// A menu handler receives only an int, so the page and row are fixed as template arguments and
// each pair becomes a function of its own. P and R must name a value row, since a HEADING has no
// variable to change.
template <int P, int R>
void Handler(int choice)
{
    const gameplay_row_t &row = gameplay_rows[P][R];
    // A toggle ignores choice, so left, right and Enter all do the same.
    if (row.rule == TOGGLE)
    {
        M_MK_Toggle(row.variable);
    }
    else
    {
        // For the crosshair the range is 0 to 7, so a step forward from DOT wraps to OFF and a
        // step back from OFF wraps to DOT.
        M_MK_Store(row.variable, M_StepWrap(*row.variable, choice, 0, row.count - 1));
    }
    // Must come after the store: AutoSR50Hook, for example, reads compat_auto_sr50 to decide which
    // speeds to use.
    if (row.hook != nullptr)
    {
        row.hook();
    }
}

// Reads through the variable, so it must not be called for a HEADING row.
const char *RowText(const gameplay_row_t &row)
{
    return M_MK_ValueText(row.texts, row.count, *row.variable);
}

// The colours follow the current value on every draw, so a change shows without any notice from
// Handler.
mk_colours_t RowColours(const gameplay_row_t &row)
{
    const int value = *row.variable;
    switch (row.colours)
    {
    case ON_DARKRED:
        return value != 0 ? MK_DARKRED : MK_GREEN;
    case SKILL:
        switch (value)
        {
        case 0:
            return {CR_OLIVE, CR_OLIVE_BRIGHT};
        case 1:
            return {CR_DARKGREEN, CR_DARKGREEN_BRIGHT};
        case 2:
            return MK_GREEN;
        case 3:
            return MK_YELLOW;
        case 4:
            return MK_ORANGE;
        // Takes every value outside 0 to 4, so an unexpected skill still gets a colour.
        default:
            return MK_RED;
        }
    case TIMER_SHOWN:
        // Judges demo_timer instead of the row's own value: the direction row is dark red while
        // the timer is off, whichever direction is set.
        return demo_timer != 0 ? MK_GREEN : MK_DARKRED;
    default:
        return M_MK_OnOffColours(value);
    }
}

void DrawPage(int page)
{
    // Drawing a page is what records it, so M_Choose_MK_Gameplay returns to the page last seen,
    // however it was reached.
    Gameplay_Cur = page;
    for (const heading_t &heading : headings)
    {
        if (heading.page == page)
        {
            M_MK_DrawTitle(heading.y, heading.text);
        }
    }
    for (int r = 0; r < VALUE_ROWS; ++r)
    {
        const gameplay_row_t &row = gameplay_rows[page][r];
        // Skipped before RowText and RowColours, which would read through the null variable.
        if (row.rule == NONE)
        {
            continue;
        }
        // Room for 31 characters. The longest text in this file's own lists, TARGET
        // HIGHLIGHT+HEALTH, has 23.
        char text[32];
        if (row.colours == SKILL)
        {
            DEH_snprintf(text, sizeof(text), "%s", RowText(row));
        }
        else
        {
            M_snprintf(text, sizeof(text), "%s", RowText(row));
        }
        M_MK_DrawValue(r, text, RowColours(row));
    }
    static const char *const footers[NUM_GAMEPLAY_PAGES] = {"1/3", "2/3", "3/3"};
    // At a pitch of 9 the height 153 is row 15, the footer, and the 15 passed along is that same
    // row.
    M_DrawScrollPages(32, 153, 15, footers[page]);
}

void M_Draw_MK_Gameplay_1()
{
    DrawPage(0);
}

void M_Draw_MK_Gameplay_2()
{
    DrawPage(1);
}

void M_Draw_MK_Gameplay_3()
{
    DrawPage(2);
}

// The footer row turns the group and keeps the cursor on the footer.
void M_ScrollGameplay(int direction)
{
    for (int i = 0; i < NUM_GAMEPLAY_PAGES; ++i)
    {
        // The current page is found by its address. If the open menu is not in the group, no page
        // is turned.
        if (currentMenu == GameplayMenus[i])
        {
            // Adding the page count before subtracting keeps the remainder from going negative:
            // from page 0 backwards it is (0 + 3 - 1) % 3 = 2, and from page 2 forwards it is 3 %
            // 3 = 0.
            const int next = direction != 0 ? (i + 1) % NUM_GAMEPLAY_PAGES
                                            : (i + NUM_GAMEPLAY_PAGES - 1) % NUM_GAMEPLAY_PAGES;
            M_SetupNextMenu(GameplayMenus[next]);
            // Without this the loop could go on to meet the page just opened as the current menu
            // and turn again.
            break;
        }
    }
    // Set after the page change so that it overrides the row chosen there, and the next press
    // turns the page again.
    itemOn = 15;
}

}  // namespace

// Stands at the same index as a HEADING entry in gameplay_rows; the two must be moved together.
#define SPACER {ITEM_SPACER, 0, "", nullptr, 0}
// Being an ITEM_CHOICE, it gets 1 for right, Enter or a wheel turn down, which opens the next
// page, and 0 for left or a wheel turn up.
#define FOOTER {ITEM_CHOICE, 0, "", M_ScrollGameplay, 's'}

// The kind decides how the mouse wheel steps: turning it down moves an ITEM_CHOICE row forward and
// an ITEM_VALUE row back. So it takes FUZZ EFFECT to its next value but COLORED BLOOD to its
// previous one.
static menuitem_t MK_Menu_Gameplay_1[] = {
    {ITEM_VALUE, 0, "BRIGHTMAPS", Handler<0, 0>, 'b'},
    {ITEM_CHOICE, 0, "TRANSLUCENCY", Handler<0, 1>, 't'},
    {ITEM_VALUE, 0, "FAKE CONTRAST", Handler<0, 2>, 'f'},
    {ITEM_VALUE, 0, "SPRITE LIGHTING", Handler<0, 3>, 's'},
    {ITEM_VALUE, 0, "SPRITE SHADOWS", Handler<0, 4>, 's'},
    {ITEM_VALUE, 0, "PALETTE FADING EFFECT", Handler<0, 5>, 'p'},
    {ITEM_CHOICE, 0, "FUZZ EFFECT", Handler<0, 6>, 'f'},
    {ITEM_VALUE, 0, "COLORED BLOOD", Handler<0, 7>, 'c'},
    {ITEM_VALUE, 0, "LIQUIDS ANIMATION", Handler<0, 8>, 'l'},
    {ITEM_VALUE, 0, "INVULNERABILITY AFFECTS SKY", Handler<0, 9>, 'i'},
    {ITEM_VALUE, 0, "SKY DRAWING MODE", Handler<0, 10>, 's'},
    {ITEM_VALUE, 0, "RANDOMLY MIRRORED CORPSES", Handler<0, 11>, 'r'},
    SPACER,
    {ITEM_CHOICE, 0, "SHAPE", Handler<0, 13>, 's'},
    {ITEM_CHOICE, 0, "INDICATION", Handler<0, 14>, 'i'},
    FOOTER,
};

// The Handler numbers skip 4 and 8, the rows of the AUDIBLE and PHYSICAL headings.
static menuitem_t MK_Menu_Gameplay_2[] = {
    {ITEM_VALUE, 0, "FULL SCREEN LAYOUT", Handler<1, 0>, 'l'},
    {ITEM_VALUE, 0, "COLORED ELEMENTS", Handler<1, 1>, 'c'},
    {ITEM_VALUE, 0, "SHOW NEGATIVE HEALTH", Handler<1, 2>, 's'},
    {ITEM_VALUE, 0, "BLINK MISSING KEYS", Handler<1, 3>, 'b'},
    SPACER,
    {ITEM_VALUE, 0, "SFX ATTENUATION AXISES", Handler<1, 5>, 's'},
    {ITEM_VALUE, 0, "PLAY SOUNDS IN FULL LENGTH", Handler<1, 6>, 'p'},
    {ITEM_VALUE, 0, "SOUND OF CRUSHED CORPSE", Handler<1, 7>, 's'},
    SPACER,
    {ITEM_VALUE, 0, "CORPSES SLIDING FROM LEDGES", Handler<1, 9>, 'c'},
    {ITEM_VALUE, 0, "POINT-BLANK SSG TEAR MONSTERS", Handler<1, 10>, 'p'},
    {ITEM_VALUE, 0, "ITEMS ARE TOSSED WHEN DROPPED", Handler<1, 11>, 'i'},
    {ITEM_CHOICE, 0, "FLOATING POWERUPS AMPLITUDE", Handler<1, 12>, 'f'},
    {ITEM_CHOICE, 0, "WEAPON BOBBING", Handler<1, 13>, 'w'},
    {ITEM_VALUE, 0, "IMITATE PLAYER'S BREATHING", Handler<1, 14>, 'i'},
    FOOTER,
};

// The Handler numbers skip 4 and 9, the rows of the DEMOS and COMPATIBILITY-BREAKING headings.
static menuitem_t MK_Menu_Gameplay_3[] = {
    {ITEM_CHOICE, 0, "DEFAULT SKILL LEVEL", Handler<2, 0>, 'd'},
    {ITEM_CHOICE, 0, "REPORT REVEALED SECRETS", Handler<2, 1>, 'r'},
    {ITEM_VALUE, 0, "FLIP LEVELS HORIZONTALLY", Handler<2, 2>, 'f'},
    {ITEM_CHOICE, 0, "ON DEATH ACTION", Handler<2, 3>, 'o'},
    SPACER,
    {ITEM_CHOICE, 0, "SHOW DEMO TIMER", Handler<2, 5>, 's'},
    {ITEM_VALUE, 0, "TIMER DIRECTION", Handler<2, 6>, 't'},
    {ITEM_VALUE, 0, "SHOW PROGRESS BAR", Handler<2, 7>, 's'},
    {ITEM_VALUE, 0, "PLAY INTERNAL DEMOS", Handler<2, 8>, 'p'},
    SPACER,
    {ITEM_VALUE, 0, "PISTOL START GAME MODE", Handler<2, 10>, 'p'},
    {ITEM_VALUE, 0, "IMPROVED HIT DETECTION", Handler<2, 11>, 'i'},
    {ITEM_CHOICE, 0, "VERTICAL AIMING", Handler<2, 12>, 'v'},
    {ITEM_CHOICE, 0, "AUTOMATIC STRAFE 50", Handler<2, 13>, 'a'},
    {ITEM_CHOICE, 0, "INTERCEPTS OVERFLOW", Handler<2, 14>, 'i'},
    FOOTER,
};

#undef SPACER
#undef FOOTER

// Sixteen rows: the 15 of gameplay_rows and the footer. The footer has no entry there, which is
// why the row loop in DrawPage stops at VALUE_ROWS.
menu_t MK_Def_Gameplay_1 = {16, &MK_Def_Main, MK_Menu_Gameplay_1, M_Draw_MK_Gameplay_1,
                            32, 18, 0, 1, 0, 1};
menu_t MK_Def_Gameplay_2 = {16, &MK_Def_Main, MK_Menu_Gameplay_2, M_Draw_MK_Gameplay_2,
                            32, 18, 0, 1, 0, 1};
menu_t MK_Def_Gameplay_3 = {16, &MK_Def_Main, MK_Menu_Gameplay_3, M_Draw_MK_Gameplay_3,
                            32, 18, 0, 1, 0, 1};

// The order here is the order of turning, and an index must mean the same page as in gameplay_rows
// and Gameplay_Cur.
menu_t *const GameplayMenus[NUM_GAMEPLAY_PAGES] = {&MK_Def_Gameplay_1, &MK_Def_Gameplay_2,
                                                   &MK_Def_Gameplay_3};

// Starts at 0 as a global, so the first visit opens the first page.
int Gameplay_Cur;

void M_Choose_MK_Gameplay(int)
{
    // An index outside the group falls back to the first page, so the array is not read past its
    // ends.
    M_SetupNextMenu(GameplayMenus[Gameplay_Cur >= 0 && Gameplay_Cur < NUM_GAMEPLAY_PAGES
                                      ? Gameplay_Cur
                                      : 0]);
}
