// The window's way back from Alt+Enter full screen under several window
// managers and on an X server with none, for both engines' tests: a table
// of cases, each a real engine run in a real window (Xvfb, the X video
// driver) driven by real keys and the manager's own requests (xdotool,
// wmctrl), checked against the X server's own view of the window
// (xwininfo) and the place and size the game saves. Keys are pressed only
// while the window has the focus, and a press the game never took from the
// X server is made again, so that a loaded machine loses none; a step that
// fails says what the game, the X server and the manager each have.
//
// The cases (MARL_TEST_WINDOW_CASE): "plain", "quick" (four presses at
// once), "started full screen", "exclusive", "off the screen" (started full
// screen with a place saved past the screen's edges, with a dock along the
// bottom when a manager runs), "at the left edge" (as "plain", the place
// saved at x 0), and with a manager "maximised", "maximised,
// minimised", "maximised, other desktop" and "manager ends".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine_script.h"

// ---- Child side ----

// The engine's arguments, steps and configuration lines for
// RunEngineScript in the case the parent named; level_runs tells when the
// engine's level runs.
struct window_script_t
{
    std::vector<std::string> args;
    std::vector<script_step_t> steps;
    std::string config;
};
window_script_t WindowReturnScript(std::function<bool()> level_runs);

// True inside the dock's child, which RunWindowDock then runs: a window of
// the dock type along the bottom edge that keeps its strip free of other
// windows, shown until the test ends it.
bool IsWindowDockChild();
void RunWindowDock();

// ---- Parent side ----

// True when an X tool the cases need is missing.
bool WindowReturnToolsMissing();

// One case on a fresh X server with the manager (none: nullptr); the child
// runs the test child_suite.Script of this program, the dock
// child_suite.Dock.
void RunWindowReturnCase(const std::string &child_suite, const char *manager, const char *kind);
