// A demo recorded across every way a player can pause or stop the world,
// or change the game, for both engines' tests: one table of cases, each a
// real engine run that records a game while its script walks the player
// and pauses the world or changes the game that way (real key events into
// the engine's own event queue; under Xvfb with a window manager where the
// case is the window's), then a run that plays each demo file back. Both
// runs note the world's checksum after every tic the demo took, and after
// every tic that moved the world without the demo taking it, a list per
// demo file; the lists must be the same, line for line, and the recording
// run checks that the world stood still or ran on meanwhile, or that the
// recording started over or ended, as the table says.
//
// Child side: the engine's child test hands its hooks to DemoPauseChild,
// which reads the case and the phase from the environment the parent set,
// and runs the engine script it returns.
// Parent side: ExpectDemoPlaysThePausedGame runs both children of a case
// and compares what they noted.
// Depends on: the script runner, Xvfb and the window manager, the shared
// controls and window state.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine_script.h"

// What the world does while a case holds it, in one engine.
enum class world_while_t
{
    stands,
    runs,
    // A new game the key starts: the recording starts over with it in the
    // next demo file, whose playback starts that game.
    starts_over,
    // The recording ends with the game it holds, said in one line; the
    // game goes on unrecorded.
    ends,
    absent,  // the engine has no such way
};

enum class pause_way_t
{
    menu,
    help_screens,
    quit_no,
    quit_yes,              // the recording ends at the prompt
    quit_from_main_page_no,
    end_game_no,
    end_game_yes,          // the recording ends with its game
    suicide_no,
    suicide_yes,
    save_page,             // a save made from the save page
    delete_save_no,
    other_data_load_no,    // loading a save that names other data files
    reset_bindings_no,
    reset_settings_no,
    notice,                // a notice the game core shows ("press a key")
    pause_key,
    menu_over_pause,       // the pause key, the menu opened and closed, the pause key
    focus_loss,
    minimised,
    automap,
    chat,                  // in a network game of one ("-solo-net")
    menu_in_net_game,      // the same
    intermission_pause_key,
    intermission_menu,
    intermission_quit_no,
    new_game,              // a new game from the skill page
    next_level_key,
    reload_level_key,
    reload_after_travel,   // the reload key on the map a travel led to
    load_game,             // a save loaded from the load page
    rebirth_after_new_game,  // a death on the first map of a new game started while recording
    warp_cheat,            // the level-warp cheat code typed, to map 2
};

struct demo_pause_case_t
{
    const char *name;  // the test's name
    pause_way_t way;
    world_while_t zarn;
    world_while_t mirel;
    const char *note;  // why an engine lacks it, or what is special; may be null
};

// A case in test names and failure messages: its name.
void PrintTo(const demo_pause_case_t &c, std::ostream *os);

// Every case; the test programs run one test per row.
extern const demo_pause_case_t DEMO_PAUSE_CASES[];
extern const int NUM_DEMO_PAUSE_CASES;

// Places in the menus that the cases open a prompt from.
enum class menu_spot_t
{
    main_page_quit,      // the main page's quit item
    load_page_slot_0,    // the load page with its first slot chosen
    bindings_reset,      // the key bindings page's reset item
    settings_reset,      // the options' "RESET SETTINGS" item
    skill_page,          // the new game's skill page with a middle skill chosen
};

// What a case reads of the engine and does as the engine's own code does.
struct demo_pause_engine_t
{
    world_while_t demo_pause_case_t::*mark;  // the engine's column of the table
    const char *child_test;   // the gtest name of the program's child test
    int first_display, last_display;  // Xvfb display numbers of its window cases

    // ---- Child side ----
    bool (*recording)();
    bool (*playing)();
    bool (*in_level)();
    bool (*in_intermission)();
    int (*map)();
    int (*skill)();
    // The level clock in a level; the intermission's own clock there.
    int32_t (*clock)();
    // Tics the demo holds so far (recording) or has given (playback).
    int32_t (*demo_tics)();
    // The file the recording writes.
    std::string (*demo_file)();
    uint64_t (*world_sum)();
    bool (*menu_up)();    // a page or a help screen shows
    bool (*prompt_up)();  // a question or notice shows
    bool (*chatting)();
    bool (*automap_up)();
    // As the player crossing map 1's exit: the intermission follows.
    void (*leave_level)();
    void (*notice)(const char *text);
    // The save of the game in progress into a slot, as the save special
    // asks for it, and that slot's file.
    void (*save)(int slot);
    std::string (*save_file)(int slot);
    // With the menu open: shows the page of the spot with its item chosen.
    void (*show)(menu_spot_t spot);
    // The text of the level-warp cheat code, before its two digits.
    const char *(*warp_cheat)();
};

// ---- Child side ----

// The engine arguments and steps of the case and the phase the parent
// named (the script's hooks are set too), for RunEngineScript.
struct demo_pause_child_t
{
    std::vector<std::string> args;
    std::vector<script_step_t> steps;
};
demo_pause_child_t DemoPauseChild(const demo_pause_engine_t &e);

// ---- Parent side ----

// Records the case's game, plays each demo file back, and expects the runs
// to have noted the same worlds tic for tic (skipped where the engine has
// no such way).
void ExpectDemoPlaysThePausedGame(const demo_pause_engine_t &e, const demo_pause_case_t &c);
