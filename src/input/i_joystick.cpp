// Gamepad and joystick input.
// Depends on: SDL2 (game controller and joystick), the timer (tic clock),
// the exit-routine list, the string helpers, the event ring, the window's
// focus.

#include "i_joystick.h"

#include <cstdio>
#include <cstring>

#include <SDL.h>

#include "i_input.h"
#include "i_system.h"
#include "i_timer.h"
#include "i_video.h"
#include "m_config.h"
#include "m_misc.h"

// ---- Globals ----

SDL_GameController *gamepad = nullptr;
// The code here opens a device only while both handles are null, so at most one of gamepad and
// joystick is set. Wherever both are tested, gamepad comes first.
SDL_Joystick *joystick = nullptr;
char controller_name[128] = "NOT CONNECTED";

// Indexed by virtual button, holding the device button behind it. A negative entry leaves that
// virtual button up. For a game controller the trigger values below may stand here too.
int joystick_physical_buttons[NUM_PHYSICAL_BUTTONS] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// First tic at which I_PollJoystick looks again for lost or new devices.
int controller_refresh_wait = 0;
// No sample is posted up to and including this tic: with 50, tic 50 is skipped and tic 51 is
// sampled.
int joywait = 0;

int gamepad_enable = 0;
int gamepad_type = 0;
// The cast only fits the literal to the variable's type; its characters must not be written
// through this pointer. StoreGuid changes the setting through M_SetStringVariable.
char *joystick_guid = const_cast<char *>("");
int joystick_index = -1;
// An axis setting is negative for none or a plain axis number. With JOY_BUTTON_AXIS the low byte
// and the next byte are two button numbers; with JOY_HAT_AXIS they are the hat number and its
// direction. The flagged forms are decoded for plain joysticks only.
int joystick_x_axis = 0;
int joystick_y_axis = 1;
int joystick_strafe_axis = -1;
int joystick_look_axis = -1;
int joystick_x_invert = 0;
int joystick_y_invert = 0;
int joystick_strafe_invert = 0;
int joystick_look_invert = 0;
// Dead zones are percentages of the axis range, clamped to 0..100 when used.
int joystick_x_dead_zone = 33;
int joystick_y_dead_zone = 33;
int joystick_strafe_dead_zone = 33;
int joystick_look_dead_zone = 33;

// ---- Constants ----

constexpr int REFRESH_INTERVAL_TICS = 105;
// Physical-button values that stand for the game controller's triggers.
constexpr int BUTTON_LEFT_TRIGGER = 21;
// Virtual buttons above the configured map stand for their own number and end at 19, so the two
// trigger values are reached only through joystick_physical_buttons.
constexpr int BUTTON_RIGHT_TRIGGER = 22;
// A trigger pulled further than this counts as a pressed button.
constexpr int TRIGGER_THRESHOLD = 3854;
// A 16-byte GUID as 32 hexadecimal digits plus the terminator.
constexpr int GUID_TEXT_SIZE = 33;

// The last joystick event posted held a button or an axis off centre.
static bool pad_held = false;

// Each exit routine is registered once, however often devices come and go.
static bool gamepad_exit_registered = false;
static bool joystick_exit_registered = false;

// ---- Helpers ----

static bool GuidSet()
{
    return joystick_guid != nullptr && joystick_guid[0] != '\0';
}

// Compares the text forms, case included. joystick_guid must not be null, so callers ask GuidSet
// first.
static bool DeviceHasGuid(int index)
{
    char text[GUID_TEXT_SIZE];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), text, sizeof(text));
    return strcmp(text, joystick_guid) == 0;
}

static void StoreGuid(SDL_JoystickGUID guid)
{
    char text[GUID_TEXT_SIZE];
    SDL_JoystickGetGUIDString(guid, text, sizeof(text));
    if (joystick_guid != nullptr && strcmp(joystick_guid, text) == 0)
    {
        return;
    }
    M_SetStringVariable(&joystick_guid, text);
}

// The stored index may come from a time when other devices were plugged in, and it starts at -1,
// so it is checked before SDL sees it.
static bool ValidIndex(int index, int count)
{
    return index >= 0 && index < count;
}

// First device with the configured GUID, or -1.
static int FindGuid(int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (DeviceHasGuid(i))
        {
            return i;
        }
    }
    return -1;
}

// SDL gives no name for some devices.
static const char *NameOrEmpty(const char *name)
{
    return name != nullptr ? name : "";
}

// Null and empty names both give the placeholder text, so controller_name is never left empty.
static void SetName(const char *name)
{
    if (name == nullptr || name[0] == '\0')
    {
        name = "NOT CONNECTED";
    }
    M_StringCopy(controller_name, name, sizeof(controller_name));
}

void I_UpdateControllerName()
{
    if (gamepad != nullptr)
    {
        SetName(SDL_GameControllerName(gamepad));
    }
    else if (joystick != nullptr)
    {
        SetName(SDL_JoystickName(joystick));
    }
    else
    {
        SetName(nullptr);
    }
}

// ---- Opening ----

// Tries a game controller; true when one is open afterwards.
static bool OpenGamepad()
{
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) < 0)
    {
        return gamepad != nullptr;
    }
    // With these events enabled, SDL's event pump also refreshes the device state. The polling
    // below relies on that, as nothing here calls SDL_JoystickUpdate.
    SDL_JoystickEventState(SDL_ENABLE);
    SDL_GameControllerEventState(SDL_ENABLE);

    const int count = SDL_NumJoysticks();
    int index = -1;
    if (GuidSet())
    {
        // Devices of the same model share a GUID, so the stored index is tried first. With two
        // equal pads and index 1 stored, a plain search would always pick 0.
        if (ValidIndex(joystick_index, count) && DeviceHasGuid(joystick_index))
        {
            index = joystick_index;
        }
        else
        {
            index = FindGuid(count);
        }
    }
    // Reached without a configured GUID or when no device carries it: the first device that SDL
    // knows as a game controller is taken.
    if (index < 0)
    {
        for (int i = 0; i < count; ++i)
        {
            if (SDL_IsGameController(i))
            {
                index = i;
                break;
            }
        }
    }
    if (index < 0)
    {
        return gamepad != nullptr;
    }

    gamepad = SDL_GameControllerOpen(index);
    if (gamepad == nullptr)
    {
        printf("I_InitGamepad: Failed to open gamepad: %s\n", SDL_GetError());
        // A device found by its GUID was not checked for a controller mapping, so the open can
        // fail for a plain joystick. False then sends I_InitJoystick on to OpenPlainJoystick.
        return false;
    }

    // Stored only after a successful open, so that a later open, such as after replugging, looks
    // for this device first.
    joystick_index = index;
    gamepad_type = SDL_GameControllerTypeForIndex(index);
    StoreGuid(SDL_JoystickGetDeviceGUID(index));
    SDL_JoystickEventState(SDL_ENABLE);
    SDL_GameControllerEventState(SDL_ENABLE);
    I_UpdateControllerName();
    printf("I_InitGamepad: %s\n", NameOrEmpty(SDL_GameControllerName(gamepad)));
    if (!gamepad_exit_registered)
    {
        I_AtExit(I_ShutdownGamepad, true);
        gamepad_exit_registered = true;
    }
    return true;
}

// The sign is tested first because a negative number has its high bits set: -1 would otherwise
// pass as having every flag.
static bool IsButtonAxis(int axis)
{
    return axis >= 0 && (axis & JOY_BUTTON_AXIS) != 0;
}

// The button flag wins when both flags are set, matching the order in GetAxisState.
static bool IsHatAxis(int axis)
{
    return axis >= 0 && (axis & JOY_BUTTON_AXIS) == 0 && (axis & JOY_HAT_AXIS) != 0;
}

// Needs an open joystick, since the limits come from the handle. Button pairs are accepted without
// comparing their numbers to the device.
static bool AxisSettingValid(int axis)
{
    if (axis < 0 || IsButtonAxis(axis))
    {
        return true;
    }
    if (IsHatAxis(axis))
    {
        return (axis & 0xff) < SDL_JoystickNumHats(joystick);
    }
    return axis < SDL_JoystickNumAxes(joystick);
}

// The handle is cleared before the name is refreshed, because I_UpdateControllerName chooses the
// name by which handle is set.
static void CloseJoystick()
{
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    I_UpdateControllerName();
}

static void OpenPlainJoystick()
{
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0)
    {
        return;
    }
    SDL_JoystickEventState(SDL_ENABLE);

    const int count = SDL_NumJoysticks();
    int index;
    // With a GUID the order is the stored index if it matches, then any match, then device 0.
    // Without one, a valid stored index is enough, and device 0 is again the last choice.
    if (GuidSet())
    {
        if (ValidIndex(joystick_index, count) && DeviceHasGuid(joystick_index))
        {
            index = joystick_index;
        }
        else if ((index = FindGuid(count)) >= 0)
        {
            printf("I_InitJoystick: Joystick moved to index %d.\n", index);
        }
        else if (count > 0)
        {
            index = 0;
        }
        else
        {
            return;
        }
    }
    else if (ValidIndex(joystick_index, count))
    {
        index = joystick_index;
    }
    else if (count > 0)
    {
        index = 0;
    }
    else
    {
        return;
    }

    joystick = SDL_JoystickOpen(index);
    if (joystick == nullptr)
    {
        printf("I_InitJoystick: Failed to open joystick #%i: %s\n", index, SDL_GetError());
        return;
    }

    // This can only be checked after opening. On failure the device is closed again, and the
    // stored index and GUID keep their values because they are set further down.
    if (!AxisSettingValid(joystick_x_axis) || !AxisSettingValid(joystick_y_axis) ||
        !AxisSettingValid(joystick_strafe_axis) || !AxisSettingValid(joystick_look_axis))
    {
        printf("I_InitJoystick: Invalid joystick axis for configured joystick "
               "(run joystick setup again)\n");
        CloseJoystick();
        return;
    }

    SDL_JoystickEventState(SDL_ENABLE);
    joystick_index = index;
    // 0 is SDL's unknown controller type; a plain joystick has no other.
    gamepad_type = 0;
    StoreGuid(SDL_JoystickGetGUID(joystick));
    I_UpdateControllerName();
    printf("I_InitJoystick: %s\n", NameOrEmpty(SDL_JoystickName(joystick)));
    if (!joystick_exit_registered)
    {
        I_AtExit(I_ShutdownJoystick, true);
        joystick_exit_registered = true;
    }
}

void I_InitJoystick()
{
    // A second open would lose the handle of the first. While gamepads are
    // off nothing is opened, so that SDL's controller subsystems (slow to
    // start) are not started: the first sample after they are switched on
    // opens the device.
    if (gamepad != nullptr || joystick != nullptr || !gamepad_enable)
    {
        return;
    }
    // A game controller is preferred because SDL maps its buttons and axes to fixed numbers,
    // whatever the model.
    if (OpenGamepad())
    {
        return;
    }
    OpenPlainJoystick();
}

// Lost devices are closed and their handles cleared first, since I_InitJoystick returns at once
// while either is set. A replacement can thus be opened in the same call.
void I_RefreshControllerState()
{
    if (gamepad != nullptr && !SDL_GameControllerGetAttached(gamepad))
    {
        SDL_GameControllerClose(gamepad);
        gamepad = nullptr;
        I_UpdateControllerName();
    }
    if (joystick != nullptr && !SDL_JoystickGetAttached(joystick))
    {
        CloseJoystick();
    }
    if (gamepad == nullptr && joystick == nullptr)
    {
        I_InitJoystick();
    }
    I_UpdateControllerName();
}

void I_ShutdownGamepad()
{
    // A pad shut down holds nothing that a later focus loss could release.
    pad_held = false;
    if (gamepad == nullptr)
    {
        return;
    }
    SDL_GameControllerClose(gamepad);
    gamepad = nullptr;
    I_UpdateControllerName();
}

// Does nothing more when no joystick is open, so it may run both during play and again as an exit
// routine.
void I_ShutdownJoystick()
{
    pad_held = false;
    if (joystick == nullptr)
    {
        return;
    }
    CloseJoystick();
}

// ---- Sampling ----

// Dead zone in SDL axis units; the setting is a percentage.
static int DeadZone(int percent)
{
    if (percent < 0)
    {
        percent = 0;
    }
    else if (percent > 100)
    {
        percent = 100;
    }
    // 33 percent gives 33 * 32768 / 100 = 10813. The product is at most 3276800, far inside an
    // int.
    return percent * 32768 / 100;
}

// Doubles the SDL range: 32767 becomes 65534, and -32768 inverted becomes 65536, which an int
// holds but a 16-bit value would not.
static int ScaleAxis(int value, int invert)
{
    return (invert ? -value : value) * 2;
}

// Values outside the zone pass unchanged instead of being rescaled from its edge: at 33 percent
// 10812 gives 0 and 10813 stays 10813. A zone of 0 lets everything through.
static int ApplyDeadZone(int value, int dead_zone)
{
    const int d = DeadZone(dead_zone);
    return -d < value && value < d ? 0 : value;
}

int GetAxisState(int axis, int invert, int dead_zone)
{
    if (axis < 0 || joystick == nullptr)
    {
        return 0;
    }

    int value;
    if (IsButtonAxis(axis))
    {
        const bool first = SDL_JoystickGetButton(joystick, axis & 0xff) != 0;
        const bool second = SDL_JoystickGetButton(joystick, (axis >> 8) & 0xff) != 0;
        // The low-byte button pushes the axis negative, the other positive; both together cancel
        // to 0. Buttons and hats are fully on or off, so they skip the dead zone.
        value = first && !second ? -32767 : second && !first ? 32767 : 0;
    }
    else if (IsHatAxis(axis))
    {
        const int hat = SDL_JoystickGetHat(joystick, axis & 0xff);
        const int direction = (axis >> 8) & 0xff;
        value = 0;
        if (direction == JOY_HAT_HORIZONTAL)
        {
            // SDL reports a diagonal as two bits at once, so each direction is tested by its bit.
            // Left and up with both settings on one hat thus move both axes.
            value = (hat & SDL_HAT_LEFT) ? -32767 : (hat & SDL_HAT_RIGHT) ? 32767 : 0;
        }
        else if (direction == JOY_HAT_VERTICAL)
        {
            value = (hat & SDL_HAT_UP) ? -32767 : (hat & SDL_HAT_DOWN) ? 32767 : 0;
        }
    }
    else
    {
        value = ApplyDeadZone(SDL_JoystickGetAxis(joystick, axis), dead_zone);
    }
    return ScaleAxis(value, invert);
}

// Device button behind virtual button i: the configured map for 0..10, the
// same number above.
static int PhysicalButton(int i)
{
    // The mapped value is not checked here; the callers reject numbers that their device cannot
    // have.
    return i < NUM_PHYSICAL_BUTTONS ? joystick_physical_buttons[i] : i;
}

static bool GamepadButtonDown(int button)
{
    // The trigger values are tested before the range check, which may reject them as lying beyond
    // SDL's button numbers.
    if (button == BUTTON_LEFT_TRIGGER)
    {
        return SDL_GameControllerGetAxis(gamepad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) >
               TRIGGER_THRESHOLD;
    }
    if (button == BUTTON_RIGHT_TRIGGER)
    {
        return SDL_GameControllerGetAxis(gamepad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) >
               TRIGGER_THRESHOLD;
    }
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX)
    {
        return false;
    }
    return SDL_GameControllerGetButton(gamepad, static_cast<SDL_GameControllerButton>(button)) != 0;
}

static int GamepadAxis(int axis, int invert, int dead_zone)
{
    if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX)
    {
        return 0;
    }
    const int value = SDL_GameControllerGetAxis(gamepad, static_cast<SDL_GameControllerAxis>(axis));
    // The dead zone is applied before doubling because it is in SDL units.
    return ScaleAxis(ApplyDeadZone(value, dead_zone), invert);
}

// Button bits are only ever added, so the caller must pass an event whose data1 is 0. Two virtual
// buttons mapped to one device button are both set.
static void PollGamepad(event_t *ev)
{
    for (int i = 0; i < NUM_VIRTUAL_BUTTONS; ++i)
    {
        if (GamepadButtonDown(PhysicalButton(i)))
        {
            ev->data1 |= 1 << i;
        }
    }
    ev->data2 = GamepadAxis(joystick_x_axis, joystick_x_invert, joystick_x_dead_zone);
    ev->data3 = GamepadAxis(joystick_y_axis, joystick_y_invert, joystick_y_dead_zone);
    ev->data4 = GamepadAxis(joystick_strafe_axis, joystick_strafe_invert,
                            joystick_strafe_dead_zone);
    ev->data5 = GamepadAxis(joystick_look_axis, joystick_look_invert, joystick_look_dead_zone);
}

// True when an axis setting uses this device button as half of a button pair.
static bool ButtonUsedByAxis(int button)
{
    const int axes[] = {joystick_x_axis, joystick_y_axis, joystick_strafe_axis,
                        joystick_look_axis};
    for (int axis : axes)
    {
        // For example, a setting whose low byte is 4 and next byte 5 claims buttons 4 and 5.
        // PollPlainJoystick leaves them out, so steering with them does not also fire a button
        // action.
        if (IsButtonAxis(axis) && (button == (axis & 0xff) || button == ((axis >> 8) & 0xff)))
        {
            return true;
        }
    }
    return false;
}

static void PollPlainJoystick(event_t *ev)
{
    for (int i = 0; i < NUM_VIRTUAL_BUTTONS; ++i)
    {
        const int button = PhysicalButton(i);
        // A negative number would make SDL read before its button array.
        if (button < 0 || ButtonUsedByAxis(button))
        {
            continue;
        }
        if (SDL_JoystickGetButton(joystick, button))
        {
            ev->data1 |= 1 << i;
        }
    }
    ev->data2 = GetAxisState(joystick_x_axis, joystick_x_invert, joystick_x_dead_zone);
    ev->data3 = GetAxisState(joystick_y_axis, joystick_y_invert, joystick_y_dead_zone);
    ev->data4 = GetAxisState(joystick_strafe_axis, joystick_strafe_invert,
                             joystick_strafe_dead_zone);
    ev->data5 = GetAxisState(joystick_look_axis, joystick_look_invert, joystick_look_dead_zone);
}

void I_PollJoystick()
{
    if (!gamepad_enable)
    {
        return;
    }

    const int tic = I_GetTime();
    // Looking for devices comes before the joywait test, so plugging in is noticed even while
    // samples are held back. A check at tic 1000 puts the next one at 1105.
    if (tic >= controller_refresh_wait)
    {
        I_RefreshControllerState();
        controller_refresh_wait = tic + REFRESH_INTERVAL_TICS;
    }

    if (tic <= joywait)
    {
        return;
    }

    event_t ev = {ev_joystick, 0, 0, 0, 0, 0};
    if (gamepad != nullptr)
    {
        PollGamepad(&ev);
    }
    else if (joystick != nullptr)
    {
        PollPlainJoystick(&ev);
    }
    else
    {
        return;
    }
    // What is pressed while another window has the focus is not meant for
    // the game: the focus loss released it, and it stays released.
    if (!window_focused)
    {
        ev = {ev_joystick, 0, 0, 0, 0, 0};
    }
    // Taken from the event after the focus test, so it matches what the game was told and not what
    // the device shows: unfocused, it is false even with a button down.
    pad_held = ev.data1 != 0 || ev.data2 != 0 || ev.data3 != 0 || ev.data4 != 0 || ev.data5 != 0;
    I_PostEvent(&ev);
}

bool I_JoystickHeld()
{
    return pad_held;
}

// An all-zero sample means every button up and every axis centred. It needs no open device, and
// clearing pad_held makes I_JoystickHeld answer false until a later sample holds something.
void I_ReleaseJoystick()
{
    const event_t ev = {ev_joystick, 0, 0, 0, 0, 0};
    pad_held = false;
    I_PostEvent(&ev);
}
