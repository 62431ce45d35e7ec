// The options pages in the running engine on the sample IWAD, driven by
// key events: a new resolution and wide-screen mode re-create the frame
// buffer and the next frames of the level (automap open) are drawn at the
// new size; the settings reset reaches the configuration file written at
// exit; a device change restarts the sound layer and a device that does
// not start leaves the game running silent with a message; settings out
// of range or not a number in the configuration file; and, in a real
// window under Xvfb, the video page at two resolutions: the same page
// twice as large, on the screen exactly as the frame buffer holds it.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "am_map.h"
#include "d_display.h"
#include "d_loop.h"
#include "d_zarnloop.h"
#include "engine_script.h"
#include "frame_on_screen.h"
#include "g_game.h"
#include "i_input.h"
#include "i_pal.h"
#include "i_shot.h"
#include "i_sound.h"
#include "i_video.h"
#include "m_options.h"
#include "p_local.h"
#include "process.h"
#include "s_sound.h"
#include "xvfb.h"

namespace
{

// ---- Parent side ----

void RunChild(const std::string &name, const std::vector<std::string> &env = {})
{
    // The directory lives until the end of this function, so the child's files are there for as
    // long as its output is being judged.
    TempDir dir;
    // The name passed has the form of a gtest filter, so the child runs the very test that started
    // it; a misspelt name would select nothing.
    const process_result_t r = RunScriptChild("OptionsGame." + name, dir, env);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    // Exit status 0 alone does not show that the script reached its end, so its closing line with
    // zero failed checks is required too.
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
}

// One TEST body serves both processes: the child runs the script, the parent starts the child and
// judges it. The script has to end the process itself, because after it returned the child would
// go on to RunChild. The macro ends in an open function header, so the braces that follow it
// become the script's body, and #Name keeps the child's test name equal to the gtest name.
#define SCRIPT_TEST(Name)                                                                         \
    void Name##Script();                                                                         \
    TEST(OptionsGame, Name)                                                                      \
    {                                                                                            \
        if (IsScriptChild())                                                                     \
        {                                                                                        \
            Name##Script();                                                                      \
        }                                                                                        \
        RunChild(#Name);                                                                         \
    }                                                                                            \
    void Name##Script()

// ---- Child helpers ----

script_step_t Key(const char *what, int key, int ch = 0, int wait = 2)
{
    // No condition to wait for, just the key event; the last field is the time the engine gets to
    // react before the next step. Keys that rebuild the frame buffer are given more than the
    // default 2.
    return {what, nullptr, [key, ch] { PostKey(key, ch); }, wait};
}

// Holds the script at this step until ready returns true; it does nothing to the engine itself.
script_step_t WaitFor(const char *what, std::function<bool()> ready)
{
    return {what, std::move(ready), nullptr, 1};
}

// Adds no wait of its own, so it sees the state as the step before left it. That step's wait must
// be long enough for the effect being checked.
script_step_t Check(const char *what, std::function<void()> act)
{
    return {what, nullptr, std::move(act), 0};
}

bool InLevel()
{
    // The state alone is not enough: a pending gameaction could still replace the level, and the
    // first tics are left to pass so that keys arrive in a level already running.
    return main_loop_started && gamestate == GS_LEVEL && gametic > 10 && gameaction == ga_nothing;
}

// From the closed menu to an options page by the hot keys of the main
// page and the options root.
std::vector<script_step_t> OpenOptions(char page)
{
    // A letter only moves the cursor to its row and ENTER opens it, hence two steps per level. The
    // first ESCAPE opens the menu only if it is closed, so callers must not have it open already.
    return {
        Key("open the menu", KEY_ESCAPE),
        Key("options row", 'o', 'o'),
        Key("open the options", KEY_ENTER),
        Key("the page's row", page, page),
        Key("open the page", KEY_ENTER),
    };
}

// Flattens groups of steps into one script in the order given, so that the steps from OpenOptions
// can stand between hand-written ones. An empty group adds nothing.
std::vector<script_step_t> Join(std::vector<std::vector<script_step_t>> parts)
{
    std::vector<script_step_t> all;
    // The reference must not be const, or the std::move below would silently copy each step and
    // its std::function objects.
    for (auto &part : parts)
    {
        for (auto &step : part)
        {
            all.push_back(std::move(step));
        }
    }
    return all;
}

// Pixels of the frame's bottom rows (the status bar) that are drawn.
int DrawnBottomPixels()
{
    int n = 0;
    for (int x = 0; x < SCREENWIDTH; ++x)
    {
        // The status bar is 32 rows high at 320x200 and grows with the resolution: at 640x400 the
        // loop covers rows 336 to 399, which is 640 * 64 = 40960 pixels.
        for (int y = SCREENHEIGHT - 32 * vid_resolution; y < SCREENHEIGHT; ++y)
        {
            // The buffer is stored column by column, so x is multiplied by the height. The mask
            // drops the top byte, so an opaque black pixel counts as not drawn.
            n += (I_VideoBuffer[x * SCREENHEIGHT + y] & 0xffffff) != 0;
        }
    }
    return n;
}

// Carries a tic count from one step to a later one; it stands outside the scripts because the
// steps' lambdas capture nothing. The sound script stores gametic here and waits for 35 more tics.
int32_t mark_tic;

// ---- Resolution and wide screen ----

SCRIPT_TEST(ResolutionAndWideScreenRebuildTheFrame)
{
    RunEngineScript(
        {"-warp", "1"},
        Join({
            {WaitFor("the level runs", InLevel), Key("open the automap", KEY_TAB),
             Check("the automap is open, frame 320x200", [] {
                 // The automap is opened before any size change so that its drawing has to survive
                 // the new frame buffers as well.
                 SCRIPT_CHECK(automapactive);
                 SCRIPT_CHECK_EQ(SCREENWIDTH, 320);
             })},
            OpenOptions('v'),
            {Check("on the video page", [] { SCRIPT_CHECK(currentMenu == &MK_Def_Video_1); }),
             Key("down to the resolution", KEY_DOWNARROW),
             {"resolution up", nullptr,
              [] {
                  mark_tic = ScriptTic();
                  PostKey(KEY_RIGHTARROW);
              },
              4},
             Check("the next frames are 640x400", [] {
                 SCRIPT_CHECK_EQ(vid_resolution, 2);
                 SCRIPT_CHECK_EQ(SCREENWIDTH, 640);
                 SCRIPT_CHECK_EQ(SCREENHEIGHT, 400);
                 // With no hook left, nothing is still waiting to be done after a frame, so the
                 // sizes checked above are those in use.
                 SCRIPT_CHECK(post_rendering_hook == nullptr);
                 SCRIPT_CHECK(automapactive);
                 // The new buffer started black: a drawn status bar is
                 // this size's own frame.
                 SCRIPT_CHECK(DrawnBottomPixels() > SCREENWIDTH * 32);
             }),
             Key("down to wide screen", KEY_DOWNARROW), Key("the display's ratio", KEY_RIGHTARROW),
             Key("16:10", KEY_RIGHTARROW), Key("16:9", KEY_RIGHTARROW, 0, 4),
             Check("a wide frame", [] {
                 // Three presses of the right arrow take the setting from 0 through 1 (the
                 // display's ratio) and 2 (16:10) to 3 (16:9).
                 SCRIPT_CHECK_EQ(vid_widescreen, 3);
                 SCRIPT_CHECK(SCREENWIDTH > 640);
                 // WIDESCREENDELTA is the number of columns added on each side of the 320 wide
                 // picture; the last factor is the resolution. A delta of 53 would give (53 + 160)
                 // * 2 * 2 = 852. A delta of 0 gives exactly 640, which the check above rules out.
                 SCRIPT_CHECK_EQ(SCREENWIDTH, (WIDESCREENDELTA + 160) * 2 * 2);
                 // At resolution 2 the bar is 64 rows high, so this asks for more than half of its
                 // pixels, over the full wide frame.
                 SCRIPT_CHECK(DrawnBottomPixels() > SCREENWIDTH * 32);
                 SCRIPT_CHECK(automapactive);
             }),
             Key("close the menu", KEY_ESCAPE), Key("close the automap", KEY_TAB, 0, 10),
             Check("the level goes on at the new size", [] {
                 SCRIPT_CHECK(!automapactive);
                 SCRIPT_CHECK(gamestate == GS_LEVEL);
                 SCRIPT_CHECK(DrawnBottomPixels() > SCREENWIDTH * 32);
             })},
        }),
        // Wide frames are made for the 4:3 picture of aspect correction.
        "vid_aspect_ratio_correct 1\n");
}

// ---- Settings reset ----

TEST(OptionsGame, ResetReachesTheConfigurationFile)
{
    // Written out without SCRIPT_TEST because this child ends by quitting the game, not by
    // finishing its script, and the parent has to read the configuration file afterwards.
    if (IsScriptChild())
    {
        RunEngineScript(
            {},
            Join({
                {WaitFor("the title loop runs", [] { return main_loop_started && gametic > 5; })},
                {Key("open the menu", KEY_ESCAPE), Key("options row", 'o', 'o'),
                 Key("open the options", KEY_ENTER), Key("reset row", 'r', 'r'),
                 Key("reset", KEY_ENTER), Key("yes", 'y', 'y', 4),
                 Check("reset at the next frame", [] {
                     // The starting settings below do not name a resolution, and a script that
                     // names none begins at 320 wide, so the 2 comes from the reset.
                     SCRIPT_CHECK_EQ(vid_resolution, 2);
                     SCRIPT_CHECK_EQ(SCREENWIDTH, 640);
                     SCRIPT_CHECK(currentMenu == &MK_Def_Main && menuactive);
                     SCRIPT_CHECK(sound_module == &sound_sdl_module);
                 }),
                 Key("close the menu", KEY_ESCAPE), Key("quit", KEY_F10),
                 {"quit at once", nullptr,
                  [] {
                      // The parent looks for this line to know that the script got as far as the
                      // quit; the flush puts it out before the engine begins to shut down.
                      printf("about to quit\n");
                      fflush(stdout);
                      // The second F10 confirms the prompt opened by the first. If the engine is
                      // still alive after the wait of 35, the next step fails on purpose.
                      PostKey(KEY_F10);
                  },
                  35},
                 Check("still running", [] { SCRIPT_CHECK(false); })},
            }),
            "vid_gamma 3\nvid_fov 110\nsfx_volume 3\nmusic_volume 12\nsnd_channels 4\n"
            "msg_show 0\nvid_saturation 50\nvid_contrast 1.5\nautomap_mini_shading 2\n"
            "vid_screenwipe 0\nvid_uncapped_fps 1\nwidget_font 0\nsnd_sfxdevice 3\n"
            "mouse_sensitivity 40\nvid_fullscreen 0\n");
    }

    TempDir dir;
    const process_result_t r = RunScriptChild("OptionsGame.ResetReachesTheConfigurationFile", dir);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("about to quit"), std::string::npos) << r.out << r.err;
    // Quitting cuts the script off before its closing line, so the absence of any failed check is
    // tested instead.
    EXPECT_EQ(r.out.find("check failed"), std::string::npos) << r.out;

    FILE *file = fopen(dir.file("script.ini").c_str(), "r");
    // An ASSERT, because reading from a null FILE below would crash the test program.
    ASSERT_NE(file, nullptr);
    std::string text;
    char line[512];
    // A line longer than the buffer arrives in several pieces, which the appending joins again.
    while (fgets(line, sizeof(line), file) != nullptr)
    {
        text += line;
    }
    fclose(file);
    auto value = [&](const std::string &name) {
        // The newline before and the space after the name keep it from matching inside a longer
        // setting name. A setting on the very first line would not be found, having no newline
        // before it.
        const size_t at = text.find("\n" + name + " ");
        if (at == std::string::npos)
        {
            return std::string("(missing)");
        }
        // Skips the newline, the name and one space, then any padding. In "\nvid_fov   90\n" with
        // at = 0 the search starts at 9, the value at 11 and the next newline is at 13, so two
        // characters are returned. With no newline after the value, substr stops at the end of the
        // text.
        const size_t start = text.find_first_not_of(' ', at + name.size() + 2);
        return text.substr(start, text.find('\n', start) - start);
    };
    // Compared as text, so the decimals of 1.000000 and the quotes around -opl3 count. Most
    // entries were started at other values, such as vid_gamma at 3; mouse_sensitivity must still
    // have its starting 40.
    const struct
    {
        const char *name;
        const char *value;
    } expected[] = {
        {"vid_resolution", "2"},      {"vid_gamma", "10"},         {"vid_fov", "90"},
        {"sfx_volume", "8"},          {"music_volume", "8"},       {"snd_channels", "8"},
        {"msg_show", "1"},            {"vid_saturation", "100"},   {"vid_contrast", "1.000000"},
        {"automap_mini_shading", "7"}, {"vid_screenwipe", "1"},    {"vid_uncapped_fps", "0"},
        {"widget_font", "1"},         {"snd_dmxoption", "\"-opl3\""}, {"vid_vsync", "1"},
        // Kept.
        {"mouse_sensitivity", "40"},
    };
    for (const auto &e : expected)
    {
        EXPECT_EQ(value(e.name), e.value) << e.name;
    }
}

// ---- Sound devices ----

SCRIPT_TEST(DeviceChangeRestartsTheSoundLayer)
{
    RunEngineScript(
        {"-warp", "1"},
        Join({
            {WaitFor("the level runs", InLevel),
             Check("digital effects and a song", [] {
                 SCRIPT_CHECK(sound_module == &sound_sdl_module);
                 SCRIPT_CHECK(mus_playing != nullptr);
             })},
            OpenOptions('s'),
            {Key("effects device row", 's', 's'),
             Check("on the device row", [] { SCRIPT_CHECK_EQ(itemOn, 7); }),
             Key("disabled", KEY_LEFTARROW),
             Check("no effects, the song again", [] {
                 // One step left from 3 goes straight to 0.
                 SCRIPT_CHECK_EQ(snd_sfxdevice, 0);
                 SCRIPT_CHECK(sound_module == &sound_null_module);
                 // The restart of the sound layer stops the music too, so a song playing here
                 // means it was started again.
                 SCRIPT_CHECK(mus_playing != nullptr);
                 // Switching effects off by choice is not a failure and must leave no message; a
                 // leftover one would also blur the failure check further down.
                 SCRIPT_CHECK(players[consoleplayer].message == nullptr);
             }),
             Key("digital again", KEY_RIGHTARROW),
             Check("the effects module again", [] {
                 SCRIPT_CHECK_EQ(snd_sfxdevice, 3);
                 SCRIPT_CHECK(sound_module == &sound_sdl_module);
                 // The restarted layer must get the menu's volume again, scaled by 8: a menu value
                 // of 8 gives 64.
                 SCRIPT_CHECK_EQ(snd_SfxVolume, sfxVolume * 8);
                 SCRIPT_CHECK(mus_playing != nullptr);
             }),
             {"the audio device goes away", nullptr,
              [] {
                  // SDL reads this variable when its audio starts, so the device now running is
                  // untouched; only the restart caused by the two keys below meets the unknown
                  // driver.
                  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
                  PostKey(KEY_LEFTARROW);  // 3 -> 0
                  PostKey(KEY_RIGHTARROW); // 0 -> 3, which cannot start
              },
              2},
             {"silent, with a message", nullptr,
              [] {
                  // The setting stays at the chosen 3 although the null module is in use: a failed
                  // start does not rewrite the player's choice.
                  SCRIPT_CHECK_EQ(snd_sfxdevice, 3);
                  SCRIPT_CHECK(sound_module == &sound_null_module);
                  const char *message = players[consoleplayer].message;
                  SCRIPT_CHECK(message != nullptr &&
                               strcmp(message, "SFX DEVICE FAILED TO START") == 0);
                  // The wait that follows needs more than 35 further tics, over a second of game
                  // time, to show that the loop did not stall on the lost device.
                  mark_tic = gametic;
                  PostKey(KEY_ESCAPE);
              },
              2},
             WaitFor("the game goes on", [] { return gametic > mark_tic + 35; }),
             {"the device comes back", nullptr,
              [] {
                  // SDL's dummy driver plays to nowhere and needs no hardware. Changing the
                  // variable restarts nothing by itself, so the steps below go back to the page
                  // and switch the device off and on.
                  setenv("SDL_AUDIODRIVER", "dummy", 1);
                  PostKey(KEY_ESCAPE);
              },
              2},
             Key("options row", 'o', 'o'), Key("open the options", KEY_ENTER),
             Key("sound row", 's', 's'), Key("sound page", KEY_ENTER),
             Check("back on the device row", [] { SCRIPT_CHECK_EQ(itemOn, 7); }),
             Key("disabled", KEY_LEFTARROW),
             Key("digital", KEY_RIGHTARROW),
             Check("sound is back", [] {
                 SCRIPT_CHECK(sound_module == &sound_sdl_module);
                 SCRIPT_CHECK(gamestate == GS_LEVEL);
             })},
        }));
}

// ---- Bad configuration ----

SCRIPT_TEST(ResolutionZeroWipeSevenAndNotANumber)
{
    RunEngineScript({},
                    {
                        WaitFor("the title loop runs", [] { return main_loop_started && gametic > 5; }),
                        Check("values in range", [] {
                            // Numbers out of range go to the nearest end: 0 up to 1, wipe 7 down
                            // to 4, intensity -3 up to 0.
                            SCRIPT_CHECK_EQ(vid_resolution, 1);
                            SCRIPT_CHECK_EQ(SCREENWIDTH, 320);
                            SCRIPT_CHECK_EQ(vid_screenwipe, 4);
                            // NaN has no nearest end, so a usable value must replace it; 1.0 is
                            // also what the settings reset gives. NaN equals nothing, itself
                            // included, so the comparison fails if one got through.
                            SCRIPT_CHECK(vid_contrast == 1.0f);
                            SCRIPT_CHECK(mouse_acceleration == 2.0f);
                            SCRIPT_CHECK(vid_r_intensity == 0.0f);
                        }),
                    },
                    "vid_resolution 0\nvid_screenwipe 7\nvid_contrast nan\n"
                    "mouse_acceleration -nan\nvid_r_intensity -3\n");
}

SCRIPT_TEST(ResolutionNineIsTheLargest)
{
    RunEngineScript({},
                    Join({
                        {WaitFor("the title loop runs",
                                 [] { return main_loop_started && gametic > 5; }),
                         Check("resolution 6", [] {
                             // The 9 from the file is cut to 6, and 200 * 6 = 1200 rows.
                             SCRIPT_CHECK_EQ(vid_resolution, 6);
                             SCRIPT_CHECK_EQ(SCREENHEIGHT, 1200);
                         })},
                        OpenOptions('v'),
                        {Key("resolution row", KEY_DOWNARROW), Key("up wraps", KEY_RIGHTARROW, 0, 4),
                         Check("back to 1", [] {
                             // One step up from the largest resolution wraps to the smallest
                             // instead of stopping, and the frame must shrink with it.
                             SCRIPT_CHECK_EQ(vid_resolution, 1);
                             SCRIPT_CHECK_EQ(SCREENWIDTH, 320);
                         })},
                    }),
                    "vid_resolution 9\n");
}

// ---- The video page at two resolutions, in a real window ----

// Presents the current frame with the window at its size until the X
// screen shows it.
bool FrameOnScreen()
{
    // With the window exactly as large as the frame, the picture need not be scaled and can be
    // compared with the buffer pixel by pixel. It has to be repeated after each resolution change.
    SDL_SetWindowSize(screen, SCREENWIDTH, SCREENHEIGHT);
    return PresentUntilOnScreen(ScriptFolder()) == 0;
}

// Taken before the menu opens; whatever differs from it later was drawn by the page.
std::vector<pixel_t> title_frame;
// The page at 320x200, kept across the resolution change as the model for the larger frame.
std::vector<pixel_t> page_frame;

std::vector<pixel_t> CopyFrame()
{
    // A copy, because the buffer is drawn over by later frames and re-created at a new resolution.
    return std::vector<pixel_t>(I_VideoBuffer, I_VideoBuffer + SCREENAREA);
}

// The title picture stays and the skull and asterisk stop blinking, so
// that frames drawn at different times differ only by what changed.
void HoldStill()
{
    // The counters run down towards the next change, so large values only put it off. The script
    // therefore calls this again after opening the page and after changing the resolution.
    pagetic = 1000000;
    whichSkull = 0;
    skullAnimCounter = 30000;
}

// Pixels of a 320x200 band of frame 1 (320 wide) that differ from frame 0.
int Differences(const std::vector<pixel_t> &a, const std::vector<pixel_t> &b, int x0, int x1,
                int y0, int y1)
{
    int n = 0;
    // x1 and y1 are not included. The column height of 200 is fixed in the index, so both frames
    // must be copies made at 320x200.
    for (int x = x0; x < x1; ++x)
    {
        for (int y = y0; y < y1; ++y)
        {
            n += a[static_cast<size_t>(x) * 200 + y] != b[static_cast<size_t>(x) * 200 + y];
        }
    }
    return n;
}

TEST(OptionsGame, VideoPageAtTwoResolutionsInAWindow)
{
    if (IsScriptChild())
    {
        RunEngineScript(
            {"-window", "-geometry", "320x200", "-nograbmouse"},
            Join({
                {WaitFor("the title page", [] {
                     return main_loop_started && gamestate == GS_DEMOSCREEN && gametic > 3;
                 }),
                 {"hold the title", nullptr, HoldStill, 3},
                 Check("the title alone on the screen", [] {
                     // The wait for the screen comes before the copy, so the frame kept is one
                     // that was really shown.
                     SCRIPT_CHECK(FrameOnScreen());
                     title_frame = CopyFrame();
                 })},
                OpenOptions('v'),
                {{"hold still", nullptr, HoldStill, 3},
                 Check("the page at 320x200", [] {
                     // The cursor's row matters: the larger frame is compared with this one, so
                     // the script must bring the cursor back to row 0 first.
                     SCRIPT_CHECK(currentMenu == &MK_Def_Video_1 && itemOn == 0);
                     SCRIPT_CHECK(FrameOnScreen());
                     page_frame = CopyFrame();
                     // Title, every label row and the first value are drawn.
                     SCRIPT_CHECK(Differences(title_frame, page_frame, 0, 320, 9, 16) > 20);
                     // Rows are 9 pixels apart, the text 7 high: row 0 covers y 18 to 24, row 12
                     // covers 126 to 132. The list passes over 9, so nothing is asked of y 99 to
                     // 105.
                     for (int row : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12})
                     {
                         SCRIPT_CHECK(Differences(title_frame, page_frame, 48, 120, 18 + 9 * row,
                                                  25 + 9 * row) > 10);
                     }
                     // Values end at column 272, so the left edge follows from the text's width.
                     // The last check of this step makes sure that nothing on the row spills past
                     // that column.
                     const int width = M_StringWidth("ORIGINAL");
                     SCRIPT_CHECK(Differences(title_frame, page_frame, 272 - width, 272, 18, 25) > 10);
                     SCRIPT_CHECK(Differences(title_frame, page_frame, 272, 320, 18, 25) == 0);
                 }),
                 Key("resolution row", KEY_DOWNARROW), Key("2x", KEY_RIGHTARROW, 0, 3),
                 Key("back up", KEY_UPARROW), {"hold still", nullptr, HoldStill, 3},
                 Check("the same page twice as large at 640x400", [] {
                     SCRIPT_CHECK_EQ(SCREENWIDTH, 640);
                     SCRIPT_CHECK(FrameOnScreen());
                     // Every pixel is the 2x2 block of the small frame,
                     // but on the resolution row, whose value changed.
                     int same = 0;
                     int differ = 0;
                     int row_changed = 0;
                     for (int x = 0; x < 640; ++x)
                     {
                         for (int y = 0; y < 400; ++y)
                         {
                             // Halving both coordinates finds the source pixel: (101, 57) in the
                             // large frame reads (50, 28), index 50 * 200 + 28 = 10028.
                             const pixel_t small = page_frame[static_cast<size_t>(x / 2) * 200 + y / 2];
                             const bool equal = I_VideoBuffer[x * 400 + y] == small;
                             // Row 1 of the page, the resolution, starts at 18 + 9 = 27 in
                             // small-frame pixels, which is y 54 to 71 here. Its new value makes
                             // it differ, so it is counted apart.
                             if (y / 2 >= 27 && y / 2 < 36)
                             {
                                 row_changed += !equal;
                             }
                             else
                             {
                                 same += equal;
                                 differ += !equal;
                             }
                         }
                     }
                     printf("2x pixels equal %d, different %d, resolution row changed %d\n",
                            same, differ, row_changed);
                     SCRIPT_CHECK_EQ(differ, 0);
                     // Without this the test would also pass if the row went on showing the old
                     // resolution.
                     SCRIPT_CHECK(row_changed > 0);
                 })},
            }),
            "vid_resize_delay 0\nmenu_highlight 2\nvid_aspect_ratio_correct 0\n"
            "vid_window_position_x 0\nvid_window_position_y 0\n");
    }

    // Reached only in the parent. A machine without the X tools skips the test instead of failing
    // it.
    if (const char *tool = MissingXTool())
    {
        GTEST_SKIP() << tool << " is not installed";
    }
    // The 1024x768 screen has room for the 640x400 window, and the server object stays in scope
    // until the child has finished.
    XvfbServer server("1024x768x24", 480, 600);
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    // The two variables send the child's SDL window to this server. The name is typed by hand here
    // and must stay equal to the one in TEST above.
    RunChild("VideoPageAtTwoResolutionsInAWindow",
             {"DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11"});
}

}  // namespace
