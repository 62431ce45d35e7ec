// The gamepad pages: gamepad input on or off and one button for each of
// ten controls (page 1), analog movement, sensitivities and the axis of
// each movement (page 2), axis inversion and dead zones (page 3). A
// button is bound to one control only. A capture takes only a button
// pressed after it started, so the button that chose the row is not
// bound by merely being held.
// Depends on: the menu framework, the binding pages' shared state and
// names, the controls, the gamepad module (settings, the open device and
// its name), game sound, the colour translations, the string helpers.

#include "m_bindings.h"

#include <algorithm>

#include "deh_str.h"
#include "g_controls.h"
#include "i_joystick.h"
#include "m_misc.h"
#include "sounds.h"
#include "v_trans.h"

// ---- Pages ----

static void M_MK_Gamepad_Enable(int);
// The argument depends on the kind of row: MenuKey passes the row's index to an ITEM_ACTION
// handler, but for ITEM_VALUE and ITEM_CHOICE rows it passes 0 for left and 1 for right or Enter.
static void M_Bind_Gamepad(int row);
static void M_Bind_G_Reset(int row);
static void M_MK_Gamepad_UseAnalog(int);
static void M_MK_Gamepad_TurnSensitivity(int choice);
static void M_MK_Gamepad_MoveSensitivity(int choice);
static void M_MK_Gamepad_LookSensitivity(int choice);
static void M_MK_Gamepad_AxisX(int choice);
static void M_MK_Gamepad_AxisY(int choice);
static void M_MK_Gamepad_AxisStrafe(int choice);
static void M_MK_Gamepad_AxisLook(int choice);
static void M_MK_Gamepad_InvertX(int);
static void M_MK_Gamepad_InvertY(int);
static void M_MK_Gamepad_InvertStrafe(int);
static void M_MK_Gamepad_InvertLook(int);
static void M_MK_Gamepad_DeadZoneX(int choice);
static void M_MK_Gamepad_DeadZoneY(int choice);
static void M_MK_Gamepad_DeadZoneStrafe(int choice);
static void M_MK_Gamepad_DeadZoneLook(int choice);
static void M_Draw_MK_GamepadBinds();
static void M_Draw_MK_GamepadSettings_1();
static void M_Draw_MK_GamepadSettings_2();

// Several rows share the hot key 's'. HotKey starts its search below the cursor, so repeated
// presses walk through rows 3, 5, 6 and 7 and then return to 3.
#define BIND(label, key) {ITEM_ACTION, 0, label, M_Bind_Gamepad, key}
// The cursor keys step over such a row, which leaves room for a heading drawn at its height.
#define SPACER {ITEM_SPACER, 0, "", nullptr, 0}

// A row's position here is the number that gamepadbinds holds as its item, so inserting or moving
// a row means renumbering that table and the heading heights in M_Draw_MK_GamepadBinds.
static menuitem_t MK_Menu_GamepadBinds[] = {
    {ITEM_ACTION, 0, "GAMEPAD ENABLED", M_MK_Gamepad_Enable, 'g'},
    SPACER,
    BIND("FIRE/ATTACK", 'f'),
    BIND("STRAFE ON", 's'),
    BIND("USE", 'u'),
    BIND("SPEED ON", 's'),
    BIND("STRAFE LEFT", 's'),
    BIND("STRAFE RIGHT", 's'),
    BIND("PREV WEAPON", 'p'),
    BIND("NEXT WEAPON", 'n'),
    BIND("ACTIVATE MENU", 'a'),
    BIND("TOGGLE AUTOMAP", 't'),
    SPACER,
    {ITEM_ACTION, 0, "RESET BINDINGS TO DEFAULT", M_Bind_G_Reset, 'r'},
};
#undef BIND
#undef SPACER

// Rows 1 to 3 and 4 to 7 follow the order of the PAD_ values, because the draw function works out
// the setting from the row number.
static menuitem_t MK_Menu_GamepadSettings_1[] = {
    {ITEM_CHOICE, 0, "ANALOG MOVEMENT", M_MK_Gamepad_UseAnalog, 'a'},
    {ITEM_VALUE, 0, "TURN SENSITIVITY", M_MK_Gamepad_TurnSensitivity, 't'},
    {ITEM_VALUE, 0, "MOVE SENSITIVITY", M_MK_Gamepad_MoveSensitivity, 'm'},
    {ITEM_VALUE, 0, "LOOK SENSITIVITY", M_MK_Gamepad_LookSensitivity, 'l'},
    {ITEM_VALUE, 0, "TURN AXIS", M_MK_Gamepad_AxisX, 't'},
    {ITEM_VALUE, 0, "MOVE AXIS", M_MK_Gamepad_AxisY, 'm'},
    {ITEM_VALUE, 0, "STRAFE AXIS", M_MK_Gamepad_AxisStrafe, 's'},
    {ITEM_VALUE, 0, "LOOK AXIS", M_MK_Gamepad_AxisLook, 'l'},
};

static menuitem_t MK_Menu_GamepadSettings_2[] = {
    {ITEM_CHOICE, 0, "TURN AXIS INVERT", M_MK_Gamepad_InvertX, 't'},
    {ITEM_CHOICE, 0, "MOVE AXIS INVERT", M_MK_Gamepad_InvertY, 'm'},
    {ITEM_CHOICE, 0, "STRAFE AXIS INVERT", M_MK_Gamepad_InvertStrafe, 's'},
    {ITEM_CHOICE, 0, "LOOK AXIS INVERT", M_MK_Gamepad_InvertLook, 'l'},
    {ITEM_VALUE, 0, "TURN DEAD ZONE", M_MK_Gamepad_DeadZoneX, 't'},
    {ITEM_VALUE, 0, "MOVE DEAD ZONE", M_MK_Gamepad_DeadZoneY, 'm'},
    {ITEM_VALUE, 0, "STRAFE DEAD ZONE", M_MK_Gamepad_DeadZoneStrafe, 's'},
    {ITEM_VALUE, 0, "LOOK DEAD ZONE", M_MK_Gamepad_DeadZoneLook, 'l'},
};

// The first number is the row count. Cursor movement and hot keys run up to it, so it has to equal
// the length of the table: 14 here, from the enable row 0 to the reset row 13.
menu_t MK_Def_GamepadBinds = {14, &MK_Def_Controls, MK_Menu_GamepadBinds, M_Draw_MK_GamepadBinds,
                              48, 18, 0, 1, 0, 1};
menu_t MK_Def_GamepadSettings_1 = {8, &MK_Def_Controls, MK_Menu_GamepadSettings_1,
                                   M_Draw_MK_GamepadSettings_1, 48, 18, 0, 1, 0, 1};
menu_t MK_Def_GamepadSettings_2 = {8, &MK_Def_Controls, MK_Menu_GamepadSettings_2,
                                   M_Draw_MK_GamepadSettings_2, 48, 18, 0, 1, 0, 1};

// GamepadBinds_Cur indexes this array, and each draw function stores its own index, so the order
// must agree with the 0, 1 and 2 stored there.
menu_t *const GamepadMenus[NUM_GAMEPAD_PAGES] = {&MK_Def_GamepadBinds, &MK_Def_GamepadSettings_1,
                                                 &MK_Def_GamepadSettings_2};

// The page drawn last, counted from 0. It lets M_Choose_MK_GamepadBinds reopen the group where the
// player left it.
int GamepadBinds_Cur;

// ---- Bindings ----

constexpr int NO_BUTTON = -1;

// Each entry holds the capture id, the menu row, the button variable and the button that a reset
// writes. The ids run from 2000 to 2009, so the 0 left in joyToBind after a capture matches no
// entry. No default button occurs twice, which keeps the rule of one control per button after a
// reset.
const gamepadbind_t gamepadbinds[NUM_GAMEPADBINDS] = {
    {2000, 2, &joybfire, 0},        {2001, 3, &joybstrafe, 1},
    {2002, 4, &joybuse, 2},         {2003, 5, &joybspeed, NO_BUTTON},
    {2004, 6, &joybstrafeleft, NO_BUTTON}, {2005, 7, &joybstraferight, NO_BUTTON},
    {2006, 8, &joybprevweapon, 9},  {2007, 9, &joybnextweapon, 10},
    {2008, 10, &joybmenu, 6},       {2009, 11, &joybautomap, 3},
};

// Settings with their ranges and the values the reset writes.
struct pad_setting_t
{
    // Points at the live setting, so a step, toggle or reset takes effect without a copy back.
    int *variable;
    // Both ends are inclusive. The axis settings start at -1, which page 2 draws in red.
    int low;
    int high;
    // Written without clamping, so it must itself lie within low and high.
    int reset;
};

// Indexes into pad_settings, whose entries must stand in exactly this order. The draw functions
// also add row offsets to the first value of a group, so the members of a group must stay adjacent
// and in row order.
enum : int
{
    PAD_ANALOG,
    PAD_TURN_SENS,
    PAD_MOVE_SENS,
    PAD_LOOK_SENS,
    PAD_AXIS_X,
    PAD_AXIS_Y,
    PAD_AXIS_STRAFE,
    PAD_AXIS_LOOK,
    PAD_INVERT_X,
    PAD_INVERT_Y,
    PAD_INVERT_STRAFE,
    PAD_INVERT_LOOK,
    PAD_DEAD_X,
    PAD_DEAD_Y,
    PAD_DEAD_STRAFE,
    PAD_DEAD_LOOK,
    // Gives the table its size. A new setting goes before this one and needs its own entry, or the
    // table ends in an entry with a null variable that the reset would write through.
    NUM_PAD_SETTINGS
};

// An example of reading an entry: the turn axis may be -1 to 7 and a reset sets it to 2, while a
// dead zone may be 0 to 100 and goes back to 33.
static const pad_setting_t pad_settings[NUM_PAD_SETTINGS] = {
    {&use_analog, 0, 1, 1},
    {&joystick_turn_sensitivity, 0, 20, 10},
    {&joystick_move_sensitivity, 0, 20, 10},
    {&joystick_look_sensitivity, 0, 20, 10},
    {&joystick_x_axis, -1, 7, 2},
    {&joystick_y_axis, -1, 7, 1},
    {&joystick_strafe_axis, -1, 7, 0},
    {&joystick_look_axis, -1, 7, 3},
    {&joystick_x_invert, 0, 1, 0},
    {&joystick_y_invert, 0, 1, 0},
    {&joystick_strafe_invert, 0, 1, 0},
    {&joystick_look_invert, 0, 1, 0},
    {&joystick_x_dead_zone, 0, 100, 33},
    {&joystick_y_dead_zone, 0, 100, 33},
    {&joystick_strafe_dead_zone, 0, 100, 33},
    {&joystick_look_dead_zone, 0, 100, 33},
};

// Either handle is enough. This says nothing about gamepad_enable, so callers that need a usable
// device test both.
static bool DeviceOpen()
{
    return gamepad != nullptr || joystick != nullptr;
}

// Used when a capture ends, to find the row from joyToBind. Null means that no capture target is
// set.
static const gamepadbind_t *GamepadbindById(int id)
{
    for (const gamepadbind_t &row : gamepadbinds)
    {
        if (row.id == id)
        {
            return &row;
        }
    }
    return nullptr;
}

// Null for rows 0, 1, 12 and 13 and for a cursor of -1, none of which holds a binding.
static const gamepadbind_t *GamepadbindAt(int item)
{
    for (const gamepadbind_t &row : gamepadbinds)
    {
        if (row.item == item)
        {
            return &row;
        }
    }
    return nullptr;
}

// ---- Handlers ----

void M_Choose_MK_GamepadBinds(int)
{
    // A value other than 1 or 2 opens the bindings page, so the index stays inside the array.
    M_SetupNextMenu(GamepadMenus[GamepadBinds_Cur == 1 || GamepadBinds_Cur == 2 ? GamepadBinds_Cur
                                                                                   : 0]);
}

static void M_MK_Gamepad_Enable(int)
{
    // Flips between 0 and 1. The reset does not touch this switch.
    gamepad_enable ^= 1;
}

static void M_Bind_Gamepad(int row)
{
    const gamepadbind_t *bind = GamepadbindAt(row);
    // Without an open, enabled device no button press could end the capture, so it does not start.
    if (bind != nullptr && gamepad_enable && DeviceOpen())
    {
        // From here GamepadKey handles gamepad events as a capture until a new press arrives, and
        // joyToBind tells M_CaptureGamepadButton which control receives it.
        GamepadIsBinding = 1;
        joyToBind = bind->id;
    }
}

// Value rows step by one and stop at their ends.
static void Step(int setting, int choice)
{
    const pad_setting_t &s = pad_settings[setting];
    const int old = *s.variable;
    // A choice of -1 asks for no step, yet the clamp still applies: a stored dead zone of 150
    // comes back as 100. At a sensitivity of 20, a choice of 1 wants 21 and stays at 20.
    const int wanted = choice == -1 ? old : choice == 0 ? old - 1 : old + 1;
    *s.variable = std::clamp(wanted, s.low, s.high);
    // The sound marks a real change, so pushing against an end is silent here.
    if (*s.variable != old)
    {
        M_StartSound(sfx_stnmov);
    }
}

// Only for settings that hold 0 or 1. It ignores direction, so left and right both flip the value,
// and nothing is clamped: a 2 would become 3.
static void Toggle(int setting)
{
    *pad_settings[setting].variable ^= 1;
}

static void M_MK_Gamepad_UseAnalog(int)
{
    Toggle(PAD_ANALOG);
}

static void M_MK_Gamepad_TurnSensitivity(int choice)
{
    Step(PAD_TURN_SENS, choice);
}

static void M_MK_Gamepad_MoveSensitivity(int choice)
{
    Step(PAD_MOVE_SENS, choice);
}

static void M_MK_Gamepad_LookSensitivity(int choice)
{
    Step(PAD_LOOK_SENS, choice);
}

static void M_MK_Gamepad_AxisX(int choice)
{
    Step(PAD_AXIS_X, choice);
}

static void M_MK_Gamepad_AxisY(int choice)
{
    Step(PAD_AXIS_Y, choice);
}

static void M_MK_Gamepad_AxisStrafe(int choice)
{
    Step(PAD_AXIS_STRAFE, choice);
}

static void M_MK_Gamepad_AxisLook(int choice)
{
    Step(PAD_AXIS_LOOK, choice);
}

static void M_MK_Gamepad_InvertX(int)
{
    Toggle(PAD_INVERT_X);
}

static void M_MK_Gamepad_InvertY(int)
{
    Toggle(PAD_INVERT_Y);
}

static void M_MK_Gamepad_InvertStrafe(int)
{
    Toggle(PAD_INVERT_STRAFE);
}

static void M_MK_Gamepad_InvertLook(int)
{
    Toggle(PAD_INVERT_LOOK);
}

static void M_MK_Gamepad_DeadZoneX(int choice)
{
    Step(PAD_DEAD_X, choice);
}

static void M_MK_Gamepad_DeadZoneY(int choice)
{
    Step(PAD_DEAD_Y, choice);
}

static void M_MK_Gamepad_DeadZoneStrafe(int choice)
{
    Step(PAD_DEAD_STRAFE, choice);
}

static void M_MK_Gamepad_DeadZoneLook(int choice)
{
    Step(PAD_DEAD_LOOK, choice);
}

static void M_Bind_G_ResetResponse(int key)
{
    // The message box hands over whichever key closed it, so declining also arrives here and must
    // change nothing.
    if (key != key_menu_confirm)
    {
        return;
    }
    // Bindings and the settings of pages 2 and 3 are reset together, although the prompt is opened
    // from page 1.
    for (const gamepadbind_t &row : gamepadbinds)
    {
        *row.button = row.default_button;
    }
    for (const pad_setting_t &s : pad_settings)
    {
        *s.variable = s.reset;
    }
}

static void M_Bind_G_Reset(int)
{
    // Static because the box is drawn and answered after this function has returned, so the text
    // must outlive the call.
    static char prompt[80];
    M_snprintf(prompt, sizeof(prompt), "%s\n\n%s",
               DEH_String("RESET GAMEPAD BINDINGS TO DEFAULT VALUES?"), DEH_String("press y or n."));
    M_StartMessage(prompt, M_Bind_G_ResetResponse, 1);
    messageFillBG = 1;
}

// ---- Capture ----

void M_CaptureGamepadButton(int button)
{
    // Looked up before joyToBind is cleared below, since the id would be lost afterwards.
    const gamepadbind_t *bind = GamepadbindById(joyToBind);
    // The capture ends whatever follows, even when no row matches, so the menu cannot stay stuck
    // waiting for a button.
    GamepadIsBinding = 0;
    joyToBind = 0;
    if (bind == nullptr)
    {
        return;
    }
    // Pressing the button a control already has unbinds it, so the same press toggles the binding
    // off.
    if (button == *bind->button)
    {
        *bind->button = NO_BUTTON;
        return;
    }
    // Other holders are cleared before the new button is stored; the other way round the loop
    // would wipe the new binding too. With FIRE on 0 and USE on 2, capturing 2 for FIRE leaves USE
    // at -1 and FIRE at 2.
    for (const gamepadbind_t &row : gamepadbinds)
    {
        if (*row.button == button)
        {
            *row.button = NO_BUTTON;
        }
    }
    *bind->button = button;
}

// The result tells whether this page owns the key, not whether a binding was removed: on page 1 it
// is true even for a row without a button.
bool M_ClearGamepadRow()
{
    if (currentMenu != &MK_Def_GamepadBinds)
    {
        return false;
    }
    const gamepadbind_t *bind = GamepadbindAt(itemOn);
    if (bind != nullptr && gamepad_enable && DeviceOpen())
    {
        *bind->button = NO_BUTTON;
    }
    return true;
}

// ---- Drawing ----

static void DrawValue(int row, const char *text, int base, int glow)
{
    // Subtracting the text width lines up the right edges at x 272. The opacity comes from the
    // row's own fade value, so row must be a valid index of the current menu.
    M_WriteTextGlow(272 - M_StringWidth(text), 18 + SMALL_PITCH * row, text, V_Cr(base), V_Cr(glow),
                    M_FadeOpacity(currentMenu->menuitems[row].fade));
}

static void DrawOnOff(int row, int value)
{
    if (value != 0)
    {
        DrawValue(row, "ON", CR_GREEN, CR_GREEN_BRIGHT);
    }
    else
    {
        DrawValue(row, "OFF", CR_RED, CR_RED_BRIGHT);
    }
}

static void DrawNumber(int row, int value)
{
    char text[16];
    M_snprintf(text, sizeof(text), "%d", value);
    DrawValue(row, text, CR_GREEN, CR_GREEN_BRIGHT);
}

// Text and colour are chosen separately. The question mark comes first, so an unbound row shows it
// during a capture instead of the dashes.
static void DrawBindGamepad(int row, int y, int button)
{
    char text[16];
    int base = CR_GREEN;
    int glow = CR_GREEN_BRIGHT;
    if (row == itemOn && (KbdIsBinding || MouseIsBinding || GamepadIsBinding))
    {
        M_StringCopy(text, "?", sizeof(text));
    }
    else if (button == NO_BUTTON)
    {
        M_StringCopy(text, "---", sizeof(text));
    }
    else
    {
        M_StringCopy(text, M_MakeBindName(row, button, BIND_GAMEPAD), sizeof(text));
    }
    // Yellow is kept for a gamepad capture; the question mark alone also appears for a keyboard or
    // mouse capture.
    if (row == itemOn && GamepadIsBinding)
    {
        base = CR_YELLOW;
        glow = CR_YELLOW_BRIGHT;
    }
    else if (button == NO_BUTTON)
    {
        base = CR_RED;
        glow = CR_RED_BRIGHT;
    }
    M_WriteTextGlow(272 - M_StringWidth(text), y, text, V_Cr(base), V_Cr(glow),
                    M_FadeOpacity(currentMenu->menuitems[row].fade));
}

// The controller block and the page lines under every gamepad page.
static void DrawCommon(int page, const char *help)
{
    M_WriteTextCentered(148, "DETECTED CONTROLLER:", V_Cr(CR_YELLOW));
    if (!gamepad_enable)
    {
        M_WriteTextCentered(157, "GAMEPAD DISABLED", V_Cr(CR_DARKRED));
    }
    else
    {
        // The name is drawn either way, and its colour tells whether a device is open.
        M_WriteTextCentered(157, controller_name, V_Cr(DeviceOpen() ? CR_GREEN : CR_DARKRED));
    }
    char text[16];
    // Here page counts from 1, unlike GamepadBinds_Cur, and the total of 3 is part of the text.
    M_snprintf(text, sizeof(text), "PAGE %d/3", page);
    M_DrawBindFooter(help, 171, text);
}

static void M_Draw_MK_GamepadBinds()
{
    GamepadBinds_Cur = 0;
    M_DrawFlatBackground();
    M_WriteTextCentered(9, "ENABLE GAMEPAD", V_Cr(CR_YELLOW));
    DrawOnOff(0, gamepad_enable);
    // At a pitch of 9 the heights 27 and 126 fall on rows 1 and 12, the two spacers.
    M_WriteTextCentered(27, "GAMEPAD BINDINGS", V_Cr(CR_YELLOW));
    for (const gamepadbind_t &row : gamepadbinds)
    {
        DrawBindGamepad(row.item, 18 + SMALL_PITCH * row.item, *row.button);
    }
    M_WriteTextCentered(126, "RESET", V_Cr(CR_YELLOW));
    DrawCommon(1, "PRESS ENTER TO BIND, DEL TO CLEAR");
}

static void M_Draw_MK_GamepadSettings_1()
{
    GamepadBinds_Cur = 1;
    M_DrawFlatBackground();
    M_WriteTextCentered(9, "GAMEPAD SETTINGS", V_Cr(CR_YELLOW));
    DrawOnOff(0, use_analog);
    for (int row = 1; row <= 3; ++row)
    {
        // Row 1 gives PAD_TURN_SENS and row 3 gives PAD_TURN_SENS + 2, which is PAD_LOOK_SENS.
        DrawNumber(row, *pad_settings[PAD_TURN_SENS + row - 1].variable);
    }
    for (int row = 4; row <= 7; ++row)
    {
        const int axis = *pad_settings[PAD_AXIS_X + row - 4].variable;
        const char *name = M_GamepadAxisName(axis);
        // The name for -1 is drawn without a null test, so M_GamepadAxisName has to supply one.
        // For other axes a null name falls back to the number.
        if (axis == -1)
        {
            DrawValue(row, name, CR_RED, CR_RED_BRIGHT);
        }
        else if (name != nullptr)
        {
            DrawValue(row, name, CR_GREEN, CR_GREEN_BRIGHT);
        }
        else
        {
            DrawNumber(row, axis);
        }
    }
    DrawCommon(2, "PRESS ENTER/LEFT/RIGHT TO CHANGE");
}

static void M_Draw_MK_GamepadSettings_2()
{
    GamepadBinds_Cur = 2;
    M_DrawFlatBackground();
    M_WriteTextCentered(9, "GAMEPAD SETTINGS", V_Cr(CR_YELLOW));
    for (int row = 0; row <= 3; ++row)
    {
        DrawOnOff(row, *pad_settings[PAD_INVERT_X + row].variable);
    }
    for (int row = 4; row <= 7; ++row)
    {
        // Row 4 gives PAD_DEAD_X and row 7 gives PAD_DEAD_LOOK, three entries further on.
        DrawNumber(row, *pad_settings[PAD_DEAD_X + row - 4].variable);
    }
    DrawCommon(3, "PRESS ENTER/LEFT/RIGHT TO CHANGE");
}
