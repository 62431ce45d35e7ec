// Demos recorded across every way the world can be paused or stopped (see
// demo_pauses.h).

#include "demo_pauses.h"

#include <gtest/gtest.h>
// After the test framework: the window system's header defines names it uses.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "d_ticcmd.h"
#include "engine_script.h"
#include "i_input.h"
#include "i_video.h"
#include "m_controls.h"
#include "process.h"
#include "xvfb.h"

namespace
{

// What each mark makes the code demand: STANDS has Hold check that nothing moved, RUNS that clock
// and demo went on, STARTS_OVER has the parent look for a second demo file, ENDS for the extra
// words LOAD_ENDS holds, and ABSENT skips the case before any child is started.
constexpr world_while_t STANDS = world_while_t::stands;
constexpr world_while_t RUNS = world_while_t::runs;
constexpr world_while_t STARTS_OVER = world_while_t::starts_over;
constexpr world_while_t ENDS = world_while_t::ends;
constexpr world_while_t ABSENT = world_while_t::absent;

}  // namespace

// Each row is a name, a way, the mark for Zarn, the mark for Mirel and a note. The name goes to
// the child process in an environment variable and is looked up again by FindCase, which takes the
// first match, so two rows must not share one. The note of an ABSENT row is printed as the reason
// for the skip.
const demo_pause_case_t DEMO_PAUSE_CASES[] = {
    {"Menu", pause_way_t::menu, STANDS, STANDS, nullptr},
    {"HelpScreens", pause_way_t::help_screens, STANDS, STANDS, nullptr},
    {"QuitPromptNo", pause_way_t::quit_no, STANDS, STANDS, nullptr},
    {"QuitPromptYes", pause_way_t::quit_yes, STANDS, STANDS, "the recording ends at the prompt"},
    {"QuitFromTheMainPageNo", pause_way_t::quit_from_main_page_no, STANDS, STANDS, nullptr},
    {"EndGamePromptNo", pause_way_t::end_game_no, STANDS, STANDS, nullptr},
    {"EndGamePromptYes", pause_way_t::end_game_yes, STANDS, STANDS, "the recording ends with its game"},
    {"SuicidePromptNo", pause_way_t::suicide_no, ABSENT, STANDS, "Zarn has no suicide prompt"},
    {"SuicidePromptYes", pause_way_t::suicide_yes, ABSENT, STANDS, "Zarn has no suicide prompt"},
    {"SavePage", pause_way_t::save_page, STANDS, STANDS, nullptr},
    {"DeleteSavePromptNo", pause_way_t::delete_save_no, STANDS, STANDS, nullptr},
    {"OtherDataLoadPromptNo", pause_way_t::other_data_load_no, STANDS, STANDS, nullptr},
    {"ResetBindingsPromptNo", pause_way_t::reset_bindings_no, STANDS, STANDS, nullptr},
    {"ResetSettingsPromptNo", pause_way_t::reset_settings_no, STANDS, STANDS, nullptr},
    {"Notice", pause_way_t::notice, STANDS, RUNS, "a Mirel notice leaves the world running"},
    {"PauseKey", pause_way_t::pause_key, STANDS, STANDS, nullptr},
    {"MenuOverThePause", pause_way_t::menu_over_pause, STANDS, STANDS, nullptr},
    {"FocusLoss", pause_way_t::focus_loss, RUNS, RUNS, "a real window under a window manager"},
    {"Minimised", pause_way_t::minimised, RUNS, RUNS, "a real window under a window manager"},
    {"Automap", pause_way_t::automap, RUNS, RUNS, nullptr},
    {"ChatInANetworkGameOfOne", pause_way_t::chat, RUNS, RUNS, "chat needs a network game"},
    {"MenuInANetworkGameOfOne", pause_way_t::menu_in_net_game, RUNS, RUNS, nullptr},
    {"IntermissionPauseKey", pause_way_t::intermission_pause_key, STANDS, STANDS, nullptr},
    {"IntermissionMenu", pause_way_t::intermission_menu, STANDS, STANDS, nullptr},
    {"IntermissionQuitPromptNo", pause_way_t::intermission_quit_no, STANDS, STANDS, nullptr},
    {"NewGameFromTheSkillPage", pause_way_t::new_game, STARTS_OVER, STARTS_OVER, nullptr},
    {"NextLevelKey", pause_way_t::next_level_key, STARTS_OVER, STARTS_OVER, "a new game of the next map"},
    {"ReloadLevelKey", pause_way_t::reload_level_key, STARTS_OVER, STARTS_OVER, nullptr},
    {"ReloadLevelKeyAfterATravel", pause_way_t::reload_after_travel, STARTS_OVER, STARTS_OVER,
     "Zarn starts over on the recording's first map, Mirel on this one, whose reborn slot it leaves"},
    {"LoadFromTheLoadPage", pause_way_t::load_game, ENDS, ENDS, nullptr},
    {"RebirthAfterANewGame", pause_way_t::rebirth_after_new_game, ABSENT, STARTS_OVER,
     "Zarn has no suicide prompt; a Mirel rebirth without a reborn slot is a new game"},
    {"WarpCheat", pause_way_t::warp_cheat, STARTS_OVER, RUNS, "Mirel refuses cheat codes while recording"},
};
const int NUM_DEMO_PAUSE_CASES = static_cast<int>(sizeof(DEMO_PAUSE_CASES) / sizeof(DEMO_PAUSE_CASES[0]));

// The test framework finds this overload by the argument's type and prints the case's name instead
// of the bytes of the struct.
void PrintTo(const demo_pause_case_t &c, std::ostream *os)
{
    *os << c.name;
}

namespace
{

// The parent sets these variables and the child reads them back, since both sides run from this
// code but in separate processes.
constexpr const char *CASE_VARIABLE = "MARL_DEMO_PAUSE_CASE";
constexpr const char *PHASE_VARIABLE = "MARL_DEMO_PAUSE_PHASE";
// Given to -record without an extension. The first file is then paused.lmp and the one a
// started-over recording goes on in is paused-00000.lmp.
constexpr const char *DEMO_NAME = "paused";
// Built tics a case holds the world for (about 1.5 s of game time).
constexpr int HOLD_TICS = 50;
// The level time of map 1 at which the intermission cases leave it.
constexpr int32_t LEAVE_AT = 70;
// The key the level-key cases bind and press (bound to nothing else).
constexpr int LEVEL_KEY = 'k';
// The demo-quit key while a case types a cheat code, which may hold the
// usual one (bound to nothing else).
constexpr int QUIT_KEY_WHILE_TYPING = ';';
// Names the demo file a playback run plays.
constexpr const char *DEMO_VARIABLE = "MARL_DEMO_PAUSE_DEMO";
// The line a recording ended by a load ends with.
constexpr const char *LOAD_ENDS = "; the loaded game goes on unrecorded";

std::string FirstDemo()
{
    return std::string(DEMO_NAME) + ".lmp";
}

// The file whose playback a run notes the worlds of, beside the demo.
std::string SumsFile(const std::string &demo, bool recorded)
{
    // The recording and the playback write into the same folder, so the suffix keeps the second
    // run from overwriting the notes it is to be compared with.
    return demo + (recorded ? ".record.sums" : ".play.sums");
}

bool WindowCase(pause_way_t way)
{
    // These cases need an X server, a window manager and a second window, which the parent starts
    // for the recording only.
    return way == pause_way_t::focus_loss || way == pause_way_t::minimised;
}

bool NetGameOfOne(pause_way_t way)
{
    return way == pause_way_t::chat || way == pause_way_t::menu_in_net_game;
}

bool IntermissionCase(pause_way_t way)
{
    return way == pause_way_t::intermission_pause_key || way == pause_way_t::intermission_menu ||
           way == pause_way_t::intermission_quit_no;
}

// The cases that leave map 1 as its exit does.
bool LeavesMap1(pause_way_t way)
{
    // Asked in both phases: the exit is made by AfterTic, not by a command in the demo, so the
    // playback has to make it too.
    return IntermissionCase(way) || way == pause_way_t::reload_after_travel;
}

// Takes the result of getenv as it is: a null name matches no row, and the caller gets null for it
// as for an unknown name.
const demo_pause_case_t *FindCase(const char *name)
{
    for (int i = 0; i < NUM_DEMO_PAUSE_CASES; ++i)
    {
        if (name != nullptr && strcmp(DEMO_PAUSE_CASES[i].name, name) == 0)
        {
            return &DEMO_PAUSE_CASES[i];
        }
    }
    return nullptr;
}

// ---- Child side ----

const demo_pause_engine_t *E;
// E and C are set by DemoPauseChild before it installs a hook or builds a step. The hooks and the
// steps' functions read them without a null check.
const demo_pause_case_t *C;
bool recording_phase;

// The player's input in the recording run: walking, strafing and turning
// by the demo's tic count, with a shot now and then; none of the buttons
// while the walk is held still (between levels, or dead), a use press now
// and then while it leaves the intermission.
enum class walk_t
{
    walking,
    still,
    leaving,
};
// Set by the steps and by AfterTic, and read by Walk when it fills the next command. Only the
// recording installs Walk, so in a playback a change here has no effect.
walk_t walk = walk_t::walking;

void Walk(ticcmd_t *cmd)
{
    // Movement follows from the tic count alone and changes every 20 tics. At n = 50 the phase is
    // 2: forward 30, no strafe, and a turn of 3 * 256. At n = 70 it is 3: back 20, no strafe, no
    // turn. The cycles of 4, 3 and 5 phases drift against each other, so the path varies.
    const int32_t n = E->demo_tics();
    const int32_t phase = n / 20;
    cmd->forwardmove = static_cast<int8_t>(phase % 4 == 3 ? -20 : 30);
    cmd->sidemove = static_cast<int8_t>(phase % 3 == 1 ? 24 : 0);
    cmd->angleturn = static_cast<int16_t>(phase % 5 == 2 ? 3 * 256 : phase % 5 == 4 ? -3 * 256 : 0);
    // A special command (pause, save) is the game's own.
    if (cmd->buttons & BT_SPECIAL)
    {
        // The movement set above stays in the command; only the buttons are left alone, because
        // writing them below would wipe out the pause or save they carry.
        return;
    }
    switch (walk)
    {
    case walk_t::walking:
        // One tic in thirty fires: n = 10, 40, 70 and so on.
        cmd->buttons = n % 30 == 10 ? BT_ATTACK : 0;
        break;
    case walk_t::still:
        cmd->buttons = 0;
        break;
    case walk_t::leaving:
        // Use is down for two tics and up for six, so it is pressed anew each time: down at n = 16
        // and 17, up from 18 to 23, down again at 24.
        cmd->buttons = n % 8 < 2 ? BT_USE : 0;
        break;
    }
}

// What the run noted, one line per tic the demo took and per tic that
// moved the world without the demo taking it, a file per demo file.
FILE *sums;
std::string sums_demo;  // the demo file the notes are of
// False until the first tic of a demo file has been seen. That tic only gives the values to
// compare with and writes no line.
bool have_last;
int32_t last_tics;
uint64_t last_sum;
// Keeps the exit to one per run, even if map 1 is still the current level on the next tic.
bool left_map_1;

// Opens the notes at the first line, under a name made from sums_demo, so AfterTic must have set
// that before it calls here. Opening with "w" drops what an earlier run left. If the file can't be
// opened the check fails and the line is lost.
void Note(const char *what, int32_t tics, uint64_t sum)
{
    if (sums == nullptr)
    {
        sums = fopen((ScriptFolder() + "/" + SumsFile(sums_demo, recording_phase)).c_str(), "w");
        if (sums == nullptr)
        {
            SCRIPT_CHECK(sums != nullptr);
            return;
        }
    }
    fprintf(sums, "%s %d %016llx\n", what, static_cast<int>(tics), static_cast<unsigned long long>(sum));
    // Written at once: a recording that ends ends the program.
    fflush(sums);
}

// Runs after each tic in both phases and writes what the parent compares. A changed tic count
// gives a "took" line, a world that changed without one gives a "moved" line, and a tic that
// changed neither gives nothing. So a menu may hold the recorded world for 50 tics or 500 and the
// notes still match a playback that never saw the menu, while a world that creeps on behind the
// menu shows up as an extra line.
void AfterTic()
{
    if (!E->recording() && !E->playing())
    {
        return;
    }
    // A recording started over is noted from its first tic on, as its
    // playback is.
    const std::string demo = recording_phase ? E->demo_file() : getenv(DEMO_VARIABLE);
    if (demo != sums_demo)
    {
        // The notes of the old demo file are closed and the comparison begins afresh, or the first
        // tic of the new game would be measured against the last of the old one.
        if (sums != nullptr)
        {
            fclose(sums);
            sums = nullptr;
        }
        sums_demo = demo;
        have_last = false;
    }
    // The skill is mixed into the top byte of the sum below; a skill of 2, for example, flips bit
    // 57. Two worlds that are alike but for the skill thus get different sums.
    const int32_t tics = E->demo_tics();
    // The skill is the game's too (a new game may differ in nothing else
    // at first).
    const uint64_t sum = E->world_sum() ^ (static_cast<uint64_t>(E->skill()) << 56);
    // The tic count is tested first, so a tic that both advanced the demo and changed the world
    // gives one "took" line, not two lines.
    if (have_last && tics != last_tics)
    {
        Note("took", tics, sum);
    }
    else if (have_last && sum != last_sum)
    {
        Note("moved", tics, sum);
    }
    have_last = true;
    last_tics = tics;
    last_sum = sum;

    // The intermission cases leave map 1 as its exit does, at the same
    // world tic in both runs (of the first demo: a recording started over
    // on map 1 plays it on).
    if (LeavesMap1(C->way) && sums_demo == FirstDemo() && !left_map_1 && E->in_level() && E->map() == 1 &&
        E->clock() >= LEAVE_AT)
    {
        // The flag is set before the level is left. Walking stops here as well, so that no button
        // is pressed in the intermission until TravelOn asks for it.
        left_map_1 = true;
        walk = walk_t::still;
        E->leave_level();
    }
}

// ---- Steps ----

struct noted_t
{
    int32_t clock = 0;
    uint64_t sum = 0;
    int32_t tics = 0;
};
// One shared set of values, overwritten by each step that notes something. A step that compares
// with it relies on the latest note before it, so a Hold put between a note and its check would
// spoil the check.
noted_t noted;

using steps_t = std::vector<script_step_t>;

void Add(steps_t &steps, const steps_t &more)
{
    steps.insert(steps.end(), more.begin(), more.end());
}

// The step has no condition, so the key is posted as soon as the step's turn comes; wait is the
// number of tics left to the game before the next step.
script_step_t Key(const std::string &what, int key, int wait = 4)
{
    return {what, nullptr, [key] { PostKey(key); }, wait};
}

// The step passes once ready returns true and does nothing else. A condition that stays false ends
// in a failure after the script's own time limit.
script_step_t WaitFor(const std::string &what, std::function<bool()> ready, int wait = 2)
{
    return {what, std::move(ready), nullptr, wait};
}

script_step_t Act(const std::string &what, std::function<void()> act, int wait = 2)
{
    return {what, nullptr, std::move(act), wait};
}

// The world held for a while, then checked against the table: standing,
// nothing of it changed, and the demo took no tic, except while the pause
// key's command holds the world (that command is in the demo, and the
// tics after it, which its playback pauses as well); running, its clock
// and the demo went on.
steps_t Hold(bool paused_by_key = false)
{
    // The mark is looked up while the steps are built and captured by value. A case whose mark is
    // not STANDS gets the opposite check, so the same steps serve a world that must stand and one
    // that must run.
    const world_while_t w = C->*E->mark;
    return {
        Act("note the world",
            [] {
                noted.clock = E->clock();
                noted.sum = E->world_sum();
                noted.tics = E->demo_tics();
            },
            HOLD_TICS),
        Act(w == STANDS ? "the world stood still" : "the world ran on",
            [w, paused_by_key] {
                if (w == STANDS)
                {
                    SCRIPT_CHECK_EQ(E->clock(), noted.clock);
                    SCRIPT_CHECK(E->world_sum() == noted.sum);
                    // Under the pause key the world stands but the demo goes on taking tics; under
                    // a menu or prompt both stand. Swapping the two expectations would fail every
                    // standing case.
                    SCRIPT_CHECK(paused_by_key ? E->demo_tics() > noted.tics : E->demo_tics() == noted.tics);
                }
                else
                {
                    SCRIPT_CHECK(E->clock() > noted.clock);
                    SCRIPT_CHECK(E->demo_tics() > noted.tics);
                }
            },
            0),
    };
}

// Closes whatever menu page is left, with the activate key a press at a
// time (the back key of pages it does not close).
script_step_t CloseMenus()
{
    // The work is done inside the condition: each time it is asked and something is still up, it
    // counts, and every fourth time it presses the key. A page that closes by itself gets no
    // press, and each press has time to act before the next, which could otherwise open the menu
    // again.
    return {"the menus are closed",
            [] {
                // Static, so it is shared by all CloseMenus steps of the run. It is set back to 0
                // on success, which lets the next such step start its count afresh.
                static int waited = 0;
                if (!E->menu_up() && !E->prompt_up())
                {
                    waited = 0;
                    return true;
                }
                if (++waited % 4 == 0)
                {
                    PostKey(key_menu_activate);
                }
                return false;
            },
            nullptr, 4};
}

script_step_t PromptShows()
{
    return WaitFor("the prompt shows", [] { return E->prompt_up(); });
}

script_step_t PromptAnswered()
{
    return WaitFor("the prompt is answered", [] { return !E->prompt_up(); });
}

// Ends with the answer posted and does not wait for the prompt to go, because a yes to the quit
// prompt ends the program. Callers that go on add PromptAnswered or a wait of their own.
steps_t AskAndAnswer(int key, int answer)
{
    steps_t steps = {Key("the prompt's key", key, 1), PromptShows()};
    Add(steps, Hold());
    steps.push_back(Key("the answer", answer, 1));
    return steps;
}

// Reaches prompts that have no key of their own: it opens the menu, moves to the given spot,
// chooses it, holds the world under the prompt, and says no. The menu must be up before show is
// called, hence the wait.
steps_t PromptFrom(menu_spot_t spot, int key)
{
    steps_t steps = {Key("the menu", key_menu_activate, 1), WaitFor("the menu opens", [] { return E->menu_up(); }),
                     Act("the page", [spot] { E->show(spot); }), Key("choose", key, 1), PromptShows()};
    Add(steps, Hold());
    steps.push_back(Key("no", key_menu_abort, 1));
    steps.push_back(CloseMenus());
    return steps;
}

bool Exists(const std::string &path)
{
    FILE *f = fopen(path.c_str(), "rb");
    if (f != nullptr)
    {
        fclose(f);
    }
    return f != nullptr;
}

// Waits until the file is there, since the steps that follow open, rewrite or delete it. Slot 0 is
// the one the load page steps go to.
steps_t PlantSave()
{
    return {Act("a save of the game", [] { E->save(0); }),
            WaitFor("the save is written", [] { return Exists(E->save_file(0)); }, 4)};
}

// The save's data-file name, which follows its "PWAD" tag, made another's.
void NameOtherData()
{
    const std::string path = E->save_file(0);
    std::string bytes = ReadWholeFile(path);
    const size_t tag = bytes.find("PWAD");
    // The tag must be found near the start of the file. One further in could be a chance match in
    // the game's data, and writing there would damage the save instead of renaming its data file.
    SCRIPT_CHECK(tag != std::string::npos && tag < 128);
    if (tag == std::string::npos)
    {
        return;
    }
    const char other[] = "OTHER.WAD";
    // Copies ten bytes, the nine letters and the closing zero, over the old name in place. Nothing
    // is inserted, so what follows in the save keeps its offset. With the tag at 40, bytes 44 to
    // 53 are replaced.
    memcpy(&bytes[tag + 4], other, sizeof(other));
    FILE *f = fopen(path.c_str(), "wb");
    SCRIPT_CHECK(f != nullptr);
    if (f != nullptr)
    {
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
}

unsigned long XWindow()
{
    SDL_SysWMinfo info;
    // SDL reads the version from the struct to know its layout, so it has to be filled in before
    // the query.
    SDL_VERSION(&info.version);
    // Gives 0 without a window or if the query fails. The x11 member is the valid one because the
    // parent sets the video driver to x11 for the cases that call this.
    return screen != nullptr && SDL_GetWindowWMInfo(screen, &info) == SDL_TRUE ? info.info.x11.window : 0;
}

void XTool(const std::string &command)
{
    SCRIPT_CHECK(RunXTool(command));
}

void BackToTheWindow()
{
    // With -i the tool takes the window as a number instead of a title to search for; -a then
    // switches to it and raises it.
    XTool("wmctrl -i -a " + std::to_string(XWindow()));
}

// The level key bound and pressed.
script_step_t PressLevelKey(const std::string &what, int *binding)
{
    // Writes the binding straight into the game's key variable and posts the key in the same step,
    // so no tic passes between noting the clock and the press.
    return Act(
        what,
        [binding] {
            noted.clock = E->clock();
            *binding = LEVEL_KEY;
            PostKey(LEVEL_KEY, LEVEL_KEY);
        },
        1);
}

// A game from its start (the clock, noted as the key went, is behind),
// and the recording with it in the next demo file.
steps_t StartedOver()
{
    // Needs noted.clock set just before whatever starts the new game. If it was noted at 90, the
    // old game's clock only grows from there, so a level whose clock is below 90 must be a new
    // one.
    return {WaitFor("a new game", [] { return E->in_level() && E->clock() < noted.clock; }),
            Act("the recording started over", [] {
                SCRIPT_CHECK(E->recording());
                SCRIPT_CHECK(E->demo_file() != FirstDemo());
            })};
}

// From the intermission of map 1's exit on to the map after it.
steps_t TravelOn()
{
    // Called with the walk held still, as AfterTic leaves it. The use presses last until a level
    // other than map 1 runs, and ordinary walking is restored then.
    return {Act("the player leaves", [] { walk = walk_t::leaving; }),
            WaitFor("the next map", [] { return E->in_level() && E->map() != 1; }),
            Act("walking again", [] { walk = walk_t::walking; })};
}

// Used by two cases. The clock is noted in the step that posts the key, so StartedOver compares
// with the last moment of the old game.
steps_t NewGameFromTheSkillPage()
{
    steps_t steps = {Key("the menu", key_menu_activate, 1), WaitFor("the menu opens", [] { return E->menu_up(); }),
                     Act("the skill page", [] { E->show(menu_spot_t::skill_page); }),
                     Act("the skill", [] {
                         noted.clock = E->clock();
                         PostKey(key_menu_forward);
                     })};
    Add(steps, StartedOver());
    steps.push_back(Act("the menus are closed", [] { SCRIPT_CHECK(!E->menu_up()); }));
    return steps;
}

// The case's own steps, from a level that runs with the recording.
steps_t CaseSteps()
{
    // The whole list is built before the first step runs. A key passed to Key is therefore read
    // now, while one named inside a step's function is read when that step runs. The steps must
    // leave the game unpaused, since the closing steps in DemoPauseChild check that the world
    // moves.
    steps_t steps;
    switch (C->way)
    {
    case pause_way_t::menu:
    case pause_way_t::menu_in_net_game:
        steps = {Key("the menu", key_menu_activate, 1), WaitFor("the menu opens", [] { return E->menu_up(); })};
        Add(steps, Hold());
        steps.push_back(Key("closed", key_menu_activate, 1));
        steps.push_back(WaitFor("the menu closes", [] { return !E->menu_up(); }));
        break;
    case pause_way_t::help_screens:
        steps = {Key("the help key", key_menu_help, 1), WaitFor("help shows", [] { return E->menu_up(); })};
        Add(steps, Hold());
        steps.push_back(Key("escape", KEY_ESCAPE, 1));
        steps.push_back(CloseMenus());
        break;
    case pause_way_t::quit_no:
        steps = AskAndAnswer(key_menu_quit, key_menu_abort);
        steps.push_back(PromptAnswered());
        break;
    case pause_way_t::quit_yes:
        steps = AskAndAnswer(key_menu_quit, key_menu_confirm);
        // Reached only if the yes did not end the program, and so fails whenever it runs.
        steps.push_back(Act("the program went on", [] { SCRIPT_CHECK(false); }, 35));
        break;
    case pause_way_t::quit_from_main_page_no:
        steps = PromptFrom(menu_spot_t::main_page_quit, key_menu_forward);
        break;
    case pause_way_t::end_game_no:
        steps = AskAndAnswer(key_menu_endgame, key_menu_abort);
        steps.push_back(PromptAnswered());
        steps.push_back(CloseMenus());
        break;
    case pause_way_t::end_game_yes:
        steps = AskAndAnswer(key_menu_endgame, key_menu_confirm);
        // A second after the answer, not the minute a wait would take to
        // fail: a recording left open runs on under the title sequence.
        steps.push_back(WaitFor("the prompt is answered", [] { return !E->prompt_up(); }, 35));
        steps.push_back(Act("the recording ended with its game", [] { SCRIPT_CHECK(!E->recording()); }));
        break;
    case pause_way_t::suicide_no:
        steps = AskAndAnswer(key_menu_detail, key_menu_abort);
        steps.push_back(PromptAnswered());
        steps.push_back(CloseMenus());
        break;
    case pause_way_t::suicide_yes:
        steps = AskAndAnswer(key_menu_detail, key_menu_confirm);
        steps.push_back(PromptAnswered());
        // Dead, the player presses nothing that would start over.
        steps.push_back(Act("held still", [] { walk = walk_t::still; }));
        break;
    case pause_way_t::save_page:
        steps = {Key("the save key", key_menu_save, 1),
                 WaitFor("the page or the refusal", [] { return E->menu_up() || E->prompt_up(); })};
        Add(steps, Hold());
        // The first forward key names the slot, the second saves; a
        // refusal goes with the first.
        steps.push_back(Key("the slot", key_menu_forward, 4));
        // Whether the page is still up is asked when the step runs. After a refusal it may be
        // gone, and a second press would then go to the game.
        steps.push_back(Act("saved", [] {
            if (E->menu_up())
            {
                PostKey(key_menu_forward);
            }
        }));
        steps.push_back(CloseMenus());
        break;
    case pause_way_t::delete_save_no:
        steps = PlantSave();
        Add(steps, {Key("the load page", key_menu_load, 1), WaitFor("the page opens", [] { return E->menu_up(); }),
                    Act("its first slot", [] { E->show(menu_spot_t::load_page_slot_0); }),
                    Key("delete", KEY_DEL, 1), PromptShows()});
        Add(steps, Hold());
        steps.push_back(Key("no", key_menu_abort, 1));
        steps.push_back(CloseMenus());
        steps.push_back(Act("the save is kept", [] { SCRIPT_CHECK(Exists(E->save_file(0))); }));
        break;
    case pause_way_t::other_data_load_no:
        steps = PlantSave();
        // PlantSave has waited for the file, so there is one to change here. The name is altered
        // before the load is chosen, which is what brings up the prompt.
        Add(steps, {Act("made with other data", NameOtherData), Key("the load page", key_menu_load, 1),
                    WaitFor("the page opens", [] { return E->menu_up(); }),
                    Act("its first slot", [] { E->show(menu_spot_t::load_page_slot_0); }),
                    Key("load", key_menu_forward, 1), PromptShows()});
        Add(steps, Hold());
        steps.push_back(Key("no", key_menu_abort, 1));
        steps.push_back(CloseMenus());
        break;
    case pause_way_t::reset_bindings_no:
        steps = PromptFrom(menu_spot_t::bindings_reset, key_menu_forward);
        break;
    case pause_way_t::reset_settings_no:
        steps = PromptFrom(menu_spot_t::settings_reset, key_menu_forward);
        break;
    case pause_way_t::notice:
        steps = {Act("a notice", [] { E->notice("A NOTICE"); }, 1), PromptShows()};
        Add(steps, Hold());
        steps.push_back(Key("a key", KEY_ENTER, 1));
        steps.push_back(PromptAnswered());
        steps.push_back(CloseMenus());
        break;
    case pause_way_t::pause_key:
        steps = {Key("pause", key_pause, 4)};
        Add(steps, Hold(true));
        steps.push_back(Key("pause again", key_pause, 4));
        break;
    case pause_way_t::menu_over_pause:
        // Holds the world twice. While the menu is up the demo must take no tic; once the menu is
        // closed the pause key alone holds the world, and the demo must take tics again, hence
        // Hold(true) the second time.
        steps = {Key("pause", key_pause, 10), Key("the menu", key_menu_activate, 1),
                 WaitFor("the menu opens", [] { return E->menu_up(); })};
        Add(steps, Hold());
        steps.push_back(Key("closed", key_menu_activate, 1));
        steps.push_back(WaitFor("the menu closes", [] { return !E->menu_up(); }));
        Add(steps, Hold(true));
        steps.push_back(Key("pause again", key_pause, 4));
        break;
    case pause_way_t::focus_loss:
        // The focus must first be seen to arrive. Otherwise the wait for its loss could pass at
        // once on a window that never had it.
        steps = {WaitFor("the window has the focus", [] { return window_focused != 0; }),
                 Act("another window takes the focus", [] { XTool("wmctrl -a xmessage"); }, 1),
                 WaitFor("the focus left", [] { return window_focused == 0; })};
        Add(steps, Hold());
        steps.push_back(Act("back to the game", BackToTheWindow, 1));
        steps.push_back(WaitFor("the focus is back", [] { return window_focused != 0; }));
        break;
    case pause_way_t::minimised:
        steps = {Act("minimised", [] { XTool("xdotool windowminimize " + std::to_string(XWindow())); }, 1),
                 WaitFor("the window is hidden", [] { return screenvisible == 0; })};
        Add(steps, Hold());
        steps.push_back(Act("back to the game", BackToTheWindow, 1));
        steps.push_back(WaitFor("the window shows", [] { return screenvisible != 0; }));
        break;
    case pause_way_t::automap:
        steps = {Key("the automap", key_map_toggle, 1), WaitFor("it shows", [] { return E->automap_up(); })};
        Add(steps, Hold());
        steps.push_back(Key("closed", key_map_toggle, 1));
        steps.push_back(WaitFor("it closes", [] { return !E->automap_up(); }));
        break;
    case pause_way_t::chat:
        // Does not use Hold, because typing the word takes the time during which the world has to
        // run. Still chatting at the end shows that the letters went to the message.
        steps = {Key("chat", key_multi_msg, 1), WaitFor("typing", [] { return E->chatting(); })};
        steps.push_back(Act("note the world",
                            [] {
                                noted.clock = E->clock();
                                noted.tics = E->demo_tics();
                            },
                            1));
        Add(steps, TypeText("HELLO"));
        steps.push_back(Act("the world ran on while typing", [] {
            SCRIPT_CHECK(E->chatting());
            SCRIPT_CHECK(E->clock() > noted.clock);
            SCRIPT_CHECK(E->demo_tics() > noted.tics);
        }));
        steps.push_back(Key("sent", KEY_ENTER, 1));
        steps.push_back(WaitFor("the chat ends", [] { return !E->chatting(); }));
        break;
    case pause_way_t::intermission_pause_key:
    case pause_way_t::intermission_menu:
    case pause_way_t::intermission_quit_no:
    {
        steps = {WaitFor("the intermission", [] { return E->in_intermission(); }, 10)};
        // One key starts the hold and undo ends it: the pause and menu keys undo themselves, while
        // the quit prompt is answered with no. Hold gets no pause-key exception here, so between
        // levels the demo must stand still for the pause key too.
        const int key = C->way == pause_way_t::intermission_pause_key ? key_pause
                        : C->way == pause_way_t::intermission_menu    ? key_menu_activate
                                                                      : key_menu_quit;
        const int undo = C->way == pause_way_t::intermission_quit_no ? key_menu_abort : key;
        steps.push_back(Key("held", key, 4));
        Add(steps, Hold());
        steps.push_back(Key("let go", undo, 4));
        steps.push_back(CloseMenus());
        Add(steps, TravelOn());
        break;
    }
    case pause_way_t::new_game:
        steps = NewGameFromTheSkillPage();
        break;
    case pause_way_t::rebirth_after_new_game:
        steps = NewGameFromTheSkillPage();
        // The 35 tics let the new game's clock rise, so that the clock after the rebirth can be
        // seen to be behind it. The clock is noted again as the use presses begin, replacing the
        // one StartedOver used.
        Add(steps, {WaitFor("a while there", [] { return E->clock() >= 35; }),
                    Key("the suicide prompt", key_menu_detail, 1), PromptShows(), Key("yes", key_menu_confirm, 1),
                    PromptAnswered(),
                    Act("the player presses use",
                        [] {
                            noted.clock = E->clock();
                            walk = walk_t::leaving;
                        }),
                    WaitFor("reborn into a new game", [] { return E->in_level() && E->clock() < noted.clock; }),
                    Act("walking again", [] { walk = walk_t::walking; })});
        break;
    case pause_way_t::next_level_key:
        steps = {PressLevelKey("the next-level key", &key_nextlevel)};
        Add(steps, StartedOver());
        steps.push_back(Act("on the next map", [] { SCRIPT_CHECK(E->map() != 1); }));
        break;
    case pause_way_t::reload_level_key:
        steps = {PressLevelKey("the reload key", &key_reloadlevel)};
        Add(steps, StartedOver());
        steps.push_back(Act("on map 1 again", [] { SCRIPT_CHECK_EQ(E->map(), 1); }));
        break;
    case pause_way_t::reload_after_travel:
        steps = {WaitFor("the intermission", [] { return E->in_intermission(); }, 10)};
        Add(steps, TravelOn());
        // As the map after the travel has its own clock, it is given 35 tics before the key is
        // pressed; a reload straight away could not be told from the level it replaced. The map
        // reached is not checked, since the two games differ in it.
        Add(steps, {WaitFor("a while there", [] { return E->clock() >= 35; }),
                    PressLevelKey("the reload key", &key_reloadlevel)});
        Add(steps, StartedOver());
        break;
    case pause_way_t::warp_cheat:
        steps = {Act("the demo-quit key elsewhere",
                     [] {
                         key_demo_quit = QUIT_KEY_WHILE_TYPING;
                         noted.clock = E->clock();
                     },
                     1)};
        // The digits 02 complete the code with the map to go to, which the check below expects to
        // be map 2 where the cheat is accepted.
        Add(steps, TypeText(std::string(E->warp_cheat()) + "02"));
        if (C->*E->mark == STARTS_OVER)
        {
            Add(steps, StartedOver());
            steps.push_back(Act("on map 2", [] { SCRIPT_CHECK_EQ(E->map(), 2); }));
        }
        else
        {
            // A refused code must leave everything as it was: the same demo file, the same map,
            // and a clock that has simply gone on.
            steps.push_back(Act("refused", [] {
                SCRIPT_CHECK(E->recording());
                SCRIPT_CHECK(E->demo_file() == FirstDemo());
                SCRIPT_CHECK_EQ(E->map(), 1);
                SCRIPT_CHECK(E->clock() > noted.clock);
            }));
        }
        break;
    case pause_way_t::load_game:
        steps = PlantSave();
        // The 35 tics put the running game ahead of its save. If it was saved at clock 40 and the
        // load is chosen at about 80, the wait below passes when the clock is back under 80.
        Add(steps, {Act("play on", nullptr, 35), Key("the load page", key_menu_load, 1),
                    WaitFor("the page opens", [] { return E->menu_up(); }),
                    Act("its first slot", [] { E->show(menu_spot_t::load_page_slot_0); }),
                    Act("load",
                        [] {
                            noted.clock = E->clock();
                            PostKey(key_menu_forward);
                        },
                        1),
                    WaitFor("the saved game", [] { return E->in_level() && E->clock() < noted.clock; }),
                    Act("the recording ended", [] { SCRIPT_CHECK(!E->recording()); }, 35),
                    Act("the loaded game runs unrecorded", [] {
                        SCRIPT_CHECK(E->in_level());
                        SCRIPT_CHECK(!E->recording());
                        SCRIPT_CHECK(!E->menu_up());
                    })});
        break;
    }
    return steps;
}

bool EndsTheRecording(pause_way_t way)
{
    // After these cases no recording is left for the demo-quit key to end, so DemoPauseChild
    // leaves out its closing steps for them.
    return way == pause_way_t::quit_yes || way == pause_way_t::end_game_yes || way == pause_way_t::load_game;
}

std::vector<std::string> Args()
{
    std::vector<std::string> args = {"-skill", "3"};
    if (recording_phase)
    {
        args.insert(args.end(), {"-warp", "1", "-record", DEMO_NAME});
    }
    else
    {
        const char *demo = getenv(DEMO_VARIABLE);
        args.insert(args.end(), {"-playdemo", demo != nullptr ? demo : FirstDemo()});
    }
    // Passed in both phases, unlike -window, which only the recording of a window case gets.
    if (NetGameOfOne(C->way))
    {
        args.push_back("-solo-net");
    }
    if (WindowCase(C->way) && recording_phase)
    {
        args.push_back("-window");
    }
    return args;
}

}  // namespace

// Sets up the child process from its environment and returns the command line and the steps to
// run. The address of e is kept, so it must outlive the run and not only this call. The order
// matters: engine and case first, then the phase, then the hooks and steps, which use all three.
demo_pause_child_t DemoPauseChild(const demo_pause_engine_t &e)
{
    E = &e;
    C = FindCase(getenv(CASE_VARIABLE));
    const char *phase = getenv(PHASE_VARIABLE);
    if (C == nullptr || phase == nullptr || (strcmp(phase, "play") == 0 && getenv(DEMO_VARIABLE) == nullptr))
    {
        printf("no case or phase named\n");
        // _exit does not flush the standard streams, so without this the message could be lost.
        fflush(stdout);
        _exit(2);
    }
    recording_phase = strcmp(phase, "record") == 0;
    script_after_tic_hook = AfterTic;

    steps_t steps;
    if (recording_phase)
    {
        // Installed for the recording only; in a playback the commands have to come from the demo.
        script_command_hook = Walk;
        steps.push_back(
            WaitFor("the recorded level runs", [] { return E->recording() && E->in_level() && E->clock() >= 35; }));
        Add(steps, CaseSteps());
        if (!EndsTheRecording(C->way))
        {
            // Nothing the case did leaves the game paused behind it.
            steps.push_back(Act("note the clock", [] { noted.clock = E->clock(); }, 10));
            steps.push_back(Act("the world runs again", [] { SCRIPT_CHECK(E->clock() > noted.clock); }, 0));
            steps.push_back(Act("walk on", nullptr, 70));
            // The key is read as the step runs, so the warp case's replacement for it is the one
            // pressed. The recording's end should end the program, which makes the next step a
            // failure if it is ever reached.
            steps.push_back(Act("q ends the recording", [] { PostKeyDown(key_demo_quit); }, 35));
            steps.push_back(Act("the program went on", [] { SCRIPT_CHECK(false); }));
        }
    }
    else
    {
        // The demo's end ends the program.
        steps.push_back(WaitFor("the demo's end", [] { return false; }));
    }
    return {Args(), steps};
}

// ---- Parent side ----

namespace
{

std::vector<std::string> Lines(const std::string &path)
{
    std::vector<std::string> lines;
    std::istringstream in(ReadWholeFile(path));
    for (std::string line; std::getline(in, line);)
    {
        lines.push_back(line);
    }
    return lines;
}

std::string Around(const std::vector<std::string> &lines, size_t at)
{
    std::string text;
    for (size_t i = at > 3 ? at - 3 : 0; i < lines.size() && i < at + 4; ++i)
    {
        text += (i == at ? "  > " : "    ") + lines[i] + "\n";
    }
    return text;
}

// The output is searched as well as the exit status, so a failed check or a step that timed out is
// reported even if the child ended with 0.
void ExpectRunFine(const process_result_t &r, const char *phase)
{
    EXPECT_EQ(r.exit_status, 0) << phase << ":\n" << r.out << r.err;
    EXPECT_EQ(r.out.find("check failed"), std::string::npos) << phase << ":\n" << r.out;
    EXPECT_EQ(r.out.find("not ready in time"), std::string::npos) << phase << ":\n" << r.out;
}

}  // namespace

// Records the case in one child process, then plays each demo file it left in a further one and
// compares the notes of the two line by line. All runs share one temporary folder, through which
// the demos and notes pass. A missing tool or an ABSENT mark skips the test.
void ExpectDemoPlaysThePausedGame(const demo_pause_engine_t &e, const demo_pause_case_t &c)
{
    const world_while_t w = c.*e.mark;
    if (w == ABSENT)
    {
        GTEST_SKIP() << c.note;
    }
    TempDir dir;
    std::vector<std::string> env = {std::string(CASE_VARIABLE) + "=" + c.name, std::string(PHASE_VARIABLE) + "=record"};
    // Declared in this order so that they end in the reverse one: the other window first, then the
    // manager, and last the server that both are connected to.
    std::unique_ptr<XvfbServer> server;
    std::unique_ptr<WindowManager> manager;
    std::unique_ptr<XProgram> other;
    if (WindowCase(c.way))
    {
        if (const char *tool = MissingWindowManagerTool())
        {
            GTEST_SKIP() << tool << " is not installed";
        }
        if (!HaveTool("xmessage"))
        {
            GTEST_SKIP() << "xmessage is not installed";
        }
        server = std::make_unique<XvfbServer>("1280x1024x24", e.first_display, e.last_display);
        ASSERT_TRUE(server->running()) << "Xvfb did not start";
        // A window to give the focus to, away from the game's: shown before
        // the manager starts, which takes it over as it comes up (one that
        // asks to be shown while the manager is starting may never be).
        other = std::make_unique<XProgram>(server->display(),
                                           std::vector<std::string>{"xmessage", "-geometry", "+1000+700", "another"});
        ASSERT_TRUE(other->running()) << "xmessage did not start";
        manager = std::make_unique<WindowManager>(server->display());
        ASSERT_TRUE(manager->running()) << "openbox did not start";
        env.insert(env.end(), {"DISPLAY=" + server->display(), "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
                               XWINDOW_CHILD_ASAN_OPTIONS});
    }
    const process_result_t recorded = RunScriptChild(e.child_test, dir, env);
    ExpectRunFine(recorded, "recording");
    const std::string said = recorded.out + recorded.err;
    // A recording started over is two demo files, each the game it holds.
    std::vector<std::string> demos = {FirstDemo()};
    // Only the case's mark decides how many files are expected; the first one is still checked and
    // played when the recording started over.
    if (w == STARTS_OVER)
    {
        demos.push_back(std::string(DEMO_NAME) + "-00000.lmp");
        // The new file is named as the recording starts over, before any
        // of it is written.
        EXPECT_NE(said.find("Demo " + demos[0] + " recorded; the new game is recorded into " + demos[1] + "\n"),
                  std::string::npos)
            << said;
    }
    // Looks for the file one number past the last expected: paused-00001.lmp after a start over,
    // paused-00000.lmp otherwise. This also holds the rebirth case to a single extra file,
    // although two games begin in it.
    EXPECT_FALSE(Exists(dir.file(std::string(DEMO_NAME) + (w == STARTS_OVER ? "-00001.lmp" : "-00000.lmp"))))
        << "a recording started over once too often\n"
        << said;
    for (const std::string &demo : demos)
    {
        SCOPED_TRACE(demo);
        // An assertion that stops the test, as playing back a missing or nearly empty demo would
        // only add failures that hide the cause.
        ASSERT_GT(ReadWholeFile(dir.file(demo)).size(), 20u) << said;
        const std::string line = "Demo " + demo + " recorded" + (w == ENDS ? LOAD_ENDS : "");
        EXPECT_NE(said.find(line), std::string::npos) << said;

        // Gets a fresh environment instead of env, so the playback of a window case does not use
        // the display started above.
        const process_result_t played =
            RunScriptChild(e.child_test, dir,
                           {std::string(CASE_VARIABLE) + "=" + c.name, std::string(PHASE_VARIABLE) + "=play",
                            std::string(DEMO_VARIABLE) + "=" + demo});
        ExpectRunFine(played, "playback");

        const std::vector<std::string> live = Lines(dir.file(SumsFile(demo, true)));
        const std::vector<std::string> back = Lines(dir.file(SumsFile(demo, false)));
        // Without a lower bound, two empty files of notes would count as equal and the case would
        // pass having compared nothing.
        EXPECT_GE(live.size(), 30u);
        size_t same = 0;
        while (same < live.size() && same < back.size() && live[same] == back[same])
        {
            ++same;
        }
        // Both lengths must be reached, or notes that merely begin alike would pass: with 200
        // lines recorded and 180 played, all of them the same, the count stops at 180 and the test
        // fails there.
        EXPECT_TRUE(same == live.size() && same == back.size())
            << "the played demo parts from the recorded game at line " << same << " of " << live.size()
            << " recorded, " << back.size() << " played\nrecorded:\n"
            << Around(live, same) << "played:\n"
            << Around(back, same);
    }
}
