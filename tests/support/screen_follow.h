// The window and the desktop's screen size when the screen changes under
// the game, for both engines' tests: a table of cases, each a real engine
// run in a real window on a real X server (a nested Xephyr server whose
// size xrandr changes, an Xvfb server split into two heads, or two nested
// screens joined into one), with or without a window manager, driven by
// the X tools (xrandr, xdotool, wmctrl) and checked against the X server's
// own view (xwininfo, xprop) and what the game saves.
//
// The cases (MARL_TEST_SCREEN_CASE):
// - "exclusive, minimised", "exclusive, signal": exclusive full screen
//   at 1920x1080, the screen set to 1280x1024 during play, then the
//   window minimised and brought back and the game quit, or a quit
//   signal: the screen stays at 1280x1024 throughout and after the game
//   ended;
// - "exclusive, focus lost": the same with another window (xlogo) taking
//   the focus instead of the minimise; full screen follows the screen
//   under each manager, also one that leaves full-screen windows at their
//   size (icewm);
// - "exclusive, minimised at once", "exclusive, focus lost at once": the
//   same with the screen's size set and the window sent away in one step,
//   which the game takes in at one look at its events;
// - "desktop, screen changes" (and "..., OpenGL", through that renderer):
//   desktop full screen covers the screen as it shrinks to 1280x1024 and
//   as it grows to 1600x1200;
// - "plain, screen shrinks": a plain window at 1200,500 when the screen
//   goes from 1920x1080 to 1024x768 is fitted into the smaller screen,
//   its frame too, and that place is saved;
// - "plain, near the top": a window saved at y 5 under a manager starts
//   with its title bar on the screen;
// - "plain, under a top dock": the same under a dock along the top edge:
//   the title bar starts below the dock;
// - "plain, too big": a saved 5000x4000 window starts fitted into the
//   1920x1080 screen, and the fitted size is what is written back;
// - "two heads": on a screen of two heads side by side, a window saved on
//   the second head starts there, full screen without a manager covers
//   that head alone, and the way back returns to the saved place;
// - "two heads, started full screen": the same place, the game started
//   in full screen: it covers the second head alone from the start, the
//   way back is to the saved place and full screen again covers the
//   second head; also in exclusive full screen ("two heads, exclusive,
//   ..."), with the screen's output kept as a monitor of its own over
//   both ("two heads, three monitors, ..."), with the game unable to load
//   the Xinerama library ("two heads, no Xinerama library, ...", and
//   "..., OpenGL"), and on two nested screens joined into one, where
//   RandR sees only the first ("two joined screens, ...");
// - "plain, screen shrinks at once": as "plain, screen shrinks", the
//   screen set smaller a moment after the window was first placed.
#pragma once

#include <string>
#include <vector>

#include "engine_script.h"

// ---- Child side ----

// The engine's arguments, steps and configuration lines for
// RunEngineScript in the case the parent named.
struct screen_script_t
{
    std::vector<std::string> args;
    std::vector<script_step_t> steps;
    std::string config;
};
screen_script_t ScreenFollowScript();

// Whether this process is the dock of the "plain, under a top dock" case,
// and the dock itself (never returns).
bool IsScreenDockChild();
void RunScreenDock();

// ---- Parent side ----

// The first X tool the cases need that is not installed, or nullptr.
const char *ScreenFollowToolMissing();

// One case on a fresh X server with the manager (none: nullptr); the child
// runs the test child_suite.Script of this program. Display numbers come
// from first_display to first_display + 99.
void RunScreenFollowCase(const std::string &child_suite, const char *manager, const char *kind,
                         int first_display);
