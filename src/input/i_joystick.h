// Gamepad and joystick input: one device besides keyboard and mouse, either
// an SDL game controller (standard layout) or a plain joystick whose axes,
// hats and buttons the configuration maps. The device is opened at start-up,
// re-checked on hot-plug and every 105 tics, and while gamepad_enable is on
// sampled once per built tic into one joystick event (20 button bits and
// four axis values).
// Depends on: SDL2 (game controller and joystick), the timer (tic clock),
// the exit-routine list, the event ring of the input module.
#pragma once

#include <SDL_gamecontroller.h>

// The open game controller, or null.
extern SDL_GameController *gamepad;
// The open plain joystick, or null (only when no game controller is open).
extern SDL_Joystick *joystick;
// The open device's name (at most 127 characters), or "NOT CONNECTED".
extern char controller_name[128];

constexpr int NUM_PHYSICAL_BUTTONS = 11;
constexpr int NUM_VIRTUAL_BUTTONS = 20;
// Device button read for virtual buttons 0..10; with a game controller 21
// and 22 stand for the left and right triggers.
extern int joystick_physical_buttons[NUM_PHYSICAL_BUTTONS];

// Tic of the next periodic re-check of the device.
extern int controller_refresh_wait;
// No joystick event is posted until the tic clock is past this tic (set by
// the menus and the dispatcher after they act on joystick input).
extern int joywait;

// Plain-joystick axis settings besides a plain axis number:
// JOY_BUTTON_AXIS + b2 * 256 + b1 makes button b1 give -32767 and b2 +32767;
// JOY_HAT_AXIS + d * 256 + h reads hat h horizontally (d 1) or vertically (d 2).
constexpr int JOY_BUTTON_AXIS = 0x10000;
constexpr int JOY_HAT_AXIS = 0x20000;
constexpr int JOY_HAT_HORIZONTAL = 1;
constexpr int JOY_HAT_VERTICAL = 2;

// ---- Configuration ----

extern int gamepad_enable;
extern int gamepad_type;        // SDL's controller type of the open controller, 0 for a joystick
extern char *joystick_guid;     // GUID text of the last device opened ("" none)
extern int joystick_index;      // its device index (-1 none)
extern int joystick_x_axis;     // turn; -1 unused
extern int joystick_y_axis;     // forward
extern int joystick_strafe_axis;
extern int joystick_look_axis;
extern int joystick_x_invert;
extern int joystick_y_invert;
extern int joystick_strafe_invert;
extern int joystick_look_invert;
extern int joystick_x_dead_zone;  // percent of the axis range
extern int joystick_y_dead_zone;
extern int joystick_strafe_dead_zone;
extern int joystick_look_dead_zone;

// ---- Operations ----

// Opens the configured device, else the first game controller, else a plain
// joystick. Failures only print a notice.
void I_InitJoystick();
// Drops detached devices, opens one when none is open and refreshes the name.
void I_RefreshControllerState();
void I_UpdateControllerName();
// One axis value of the plain-joystick path: setting, invert flag, dead zone
// in percent.
int GetAxisState(int axis, int invert, int dead_zone);
// Exit routines; they do nothing when their device is already closed.
void I_ShutdownGamepad();
void I_ShutdownJoystick();
// Samples the open device and posts one joystick event (part of the pump);
// while the window lacks the focus the event holds no button and centred
// axes.
void I_PollJoystick();
// True when the last joystick event posted held a button or an axis off
// centre.
bool I_JoystickHeld();
// Posts a joystick event with nothing held (the focus left).
void I_ReleaseJoystick();
