// The widgets, automap, gameplay, miscellaneous and level-select pages in
// process: each row's wrap or clamp rule, its sound and the text and
// colour it then shows, as tables; stored values out of range; the hooks
// (through a recording services record, and on the game state they set);
// page turning by the footer rows; explanatory lines; the level-select
// values and the refusals of START GAME. The values a configuration file
// can give are clamped when read.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "am_lines.h"
#include "am_map.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "d_net.h"
#include "d_settings.h"
#include "d_zarnloop.h"
#include "g_game.h"
#include "g_rewind.h"
#include "g_ticcmd.h"
#include "i_pal.h"
#include "i_shot.h"
#include "m_config.h"
#include "m_local.h"
#include "m_misc.h"
#include "m_optpages.h"
#include "m_options.h"
#include "menu_fixture.h"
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
#include "r_light.h"
#include "r_main.h"
#include "s_sound.h"
#include "sounds.h"
#include "st_stuff.h"
#include "v_trans.h"
#include "w_main.h"

namespace
{

// The services the hooks call, by name, in order.
std::vector<std::string> calls;

// The macro turns a service name into a function that appends that name to calls. The lambda
// captures nothing, so it converts to a plain function pointer, and that works only because calls
// is at namespace scope. It fits members that take no arguments.
#define RECORD(member) [] { calls.push_back(#member); }

// The entries are matched to the members of mk_services_t by position, so a member added or moved
// there needs the same change here. The two services that take arguments are written out by hand;
// they drop the arguments and record only the name.
const mk_services_t recording_services = {
    RECORD(ReInitGraphics),   RECORD(InitColormaps),   RECORD(InitLightTables),
    RECORD(ExecuteSetViewSize), RECORD(FillBackScreen), RECORD(SegLengths),
    RECORD(InitPicAnims),     RECORD(SetVSync),        RECORD(ApplyFullscreen),
    RECORD(RestorePalette),   RECORD(InitPALTransMaps), RECORD(SetColorPanes),
    RECORD(InitElementsBackground), [](int) { calls.push_back("AutomapLevelInit"); },
    RECORD(AutomapStart),     RECORD(AutomapInit),     RECORD(SetSkyCenter),
    RECORD(StopMusic),        RECORD(InitSound),       RECORD(ShutdownPackMusic),
    RECORD(ShutdownSdlMusic), [](int, int) { calls.push_back("ChangeMusic"); },
};
#undef RECORD

// Replaces the services with the recorder for one test and puts the changed settings back
// afterwards. The checks read the drawn frame by pixel, so a test can tell which text stands in a
// row and in which colour.
class OptionPages : public MenuFixture
{
  protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        mk_services = recording_services;
        // The list is shared by the tests of the process, so it starts empty here; otherwise an
        // exact comparison would see names left by an earlier test.
        calls.clear();
        // Values are stored in the order Settings() gives them, and TearDown pairs them up again
        // by index.
        for (int *v : Settings())
        {
            saved_.push_back(*v);
        }
        saved_format_ = screenshots_format;
        memcpy(saved_levels_, level_select, sizeof(saved_levels_));
        // These two remember which page of a group was shown last, and the menu entries reopen
        // there, so a test has to start from the first page.
        Gameplay_Cur = 0;
        Misc_Cur = 0;
    }

    void TearDown() override
    {
        std::vector<int *> settings = Settings();
        // Relies on Settings() returning the same pointers in the same order as in SetUp; the list
        // must not depend on any state a test can change.
        for (size_t i = 0; i < settings.size(); ++i)
        {
            *settings[i] = saved_[i];
        }
        screenshots_format = saved_format_;
        memcpy(level_select, saved_levels_, sizeof(saved_levels_));
        mk_services = mk_engine_services;
        post_rendering_hook = nullptr;
        // The automatic strafe setting works by repointing sidemove, so restoring compat_auto_sr50
        // alone would leave the faster table in use.
        sidemove = sidemove_original;
        netgame = solonet = demorecording = demoplayback = demowarp = 0;
        // Must come after the loop above: it sets the text routines from widget_font, which has
        // its old value again only by then. The line drawer below depends on automap_smooth in the
        // same way.
        MK_InstallWidgetFont();
        AM_drawFline = automap_smooth ? AM_drawFline_Smooth : AM_drawFline_Vanilla;
        MenuFixture::TearDown();
    }

    // A test that changes another integer setting should add its address here, because this class
    // writes back only what the list names. The screenshot format is a string and level_select an
    // array, so both are saved separately.
    static std::vector<int *> Settings()
    {
        return {&widget_font, &widget_scheme, &widget_location, &widget_alignment, &widget_kis,
                &widget_kis_format, &widget_kis_items, &widget_time, &widget_totaltime,
                &widget_levelname, &widget_coords, &widget_speed, &widget_render, &widget_health,
                &automap_scheme, &automap_smooth, &automap_thick, &automap_square,
                &automap_secrets, &automap_blink, &automap_rotate, &automap_overlay,
                &automap_shading, &automap_mouse_pan, &automap_mini, &automap_mini_size,
                &automap_mini_thick, &automap_mini_shading, &automap_mini_zoom,
                &vis_fake_contrast, &vis_swirling_liquids, &vis_improved_fuzz, &xhair_draw,
                &aud_full_sounds, &gp_default_skill, &gp_flip_levels, &snd_monosfx, &demo_timer,
                &demo_timerdir, &demo_bar, &demo_internal, &compat_auto_sr50, &compat_intercepts,
                &compat_vertical_aiming, &phys_weapon_alignment,
                &a11y_invul, &a11y_pal_flash, &a11y_move_bob, &a11y_weapon_bob, &a11y_colorblind,
                &autoload_wad, &autoload_deh, &menu_highlight, &menu_esc_key, &menu_cap_fps,
                &rewind_enable, &rewind_interval, &rewind_depth, &rewind_timeout,
                &screenshots_png_compression, &screenshots_jpg_quality};
    }

    // The row is set last so that it overrides whichever row the page selects when it opens.
    void Open(menu_t *page, int row)
    {
        M_StartControlPanel();
        M_SetupNextMenu(page);
        itemOn = static_cast<int16_t>(row);
    }

    // True when text is drawn ending at 320 - page x on row r in range.
    bool ValueDrawn(int row, const std::string &text, int range)
    {
        // Draws a new frame first, so pixels from an earlier state cannot satisfy the check. Rows
        // are 9 pixels apart and values are right-aligned: with a page x of 32, a text 40 wide
        // must start at 320 - 32 - 40 = 248.
        Clear();
        M_Drawer();
        return TextAt(320 - currentMenu->x - M_StringWidth(text.c_str()),
                      currentMenu->y + 9 * row, text, range);
    }

    // Only reads the frame, so the caller must have drawn it, by M_Drawer or through ValueDrawn. A
    // space is skipped as 4 pixels without looking at what is there, and an empty text matches
    // anywhere. Pixels outside the expected glyphs are not examined.
    bool TextAt(int x, int y, const std::string &text, int range)
    {
        for (char c : text)
        {
            if (c != ' ' && !GlyphIn(x, y, c, range))
            {
                return false;
            }
            x += c == ' ' ? 4 : GlyphWidth(c);
        }
        return true;
    }

    // Demands the range's colour at all pixels of the glyph's box. The character decides only how
    // wide that box is; the colour comes from the range alone.
    bool GlyphIn(int x, int y, char c, int range)
    {
        for (int dx = 0; dx < GlyphWidth(c); ++dx)
        {
            for (int dy = 0; dy < kGlyphHeight; ++dy)
            {
                if (At(x + dx, y + dy) != RangeColour(range))
                {
                    return false;
                }
            }
        }
        return true;
    }

    // True when glyph c is drawn at x, y in its own colours.
    bool GlyphAt(int x, int y, char c)
    {
        // Tests two opposite corners, top left and bottom right, so both the position and the
        // width of the glyph have to agree.
        return At(x, y) == GlyphColour(c) && At(x + GlyphWidth(c) - 1, y + kGlyphHeight - 1) ==
                                                 GlyphColour(c);
    }

    // True when text is drawn centred on y in range.
    bool CentredAt(int y, const std::string &text, int range)
    {
        // The half width is rounded down: a text 81 pixels wide starts at 160 - 40 = 120.
        return TextAt(160 - M_StringWidth(text.c_str()) / 2, y, text, range);
    }

    // Parallel to Settings(): entry i holds the value found at pointer i.
    std::vector<int> saved_;
    char *saved_format_ = nullptr;
    int32_t saved_levels_[LEVEL_SELECT_ITEMS] = {};
};

// One step of one row: the stored value before, the handler's argument,
// the value after, whether stnmov sounded, and the text and colour shown.
struct row_case_t
{
    menu_t *page;
    // Counted from 0. It is both the index into menuitems and the line on which the value is
    // expected.
    int row;
    int *variable;
    int before;
    // 0 steps down or left, 1 steps up or right, and -1 re-applies the stored value without a
    // step, which only brings it into range.
    int choice;
    int after;
    // When false, the case also demands that no other sound was started.
    bool sound;
    const char *shown;
    int colour;
    // Runs before the page opens and before the stored value is written. It sets what the row
    // depends on, such as the switch of its feature, and whatever it sets stays set for the cases
    // after it.
    std::function<void()> setup = nullptr;
};

// Opening, drawing and reading sounds come in as callbacks because those fixture members are
// protected and a free function cannot call them. RUN_CASES builds the lambdas inside the test
// body, where they are accessible.
void RunRowCases(OptionPages *f, const std::vector<row_case_t> &cases,
                 const std::function<void(menu_t *, int)> &open,
                 const std::function<bool(int, const std::string &, int)> &drawn,
                 const std::function<std::vector<int>()> &sounds)
{
    for (const row_case_t &c : cases)
    {
        // Names the row, the start value and the argument in a failure message, since the cases
        // share the same expectation lines.
        SCOPED_TRACE(std::string(c.page->menuitems[c.row].name) + " from " +
                     std::to_string(c.before) + " with " + std::to_string(c.choice));
        if (c.setup)
        {
            c.setup();
        }
        open(c.page, c.row);
        *c.variable = c.before;
        // Reading the sounds also empties the list, so the comparison below sees only what the
        // handler started.
        sounds();
        // Called directly instead of through a key press, which lets a case pass -1 and keeps key
        // handling out of the sound check.
        c.page->menuitems[c.row].handler(c.choice);
        EXPECT_EQ(*c.variable, c.after);
        EXPECT_EQ(sounds(), c.sound ? std::vector<int>{sfx_stnmov} : std::vector<int>{});
        EXPECT_TRUE(drawn(c.row, c.shown, c.colour));
    }
    (void)f;
}

// The table is passed by name, since commas in a braced list would split the macro's arguments.
#define RUN_CASES(cases)                                                                          \
    RunRowCases(                                                                                 \
        this, cases, [this](menu_t *p, int r) { Open(p, r); },                                   \
        [this](int r, const std::string &t, int c) { return ValueDrawn(r, t, c); },              \
        [this] { return Sounds(); })

// ---- Widgets ----

TEST_F(OptionPages, WidgetRowsWrapAndToggle)
{
    menu_t *w = &MK_Def_Widgets;
    // Reading the first case: row 1 holds 4, a step right wraps it to 0, stnmov sounds, and "OFF"
    // is drawn in dark red. The second takes the same edge the other way, from 0 down to 4.
    const std::vector<row_case_t> cases = {
        {w, 1, &widget_scheme, 4, 1, 0, true, "OFF", CR_DARKRED},
        {w, 1, &widget_scheme, 0, 0, 4, true, "NYXO", CR_GREEN},
        {w, 1, &widget_scheme, 2, -1, 2, false, "BRISKO", CR_GREEN},
        {w, 3, &widget_alignment, 2, 1, 0, true, "LEFT", CR_DARKRED},
        {w, 7, &widget_time, 4, 1, 0, true, "OFF", CR_DARKRED},
        {w, 8, &widget_totaltime, 0, 0, 4, true, "AUTOMAP / CS", CR_GREEN},
        {w, 13, &widget_health, 3, 1, 4, true, "BOTTOM+NAME", CR_GREEN},
        // Toggles flip on left and right alike, silently.
        {w, 9, &widget_levelname, 1, 0, 0, false, "AUTOMAP", CR_DARKRED},
        {w, 9, &widget_levelname, 0, 1, 1, false, "ALWAYS", CR_GREEN},
        {w, 2, &widget_location, 0, 0, 1, false, "TOP", CR_GREEN},
        // A stored value out of range: the step brings it back, the text
        // is the first one until then.
        {w, 5, &widget_kis_format, 9, 1, 0, true, "RATIO", CR_DARKRED},
        {w, 10, &widget_coords, -3, -1, 2, true, "AUTOMAP", CR_GREEN},
    };
    RUN_CASES(cases);

    // An out-of-range value is shown as the first text.
    Open(w, 0);
    // Text and colour are chosen separately: 7 has no text and falls back to "OFF", yet the colour
    // is the green of a value that is not 0.
    widget_health = 7;
    EXPECT_TRUE(ValueDrawn(13, "OFF", CR_GREEN));
    // A two-valued row treats any value other than 0 as on, so 2 shows "ON".
    widget_speed = 2;
    EXPECT_TRUE(ValueDrawn(11, "ON", CR_GREEN));
}

TEST_F(OptionPages, WidgetFontRowSwitchesTheWidgetTextRoutines)
{
    // The text routines do not follow the variable by themselves, so the installer has to run
    // after this assignment to give the test a matching start.
    widget_font = 1;
    MK_InstallWidgetFont();
    Open(&MK_Def_Widgets, 0);
    Key(KEY_LEFTARROW);
    EXPECT_EQ(widget_font, 0);
    EXPECT_EQ(fontfunc, M_WriteText);
    EXPECT_EQ(widthfunc, M_StringWidth);
    Key(KEY_ENTER);
    EXPECT_EQ(widget_font, 1);
    EXPECT_EQ(fontfunc, MK_FontDraw);
    // Two presses but one sound: arrow steps on a toggle are silent, as the automap smoothing test
    // also shows, so this one belongs to Enter.
    EXPECT_EQ(Sounds(), std::vector<int>{sfx_stnmov});
}

// ---- Automap ----

TEST_F(OptionPages, AutomapRowsAndTheirColours)
{
    menu_t *a = &MK_Def_Automap;
    // Overlay shading and minimap size stop at their ends: 12 plus 1 stays 12 without a sound,
    // while 1 down to 0 does sound. The thickness rows wrap instead. Rows that belong to the
    // overlay or the minimap turn dark red while that feature is off, but still step.
    const std::vector<row_case_t> cases = {
        {a, 0, &automap_scheme, 0, 0, 3, true, "TALVEN", CR_GREEN},
        {a, 0, &automap_scheme, 3, 1, 0, true, "ORIGINAL", CR_DARKRED},
        {a, 2, &automap_thick, 6, 1, 0, true, "DEFAULT", CR_DARKRED},
        {a, 4, &automap_secrets, 2, 1, 0, true, "OFF", CR_DARKRED},
        {a, 8, &automap_shading, 12, 1, 12, false, "12", CR_YELLOW,
         [] { automap_overlay = 1; }},
        {a, 8, &automap_shading, 1, 0, 0, true, "0", CR_RED, [] { automap_overlay = 1; }},
        {a, 8, &automap_shading, 5, 1, 6, true, "6", CR_DARKRED, [] { automap_overlay = 0; }},
        {a, 12, &automap_mini_size, 7, 1, 7, false, "BIGGEST", CR_YELLOW,
         [] { automap_mini = 1; }},
        {a, 12, &automap_mini_size, 1, 0, 1, false, "SMALLEST", CR_YELLOW,
         [] { automap_mini = 1; }},
        {a, 12, &automap_mini_size, 3, 1, 4, true, "MEDIUM", CR_DARKRED,
         [] { automap_mini = 0; }},
        {a, 12, &automap_mini_size, 0, -1, 1, true, "SMALLEST", CR_YELLOW,
         [] { automap_mini = 1; }},
        {a, 13, &automap_mini_thick, 0, 0, 6, true, "AUTO", CR_GREEN, [] { automap_mini = 1; }},
        {a, 14, &automap_mini_shading, 12, 1, 13, true, "13", CR_YELLOW,
         [] { automap_mini = 1; }},
        {a, 14, &automap_mini_shading, 13, 1, 13, false, "13", CR_YELLOW,
         [] { automap_mini = 1; }},
        {a, 15, &automap_mini_zoom, 0, 0, 1, false, "FIXED", CR_GREEN, [] { automap_mini = 1; }},
        {a, 15, &automap_mini_zoom, 1, 1, 0, false, "TRACKING", CR_DARKRED,
         [] { automap_mini = 0; }},
        {a, 7, &automap_overlay, 0, 1, 1, false, "ON", CR_GREEN},
    };
    RUN_CASES(cases);

    // The size table's first text names a value the rows never produce.
    Open(a, 12);
    // Needed for the colour: with the minimap off the row would be dark red whatever its value.
    automap_mini = 1;
    automap_mini_size = 40;
    EXPECT_TRUE(ValueDrawn(12, "UNKNOWN", CR_GREEN));
    // Reads the heading from the frame that the ValueDrawn call above has just drawn.
    EXPECT_TRUE(CentredAt(108, "MINIMAP", CR_YELLOW));
}

TEST_F(OptionPages, AutomapSmoothingSwapsTheLineDrawer)
{
    // Variable and function pointer are set together, because only the row's handler keeps them in
    // step after a change.
    automap_smooth = 0;
    AM_drawFline = AM_drawFline_Vanilla;
    Open(&MK_Def_Automap, 1);
    Key(KEY_RIGHTARROW);
    EXPECT_EQ(automap_smooth, 1);
    EXPECT_EQ(AM_drawFline, AM_drawFline_Smooth);
    Key(KEY_LEFTARROW);
    EXPECT_EQ(AM_drawFline, AM_drawFline_Vanilla);
    EXPECT_EQ(Sounds(), std::vector<int>{});
}

// ---- Gameplay ----

TEST_F(OptionPages, GameplayRowsAndTheirTexts)
{
    menu_t *g1 = &MK_Def_Gameplay_1;
    menu_t *g2 = &MK_Def_Gameplay_2;
    menu_t *g3 = &MK_Def_Gameplay_3;
    // The wrapping cases fix the top value of their rows: vis_improved_fuzz goes from 0 down to 4,
    // xhair_draw from 7 to 0, phys_weapon_alignment from 5 to 0 and compat_vertical_aiming from 2
    // to 0. For the bit flip, 2 becomes 3, not 0 or 1.
    const std::vector<row_case_t> cases = {
        // The classic behaviour is the dark-red value, also when it is 1.
        {g1, 2, &vis_fake_contrast, 1, 1, 0, false, "OFF", CR_GREEN},
        {g1, 2, &vis_fake_contrast, 0, 0, 1, false, "ORIGINAL", CR_DARKRED},
        {g3, 8, &demo_internal, 0, 1, 1, false, "ON", CR_DARKRED},
        {g3, 14, &compat_intercepts, 0, 1, 1, false, "DISABLED", CR_GREEN},
        {g3, 14, &compat_intercepts, 1, 1, 0, false, "ENABLED", CR_DARKRED},
        {g3, 12, &compat_vertical_aiming, 2, 1, 0, true, "AUTOAIM", CR_DARKRED},
        {g1, 6, &vis_improved_fuzz, 0, 0, 4, true, "UNSCALED", CR_GREEN},
        {g1, 13, &xhair_draw, 7, 1, 0, true, "OFF", CR_DARKRED},
        {g2, 13, &phys_weapon_alignment, 5, 1, 0, true, "ORIGINAL", CR_DARKRED},
        // A toggle flips bit 0 only.
        {g3, 10, &compat_pistol_start, 2, 0, 3, false, "ON", CR_GREEN},
        // The timer direction is coloured by whether the timer shows.
        {g3, 6, &demo_timerdir, 0, 1, 1, false, "BACKWARD", CR_DARKRED,
         [] { demo_timer = 0; }},
        {g3, 6, &demo_timerdir, 1, 1, 0, false, "FORWARD", CR_GREEN, [] { demo_timer = 2; }},
        // Re-applying a value out of range normalises it: below 0 to the
        // top, above the top to 0.
        {g1, 7, &vis_colored_blood, -4, -1, 2, true, "ALL", CR_GREEN},
        {g1, 14, &xhair_color, 9, -1, 0, true, "STATIC", CR_DARKRED},
        {g3, 0, &gp_default_skill, 4, 1, 0, true, "TYTD", CR_OLIVE},
        {g3, 0, &gp_default_skill, 0, 0, 4, true, "NM", CR_ORANGE},
        {g3, 0, &gp_default_skill, 1, 1, 2, true, "HMP", CR_GREEN},
    };
    RUN_CASES(cases);

    // A skill outside the table is shown as the first name in red.
    Open(g3, 0);
    // Tried above and below the table, since a check of the upper bound alone would let -1 index
    // in front of it.
    gp_default_skill = 9;
    EXPECT_TRUE(ValueDrawn(0, "TYTD", CR_RED));
    gp_default_skill = -1;
    EXPECT_TRUE(ValueDrawn(0, "TYTD", CR_RED));
    // Past the last text, so the first one is shown, while the colour still goes by the value not
    // being 0.
    vis_translucency = 3;
    Open(g1, 1);
    EXPECT_TRUE(ValueDrawn(1, "OFF", CR_GREEN));
}

TEST_F(OptionPages, GameplayHooks)
{
    // Hooks that go through the services.
    Open(&MK_Def_Gameplay_1, 2);
    Key(KEY_RIGHTARROW);
    Open(&MK_Def_Gameplay_1, 8);
    Key(KEY_RIGHTARROW);
    // Starts unflipped, so the first press on the flip row turns it on and must give a negative
    // stereo swing.
    gp_flip_levels = 0;
    Open(&MK_Def_Gameplay_3, 2);
    Key(KEY_RIGHTARROW);
    // Compared before the flip row is pressed again, because the further presses would add more
    // entries to the list.
    EXPECT_EQ((std::vector<std::string>{"SegLengths", "InitPicAnims", "ExecuteSetViewSize"}),
              calls);
    EXPECT_EQ(stereo_swing, -S_STEREO_SWING);
    // Mono sound overrides the flip. The presses take gp_flip_levels from 1 to 0, 1 and 0: the
    // first gives a swing of 0 because of mono, the next two give the negative and then the
    // positive swing.
    snd_monosfx = 1;
    Key(KEY_RIGHTARROW);
    EXPECT_EQ(stereo_swing, 0);
    snd_monosfx = 0;
    Key(KEY_RIGHTARROW);
    EXPECT_EQ(stereo_swing, -S_STEREO_SWING);
    Key(KEY_RIGHTARROW);
    EXPECT_EQ(stereo_swing, S_STEREO_SWING);

    // The progress bar asks for a whole status bar.
    st_fullupdate = 0;
    Open(&MK_Def_Gameplay_3, 7);
    Key(KEY_RIGHTARROW);
    EXPECT_EQ(st_fullupdate, 1);

    // The default skill is where the skill page opens.
    gp_default_skill = 2;
    Open(&MK_Def_Gameplay_3, 0);
    Key(KEY_RIGHTARROW);
    EXPECT_EQ(NewDef.lastOn, 3);
    Key(KEY_RIGHTARROW);
    EXPECT_EQ(NewDef.lastOn, 4);

    // Full-length sounds give each player in the game a weapon-sound
    // origin of its own; a slot not in the game is left alone.
    mobj_t body0{}, body1{};
    playeringame[0] = 1;
    // Slot 1 has a body but is not in the game, so the test shows that the hook goes by
    // playeringame and not by the mobj pointer.
    playeringame[1] = 0;
    players[0].mobj = &body0;
    players[1].mobj = &body1;
    players[0].weapon_sound_origin = &body0;
    players[1].weapon_sound_origin = nullptr;
    // Starts off, so the first press turns the setting on and the second turns it off again.
    aud_full_sounds = 0;
    Open(&MK_Def_Gameplay_2, 6);
    Key(KEY_RIGHTARROW);
    // The origin is the player's entry in muzzles, seen as a mobj_t; its address differs from the
    // body's, which is what separates weapon sounds from the player's other sounds.
    EXPECT_EQ(players[0].weapon_sound_origin, reinterpret_cast<mobj_t *>(&muzzles[0]));
    EXPECT_EQ(players[1].weapon_sound_origin, nullptr);
    Key(KEY_RIGHTARROW);
    EXPECT_EQ(players[0].weapon_sound_origin, &body0);
    // The bodies live on this test's stack, so the mobj pointers are cleared before they go out of
    // scope.
    players[0].mobj = nullptr;
    players[1].mobj = nullptr;
    playeringame[0] = 0;
}

TEST_F(OptionPages, StrafeFiftyOnlyWhereNoPeerOrRecordingDependsOnIt)
{
    // The faster strafe is allowed outside network games, recording and playback. A network game
    // with a single player is allowed as well, and the last case shows that this holds even while
    // it is being recorded.
    struct
    {
        const char *name;
        int net, solo, recording, playback;
        bool fast;
    } const cases[] = {
        {"alone", 0, 0, 0, 0, true},
        {"one-player network game", 1, 1, 0, 0, true},
        {"network game", 1, 0, 0, 0, false},
        {"recording", 0, 0, 1, 0, false},
        {"playback", 0, 0, 0, 1, false},
        {"one-player network game recorded", 1, 1, 1, 0, true},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        netgame = c.net;
        solonet = c.solo;
        demorecording = c.recording;
        demoplayback = c.playback;
        // Off at the start of a case, so the first press switches it on and the second off.
        compat_auto_sr50 = 0;
        sidemove = sidemove_original;
        Open(&MK_Def_Gameplay_3, 13);
        Key(KEY_RIGHTARROW);
        // Compares pointers, not speeds: when allowed, sidemove points at the forwardmove table
        // itself, so strafing runs at forward speed.
        EXPECT_EQ(sidemove, c.fast ? forwardmove : sidemove_original);
        Key(KEY_RIGHTARROW);
        EXPECT_EQ(sidemove, sidemove_original);
    }
}

TEST_F(OptionPages, GroupsTurnByTheirFooterRowsAndReopenWhereLeft)
{
    // Row 15 is the footer. Going right from the third page wraps to the first and going left
    // wraps back, with the cursor staying on the footer so that the key can be pressed again.
    Open(&MK_Def_Gameplay_3, 15);
    Key(KEY_RIGHTARROW);
    EXPECT_EQ(currentMenu, &MK_Def_Gameplay_1);
    EXPECT_EQ(itemOn, 15);
    Key(KEY_LEFTARROW);
    EXPECT_EQ(currentMenu, &MK_Def_Gameplay_3);
    EXPECT_EQ(itemOn, 15);
    Key(KEY_PGDN);
    EXPECT_EQ(currentMenu, &MK_Def_Gameplay_1);
    Key(KEY_PGUP);
    Clear();
    M_Drawer();
    // The index counts from 0, so 2 is the third page, and the menu entry below has to reopen it.
    EXPECT_EQ(Gameplay_Cur, 2);
    M_Choose_MK_Gameplay(0);
    EXPECT_EQ(currentMenu, &MK_Def_Gameplay_3);

    // The misc footer turns to the other page in both directions.
    Open(&MK_Def_Misc_1, 15);
    Key(KEY_LEFTARROW);
    EXPECT_EQ(currentMenu, &MK_Def_Misc_2);
    EXPECT_EQ(itemOn, 15);
    // With two pages, left and right both lead to the other one; left is pressed twice to show
    // that it goes there and back.
    Key(KEY_LEFTARROW);
    EXPECT_EQ(currentMenu, &MK_Def_Misc_1);
    Key(KEY_RIGHTARROW);
    EXPECT_EQ(currentMenu, &MK_Def_Misc_2);
    Clear();
    M_Drawer();
    M_Choose_MK_Misc(0);
    EXPECT_EQ(currentMenu, &MK_Def_Misc_2);
}

// ---- Miscellaneous ----

TEST_F(OptionPages, MiscRowsWrapOrClamp)
{
    menu_t *m1 = &MK_Def_Misc_1;
    menu_t *m2 = &MK_Def_Misc_2;
    auto rewind_on = [] { rewind_enable = 1; };
    // Bobbing runs from 0 to 20 in steps of 5 percent, so 19 shows "95%", and it stops at both
    // ends. The rewind rows wrap: the interval between 1 and 600, the depth from 10 to 600, the
    // timeout from 0 to 25. Re-applying an interval of 0, below its range, gives 600, as wrapping
    // downwards does.
    const std::vector<row_case_t> cases = {
        {m1, 2, &a11y_move_bob, 20, 1, 20, false, "100%", CR_DARKRED},
        {m1, 2, &a11y_move_bob, 20, 0, 19, true, "95%", CR_YELLOW},
        {m1, 3, &a11y_weapon_bob, 0, 0, 0, false, "OFF", CR_RED},
        {m1, 3, &a11y_weapon_bob, 1, 0, 0, true, "OFF", CR_RED},
        {m1, 1, &a11y_pal_flash, 3, 1, 0, true, "DEFAULT", CR_DARKRED},
        {m1, 1, &a11y_pal_flash, 1, 1, 2, true, "QUARTERED", CR_ORANGE},
        {m1, 1, &a11y_pal_flash, 0, 1, 1, true, "HALVED", CR_YELLOW},
        {m1, 1, &a11y_pal_flash, 2, 1, 3, true, "OFF", CR_RED},
        {m1, 4, &a11y_colorblind, 0, 0, 8, true, "ACHROMATOMALY", CR_GREEN},
        {m1, 6, &autoload_wad, 2, 1, 0, true, "OFF", CR_DARKRED},
        {m1, 7, &autoload_deh, 0, 0, 2, true, "IWAD AND PWAD", CR_GREEN},
        {m1, 11, &menu_highlight, 1, 1, 2, true, "STATIC", CR_YELLOW},
        {m1, 12, &menu_esc_key, 0, 0, 1, false, "GO BACK", CR_GREEN},
        {m2, 1, &rewind_interval, 1, 0, 600, true, "600", CR_YELLOW, rewind_on},
        {m2, 1, &rewind_interval, 600, 1, 1, true, "1", CR_GREEN, rewind_on},
        {m2, 2, &rewind_depth, 10, 0, 600, true, "600", CR_YELLOW, rewind_on},
        {m2, 3, &rewind_timeout, 0, 0, 25, true, "25", CR_YELLOW, rewind_on},
        {m2, 3, &rewind_timeout, 25, 1, 0, true, "NO LIMIT", CR_GREEN, rewind_on},
        // With rewind off its rows are dark red and still change.
        {m2, 2, &rewind_depth, 60, 1, 61, true, "61", CR_DARKRED, [] { rewind_enable = 0; }},
        // Out of range: a bobbing step clamps, the table ends are shown.
        {m1, 2, &a11y_move_bob, 35, -1, 20, true, "100%", CR_DARKRED},
        {m2, 1, &rewind_interval, 0, -1, 600, true, "600", CR_YELLOW, rewind_on},
    };
    RUN_CASES(cases);

    // Values no row produces: the first text in dark red, the bounded
    // tables stay within their entries.
    Open(m1, 0);
    a11y_pal_flash = 7;
    EXPECT_TRUE(ValueDrawn(1, "DEFAULT", CR_DARKRED));
    // Below the range the percentage text has to stop at its first entry; the step cases above
    // cover the upper end.
    a11y_move_bob = -5;
    EXPECT_TRUE(ValueDrawn(2, "OFF", CR_RED));
    a11y_colorblind = 12;
    EXPECT_TRUE(ValueDrawn(4, "NONE", CR_DARKRED));
    autoload_wad = 3;
    EXPECT_TRUE(ValueDrawn(6, "OFF", CR_DARKRED));
    menu_highlight = -1;
    EXPECT_TRUE(ValueDrawn(11, "OFF", CR_DARKRED));
}

TEST_F(OptionPages, MiscHooks)
{
    // The colour-blind row installs the next frame's rebuild, also when a
    // re-apply leaves the value as it was.
    a11y_colorblind = 3;
    Open(&MK_Def_Misc_1, 4);
    // A key press would change the value, so the handler is called with -1 to re-apply it.
    MK_Def_Misc_1.menuitems[4].handler(-1);
    EXPECT_EQ(a11y_colorblind, 3);
    EXPECT_EQ(post_rendering_hook, M_MK_Misc_A11yColorblindHook);
    // Nothing is rebuilt yet: the row only leaves the hook behind, and the work is done when the
    // hook is called.
    EXPECT_TRUE(calls.empty());
    st_fullupdate = 0;
    // The test calls the hook itself, in place of the end of a frame. The comparison below fixes
    // the order as well as the set of rebuild steps.
    post_rendering_hook();
    EXPECT_EQ((std::vector<std::string>{"InitColormaps", "FillBackScreen", "AutomapInit",
                                        "SetColorPanes", "RestorePalette"}),
              calls);
    EXPECT_EQ(st_fullupdate, 1);
    calls.clear();
    // During demo warp the same hook ends at SetColorPanes and leaves out RestorePalette.
    demowarp = 1;
    M_MK_Misc_A11yColorblindHook();
    EXPECT_EQ(calls.back(), "SetColorPanes");

    // The flash row shows a flash in progress at its new strength, except
    // while a demo is fast-forwarded.
    calls.clear();
    // demowarp is still 1 from the step above, so this press must not touch the palette; the next
    // one, after it is cleared, must.
    Open(&MK_Def_Misc_1, 1);
    Key(KEY_RIGHTARROW);
    EXPECT_TRUE(calls.empty());
    demowarp = 0;
    Key(KEY_RIGHTARROW);
    EXPECT_EQ(calls, std::vector<std::string>{"RestorePalette"});

    // The invulnerability row rebuilds the colour maps.
    calls.clear();
    Open(&MK_Def_Misc_1, 0);
    Key(KEY_ENTER);
    EXPECT_EQ(calls, std::vector<std::string>{"InitColormaps"});
}

TEST_F(OptionPages, MiscExplanatoryLinesAndTheFooter)
{
    // The line of row 15, the footer. It is also where the second explanatory line goes.
    const int footer_y = 153;
    a11y_colorblind = 5;
    Open(&MK_Def_Misc_1, 4);
    EXPECT_TRUE(ValueDrawn(4, "TRITANOPIA", CR_GREEN));
    EXPECT_TRUE(CentredAt(144, "BLUE-BLIND", CR_LIGHTGRAY_DARK));
    // Uses the frame drawn by ValueDrawn. This explanation has a single line, so the footer keeps
    // its place.
    EXPECT_TRUE(TextAt(32, footer_y, "<", CR_LIGHTGRAY));

    autoload_wad = 2;
    Open(&MK_Def_Misc_1, 6);
    Clear();
    M_Drawer();
    EXPECT_TRUE(CentredAt(144, "AUTOLOAD AND FOLDER CREATION", CR_LIGHTGRAY_DARK));
    EXPECT_TRUE(CentredAt(153, "ALLOWED FOR BOTH IWAD AND PWAD FILES", CR_LIGHTGRAY_DARK));
    // The second explanatory line needs the same height, so the footer gives way to it.
    EXPECT_FALSE(TextAt(32, footer_y, "<", CR_LIGHTGRAY));
    autoload_deh = 0;
    Open(&MK_Def_Misc_1, 7);
    Clear();
    M_Drawer();
    EXPECT_TRUE(CentredAt(144, "AUTOLOAD IS DISABLED", CR_LIGHTGRAY_DARK));

    organize_screenshots = 0;
    Open(&MK_Def_Misc_1, 9);
    Clear();
    M_Drawer();
    EXPECT_TRUE(CentredAt(144, "SCREENSHOTS SHARE ONE FOLDER", CR_GRAY));
    EXPECT_TRUE(CentredAt(153, "TURN ON TO SORT SCREENSHOTS BY WAD", CR_GRAY));
}

TEST_F(OptionPages, ScreenshotFormatRows)
{
    M_SetStringVariable(&screenshots_format, "png");
    // Both values start at the top of their ranges, so one step on row 6 wraps whichever of them
    // the current format selects: compression 10 to 0, quality 100 to 1.
    screenshots_png_compression = 10;
    screenshots_jpg_quality = 100;
    Open(&MK_Def_Misc_2, 6);
    // The row's label is the page's own, in the font's colours.
    Clear();
    M_Drawer();
    // Row 6 changes its label with the format, and the first letter is enough to tell: 'C' here
    // and 'Q' once the format is JPEG.
    EXPECT_TRUE(GlyphAt(32, 72, 'C'));
    EXPECT_TRUE(ValueDrawn(6, "10", CR_GREEN));
    EXPECT_TRUE(CentredAt(117, "DEFAULT LEVEL IS 6", CR_LIGHTGRAY_DARK));
    Key(KEY_RIGHTARROW);
    EXPECT_EQ(screenshots_png_compression, 0);
    EXPECT_EQ(Sounds(), std::vector<int>{sfx_stnmov});

    Open(&MK_Def_Misc_2, 5);
    Key(KEY_RIGHTARROW);
    EXPECT_STREQ(screenshots_format, "jpg");
    EXPECT_TRUE(ValueDrawn(5, "JPEG", CR_GREEN));
    EXPECT_TRUE(CentredAt(108, "\"JPEG\" OFFERS FASTER SAVING", CR_LIGHTGRAY_DARK));
    Open(&MK_Def_Misc_2, 6);
    Key(KEY_RIGHTARROW);
    EXPECT_EQ(screenshots_jpg_quality, 1);
    // Still 0 from the step made under PNG: with JPEG chosen the row changes only the quality.
    EXPECT_EQ(screenshots_png_compression, 0);
    EXPECT_TRUE(ValueDrawn(6, "1", CR_GREEN));
    EXPECT_TRUE(CentredAt(117, "DEFAULT LEVEL IS 90", CR_LIGHTGRAY_DARK));
    EXPECT_TRUE(GlyphAt(32, 72, 'Q'));

    // Any text but "png" turns into "png".
    M_SetStringVariable(&screenshots_format, "bmp");
    Open(&MK_Def_Misc_2, 5);
    Key(KEY_LEFTARROW);
    EXPECT_STREQ(screenshots_format, "png");
}

// ---- Level select ----

TEST_F(OptionPages, LevelSelectValuesWrap)
{
    menu_t *l1 = &MK_Def_Level_1;
    menu_t *l2 = &MK_Def_Level_2;
    int32_t *ls = level_select;
    // The case table takes int pointers while level_select holds int32_t, hence the cast. The
    // index is that of the array element, which is not always the row number: row 4 of the first
    // page is element 3.
    auto at = [ls](int e) { return reinterpret_cast<int *>(&ls[e]); };
    // Element 14 shows the limit that depends on element 13: 200 steps to 0, but with element 13
    // set to 1 it can go from 399 to 400. That setup leaves element 13 at 1, so cases that need
    // the lower limit have to stand before it.
    const std::vector<row_case_t> cases = {
        {l1, 0, at(0), 0, 0, 4, true, "NM", CR_ORANGE},
        {l1, 0, at(0), 4, 1, 0, true, "TYTD", CR_OLIVE},
        {l1, 1, at(1), 4, 1, 1, true, "1", CR_RED},
        {l1, 1, at(1), 1, 0, 4, true, "4", CR_RED},
        {l1, 2, at(2), 9, 1, 1, true, "1", CR_RED},
        {l1, 4, at(3), 1, 0, 200, true, "200", CR_BLUE2},
        {l1, 4, at(3), 66, 1, 67, true, "67", CR_GREEN},
        {l1, 4, at(3), 34, 0, 33, true, "33", CR_RED},
        {l1, 5, at(4), 0, 0, 200, true, "200", CR_GREEN},
        {l1, 6, at(5), 2, 1, 1, true, "1", CR_GREEN},
        {l1, 9, at(7), 0, 0, 1, false, "YES", CR_GREEN},
        {l1, 10, at(8), 0, 1, 0, false, "N/A", CR_DARKRED},
        {l2, 1, at(14), 200, 1, 0, true, "0", CR_RED},
        {l2, 2, at(15), 24, 1, 25, true, "25", CR_GREEN},
        {l2, 4, at(17), 0, 0, 300, true, "300", CR_GREEN},
        {l2, 1, at(14), 399, 1, 400, true, "400", CR_BLUE2, [ls] { ls[13] = 1; }},
        {l2, 14, at(25), 1, 0, 0, false, "NO", CR_RED},
    };
    RUN_CASES(cases);

    // The commercial set: one episode, 32 maps, the super shotgun.
    gamemode = mode_commercial;
    Open(l1, 1);
    // With a single episode the step does nothing: the value stays 2 and the row shows "N/A".
    ls[1] = 2;
    l1->menuitems[1].handler(1);
    EXPECT_EQ(ls[1], 2);
    EXPECT_TRUE(ValueDrawn(1, "N/A", CR_DARKRED));
    ls[2] = 32;
    l1->menuitems[2].handler(1);
    EXPECT_EQ(ls[2], 1);
    // Nine is the last map of an episode elsewhere, as the table above shows with 9 going to 1;
    // here the step must go on to 10.
    ls[2] = 9;
    l1->menuitems[2].handler(1);
    EXPECT_EQ(ls[2], 10);
    ls[8] = 0;
    l1->menuitems[10].handler(0);
    EXPECT_EQ(ls[8], 1);
    EXPECT_TRUE(ValueDrawn(10, "YES", CR_GREEN));
    // The first add-on episode gives a fifth episode, the three-episode
    // set three.
    gamemode = mode_retail;
    // Together with retail mode this raises the last episode from 4 to 5, so a step from 4 no
    // longer wraps to 1.
    kovas = true;
    ls[1] = 4;
    l1->menuitems[1].handler(1);
    EXPECT_EQ(ls[1], 5);
    kovas = false;
    gamemode = mode_registered;
    ls[1] = 3;
    l1->menuitems[1].handler(1);
    EXPECT_EQ(ls[1], 1);
    // gamemode is global and outlives the test, and this class does not set it in TearDown.
    gamemode = mode_retail;
}

TEST_F(OptionPages, BackpackOffCutsTheAmmunitionDown)
{
    int32_t *ls = level_select;
    // Three amounts lie above the limit without the backpack and one, 40, lies below its limit.
    // The first press must cut 350 to 200, 100 to 50 and 600 to 300, and leave 40 as it is.
    ls[13] = 1;
    ls[14] = 350;
    ls[15] = 40;
    ls[16] = 100;
    ls[17] = 600;
    Open(&MK_Def_Level_2, 0);
    Key(KEY_RIGHTARROW);
    EXPECT_EQ(ls[13], 0);
    EXPECT_EQ(ls[14], 200);
    EXPECT_EQ(ls[15], 40);
    EXPECT_EQ(ls[16], 50);
    EXPECT_EQ(ls[17], 300);
    Key(KEY_RIGHTARROW);
    EXPECT_EQ(ls[13], 1);
    // Switching the backpack on again raises only the limit; the amount that was cut stays at 200.
    EXPECT_EQ(ls[14], 200);
}

TEST_F(OptionPages, LevelPagesSwitchOnTheirFooterRow)
{
    // Row 17 is the footer on both level pages, so the cursor can stay on it when the page turns.
    Open(&MK_Def_Level_2, 17);
    Key(KEY_LEFTARROW);
    EXPECT_EQ(currentMenu, &MK_Def_Level_1);
    EXPECT_EQ(itemOn, 17);
    Key(KEY_PGDN);
    EXPECT_EQ(currentMenu, &MK_Def_Level_2);
    // The entry always opens the first page.
    M_Choose_MK_Level(0);
    EXPECT_EQ(currentMenu, &MK_Def_Level_1);
    Clear();
    M_Drawer();
    EXPECT_TRUE(TextAt(64, 180, "START GAME", CR_LIGHTGRAY));
    EXPECT_TRUE(CentredAt(9, "LEVEL SELECT", CR_YELLOW));
}

TEST_F(OptionPages, StartGameIsRefusedInANetworkGameAndWhileRecording)
{
    for (int which = 0; which < 2; ++which)
    {
        SCOPED_TRACE(which == 0 ? "network game" : "recording");
        netgame = which == 0;
        demorecording = which == 1;
        // A state other than a level, so a game that started in spite of the refusal would show up
        // as a changed gamestate.
        gamestate = GS_DEMOSCREEN;
        Open(&MK_Def_Level_1, 18);
        Sounds();
        Key(KEY_ENTER);
        EXPECT_TRUE(messageToPrint);
        // With no routine set the message asks nothing, and the key press below only closes it.
        EXPECT_EQ(messageRoutine, nullptr);
        EXPECT_NE(strstr(messageString, which == 0 ? "network game" : "recording a demo"),
                  nullptr);
        // The order counts: sfx_oof from the refusal comes before sfx_pistol.
        EXPECT_EQ(Sounds(), (std::vector<int>{sfx_oof, sfx_pistol}));
        EXPECT_EQ(gamestate, GS_DEMOSCREEN);
        // Starting a game could clear these flags, so their keeping the same values shows that the
        // refusal came first.
        EXPECT_EQ(netgame, which == 0);
        EXPECT_EQ(demorecording, which == 1);
        // Closes the message before the next round, which would otherwise begin with it still on
        // screen.
        Key(' ');
        EXPECT_FALSE(messageToPrint);
    }
}

}  // namespace
