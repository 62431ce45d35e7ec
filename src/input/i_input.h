// Keyboard, mouse and window input: the fixed input record every game reads,
// the ring of 64 such records, and the event pump that drains SDL's queue
// once per built tic. The pump answers window events, toggles full screen on
// Alt+Enter, turns scan codes into the engine's key codes, attaches typed
// characters, turns mouse buttons and the wheel into button-state events and
// keeps the menu pointer; after SDL's queue is empty it posts the relative
// mouse motion and the gamepad sample (i_joystick.h). The mouse half also
// keeps the short motion history behind the mouse acceleration.
// Depends on: SDL2, the video module (window, focus and grab state), the
// timer (millisecond clock), the joystick module.
#pragma once

#include <cstdint>

// ---- Events ----

enum evtype_t : int32_t
{
    ev_keydown = 0,
    ev_keyup = 1,
    ev_mouse = 2,
    ev_joystick = 3,  // joystick or gamepad sample
    ev_quit = 4,  // data1 0: the window was closed; EV_QUIT_SIGNAL: quit without asking
};

// data1 of the quit event that a termination signal posts.
constexpr int EV_QUIT_SIGNAL = 1;

// One input record. Field use by type:
//   key down: data1 key code, data2 second key value, data3 typed character or 0
//   key up:   data1 key code
//   mouse:    data1 button bits, data2 horizontal motion, data3 vertical
//             motion (upward positive)
//   quit:     data1 0 (window closed) or EV_QUIT_SIGNAL
//   joystick: data1 virtual button bits 0..19, data2 turn, data3 move,
//             data4 strafe, data5 look axis
// Unused fields are 0.
struct event_t
{
    evtype_t type;
    int32_t data1;
    int32_t data2;
    int32_t data3;
    int32_t data4;
    int32_t data5;
};

static_assert(sizeof(event_t) == 24, "event_t is a 24-byte record");

constexpr int MAXEVENTS = 64;

// The ring: the pump writes at eventhead, the game's dispatcher reads at
// eventtail; both advance modulo MAXEVENTS and the ring is empty when they
// are equal. One slot always stays free, so at most MAXEVENTS - 1 events wait.
extern event_t events[MAXEVENTS];
extern int eventhead;
extern int eventtail;

// Queues a copy of ev. When MAXEVENTS - 1 events already wait, the new one
// is dropped (the queued ones stay intact).
void I_PostEvent(const event_t *ev);
// Takes the oldest waiting event into *ev; false when none waits. The
// repeats of a key press that ended a message are passed over
// (i_presses.h).
bool I_PopEvent(event_t *ev);

// ---- Key codes ----
// Printable keys are their lower-case ASCII codes; the others are 0x80 plus
// the classic PC scan code. 0 means no key.

constexpr int KEY_TAB = 9;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_SPACE = 32;
constexpr int KEY_MINUS = 45;
constexpr int KEY_EQUALS = 61;
constexpr int KEY_BACKSPACE = 127;
constexpr int KEY_RCTRL = 0x80 + 0x1d;       // 157, either Ctrl
constexpr int KEY_LEFTARROW = 0x80 + 0x2c;   // 172
constexpr int KEY_UPARROW = 0x80 + 0x2d;     // 173
constexpr int KEY_RIGHTARROW = 0x80 + 0x2e;  // 174
constexpr int KEY_DOWNARROW = 0x80 + 0x2f;   // 175
constexpr int KEY_RSHIFT = 0x80 + 0x36;      // 182, either Shift
constexpr int KEY_RALT = 0x80 + 0x38;        // 184, either Alt
constexpr int KEY_CAPSLOCK = 0x80 + 0x3a;    // 186
constexpr int KEY_F1 = 0x80 + 0x3b;          // 187; F2..F10 follow
constexpr int KEY_F2 = KEY_F1 + 1;
constexpr int KEY_F3 = KEY_F1 + 2;
constexpr int KEY_F4 = KEY_F1 + 3;
constexpr int KEY_F5 = KEY_F1 + 4;
constexpr int KEY_F6 = KEY_F1 + 5;
constexpr int KEY_F7 = KEY_F1 + 6;
constexpr int KEY_F8 = KEY_F1 + 7;
constexpr int KEY_F9 = KEY_F1 + 8;
constexpr int KEY_F10 = KEY_F1 + 9;
constexpr int KEY_NUMLOCK = 0x80 + 0x45;     // 197
constexpr int KEY_SCRLCK = 0x80 + 0x46;      // 198
constexpr int KEY_HOME = 0x80 + 0x47;        // 199
constexpr int KEY_PGUP = 0x80 + 0x49;        // 201
constexpr int KEY_END = 0x80 + 0x4f;         // 207
constexpr int KEY_PGDN = 0x80 + 0x51;        // 209
constexpr int KEY_INS = 0x80 + 0x52;         // 210
constexpr int KEY_DEL = 0x80 + 0x53;         // 211
constexpr int KEY_F11 = 0x80 + 0x57;         // 215
constexpr int KEY_F12 = 0x80 + 0x58;         // 216
constexpr int KEY_PRTSCR = 0x80 + 0x59;      // 217
constexpr int KEYP_0 = 240;                  // keypad 1..9 are 241..249
constexpr int KEYP_DIVIDE = 250;
constexpr int KEYP_PLUS = 251;
constexpr int KEYP_MINUS = 252;
constexpr int KEYP_MULTIPLY = 253;
constexpr int KEYP_PERIOD = 254;
constexpr int KEY_PAUSE = 255;

// SDL scan codes 0..103 to key codes (0: the key posts nothing).
constexpr int NUM_TRANSLATED_SCANCODES = 104;
extern const uint8_t scancode_translate_table[NUM_TRANSLATED_SCANCODES];

// The character a key code (below 128) types with Shift held, for the
// built-in US-layout text entry.
extern const uint8_t shiftxform[128];

// Key code of an SDL scan code: the table above, the Ctrl, Shift and Alt
// keys of either side, and 0 for everything else.
int TranslateKey(int scancode);

// ---- Mouse buttons ----
// Bits of data1 in mouse events and of mouse_button_state.
constexpr int MOUSE_BIT_LEFT = 0;
constexpr int MOUSE_BIT_RIGHT = 1;
constexpr int MOUSE_BIT_MIDDLE = 2;
constexpr int MOUSE_BIT_WHEELUP = 3;
constexpr int MOUSE_BIT_WHEELDOWN = 4;  // SDL buttons 4..8 use bits 5..9

// Buttons held now, as bits; kept between events and frames. When the
// window loses the focus the pump releases them (and every key it saw
// pressed), since a release made elsewhere never reaches it.
extern int mouse_button_state;
// Bit number of the latest button or wheel event (read by the binding menus).
extern int SDL_mouseButton;

// ---- State kept by the pump ----

extern int text_input_enabled;     // typed characters are wanted (1 at start)
extern int volume_needs_update;    // focus changed: the main loop mutes or restores sound
// The event pump posted fresh motion that the per-frame reading of the
// uncapped frame rate has not yet given to the game.
extern int newfastmouse;
extern int menu_mouse_allow;       // set by the menus while their pointer is active
extern int menu_mouse_x;           // menu pointer in frame-buffer pixels
extern int menu_mouse_y;

// ---- Configuration ----

// 1: typed characters come from key codes on a US layout; 0: from SDL's
// text input.
extern int vanilla_keyboard_mapping;
extern int mouse_threshold;       // motion per reading before acceleration starts
extern float mouse_acceleration;  // factor applied beyond the threshold

// ---- What the mouse reading needs of the game ----

struct input_game_hooks_t
{
    // Non-zero while the automap is shown, does not follow the player and
    // is panned with the mouse: the per-frame reading then does nothing.
    int (*MouseFrameBlocked)();
    // Adds relative motion to the game's accumulators (y upward positive).
    void (*AddMouseMotion)(int x, int y);
    // Turns the accumulated motion into the view angles of this frame.
    void (*PrepTiccmd)();
};

// Registers the game's hooks; null members do nothing (or answer 0).
void I_RegisterInputHooks(const input_game_hooks_t *hooks);

// ---- Operations ----

// Drains SDL's queue into the ring, then posts mouse motion and the gamepad
// sample. Does nothing before the video start-up. While the ring is nearly
// full, SDL's remaining events wait for the next call instead of being lost.
// When the focus leaves, the held keys and buttons are released by posted
// key-up and mouse events ahead of any later event.
void I_PumpEvents();

// Typed characters wanted or not (chat, save names); SDL's text input is
// switched only without vanilla_keyboard_mapping.
void I_TextInputOn();
void I_TextInputOff();

// Records one relative mouse reading in the acceleration history.
void UpdateMouseAccel(int x, int y);
// Accelerated horizontal motion.
double I_AccelerateMouse(int motion);
// Vertical counterpart: vertical motion is not accelerated.
double I_AccelerateMouseY(int motion);
// Per-frame mouse reading of the uncapped frame rate: adds fresh motion to
// the game's accumulators and lets the game refresh the view angles.
void I_ReadMouseFrame();
// Where relative mouse motion since the last reading comes from: SDL's
// relative mouse state, or a test's own source (null: SDL again).
using relative_mouse_source_t = void (*)(int *x, int *y);
void I_SetRelativeMouseSource(relative_mouse_source_t source);
// Forgets the acceleration history and the motion kept for the per-frame
// reading (start of a run, tests).
void I_ResetMouseAccel();
// Forgets the keys held and a release that a focus loss left pending, and
// what the fresh-press rule knows (i_presses.h), for input started anew
// in the same process (tests start it per case): what was held before is
// not the new input's to release.
void I_ForgetHeldInput();
// Forgets what window events told of the window's recent moves, resizes
// and maximised state, for a window made anew (tests make one per case).
void I_ForgetWindowEvents();
