// The whole engine driven by a script: a test runs itself again as a child
// process, and the child runs the real start-up and main loop of its
// engine on that engine's sample IWAD (SDL's dummy video and audio) while a list of steps posts
// input events and checks the game between tics. Steps run in order from
// the loop's event step, keyed to built tics, so a script does the same
// on every run however fast frames come; never from an event step inside
// a frame (the network step the renderer runs between its phases, or the
// display after the menus), where a step that draws frames of its own or
// changes the view would meet the frame's half-drawn state: such a step
// waits for the next event step outside a frame. The clock runs several
// times faster than real time to keep runs short.
//
// Parent side: RunScriptChild runs the named test of this program as the
// child and returns what it printed. Child side: the test body calls
// RunEngineScript when IsScriptChild() is true (and skips otherwise).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "d_ticcmd.h"
#include "child_process.h"
#include "process.h"

// ---- Parent side ----

// Runs "--gtest_filter=filter" of this program as the child in dir (the
// configuration and save folders live there), with extra environment
// entries. The child ends within timeout_s, and its start is watched as an
// engine's (a child that has not run its first tic within the start's
// limit is ended and fails the test: "Stalled starts" in process.h).
process_result_t RunScriptChild(const std::string &filter, const TempDir &dir,
                                const std::vector<std::string> &env = {}, int timeout_s = 180);

// Runs the named test of this program as a script child (RunScriptChild)
// in a real window on a private Xvfb server (1280x1024, a display number
// from first_display to last_display - 1) managed by the window manager
// named (none when empty; the child finds its name in
// MARL_TEST_WINDOW_MANAGER), with the X video driver and SDL's software
// renderer. A server or manager that does not start is a test failure.
process_result_t RunScriptChildOnDesktop(const std::string &filter, const TempDir &dir, int first_display,
                                         int last_display, const char *manager = "openbox");

// The same child started in the background, for tests that run several
// engines at once, its start watched (ChildProcess::WatchStart).
std::unique_ptr<ChildProcess> StartScriptChild(const std::string &filter, const TempDir &dir,
                                               const std::vector<std::string> &env = {});

// One child of the same filter for each entry of envs, all running at
// once, each in a folder of its own; their results in the same order.
std::vector<process_result_t> RunScriptChildrenAtOnce(const std::string &filter,
                                                      const std::vector<std::vector<std::string>> &envs,
                                                      int timeout_s = 240);

// Environment variable naming the IWAD the child plays instead of its
// engine's sample ("MARL_SCRIPT_IWAD=path" in RunScriptChild's env).
constexpr const char *SCRIPT_IWAD_VARIABLE = "MARL_SCRIPT_IWAD";

// ---- Child side ----

// True inside the child that RunScriptChild started.
bool IsScriptChild();
// The folder the parent gave the child.
std::string ScriptFolder();

struct script_step_t
{
    std::string what;               // named in failure messages
    std::function<bool()> ready;    // null: ready at once; waited for (30 s of tics and a minute)
    std::function<void()> act;      // posts events, checks state; may be null
    int wait_tics = 2;              // built tics before the next step is looked at
};

// In the sanitizer build, the child asks the leak checker when it
// finishes, and memory that nothing holds any more fails the script.
extern bool script_leak_check;
// Called with the console player's command of every tic the game runs,
// before the tic (buttons with the special bit set are the game's own).
extern std::function<void(ticcmd_t *cmd)> script_command_hook;
// Called after every tic the game runs.
extern std::function<void()> script_after_tic_hook;
// Called from every event step inside a frame, before the engine reads its
// events: what it posts is handled there, in the middle of the frame.
extern std::function<void()> script_in_frame_hook;
// While set, each reading of the clock inside a frame comes a tic after the
// one before, so that every network step of a frame runs the event step
// (and script_in_frame_hook). The game's clock keeps the tics it gained.
extern bool script_tics_in_frames;
// Called with every command the game builds for the console player, with
// its tic number, before the command leaves for the network: input
// scripted here is what every peer of a network game sees.
extern std::function<void(ticcmd_t *cmd, int maketic)> script_build_hook;

// What the script runner needs of the engine a test program links: each
// engine's test support defines RunEngineScript by handing its own entry
// points to RunScriptedEngine.
struct script_engine_t
{
    const char *program;      // argv[0]
    const char *sample_wad;   // the IWAD the child plays
    void (*main)();  // never returns
    int (*console_player)();
};
[[noreturn]] void RunScriptedEngine(const script_engine_t &engine, const std::vector<std::string> &args,
                                    std::vector<script_step_t> steps, const std::string &extra_config,
                                    bool keep_config);

// Runs the engine with the arguments (after the program name, with the
// sample IWAD, "-nogui" and a configuration file in the script folder
// added) and the steps; never returns. The child exits 0 after printing
// "script done" when every check passed, 1 when a check failed, 2 when a
// step was not ready in time. extra_config lines go into the configuration;
// with keep_config a configuration already in the script folder (written
// by an earlier run) is used as it is.
[[noreturn]] void RunEngineScript(const std::vector<std::string> &args,
                                  std::vector<script_step_t> steps,
                                  const std::string &extra_config = "", bool keep_config = false);

// A failed check inside a step: printed with its place and counted.
void ScriptCheck(bool ok, const std::string &text, const char *file, int line);
#define SCRIPT_CHECK(cond) ScriptCheck((cond), #cond, __FILE__, __LINE__)
#define SCRIPT_CHECK_EQ(a, b)                                                                     \
    ScriptCheck((a) == (b), std::string(#a " == " #b ": ") + std::to_string(a) + " vs " +        \
                                std::to_string(b),                                               \
                __FILE__, __LINE__)

// Posts a key press and its release (data2 the key, data3 the character).
void PostKey(int key, int ch = 0);
// Posts a key press only.
void PostKeyDown(int key, int ch = 0);
// Posts the window's quit request.
void PostQuit();
// Steps that type text on the keyboard, one key per step.
std::vector<script_step_t> TypeText(const std::string &text);
// Built tics so far (the event steps inside frames among them).
int32_t ScriptTic();
