// The options root page and the video, display, sound and controls pages
// in process, driven by key events: every value row's step, wrap or clamp
// and its sound, the rebuilds each change asks for and their order
// (recorded through the pages' service record), the settings reset and
// what it keeps, the sound layer's restart after a device change and a
// device that does not start, and the values as the pages draw them
// (place and colour pair on the frame).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "am_map.h"
#include "ct_chat.h"
#include "d_display.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_settings.h"
#include "g_controls.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "i_pal.h"
#include "i_shot.h"
#include "i_sound.h"
#include "i_timer.h"
#include "i_video.h"
#include "m_options.h"
#include "menu_fixture.h"
#include "mk_widgets.h"
#include "p_local.h"
#include "r_main.h"
#include "r_sky.h"
#include "s_sound.h"
#include "sounds.h"
#include "st_stuff.h"
#include "test_args.h"
#include "v_pproc.h"
#include "v_trans.h"
#include "v_video.h"

namespace
{

using Sfx = std::vector<int>;
using Log = std::vector<std::string>;

// ---- Recorders ----

Log calls;

// Appends one entry to the shared log. The log lives at namespace scope so that the capture-free
// lambdas below can reach it, and one common log is what lets a test check the order between
// graphics, sound and music work, not just that each happened.
void Call(const char *what)
{
    calls.emplace_back(what);
}

// The entries are matched to the fields of mk_services_t by position, so the order here has to
// follow that struct. An entry in the wrong place would still compile where the signatures agree,
// and every expected log would then name the wrong service. The entries do no work, so settings
// change while the engine's tables and window stay as they were.
const mk_services_t recording_services = {
    [] { Call("graphics"); },
    [] { Call("colormaps"); },
    [] { Call("light tables"); },
    [] { Call("view size"); },
    [] { Call("back screen"); },
    [] { Call("seg lengths"); },
    [] { Call("pic anims"); },
    [] { Call("vsync"); },
    [] { Call("full screen"); },
    [] { Call("palette"); },
    [] { Call("pal tables"); },
    [] { Call("colour panes"); },
    [] { Call("status bar rectangles"); },
    [](int keep) { calls.push_back("automap level " + std::to_string(keep)); },
    [] { Call("automap start"); },
    [] { Call("automap colours"); },
    [] { Call("sky"); },
    [] { Call("stop music"); },
    [] { Call("init sound"); },
    [] { Call("pack music shutdown"); },
    [] { Call("sdl music shutdown"); },
    [](int music, int looping) {
        // The looping flag becomes a word in the entry, so a song restarted with the right number
        // but the wrong repeat mode still fails the comparison.
        calls.push_back("music " + std::to_string(music) + (looping ? " looping" : " once"));
    },
};

// Sound and music modules that log what is asked of them.
bool StartsFine(int)
{
    return true;
}
bool MusicStartsFine()
{
    return true;
}
int LumpOne(sfxinfo_t *)
{
    return 1;
}
int NoHandle(sfxinfo_t *, int, int, int, int)
{
    return -1;
}
void NoParams(int, int, int) {}
void NoHandleOp(int) {}
bool NotPlaying(int)
{
    return false;
}
void Nothing() {}

// The two effects modules differ in what they log. This one reports its shutdown and has no
// precache routine; new_sfx reports precaching and shuts down silently. A log with "sfx shutdown"
// before "precache" therefore shows that the outgoing module was closed and the incoming one was
// filled, not the same module twice.
sound_module_t old_sfx = {
    nullptr, 0, StartsFine, [] { Call("sfx shutdown"); }, LumpOne, Nothing, NoParams,
    NoHandle, NoHandleOp, NotPlaying, nullptr,
};
sound_module_t new_sfx = {
    nullptr, 0, StartsFine, Nothing, LumpOne, Nothing, NoParams, NoHandle, NoHandleOp,
    NotPlaying,
    [](sfxinfo_t *table, int count) {
        // The word "effects" is added only when the table handed over is S_sfx itself, so the
        // expected entry checks the pointer as well as the count.
        calls.push_back("precache " + std::to_string(count) + (table == S_sfx ? " effects" : ""));
    },
};
// Shutdown and volume are the two music operations that leave a trace. InitSound in the fixture
// hands this same module back after a restart, which is why a log can hold its shutdown, then
// "init sound", then its new volume.
music_module_t old_music = {
    nullptr, 0, MusicStartsFine, [] { Call("music shutdown"); },
    [](int volume) { calls.push_back("music volume " + std::to_string(volume)); },
    Nothing, Nothing, [](void *, int) -> void * { return nullptr; }, [](void *) {},
    [](void *, bool) {}, Nothing, [] { return false; }, Nothing,
};

// What the module choice gives: the working modules, or none.
bool init_gives_silence;

// Puts recorders in place of the page services for one test and the engine's own back afterwards.
// A test places the cursor with On, presses keys, then looks at the setting, at the log from
// TakeCalls, at work left for the next frame through RunHook, and at pixels through Draw and
// ValueAt.
class MenuOptions : public MenuFixture
{
  protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        // A page remembers the row it was left on and returns to it, as the page-turn check with
        // row 3 shows. Without clearing these, a row left by one test would decide where the
        // cursor lands in the next.
        for (menu_t *page : {&MK_Def_Video_1, &MK_Def_Video_2, &MK_Def_Display, &MK_Def_Sound,
                             &MK_Def_Controls})
        {
            page->lastOn = 0;
        }
        mk_services = recording_services;
        // Replaces the plain recorder because the code after a restart goes on to use whatever
        // modules are installed. The flag is read when the service is called, not here, so a test
        // may set init_gives_silence after SetUp has run.
        mk_services.InitSound = [] {
            Call("init sound");
            sound_module = init_gives_silence ? &sound_null_module : &new_sfx;
            music_module = init_gives_silence ? &music_null_module : &old_music;
        };
        calls.clear();
        init_gives_silence = false;
        post_rendering_hook = nullptr;
        // The option is saved as a pointer, not as a copy of its text, so whatever a test assigns
        // must stay valid for as long as snd_dmxoption points at it.
        saved_dmx = snd_dmxoption;
        saved_font = widget_font;
    }

    void TearDown() override
    {
        mk_services = mk_engine_services;
        post_rendering_hook = nullptr;
        music_module = &music_null_module;
        active_music_module = &music_null_module;
        music_packs_active = false;
        snd_dmxoption = saved_dmx;
        widget_font = saved_font;
        // widget_font is just the setting; the drawing and width functions in use change when it
        // is installed. Restoring the number without this call would leave later tests measuring
        // text with the wrong font.
        MK_InstallWidgetFont();
        vid_force_software_renderer = 0;
        memset(gamekeydown, 0, sizeof(gamekeydown));
        MenuFixture::TearDown();
    }

    // The menu open on a page with the cursor on a row.
    void On(menu_t *page, int row)
    {
        // Sets the menu's state directly instead of walking there with keys, so no sounds, calls
        // or remembered rows arise on the way. It does not clear the logs: a test that has pressed
        // keys before must empty them itself.
        menuactive = 1;
        currentMenu = page;
        itemOn = static_cast<int16_t>(row);
    }

    // Runs and clears the routine left for the next frame; false when
    // none was left.
    bool RunHook()
    {
        if (post_rendering_hook == nullptr)
        {
            return false;
        }
        // The pointer is cleared before the routine runs, so that a routine which leaves another
        // one for the following frame does not have it wiped out on return.
        void (*hook)() = post_rendering_hook;
        post_rendering_hook = nullptr;
        hook();
        return true;
    }

    // Counts the music device's wait down, as the menu's ticker does each
    // tic, until the chosen device has started; the count of tics it took
    // (-1 when it never did).
    static int TickUntilMusicStarts()
    {
        // The tic count includes the one that started the device, so 1 means it started on the
        // very first tic. The bound of 100 turns a wait that does not end into -1 instead of a
        // hanging test.
        for (int tics = 1; tics <= 100; ++tics)
        {
            M_MK_MusicRestartTicker();
            if (!M_MK_MusicRestartPending())
            {
                return tics;
            }
        }
        return -1;
    }

    Log TakeCalls()
    {
        // Swapping empties the shared log as it is read, so each check sees just what happened
        // since the previous one.
        Log out;
        out.swap(calls);
        return out;
    }

    // The page drawn on a cleared frame.
    void Draw()
    {
        // The background has to be wiped first because ValueAt relies on untouched pixels beside
        // the text. Drawing is not passive: the menu drawer also handles a waiting pointer click,
        // which the thermometer test depends on.
        Clear();
        M_Drawer();
    }

    // True when text is drawn in colour ending at x 272 on row of a page
    // at x 48: its first glyph starts where the widths put it, with
    // nothing drawn in the two columns before it.
    bool ValueAt(int row, const std::string &text, pixel_t colour)
    {
        int width = 0;
        for (char c : text)
        {
            width += GlyphWidth(c);
        }
        // Rows are 9 pixels apart from y 18, so row 6 is at 18 + 54 = 72. Values are
        // right-aligned: a text 24 pixels wide would start at 272 - 24 = 248.
        const int y = 18 + 9 * row;
        const int left = 272 - width;
        int first = 0;
        while (text[static_cast<size_t>(first)] == ' ')
        {
            ++first;
        }
        // The first pixel proves colour and start, and the painted pixel at x 271 proves that the
        // text reaches its right edge. The empty pixels at x 272 and in the two columns to the
        // left rule out a shifted or longer text whose tail happens to match.
        return At(left, y) == colour && At(271, y + 1) != kBackground &&
               At(272, y) == kBackground && At(left - 1, y) == kBackground &&
               At(left - 2, y) == kBackground;
    }

    char *saved_dmx = nullptr;
    int saved_font = 0;
};

constexpr int RIGHT = KEY_RIGHTARROW;
constexpr int LEFT = KEY_LEFTARROW;

// ---- Root page ----

TEST_F(MenuOptions, RootRowsOpenTheirPagesAndBackReturns)
{
    struct
    {
        char hotkey;
        menu_t *page;
    } const cases[] = {
        {'v', &MK_Def_Video_1},
        {'d', &MK_Def_Display},
        {'s', &MK_Def_Sound},
        {'c', &MK_Def_Controls},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.hotkey);
        M_StartControlPanel();
        // Goes straight to the options root page, whose rows the hot keys below belong to. The hot
        // key moves the cursor and Enter then opens the page, so both steps are needed.
        M_Choose_MK_Main(0);
        ASSERT_EQ(currentMenu, &MK_Def_Main);
        EXPECT_TRUE(Key(c.hotkey, c.hotkey));
        EXPECT_TRUE(Key(KEY_ENTER));
        EXPECT_EQ(currentMenu, c.page);
        EXPECT_EQ(itemOn, 0);
        EXPECT_TRUE(Key(KEY_BACKSPACE));
        EXPECT_EQ(currentMenu, &MK_Def_Main);
        // Closes the menu by its flag so that the next round opens it again from the closed state.
        menuactive = 0;
    }

    // The video pages turn with Page Up and Page Down.
    On(&MK_Def_Video_1, 3);
    // Called for its side effect: it takes the sounds made so far, so the next check sees just the
    // page turn. The same bare call is used before key presses throughout the tests.
    Sounds();
    EXPECT_TRUE(Key(KEY_PGDN));
    EXPECT_EQ(currentMenu, &MK_Def_Video_2);
    EXPECT_EQ(Sounds(), Sfx{sfx_pstop});
    EXPECT_TRUE(Key(KEY_PGUP));
    EXPECT_EQ(currentMenu, &MK_Def_Video_1);
    EXPECT_EQ(itemOn, 3);
}

// ---- Settings reset ----

// Settings away from their reset values.
void Disarrange()
{
    // Each value up to lowres_turn differs from what the reset is expected to write, for example
    // resolution 4 against 2 and screen size 12 against 10. A value already at its default would
    // let a forgotten line in the reset pass unnoticed, so a setting added to the reset needs a
    // different value here too.
    vid_truecolor = 2;
    vid_resolution = 4;
    vid_widescreen = 3;
    vid_fullscreen_exclusive = 1;
    vid_vsync = 0;
    post_bloom = 1;
    dp_screen_size = 12;
    vid_gamma = 3;
    vid_fov = 120;
    vid_saturation = 30;
    vid_contrast = 1.5f;
    msg_show = 0;
    sfxVolume = 3;
    musicVolume = 11;
    snd_sfxdevice = SNDDEVICE_PCSPEAKER;
    snd_musicdevice = SNDDEVICE_GENMIDI;
    snd_monosfx = 1;
    snd_channels = 3;
    widget_font = 0;
    // Installs the other font as well as choosing it, so the reset has to put back the drawing and
    // width functions and not just the number.
    MK_InstallWidgetFont();
    automap_mini_shading = 2;
    gp_flip_levels = 1;
    compat_auto_sr50 = 1;
    // sidemove points at one of the movement tables, so the reset must redirect the pointer as
    // well as clear compat_auto_sr50. Checking the flag alone would leave the player moving at the
    // changed speed.
    sidemove = forwardmove;
    lowres_turn = 1;
    // Kept by the reset.
    vid_fullscreen = 1;
    mouseSensitivity = 40;
    key_menu_confirm = 'y';
}

TEST_F(MenuOptions, ResetPromptAnsweredNoKeepsEverything)
{
    Disarrange();
    M_StartControlPanel();
    M_Choose_MK_Main(0);
    // Row 10 of the root page is the reset. Enter there asks first, and the answer arrives as an
    // ordinary key.
    itemOn = 10;
    EXPECT_TRUE(Key(KEY_ENTER));
    // Stops the test here on failure, because the next line builds a string from messageString and
    // needs a prompt to be present.
    ASSERT_NE(messageToPrint, 0);
    EXPECT_NE(std::string(messageString).find("WILL BE RESET TO DEFAULT VALUES"), std::string::npos);
    EXPECT_TRUE(Key('n', 'n'));
    EXPECT_EQ(messageToPrint, 0);
    EXPECT_EQ(post_rendering_hook, nullptr);
    EXPECT_EQ(menuactive, 1);
    EXPECT_EQ(currentMenu, &MK_Def_Main);
    EXPECT_EQ(vid_resolution, 4);
}

TEST_F(MenuOptions, ResetWritesItsValuesAndRebuildsInOrderAtTheNextFrame)
{
    Disarrange();
    // These lines switch on every optional step of the restart: modules that log their shutdown,
    // an active music pack for "pack music shutdown", a song number for the final restart, and an
    // open automap for "automap start". The effects device test runs without the pack and with
    // usergame 0, and its song comes back "once" instead of looping.
    sound_module = &old_sfx;
    music_module = &old_music;
    music_packs_active = true;
    current_mus_num = mus_e1m2;
    usergame = 1;
    automapactive = 1;
    M_StartControlPanel();
    M_Choose_MK_Main(0);
    itemOn = 10;
    Key(KEY_ENTER);
    EXPECT_TRUE(Key('y', 'y'));
    EXPECT_EQ(currentMenu, &MK_Def_Main);
    EXPECT_EQ(menuactive, 1);
    // Nothing changes until the frame.
    EXPECT_EQ(vid_resolution, 4);
    EXPECT_TRUE(calls.empty());

    // Answering yes leaves a routine for after the frame instead of changing settings inside the
    // key press. Running it here stands for the end of that frame.
    ASSERT_TRUE(RunHook());
    EXPECT_EQ(vid_truecolor, 0);
    EXPECT_EQ(vid_resolution, 2);
    EXPECT_EQ(vid_widescreen, 0);
    EXPECT_EQ(vid_fullscreen_exclusive, 0);
    EXPECT_EQ(vid_vsync, 1);
    EXPECT_EQ(post_bloom, 0);
    EXPECT_EQ(dp_screen_size, 10);
    // setblocks is derived from dp_screen_size, so it is checked too; a reset that wrote just the
    // setting would leave the view at its old size.
    EXPECT_EQ(setblocks, 10);
    EXPECT_EQ(vid_gamma, 10);
    EXPECT_EQ(vid_fov, 90);
    EXPECT_EQ(vid_saturation, 100);
    EXPECT_FLOAT_EQ(vid_contrast, 1.0f);
    EXPECT_EQ(msg_show, 1);
    EXPECT_EQ(sfxVolume, 8);
    EXPECT_EQ(musicVolume, 8);
    EXPECT_EQ(snd_sfxdevice, SNDDEVICE_SB);
    EXPECT_EQ(snd_musicdevice, SNDDEVICE_SB);
    EXPECT_STREQ(snd_dmxoption, "-opl3");
    EXPECT_EQ(snd_channels, 8);
    EXPECT_EQ(widget_font, 1);
    EXPECT_EQ(fontfunc, MK_FontDraw);
    EXPECT_EQ(widthfunc, MK_FontWidth);
    EXPECT_EQ(automap_mini_shading, 7);
    EXPECT_EQ(automap_mini_size, 4);
    EXPECT_EQ(gp_flip_levels, 0);
    EXPECT_EQ(compat_auto_sr50, 0);
    EXPECT_EQ(sidemove, sidemove_original);
    EXPECT_EQ(lowres_turn, 0);
    // Volumes are set on a scale of 0 to 15 and passed to the sound code multiplied by 8, so 8
    // becomes 64. The same factor gives the "music volume 64" entry below.
    EXPECT_EQ(snd_SfxVolume, 64);
    // The sign of the swing follows the flipped-levels setting and mono makes it 0. Disarrange
    // turned both on, so a positive swing shows that it was worked out again after both were
    // cleared.
    EXPECT_EQ(stereo_swing, S_STEREO_SWING);
    // Kept.
    EXPECT_EQ(vid_fullscreen, 1);
    EXPECT_EQ(mouseSensitivity, 40);

    // The order is part of the check. The picture is rebuilt first, with "graphics" ahead of
    // everything that follows from the new size, and "full screen" comes in because vid_fullscreen
    // is on. In the sound layer, the music stops and the old modules shut down before new ones are
    // chosen, and volume is set before the song starts again.
    const Log expected = {
        "graphics", "colormaps", "light tables", "view size", "seg lengths", "pic anims",
        "vsync", "palette", "back screen", "status bar rectangles", "automap level 1",
        "automap start", "full screen",
        // The sound layer.
        "stop music", "sfx shutdown", "pack music shutdown", "sdl music shutdown",
        "music shutdown", "init sound", "precache 700 effects", "music volume 64",
        "music " + std::to_string(mus_e1m2) + " looping",
    };
    EXPECT_EQ(TakeCalls(), expected);
    EXPECT_FALSE(music_packs_active);
    automapactive = 0;
}

TEST_F(MenuOptions, ResetKeepsTurningResolutionOfDemosAndNetworkGamesAndSkipsWhatIsIdle)
{
    // Each round raises at most one of the three flags, so each is shown to protect lowres_turn by
    // itself. The null entry is the plain game, where the reset does clear it: without that round,
    // a reset that had stopped touching the setting would pass.
    struct
    {
        int32_t *flag;
        int lowres_after;
    } const cases[] = {
        {&demorecording, 1},
        {&demoplayback, 1},
        {&netgame, 1},
        {nullptr, 0},
    };
    for (const auto &c : cases)
    {
        // Set again each round because the last one may have cleared it; starting at 1 is what
        // makes kept and reset distinguishable.
        lowres_turn = 1;
        vid_fullscreen = 0;
        automapactive = 0;
        current_mus_num = 0;
        if (c.flag != nullptr)
        {
            *c.flag = 1;
        }
        post_rendering_hook = nullptr;
        On(&MK_Def_Main, 10);
        Key(KEY_ENTER);
        Key('y', 'y');
        // Drops whatever the key presses logged, so the log holds the routine's work alone.
        calls.clear();
        ASSERT_TRUE(RunHook());
        EXPECT_EQ(lowres_turn, c.lowres_after);
        if (c.flag != nullptr)
        {
            *c.flag = 0;
        }
        // No automap to restart, a window to leave alone, no song to play.
        const Log log = TakeCalls();
        for (const char *absent : {"automap start", "full screen"})
        {
            EXPECT_EQ(std::count(log.begin(), log.end(), absent), 0) << absent;
        }
        // With current_mus_num at 0 there is no song to bring back, so setting the volume is the
        // last thing the restart does.
        EXPECT_EQ(log.back(), "music volume 64");
    }

    // While a demo fast-forwards the palette is left alone.
    demowarp = 1;
    On(&MK_Def_Main, 10);
    Key(KEY_ENTER);
    Key('y', 'y');
    RunHook();
    const Log log = TakeCalls();
    EXPECT_EQ(std::count(log.begin(), log.end(), "palette"), 0);
    demowarp = 0;
}

// ---- Video pages ----

struct step_case_t
{
    // One key press on one row: the setting starts at before and must hold after once the key is
    // handled. The pointer leads to the live setting, so running a case changes global state, and
    // the tests put back the values that later ones rely on.
    menu_t *page;
    int row;
    int *variable;
    int before;
    int key;
    int after;
};

TEST_F(MenuOptions, VideoValuesWrapAndSoundOnlyWhenTheyChange)
{
    // The pairs at both ends show each range. Resolution goes from 6 right to 1 and from 1 left to
    // 6, so its range starts at 1 and not 0. The value 9 lies outside it, and a step up from there
    // lands on 1 just as from 6.
    const step_case_t cases[] = {
        {&MK_Def_Video_1, 0, &vid_truecolor, 2, RIGHT, 0},
        {&MK_Def_Video_1, 0, &vid_truecolor, 0, LEFT, 2},
        {&MK_Def_Video_1, 1, &vid_resolution, 6, RIGHT, 1},
        {&MK_Def_Video_1, 1, &vid_resolution, 1, LEFT, 6},
        {&MK_Def_Video_1, 1, &vid_resolution, 9, RIGHT, 1},  // "CUSTOM" from elsewhere
        {&MK_Def_Video_1, 2, &vid_widescreen, 5, RIGHT, 0},
        {&MK_Def_Video_1, 10, &vid_screenwipe, 4, RIGHT, 0},
        {&MK_Def_Video_1, 10, &vid_screenwipe, 0, LEFT, 4},
        {&MK_Def_Video_1, 11, &vid_diskicon, 2, RIGHT, 0},
        {&MK_Def_Video_1, 12, &vid_enzarn, 0, LEFT, 2},
        {&MK_Def_Video_2, 1, &post_supersample, 6, RIGHT, 0},
        {&MK_Def_Video_2, 4, &post_rgbdrift, 0, LEFT, 2},
        {&MK_Def_Video_2, 6, &post_vignette, 4, RIGHT, 0},
        {&MK_Def_Video_2, 7, &post_filmgrain, 5, RIGHT, 0},
        {&MK_Def_Video_2, 8, &post_motionblur, 0, LEFT, 5},
        // Toggles flip whichever way and make no sound of their own.
        {&MK_Def_Video_1, 4, &vid_uncapped_fps, 0, LEFT, 1},
        {&MK_Def_Video_1, 7, &vid_showfps, 1, RIGHT, 0},
        {&MK_Def_Video_1, 8, &vid_smooth_scaling, 0, RIGHT, 1},
        {&MK_Def_Video_2, 2, &post_overglow, 0, LEFT, 1},
        {&MK_Def_Video_2, 3, &post_bloom, 1, RIGHT, 0},
        {&MK_Def_Video_2, 5, &post_vhsdist, 0, RIGHT, 1},
        {&MK_Def_Video_2, 9, &post_dofblur, 1, LEFT, 0},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(std::string(c.page->menuitems[c.row].name) + " " + std::to_string(c.before));
        *c.variable = c.before;
        On(c.page, c.row);
        Sounds();
        EXPECT_TRUE(Key(c.key));
        EXPECT_EQ(*c.variable, c.after);
        // Toggles are recognised by their variable, since the row kind alone does not tell them
        // from the rows that step and make a sound. A new toggle in the table must be added here,
        // or the test will expect a move sound from it.
        const bool toggle = c.page->menuitems[c.row].kind == ITEM_CHOICE &&
                            (c.variable == &vid_uncapped_fps || c.variable == &vid_showfps ||
                             c.variable == &vid_smooth_scaling || c.variable == &post_overglow ||
                             c.variable == &post_bloom || c.variable == &post_vhsdist ||
                             c.variable == &post_dofblur);
        EXPECT_EQ(Sounds(), toggle ? Sfx{} : Sfx{sfx_stnmov});
        // Some of these rows leave work for the next frame. It is dropped without running, so that
        // it cannot reach the next case or a later test.
        post_rendering_hook = nullptr;
    }
    vid_resolution = 1;
    vid_widescreen = 0;
}

TEST_F(MenuOptions, VideoChangesRebuildAtTheNextFrame)
{
    // Rendering mode: also when the value stays.
    vid_truecolor = 1;
    On(&MK_Def_Video_1, 0);
    // Calls the handler directly with -1, which neither steps down (0) nor up (1) but applies the
    // current value again. The mode stays 1 and makes no sound, yet the rebuild is still left for
    // the frame, because callers use this to refresh the tables.
    MK_Def_Video_1.menuitems[0].handler(-1);
    EXPECT_EQ(vid_truecolor, 1);
    EXPECT_TRUE(Sounds().empty());
    ASSERT_TRUE(RunHook());
    EXPECT_EQ(TakeCalls(), (Log{"colormaps", "light tables", "view size", "seg lengths"}));

    // Resolution: the pointer keeps its place on the new frame; the
    // automap, when open, starts again.
    vid_resolution = 2;
    // The pointer is kept in frame pixels, so it has to grow with the frame: from 2X to 3X, 640 *
    // 3 / 2 = 960 and 400 * 3 / 2 = 600. This happens in the key press, while the graphics wait
    // for the frame.
    menu_mouse_x = 640;
    menu_mouse_y = 400;
    automapactive = 1;
    On(&MK_Def_Video_1, 1);
    Key(RIGHT);
    EXPECT_EQ(vid_resolution, 3);
    EXPECT_EQ(menu_mouse_x, 960);
    EXPECT_EQ(menu_mouse_y, 600);
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(RunHook());
    const Log size_change = {"graphics", "view size", "back screen", "status bar rectangles",
                             "automap level 1", "automap start"};
    EXPECT_EQ(TakeCalls(), size_change);

    // Wide screen: the same rebuild; a second press before the frame
    // steps again and still rebuilds once.
    vid_widescreen = 0;
    // Two presses step 0 to 1 to 2, but the next-frame routine is a single pointer, so the second
    // press replaces the first one's entry. One rebuild then serves the final value.
    On(&MK_Def_Video_1, 2);
    Key(RIGHT);
    Key(RIGHT);
    EXPECT_EQ(vid_widescreen, 2);
    ASSERT_TRUE(RunHook());
    EXPECT_EQ(TakeCalls(), size_change);
    automapactive = 0;

    // Pixel scaling rebuilds at once.
    On(&MK_Def_Video_1, 8);
    Key(RIGHT);
    EXPECT_EQ(TakeCalls(), (Log{"light tables", "view size"}));
    EXPECT_EQ(post_rendering_hook, nullptr);
    vid_resolution = 1;
    vid_widescreen = 0;
}

TEST_F(MenuOptions, ExclusiveFullScreenFlipsOnceInTheFrameAndSwitchesOnlyAFullScreenWindow)
{
    for (int fullscreen : {0, 1})
    {
        SCOPED_TRACE(fullscreen);
        vid_fullscreen = fullscreen;
        vid_fullscreen_exclusive = 0;
        // The flip itself happens in the frame routine, so right and left before the frame do not
        // cancel out: the setting is still 0 after both and becomes 1 once the routine has run. In
        // a window the setting changes but the screen mode is not switched, so the log stays
        // empty.
        On(&MK_Def_Video_1, 3);
        Key(RIGHT);
        Key(LEFT);
        EXPECT_EQ(vid_fullscreen_exclusive, 0);
        ASSERT_TRUE(RunHook());
        EXPECT_EQ(vid_fullscreen_exclusive, 1);
        EXPECT_EQ(TakeCalls(), fullscreen ? Log{"full screen"} : Log{});
    }
    vid_fullscreen = 0;
    vid_fullscreen_exclusive = 0;
}

TEST_F(MenuOptions, FrameRateLimitFollowsUncappedFramesAndTheRunKey)
{
    // The limit is either 0 or from 35 to 500. Up from 0 jumps to 35, and anything falling below
    // 35 goes to 0. The run key makes the step 10: 45 becomes 35, 44 would become 34 and so gives
    // 0, and 495 would pass 500 and stops there. A value of 600 from elsewhere is not pulled down
    // by a step up. Without uncapped frames nothing moves.
    struct
    {
        int uncapped, before, key;
        bool run;
        int after;
    } const cases[] = {
        {0, 0, RIGHT, false, 0},    {0, 100, LEFT, false, 100}, {1, 0, RIGHT, false, 35},
        {1, 500, RIGHT, false, 500}, {1, 35, LEFT, false, 0},   {1, 44, LEFT, true, 0},
        {1, 45, LEFT, true, 35},     {1, 0, LEFT, false, 0},    {1, 495, RIGHT, true, 500},
        {1, 600, RIGHT, false, 600},
    };
    // Ties the run action to the key whose held state the table sets through gamekeydown.
    key_speed = KEY_RSHIFT;
    for (const auto &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.before) + (c.run ? " run" : ""));
        vid_uncapped_fps = c.uncapped;
        vid_fpslimit = c.before;
        gamekeydown[KEY_RSHIFT] = c.run;
        On(&MK_Def_Video_1, 5);
        Key(c.key);
        EXPECT_EQ(vid_fpslimit, c.after);
        EXPECT_TRUE(Sounds().empty());
    }
    gamekeydown[KEY_RSHIFT] = false;
    vid_uncapped_fps = 0;
    vid_fpslimit = 0;
}

TEST_F(MenuOptions, RowsThatExplainWhyTheyDoNothing)
{
    // Vertical sync with the software renderer forced.
    vid_force_software_renderer = 1;
    vid_vsync = 0;
    On(&MK_Def_Video_1, 6);
    Key(RIGHT);
    EXPECT_EQ(vid_vsync, 0);
    EXPECT_EQ(post_rendering_hook, nullptr);
    Draw();
    EXPECT_TRUE(ValueAt(6, "N/A", RangeColour(CR_DARKRED)));
    vid_force_software_renderer = 0;
    Key(RIGHT);
    EXPECT_EQ(vid_vsync, 1);
    ASSERT_TRUE(RunHook());
    EXPECT_EQ(TakeCalls(), Log{"vsync"});

    // The shimmer while another effect was applied in the last frame.
    post_homshimmer = 0;
    // Stands in for a frame in which another effect ran. The count is set by hand because no
    // player view is rendered in this test.
    pproc_plyrview_effects = 1;
    On(&MK_Def_Video_2, 0);
    Key(RIGHT);
    EXPECT_EQ(post_homshimmer, 0);
    Draw();
    EXPECT_TRUE(ValueAt(0, "N/A", RangeColour(CR_DARKRED)));
    pproc_plyrview_effects = 0;
    Key(RIGHT);
    EXPECT_EQ(post_homshimmer, 1);
    post_homshimmer = 0;

    // The frame-rate limit without uncapped frames.
    vid_uncapped_fps = 0;
    On(&MK_Def_Video_1, 5);
    Draw();
    // The row shows 35 here, while the limit table shows that the stored limit stays as it is when
    // uncapped frames are off.
    EXPECT_TRUE(ValueAt(5, "35", RangeColour(CR_DARKRED)));
}

TEST_F(MenuOptions, DiskIconPictureAndPlace)
{
    // The picture is chosen from the command line at the key press, so the arguments must be set
    // before Key. The option is found in capitals as well. Moving from 1 to 2 puts the icon at the
    // top and from 2 to 0 at the bottom, and the horizontal place allows for the wide-screen
    // margin.
    SetArgs({"test", "-nogui", "-CDROM"});
    vid_diskicon = 1;
    On(&MK_Def_Video_1, 11);
    Key(RIGHT);
    EXPECT_EQ(vid_diskicon, 2);
    EXPECT_STREQ(disk_lump_name, "STCDROM");
    EXPECT_EQ(loading_disk_yoffs, 0);
    EXPECT_EQ(loading_disk_xoffs, WIDESCREENDELTA + 304);
    SetArgs({"test", "-nogui"});
    Key(RIGHT);
    EXPECT_EQ(vid_diskicon, 0);
    EXPECT_STREQ(disk_lump_name, "STDISK");
    EXPECT_EQ(loading_disk_yoffs, 184);
    vid_diskicon = 1;
}

TEST_F(MenuOptions, ScrollRowTurnsTheVideoPagesOntoTheSameRow)
{
    for (int key : {RIGHT, LEFT})
    {
        // Row 15 turns the page in either direction because there are just two pages. It keeps its
        // row number, so the player can press again without moving the cursor.
        On(&MK_Def_Video_2, 15);
        Sounds();
        EXPECT_TRUE(Key(key));
        EXPECT_EQ(currentMenu, &MK_Def_Video_1);
        EXPECT_EQ(itemOn, 15);
        EXPECT_TRUE(Sounds().empty());
    }
    EXPECT_TRUE(Key('p', 'p'));  // not page 1's hot key: stays
    EXPECT_TRUE(Key('n', 'n'));
    EXPECT_EQ(itemOn, 15);
    EXPECT_TRUE(Key(KEY_ENTER));
    EXPECT_EQ(currentMenu, &MK_Def_Video_2);
    EXPECT_EQ(itemOn, 15);
}

TEST_F(MenuOptions, VideoPageDrawsValuesAndTheResolutionLineOnItsRows)
{
    vid_truecolor = 2;
    vid_resolution = 1;
    vid_widescreen = 0;
    vid_vsync = 1;
    vid_screenwipe = 0;
    On(&MK_Def_Video_1, 0);
    Draw();
    EXPECT_TRUE(ValueAt(0, "TRUECOLOR", RangeColour(CR_GREEN)));
    EXPECT_TRUE(ValueAt(1, "1X (200P)", RangeColour(CR_DARKRED)));
    EXPECT_TRUE(ValueAt(2, "OFF", RangeColour(CR_DARKRED)));
    EXPECT_TRUE(ValueAt(6, "ON", RangeColour(CR_DARKRED)));
    EXPECT_TRUE(ValueAt(10, "OFF", RangeColour(CR_YELLOW)));

    auto resolution_line = [&] {
        // Scans the whole width of one pixel row for the line's colour, so the check does not
        // depend on how long the text is or where it starts.
        for (int x = 0; x < 320; ++x)
        {
            if (At(x, 139) == RangeColour(CR_LIGHTGRAY_DARK))
            {
                return true;
            }
        }
        return false;
    };
    EXPECT_FALSE(resolution_line());
    for (int row : {1, 2})
    {
        // The line belongs to the resolution and wide-screen rows, 1 and 2, and was absent with
        // the cursor on row 0.
        itemOn = static_cast<int16_t>(row);
        Draw();
        EXPECT_TRUE(resolution_line()) << row;
    }
    vid_truecolor = 1;
    vid_screenwipe = 1;
}

// ---- Display page ----

TEST_F(MenuOptions, DisplayValuesClampExceptTheMessageChoices)
{
    // Most rows stop at their ends: 135 stays 135 and makes no sound. The last three, the message
    // rows 12, 14 and 15, wrap instead, so a step left from 0 on the fade row gives 3. The sound
    // is expected exactly when the value changed.
    const step_case_t cases[] = {
        {&MK_Def_Display, 0, &vid_fov, 135, RIGHT, 135},
        {&MK_Def_Display, 0, &vid_fov, 45, LEFT, 45},
        {&MK_Def_Display, 0, &vid_fov, 90, RIGHT, 91},
        {&MK_Def_Display, 1, &dp_menu_shading, 12, RIGHT, 12},
        {&MK_Def_Display, 2, &dp_level_brightness, 0, LEFT, 0},
        {&MK_Def_Display, 2, &dp_level_brightness, 7, RIGHT, 8},
        {&MK_Def_Display, 4, &vid_gamma, 0, LEFT, 0},
        {&MK_Def_Display, 4, &vid_gamma, 40, RIGHT, 40},
        {&MK_Def_Display, 5, &vid_saturation, 200, RIGHT, 200},
        {&MK_Def_Display, 5, &vid_saturation, 1, LEFT, 0},
        {&MK_Def_Display, 12, &msg_alignment, 2, RIGHT, 0},
        {&MK_Def_Display, 14, &msg_fade, 0, LEFT, 3},
        {&MK_Def_Display, 15, &msg_local_time, 2, RIGHT, 0},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(std::string(c.page->menuitems[c.row].name) + " " + std::to_string(c.before));
        *c.variable = c.before;
        On(c.page, c.row);
        Sounds();
        Key(c.key);
        EXPECT_EQ(*c.variable, c.after);
        EXPECT_EQ(Sounds(), c.after != c.before ? Sfx{sfx_stnmov} : Sfx{});
    }
    vid_fov = 90;
    vid_gamma = 10;
    vid_saturation = 100;

    // The field of view rebuilds the view even at its end.
    vid_fov = 135;
    // The loop above has already stepped this and other rows, so the log is emptied first. At 135
    // the value cannot grow, yet the view is still rebuilt.
    calls.clear();
    On(&MK_Def_Display, 0);
    Key(RIGHT);
    EXPECT_EQ(TakeCalls(), (Log{"light tables", "view size"}));
    vid_fov = 90;
}

TEST_F(MenuOptions, GammaRebuildsAtOnceAndOtherColoursAtTheNextFrame)
{
    vid_gamma = 0;
    // A value in the past makes it visible that the press set the wait anew. While shade_wait lies
    // ahead the menu background is not darkened, so the player can judge the colours being
    // changed. The clock is read after the press, hence the bound of 34 tics instead of an exact
    // time.
    shade_wait = -100;
    On(&MK_Def_Display, 4);
    Key(RIGHT);
    EXPECT_GE(shade_wait, I_GetTime() + 34);
    EXPECT_EQ(TakeCalls(), (Log{"palette", "colormaps", "pal tables", "back screen"}));
    EXPECT_EQ(post_rendering_hook, nullptr);
    // The first press took gamma from 0 to 1 and nine more bring it to 10, the neutral level that
    // the page shows as "OFF" in the font's own colour.
    for (int i = 0; i < 9; ++i)
    {
        Key(RIGHT);
    }
    EXPECT_EQ(vid_gamma, 10);
    Draw();
    EXPECT_TRUE(ValueAt(4, "OFF", GlyphColour('O')));

    // With the real palette routine a level start's unchosen palette is
    // safe.
    mk_services.RestorePalette = mk_engine_services.RestorePalette;
    st_palette = -1;
    Key(LEFT);
    EXPECT_EQ(vid_gamma, 9);
    mk_services.RestorePalette = recording_services.RestorePalette;
    vid_gamma = 10;

    struct
    {
        int row;
        float *variable;
    } const colours[] = {
        {5, nullptr}, {6, &vid_contrast}, {7, &vid_r_intensity}, {8, &vid_g_intensity},
        {9, &vid_b_intensity},
    };
    for (const auto &c : colours)
    {
        SCOPED_TRACE(c.row);
        calls.clear();
        // Cleared so that the 1 expected afterwards can come from the frame routine alone. The
        // status bar has to be drawn again in full because its colours changed too.
        st_fullupdate = 0;
        shade_wait = -100;
        On(&MK_Def_Display, c.row);
        Key(RIGHT);
        EXPECT_GE(shade_wait, I_GetTime() + 34);
        EXPECT_TRUE(calls.empty());
        ASSERT_TRUE(RunHook());
        EXPECT_EQ(TakeCalls(), (Log{"colormaps", "back screen", "automap colours", "colour panes",
                                    "palette"}));
        EXPECT_EQ(st_fullupdate, 1);
    }
    vid_saturation = 100;
    vid_contrast = vid_r_intensity = vid_g_intensity = vid_b_intensity = 1.0f;
}

TEST_F(MenuOptions, ColourFloatsStepByThousandthsWithinTheirEnds)
{
    // A step rounds to thousandths first, then adds or takes 0.025, then clamps. So 1.3004 becomes
    // 1.300 and then 1.275, while 1.9876 becomes 1.988, then 2.013, and stops at 2.0. Contrast
    // ends at 0.1 instead of 0: 0.11 would give 0.085 and is held at 0.1.
    struct
    {
        int row;
        float *variable;
        float before;
        int key;
        float after;
        const char *drawn;
    } const cases[] = {
        {6, &vid_contrast, 0.1f, LEFT, 0.1f, "0.100"},
        {6, &vid_contrast, 1.0f, RIGHT, 1.025f, "1.025"},
        {6, &vid_contrast, 2.0f, RIGHT, 2.0f, "2.000"},
        {6, &vid_contrast, 0.11f, LEFT, 0.1f, "0.100"},
        {7, &vid_r_intensity, 0.025f, LEFT, 0.0f, "0.000"},
        {7, &vid_r_intensity, 0.0f, LEFT, 0.0f, "0.000"},
        {8, &vid_g_intensity, 0.5f, RIGHT, 0.525f, "0.525"},
        {9, &vid_b_intensity, 1.9876f, RIGHT, 2.0f, "2.000"},
        {9, &vid_b_intensity, 1.3004f, LEFT, 1.275f, "1.275"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.drawn);
        *c.variable = c.before;
        On(&MK_Def_Display, c.row);
        Sounds();
        Key(c.key);
        EXPECT_FLOAT_EQ(*c.variable, c.after);
        // Comparing the floats exactly is fine here, since unchanged cases write the same literal
        // twice. The step from 0.11 to 0.1 still counts as a change and makes a sound, although it
        // was cut short by the clamp.
        EXPECT_EQ(Sounds(), c.after != c.before ? Sfx{sfx_stnmov} : Sfx{});
        Draw();
        const int colour = c.row == 6 ? CR_YELLOW : c.row == 7 ? CR_RED : c.row == 8 ? CR_GREEN
                                                                                     : CR_BLUE2;
        EXPECT_TRUE(ValueAt(c.row, c.drawn, RangeColour(colour)));
        post_rendering_hook = nullptr;
        *c.variable = 1.0f;
    }
}

TEST_F(MenuOptions, DisplayPageDrawsLevelsInTheirColours)
{
    // The colour tells where a level stands. For shading, 0 is dark red, the top value 12 is
    // yellow and 11 is green. Field of view uses dark red for 90 instead of for its lowest value.
    // The percent sign is part of the measured text.
    struct
    {
        int *variable;
        int value;
        int row;
        const char *drawn;
        int colour;
    } const cases[] = {
        {&dp_menu_shading, 12, 1, "12", CR_YELLOW},  {&dp_menu_shading, 11, 1, "11", CR_GREEN},
        {&dp_menu_shading, 0, 1, "OFF", CR_DARKRED}, {&vid_saturation, 200, 5, "200%", CR_LIGHTGRAY},
        {&vid_saturation, 0, 5, "0%", CR_LIGHTGRAY}, {&vid_fov, 90, 0, "90", CR_DARKRED},
        {&vid_fov, 135, 0, "135", CR_YELLOW},        {&vid_fov, 100, 0, "100", CR_GREEN},
        {&msg_fade, 3, 14, "FAST", CR_ORANGE},       {&msg_show, 1, 11, "ON", CR_DARKRED},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.drawn);
        const int before = *c.variable;
        *c.variable = c.value;
        shade_wait = I_GetTime() + 1000;  // shading 12 would darken what is drawn
        On(&MK_Def_Display, 3);
        // With -1 the cursor is on no row, so its highlight cannot change the colour being
        // checked. Other tests that compare colours do the same or park the cursor elsewhere.
        itemOn = -1;
        Draw();
        EXPECT_TRUE(ValueAt(c.row, c.drawn, RangeColour(c.colour)));
        *c.variable = before;
    }
}

TEST_F(MenuOptions, MessagesRowTogglesBothWaysWithItsMessage)
{
    msg_show = 1;
    On(&MK_Def_Display, 11);
    Key(RIGHT);
    EXPECT_EQ(msg_show, 0);
    // The message is handed to the player although messages have just been turned off; otherwise
    // the switch to off would give no answer.
    EXPECT_STREQ(players[consoleplayer].message, "Messages OFF");
    Key(RIGHT);
    EXPECT_EQ(msg_show, 1);
    Key(LEFT);
    EXPECT_EQ(msg_show, 0);
    msg_show = 1;
}

// ---- Sound page ----

TEST_F(MenuOptions, EffectsDeviceCyclesAndRestartsTheSoundLayerInOrder)
{
    // The order to the right is 3, 1, 0 and back to 3, and the left runs it backwards. Device 2 is
    // not one of the stops, and both directions lead from it to 0.
    struct
    {
        int before, key, after;
    } const cases[] = {
        {3, RIGHT, 1}, {3, LEFT, 0}, {0, RIGHT, 3}, {0, LEFT, 1},
        {1, RIGHT, 0}, {1, LEFT, 3}, {2, RIGHT, 0}, {2, LEFT, 0},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.before) + (c.key == RIGHT ? " right" : " left"));
        snd_sfxdevice = c.before;
        // Set again for each case, since the restart replaces the effects module with new_sfx and
        // the next case must again have an old one to close.
        sound_module = &old_sfx;
        music_module = &old_music;
        music_packs_active = false;
        current_mus_num = mus_e1m1;
        usergame = 0;
        sfxVolume = 5;
        musicVolume = 7;
        // Channels 0 and 15 are the first and last of the 16 that the channel count allows. Both
        // must be emptied whatever the count is now, because a channel left set would refer to a
        // sound the closed module was playing.
        channels[0].sfxinfo = &S_sfx[sfx_pistol];
        channels[15].sfxinfo = &S_sfx[sfx_pistol];
        // Marks entries near both ends of the effects table. Lump numbers and use counts must go
        // back to -1, so that the new module looks its sounds up afresh instead of relying on what
        // the old one had loaded.
        S_sfx[1].lumpnum = 44;
        S_sfx[NUMSFX - 1].usefulness = 3;
        On(&MK_Def_Sound, 7);
        Sounds();
        Key(c.key);
        EXPECT_EQ(snd_sfxdevice, c.after);
        EXPECT_TRUE(Sounds().empty());
        // The volume is 7 * 8 = 56. Compared with the settings reset, "pack music shutdown" is
        // missing because no pack is active, and the song plays once because usergame is 0.
        const Log expected = {"stop music", "sfx shutdown", "sdl music shutdown", "music shutdown",
                              "init sound", "precache 700 effects", "music volume 56",
                              "music " + std::to_string(mus_e1m1) + " once"};
        EXPECT_EQ(TakeCalls(), expected);
        EXPECT_EQ(channels[0].sfxinfo, nullptr);
        EXPECT_EQ(channels[15].sfxinfo, nullptr);
        EXPECT_EQ(S_sfx[1].lumpnum, -1);
        EXPECT_EQ(S_sfx[NUMSFX - 1].usefulness, -1);
        EXPECT_EQ(snd_SfxVolume, 40);
        EXPECT_EQ(sound_module, &new_sfx);
    }
    snd_sfxdevice = 3;
}

TEST_F(MenuOptions, MusicDeviceCyclesAndRestartsOnlyTheMusicSide)
{
    // Device 3 takes up two stops, told apart by the option string: a step right from one gives
    // "-opl3" on the same device, and the next gives device 8. The device and the option must
    // therefore be compared together, as the device number alone can stay the same across a real
    // change.
    struct
    {
        int device;
        char *option;
        int key;
        int device_after;
        const char *option_after;
    } const cases[] = {
        {3, mk_opl3_option, RIGHT, 8, "-opl3"}, {3, mk_opl2_option, LEFT, 0, ""},
        {0, mk_opl3_option, RIGHT, 3, ""},      {0, mk_opl2_option, LEFT, 5, ""},
        {5, mk_opl2_option, RIGHT, 0, ""},      {11, mk_opl2_option, LEFT, 8, ""},
        {3, mk_opl2_option, RIGHT, 3, "-opl3"}, {8, mk_opl2_option, RIGHT, 11, ""},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.device) + c.option);
        snd_musicdevice = c.device;
        snd_dmxoption = c.option;
        sound_module = &old_sfx;
        music_module = &old_music;
        current_mus_num = 0;  // nothing playing: nothing to start again
        musicVolume = 7;
        On(&MK_Def_Sound, 8);
        Key(c.key);
        EXPECT_EQ(snd_musicdevice, c.device_after);
        EXPECT_STREQ(snd_dmxoption, c.option_after);
        // The device starts a few tics later, not in the key press.
        EXPECT_TRUE(TakeCalls().empty());
        // More than one tic must pass, which gives the player time to press again. The effects
        // module is closed along with the music, as the log shows, but no precache follows and,
        // with no song playing, the log ends at the volume.
        EXPECT_GT(TickUntilMusicStarts(), 1);
        EXPECT_EQ(TakeCalls(), (Log{"stop music", "sfx shutdown", "sdl music shutdown",
                                    "music shutdown", "init sound", "music volume 56"}));
    }

    // (The menu's tics below move its blink and glow phases; later tests
    // draw from the phases they start with.)
    const int16_t saved_skull = whichSkull;
    const int16_t saved_skull_counter = skullAnimCounter;
    const int16_t saved_cursor_tics = cursor_tics;
    const int saved_cursor_direction = cursor_direction;

    // Stepping on through the devices restarts nothing until the player
    // stops; then the sound layer restarts once, for the device shown. The
    // row shows each device at once, and "LOADING..." on the frame before
    // the device starts.
    snd_musicdevice = 3;
    snd_dmxoption = mk_opl2_option;
    On(&MK_Def_Sound, 8);
    // Each press starts the wait again. The three presses go from 3 to 3 with "-opl3", then 8,
    // then 11, with one tic between them, and the log must stay empty throughout.
    Key(RIGHT);
    M_Ticker();
    Key(RIGHT);
    EXPECT_EQ(snd_musicdevice, 8);
    itemOn = 0;
    // A row keeps fading for a while after the cursor leaves it, which would alter the colour
    // ValueAt compares.
    MK_Def_Sound.menuitems[8].fade = 0;  // the cursor just left the row
    Draw();
    EXPECT_TRUE(ValueAt(8, "NATIVE MIDI", RangeColour(CR_GREEN)));
    M_Ticker();
    itemOn = 8;
    Key(RIGHT);
    EXPECT_TRUE(TakeCalls().empty());
    itemOn = 0;
    int loading_frames = 0;
    // Each round draws a frame and then runs one tic. The frame that shows "LOADING..." must be
    // followed by the tic that starts the device, and a frame without it by one that does not. The
    // restart blocks, so the text has to be on screen before it begins.
    for (int tics = 0; tics < 100 && M_MK_MusicRestartPending(); ++tics)
    {
        Draw();
        const bool loading = ValueAt(8, "LOADING...", RangeColour(CR_YELLOW));
        loading_frames += loading ? 1 : 0;
        M_Ticker();
        EXPECT_EQ(M_MK_MusicRestartPending(), !loading);
    }
    EXPECT_EQ(loading_frames, 1);
    EXPECT_EQ(snd_musicdevice, 11);
    // Three presses and one restart: the log is counted here without being emptied, so it covers
    // the whole sequence.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "init sound"), 1);
    Draw();
    EXPECT_TRUE(ValueAt(8, "FLUIDSYNTH", RangeColour(CR_GREEN)));

    // Closing the menu starts the chosen device on the next tic.
    TakeCalls();
    On(&MK_Def_Sound, 8);
    Key(RIGHT);
    // With the menu closed no further press can come, so there is nothing to wait for and the
    // first tic starts the device.
    menuactive = 0;
    EXPECT_EQ(TickUntilMusicStarts(), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "init sound"), 1);
    TakeCalls();
    // The tics left the rows the cursor passed fading.
    for (int i = 0; i < MK_Def_Sound.numitems; ++i)
    {
        MK_Def_Sound.menuitems[i].fade = 0;
    }
    whichSkull = saved_skull;
    skullAnimCounter = saved_skull_counter;
    cursor_tics = saved_cursor_tics;
    cursor_direction = saved_cursor_direction;

    // An option outside the cycle is shown as unknown and stays, but
    // every press restarts.
    static char reverse[] = "-reverse";
    snd_musicdevice = 3;
    snd_dmxoption = reverse;
    On(&MK_Def_Sound, 8);
    Key(RIGHT);
    EXPECT_EQ(snd_musicdevice, 3);
    EXPECT_STREQ(snd_dmxoption, "-reverse");
    // No tic has run since the press, so for an unknown option the restart happens in the key
    // press itself and not after the usual wait.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "init sound"), 1);
    itemOn = 0;
    Draw();
    EXPECT_TRUE(ValueAt(8, "UNKNOWN", RangeColour(CR_GREEN)));
    snd_musicdevice = 3;
}

TEST_F(MenuOptions, DeviceThatDoesNotStartLeavesTheGameSilentWithAMessage)
{
    init_gives_silence = true;
    ultimatemsg = 0;
    snd_sfxdevice = 3;
    sound_module = &old_sfx;
    music_module = &old_music;
    On(&MK_Def_Sound, 7);
    ::testing::internal::CaptureStderr();
    // Device 0 asks for no effects, so silence is the expected result and gives no message. The
    // step back to 3 gets the same silent module, but this time a device was wanted. The setting
    // keeps the player's choice even though the module failed.
    Key(LEFT);   // 3 -> 0: nothing asked, nothing to say
    Key(RIGHT);  // 0 -> 3: the module does not start
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(snd_sfxdevice, 3);
    EXPECT_EQ(sound_module, &sound_null_module);
    EXPECT_STREQ(players[consoleplayer].message, "SFX DEVICE FAILED TO START");
    EXPECT_NE(err.find("SFX DEVICE FAILED TO START"), std::string::npos);

    // The silent game goes on: effects start on nothing.
    S_StartSound(nullptr, sfx_pistol);

    // Clears the effects message so that the one checked next can come from the music restart
    // alone.
    players[consoleplayer].message = nullptr;
    On(&MK_Def_Sound, 8);
    snd_musicdevice = 3;
    snd_dmxoption = mk_opl3_option;
    Key(RIGHT);
    // The failure is known when the wait has run out, so the message cannot be checked right after
    // the key.
    EXPECT_GT(TickUntilMusicStarts(), 0);
    EXPECT_STREQ(players[consoleplayer].message, "MUSIC DEVICE FAILED TO START");
    snd_musicdevice = 3;

    // "-nosound" asked for the silence.
    SetArgs({"test", "-nogui", "-nosound"});
    players[consoleplayer].message = nullptr;
    Key(LEFT);
    EXPECT_GT(TickUntilMusicStarts(), 0);
    EXPECT_EQ(players[consoleplayer].message, nullptr);
    SetArgs({"test", "-nogui"});
    snd_musicdevice = 3;
}

TEST_F(MenuOptions, SoundToggleAndCountRows)
{
    // Mono makes the swing 0; in stereo its sign follows the flipped levels, since mirrored
    // geometry swaps left and right. The presses go through stereo with flipping (negative), mono
    // (0), and stereo without flipping (positive).
    gp_flip_levels = 1;
    snd_monosfx = 1;
    On(&MK_Def_Sound, 9);
    Key(LEFT);
    EXPECT_EQ(snd_monosfx, 0);
    EXPECT_EQ(stereo_swing, -S_STEREO_SWING);
    Key(LEFT);
    EXPECT_EQ(stereo_swing, 0);
    gp_flip_levels = 0;
    Key(RIGHT);
    EXPECT_EQ(stereo_swing, S_STEREO_SWING);

    const step_case_t cases[] = {
        {&MK_Def_Sound, 11, &snd_channels, 1, LEFT, 1},
        {&MK_Def_Sound, 11, &snd_channels, 16, RIGHT, 16},
        {&MK_Def_Sound, 11, &snd_channels, 8, RIGHT, 9},
        {&MK_Def_Sound, 10, &snd_pitchshift, 0, LEFT, 1},
        {&MK_Def_Sound, 12, &snd_mute_inactive, 1, RIGHT, 0},
        {&MK_Def_Sound, 0, &sfxVolume, 15, RIGHT, 15},
        {&MK_Def_Sound, 3, &musicVolume, 0, LEFT, 0},
        {&MK_Def_Sound, 3, &musicVolume, 4, RIGHT, 5},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(std::string(c.page->menuitems[c.row].name) + " " + std::to_string(c.before));
        *c.variable = c.before;
        On(c.page, c.row);
        Sounds();
        Key(c.key);
        EXPECT_EQ(*c.variable, c.after);
        // The toggles flip at both ends without a move sound, so they are left out of the rule
        // that a change is heard. New toggle cases need adding here.
        const bool toggle = c.variable == &snd_pitchshift || c.variable == &snd_mute_inactive;
        EXPECT_EQ(Sounds(), !toggle && c.after != c.before ? Sfx{sfx_stnmov} : Sfx{});
    }
    snd_channels = 8;
    snd_monosfx = 0;
}

TEST_F(MenuOptions, SoundtrackChoiceRestartsTheMusicOfTheMoment)
{
    // Without the soundtracks nothing at all happens.
    remaster_ost = false;
    snd_remaster_ost = 0;
    // The cursor stays on this row for the whole test; the cases below change the game's state
    // around it and press again.
    On(&MK_Def_Sound, 14);
    Key(RIGHT);
    EXPECT_EQ(snd_remaster_ost, 0);
    EXPECT_TRUE(calls.empty());
    Draw();
    EXPECT_TRUE(ValueAt(14, "N/A", RangeColour(CR_DARKRED)));

    remaster_ost = true;
    // The title song depends on the game mode, the mission and the new choice together. For
    // mission_qrb, choice 2 plays its own title song, while 0 plays the same one as mission_zarn2.
    // Title songs are started once instead of looping.
    struct
    {
        int kind;
        gamemode_t mode;
        gamemission_t mission;
        int before, key, after;
        std::string music;
    } const cases[] = {
        {MUSKIND_TITLE, mode_retail, mission_zarn, 0, RIGHT, 1,
         "music " + std::to_string(mus_intro) + " once"},
        {MUSKIND_TITLE, mode_commercial, mission_qrb, 2, RIGHT, 0,
         "music " + std::to_string(mus_zn2ttl) + " once"},
        {MUSKIND_TITLE, mode_commercial, mission_qrb, 0, LEFT, 2,
         "music " + std::to_string(mus_qrbttl) + " once"},
        {MUSKIND_TITLE, mode_commercial, mission_zarn2, 0, RIGHT, 1,
         "music " + std::to_string(mus_zn2ttl) + " once"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.music);
        s_last_kind = c.kind;
        gamemode = c.mode;
        gamemission = c.mission;
        snd_remaster_ost = c.before;
        Sounds();
        Key(c.key);
        EXPECT_EQ(snd_remaster_ost, c.after);
        EXPECT_EQ(Sounds(), Sfx{sfx_stnmov});
        // Changing the soundtrack swaps the song and leaves the device alone, so no shutdown or
        // init appears in the log.
        EXPECT_EQ(TakeCalls(), (Log{"stop music", c.music}));
    }
    gamemode = mode_retail;
    gamemission = mission_zarn;

    // Any other situation plays its own song again, looping.
    s_last_kind = MUSKIND_INTERMISSION;
    M_MK_RemasterOST(1);
    const Log log = TakeCalls();
    ASSERT_EQ(log.size(), 2u);
    // The expected song is looked up after the change, when the new choice already applies.
    // Looking it up before would name the song of the previous soundtrack.
    EXPECT_EQ(log[1], "music " + std::to_string(S_MK_Get_Music(MUSKIND_INTERMISSION)) + " looping");

    Draw();
    EXPECT_TRUE(ValueAt(14, "ORIGINAL", RangeColour(CR_YELLOW)) ||
                ValueAt(14, "OFF", RangeColour(CR_RED)) ||
                ValueAt(14, "REMIX", RangeColour(CR_GREEN)));
    remaster_ost = false;
    snd_remaster_ost = 0;
    s_last_kind = MUSKIND_LEVEL;
}

TEST_F(MenuOptions, SoundHintsAppearOnlyOnTheirRow)
{
    auto hint = [&] {
        for (int x = 0; x < 320; ++x)
        {
            if (At(x, 153) == RangeColour(CR_GRAY))
            {
                return true;
            }
        }
        return false;
    };
    // Static, because both path settings go on pointing at it after the test has ended.
    static char empty[] = "";
    gus_patch_path = empty;
    fsynth_sf_path = empty;
    for (int device : {SNDDEVICE_GUS, SNDDEVICE_FSYNTH})
    {
        snd_musicdevice = device;
        On(&MK_Def_Sound, 8);
        Draw();
        EXPECT_TRUE(hint()) << device;
        // The device and its empty path are unchanged, so the hint can disappear here only because
        // the cursor has moved to another row.
        itemOn = 7;
        Draw();
        EXPECT_FALSE(hint()) << device;
    }
    snd_musicdevice = SNDDEVICE_SB;
    snd_dmxoption = mk_opl3_option;
    On(&MK_Def_Sound, 8);
    Draw();
    EXPECT_FALSE(hint());
    EXPECT_TRUE(ValueAt(8, "OPL3 SYNTH", RangeColour(CR_GREEN)));
    itemOn = 14;
    Draw();
    EXPECT_TRUE(hint());  // the soundtracks are absent
}

// ---- Controls page ----

TEST_F(MenuOptions, MouseValuesClampAndSoundOnlyWhenTheyChange)
{
    const step_case_t cases[] = {
        {&MK_Def_Controls, 4, &mouseSensitivity, 255, RIGHT, 255},
        {&MK_Def_Controls, 4, &mouseSensitivity, 0, LEFT, 0},
        {&MK_Def_Controls, 7, &mouse_sensitivity_y, 14, RIGHT, 15},
        {&MK_Def_Controls, 11, &mouse_threshold, 32, RIGHT, 32},
        {&MK_Def_Controls, 11, &mouse_threshold, 0, LEFT, 0},
        {&MK_Def_Controls, 13, &mouse_novert, 1, RIGHT, 0},
        {&MK_Def_Controls, 14, &mouse_y_invert, 0, LEFT, 1},
        {&MK_Def_Controls, 15, &mouse_dclick_use, 1, RIGHT, 0},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(std::string(c.page->menuitems[c.row].name) + " " + std::to_string(c.before));
        *c.variable = c.before;
        On(c.page, c.row);
        Sounds();
        Key(c.key);
        EXPECT_EQ(*c.variable, c.after);
        // On this page the toggles are the rows from 12 down, and they flip without a sound. A
        // stepping row added below 12 would break this rule.
        const bool toggle = c.row >= 12;
        EXPECT_EQ(Sounds(), !toggle && c.after != c.before ? Sfx{sfx_stnmov} : Sfx{});
    }

    // Enter on a slider steps it up.
    mouseSensitivity = 5;
    // Enter counts as a step to the right on such rows, so 5 becomes 6.
    On(&MK_Def_Controls, 4);
    Key(KEY_ENTER);
    EXPECT_EQ(mouseSensitivity, 6);
    mouseSensitivity = 5;
    mouse_sensitivity_y = 5;
    mouse_threshold = 10;
    mouse_novert = 1;
    mouse_y_invert = 0;
    mouse_dclick_use = 1;
}

TEST_F(MenuOptions, AccelerationStepsByTenthsBetweenOneAndFive)
{
    mouse_acceleration = 1.0f;
    On(&MK_Def_Controls, 10);
    Sounds();
    Key(LEFT);
    EXPECT_FLOAT_EQ(mouse_acceleration, 1.0f);
    EXPECT_TRUE(Sounds().empty());
    itemOn = -1;
    Draw();
    EXPECT_TRUE(ValueAt(10, "1.0", RangeColour(CR_DARKRED)));

    itemOn = 10;
    // Nine steps of 0.1 from 1.0 must give 1.9 both as a number and as drawn text, so small
    // rounding errors must not build up over repeated presses.
    for (int i = 0; i < 9; ++i)
    {
        Key(RIGHT);
    }
    EXPECT_FLOAT_EQ(mouse_acceleration, 1.9f);
    EXPECT_EQ(Sounds().size(), 9u);
    itemOn = -1;
    Draw();
    EXPECT_TRUE(ValueAt(10, "1.9", RangeColour(CR_YELLOW)));
    mouse_acceleration = 2.0f;
    Draw();
    EXPECT_TRUE(ValueAt(10, "2.0", GlyphColour('2')));
    // A value between the tenths: one step would take it past 5.0, so it stops at the end. Green
    // marks that end, dark red the lowest value, and 2.0 has the font's own colour.
    mouse_acceleration = 4.95f;
    itemOn = 10;
    Key(RIGHT);
    EXPECT_FLOAT_EQ(mouse_acceleration, 5.0f);
    itemOn = -1;
    Draw();
    EXPECT_TRUE(ValueAt(10, "5.0", RangeColour(CR_GREEN)));
    mouse_acceleration = 2.0f;
}

TEST_F(MenuOptions, ControlsPageDrawsTheRealValueBesideAShortThermometer)
{
    struct
    {
        int *variable;
        int value;
        int row;
        const char *drawn;
        int colour;  // -1 the font's own
    } const cases[] = {
        {&mouse_threshold, 0, 11, "0", CR_DARKRED},   {&mouse_threshold, 10, 11, "10", -1},
        {&mouse_threshold, 32, 11, "32", CR_GREEN},   {&mouse_threshold, 3, 11, "3", CR_YELLOW},
        {&mouse_novert, 1, 13, "OFF", CR_RED},        {&mouse_look, 1, 12, "ON", CR_GREEN},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.drawn);
        const int before = *c.variable;
        *c.variable = c.value;
        On(&MK_Def_Controls, 0);
        itemOn = -1;
        Draw();
        // A colour of -1 in the table means that the text is drawn uncoloured, so the expected
        // pixel is taken from the glyph of its first character.
        const pixel_t colour = c.colour < 0 ? GlyphColour(c.drawn[0]) : RangeColour(c.colour);
        EXPECT_TRUE(ValueAt(c.row, c.drawn, colour));
        *c.variable = before;
    }

    // 255 is written yellow from x 184 on the thermometer's row; the knob
    // stays on the last step.
    mouseSensitivity = 255;
    On(&MK_Def_Controls, 0);
    itemOn = -1;
    Draw();
    EXPECT_EQ(At(184, 66), RangeColour(CR_YELLOW));
    EXPECT_EQ(At(46 + 8 + 8 * 14, 63), IndexColour(204));
    mouseSensitivity = 20;
    Draw();
    EXPECT_EQ(At(184, 66), RangeColour(CR_GREEN));
    mouseSensitivity = 5;
}

TEST_F(MenuOptions, PointerClickOnTheThermometerSetsAtMostFourteen)
{
    mouseSensitivity = 3;
    On(&MK_Def_Controls, 4);
    // The click is acted on while the page is drawn, so Draw takes the place of a key here. The
    // thermometer lies in the row below its label: row 4 is at y 54, so its bar covers y 70.
    menu_mouse_allow_click = 1;
    menu_mouse_x = 52 + 123;  // near the box's right end
    menu_mouse_y = 70;
    Sounds();
    Draw();
    EXPECT_EQ(mouseSensitivity, 14);
    // The click is used up by the drawing that handled it; otherwise every following frame would
    // apply it again.
    EXPECT_EQ(menu_mouse_allow_click, 0);
    EXPECT_EQ(Sounds(), Sfx{sfx_stnmov});

    // The sound page's thermometers go to 15.
    sfxVolume = 0;
    On(&MK_Def_Sound, 0);
    menu_mouse_allow_click = 1;
    menu_mouse_x = 52 + 132;
    menu_mouse_y = 30;
    Draw();
    EXPECT_EQ(sfxVolume, 15);
    // The click has to pass the new volume on to the sound code as well, 15 * 8 = 120, and not
    // just move the knob.
    EXPECT_EQ(snd_SfxVolume, 120);
    mouseSensitivity = 5;
    sfxVolume = 8;
}

TEST_F(MenuOptions, MouseLookOffLevelsTheViewAndMovesTheSky)
{
    mouse_look = 1;
    // Turning mouse look off must level the view, since the player would then have no mouse
    // movement to bring it back with. Turning it on leaves the angle alone. The sky is set up
    // again both times, within the key press.
    players[consoleplayer].look_dir = 300;
    On(&MK_Def_Controls, 12);
    Key(RIGHT);
    EXPECT_EQ(mouse_look, 0);
    EXPECT_EQ(players[consoleplayer].look_dir, 0);
    EXPECT_EQ(TakeCalls(), Log{"sky"});
    players[consoleplayer].look_dir = 300;
    Key(LEFT);
    EXPECT_EQ(mouse_look, 1);
    EXPECT_EQ(players[consoleplayer].look_dir, 300);
    EXPECT_EQ(TakeCalls(), Log{"sky"});
    mouse_look = 0;
    players[consoleplayer].look_dir = 0;
}

// ---- Shared rules ----

TEST(MenuOptionRules, StepsWrapClampAndRoundToThousandths)
{
    // Choice 0 steps down and -1 applies the value again without a step, which brings 9 back into
    // the range 1 to 6 as 1. The largest and smallest integers are tried because adding or
    // subtracting first would overflow before the range check.
    EXPECT_EQ(M_StepWrap(0, 0, 0, 4), 4);
    EXPECT_EQ(M_StepWrap(4, 1, 0, 4), 0);
    EXPECT_EQ(M_StepWrap(2, 7, 0, 4), 3);    // any other choice steps up
    EXPECT_EQ(M_StepWrap(9, -1, 1, 6), 1);   // re-applied from outside the range
    EXPECT_EQ(M_StepWrap(INT32_MAX, 1, 0, 4), 0);
    EXPECT_EQ(M_StepClamp(-20, -1, 0, 12), 0);
    EXPECT_EQ(M_StepClamp(INT32_MIN, 0, 0, 12), 0);
    EXPECT_FLOAT_EQ(M_StepFloat(0.1004f, -1, 0.025f, 0.1f, 2.0f), 0.1f);
    // The value is rounded before the step: 0.0125 becomes 0.013, and 0.025 more gives 0.038.
    EXPECT_FLOAT_EQ(M_StepFloat(0.0125f, 1, 0.025f, 0.0f, 2.0f), 0.038f);  // half away from zero
    EXPECT_FLOAT_EQ(M_StepFloat(2.5f, -1, 0.1f, 1.0f, 5.0f), 2.5f);
}

}  // namespace
