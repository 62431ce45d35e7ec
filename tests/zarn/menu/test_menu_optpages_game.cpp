// The options pages in the running engine on the sample IWAD, driven by
// key events: level select reached from the options root starts the
// chosen map with the chosen inventory out of the title loop; a key and a
// mouse button bound on the binding pages are written to the
// configuration and are there again after a restart; in a running game,
// switching rewind off gives the key frames back (not while one is being
// restored), organising the save files moves the save folder, and the
// palette rows re-select the palette while none is chosen yet.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "d_display.h"
#include "d_loop.h"
#include "d_main.h"
#include "engine_script.h"
#include "g_controls.h"
#include "g_game.h"
#include "g_rewind.h"
#include "g_save.h"
#include "i_input.h"
#include "i_pal.h"
#include "i_shot.h"
#include "m_bindings.h"
#include "m_local.h"
#include "m_optpages.h"
#include "info.h"
#include "p_mobj.h"
#include "p_local.h"
#include "p_setup.h"
#include "process.h"
#include "st_stuff.h"
#include "w_wad.h"

namespace
{

// ---- Parent side ----

void RunChild(const char *name)
{
    // The child runs the same test by its full name, so the prefix here must match the suite name
    // used in SCRIPT_TEST. The fresh folder keeps one test's configuration and saves away from the
    // next.
    TempDir dir;
    const process_result_t r = RunScriptChild(std::string("OptionPagesGame.") + name, dir);
    EXPECT_EQ(r.exit_status, 0);
    // An exit status of 0 is not enough: the child must also have printed the closing line with a
    // count of zero, which shows that the script ran to its end. Its output is added to the
    // message when the line is not there.
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
}

// One test body serves two processes. The parent skips the branch and starts the child, and the
// child enters it and runs the script. The branch has no return, so it relies on the script ending
// the process; a script that came back would go on into RunChild. The macro ends in an open
// function head, so the braces written after SCRIPT_TEST(Name) become the script's body.
#define SCRIPT_TEST(Name)                                                                         \
    void Name##Script();                                                                         \
    TEST(OptionPagesGame, Name)                                                                   \
    {                                                                                            \
        if (IsScriptChild())                                                                     \
        {                                                                                        \
            Name##Script();                                                                      \
        }                                                                                        \
        RunChild(#Name);                                                                         \
    }                                                                                            \
    void Name##Script()

// ---- Child helpers ----

script_step_t Key(const char *what, int key, int wait = 2)
{
    // Codes below 128 are posted as the typed character too, so 'o' goes out as ('o', 'o'), while
    // a code of 128 or more goes out with character 0. The step has no condition, and its wait
    // gives the engine time to act on the key before the next step looks at the result.
    return {what, nullptr, [key] { PostKey(key, key < 128 ? key : 0); }, wait};
}

script_step_t WaitFor(const char *what, std::function<bool()> ready)
{
    // The step has a condition and no action, so all it does is hold the script back until the
    // condition is true.
    return {what, std::move(ready), nullptr, 1};
}

script_step_t Check(const char *what, std::function<void()> act)
{
    // A check has a wait of 0 and so gives the engine no time of its own. Whatever it looks at
    // must have settled during the wait of the step before it.
    return {what, nullptr, std::move(act), 0};
}

bool TitleLoop()
{
    // The tic count is tested as well as the flag, so the first tic at which this can hold is 6,
    // with the loop already turning over.
    return main_loop_started && gametic > 5;
}

// Esc, then the main page's options row.
std::vector<script_step_t> OpenOptions()
{
    // These steps expect the menu to be closed, as they begin with the key that opens it. They end
    // on the options root, from where the scripts go on with the first letter of a row and enter.
    // The check wants the menu active as well as the right page, since the page pointer alone does
    // not show that a menu is open.
    return {
        Key("escape opens the menu", KEY_ESCAPE),
        Key("o: the options row", 'o'),
        Key("enter", KEY_ENTER),
        Check("the options root", [] { SCRIPT_CHECK(menuactive && currentMenu == &MK_Def_Main); }),
    };
}

std::vector<script_step_t> Join(std::vector<std::vector<script_step_t>> parts)
{
    // This lets a script mix single steps, the shared OpenOptions steps and its own list. The
    // order of the parts and of the steps within them is kept, and the script depends on it.
    std::vector<script_step_t> all;
    for (auto &part : parts)
    {
        for (auto &step : part)
        {
            // The parts were passed by value, so the steps can be moved out without touching
            // anything the caller holds.
            all.push_back(std::move(step));
        }
    }
    return all;
}

// ---- Level select ----

SCRIPT_TEST(LevelSelectStartsTheChosenMapWithTheChosenInventory)
{
    // With no arguments the engine goes to the title loop, so the level can only come from START
    // GAME. A letter typed twice moves on to the next row with that letter: the first 's' stops at
    // the shotgun and the second at the super shotgun, and 'b' goes from bullets to the blue
    // keycard in the same way.
    RunEngineScript(
        {},
        Join({
            {WaitFor("the title loop runs", TitleLoop)},
            OpenOptions(),
            {
                Key("l: level select", 'l'),
                Key("enter", KEY_ENTER),
                Check("level select, first page",
                      [] { SCRIPT_CHECK(currentMenu == &MK_Def_Level_1); }),
                Key("m: map", 'm'),
                Key("right: map 2", KEY_RIGHTARROW),
                Key("h: health", 'h'),
                Key("left: 99", KEY_LEFTARROW),
                Key("s: shotgun", 's'),
                Key("enter: yes", KEY_ENTER),
                Key("s: super shotgun", 's'),
                Key("enter: yes", KEY_ENTER),
                Key("page down", KEY_PGDN),
                Check("the second page", [] { SCRIPT_CHECK(currentMenu == &MK_Def_Level_2); }),
                Key("enter: backpack", KEY_ENTER),
                Key("b: bullets", 'b'),
                Key("right: 51", KEY_RIGHTARROW),
                Key("b: blue keycard", 'b'),
                Key("enter: yes", KEY_ENTER),
                Check("the chosen state", [] {
                    // The menu's values are checked before the start, so a failure here points to
                    // the pages and a failure after the start points to how the values are
                    // applied.
                    const int32_t *ls = level_select;
                    SCRIPT_CHECK_EQ(ls[2], 2);
                    SCRIPT_CHECK_EQ(ls[3], 99);
                    // These are the four yes/no rows the script switched on: both shotguns, the
                    // backpack and the blue keycard.
                    SCRIPT_CHECK(ls[7] == 1 && ls[8] == 1 && ls[13] == 1 && ls[18] == 1);
                    SCRIPT_CHECK_EQ(ls[14], 51);
                }),
                Key("s: start game", 's'),
                Check("on START GAME", [] { SCRIPT_CHECK_EQ(itemOn, 18); }),
                Key("enter: start", KEY_ENTER),
                WaitFor("the level plays",
                        [] { return gamestate == GS_LEVEL && !menuactive && usergame; }),
                Check("MAP02 with the chosen inventory", [] {
                    const player_t &p = players[0];
                    SCRIPT_CHECK_EQ(gamemap, 2);
                    SCRIPT_CHECK_EQ(consoleplayer, 0);
                    SCRIPT_CHECK_EQ(p.health, 99);
                    // Health is kept both in the player and in its map object, and the two must
                    // agree. The pointer is tested first, so that a missing object is a failed
                    // check and not a crash.
                    SCRIPT_CHECK(p.mobj != nullptr && p.mobj->health == 99);
                    SCRIPT_CHECK(p.weapons_owned[wp_shotgun] && p.weapons_owned[wp_supershotgun]);
                    // A weapon that was not chosen must be absent, while the pistol and the fist
                    // are there without the script having chosen them.
                    SCRIPT_CHECK(!p.weapons_owned[wp_chaingun]);
                    SCRIPT_CHECK(p.weapons_owned[wp_pistol] && p.weapons_owned[wp_fist]);
                    SCRIPT_CHECK(p.backpack);
                    // The backpack doubles the limit, and the limit is taken from the table
                    // instead of being written out. The ammunition itself must be exactly the 51
                    // chosen, with nothing added for the backpack.
                    SCRIPT_CHECK_EQ(p.max_ammo[am_clip], 2 * maxammo[am_clip]);
                    SCRIPT_CHECK_EQ(p.ammo[am_clip], 51);
                    // Card 0 is the blue keycard. Card 3 is the skull of the same colour, so this
                    // also shows that choosing one does not give the other.
                    SCRIPT_CHECK(p.cards[0] && !p.cards[1] && !p.cards[3]);
                }),
                // The state stays for the next start.
                Check("level select kept its values", [] { SCRIPT_CHECK_EQ(level_select[3], 99); }),
            },
        }));
}

// ---- Bindings over a restart ----

constexpr const char *SECOND_RUN = "MARL_OPTIONS_SECOND_RUN";

// This run is meant to end by quitting, not by reaching the end of its script. The 'y' step gets a
// long wait, 35 * 4 = 140 against the usual 2, and the step after it always fails, so an engine
// that is still running by then is reported.
void BindingsFirstRun()
{
    RunEngineScript(
        {},
        Join({
            {WaitFor("the title loop runs", TitleLoop)},
            OpenOptions(),
            {
                Key("c: control settings", 'c'),
                Key("enter", KEY_ENTER),
                Key("k: keyboard bindings", 'k'),
                Key("enter", KEY_ENTER),
                Check("the key pages", [] {
                    SCRIPT_CHECK(currentMenu == &MK_Def_Keybinds_1);
                    // MOVE FORWARD must already hold 'w', because the script counts on the new key
                    // going into the second place.
                    SCRIPT_CHECK_EQ(key_up, 'w');
                }),
                Key("enter on MOVE FORWARD", KEY_ENTER),
                Key("i binds", 'i'),
                Key("down: MOVE BACKWARD", KEY_DOWNARROW),
                Key("del clears it", KEY_DEL),
                Key("right: page 2", KEY_RIGHTARROW),
                Key("right: page 3", KEY_RIGHTARROW),
                Key("right: page 4", KEY_RIGHTARROW),
                Check("the automap page", [] {
                    SCRIPT_CHECK(currentMenu == &MK_Def_Keybinds_4);
                    // The row is set directly instead of being reached with a run of arrow keys.
                    itemOn = 10;  // TOGGLE GRID
                }),
                Key("enter", KEY_ENTER),
                Key("keypad 7 binds", KEYP_0 + 7),
                Check("the bindings in memory", [] {
                    // The first place was taken by 'w', so 'i' landed in the second. Clearing MOVE
                    // BACKWARD empties both of its places, and the keypad key joins the grid's
                    // first key in the same way as 'i' did.
                    SCRIPT_CHECK_EQ(key_up2, 'i');
                    SCRIPT_CHECK(key_down == 0 && key_down2 == 0);
                    SCRIPT_CHECK_EQ(key_map_grid2, KEYP_0 + 7);
                }),
                Key("back to the controls page", KEY_BACKSPACE),
                Key("m: mouse bindings", 'm'),
                Key("enter", KEY_ENTER),
                Key("u: USE", 'u'),
                Check("on USE", [] {
                    SCRIPT_CHECK(currentMenu == &MK_Def_MouseBinds);
                    SCRIPT_CHECK_EQ(itemOn, 3);
                }),
                Key("enter on USE", KEY_ENTER),
                {"mouse button 8 pressed", nullptr,
                 [] {
                     // The button is given twice, as its number 8 in the global and as bit 1 << 8
                     // = 256 in the event, because the step posts the event itself and no real
                     // click has set either.
                     SDL_mouseButton = 8;
                     const event_t ev = {ev_mouse, 1 << 8, 0, 0, 0, 0};
                     I_PostEvent(&ev);
                 },
                 2},
                Check("bound", [] {
                    SCRIPT_CHECK_EQ(mousebuse, 8);
                    // The parent looks for this line in place of the closing one. It is flushed at
                    // once, as output to a pipe is buffered and should not depend on how the
                    // process ends.
                    printf("about to quit\n");
                    fflush(stdout);
                }),
                {"the window's close request", nullptr, [] { PostQuit(); }, 2},
                Key("y quits", 'y', 35 * 4),
                Check("still running", [] { SCRIPT_CHECK(false); }),
            },
        }));
}

void BindingsSecondRun()
{
    // Nothing is pressed in this run, so the values checked can only come from the start of the
    // engine.
    RunEngineScript({},
                    {
                        WaitFor("the title loop runs", TitleLoop),
                        Check("the bindings came back", [] {
                            SCRIPT_CHECK_EQ(key_up, 'w');
                            SCRIPT_CHECK_EQ(key_up2, 'i');
                            // The cleared key has to come back as 0 in both places; falling back
                            // to a default would undo what the player did.
                            SCRIPT_CHECK_EQ(key_down, 0);
                            SCRIPT_CHECK_EQ(key_down2, 0);
                            SCRIPT_CHECK_EQ(key_map_grid, 'g');
                            SCRIPT_CHECK_EQ(key_map_grid2, KEYP_0 + 7);
                            SCRIPT_CHECK_EQ(mousebuse, 8);
                            // An empty place is -1 for a mouse button, unlike the 0 used for keys.
                            SCRIPT_CHECK_EQ(mousebuse2, -1);
                        }),
                    },
                    "", true);
}

TEST(OptionPagesGame, BindingsSurviveARestart)
{
    // Three processes pass through this test: the parent, the first child and the second child.
    // The variable tells the children apart, and only its presence counts, not its value. As in
    // SCRIPT_TEST, neither call is followed by a return, so each run must end its own process.
    if (IsScriptChild())
    {
        if (getenv(SECOND_RUN) != nullptr)
        {
            BindingsSecondRun();
        }
        BindingsFirstRun();
    }
    // Both children get this one folder, which is how the configuration written by the first
    // reaches the second.
    TempDir dir;
    const process_result_t first = RunScriptChild("OptionPagesGame.BindingsSurviveARestart", dir);
    // These are fatal for the test, since without a first run that quit in order there is no file
    // worth reading.
    ASSERT_EQ(first.exit_status, 0) << first.out << first.err;
    ASSERT_NE(first.out.find("about to quit"), std::string::npos) << first.out << first.err;
    // A run that quits has no final count to look for, so failed checks are found by their own
    // text in the output.
    EXPECT_EQ(first.out.find("check failed"), std::string::npos) << first.out;

    // The file holds the keys as scan codes and the button as it is.
    FILE *file = fopen((dir.path() + "/script.ini").c_str(), "r");
    ASSERT_NE(file, nullptr);
    std::string text;
    char line[256];
    while (fgets(line, sizeof(line), file) != nullptr)
    {
        // A line longer than the buffer arrives in pieces, and appending them puts it together
        // again.
        text += line;
    }
    fclose(file);
    // The newline in front and the space behind keep the search from matching part of a longer
    // name, such as one with a 2 at its end.
    const size_t at = text.find("\nmouseb_use ");
    ASSERT_NE(at, std::string::npos) << text;
    // The searched text is 12 characters long, so at + 12 is the first one after it. Any padding
    // spaces are skipped, and the number is read up to the first character that is not a digit.
    EXPECT_EQ(atoi(text.c_str() + text.find_first_not_of(' ', at + 12)), 8) << text;

    const process_result_t second = RunScriptChild("OptionPagesGame.BindingsSurviveARestart", dir,
                                                   {std::string(SECOND_RUN) + "=1"});
    EXPECT_EQ(second.exit_status, 0);
    EXPECT_NE(second.out.find("script done (0 failed checks)"), std::string::npos)
        << second.out << second.err;
}

// ---- Rewind and folders ----

SCRIPT_TEST(MiscRowsActInARunningGame)
{
    // It is static so that the steps, which capture nothing, can share it: one step fills it and
    // later ones compare with it.
    static std::string base;
    // The script starts in a level, because it needs key frames to lose. It waits for two of them
    // before the menu opens, and the later counts are measured against that number.
    RunEngineScript(
        {"-warp", "1", "-skill", "3"},
        Join({
            {WaitFor("key frames are taken",
                     [] { return gamestate == GS_LEVEL && G_RewindFrameCount() >= 2; })},
            OpenOptions(),
            {
                Key("m: misc features", 'm'),
                Key("enter", KEY_ENTER),
                Key("page down", KEY_PGDN),
                Check("rewind row", [] {
                    SCRIPT_CHECK(currentMenu == &MK_Def_Misc_2);
                    SCRIPT_CHECK_EQ(itemOn, 0);
                    SCRIPT_CHECK_EQ(rewind_enable, 1);
                    // As if a key frame were being restored right now.
                    rewind_restoring = 1;
                }),
                Key("right: off", KEY_RIGHTARROW),
                Check("a restore keeps its frames", [] {
                    SCRIPT_CHECK_EQ(rewind_enable, 0);
                    SCRIPT_CHECK(G_RewindFrameCount() >= 2);
                    // The flag must be cleared here, or the second switch to off would keep the
                    // frames as well.
                    rewind_restoring = 0;
                }),
                Key("right: on", KEY_RIGHTARROW),
                Check("switching on changes nothing else",
                      [] { SCRIPT_CHECK(G_RewindFrameCount() >= 2); }),
                Key("right: off", KEY_RIGHTARROW),
                Check("the frames are gone", [] {
                    SCRIPT_CHECK_EQ(G_RewindFrameCount(), 0);
                    // The count, the newest frame and the counter since the last full frame must
                    // all be reset together, with none still speaking of frames that are gone.
                    SCRIPT_CHECK(G_RewindNewest() == nullptr);
                    SCRIPT_CHECK_EQ(rewind_frames_since_full, 0);
                    // The folder is noted before the option is switched on, because that changes
                    // savegamedir.
                    base = savegamedir;
                }),
                Key("page up", KEY_PGUP),
                Key("o: organize save files", 'o'),
                Check("on the row", [] { SCRIPT_CHECK_EQ(itemOn, 8); }),
                Key("enter: on", KEY_ENTER),
                Check("saves go to a folder named after the maps' WAD", [] {
                    const char *wad = W_MapsSourceWADName();
                    SCRIPT_CHECK(wad != nullptr);
                    // A null name is replaced by an empty text, as a string cannot be built from
                    // null; the check above has already reported it. With "saves/" as the base and
                    // "maps.wad" as the name, the result is "saves/maps.wad/".
                    const std::string expect = base + (wad != nullptr ? wad : "") + "/";
                    SCRIPT_CHECK(std::string(savegamedir) == expect);
                    struct stat info;
                    // The folder must exist on disk and not just be named. The mode is read only
                    // if stat succeeded, since info is not filled in otherwise.
                    SCRIPT_CHECK(stat(expect.c_str(), &info) == 0 && S_ISDIR(info.st_mode));
                }),
                Key("enter: off", KEY_ENTER),
                Check("back in the one folder", [] { SCRIPT_CHECK(std::string(savegamedir) == base); }),
                // The palette rows re-select the pane while none is chosen yet
                // (as after a spawn): pane 0, not a fatal error.
                Check("no palette chosen", [] {
                    st_palette = -1;
                    itemOn = 1;
                }),
                Key("right: halved flashes", KEY_RIGHTARROW),
                Check("flash row", [] {
                    SCRIPT_CHECK_EQ(a11y_pal_flash, 1);
                    itemOn = 4;
                }),
                Key("right: a colour-blind filter", KEY_RIGHTARROW),
                WaitFor("the next frame rebuilt the colours", [] { return post_rendering_hook == nullptr; }),
                Check("still running", [] { SCRIPT_CHECK_EQ(a11y_colorblind, 1); }),
            },
        }),
        "rewind_interval 1\n");
}

}  // namespace
