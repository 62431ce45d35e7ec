// Mirel tic commands: the input state the event dispatcher records (keys,
// mouse and gamepad buttons, motion, requests), the movement tables per
// player class, and the builder that turns that state into the console
// player's command for each tic. Between commands the per-frame
// preparation folds fresh mouse motion into a base command and the local
// view, so the view answers the mouse every frame while the commands keep
// whole units (rounding remainders are carried into later tics).
// Depends on: the tic command record, the tic loop, the controls, the
// player records, the game flow, the menus, chat, the message slot, game
// sound, the angle tables, mouse acceleration.
#pragma once

#include <cstdint>

#include "d_ticcmd.h"
#include "d_view.h"
#include "m_fixed.h"
#include "p_game.h"
#include "tables.h"

// ---- Buttons and bytes of this engine beyond the shared ones ----

constexpr uint8_t BT_WEAPONMASK = 0x18;  // weapon 0..3 after BT_CHANGE
constexpr uint8_t BTS_SAVEMASK = 0x1c;   // save slot 0..7 after BTS_SAVEGAME
constexpr uint8_t AFLAG_MASK = 0x3f;     // artifact byte: the artifact to use
constexpr uint8_t AFLAG_SUICIDE = 0x40;
constexpr uint8_t AFLAG_JUMP = 0x80;
constexpr int LOOK_CENTER = -8;          // look or fly step: centre the view, stop flying

// ---- Movement tables ----

// Per class (fighter, cleric, mage, pig, and an all-zero fifth column):
// the walking and running speeds.
constexpr int NUM_MOVE_CLASSES = 5;
extern const int forwardmove[NUM_MOVE_CLASSES][2];
extern const int sidemove_original[NUM_MOVE_CLASSES][2];
// The strafe table in use: sidemove_original, or forwardmove itself with
// automatic fast strafing.
extern const int (*sidemove)[2];
// Turn per tic: walk, run, and the slow start of a key turn.
extern const int angleturn[3];

// Turning travels in steps of 256 (a classic recording is made somewhere
// in the game); with shortticfix the rounding is carried to later tics.
extern int32_t lowres_turn;
extern int shortticfix;

// ---- Input state recorded by the event dispatcher ----

constexpr int NUMGAMEKEYS = 256;
constexpr int NUM_MOUSE_BUTTONS = 8;
constexpr int NUM_JOY_BUTTONS = 20;

extern int32_t gamekeydown[NUMGAMEKEYS];
// Each button array is a guard word (always 0) followed by the buttons, so
// that the binding -1 (none) reads "up" without a test.
extern int32_t mousearray[NUM_MOUSE_BUTTONS + 1];
extern int32_t mousebutton_latch_array[NUM_MOUSE_BUTTONS + 1];  // pressed since the last command
extern int32_t joyarray[NUM_JOY_BUTTONS + 1];
extern int32_t *const mousebuttons;  // [-1 .. 7]
extern int32_t *const joybuttons;    // [-1 .. 19]
extern int32_t mousex;  // motion gathered since it was last used
extern int32_t mousey;
extern int32_t joyxmove;  // the last gamepad axes: turn, move, strafe, look
extern int32_t joyymove;
extern int32_t joystrafemove;
extern int32_t joylook;
extern int32_t next_weapon;  // -1 previous, 1 next, 0 none
extern int32_t usearti;      // the use-artifact control was released since the last use
extern int32_t sendpause;    // send the pause special in the next command
extern int32_t testcontrols_mousespeed;

// The tics until the open inventory bar closes by itself (the open flag
// inventory, the selected slot inv_ptr and the cursor curpos are the status
// bar's, sb_bar.h).
extern int32_t inventoryTics;
constexpr int INVENTORY_TICS = 175;

// ---- Builder state ----

// Rounding remainders of turn, look, strafe and forward motion.
struct carry_t
{
    double turn;
    double look;
    double side;
    double forward;
};

extern ticcmd_t basecmd;
extern carry_t carry;
extern carry_t prevcarry;
extern int32_t turnheld;
extern int32_t lookheld;

// The run state of the last command (the spectator camera's wheel step);
// the camera itself and localview are the view inputs of d_view.h.
extern int32_t xom_camzspeed;  // the run state of the last command

// ---- Reading the input state ----

// A key code below 256 that is down.
bool G_KeyDown(int key);
// Mouse button 0..7 (or -1, never) held or latched since the last command.
int mouse_buttons(int a, int b);
// Gamepad button 0..19 (or -1, never) held.
bool G_JoyButtonDown(int button);
// speedkeydown (the run control is held), which the weapon code reads
// too: p_game.h, included above.

// ---- Commands ----

// Folds the mouse motion gathered so far into the pending command (per
// frame at uncapped frame rates, and at the start of every command).
void G_PrepTiccmd();
// Fills the console player's command for tic maketic (the tic loop's
// BuildTiccmd).
void G_BuildTiccmd(ticcmd_t *cmd, int maketic);
// G_ClearInput, which the level set-up calls: p_game.h, included above.
