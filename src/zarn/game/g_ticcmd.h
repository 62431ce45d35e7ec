// Tic commands of the local player: the input state that the event
// dispatcher records (keys, mouse and gamepad), the movement tables, and
// the builder that turns that state into one ticcmd_t per tic. Between two
// commands the per-frame preparation folds fresh mouse motion into a base
// command and into the local view, so that at uncapped frame rates the
// view turns every frame while the commands keep whole-unit values (the
// remainders are carried to later tics).
// Depends on: the tic command record, the controls, the game core's
// globals, the player record, mouse acceleration, the angle tables.
#pragma once

#include <cstdint>

#include "d_ticcmd.h"
#include "m_fixed.h"
#include "p_game.h"
#include "p_tick.h"
#include "tables.h"

// ---- Buttons of this engine beyond the shared ones ----

constexpr uint8_t BT_WEAPONMASK = 0x38;     // weapon slot 0..7 after BT_CHANGE
constexpr uint8_t BT_DEMOTAKEOVER = 0x40;   // recording took over a played demo
constexpr uint8_t BTS_SAVEMASK = 0x1c;      // save slot 0..7 after BTS_SAVEGAME

// ---- Movement tables (index 0 walk, 1 run) ----

// Forward thrust; the run value also limits both thrusts.
extern int forwardmove[2];
// The classic side thrust, and the table in use (the classic one, or
// forwardmove when the same speed in every direction is chosen).
extern int sidemove_original[2];
extern int *sidemove;
// Turn per tic: walk, run, and the slow start of a keyboard turn.
extern int angleturn[3];

// Turning travels in steps of 256 (network games and classic demos).
extern int lowres_turn;

// ---- Input state recorded by the event dispatcher ----

constexpr int NUMKEYS = 256;
constexpr int MAX_MOUSE_BUTTONS = 10;  // left, right, middle, wheel up and down, five more
constexpr int MAX_JOY_BUTTONS = 20;

extern bool gamekeydown[NUMKEYS];
// Mouse and gamepad buttons, each with a readable slot at index -1 that
// stays clear, so that the binding -1 (none) reads as "up".
extern bool *const mousebuttons;        // [-1 .. 9]
extern bool *const mousebutton_latch;   // [-1 .. 9]: pressed since the last command
extern bool *const joybuttons;          // [-1 .. 19]
extern int mousex;                      // accumulated mouse motion
extern int mousey;
extern int joyxmove;                    // latest gamepad axes
extern int joyymove;
extern int joystrafemove;
extern int next_weapon;                 // -1, 0 or +1
extern int sendpause;                   // the pause key was pressed
extern int sendsave;                    // a save was requested (slot: savegameslot)

// ---- Accumulation between commands ----

// Remainders of rounding, carried into later tics.
struct carry_t
{
    double turn;
    double look;
    double vert;
};

// localview_t and localview, the console player's view as the mouse has
// already turned it: p_game.h, included above.

extern ticcmd_t basecmd;
extern carry_t carry;
extern carry_t prevcarry;
extern int turnheld;

// The spectator camera's run state, taken from the last built command.
extern int xom_camzspeed;

// The free spectator camera (XOM_camera_x ...), which the builder moves
// and turns while spectating: p_tick.h, included above.

// The control test's mouse speed (|motion| of the latest mouse event).
extern int testcontrols_mousespeed;

// ---- Operations ----

// Fills the zeroed command cmd for tic number maketic.
void G_BuildTiccmd(ticcmd_t *cmd, int maketic);
// Folds the pending mouse motion into basecmd and localview.
void G_PrepTiccmd();
// speedkeydown (a run control is held): p_game.h.
// Vertical mouse value of a motion count.
double CalcMouseVert(int count);
// Clears every held key, button, axis, the carried remainders, the local
// view, the base command and the pause and save requests (level start).
void G_ClearInput();

// ---- Bounds-checked reads of the input state by binding ----

bool G_KeyDown(int key);
// Held or pressed since the last command.
bool G_MouseButtonDown(int button);
bool G_JoyButtonDown(int button);
