// The Mirel option pages on the sample IWAD: one table per page of rows
// stepped from a value (variable after the step, text and colour pair
// shown), the one-shot routines and the order of what they re-initialise
// (through recording services), the device restart of the sound page, the
// settings reset, the binding pages' tables, captures, names and resets,
// page rings, values read out of range from the configuration, a
// rebinding that survives a restart of the program, and the pages over the
// game ending above the status bar.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "am_draw.h"
#include "am_map.h"
#include "ct_chat.h"
#include "d_bind.h"
#include "d_display.h"
#include "d_loop.h"
#include "d_settings.h"
#include "frame_on_screen.h"
#include "g_rewind.h"
#include "g_ticcmd.h"
#include "i_joystick.h"
#include "i_pal.h"
#include "i_shot.h"
#include "i_timer.h"
#include "i_sound.h"
#include "m_argv.h"
#include "m_config.h"
#include "m_sharedbind.h"
#include "mirel_menu_fixture.h"
#include "mk_widgets.h"
#include "mn_options.h"
#include "p_mobj.h"
#include "sb_bar.h"
#include "st_start.h"
#include "test_args.h"
#include "v_pproc.h"
#include "v_video.h"
#include "w_main.h"
#include "xvfb.h"

namespace
{

// ---- Recording services ----

std::vector<std::string> calls;

// The lambda captures nothing, because calls is at namespace scope, and so it converts to the
// plain function pointer a service entry holds. Running the entry appends its name to calls, where
// a test can compare which services ran and in what order.
#define RECORD(name) [] { calls.push_back(name); }

// The entries are matched to the members of mn_services_t by position alone. A name out of place
// would still compile and would make the order checks below compare the wrong services, so a new
// service has to be added here at the place it has in the struct.
const mn_services_t recording = {
    RECORD("ReInitGraphics"), RECORD("InitTrueColormaps"), RECORD("InitLightTables"),
    RECORD("ExecuteSetViewSize"), RECORD("FillBackScreen"), RECORD("SkyFlat"),
    RECORD("AutomapLevelInit"), RECORD("AutomapStart"), RECORD("SetColorPanes"),
    RECORD("SetPalette"), RECORD("InitPALTransMaps"), RECORD("ApplyFullscreen"),
    RECORD("SetVSync"), RECORD("ShutdownSound"), RECORD("InitSound"),
    RECORD("SetMusicVolume"), RECORD("StartMapSong"),
};

// Swaps the menus' service table for the recording one, so that a row's routine leaves names in
// calls where it would otherwise restart graphics or sound. Handle and Shown go straight to a row
// by page and row index, without opening the page or moving the cursor; tests that need the key
// handling open the page themselves with MN_ActivateMenu and SetMenu.
class MirelOptions : public MirelMenuTest
{
  protected:
    void SetUp() override
    {
        MirelMenuTest::SetUp();
        // Installed after the base setup, and calls emptied after that, so that a test begins with
        // an empty record.
        mn_services = recording;
        calls.clear();
        // A routine left stored by an earlier test would otherwise run at this test's first
        // NextFrame and put its own names into calls.
        post_rendering_hook = nullptr;
        nodrawers = 0;
        automapactive = 0;
        vid_fullscreen = 0;
    }
    void TearDown() override
    {
        // The table is global, so the engine's services go back in before the next fixture in the
        // same process runs.
        mn_services = mn_engine_services;
        post_rendering_hook = nullptr;
        MirelMenuTest::TearDown();
    }

    // The display's start of a frame: the stored routine runs once.
    static void NextFrame()
    {
        if (post_rendering_hook != nullptr)
        {
            // The pointer is copied and cleared before the call. A routine that stores another one
            // while it runs thereby keeps it for the following frame, and a second NextFrame with
            // nothing newly stored does nothing.
            void (*hook)() = post_rendering_hook;
            post_rendering_hook = nullptr;
            hook();
        }
    }

    // Direction 1 steps forward and 0 steps back. With -1 the row applies its value without
    // stepping: a resolution of 4 stays 4, while a contrast of 7.5 is brought down to its top of
    // 2.0.
    static void Handle(int page, int row, int direction)
    {
        Menus[page]->items[row].handler(direction);
    }

    static mn_shown_t Shown(int page, int row)
    {
        mn_shown_t s;
        // This has to be an EXPECT: the fatal ASSERT macros return without a value and so do not
        // compile in a function that returns one.
        EXPECT_TRUE(MN_RowShown(page, row, &s)) << "page " << page << " row " << row;
        return s;
    }
};

// A row stepped from before in direction: the value after, and the text and
// pair it then shows.
struct row_case_t
{
    // Index into Menus; row is the index into that page's items, counted from 0 with spacers
    // included.
    int page;
    int row;
    int *var;
    // Written to the variable just before the step, so a case does not depend on what the case
    // before it left there.
    int before;
    int direction;
    int after;
    const char *text;
    int pair;
};

// Runs the cases in order on the real variables and does not restore them, so code after a call
// sees the value of the last case for each variable. The ASSERT inside leaves only this function;
// the calling test goes on.
void RunCases(const std::vector<row_case_t> &cases)
{
    for (const row_case_t &c : cases)
    {
        SCOPED_TRACE("page " + std::to_string(c.page) + " row " + std::to_string(c.row) +
                     " from " + std::to_string(c.before) + " dir " + std::to_string(c.direction));
        *c.var = c.before;
        // The variable is checked first and the row's text and pair after it, so a failure tells a
        // wrong step from a wrong label.
        Menus[c.page]->items[c.row].handler(c.direction);
        EXPECT_EQ(*c.var, c.after);
        mn_shown_t s;
        ASSERT_TRUE(MN_RowShown(c.page, c.row, &s));
        EXPECT_STREQ(s.text, c.text);
        EXPECT_EQ(s.pair, c.pair);
    }
}

// ---- Page table and rings ----

TEST_F(MirelOptions, PageTableHasEveryPageWithItsPlaceAndRing)
{
    // One line of the expected page table. The fields arrows and pagekeys are flags saying which
    // keys turn pages there, and back is the index of the page that the back key leads to.
    struct page_case_t
    {
        int index, x, items, arrows, pagekeys, back;
    };
    // For example {14, 44, 13, 1, 1, 13} is page 14 at x 44 with 13 items, turned by the arrows
    // and the page keys, going back to page 13. Pages 25 to 28 turn with the page keys only, which
    // leaves left and right free to step the values on them.
    const page_case_t pages[] = {
        {8, 90, 10, 0, 0, 0},   {9, 48, 15, 0, 1, 8},   {10, 48, 15, 0, 1, 8},  {11, 48, 15, 0, 0, 8},
        {12, 48, 14, 0, 0, 8},  {13, 44, 17, 0, 0, 8},  {14, 44, 13, 1, 1, 13}, {15, 44, 11, 1, 1, 13},
        {16, 44, 15, 1, 1, 13}, {17, 44, 15, 1, 1, 13}, {18, 44, 14, 1, 1, 13}, {19, 44, 13, 1, 1, 13},
        {20, 44, 13, 1, 1, 13}, {21, 44, 10, 1, 1, 13}, {22, 44, 11, 1, 1, 13}, {23, 44, 14, 1, 1, 13},
        {24, 44, 7, 1, 1, 13},  {25, 44, 13, 0, 1, 13}, {26, 44, 8, 0, 1, 13},  {27, 44, 9, 0, 1, 13},
        {28, 44, 9, 0, 1, 13},  {29, 48, 11, 0, 0, 8},  {30, 48, 15, 0, 0, 8},  {31, 38, 13, 0, 1, 8},
        {32, 38, 13, 0, 1, 8},  {33, 38, 13, 0, 1, 8},  {34, 38, 15, 0, 1, 8},  {35, 38, 15, 0, 1, 8},
    };
    for (const page_case_t &p : pages)
    {
        SCOPED_TRACE(p.index);
        const menu_t *m = Menus[p.index];
        EXPECT_EQ(m->x, p.x);
        EXPECT_EQ(m->y, 20);
        EXPECT_EQ(m->itemCount, p.items);
        // The pages over the game in rows 9 apart, those with a background
        // of their own (controls, bindings, gamepad) 10 apart.
        const bool own_background = p.index >= 13 && p.index <= 28;
        EXPECT_EQ(m->font, own_background ? MENU_FONT_A : MENU_FONT_A_TIGHT);
        EXPECT_EQ(m->arrowsTurnPages, p.arrows);
        EXPECT_EQ(m->pageKeysTurnPages, p.pagekeys);
        EXPECT_EQ(m->prevMenu, p.back);
    }
    // Every binding table row lies on a labelled action row of its page.
    ASSERT_EQ(numkeybinds, NUM_KEYBINDS);
    // The counts are fatal checks because the loop and the fixed indices below read the tables up
    // to their ends.
    ASSERT_EQ(nummousebinds, NUM_MOUSEBINDS);
    ASSERT_EQ(numgamepadbinds, NUM_GAMEPADBINDS);
    for (int i = 0; i < numkeybinds; ++i)
    {
        // Ties the two tables together: the binding names a page and an item, and the item there
        // must carry the binding's id as its option. Inserting a row in a page without moving the
        // item numbers of the bindings below it fails here.
        const menuitem_t &item = Menus[keybinds[i].page]->items[keybinds[i].item];
        EXPECT_EQ(item.kind, MIK_ACTION);
        EXPECT_EQ(item.option, keybinds[i].id);
    }
    // The ids run in hundreds by group and not straight on with the index: indices 0 to 11 are 100
    // to 111, and index 12 starts again at 200. The checks sit on both sides of that step and
    // further down each table, where an entry added or dropped in between would show.
    EXPECT_EQ(keybinds[0].id, 100);
    EXPECT_EQ(keybinds[11].id, 111);
    EXPECT_EQ(keybinds[12].id, 200);
    EXPECT_EQ(keybinds[93].id, 806);
    EXPECT_EQ(mousebinds[29].id, 1204);
    EXPECT_EQ(gamepadbinds[16].id, 2016);
}

TEST_F(MirelOptions, RingsTurnAndReopenTheirLastPage)
{
    MN_ActivateMenu();
    SetMenu(MENU_MK_MAIN);
    // Row 3 of the main option page leads to the controls page, 13, and the first row there leads
    // into the key binding ring, pages 14 to 21.
    CurrentItPos = 3;
    Key(KEY_ENTER);
    ASSERT_EQ(Page(), 13);
    CurrentItPos = 0;
    Key(KEY_ENTER);
    EXPECT_EQ(Page(), 14);
    // Left and right turn the key ring, page keys too; drawing remembers.
    Key(KEY_LEFTARROW);
    // Left on the first page of the ring wraps to the last, 14 to 21, and the page key then wraps
    // the other way, 21 to 14.
    EXPECT_EQ(Page(), 21);
    Key(KEY_PGDN);
    EXPECT_EQ(Page(), 14);
    for (int i = 0; i < 4; ++i)
    {
        Key(KEY_RIGHTARROW);
    }
    ASSERT_EQ(Page(), 18);
    // Four turns have gone 14, 15, 16, 17, 18. The page is drawn once before leaving, since the
    // drawing stores the page that the ring opens on next time; the Enter below then lands on 18
    // and not on 14.
    MN_Drawer();
    Key(KEY_BACKSPACE);
    ASSERT_EQ(Page(), 13);
    CurrentItPos = 0;
    Key(KEY_ENTER);
    EXPECT_EQ(Page(), 18);

    // The gamepad ring turns only with the page keys.
    SetMenu(27);
    // The cursor is put on a value row on purpose: the page keys must turn the ring from there
    // too, 27 to 26, and page down from the last page, 28, wraps to 25.
    CurrentItPos = 1;
    Key(KEY_PGUP);
    EXPECT_EQ(Page(), 26);
    SetMenu(28);
    Key(KEY_PGDN);
    EXPECT_EQ(Page(), 25);
    SetMenu(27);
    CurrentItPos = 1;
    // The same row with the right arrow: page 27 does not turn with the arrows, so the key steps
    // the value from 5 to 6 and the page stays.
    joystick_turn_sensitivity = 5;
    Key(KEY_RIGHTARROW);
    EXPECT_EQ(Page(), 27);
    EXPECT_EQ(joystick_turn_sensitivity, 6);

    // Scroll rows.
    SetMenu(31);
    // Scrolling back from the first gameplay page, 31, wraps to the last, 33, and puts the cursor
    // on its bottom row, 12 of 13 items counted from 0. Scrolling forward from there wraps to 31.
    M_ScrollGameplay(0);
    EXPECT_EQ(Page(), 33);
    EXPECT_EQ(CurrentItPos, 12);
    M_ScrollGameplay(1);
    EXPECT_EQ(Page(), 31);
    SetMenu(9);
    // The video pages are a ring of two, 9 and 10, so back from 9 also gives 10, with the cursor
    // on the last of its 15 rows.
    M_ScrollVideo(0);
    EXPECT_EQ(Page(), 10);
    EXPECT_EQ(CurrentItPos, 14);
    SetMenu(35);
    M_ScrollMisc(1);
    EXPECT_EQ(Page(), 34);
    MN_Drawer();
    SetMenu(MENU_MK_MAIN);
    CurrentItPos = 7;
    Key(KEY_ENTER);
    EXPECT_EQ(Page(), 34);
}

// ---- Video and display ----

TEST_F(MirelOptions, VideoPagesRows)
{
    // The software renderer turns the vertical sync row into "N/A" and post-processing in use does
    // the same to the shimmer row, so both are off for the table and are tried on their own after
    // it.
    vid_force_software_renderer = 0;
    vid_uncapped_fps = 0;
    pproc_display_effects = pproc_plyrview_effects = 0;
    // Choice rows wrap and number rows stop at their ends: resolution goes from 6 forward to 1 and
    // from 1 back to 6, while a field of view of 135 stays 135. Gamma is stored as an index, not
    // as the factor shown: 0 shows "0.50", 10 shows "OFF" and 40 shows "5.0".
    RunCases({
        {9, 0, &vid_truecolor, 2, 1, 0, "ORIGINAL", PAIR_RED},
        {9, 0, &vid_truecolor, 0, 1, 1, "INTERPOLATED", PAIR_YELLOW},
        {9, 1, &vid_resolution, 6, 1, 1, "1X (200P)", PAIR_RED},
        {9, 1, &vid_resolution, 1, 0, 6, "6X (1200P)", PAIR_AMBER},
        {9, 1, &vid_resolution, 4, -1, 4, "4X (800P)", PAIR_YELLOW},
        {9, 1, &vid_resolution, 2, 1, 3, "3X (600P)", PAIR_GREEN},
        {9, 2, &vid_widescreen, 5, 1, 0, "OFF", PAIR_RED},
        {9, 2, &vid_widescreen, 2, 1, 3, "16:9", PAIR_GREEN},
        {9, 4, &vid_uncapped_fps, 0, 0, 1, "ON", PAIR_GREEN},
        {9, 6, &vid_vsync, 1, 1, 0, "OFF", PAIR_YELLOW},
        {9, 6, &vid_vsync, 0, 0, 1, "ON", PAIR_RED},
        {9, 7, &vid_showfps, 0, 1, 1, "ON", PAIR_GREEN},
        {9, 8, &vid_smooth_scaling, 0, 1, 1, "SMOOTH", PAIR_GREEN},
        {10, 0, &vid_graphical_startup, 2, 1, 0, "OFF", PAIR_RED},
        {10, 0, &vid_graphical_startup, 0, 0, 2, "SLOW", PAIR_YELLOW},
        {10, 1, &vid_screenwipe, 1, 1, 0, "OFF", PAIR_RED},
        {10, 2, &vid_banners, 0, 1, 1, "SAVE/LOAD/TRAVEL", PAIR_GREEN},
        {10, 4, &post_homshimmer, 0, 1, 1, "ON", PAIR_GREEN},
        {10, 5, &post_supersample, 6, 1, 0, "NONE", PAIR_RED},
        {10, 5, &post_supersample, 2, 1, 3, "3X", PAIR_GREEN},
        {10, 8, &post_rgbdrift, 0, 0, 2, "STRONG", PAIR_GREEN},
        {10, 10, &post_vignette, 3, 1, 4, "DARK", PAIR_GREEN},
        {10, 11, &post_filmgrain, 4, 1, 5, "NIGHTMARE", PAIR_GREEN},
        {10, 12, &post_motionblur, 0, 0, 5, "GHOST", PAIR_GREEN},
        {10, 13, &post_dofblur, 1, 0, 0, "OFF", PAIR_RED},
        {11, 0, &vid_fov, 135, 1, 135, "135", PAIR_YELLOW},
        {11, 0, &vid_fov, 91, 0, 90, "90", PAIR_RED},
        {11, 0, &vid_fov, 100, 1, 101, "101", PAIR_GREEN},
        {11, 1, &dp_menu_shading, 1, 0, 0, "OFF", PAIR_RED},
        {11, 1, &dp_menu_shading, 11, 1, 12, "12", PAIR_YELLOW},
        {11, 2, &dp_level_brightness, 8, 1, 8, "8", PAIR_YELLOW},
        {11, 4, &vid_gamma, 40, 1, 40, "5.0", PAIR_GAMMA},
        {11, 4, &vid_gamma, 11, 0, 10, "OFF", PAIR_GAMMA},
        {11, 4, &vid_gamma, 0, 0, 0, "0.50", PAIR_GAMMA},
        {11, 5, &vid_saturation, 200, 1, 200, "200%", PAIR_GREY},
        {11, 5, &vid_saturation, 0, 0, 0, "0%", PAIR_GREY},
        {11, 12, &msg_text_shadows, 0, 1, 1, "ON", PAIR_GREEN},
        {11, 13, &msg_fade, 3, 1, 0, "OFF", PAIR_RED},
        {11, 13, &msg_fade, 2, 1, 3, "FAST", PAIR_ORANGE},
        {11, 14, &msg_local_time, 0, 0, 2, "24-HOUR FORMAT", PAIR_GREEN},
    });

    // Post-processing in use: no shimmer change, "N/A".
    pproc_display_effects = 1;
    // Starting from 0 makes the refusal visible, as an accepted step would leave 1.
    post_homshimmer = 0;
    Handle(10, 4, 1);
    EXPECT_EQ(post_homshimmer, 0);
    EXPECT_STREQ(Shown(10, 4).text, "N/A");
    pproc_display_effects = 0;

    // The software renderer keeps vertical sync and shows "N/A".
    vid_force_software_renderer = 1;
    vid_vsync = 1;
    Handle(9, 6, 1);
    EXPECT_EQ(vid_vsync, 1);
    EXPECT_STREQ(Shown(9, 6).text, "N/A");
    EXPECT_EQ(Shown(9, 6).pair, PAIR_NA);
    vid_force_software_renderer = 0;
}

TEST_F(MirelOptions, FrameRateLimitSteps)
{
    // With the frame rate capped the limit cannot be stepped and the row shows "35" whatever is
    // stored, so the 60 is kept for when the cap is lifted.
    vid_uncapped_fps = 0;
    vid_fpslimit = 60;
    Handle(9, 5, 1);
    EXPECT_EQ(vid_fpslimit, 60);
    EXPECT_STREQ(Shown(9, 5).text, "35");
    EXPECT_EQ(Shown(9, 5).pair, PAIR_RED);

    vid_uncapped_fps = 1;
    struct
    {
        // The field run says whether the speed key is held, which makes the steps bigger: 495 goes
        // up to 500. The values between "NONE" (0) and 35 are skipped in both directions: 0 goes
        // up to 35, 35 goes down to 0, and 40 with the key held also ends at 0.
        int before, direction, run, after;
        const char *text;
        int pair;
    } cases[] = {
        {0, 1, 0, 35, "35", PAIR_GREEN},     {35, 0, 0, 0, "NONE", PAIR_PLAINRED},
        {0, 0, 0, 0, "NONE", PAIR_PLAINRED}, {495, 1, 1, 500, "500", PAIR_YELLOW},
        {40, 0, 1, 0, "NONE", PAIR_PLAINRED}, {600, 1, 0, 600, "600", PAIR_YELLOW},
        {600, 0, 0, 599, "599", PAIR_YELLOW}, {100, -1, 0, 100, "100", PAIR_GREEN},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.before);
        // The row reads the held key through the game's own key table, so the test sets the entry
        // of whatever key is bound to speed.
        gamekeydown[key_speed] = c.run;
        vid_fpslimit = c.before;
        Handle(9, 5, c.direction);
        EXPECT_EQ(vid_fpslimit, c.after);
        EXPECT_STREQ(Shown(9, 5).text, c.text);
        EXPECT_EQ(Shown(9, 5).pair, c.pair);
    }
    // The key table is global; a speed key left down would change the step size in later tests.
    gamekeydown[key_speed] = 0;
}

TEST_F(MirelOptions, ColourFloatsClampAndSnap)
{
    struct
    {
        // Steps are 0.025, with contrast kept in 0.1 to 2.0 and the intensities at 0 or above. So
        // 1.975 goes to 2.0, 0.01 stepped down stops at 0, and -3 stepped up is brought to 0. The
        // last case is not a number: comparisons with it are false, so it needs its own way to the
        // low end, 0.1.
        int row;
        float *var;
        float before;
        int direction;
        float after;
        const char *text;
    } cases[] = {
        {6, &vid_contrast, 0.1f, 0, 0.1f, "0.100"},   {6, &vid_contrast, 1.975f, 1, 2.0f, "2.000"},
        {6, &vid_contrast, 2.0f, 1, 2.0f, "2.000"},   {6, &vid_contrast, 1.0f, 0, 0.975f, "0.975"},
        {6, &vid_contrast, 7.5f, -1, 2.0f, "2.000"},  {7, &vid_r_intensity, 0.0f, 0, 0.0f, "0.000"},
        {7, &vid_r_intensity, 0.01f, 0, 0.0f, "0.000"}, {8, &vid_g_intensity, -3.0f, 1, 0.0f, "0.000"},
        {9, &vid_b_intensity, 1.0f, 1, 1.025f, "1.025"},
        {6, &vid_contrast, std::numeric_limits<float>::quiet_NaN(), 1, 0.1f, "0.100"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.before);
        *c.var = c.before;
        Handle(11, c.row, c.direction);
        EXPECT_FLOAT_EQ(*c.var, c.after);
        EXPECT_STREQ(Shown(11, c.row).text, c.text);
        // The routine is stored even when the step changes nothing, as in the first case, where
        // 0.1 stays 0.1. It is never run here, since no frame is started.
        EXPECT_EQ(post_rendering_hook, &M_MK_ColorHook);
    }
    // The colour rows hold the menu shading back for a second.
    EXPECT_GT(shade_wait, I_GetTime());

    // Acceleration on the controls page.
    struct
    {
        // Steps are 0.1 in the range 1.0 to 5.0. The last case applies 9.0 without a step and gets
        // the upper end.
        float before;
        int direction;
        float after;
        const char *text;
        int pair;
    } accel[] = {
        {5.0f, 1, 5.0f, "5.0", PAIR_GREEN}, {1.0f, 0, 1.0f, "1.0", PAIR_RED},
        {1.9f, 1, 2.0f, "2.0", PAIR_MENU},  {1.0f, 1, 1.1f, "1.1", PAIR_YELLOW},
        {9.0f, -1, 5.0f, "5.0", PAIR_GREEN},
    };
    for (const auto &c : accel)
    {
        mouse_acceleration = c.before;
        Handle(13, 10, c.direction);
        // Compared with a tolerance of a few units in the last place, because 0.1 has no exact
        // binary form and 1.9 plus a step need not be exactly 2.0.
        EXPECT_FLOAT_EQ(mouse_acceleration, c.after);
        EXPECT_STREQ(Shown(13, 10).text, c.text);
        EXPECT_EQ(Shown(13, 10).pair, c.pair);
    }
}

TEST_F(MirelOptions, HooksRunOnceAtTheNextFrameInOrder)
{
    // Two resolution steps before a frame: one re-initialisation.
    vid_resolution = 2;
    // The variable moves at once, 2 to 3 to 4, but both steps store the same routine in the one
    // hook pointer, so the costly part is recorded once, at the frame that follows.
    Handle(9, 1, 1);
    Handle(9, 1, 1);
    EXPECT_EQ(vid_resolution, 4);
    EXPECT_TRUE(calls.empty());
    // Set before the frame starts, so the routine runs with the automap open and the expected list
    // ends with the automap being started again.
    automapactive = 1;
    NextFrame();
    const std::vector<std::string> resolution = {"ReInitGraphics",   "ExecuteSetViewSize",
                                                 "FillBackScreen",   "SkyFlat",
                                                 "AutomapLevelInit", "AutomapStart"};
    EXPECT_EQ(calls, resolution);
    calls.clear();
    // NextFrame cleared the pointer before it ran the routine, so a frame with no step before it
    // re-initialises nothing.
    NextFrame();
    EXPECT_TRUE(calls.empty());

    // The pointer stays over the same place of the bigger frame.
    menu_mouse_x = 100;
    menu_mouse_y = 60;
    vid_resolution = 2;
    Handle(9, 1, 1);
    // The pointer is scaled by new over old resolution, 100 * 3 / 2 = 150 and 60 * 3 / 2 = 90.
    // This happens in the step itself and not in the stored routine, as no frame has started yet.
    EXPECT_EQ(menu_mouse_x, 150);
    EXPECT_EQ(menu_mouse_y, 90);
    NextFrame();
    calls.clear();

    // Exclusive full screen: two presses, one flip.
    vid_fullscreen_exclusive = 0;
    vid_fullscreen = 1;
    // The flag is flipped by the stored routine and not by the key press. Two presses before a
    // frame therefore store the same routine twice and give one flip, 0 to 1, where flipping at
    // each press would end at 0 again.
    Handle(9, 3, 1);
    Handle(9, 3, 1);
    EXPECT_EQ(vid_fullscreen_exclusive, 0);
    NextFrame();
    EXPECT_EQ(vid_fullscreen_exclusive, 1);
    EXPECT_EQ(calls, std::vector<std::string>{"ApplyFullscreen"});
    calls.clear();

    // Rendering mode; colour rows; gamma at once without a hook.
    Handle(9, 0, 1);
    NextFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"InitTrueColormaps", "InitLightTables",
                                               "ExecuteSetViewSize"}));
    calls.clear();
    // Set to something other than -1 first, so that the check after the frame proves that the
    // colour routine asked for a full redraw of the status bar.
    SB_state = 0;
    Handle(11, 5, 1);
    NextFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"InitTrueColormaps", "FillBackScreen",
                                               "SetColorPanes", "SetPalette"}));
    EXPECT_EQ(SB_state, -1);
    calls.clear();
    // Gamma goes another way than the other colour rows: its services run inside the step, in
    // their own order, and the hook stays empty.
    vid_gamma = 10;
    Handle(11, 4, 1);
    EXPECT_EQ(post_rendering_hook, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"SetPalette", "InitTrueColormaps",
                                               "InitPALTransMaps", "FillBackScreen"}));
    calls.clear();
    // The field of view also acts at once; its two calls are recorded with no frame started.
    Handle(11, 0, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"InitLightTables", "ExecuteSetViewSize"}));
}

TEST_F(MirelOptions, MessagesRowShowsItsNoticeEvenWhenTurnedOff)
{
    msg_show = 1;
    // Cleared first, so that the lock found below can only come from the row.
    players[0].message_lock = 0;
    Handle(11, 11, 1);
    EXPECT_EQ(msg_show, 0);
    EXPECT_STREQ(players[0].message, "MESSAGES OFF");
    EXPECT_EQ(players[0].message_tics, 140);
    EXPECT_NE(players[0].message_lock, 0);
    EXPECT_STREQ(Shown(11, 11).text, "OFF");
    // The colours follow the default and not on and off: "ON" is red and "OFF" yellow. The second
    // step also shows that a new notice of the row replaces the locked one.
    EXPECT_EQ(Shown(11, 11).pair, PAIR_YELLOW);
    Handle(11, 11, 0);
    EXPECT_STREQ(players[0].message, "MESSAGES ON");
    EXPECT_EQ(Shown(11, 11).pair, PAIR_RED);
}

// ---- Sound and controls ----

TEST_F(MirelOptions, MusicDeviceCycleRestartsTheSoundLayerInOrder)
{
    // Two entries of the cycle, OPL2 and OPL3, share device number 3 and differ only in
    // snd_dmxoption, which is why the list of devices below holds 3 at both ends. Device number
    // and option have to be set together to pick an entry.
    snd_musicdevice = 3;
    M_SetStringVariable(&snd_dmxoption, "");
    const char *forward[] = {"OPL3 SYNTH", "NATIVE MIDI", "FLUIDSYNTH", "GUS (EMULATED)", "DISABLED",
                             "OPL2 SYNTH"};
    const int devices[] = {3, 8, 11, 5, 0, 3};
    // Six steps go once round the cycle and end on the entry it started from.
    for (int i = 0; i < 6; ++i)
    {
        Handle(12, 7, 1);
        EXPECT_EQ(snd_musicdevice, devices[i]);
        EXPECT_STREQ(Shown(12, 7).text, forward[i]);
        EXPECT_EQ(Shown(12, 7).pair, devices[i] == 0 ? PAIR_PLAINRED : PAIR_GREEN);
    }
    EXPECT_STREQ(snd_dmxoption, "");
    snd_musicdevice = 0;
    // Back from "DISABLED" gives the entry that came before it going forward, so both directions
    // walk the same list.
    Handle(12, 7, 0);
    EXPECT_STREQ(Shown(12, 7).text, "GUS (EMULATED)");

    // Re-applying restarts at once: down, up again, volume, the map's song.
    calls.clear();
    Handle(12, 7, -1);
    EXPECT_EQ(calls, (std::vector<std::string>{"ShutdownSound", "InitSound", "SetMusicVolume",
                                               "StartMapSong"}));
    EXPECT_EQ(mus_force_replay, 0);
    EXPECT_FALSE(MN_MusicRestartPending());

    // A step waits for the player to stop stepping: the row shows each
    // device at once, "LOADING..." on the frame before the sound layer
    // restarts, once, for the device shown.
    MenuActive = 1;
    // The wait is tried with the menu open. Two steps are made with a tic in between, from the GUS
    // entry over "DISABLED" to OPL2, and neither may reach the sound layer yet.
    calls.clear();
    Handle(12, 7, 1);
    MN_Ticker();
    Handle(12, 7, 1);
    EXPECT_STREQ(Shown(12, 7).text, "OPL2 SYNTH");
    EXPECT_TRUE(calls.empty());
    int loading_frames = 0;
    // The limit of 100 tics keeps a restart that never comes from hanging the test; calls would
    // then still be empty and the comparison after the loop would fail.
    for (int tics = 0; tics < 100 && MN_MusicRestartPending(); ++tics)
    {
        // Read before the tic, as a frame drawn at this moment would show it. The tic after the
        // frame with "LOADING..." is the one that restarts the device, so the restart is pending
        // after a tic exactly when that text was not on show before it.
        const bool loading = strcmp(Shown(12, 7).text, "LOADING...") == 0;
        loading_frames += loading ? 1 : 0;
        EXPECT_TRUE(calls.empty());
        MN_Ticker();
        EXPECT_EQ(MN_MusicRestartPending(), !loading);
    }
    EXPECT_EQ(loading_frames, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"ShutdownSound", "InitSound", "SetMusicVolume",
                                               "StartMapSong"}));
    EXPECT_STREQ(Shown(12, 7).text, "OPL2 SYNTH");

    // Without drawing the song is not started; with the menu closed the
    // device starts on the next tic.
    calls.clear();
    // The list expected below ends at the volume, without StartMapSong. Closing the menu cuts the
    // wait short, so a single tic is enough.
    nodrawers = 1;
    Handle(12, 7, 1);
    MenuActive = 0;
    MN_Ticker();
    EXPECT_FALSE(MN_MusicRestartPending());
    EXPECT_EQ(calls, (std::vector<std::string>{"ShutdownSound", "InitSound", "SetMusicVolume"}));
    nodrawers = 0;

    // Outside the cycle: unchanged, "UNKNOWN", still restarted.
    snd_musicdevice = 3;
    // Device 3 with this option matches no entry of the cycle, so there is no place to step from:
    // number and option are both left as the user wrote them.
    M_SetStringVariable(&snd_dmxoption, "-opl9");
    calls.clear();
    Handle(12, 7, 1);
    EXPECT_EQ(snd_musicdevice, 3);
    EXPECT_STREQ(snd_dmxoption, "-opl9");
    EXPECT_STREQ(Shown(12, 7).text, "UNKNOWN");
    // Only the number of calls is checked, the full four of a restart, and no tic is needed to get
    // them.
    EXPECT_EQ(calls.size(), 4u);
    snd_musicdevice = 42;
    Handle(12, 7, 0);
    EXPECT_EQ(snd_musicdevice, 42);
    EXPECT_STREQ(Shown(12, 7).text, "UNKNOWN");
}

// The option pages drawn over the game keep every row, footer and help
// line above the status bar at the default screen size: the lowest row a
// page writes, with the cursor on each of its rows (so that every help line
// shows) and the settings that show the longest help, lies above the first
// row the bar draws. The sound page's soundtrack row is spelt right.
TEST_F(MirelOptions, PagesOverTheGameEndAboveTheStatusBar)
{
    const pixel_t background = 0xFF123456u;
    // Returns the greatest y with a pixel that differs from the given colour, or -1 when nothing
    // was drawn. A pixel drawn in exactly the background colour would go unseen, hence a colour
    // unlike the menu's.
    const auto lowest_row = [&](pixel_t colour) {
        int lowest = -1;
        for (int x = 0; x < SCREENWIDTH; ++x)
        {
            for (int y = 0; y < SCREENHEIGHT; ++y)
            {
                // The frame is stored by columns: pixel (x, y) lies at x * SCREENHEIGHT + y.
                if (frame_->pixels[static_cast<size_t>(x) * SCREENHEIGHT + y] != colour)
                {
                    lowest = std::max(lowest, y);
                }
            }
        }
        return lowest;
    };
    const auto highest_row = [&](pixel_t colour) {
        int highest = SCREENHEIGHT;
        for (int x = 0; x < SCREENWIDTH; ++x)
        {
            // The bound is the best row so far, so each further column is searched only above it.
            // With nothing drawn the result stays SCREENHEIGHT.
            for (int y = 0; y < highest; ++y)
            {
                if (frame_->pixels[static_cast<size_t>(x) * SCREENHEIGHT + y] != colour)
                {
                    highest = y;
                    break;
                }
            }
        }
        return highest;
    };

    // The bar at the default screen size, alone on the frame.
    dp_screen_size = 10;
    gamestate = GS_LEVEL;
    // The bar needs a player with a body. This one lives on the stack, so the player's pointer to
    // it is cleared again as soon as the bar has been drawn.
    mobj_t body{};
    players[0].mo = &body;
    players[0].health = body.health = 100;
    viewheight = SCREENHEIGHT - SBARHEIGHT;
    scaledviewwidth = 0;
    SB_Init();
    Clear(background);
    V_MarkWritten(V_EVERY_ROW);
    // Makes the bar draw itself whole; a partial update would give a first row that is too low.
    SB_state = -1;
    SB_Drawer();
    const int bar_top = highest_row(background);
    players[0].mo = nullptr;
    // Guards the measurement itself: a bar that drew nothing would give SCREENHEIGHT, and a stray
    // pixel high in the frame would give a small number, and either would make the comparisons
    // below meaningless.
    ASSERT_GT(bar_top, 100);
    ASSERT_LT(bar_top, SCREENHEIGHT);

    // Help lines: the music device without its bank, no remastered music,
    // the autoload and folder explanations, the longest filter name.
    const int old_device = snd_musicdevice;
    snd_musicdevice = 5;
    // The path variable is pointed at this local array, so it has to be set back to null before
    // the test returns.
    char empty[] = "";
    gus_patch_path = empty;
    remaster_ost_r = remaster_ost_o = false;
    a11y_colorblind = 8;
    menu_highlight = 2;
    // Two settings that change the help lines, tried in three chosen pairs and not in every
    // combination.
    struct variant_t
    {
        int autoload;
        int organize;
    };
    // Pages 13 to 28 are left out: they have a background of their own and are not drawn over the
    // game.
    for (const int page : {8, 9, 10, 11, 12, 29, 30, 31, 32, 33, 34, 35})
    {
        MN_ActivateMenu();
        SetMenu(page);
        for (const variant_t v : {variant_t{1, 0}, variant_t{2, 1}, variant_t{0, 0}})
        {
            autoload_wad = v.autoload;
            organize_savefiles = organize_screenshots = v.organize;
            for (int row = 0; row < CurrentMenu->itemCount; ++row)
            {
                SCOPED_TRACE("page " + std::to_string(page) + " cursor row " + std::to_string(row));
                CurrentItPos = row;
                // No tic runs in this loop, so the fade of the row under the cursor is set by hand
                // before each draw.
                CurrentMenu->items[row].fade = 5;
                // Without a clear before every draw, the help line of an earlier cursor row would
                // still be in the frame and be measured again.
                Clear(background);
                MN_Drawer();
                EXPECT_LT(lowest_row(background), bar_top) << "the bar starts at row " << bar_top;
            }
        }
        MN_DeactivateMenu();
    }
    gus_patch_path = nullptr;
    snd_musicdevice = old_device;
    autoload_wad = 1;
    organize_savefiles = organize_screenshots = 0;
    a11y_colorblind = 0;

    EXPECT_STREQ(Menus[12]->items[13].text, "PREFERRED SOUNDTRACK");
}

TEST_F(MirelOptions, SoundAndControlsRows)
{
    // Two rows show the opposite of what they store: mouse_novert going to 1 shows "OFF", and so
    // does ctrl_noartiskip going to 0 after its own fashion of naming. For the channels both ends,
    // 2 and 16, are yellow, 8 is red and the values between are green.
    RunCases({
        {12, 8, &snd_monosfx, 0, 1, 1, "MONO", PAIR_PLAINRED},
        {12, 9, &snd_pitchshift, 1, 0, 0, "OFF", PAIR_PLAINRED},
        {12, 10, &snd_channels, 2, 0, 2, "2", PAIR_YELLOW},
        {12, 10, &snd_channels, 16, 1, 16, "16", PAIR_YELLOW},
        {12, 10, &snd_channels, 7, 1, 8, "8", PAIR_RED},
        {12, 10, &snd_channels, 8, 1, 9, "9", PAIR_GREEN},
        {12, 11, &snd_mute_inactive, 0, 1, 1, "ON", PAIR_GREEN},
        {13, 11, &mouse_threshold, 32, 1, 32, "32", PAIR_GREEN},
        {13, 11, &mouse_threshold, 11, 0, 10, "10", PAIR_MENU},
        {13, 11, &mouse_threshold, 1, 0, 0, "0", PAIR_RED},
        {13, 11, &mouse_threshold, 4, 1, 5, "5", PAIR_YELLOW},
        {13, 13, &mouse_novert, 0, 1, 1, "OFF", PAIR_PLAINRED},
        {13, 14, &mouse_y_invert, 0, 1, 1, "ON", PAIR_GREEN},
        {13, 16, &ctrl_noartiskip, 1, 1, 0, "OFF", PAIR_PLAINRED},
    });
    // The volumes and sensitivities show at their own places.
    snd_MusicVolume = 9;
    mn_shown_t s = Shown(12, 3);
    EXPECT_STREQ(s.text, "9");
    EXPECT_EQ(s.x, 228);
    EXPECT_EQ(s.y, 20 + 9 * 4 + 5);  // under the slider on rows 9 apart
    mouse_sensitivity_y = 255;
    s = Shown(13, 7);
    EXPECT_EQ(s.pair, PAIR_YELLOW);
    // The same place as for the volume above, one line below the row plus 5, but with this page's
    // rows 10 apart: 20 + 10 * 8 + 5 = 105.
    EXPECT_EQ(s.y, 105);
    mouseSensitivity = 14;
    EXPECT_EQ(Shown(13, 4).pair, PAIR_MENU);

    // Mouse look off starts the view centring.
    mouse_look = 1;
    // Cleared first, so that the check below shows that turning mouse look off started the
    // centring.
    players[0].centering = 0;
    Handle(13, 12, 1);
    EXPECT_EQ(mouse_look, 0);
    EXPECT_NE(players[0].centering, 0);
    EXPECT_STREQ(Shown(13, 12).text, "OFF");
}

TEST_F(MirelOptions, SensitivityBarClickSetsTheValueFromThePointer)
{
    MN_ActivateMenu();
    SetMenu(13);
    CurrentItPos = 4;
    // Far beyond what the bar can set, so the value has to come from the pointer and not from a
    // step.
    mouseSensitivity = 200;
    menu_mouse_allow_click = 1;
    // The right end of the horizontal bar.
    menu_mouse_x = vid_resolution * (WIDESCREENDELTA + 66 + 132);
    menu_mouse_y = vid_resolution * 80;
    // The click is taken while the page is drawn: the drawing compares the pointer, in frame
    // pixels, with the bar, sets 15 for its right end and clears the pending click so that it acts
    // once.
    MN_Drawer();
    EXPECT_EQ(mouseSensitivity, 15);
    EXPECT_EQ(menu_mouse_allow_click, 0);
    EXPECT_EQ(Shown(13, 4).pair, PAIR_GREEN);
    // A click elsewhere stays pending.
    menu_mouse_allow_click = 1;
    menu_mouse_y = vid_resolution * 150;
    MN_Drawer();
    EXPECT_EQ(menu_mouse_allow_click, 1);
}

TEST_F(MirelOptions, PreferredSoundtrackSkipsMissingOnes)
{
    // The values are 0 off, 1 remix and 2 original. A step passes over a soundtrack that is not
    // loaded: with only the original, 0 goes forward to 2 and then to 0. With neither loaded the
    // stored value is kept and the row shows "N/A".
    struct
    {
        bool remix, original;
        int before, direction, after;
        const char *text;
        int pair;
    } cases[] = {
        {false, true, 0, 1, 2, "ORIGINAL", PAIR_YELLOW}, {false, true, 2, 1, 0, "OFF", PAIR_PLAINRED},
        {false, true, 0, 0, 2, "ORIGINAL", PAIR_YELLOW}, {true, false, 0, 1, 1, "REMIX", PAIR_GREEN},
        {true, false, 1, 1, 0, "OFF", PAIR_PLAINRED},    {true, true, 2, 0, 1, "REMIX", PAIR_GREEN},
        {true, false, 2, 0, 1, "REMIX", PAIR_GREEN},     {false, false, 1, 1, 1, "N/A", PAIR_PLAINRED},
    };
    gamestate = GS_DEMOSCREEN;
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.before);
        remaster_ost_r = c.remix;
        remaster_ost_o = c.original;
        snd_remaster_ost = c.before;
        Handle(12, 13, c.direction);
        EXPECT_EQ(snd_remaster_ost, c.after);
        EXPECT_STREQ(Shown(12, 13).text, c.text);
        EXPECT_EQ(Shown(12, 13).pair, c.pair);
    }
    // Both flags are global and would make later tests see a soundtrack as loaded.
    remaster_ost_r = remaster_ost_o = false;
}

// ---- Key, mouse and gamepad bindings ----

TEST_F(MirelOptions, KeyCapturesFollowTheGroupsAndTheRowsShowTheirNames)
{
    MN_ActivateMenu();
    SetMenu(14);
    // Bind F to jump (100 + 8): F leaves the other game rows, not the
    // automap's follow mode.
    key_map_follow = 'f';
    // F is put on a row of the same group and on one of another group, so the one capture below
    // shows both what is taken away and what is left.
    key_use2 = 'f';
    CurrentItPos = 8;
    Key(KEY_ENTER);
    EXPECT_TRUE(KbdIsBinding);
    EXPECT_STREQ(Shown(14, 8).text, "?");
    EXPECT_EQ(Shown(14, 8).pair, PAIR_YELLOW);
    Key('f', 'f');
    EXPECT_FALSE(KbdIsBinding);
    // Jump already has a first key, the slash, so F goes into its second place and the row shows
    // both.
    EXPECT_EQ(key_jump2, 'f');
    EXPECT_EQ(key_use2, 0);
    EXPECT_EQ(key_map_follow, 'f');
    EXPECT_STREQ(Shown(14, 8).text, "/ OR F");
    EXPECT_EQ(Shown(14, 8).pair, PAIR_GREEN);

    // W OR S: S again leaves W alone; W again moves S up.
    key_up = 'w';
    key_up2 = 's';
    CurrentItPos = 0;
    EXPECT_STREQ(Shown(14, 0).text, "W OR S");
    Key(KEY_ENTER);
    Key('w', 'w');
    // Pressing a key the row already holds removes it. W was the first key, so S moves up into the
    // first place and the second is emptied.
    EXPECT_EQ(key_up, 's');
    EXPECT_EQ(key_up2, 0);
    // Escape changes nothing; Del clears both keys.
    Key(KEY_ENTER);
    Key(KEY_ESCAPE);
    EXPECT_EQ(key_up, 's');
    EXPECT_FALSE(KbdIsBinding);
    MenuActive = 1;
    Key(KEY_DEL);
    // Outside a capture Del works on the row under the cursor and empties both of its places.
    EXPECT_EQ(key_up, 0);
    EXPECT_STREQ(Shown(14, 0).text, "---");
    EXPECT_EQ(Shown(14, 0).pair, PAIR_PLAINRED);
    // A second key alone shows alone; a new key fills the first place.
    key_down = 0;
    key_down2 = 'x';
    EXPECT_STREQ(Shown(14, 1).text, "X");
    // Codes without a name show "---" but stay bound.
    key_down = 300;
    EXPECT_STREQ(Shown(14, 1).text, "--- OR X");
    EXPECT_STREQ(M_KeyName(-5), "---");
    EXPECT_STREQ(M_KeyName(91), "(");
    EXPECT_STREQ(M_KeyName(184), "ALT");

    // The reset prompt of the last page restores every default.
    key_180turn = 'q';
    // The changed keys belong to pages 14 and 19 while the prompt is raised from page 21, which
    // shows that the reset reaches the whole table and not only the page it is called from.
    key_map_zoomin = 0;
    SetMenu(21);
    CurrentItPos = 9;
    Key(KEY_ENTER);
    ASSERT_TRUE(askforquit);
    EXPECT_EQ(typeofask, 7);
    Key('y', 'y');
    EXPECT_FALSE(askforquit);
    EXPECT_TRUE(MenuActive);
    EXPECT_EQ(Page(), 21);
    EXPECT_STREQ(Shown(19, 2).text, "= OR NUM+");
    EXPECT_STREQ(Shown(14, 9).text, "---");
    // 119 is the code of "w". The second key of jump, bound above, is gone as well.
    EXPECT_EQ(key_up, 119);
    EXPECT_EQ(key_jump2, 0);
}

TEST_F(MirelOptions, MouseAndGamepadRowsCaptureAndName)
{
    MN_ActivateMenu();
    SetMenu(22);
    mousebfire = 0;
    // Mouse bindings use -1 for no button, as 0 is the left button; key bindings use 0 for no key.
    mousebfire2 = -1;
    mousebstrafe = 1;
    CurrentItPos = 0;
    Key(KEY_ENTER);
    ASSERT_TRUE(MouseIsBinding);
    // The press is given both as the button number and as a bit of the event, and the two have to
    // name the same button.
    SDL_mouseButton = 1;
    Mouse(1 << MOUSE_BIT_RIGHT);
    EXPECT_FALSE(MouseIsBinding);
    // Fire keeps its left button in the first place and takes the right one as its second. Strafe
    // held the right button and loses it, as a button serves one action of the group at a time.
    EXPECT_EQ(mousebfire2, 1);
    EXPECT_EQ(mousebstrafe, -1);
    EXPECT_STREQ(Shown(22, 0).text, "LEFT OR RIGHT");
    EXPECT_STREQ(Shown(22, 6).text, "---");
    mousebforward = -1;
    // Buttons without a name of their own are shown counted from 1, so button 5 reads "BTN6". With
    // the first place empty, the second is shown alone.
    mousebforward2 = 5;
    EXPECT_STREQ(Shown(22, 1).text, "BTN6");
    mousebforward = 6;
    EXPECT_STREQ(Shown(22, 1).text, "BTN7 OR BTN6");

    // Gamepad names, including unnamed buttons.
    CurrentItPos = -1;
    // The last argument picks the naming, 2 for the gamepad and 1 for the mouse. Unnamed gamepad
    // buttons are also counted from 1: 15 is "PAD16" and 20 is "PAD21", while 21 has a name.
    EXPECT_STREQ(M_MakeBindName(0, 15, 2), "PAD16");
    EXPECT_STREQ(M_MakeBindName(0, 21, 2), "LTRIGGER");
    EXPECT_STREQ(M_MakeBindName(0, 20, 2), "PAD21");
    EXPECT_STREQ(M_MakeBindName(0, -1, 2), "---");
    EXPECT_STREQ(M_MakeBindName(0, 4, 1), "WHLDN");

    // Without a device no capture starts and Del does nothing.
    SetMenu(25);
    // The gamepad is switched on here, so the missing device alone is what holds the capture and
    // Del back.
    gamepad_enable = 1;
    joystick = nullptr;
    gamepad = nullptr;
    CurrentItPos = 4;
    Key(KEY_ENTER);
    EXPECT_FALSE(GamepadIsBinding);
    joybuse = 2;
    Key(KEY_DEL);
    EXPECT_EQ(joybuse, 2);
    // With one open: A for use leaves fire.
    static int dummy;
    // Only an address that is not null; there is no SDL joystick behind it. Nothing may pass it to
    // SDL while it is set, and it is cleared again further down.
    joystick = reinterpret_cast<SDL_Joystick *>(&dummy);
    joybfire = 0;
    Key(KEY_ENTER);
    ASSERT_TRUE(GamepadIsBinding);
    // With no buttons down before, the bit sent next counts as a new press.
    joybuttons_prev = 0;
    Pad(1 << 0);
    EXPECT_EQ(joybuse, 0);
    EXPECT_EQ(joybfire, -1);
    EXPECT_STREQ(Shown(25, 2).text, "---");
    EXPECT_STREQ(Shown(25, 4).text, "A");
    // A press of only higher buttons goes on capturing.
    Key(KEY_ENTER);
    joybuttons_prev = 0;
    joybuttons_blocked = 0;
    Pad(1 << 20);
    EXPECT_TRUE(GamepadIsBinding);
    // The capture is still open after a button it does not take, so it is ended by hand; otherwise
    // it would still be waiting when the next row is used.
    GamepadIsBinding = 0;

    // The gamepad row and the controller lines.
    CurrentItPos = 0;
    Key(KEY_ENTER);
    EXPECT_EQ(gamepad_enable, 0);
    EXPECT_STREQ(Shown(25, 0).text, "OFF");
    joystick = nullptr;

    // Gamepad reset reaches the settings pages too.
    joystick_look_axis = -1;
    // An axis, a dead zone and a button are changed, which belong to pages 27, 28 and 25, and the
    // reset is raised from page 26.
    joystick_x_dead_zone = 5;
    joybuse = 7;
    SetMenu(26);
    CurrentItPos = 7;
    Key(KEY_ENTER);
    ASSERT_EQ(typeofask, 11);
    Key('y', 'y');
    EXPECT_EQ(joystick_look_axis, 3);
    EXPECT_EQ(joystick_x_dead_zone, 33);
    EXPECT_EQ(joybuse, 2);
    // Mouse reset.
    mousebfire2 = 3;
    SetMenu(24);
    CurrentItPos = 6;
    Key(KEY_ENTER);
    // Each device has a prompt kind of its own: 7 resets the keys, 8 the mouse and 11 the gamepad.
    ASSERT_EQ(typeofask, 8);
    Key('y', 'y');
    EXPECT_EQ(mousebfire2, -1);
    EXPECT_EQ(mousebstrafe, 1);
}

TEST_F(MirelOptions, GamepadSettingsRows)
{
    // An axis runs from -1, shown as "OFF", to 7, and does not wrap; axes without a name show
    // their number. The axis value 99, applied without a step, comes down to 7.
    RunCases({
        {27, 0, &use_analog, 1, 0, 0, "OFF", PAIR_PLAINRED},
        {27, 1, &joystick_turn_sensitivity, 20, 1, 20, "20", PAIR_GREEN},
        {27, 3, &joystick_look_sensitivity, 0, 0, 0, "0", PAIR_GREEN},
        {27, 4, &joystick_x_axis, -1, 0, -1, "OFF", PAIR_PLAINRED},
        {27, 4, &joystick_x_axis, -1, 1, 0, "LEFT X", PAIR_GREEN},
        {27, 5, &joystick_y_axis, 7, 1, 7, "7", PAIR_GREEN},
        {27, 6, &joystick_strafe_axis, 3, 1, 4, "L TRIGGER", PAIR_GREEN},
        {27, 7, &joystick_look_axis, 99, -1, 7, "7", PAIR_GREEN},
        {28, 0, &joystick_x_invert, 0, 0, 1, "ON", PAIR_GREEN},
        {28, 4, &joystick_x_dead_zone, 100, 1, 100, "100", PAIR_GREEN},
        {28, 7, &joystick_look_dead_zone, 0, 0, 0, "0", PAIR_GREEN},
    });
}

// ---- Widgets and automap ----

TEST_F(MirelOptions, WidgetsAndAutomapRows)
{
    // The colours of several automap rows depend on these two settings. A shading of 12 is red
    // without the overlay and yellow with it, and the minimap rows turn red when the minimap is
    // off, as the checks after the table show.
    automap_overlay = 0;
    automap_mini = 1;
    RunCases({
        {29, 1, &widget_scheme, 4, 1, 0, "OFF", PAIR_RED},
        {29, 1, &widget_scheme, 0, 0, 4, "NYXO", PAIR_GREEN},
        {29, 2, &widget_location, 0, 1, 1, "TOP", PAIR_GREEN},
        {29, 3, &widget_alignment, 1, 1, 2, "AUTO", PAIR_GREEN},
        {29, 5, &widget_totaltime, 1, 0, 0, "AUTOMAP", PAIR_RED},
        {29, 7, &widget_coords, 2, 1, 0, "OFF", PAIR_RED},
        {29, 10, &widget_health, 3, 1, 4, "BOTTOM+NAME", PAIR_GREEN},
        {30, 0, &automap_smooth, 1, 1, 0, "OFF", PAIR_YELLOW},
        {30, 1, &automap_thick, 6, 1, 0, "DEFAULT", PAIR_RED},
        {30, 1, &automap_thick, 0, 0, 6, "AUTO", PAIR_GREEN},
        {30, 7, &automap_shading, 12, 1, 12, "12", PAIR_RED},
        {30, 11, &automap_mini_size, 1, 0, 1, "SMALLEST", PAIR_YELLOW},
        {30, 11, &automap_mini_size, 3, 1, 4, "MEDIUM", PAIR_GREEN},
        {30, 12, &automap_mini_thick, 0, 0, 6, "AUTO", PAIR_GREEN},
        {30, 13, &automap_mini_shading, 13, 1, 13, "13", PAIR_YELLOW},
        {30, 13, &automap_mini_shading, 1, 0, 0, "0", PAIR_PLAINRED},
        {30, 14, &automap_mini_zoom, 0, 1, 1, "FIXED", PAIR_GREEN},
    });
    automap_overlay = 1;
    automap_shading = 12;
    EXPECT_EQ(Shown(30, 7).pair, PAIR_YELLOW);
    automap_mini = 0;
    automap_mini_size = 1;
    EXPECT_EQ(Shown(30, 11).pair, PAIR_RED);
    EXPECT_EQ(Shown(30, 14).pair, PAIR_RED);
    automap_mini_size = 9;
    EXPECT_STREQ(Shown(30, 11).text, "UNKNOWN");

    // Smoothing table: the normal one only textured without overlay.
    automap_overlay = 0;
    // Row 3 switches the textured background and row 6 the overlay. The four steps go through
    // textured alone, textured with overlay, textured alone again, and neither; only the textured
    // state without overlay uses the normal table.
    automap_textured_bg = 0;
    Handle(30, 3, 1);
    EXPECT_EQ(antialias, antialias_normal);
    Handle(30, 6, 1);
    EXPECT_EQ(antialias, antialias_overlay);
    Handle(30, 6, 1);
    Handle(30, 3, 1);
    EXPECT_EQ(antialias, antialias_overlay);

    // The widget font twice leaves the routines as they were.
    const auto before = fontfunc;
    // The font row also has to switch the routine that draws the widget text, so both are checked:
    // the routine must match the stored font and come back with it.
    Handle(29, 0, 1);
    EXPECT_NE(fontfunc, before);
    EXPECT_EQ(fontfunc, widget_font ? &M_WriteText : &MN_DrTextA);
    Handle(29, 0, 0);
    EXPECT_EQ(fontfunc, before);
}

// ---- Gameplay ----

TEST_F(MirelOptions, GameplayRows)
{
    RunCases({
        {31, 1, &vis_translucency, 2, 1, 0, "OFF", PAIR_RED},
        {31, 2, &vis_sprite_light, 0, 0, 1, "PER-COLUMN", PAIR_GREEN},
        {31, 6, &vis_linear_sky, 0, 0, 2, "CYLINDRICAL", PAIR_GREEN},
        {31, 9, &xhair_draw, 7, 1, 0, "OFF", PAIR_RED},
        {31, 9, &xhair_draw, 6, 1, 7, "DOT", PAIR_GREEN},
        {31, 10, &xhair_color, 2, 1, 3, "TGT HIGHLIGHT+HEALTH", PAIR_GREEN},
        {32, 0, &st_fullscreen_layout, 0, 1, 1, "REMASTER", PAIR_GREEN},
        {32, 2, &st_weapon_widget, 1, 1, 2, "TRANSLUCENT", PAIR_GREEN},
        {32, 3, &st_armor_icon, 0, 1, 1, "GENERIC", PAIR_GREEN},
        {32, 6, &aud_z_axis_sfx, 1, 1, 0, "X/Y", PAIR_RED},
        {32, 9, &phys_weapon_alignment, 5, 1, 0, "ORIGINAL", PAIR_RED},
        {32, 9, &phys_weapon_alignment, 3, 1, 4, "IMPROVED BOBBING", PAIR_GREEN},
        {33, 0, &gp_default_class, 0, 1, 1, "CLERIC", PAIR_BLUE},
        {33, 0, &gp_default_class, 0, 0, 2, "MAGE", PAIR_PLAINRED},
        {33, 1, &gp_default_skill, 2, 1, 3, "HARD", PAIR_YELLOW},
        {33, 1, &gp_default_skill, 0, 0, 4, "HARDEST", PAIR_AMBER},
        {33, 1, &gp_default_skill, 1, 0, 0, "EASIEST", PAIR_OLIVE},
        {33, 3, &gp_death_use_action, 2, 1, 0, "DEFAULT", PAIR_RED},
        {33, 5, &demo_timer, 3, 1, 0, "OFF", PAIR_RED},
        {33, 8, &demo_internal, 1, 1, 0, "OFF", PAIR_GREEN},
    });
    // The timer direction is red while the timer is off.
    demo_timer = 0;
    demo_timerdir = 1;
    EXPECT_STREQ(Shown(33, 6).text, "BACKWARD");
    EXPECT_EQ(Shown(33, 6).pair, PAIR_RED);

    // The skill page opens on the default skill.
    gp_default_skill = 2;
    Handle(33, 1, 1);
    // The row passes its new value on to the skill menu's remembered cursor, 2 to 3 here; the
    // class row does the same and wraps from 2 to 0.
    EXPECT_EQ(SkillMenu.lastOn, 3);
    gp_default_class = 2;
    Handle(33, 0, 1);
    EXPECT_EQ(ClassMenu.lastOn, 0);

    // Strafe 50 changes movement only outside demos.
    compat_auto_sr50 = 0;
    // While a demo is recorded the setting itself changes, but the sideways speed stays original,
    // since the movement of a demo must not depend on it.
    demorecording = 1;
    Handle(33, 10, 1);
    EXPECT_EQ(compat_auto_sr50, 1);
    EXPECT_EQ(sidemove, sidemove_original);
    EXPECT_STREQ(Shown(33, 10).text, "ON");
    demorecording = 0;
    // The setting is still 1 from the step made while recording, so the first step turns it off
    // and the second turns it on; only then does the sideways speed become the forward one.
    Handle(33, 10, 1);
    Handle(33, 10, 1);
    EXPECT_EQ(sidemove, forwardmove);
    Handle(33, 10, 1);
    EXPECT_EQ(sidemove, sidemove_original);

    // Flip levels applies at once.
    calls.clear();
    Handle(33, 2, 1);
    EXPECT_EQ(calls, std::vector<std::string>{"ExecuteSetViewSize"});
    // Put back because the flag is global and would leave later tests with mirrored levels.
    gp_flip_levels = 0;
}

// ---- Miscellaneous ----

TEST_F(MirelOptions, MiscRows)
{
    // The rewind rows show red while rewinding is off, whatever their value, so it is on for the
    // table and switched off for the check after it.
    rewind_enable = 1;
    RunCases({
        {34, 0, &a11y_pal_flash, 3, 1, 0, "DEFAULT", PAIR_RED},
        {34, 0, &a11y_pal_flash, 1, 1, 2, "QUARTERED", PAIR_AMBER},
        {34, 1, &a11y_move_bob, 20, 1, 20, "100%", PAIR_RED},
        {34, 1, &a11y_move_bob, 20, 0, 19, "95%", PAIR_YELLOW},
        {34, 2, &a11y_weapon_bob, 1, 0, 0, "OFF", PAIR_PLAINRED},
        {34, 3, &a11y_quake_intensity, 0, 0, 0, "OFF", PAIR_PLAINRED},
        {34, 4, &a11y_colorblind, 8, 1, 0, "NONE", PAIR_RED},
        {34, 4, &a11y_colorblind, 0, 0, 8, "ACHROMATOMALY", PAIR_GREEN},
        {34, 6, &autoload_wad, 2, 1, 0, "OFF", PAIR_RED},
        {34, 6, &autoload_wad, 0, 1, 1, "IWAD ONLY", PAIR_YELLOW},
        {34, 10, &menu_highlight, 2, 1, 0, "OFF", PAIR_RED},
        {34, 11, &menu_esc_key, 0, 1, 1, "GO BACK", PAIR_GREEN},
        {34, 12, &menu_cap_fps, 1, 0, 0, "OFF", PAIR_RED},
        {35, 1, &rewind_interval, 600, 1, 1, "1", PAIR_GREEN},
        {35, 1, &rewind_interval, 599, 1, 600, "600", PAIR_YELLOW},
        {35, 2, &rewind_depth, 10, 0, 600, "600", PAIR_YELLOW},
        {35, 3, &rewind_timeout, 1, 0, 0, "NO LIMIT", PAIR_GREEN},
        {35, 3, &rewind_timeout, 0, 0, 25, "25", PAIR_YELLOW},
    });
    rewind_enable = 0;
    // The interval was left at 600, which was yellow in the table.
    EXPECT_EQ(Shown(35, 1).pair, PAIR_RED);
    // The colour-blind row stores the colour routine.
    EXPECT_EQ(post_rendering_hook, &M_MK_ColorHook);
}

TEST_F(MirelOptions, ScreenshotFormatRows)
{
    struct
    {
        // A format that is neither of the two, such as "bmp", is treated as JPEG: it shows as such
        // and steps to "png".
        const char *format;
        const char *shown;
        const char *after_step;
    } cases[] = {{"png", "PNG", "jpg"}, {"jpg", "JPEG", "png"}, {"bmp", "JPEG", "png"}, {"", "JPEG", "png"}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.format);
        M_SetStringVariable(&screenshots_format, c.format);
        EXPECT_STREQ(Shown(35, 5).text, c.shown);
        // Both quality settings start at their top, so a step forward wraps. Only the one of the
        // current format may move: for "png" compression goes from 10 to 0 and the JPEG quality
        // stays at 100, and otherwise quality goes from 100 to 1.
        screenshots_png_compression = 10;
        screenshots_jpg_quality = 100;
        Handle(35, 6, 1);
        const bool png = strcmp(c.format, "png") == 0;
        EXPECT_EQ(screenshots_png_compression, png ? 0 : 10);
        EXPECT_EQ(screenshots_jpg_quality, png ? 100 : 1);
        EXPECT_STREQ(Shown(35, 6).text, png ? "0" : "1");
        EXPECT_EQ(Shown(35, 6).y, 20 + 9 * 6);
        Handle(35, 5, 1);
        EXPECT_STREQ(screenshots_format, c.after_step);
    }
    // Quality below its range wraps to the top.
    M_SetStringVariable(&screenshots_format, "jpg");
    screenshots_jpg_quality = 1;
    Handle(35, 6, 0);
    EXPECT_EQ(screenshots_jpg_quality, 100);
    screenshots_jpg_quality = 1000;
    EXPECT_STREQ(Shown(35, 6).text, "100");  // four characters at most
    M_SetStringVariable(&screenshots_format, "png");
}

// ---- Settings reset ----

TEST_F(MirelOptions, SettingsResetKeepsBindingsAndSetsTheDefaults)
{
    // The values set here fall into two groups: those the reset must leave alone, such as
    // bindings, mouse sensitivity and rewind, and those it must bring back to their defaults. Each
    // is set to something other than its default, so that neither outcome can pass by chance.
    key_up = 'i';
    mousebfire = 4;
    joybuse = 9;
    mouseSensitivity = 77;
    a11y_move_bob = 3;
    rewind_interval = 42;
    vid_resolution = 5;
    vid_contrast = 1.5f;
    widget_font = 0;
    snd_MaxVolume = 3;
    sfxVolume = 3;
    snd_MusicVolume = 2;
    gp_default_skill = 4;
    xhair_draw = 3;
    demo_internal = 0;
    automap_mini_shading = 1;
    automap_overlay = 1;
    automap_textured_bg = 0;
    sidemove = forwardmove;
    // With a game running the prompt pauses it, which is checked below.
    InGame();
    MN_ActivateMenu();
    SetMenu(MENU_MK_MAIN);
    CurrentItPos = 9;
    Key(KEY_ENTER);
    ASSERT_TRUE(askforquit);
    ASSERT_EQ(typeofask, 9);
    EXPECT_TRUE(paused);
    // Declining changes nothing.
    Key('n', 'n');
    EXPECT_EQ(post_rendering_hook, nullptr);
    EXPECT_EQ(vid_resolution, 5);
    CurrentItPos = 9;
    Key(KEY_ENTER);
    Key('y', 'y');
    // Answering yes only stores the routine. The settings keep their old values until the next
    // frame starts, because the reset re-initialises the graphics, which must not happen in the
    // middle of handling a key.
    EXPECT_EQ(post_rendering_hook, &M_MK_ApplyResetHook);
    EXPECT_TRUE(MenuActive);
    EXPECT_EQ(Page(), MENU_MK_MAIN);
    EXPECT_EQ(vid_resolution, 5);
    NextFrame();

    EXPECT_EQ(vid_resolution, 2);
    EXPECT_FLOAT_EQ(vid_contrast, 1.0f);
    EXPECT_EQ(widget_font, 1);
    EXPECT_EQ(fontfunc, &M_WriteText);
    EXPECT_EQ(snd_MaxVolume, 10);
    EXPECT_EQ(sfxVolume, 10);
    EXPECT_EQ(snd_MusicVolume, 10);
    EXPECT_EQ(gp_default_skill, 2);
    EXPECT_EQ(xhair_draw, 0);
    EXPECT_EQ(demo_internal, 1);
    EXPECT_EQ(automap_mini_shading, 7);
    // The reset has to carry over what hangs on a setting as well: the smoothing table, the text
    // routine and the sideways speed are not settings themselves and would otherwise still match
    // the old values.
    EXPECT_EQ(antialias, antialias_normal);
    EXPECT_EQ(sidemove, sidemove_original);
    EXPECT_EQ(dp_screen_size, 10);
    EXPECT_EQ(setsizeneeded, 1);
    EXPECT_EQ(setblocks, 10);
    // Bindings, mouse, accessibility and rewind stay.
    EXPECT_EQ(key_up, 'i');
    EXPECT_EQ(mousebfire, 4);
    EXPECT_EQ(joybuse, 9);
    EXPECT_EQ(mouseSensitivity, 77);
    EXPECT_EQ(a11y_move_bob, 3);
    EXPECT_EQ(rewind_interval, 42);
    // One pass in this order covers the whole reset. The sound layer is not shut down and started
    // again; only the music volume is applied.
    EXPECT_EQ(calls, (std::vector<std::string>{"ReInitGraphics", "InitTrueColormaps", "InitLightTables",
                                               "SkyFlat", "ExecuteSetViewSize", "SetVSync",
                                               "SetPalette", "FillBackScreen", "AutomapLevelInit",
                                               "SetMusicVolume"}));
}

// ---- Out-of-range configuration values ----

// Every integer setting of the configuration at a value no row allows:
// every row still shows a text, every page draws, and every step of every
// value row lands inside the row's range.
TEST_F(MirelOptions, ValuesOutOfRangeOnEveryRowDrawAndStepBackIn)
{
    // The two limits of the type are there for the steps: adding or subtracting 1 there overflows
    // unless the row brings the value into range first.
    for (int extreme : {1000000, -1000000, INT32_MAX, INT32_MIN})
    {
        SCOPED_TRACE(extreme);
        for (int page = 9; page < MENU_COUNT; ++page)
        {
            for (int row = 0; row < Menus[page]->itemCount; ++row)
            {
                const menuitem_t &item = Menus[page]->items[row];
                if (item.kind != MIK_VALUE && item.kind != MIK_CHOICE)
                {
                    continue;
                }
                // These rows turn the page and have no value of their own to step.
                if (item.handler == &M_ScrollVideo || item.handler == &M_ScrollGameplay ||
                    item.handler == &M_ScrollMisc)
                {
                    continue;
                }
                // The folder rows choose the save and screenshot folders
                // anew, away from the fixture's temporary one.
                if (page == 34 && (row == 7 || row == 8))
                {
                    continue;
                }
                // The extremes are written again for each direction, since the step before has
                // brought at least its own value back into range.
                for (int direction : {-1, 0, 1})
                {
                    // Set every integer row of the table to the extreme.
                    for (int i = 0; i < NUM_CONFIG_DEFAULTS; ++i)
                    {
                        default_t &d = zarn_defaults_list[i];
                        // Key and button bindings are left out, by the prefix of their names. They
                        // hold codes that are used as indices, as with gamekeydown[key_speed], and
                        // not numbers that a row steps through.
                        if (d.bound && d.location != nullptr &&
                            (d.type == DEFAULT_INT || d.type == DEFAULT_INT_HEX) &&
                            strncmp(d.name, "key_", 4) != 0 && strncmp(d.name, "mouseb", 6) != 0 &&
                            strncmp(d.name, "joyb", 4) != 0)
                        {
                            *static_cast<int *>(d.location) = extreme;
                        }
                    }
                    mn_shown_t s;
                    // Called once with the value out of range and once after the step; both calls
                    // and the step between them must come back without reading outside the row's
                    // tables of texts.
                    MN_RowShown(page, row, &s);
                    item.handler(direction);
                    MN_RowShown(page, row, &s);
                }
            }
            MenuActive = 1;
            CurrentMenu = Menus[page];
            CurrentItPos = 0;
            // The page is drawn with whatever the last row's step left, which is still the extreme
            // for most settings.
            MN_Drawer();
        }
    }
    // The row values stepped back into range.
    struct
    {
        int page, row;
        int *var;
        int low, high;
    } ranges[] = {
        {9, 1, &vid_resolution, 1, 6},   {9, 2, &vid_widescreen, 0, 5},   {11, 0, &vid_fov, 70, 135},
        {11, 5, &vid_saturation, 0, 200}, {12, 10, &snd_channels, 2, 16}, {30, 11, &automap_mini_size, 1, 7},
        {34, 1, &a11y_move_bob, 0, 20},  {35, 1, &rewind_interval, 1, 600}, {27, 4, &joystick_x_axis, -1, 7},
    };
    for (const auto &r : ranges)
    {
        for (int extreme : {1000000, -1000000})
        {
            *r.var = extreme;
            // One step from far above or far below must land inside the range, whether the row
            // wraps or stops at its ends.
            Handle(r.page, r.row, 1);
            EXPECT_GE(*r.var, r.low) << r.page << " " << r.row;
            EXPECT_LE(*r.var, r.high) << r.page << " " << r.row;
        }
    }
    // A value just outside the choices shows a text of its own for the resolution, and falls back
    // to the first choice for the wide screen.
    vid_resolution = 7;
    EXPECT_STREQ(Shown(9, 1).text, "CUSTOM");
    vid_widescreen = 9;
    EXPECT_STREQ(Shown(9, 2).text, "OFF");
}

// ---- A rebinding survives a restart ----

// The child binds a key and a mouse button through the pages and saves the
// configuration ("bind"), or only reads it; both print what they hold.
TEST_F(MirelOptions, RebindingSurvivesARestart)
{
    // The test runs itself as a child process, and this variable tells the two apart. A new
    // process is needed so that the second reading can only come from the file and not from
    // variables still in memory.
    const char *child = getenv("MIREL_OPTIONS_CHILD");
    if (child != nullptr)
    {
        // Static, because the argument list points into this string and is itself kept in myargv
        // for the rest of the process.
        static std::string config = getenv("MIREL_OPTIONS_CONFIG");
        static char *argv[] = {const_cast<char *>("marl-mirel"), const_cast<char *>("-config"),
                               config.data(), nullptr};
        myargc = 3;
        myargv = argv;
        // Has to come before loading: the loader writes each value to the variable bound to its
        // name.
        D_BindVariables();
        M_LoadDefaults();
        if (strcmp(child, "bind") == 0)
        {
            MN_ActivateMenu();
            SetMenu(14);
            CurrentItPos = 8;
            Key(KEY_ENTER);
            Key('k', 'k');
            SetMenu(22);
            // Row 3 of the first mouse page is the use action, which takes button 2 below.
            CurrentItPos = 3;
            Key(KEY_ENTER);
            SDL_mouseButton = 2;
            Mouse(1 << 2);
            M_SaveDefaults();
        }
        printf("key_jump %d %d mouseb_use %d\n", key_jump, key_jump2, mousebuse);
        // Needed because _Exit does not flush the buffered output, and the parent would find
        // nothing to read.
        fflush(stdout);
        // Leaves at once, without TearDown or a test report, so the parent judges the child by its
        // exit status and the printed line.
        std::_Exit(0);
    }
    const std::string self = SelfPath();
    ASSERT_FALSE(self.empty());
    const std::string config = dir_.file("marl-mirel.ini");
    const std::vector<std::string> args = {self, "--gtest_filter=MirelOptions.RebindingSurvivesARestart"};
    const process_result_t bind =
        RunProcess(self, args, {"MIREL_OPTIONS_CHILD=bind", "MIREL_OPTIONS_CONFIG=" + config});
    ASSERT_EQ(bind.exit_status, 0) << bind.out << bind.err;
    // 47 is the slash that jump has by default, 107 is the "k" added as its second key, and 2 is
    // the mouse button.
    EXPECT_NE(bind.out.find("key_jump 47 107 mouseb_use 2"), std::string::npos) << bind.out;
    const process_result_t check =
        RunProcess(self, args, {"MIREL_OPTIONS_CHILD=check", "MIREL_OPTIONS_CONFIG=" + config});
    ASSERT_EQ(check.exit_status, 0) << check.out << check.err;
    EXPECT_NE(check.out.find("key_jump 47 107 mouseb_use 2"), std::string::npos) << check.out;
}

// ---- A resolution change in a real window ----

// Presents the frame at the window's size until the X screen shows it.
bool FrameOnScreen(const std::string &folder)
{
    // The window gets the size of the frame, so one pixel of the frame is one pixel on the screen
    // and the two can be compared directly.
    SDL_SetWindowSize(screen, SCREENWIDTH, SCREENHEIGHT);
    return PresentUntilOnScreen(folder) == 0;
}

void DrawPage()
{
    // Both sizes are drawn over plain black, so nothing left from an earlier frame can enter the
    // comparison.
    std::fill(I_VideoBuffer, I_VideoBuffer + SCREENAREA, 0xff000000u);
    MN_Drawer();
}

TEST_F(MirelOptions, ResolutionChangeRedrawsThePageAtTheNewSize)
{
    // The part that runs in the child process, on the virtual X server started further down.
    if (getenv("MIREL_OPTIONS_WINDOW") != nullptr)
    {
        SetArgs({"test", "-nogui", "-nograbmouse"});
        // Everything that could change the size of the frame or the way it is scaled is fixed, so
        // that the frame is 320 by 200 at first and exactly twice that after the step.
        vid_resolution = 1;
        vid_widescreen = 0;
        vid_aspect_ratio_correct = 0;
        vid_smooth_scaling = 0;
        vid_fullscreen = 0;
        vid_window_position_x = vid_window_position_y = 0;
        vid_startup_delay = 0;
        vid_resize_delay = 0;
        vid_vsync = 0;
        menu_highlight = 2;
        I_InitGraphics();
        ASSERT_TRUE(initialized);
        // The setup installed the recording services; with those the stored routine would only
        // note its name and the frame would keep its old size.
        mn_services = mn_engine_services;
        MN_ActivateMenu();
        SetMenu(9);
        CurrentItPos = 1;
        MN_Ticker();
        DrawPage();
        ASSERT_EQ(SCREENWIDTH, 320);
        ASSERT_TRUE(FrameOnScreen(dir_.path()));
        // A copy, as the resolution change sets up the frame anew at another size.
        const std::vector<pixel_t> small(I_VideoBuffer, I_VideoBuffer + SCREENAREA);

        Key(KEY_RIGHTARROW);
        EXPECT_EQ(vid_resolution, 2);
        // The key has already changed the setting, but the frame still has its old size until the
        // stored routine runs.
        ASSERT_NE(post_rendering_hook, nullptr);
        NextFrame();
        ASSERT_EQ(SCREENWIDTH, 640);
        ASSERT_EQ(SCREENHEIGHT, 400);
        DrawPage();
        EXPECT_TRUE(FrameOnScreen(dir_.path()));
        // Every pixel is the 2x2 block of the small frame, but on the
        // resolution row and the line naming the resolution.
        int differ = 0;
        int changed = 0;
        for (int x = 0; x < 640; ++x)
        {
            for (int y = 0; y < 400; ++y)
            {
                // Both frames are stored by columns, 400 high and 200 high. For example pixel
                // (101, 59) is at 101 * 400 + 59 = 40459 and is compared with (50, 29) of the
                // small frame, at 50 * 200 + 29 = 10029.
                const bool equal = I_VideoBuffer[x * 400 + y] == small[static_cast<size_t>(x / 2) * 200 + y / 2];
                // Rows 9 apart from y 20: row 1 at 29, the line at 115.
                if ((y / 2 >= 28 && y / 2 < 39) || (y / 2 >= 114 && y / 2 < 126))
                {
                    changed += !equal;
                }
                else
                {
                    differ += !equal;
                }
            }
        }
        printf("resolution change: %d pixels differ, %d changed\n", differ, changed);
        EXPECT_EQ(differ, 0);
        // Without this the test would pass even if the page still named the old resolution.
        EXPECT_GT(changed, 0);
        I_ShutdownGraphics();
        return;
    }
    if (const char *tool = MissingXTool())
    {
        GTEST_SKIP() << tool << " is not installed";
    }
    // The virtual screen is larger than the 640 by 400 window, so the whole frame is visible after
    // the change.
    XvfbServer server("1024x768x24", 760, 860);
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    const std::string self = SelfPath();
    const process_result_t r = RunProcess(
        self, {self, "--gtest_filter=MirelOptions.ResolutionChangeRedrawsThePageAtTheNewSize"},
        {"DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11", "MIREL_OPTIONS_WINDOW=1",
         XWINDOW_CHILD_ASAN_OPTIONS},
        "", 240);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    // The exit status alone is not enough, since a run in which the filter matches no test also
    // ends with 0.
    EXPECT_NE(r.out.find("[  PASSED  ] 1 test"), std::string::npos) << r.out << r.err;
    EXPECT_NE(r.out.find("resolution change: 0 pixels differ"), std::string::npos) << r.out;
}

}  // namespace
