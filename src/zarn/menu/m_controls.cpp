// The controls options page: the way to the keyboard, mouse and gamepad
// binding pages, and the mouse settings (sensitivities, acceleration and
// its threshold, mouse look, vertical movement, inverted vertical axis,
// double click as use). The values change in place; the tic builder and
// the input layer read them. Turning mouse look off levels the view and
// moves the sky back to its place for a view that cannot tilt.
// Depends on: the options pages' shared rules and services, the binding
// pages, the controls' settings, the input layer's acceleration settings,
// the console player.

#include "m_options.h"

#include <cstdio>

#include "g_controls.h"
#include "g_game.h"
#include "i_input.h"
#include "m_bindings.h"
#include "p_local.h"
#include "sounds.h"

static void M_MK_Controls_Sensivity(int choice);
static void M_MK_Controls_Sensivity_y(int choice);
static void M_MK_Controls_Acceleration(int choice);
static void M_MK_Controls_Threshold(int choice);
static void M_MK_Controls_MLook(int choice);
static void M_MK_Controls_NoVert(int choice);
static void M_MK_Controls_InvertY(int choice);
static void M_MK_Controls_DblClck(int choice);
static void M_Draw_MK_Controls();

enum
{
    ROW_SENSITIVITY = 4,
    ROW_SENSITIVITY_Y = 7,
};

// The highest sensitivity the keys reach; the thermometers show 0..14.
constexpr int MAX_SENSITIVITY = 255;

static menuitem_t MK_Menu_Controls[] = {
    {ITEM_ACTION, 0, "KEYBOARD BINDINGS", M_Choose_MK_Keybinds, 'k'},
    {ITEM_ACTION, 0, "MOUSE BINDINGS", M_Choose_MK_MouseBinds, 'm'},
    {ITEM_ACTION, 0, "GAMEPAD SETTINGS", M_Choose_MK_GamepadBinds, 'g'},
    {ITEM_SPACER, 0, "", nullptr, 0},
    {ITEM_SLIDER, 0, "HORIZONTAL SENSITIVITY", M_MK_Controls_Sensivity, 'h'},
    {ITEM_SPACER, 0, "", nullptr, 0},
    {ITEM_SPACER, 0, "", nullptr, 0},
    {ITEM_SLIDER, 0, "VERTICAL SENSITIVITY", M_MK_Controls_Sensivity_y, 'v'},
    {ITEM_SPACER, 0, "", nullptr, 0},
    {ITEM_SPACER, 0, "", nullptr, 0},
    {ITEM_VALUE, 0, "ACCELERATION", M_MK_Controls_Acceleration, 'a'},
    {ITEM_VALUE, 0, "ACCELERATION THRESHOLD", M_MK_Controls_Threshold, 'a'},
    {ITEM_CHOICE, 0, "MOUSE LOOK", M_MK_Controls_MLook, 'm'},
    {ITEM_CHOICE, 0, "VERTICAL MOUSE MOVEMENT", M_MK_Controls_NoVert, 'v'},
    {ITEM_CHOICE, 0, "INVERT VERTICAL AXIS", M_MK_Controls_InvertY, 'v'},
    {ITEM_CHOICE, 0, "DOUBLE CLICK ACTS AS \"USE\"", M_MK_Controls_DblClck, 'd'},
};

menu_t MK_Def_Controls = {16, &MK_Def_Main, MK_Menu_Controls, M_Draw_MK_Controls, 48, 18, 0, 1, 0, 0};

void M_Choose_MK_Controls(int)
{
    M_SetupNextMenu(&MK_Def_Controls);
}

// ---- Handlers ----

static void M_MK_Controls_Sensivity(int choice)
{
    M_MK_Store(&mouseSensitivity, M_StepClamp(mouseSensitivity, choice, 0, MAX_SENSITIVITY));
}

static void M_MK_Controls_Sensivity_y(int choice)
{
    M_MK_Store(&mouse_sensitivity_y,
               M_StepClamp(mouse_sensitivity_y, choice, 0, MAX_SENSITIVITY));
}

static void M_MK_Controls_Threshold(int choice)
{
    M_MK_Store(&mouse_threshold, M_StepClamp(mouse_threshold, choice, 0, 32));
}

static void M_MK_Controls_Acceleration(int choice)
{
    const float value = M_StepFloat(mouse_acceleration, choice, 0.1f, 1.0f, 5.0f);
    if (value != mouse_acceleration)
    {
        M_StartSound(sfx_stnmov);
    }
    mouse_acceleration = value;
}

static void M_MK_Controls_MLook(int)
{
    const int was_on = mouse_look;
    mouse_look ^= 1;
    if (was_on)
    {
        players[consoleplayer].look_dir = 0;
    }
    mk_services.SetSkyCenter();
}

static void M_MK_Controls_NoVert(int)
{
    mouse_novert ^= 1;
}

static void M_MK_Controls_InvertY(int)
{
    mouse_y_invert ^= 1;
}

static void M_MK_Controls_DblClck(int)
{
    mouse_dclick_use ^= 1;
}

// ---- Drawing ----

static void DrawSensitivity(int row, int y, int *value)
{
    M_DrawThermo(46, y, 15, *value, row);
    M_MK_HandleSliderMouseControl(46, y, 15, value, 0, 14);
    char text[16];
    snprintf(text, sizeof(text), "%d", *value);
    const mk_colours_t colours = *value >= MAX_SENSITIVITY ? MK_YELLOW
                                 : *value >= 15            ? MK_GREEN
                                                           : MK_PLAIN;
    M_MK_DrawGlow(184, y + 3, row, text, colours);
}

static void DrawOnOff(int row, bool on)
{
    M_MK_DrawValue(row, on ? "ON" : "OFF", on ? MK_GREEN : MK_RED);
}

static void M_Draw_MK_Controls()
{
    M_MK_DrawTitle(9, "CONTROLS CONFIGURATION");
    M_MK_DrawTitle(45, "MOUSE CONFIGURATION");

    DrawSensitivity(ROW_SENSITIVITY, 63, &mouseSensitivity);
    DrawSensitivity(ROW_SENSITIVITY_Y, 90, &mouse_sensitivity_y);

    char text[16];
    snprintf(text, sizeof(text), "%.1f", static_cast<double>(mouse_acceleration));
    const mk_colours_t acceleration = mouse_acceleration == 2.0f   ? MK_PLAIN
                                      : mouse_acceleration == 1.0f ? MK_DARKRED
                                      : mouse_acceleration < 2.0f  ? MK_YELLOW
                                                                   : MK_GREEN;
    M_MK_DrawValue(10, text, acceleration);

    snprintf(text, sizeof(text), "%d", mouse_threshold);
    const mk_colours_t threshold = mouse_threshold == 10  ? MK_PLAIN
                                   : mouse_threshold == 0 ? MK_DARKRED
                                   : mouse_threshold < 10 ? MK_YELLOW
                                                          : MK_GREEN;
    M_MK_DrawValue(11, text, threshold);

    DrawOnOff(12, mouse_look == 1);
    DrawOnOff(13, mouse_novert == 0);
    DrawOnOff(14, mouse_y_invert == 1);
    DrawOnOff(15, mouse_dclick_use == 1);
}
