// Keyboard, mouse and window events, and the mouse acceleration.
// Depends on: SDL2 (event queue, keyboard, mouse), the video module (window,
// focus and full-screen state, menu pointer), the timer (millisecond clock),
// the tic loop (uncapped frame rate setting), the joystick module, the
// screen keeper (the screen's size through SDL's own mode changes).

#include "i_input.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "d_loop.h"
#include "i_joystick.h"
#include "i_presses.h"
#include "i_system.h"
#include "i_timer.h"
#include "i_screenkeep.h"
#include "i_video.h"
#include "m_fixed.h"

// ---- Globals ----

event_t events[MAXEVENTS];
int eventhead = 0;
int eventtail = 0;
// Beside each slot: the pump posted it as SDL's repeat of a held key.
static bool event_repeat[MAXEVENTS];

int mouse_button_state = 0;
int SDL_mouseButton = 0;

int text_input_enabled = 1;
int volume_needs_update = 0;
int newfastmouse = 0;
int menu_mouse_allow = 0;
int menu_mouse_x = 0;
int menu_mouse_y = 0;

int vanilla_keyboard_mapping = 1;
int mouse_threshold = 10;
float mouse_acceleration = 2.0f;

// ---- Tables ----

// clang-format off
const uint8_t scancode_translate_table[NUM_TRANSLATED_SCANCODES] = {
    0,   0,   0,   0,                                                  // 0..3: none
    'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm',  // 4..16
    'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z',  // 17..29
    '1', '2', '3', '4', '5', '6', '7', '8', '9', '0',                 // 30..39
    KEY_ENTER, KEY_ESCAPE, KEY_BACKSPACE, KEY_TAB, ' ',               // 40..44
    '-', '=', '[', ']', '\\',                                         // 45..49
    0,                                                                // 50: non-US hash
    ';', '\'', '`', ',', '.', '/',                                    // 51..56
    KEY_CAPSLOCK,                                                     // 57
    KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5,                           // 58..62
    KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10,                          // 63..67
    KEY_F11, KEY_F12, KEY_PRTSCR, KEY_SCRLCK, KEY_PAUSE,              // 68..72
    KEY_INS, KEY_HOME, KEY_PGUP, KEY_DEL, KEY_END, KEY_PGDN,          // 73..78
    KEY_RIGHTARROW, KEY_LEFTARROW, KEY_DOWNARROW, KEY_UPARROW,        // 79..82
    KEY_NUMLOCK,                                                      // 83
    KEYP_DIVIDE, KEYP_MULTIPLY, KEYP_MINUS, KEYP_PLUS,                // 84..87
    KEY_ENTER,                                                        // 88: keypad Enter
    KEYP_0 + 1, KEYP_0 + 2, KEYP_0 + 3, KEYP_0 + 4, KEYP_0 + 5,       // 89..93
    KEYP_0 + 6, KEYP_0 + 7, KEYP_0 + 8, KEYP_0 + 9,                   // 94..97
    KEYP_0, KEYP_PERIOD,                                              // 98, 99
    '\\',                                                             // 100: non-US backslash
    0,   0,                                                           // 101, 102
    KEY_EQUALS,                                                       // 103: keypad equals
};

// Shifted characters of the US layout, kept within the characters the
// games' fonts can show: brackets and backslash do not turn into braces or
// a bar.
const uint8_t shiftxform[128] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,
    16,  17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,
    ' ', '!', '"', '#', '$', '%', '&', '"', '(', ')', '*', '+', '<', '_', '>', '?',
    ')', '!', '@', '#', '$', '%', '^', '&', '*', '(', ':', ':', '<', '+', '>', '?',
    '@', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O',
    'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '[', '!', ']', '"', '_',
    '\'', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O',
    'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '{', '|', '}', '~', 127,
};
// clang-format on

// ---- Game hooks ----

static int NotBlocked() { return 0; }
static void NoMotion(int, int) {}
static void NoPrep() {}

static input_game_hooks_t game_hooks = {NotBlocked, NoMotion, NoPrep};

void I_RegisterInputHooks(const input_game_hooks_t *hooks)
{
    game_hooks.MouseFrameBlocked = hooks->MouseFrameBlocked ? hooks->MouseFrameBlocked : NotBlocked;
    game_hooks.AddMouseMotion = hooks->AddMouseMotion ? hooks->AddMouseMotion : NoMotion;
    game_hooks.PrepTiccmd = hooks->PrepTiccmd ? hooks->PrepTiccmd : NoPrep;
}

// ---- The event ring ----

static int EventsWaiting()
{
    return (eventhead - eventtail + MAXEVENTS) % MAXEVENTS;
}

static void Post(const event_t *ev, bool repeat)
{
    // A write into the last free slot would make head meet tail and the whole
    // ring read as empty, losing every queued event (key releases among
    // them, which would leave keys stuck down). Drop the newcomer instead.
    const int next = (eventhead + 1) % MAXEVENTS;
    if (next == eventtail)
    {
        return;
    }
    events[eventhead] = *ev;
    event_repeat[eventhead] = repeat;
    eventhead = next;
}

void I_PostEvent(const event_t *ev)
{
    Post(ev, false);
}

bool I_PopEvent(event_t *ev)
{
    while (eventtail != eventhead)
    {
        *ev = events[eventtail];
        const bool repeat = event_repeat[eventtail];
        eventtail = (eventtail + 1) % MAXEVENTS;
        if (I_NoteTakenEvent(ev, repeat))
        {
            return true;
        }
    }
    return false;
}

static void PostSimple(evtype_t type, int data1, int data2, int data3)
{
    event_t ev = {type, data1, data2, data3, 0, 0};
    I_PostEvent(&ev);
}

// ---- Keyboard ----

int TranslateKey(int scancode)
{
    switch (scancode)
    {
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
        return KEY_RCTRL;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
        return KEY_RSHIFT;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
        return KEY_RALT;
    default:
        if (scancode >= 0 && scancode < NUM_TRANSLATED_SCANCODES)
        {
            return scancode_translate_table[scancode];
        }
        return 0;
    }
}

// The character typed with this key press: the next event waiting in SDL's
// queue when that is the matching one-byte text-input event. It is only
// looked at; the pump drops it when it comes to it.
static int PeekTypedChar()
{
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) < 1 ||
        next.type != SDL_TEXTINPUT)
    {
        return 0;
    }
    const unsigned char first = static_cast<unsigned char>(next.text.text[0]);
    if (first == 0 || first >= 128 || next.text.text[1] != '\0')
    {
        return 0;
    }
    return first;
}

// ---- Held keys and buttons ----

// Key codes whose press was posted and whose release was not yet: SDL does
// not tell the game of a release that happens while another window has
// the focus, so the pump releases them itself when the focus leaves.
static bool key_held[256];
// The focus left: the held keys, mouse buttons and gamepad state still wait
// to be released (posted as room in the ring allows, before any later event).
static bool release_pending = false;

void I_ForgetHeldInput()
{
    memset(key_held, 0, sizeof(key_held));
    release_pending = false;
    I_ForgetPresses();
}

static void NoteKey(int keycode, bool down)
{
    if (keycode > 0 && keycode < 256)
    {
        key_held[keycode] = down;
    }
}

// Posts the releases of everything held, as far as the ring has room; true
// when nothing is left held.
static bool ReleaseHeld()
{
    for (int keycode = 1; keycode < 256; ++keycode)
    {
        if (!key_held[keycode])
        {
            continue;
        }
        if (EventsWaiting() >= MAXEVENTS - 1)
        {
            return false;
        }
        key_held[keycode] = false;
        PostSimple(ev_keyup, keycode, 0, 0);
    }
    if (mouse_button_state != 0)
    {
        if (EventsWaiting() >= MAXEVENTS - 1)
        {
            return false;
        }
        mouse_button_state = 0;
        PostSimple(ev_mouse, 0, 0, 0);
    }
    if (I_JoystickHeld())
    {
        if (EventsWaiting() >= MAXEVENTS - 1)
        {
            return false;
        }
        I_ReleaseJoystick();
    }
    return true;
}

static void HandleKeyDown(const SDL_KeyboardEvent *key)
{
    const SDL_Scancode scancode = key->keysym.scancode;
    const int mod = key->keysym.mod;

    if ((scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER) &&
        (mod & KMOD_ALT) != 0)
    {
        // Held keys repeat: only the press itself switches, else holding
        // Alt+Enter would flip full screen on and off.
        if (key->repeat != 0)
        {
            return;
        }
        vid_fullscreen = !vid_fullscreen;
        I_ApplyFullscreen();
        return;
    }

    const int keycode = TranslateKey(scancode);
    if (keycode == 0)
    {
        return;
    }

    int data2;
    int data3 = 0;
    if (vanilla_keyboard_mapping)
    {
        data2 = keycode;
        if (text_input_enabled)
        {
            data3 = keycode;
            if ((mod & KMOD_SHIFT) != 0 && keycode < 128)
            {
                data3 = shiftxform[keycode];
            }
        }
    }
    else
    {
        const SDL_Keycode sym = key->keysym.sym;
        data2 = sym >= 0 && sym < 128 ? sym : 0;
        if (text_input_enabled)
        {
            if (sym == SDLK_BACKSPACE)
            {
                data3 = KEY_BACKSPACE;
            }
            else if (sym == SDLK_RETURN)
            {
                data3 = KEY_ENTER;
            }
            else
            {
                data3 = PeekTypedChar();
            }
        }
    }

    NoteKey(keycode, true);
    const event_t ev = {ev_keydown, keycode, data2, data3, 0, 0};
    Post(&ev, key->repeat != 0);
}

static void HandleKeyUp(const SDL_KeyboardEvent *key)
{
    const int keycode = TranslateKey(key->keysym.scancode);
    if (keycode != 0)
    {
        NoteKey(keycode, false);
        PostSimple(ev_keyup, keycode, 0, 0);
    }
}

void I_TextInputOn()
{
    text_input_enabled = 1;
    if (!vanilla_keyboard_mapping)
    {
        SDL_StartTextInput();
    }
}

void I_TextInputOff()
{
    text_input_enabled = 0;
    if (!vanilla_keyboard_mapping)
    {
        SDL_StopTextInput();
    }
}

// ---- Window ----

// The window is in exclusive full screen now (its desktop kind stands in
// for it after the screen changed its size; see I_FullscreenFlag).
static bool InExclusiveFullscreen()
{
    return (SDL_GetWindowFlags(screen) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN;
}

// A window manager maximising a window may move it to the maximised place
// before it announces the state, so that move looks like one of a plain
// window. The place from before the latest moves is kept, and a move
// that shortly precedes the maximised state is taken back.
constexpr uint32_t MOVE_BEFORE_MAXIMISE_MS = 500;
static int place_before_move_x = 0;
static int place_before_move_y = 0;
static uint32_t place_moved_at = 0;
static bool place_move_recent = false;

static void NotePlainMove(const SDL_WindowEvent *window)
{
    if (!place_move_recent || window->timestamp - place_moved_at > MOVE_BEFORE_MAXIMISE_MS)
    {
        place_before_move_x = vid_window_position_x;
        place_before_move_y = vid_window_position_y;
    }
    place_move_recent = true;
    place_moved_at = window->timestamp;
    vid_window_position_x = window->data1;
    vid_window_position_y = window->data2;
}

static void TakeBackMaximisingMove(const SDL_WindowEvent *window)
{
    if (place_move_recent && window->timestamp - place_moved_at <= MOVE_BEFORE_MAXIMISE_MS)
    {
        vid_window_position_x = place_before_move_x;
        vid_window_position_y = place_before_move_y;
    }
    place_move_recent = false;
}

// The size likewise: a manager may resize the window to the maximised size
// before it announces the state, and announce the way back before the
// resize to the plain size. The window's state as SDL reads it at the
// size's read may then be a step ahead of the size, so the state is
// followed in the order the events come: only a resize that comes while
// the window is plain, and does not shortly precede the maximised state,
// is the plain window's size.
static int size_before_resize_w = 0;
static int size_before_resize_h = 0;
static uint32_t size_resized_at = 0;
static bool size_resize_recent = false;
static bool maximised_by_event = false;

static void NoteResize(const SDL_WindowEvent *window)
{
    need_resize = 1;
    last_resize_time = SDL_GetTicks();
    resize_by_manager = maximised_by_event || !I_WindowSizePlain();
    if (resize_by_manager)
    {
        return;
    }
    if (!size_resize_recent || window->timestamp - size_resized_at > MOVE_BEFORE_MAXIMISE_MS)
    {
        size_before_resize_w = vid_window_width;
        size_before_resize_h = vid_window_height;
    }
    size_resize_recent = true;
    size_resized_at = window->timestamp;
}

static void TakeBackMaximisingResize(const SDL_WindowEvent *window)
{
    if (size_resize_recent && window->timestamp - size_resized_at <= MOVE_BEFORE_MAXIMISE_MS)
    {
        vid_window_width = size_before_resize_w;
        vid_window_height = size_before_resize_h;
        // A read of that size still waiting is not the plain window's.
        resize_by_manager = true;
    }
    size_resize_recent = false;
}

void I_ForgetWindowEvents()
{
    place_move_recent = false;
    size_resize_recent = false;
    maximised_by_event = false;
}

static void HandleWindowEvent(const SDL_WindowEvent *window)
{
    if (screen == nullptr || window->windowID != SDL_GetWindowID(screen))
    {
        return;
    }

    switch (window->event)
    {
    case SDL_WINDOWEVENT_MOVED: {
        const int display = SDL_GetWindowDisplayIndex(screen);
        if (display >= 0)
        {
            vid_video_display = display;
        }
        // The place of a settled plain window only: a maximised one goes
        // back to that place when restored, and one on its way back from
        // full screen passes places that are not its own. The maximised
        // state is followed in the order the events come, as for the size:
        // a manager that restores one side at a time moves the window to a
        // half-maximised place before it announces the way back, while SDL
        // may already read the window as plain.
        if (I_WindowPlaceSettled() && !maximised_by_event)
        {
            NotePlainMove(window);
        }
        break;
    }

    case SDL_WINDOWEVENT_RESIZED:
        NoteResize(window);
        break;

    case SDL_WINDOWEVENT_MINIMIZED:
        screenvisible = 0;
        I_WindowGoneAway();
        break;

    case SDL_WINDOWEVENT_HIDDEN:
        I_WindowGoneAway();
        break;

    case SDL_WINDOWEVENT_MAXIMIZED:
        TakeBackMaximisingMove(window);
        TakeBackMaximisingResize(window);
        maximised_by_event = true;
        screenvisible = 1;
        break;

    case SDL_WINDOWEVENT_RESTORED:
        // Sent for the way back from a minimise or from another desktop too,
        // where the manager keeps the window maximised.
        maximised_by_event = I_WindowStillMaximised();
        screenvisible = 1;
        break;

    case SDL_WINDOWEVENT_FOCUS_GAINED:
        window_focused = 1;
        // Back from a lost focus in a window, or from a minimise or another
        // desktop in desktop full screen (see I_WindowGoneAway).
        if (vid_fullscreen && vid_fullscreen_exclusive && !InExclusiveFullscreen() &&
            (SDL_GetWindowFlags(screen) & SDL_WINDOW_MINIMIZED) == 0)
        {
            I_SetFullscreenFlags(I_FullscreenFlag());
        }
        volume_needs_update = 1;
        break;

    case SDL_WINDOWEVENT_FOCUS_LOST:
        window_focused = 0;
        release_pending = true;
        if (InExclusiveFullscreen())
        {
            I_SetFullscreenFlags(0);
        }
        volume_needs_update = 1;
        break;

    default:
        break;
    }
}

// ---- Mouse buttons and menu pointer ----

static bool MouseInUse()
{
    return usemouse && !nomouse && window_focused;
}

// The pointer's position follows every motion, whatever the menus allow:
// menu_mouse_allow decides only whether the pointer moves the highlight. A
// position kept from before a key press would let the wheel or a click act
// on a row the pointer has left.
static void HandleMenuPointer(const SDL_MouseMotionEvent *motion)
{
    if (vid_aspect_ratio_correct)
    {
        // SDL reports positions in the logical size of the picture here.
        menu_mouse_x = motion->x;
        menu_mouse_y = vid_aspect_ratio_correct == 1 ? static_cast<int>(motion->y / 1.2)
                                                     : motion->y;
    }
    else
    {
        int w = 0;
        int h = 0;
        if (renderer != nullptr && SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 &&
            h > 0)
        {
            const int x = motion->x < 0 ? 0 : motion->x > w - 1 ? w - 1 : motion->x;
            const int y = motion->y < 0 ? 0 : motion->y > h - 1 ? h - 1 : motion->y;
            menu_mouse_x = static_cast<int>(static_cast<int64_t>(x) * SCREENWIDTH / w);
            menu_mouse_y = static_cast<int>(static_cast<int64_t>(y) * SCREENHEIGHT / h);
        }
    }

    SDL_GetMouseState(&menu_mouse_x_sdl, &menu_mouse_y_sdl);
}

// Bit of an SDL mouse button: left, middle, right are bits 0, 2, 1; buttons
// 4 to 8 are bits 5 to 9; -1 for any other.
static int MouseButtonBit(int button)
{
    switch (button)
    {
    case SDL_BUTTON_LEFT:
        return MOUSE_BIT_LEFT;
    case SDL_BUTTON_MIDDLE:
        return MOUSE_BIT_MIDDLE;
    case SDL_BUTTON_RIGHT:
        return MOUSE_BIT_RIGHT;
    default:
        return button >= 4 && button <= 8 ? button + 1 : -1;
    }
}

static void HandleMouseButton(const SDL_MouseButtonEvent *button)
{
    if (!MouseInUse())
    {
        return;
    }
    const int bit = MouseButtonBit(button->button);
    if (bit < 0)
    {
        return;
    }
    if (button->type == SDL_MOUSEBUTTONDOWN)
    {
        mouse_button_state |= 1 << bit;
    }
    else
    {
        mouse_button_state &= ~(1 << bit);
    }
    SDL_mouseButton = bit;
    PostSimple(ev_mouse, mouse_button_state, 0, 0);
}

static void HandleMouseWheel(const SDL_MouseWheelEvent *wheel)
{
    if (!MouseInUse())
    {
        return;
    }
    // A wheel step is a press and a release of its own button.
    const int bit = wheel->y > 0 ? MOUSE_BIT_WHEELUP : MOUSE_BIT_WHEELDOWN;
    SDL_mouseButton = bit;
    PostSimple(ev_mouse, mouse_button_state | (1 << bit), 0, 0);
    mouse_button_state &= ~(1 << bit);
    PostSimple(ev_mouse, mouse_button_state, 0, 0);
}

// ---- Mouse acceleration ----

// Per-axis history: a ring of per-millisecond motion and its bookkeeping.
constexpr int ACCEL_SLOTS = 32;
constexpr int ACCEL_WINDOW_MS = 28;
constexpr int ACCEL_NEWEST = 32;        // index of the newest slot
constexpr int ACCEL_OLDEST_BEFORE = 33; // index just before the oldest counted slot
constexpr int ACCEL_COUNT = 34;         // milliseconds in the window
constexpr int ACCEL_SUM = 35;           // motion of the counted slots
constexpr int ACCEL_SIZE = 36;

// The latest non-zero motion (y upward), kept for the per-frame reading.
static int fastmouse_x;
static int fastmouse_y;

static int32_t mousex[ACCEL_SIZE];
static int32_t mousey[ACCEL_SIZE];
static float x_threshold = 0.0f;
static float y_threshold = 0.0f;
static bool basetime_set = false;
static int32_t basetime = 0;
static int32_t last_reading_time = 0;

// The settings as used: the ranges the options menu offers.
static int Threshold()
{
    return mouse_threshold < 0 ? 0 : mouse_threshold > 32 ? 32 : mouse_threshold;
}

static float Acceleration()
{
    if (std::isnan(mouse_acceleration))
    {
        return 2.0f;
    }
    return mouse_acceleration < 1.0f ? 1.0f : mouse_acceleration > 5.0f ? 5.0f : mouse_acceleration;
}

void I_ResetMouseAccel()
{
    for (int i = 0; i < ACCEL_SIZE; ++i)
    {
        mousex[i] = 0;
        mousey[i] = 0;
    }
    x_threshold = 0.0f;
    y_threshold = 0.0f;
    basetime_set = false;
    basetime = 0;
    last_reading_time = 0;
    fastmouse_x = 0;
    fastmouse_y = 0;
    newfastmouse = 0;
}

static void RestartWindow(int32_t *axis, int motion)
{
    axis[ACCEL_SUM] = motion;
    axis[1] = motion;
    axis[ACCEL_NEWEST] = 1;
    axis[ACCEL_OLDEST_BEFORE] = 0;
    axis[ACCEL_COUNT] = 1;
}

static void AdvanceWindow(int32_t *axis, int elapsed)
{
    for (int i = 0; i < elapsed; ++i)
    {
        axis[ACCEL_NEWEST] = (axis[ACCEL_NEWEST] + 1) % ACCEL_SLOTS;
        axis[axis[ACCEL_NEWEST]] = 0;
        if (axis[ACCEL_COUNT] < ACCEL_WINDOW_MS)
        {
            ++axis[ACCEL_COUNT];
        }
        else
        {
            axis[ACCEL_OLDEST_BEFORE] = (axis[ACCEL_OLDEST_BEFORE] + 1) % ACCEL_SLOTS;
            axis[ACCEL_SUM] = WrapSub(axis[ACCEL_SUM], axis[axis[ACCEL_OLDEST_BEFORE]]);
        }
    }
}

static void AddToWindow(int32_t *axis, int motion)
{
    axis[axis[ACCEL_NEWEST]] = WrapAdd(axis[axis[ACCEL_NEWEST]], motion);
    axis[ACCEL_SUM] = WrapAdd(axis[ACCEL_SUM], motion);
}

void UpdateMouseAccel(int x, int y)
{
    const int32_t clock = I_GetTimeMS();
    if (!basetime_set)
    {
        basetime = clock;
        basetime_set = true;
    }
    const int32_t now = WrapSub(clock, basetime);
    const int32_t elapsed = WrapSub(now, last_reading_time);
    last_reading_time = now;

    if (!vid_uncapped_fps)
    {
        mousex[ACCEL_SUM] = x;
        mousey[ACCEL_SUM] = y;
        x_threshold = static_cast<float>(Threshold());
        y_threshold = 0.0f;
        return;
    }

    // A clock that went backwards counts as a long pause.
    if (elapsed > ACCEL_WINDOW_MS || elapsed < 0)
    {
        RestartWindow(mousex, x);
        RestartWindow(mousey, y);
        x_threshold = static_cast<float>(Threshold());
        y_threshold = 0.0f;
        return;
    }

    AdvanceWindow(mousex, elapsed);
    AdvanceWindow(mousey, elapsed);
    AddToWindow(mousex, x);
    AddToWindow(mousey, y);

    // Only the share of the threshold that falls on this reading's time
    // stays unaccelerated.
    x_threshold = static_cast<float>(static_cast<double>(Threshold()) * elapsed * TICRATE / 1000.0);
    y_threshold = 0.0f;
}

double I_AccelerateMouse(int motion)
{
    const int64_t speed = std::llabs(static_cast<int64_t>(mousex[ACCEL_SUM]));
    if (Threshold() >= speed)
    {
        return motion;
    }
    const float magnitude = static_cast<float>(std::llabs(static_cast<int64_t>(motion)));
    const float accelerated = (magnitude - x_threshold) * Acceleration() + x_threshold;
    return motion < 0 ? -accelerated : accelerated;
}

double I_AccelerateMouseY(int motion)
{
    return static_cast<float>(motion);
}

// Relative motion since the last read, when the mouse is in use.
static void SdlRelativeMotion(int *x, int *y)
{
    SDL_GetRelativeMouseState(x, y);
}

static relative_mouse_source_t relative_mouse_source = SdlRelativeMotion;

void I_SetRelativeMouseSource(relative_mouse_source_t source)
{
    relative_mouse_source = source != nullptr ? source : SdlRelativeMotion;
}

// The game puts the pointer back in the window as it lets it go
// (menu_mouse_placed). X delivers that warp's motion later, after positions
// left from the grab, and SDL counts all of it as motion: taken for the
// player's, it would select the row under the place (a lower save slot) as a
// page opens. So motion counts for nothing until the player moves the
// pointer away: neither before the pointer is seen at the place (for at most
// PLACE_ARRIVAL_MS, in case the warp never comes) nor while it stays there.
constexpr uint32_t PLACE_ARRIVAL_MS = 500;

static bool PointerStillPlaced(int x, int y)
{
    pointer_place_t &place = menu_mouse_placed;
    if (!place.held)
    {
        return false;
    }
    if (SDL_GetRelativeMouseMode())
    {
        place.held = false;
        return false;
    }
    int px = 0;
    int py = 0;
    SDL_GetMouseState(&px, &py);
    const bool there = px == place.x && py == place.y;
    if (!place.arrived)
    {
        place.arrived = there || SDL_GetTicks() - place.at > PLACE_ARRIVAL_MS;
        return true;
    }
    if ((x != 0 || y != 0) && !there)
    {
        place.held = false;
        return false;
    }
    return true;
}

static bool ReadRelativeMotion(int *x, int *y)
{
    *x = 0;
    *y = 0;
    if (!MouseInUse())
    {
        return false;
    }
    relative_mouse_source(x, y);
    if (PointerStillPlaced(*x, *y))
    {
        *x = 0;
        *y = 0;
    }
    UpdateMouseAccel(*x, *y);
    return true;
}

static void KeepFastMouse(int x, int y)
{
    fastmouse_x = x;
    fastmouse_y = -y;
}

static void PostMouseMotion()
{
    int x;
    int y;
    if (ReadRelativeMotion(&x, &y) && (x != 0 || y != 0))
    {
        PostSimple(ev_mouse, mouse_button_state, x, -y);
        KeepFastMouse(x, y);
        newfastmouse = 1;
    }
}

void I_ReadMouseFrame()
{
    if (game_hooks.MouseFrameBlocked())
    {
        return;
    }
    SDL_PumpEvents();
    int x;
    int y;
    if (ReadRelativeMotion(&x, &y))
    {
        const bool moved = x != 0 || y != 0;
        if (moved)
        {
            KeepFastMouse(x, y);
        }
        // A frame right after the pump took the motion for a tic reads
        // nothing new; the pump's motion is given to it once more so the
        // view keeps turning between tics instead of stopping for a frame.
        if (moved || newfastmouse)
        {
            newfastmouse = 0;
            game_hooks.AddMouseMotion(fastmouse_x, fastmouse_y);
        }
    }
    game_hooks.PrepTiccmd();
}

// ---- The pump ----

// Most events any one SDL event posts (a wheel step posts two).
constexpr int MAX_POSTS_PER_EVENT = 2;

void I_PumpEvents()
{
    // A termination signal becomes one quit event marked as not to be
    // asked about; the game's responders quit from their usual place.
    static bool signal_posted = false;
    if (!signal_posted && I_QuitSignalled())
    {
        signal_posted = true;
        PostSimple(ev_quit, EV_QUIT_SIGNAL, 0, 0);
    }

    if (!initialized)
    {
        return;
    }

    SDL_PumpEvents();
    // SDL may have set a display mode of its own in there (leaving
    // exclusive full screen on a minimise or on another desktop): the
    // screen gets back the size the player gave it. The X server's events
    // SDL passes on were read for that as they came in.
    I_KeepScreenSize(screen);
    SDL_FlushEvent(SDL_SYSWMEVENT);

    SDL_Event sdlevent;
    for (;;)
    {
        // Events that would not fit stay in SDL's queue for the next pump,
        // so nothing is lost when far more than a ring's worth arrive at once.
        if (release_pending)
        {
            release_pending = !ReleaseHeld();
        }
        if (release_pending || MAXEVENTS - 1 - EventsWaiting() < MAX_POSTS_PER_EVENT)
        {
            return;
        }
        if (SDL_PeepEvents(&sdlevent, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) < 1)
        {
            break;
        }

        switch (sdlevent.type)
        {
        case SDL_QUIT:
            if (screensaver_mode)
            {
                I_Quit();
            }
            PostSimple(ev_quit, 0, 0, 0);
            break;

        case SDL_WINDOWEVENT:
            HandleWindowEvent(&sdlevent.window);
            break;

        case SDL_KEYDOWN:
            HandleKeyDown(&sdlevent.key);
            break;

        case SDL_KEYUP:
            HandleKeyUp(&sdlevent.key);
            break;

        case SDL_MOUSEMOTION:
            HandleMenuPointer(&sdlevent.motion);
            break;

        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            HandleMouseButton(&sdlevent.button);
            break;

        case SDL_MOUSEWHEEL:
            HandleMouseWheel(&sdlevent.wheel);
            break;

        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            I_RefreshControllerState();
            break;

        default:
            break;
        }
    }

    PostMouseMotion();
    if (gamepad_enable)
    {
        I_PollJoystick();
    }
}
