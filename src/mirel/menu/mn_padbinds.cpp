// The mouse and gamepad binding pages and the gamepad settings: a ring of
// three mouse pages (up to two buttons per action), and the gamepad ring
// of two binding pages (one button per action, the gamepad switch) and two
// settings pages (analog movement, sensitivities, axes, inversion, dead
// zones). Captures run in the menu responder; each kind has its reset.
// Depends on: the option pages' shared rules, the control variables, the
// gamepad module.

#include <algorithm>

#include "g_controls.h"
#include "i_joystick.h"
#include "m_misc.h"
#include "mn_options.h"
#include "v_trans.h"

// Turns rows of the mouse and gamepad pages into button captures and setting changes, and supplies
// the texts those rows show. A binding row carries an id; choosing it stores that id and raises a
// capturing flag, and the id leads to an entry in one of two tables that point at the control
// variables. MN_InitBindTables has to publish those tables before they are used from outside.
// While drawing, MN_ShownPad searches the same tables by page and row, so table and menu must
// agree. Drawing a page also records it as the one its ring reopens on.
static void M_Bind_M(int id)
{
    MouseIsBinding = 1;
    btnToBind = id;
}

// Needs both the switch and a device; either of the two handles is enough, so a controller opened
// only as a plain joystick counts too.
static bool PadOpen()
{
    return gamepad_enable && (gamepad != nullptr || joystick != nullptr);
}

// Without an open device the row does nothing, since a capture would wait for a button that cannot
// arrive. The mouse version has no such test.
static void M_Bind_G(int id)
{
    if (PadOpen())
    {
        GamepadIsBinding = 1;
        joyToBind = id;
    }
}

// Clears nothing by itself: it raises question 8, while the gamepad reset raises question 11, so
// the two kinds of binding are reset separately.
static void M_Bind_M_Reset(int)
{
    MN_Ask(8, false);
}

static void M_Bind_G_Reset(int)
{
    MN_Ask(11, false);
}

// Flips between 0 and 1 and ignores the direction, so left and right would have the same effect.
// The change shows at once in the row text and in the controller lines.
static void M_MK_Gamepad_Enable(int)
{
    gamepad_enable ^= 1;
}

// Each entry ties an id to a page, a row on that page and the two variables holding its buttons.
// Ids run from 1000, 1100 and 1200 for pages 22, 23 and 24, with rows restarting at 0: id 1103 is
// row 3 of page 23. The 11, 14 and 5 entries add up to NUM_MOUSEBINDS; with fewer, the rest of the
// array would be zeroed entries with null pointers.
static mousebind_t mouse_rows[NUM_MOUSEBINDS] = {
    {1000, 22, 0, &mousebfire, &mousebfire2, 0, -1},
    {1001, 22, 1, &mousebforward, &mousebforward2, 2, -1},
    {1002, 22, 2, &mousebbackward, &mousebbackward2, -1, -1},
    {1003, 22, 3, &mousebuse, &mousebuse2, -1, -1},
    {1004, 22, 4, &mousebjump, &mousebjump2, -1, -1},
    {1005, 22, 5, &mousebspeed, &mousebspeed2, -1, -1},
    {1006, 22, 6, &mousebstrafe, &mousebstrafe2, 1, -1},
    {1007, 22, 7, &mousebstrafeleft, &mousebstrafeleft2, -1, -1},
    {1008, 22, 8, &mousebstraferight, &mousebstraferight2, -1, -1},
    {1009, 22, 9, &mousebprevweapon, &mousebprevweapon2, 4, -1},
    {1010, 22, 10, &mousebnextweapon, &mousebnextweapon2, 3, -1},
    {1100, 23, 0, &mousebinvleft, &mousebinvleft2, -1, -1},
    {1101, 23, 1, &mousebinvright, &mousebinvright2, -1, -1},
    {1102, 23, 2, &mousebuseartifact, &mousebuseartifact2, -1, -1},
    {1103, 23, 3, &mouseb_arti[ARTIKEY_HEALTH], &mouseb_arti2[ARTIKEY_HEALTH], -1, -1},
    {1104, 23, 4, &mouseb_arti[ARTIKEY_URN], &mouseb_arti2[ARTIKEY_URN], -1, -1},
    {1105, 23, 5, &mouseb_arti[ARTIKEY_POISONBAG], &mouseb_arti2[ARTIKEY_POISONBAG], -1, -1},
    {1106, 23, 6, &mouseb_arti[ARTIKEY_BLASTRADIUS], &mouseb_arti2[ARTIKEY_BLASTRADIUS], -1, -1},
    {1107, 23, 7, &mouseb_arti[ARTIKEY_INVULNERABILITY], &mouseb_arti2[ARTIKEY_INVULNERABILITY], -1, -1},
    {1108, 23, 8, &mouseb_arti[ARTIKEY_EGG], &mouseb_arti2[ARTIKEY_EGG], -1, -1},
    {1109, 23, 9, &mouseb_arti[ARTIKEY_TELEPORT], &mouseb_arti2[ARTIKEY_TELEPORT], -1, -1},
    {1110, 23, 10, &mouseb_arti[ARTIKEY_TELEPORTOTHER], &mouseb_arti2[ARTIKEY_TELEPORTOTHER], -1, -1},
    {1111, 23, 11, &mouseb_arti[ARTIKEY_WINGS], &mouseb_arti2[ARTIKEY_WINGS], -1, -1},
    {1112, 23, 12, &mouseb_arti[ARTIKEY_SERVANT], &mouseb_arti2[ARTIKEY_SERVANT], -1, -1},
    {1113, 23, 13, &mouseb_arti[ARTIKEY_BRACERS], &mouseb_arti2[ARTIKEY_BRACERS], -1, -1},
    {1200, 24, 0, &mouseb_arti[ARTIKEY_BOOTS], &mouseb_arti2[ARTIKEY_BOOTS], -1, -1},
    {1201, 24, 1, &mouseb_arti[ARTIKEY_TORCH], &mouseb_arti2[ARTIKEY_TORCH], -1, -1},
    {1202, 24, 2, &mouseb_arti[ARTIKEY_KRATER], &mouseb_arti2[ARTIKEY_KRATER], -1, -1},
    {1203, 24, 3, &mouseb_arti[ARTIKEY_INCANT], &mouseb_arti2[ARTIKEY_INCANT], -1, -1},
    {1204, 24, 4, &mouseb_arti[ARTIKEY_ALL], &mouseb_arti2[ARTIKEY_ALL], -1, -1},
};
// Rows on page 25 start at 2 because the gamepad switch and a heading occupy rows 0 and 1; page 26
// starts at 0. Ids run on across both pages, so id 2011 is the first row of page 26. The 11 and 6
// entries make up NUM_GAMEPADBINDS.
static gamepadbind_t pad_rows[NUM_GAMEPADBINDS] = {
    {2000, 25, 2, &joybfire, 0},
    {2001, 25, 3, &joybstrafe, 1},
    {2002, 25, 4, &joybuse, 2},
    {2003, 25, 5, &joybspeed, -1},
    {2004, 25, 6, &joybjump, 8},
    {2005, 25, 7, &joybstrafeleft, -1},
    {2006, 25, 8, &joybstraferight, -1},
    {2007, 25, 9, &joybprevweapon, 9},
    {2008, 25, 10, &joybnextweapon, 10},
    {2009, 25, 11, &joybmenu, 6},
    {2010, 25, 12, &joybautomap, 3},
    {2011, 26, 0, &joybinvleft, -1},
    {2012, 26, 1, &joybinvright, -1},
    {2013, 26, 2, &joybuseartifact, -1},
    {2014, 26, 3, &joybflyup, -1},
    {2015, 26, 4, &joybflydown, -1},
    {2016, 26, 5, &joybflycenter, -1},
};
// The number after M_Bind_M is the id passed to it. It has to be the id of the mouse_rows entry
// with the same page and row, or the row would show one binding and capture another.
static menuitem_t MK_Menu_MouseBinds1[] = {
    {MIK_ACTION, "FIRE/ATTACK", M_Bind_M, 1000, MENU_NONE, 0},
    {MIK_ACTION, "MOVE FORWARD", M_Bind_M, 1001, MENU_NONE, 0},
    {MIK_ACTION, "MOVE BACKWARD", M_Bind_M, 1002, MENU_NONE, 0},
    {MIK_ACTION, "USE", M_Bind_M, 1003, MENU_NONE, 0},
    {MIK_ACTION, "JUMP", M_Bind_M, 1004, MENU_NONE, 0},
    {MIK_ACTION, "SPEED ON", M_Bind_M, 1005, MENU_NONE, 0},
    {MIK_ACTION, "STRAFE ON", M_Bind_M, 1006, MENU_NONE, 0},
    {MIK_ACTION, "STRAFE LEFT", M_Bind_M, 1007, MENU_NONE, 0},
    {MIK_ACTION, "STRAFE RIGHT", M_Bind_M, 1008, MENU_NONE, 0},
    {MIK_ACTION, "PREV WEAPON", M_Bind_M, 1009, MENU_NONE, 0},
    {MIK_ACTION, "NEXT WEAPON", M_Bind_M, 1010, MENU_NONE, 0},
};
// Moving a row here means changing its item number in mouse_rows as well, as the text is looked up
// by position and the capture by id.
static menuitem_t MK_Menu_MouseBinds2[] = {
    {MIK_ACTION, "INVENTORY LEFT", M_Bind_M, 1100, MENU_NONE, 0},
    {MIK_ACTION, "INVENTORY RIGHT", M_Bind_M, 1101, MENU_NONE, 0},
    {MIK_ACTION, "USE ARTIFACT", M_Bind_M, 1102, MENU_NONE, 0},
    {MIK_ACTION, "QUARTZ FLASK", M_Bind_M, 1103, MENU_NONE, 0},
    {MIK_ACTION, "MYSTIC URN", M_Bind_M, 1104, MENU_NONE, 0},
    {MIK_ACTION, "FLECHETTE", M_Bind_M, 1105, MENU_NONE, 0},
    {MIK_ACTION, "DISK OF REPULSTION", M_Bind_M, 1106, MENU_NONE, 0},
    {MIK_ACTION, "ICON OF THE DEFENDER", M_Bind_M, 1107, MENU_NONE, 0},
    {MIK_ACTION, "PORKALATOR", M_Bind_M, 1108, MENU_NONE, 0},
    {MIK_ACTION, "CHAOS DEVICE", M_Bind_M, 1109, MENU_NONE, 0},
    {MIK_ACTION, "BANISHMENT DEVICE", M_Bind_M, 1110, MENU_NONE, 0},
    {MIK_ACTION, "WINGS OF WRATH", M_Bind_M, 1111, MENU_NONE, 0},
    {MIK_ACTION, "DARK SERVANT", M_Bind_M, 1112, MENU_NONE, 0},
    {MIK_ACTION, "DRAGONSKIN BRACERS", M_Bind_M, 1113, MENU_NONE, 0},
};
// The heading and the reset row, 5 and 6, have no entry in mouse_rows, so MN_ShownPad finds no
// value for them.
static menuitem_t MK_Menu_MouseBinds3[] = {
    {MIK_ACTION, "BOOTS OF SPEED", M_Bind_M, 1200, MENU_NONE, 0},
    {MIK_ACTION, "TORCH", M_Bind_M, 1201, MENU_NONE, 0},
    {MIK_ACTION, "KRATER OF MIGHT", M_Bind_M, 1202, MENU_NONE, 0},
    {MIK_ACTION, "MYSTIC AMBIT INCANT", M_Bind_M, 1203, MENU_NONE, 0},
    {MIK_ACTION, "ONE OF EACH", M_Bind_M, 1204, MENU_NONE, 0},
    {MIK_SPACER, "RESET", nullptr, 0, MENU_NONE, 0},
    {MIK_ACTION, "RESET BINDINGS TO DEFAULT", M_Bind_M_Reset, 0, MENU_NONE, 0},
};
// The switch comes first and stays usable without a device, while the binding rows below it answer
// only when one is open.
static menuitem_t MK_Menu_GamepadBinds[] = {
    {MIK_ACTION, "GAMEPAD ENABLED", M_MK_Gamepad_Enable, 0, MENU_NONE, 0},
    {MIK_SPACER, "GAMEPAD BINDINGS", nullptr, 0, MENU_NONE, 0},
    {MIK_ACTION, "FIRE/ATTACK", M_Bind_G, 2000, MENU_NONE, 0},
    {MIK_ACTION, "STRAFE ON", M_Bind_G, 2001, MENU_NONE, 0},
    {MIK_ACTION, "USE", M_Bind_G, 2002, MENU_NONE, 0},
    {MIK_ACTION, "SPEED ON", M_Bind_G, 2003, MENU_NONE, 0},
    {MIK_ACTION, "JUMP", M_Bind_G, 2004, MENU_NONE, 0},
    {MIK_ACTION, "STRAFE LEFT", M_Bind_G, 2005, MENU_NONE, 0},
    {MIK_ACTION, "STRAFE RIGHT", M_Bind_G, 2006, MENU_NONE, 0},
    {MIK_ACTION, "PREV WEAPON", M_Bind_G, 2007, MENU_NONE, 0},
    {MIK_ACTION, "NEXT WEAPON", M_Bind_G, 2008, MENU_NONE, 0},
    {MIK_ACTION, "ACTIVATE MENU", M_Bind_G, 2009, MENU_NONE, 0},
    {MIK_ACTION, "TOGGLE AUTOMAP", M_Bind_G, 2010, MENU_NONE, 0},
};
// The first six rows match items 0 to 5 of page 26 in pad_rows; the heading and reset row after
// them have no binding.
static menuitem_t MK_Menu_GamepadBinds_2[] = {
    {MIK_ACTION, "INVENTORY LEFT", M_Bind_G, 2011, MENU_NONE, 0},
    {MIK_ACTION, "INVENTORY RIGHT", M_Bind_G, 2012, MENU_NONE, 0},
    {MIK_ACTION, "USE ARTIFACT", M_Bind_G, 2013, MENU_NONE, 0},
    {MIK_ACTION, "FLY UP", M_Bind_G, 2014, MENU_NONE, 0},
    {MIK_ACTION, "FLY DOWN", M_Bind_G, 2015, MENU_NONE, 0},
    {MIK_ACTION, "FLY CENTER", M_Bind_G, 2016, MENU_NONE, 0},
    {MIK_SPACER, "RESET", nullptr, 0, MENU_NONE, 0},
    {MIK_ACTION, "RESET BINDINGS TO DEFAULT", M_Bind_G_Reset, 0, MENU_NONE, 0},
};

// Hands out pointers to the tables themselves, not copies, so a change made through them is what
// these pages show next. Both tables have static storage and stay valid for the whole run. Each
// count must be set along with its pointer.
void MN_InitBindTables()
{
    MN_InitBindTables_Keys();
    mousebinds = mouse_rows;
    nummousebinds = NUM_MOUSEBINDS;
    gamepadbinds = pad_rows;
    numgamepadbinds = NUM_GAMEPADBINDS;
}

// ---- Drawing ----

static void DrawController()
{
    MN_Centered("DETECTED CONTROLLER:", 150, CR_YELLOW);
    // The switch is looked at first, so a connected controller is still reported as disabled while
    // it is off.
    if (!gamepad_enable)
    {
        MN_Centered("GAMEPAD DISABLED", 160, CR_DARKRED);
        return;
    }
    const bool open = gamepad != nullptr || joystick != nullptr;
    MN_Centered(open && controller_name[0] != '\0' ? controller_name : "NOT CONNECTED", 160,
                open ? CR_GREEN_MR : CR_DARKRED);
}

static void DrawMousePage(int n, const char *title)
{
    // Page n of the ring is menu 21 + n, so page 2 stores 23. Storing it while drawing remembers
    // the page however it was reached.
    Mousebinds_Cur = 21 + n;
    // The background covers the whole screen, so it has to be drawn before the rows and the
    // footer.
    MN_FillBackground();
    MN_DrawOptPage(title);
    char text[16];
    M_snprintf(text, sizeof(text), "PAGE %d/3", n);
    M_DrawBindFooter(text, "PRESS ENTER TO BIND, DEL TO CLEAR");
}

// A menu's draw routine takes no arguments, so each page needs a small function of its own to
// supply its number and title.
static void M_Draw_MK_MouseBinds1() { DrawMousePage(1, "MOUSE BINDINGS"); }
static void M_Draw_MK_MouseBinds2() { DrawMousePage(2, "ARTIFACTS"); }
static void M_Draw_MK_MouseBinds3() { DrawMousePage(3, "ARTIFACTS"); }

static void DrawPadPage(int n, const char *title, const char *help)
{
    // Binding and settings pages share one ring: pages 1 to 4 store 25 to 28, the range that
    // M_Choose_MK_GamepadBinds accepts.
    GamepadBinds_Cur = 24 + n;
    MN_FillBackground();
    MN_DrawOptPage(title);
    // The controller lines sit at y 150 and 160, just above the footer at 170 and 180; rows
    // reaching down that far would overlap them.
    DrawController();
    char text[16];
    M_snprintf(text, sizeof(text), "PAGE %d/4", n);
    M_DrawBindFooter(text, help);
}

// The first page's title serves as the heading of the switch in row 0, and a spacer row then heads
// the bindings. The second page holds only bindings, so that heading becomes its title.
static void M_Draw_MK_GamepadBinds() { DrawPadPage(1, "ENABLE GAMEPAD", "PRESS ENTER TO BIND, DEL TO CLEAR"); }
static void M_Draw_MK_GamepadBinds_2() { DrawPadPage(2, "GAMEPAD BINDINGS", "PRESS ENTER TO BIND, DEL TO CLEAR"); }
static void M_Draw_MK_GamepadSettings_1() { DrawPadPage(3, "GAMEPAD SETTINGS", "PRESS ENTER/LEFT/RIGHT TO CHANGE"); }
static void M_Draw_MK_GamepadSettings_2() { DrawPadPage(4, "GAMEPAD SETTINGS", "PRESS ENTER/LEFT/RIGHT TO CHANGE"); }

// The count after the draw routine must equal the rows of the item array: 11, 14 and 7 on the
// mouse pages. The leading 44 is also the right margin of the value texts, and the closing 13 is
// the index of the controls page in Menus.
menu_t MK_Def_MouseBinds1 = {44, 20, M_Draw_MK_MouseBinds1, 11, MK_Menu_MouseBinds1, 0, 1, 1, 1, 13};
menu_t MK_Def_MouseBinds2 = {44, 20, M_Draw_MK_MouseBinds2, 14, MK_Menu_MouseBinds2, 0, 1, 1, 1, 13};
menu_t MK_Def_MouseBinds3 = {44, 20, M_Draw_MK_MouseBinds3, 7, MK_Menu_MouseBinds3, 0, 1, 1, 1, 13};
// Headings and reset rows count as items too: 13 is the switch, one heading and 11 bindings; the 8
// on the next page is six bindings, a heading and the reset.
menu_t MK_Def_GamepadBinds = {44, 20, M_Draw_MK_GamepadBinds, 13, MK_Menu_GamepadBinds, 0, 1, 0, 1, 13};
menu_t MK_Def_GamepadBinds_2 = {44, 20, M_Draw_MK_GamepadBinds_2, 8, MK_Menu_GamepadBinds_2, 0, 1, 0, 1, 13};

// ---- Gamepad settings ----

static void M_MK_Gamepad_UseAnalog(int) { use_analog ^= 1; }
// Stops at the ends instead of wrapping, so a step up from 20 stays at 20. MN_Clamp stores through
// MN_Set, which stays silent while the cursor is on such a value row.
static void M_MK_Gamepad_TurnSensitivity(int d) { MN_Clamp(&joystick_turn_sensitivity, d, 0, 20); }
static void M_MK_Gamepad_MoveSensitivity(int d) { MN_Clamp(&joystick_move_sensitivity, d, 0, 20); }
static void M_MK_Gamepad_LookSensitivity(int d) { MN_Clamp(&joystick_look_sensitivity, d, 0, 20); }
// The lowest value, -1, switches the axis off. The range goes on to 7 although only 0 to 5 have
// names; AxisShown prints 6 and 7 as numbers.
static void M_MK_Gamepad_AxisX(int d) { MN_Clamp(&joystick_x_axis, d, -1, 7); }
static void M_MK_Gamepad_AxisY(int d) { MN_Clamp(&joystick_y_axis, d, -1, 7); }
static void M_MK_Gamepad_AxisStrafe(int d) { MN_Clamp(&joystick_strafe_axis, d, -1, 7); }
static void M_MK_Gamepad_AxisLook(int d) { MN_Clamp(&joystick_look_axis, d, -1, 7); }
// Toggled in place without MN_Set, so no sound is requested here; the direction is ignored because
// there are only two states.
static void M_MK_Gamepad_InvertX(int) { joystick_x_invert ^= 1; }
static void M_MK_Gamepad_InvertY(int) { joystick_y_invert ^= 1; }
static void M_MK_Gamepad_InvertStrafe(int) { joystick_strafe_invert ^= 1; }
static void M_MK_Gamepad_InvertLook(int) { joystick_look_invert ^= 1; }
// Dead zones run from 0 to 100 and stop at both ends, as the sensitivities do.
static void M_MK_Gamepad_DeadZoneX(int d) { MN_Clamp(&joystick_x_dead_zone, d, 0, 100); }
static void M_MK_Gamepad_DeadZoneY(int d) { MN_Clamp(&joystick_y_dead_zone, d, 0, 100); }
static void M_MK_Gamepad_DeadZoneStrafe(int d) { MN_Clamp(&joystick_strafe_dead_zone, d, 0, 100); }
static void M_MK_Gamepad_DeadZoneLook(int d) { MN_Clamp(&joystick_look_dead_zone, d, 0, 100); }

// Row order is repeated in the page 27 switch of MN_ShownPad, so a row added or moved here needs
// its case changed there. The closing spacer has a null text and draws nothing.
static menuitem_t MK_Menu_GamepadSettings_1[] = {
    {MIK_CHOICE, "ANALOG MOVEMENT", M_MK_Gamepad_UseAnalog, 0, MENU_NONE, 0},
    {MIK_VALUE, "TURN SENSITIVITY", M_MK_Gamepad_TurnSensitivity, 0, MENU_NONE, 0},
    {MIK_VALUE, "MOVE SENSITIVITY", M_MK_Gamepad_MoveSensitivity, 0, MENU_NONE, 0},
    {MIK_VALUE, "LOOK SENSITIVITY", M_MK_Gamepad_LookSensitivity, 0, MENU_NONE, 0},
    {MIK_VALUE, "X AXIS", M_MK_Gamepad_AxisX, 0, MENU_NONE, 0},
    {MIK_VALUE, "Y AXIS", M_MK_Gamepad_AxisY, 0, MENU_NONE, 0},
    {MIK_VALUE, "STRAFE AXIS", M_MK_Gamepad_AxisStrafe, 0, MENU_NONE, 0},
    {MIK_VALUE, "LOOK AXIS", M_MK_Gamepad_AxisLook, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
};
// Laid out like the first settings page, with its row order repeated in the page 28 switch:
// inversions in rows 0 to 3, dead zones in 4 to 7.
static menuitem_t MK_Menu_GamepadSettings_2[] = {
    {MIK_CHOICE, "X AXIS INVERT", M_MK_Gamepad_InvertX, 0, MENU_NONE, 0},
    {MIK_CHOICE, "Y AXIS INVERT", M_MK_Gamepad_InvertY, 0, MENU_NONE, 0},
    {MIK_CHOICE, "STRAFE AXIS INVERT", M_MK_Gamepad_InvertStrafe, 0, MENU_NONE, 0},
    {MIK_CHOICE, "LOOK AXIS INVERT", M_MK_Gamepad_InvertLook, 0, MENU_NONE, 0},
    {MIK_VALUE, "X DEAD ZONE", M_MK_Gamepad_DeadZoneX, 0, MENU_NONE, 0},
    {MIK_VALUE, "Y DEAD ZONE", M_MK_Gamepad_DeadZoneY, 0, MENU_NONE, 0},
    {MIK_VALUE, "STRAFE DEAD ZONE", M_MK_Gamepad_DeadZoneStrafe, 0, MENU_NONE, 0},
    {MIK_VALUE, "LOOK DEAD ZONE", M_MK_Gamepad_DeadZoneLook, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
};
// Both counts of 9 include the closing spacer after the eight settings.
menu_t MK_Def_GamepadSettings_1 = {44, 20, M_Draw_MK_GamepadSettings_1, 9, MK_Menu_GamepadSettings_1, 0, 1, 0, 1, 13};
menu_t MK_Def_GamepadSettings_2 = {44, 20, M_Draw_MK_GamepadSettings_2, 9, MK_Menu_GamepadSettings_2, 0, 1, 0, 1, 13};

// ---- Row texts ----

static void OnOffPlain(mn_shown_t *s, int v)
{
    // OFF takes the plain red pair here, not the dark red that MN_OnOff would give.
    MN_Show(s, v ? "ON" : "OFF", v ? PAIR_GREEN : PAIR_PLAINRED);
}

// Separates three cases: -1 is off, 0 to 5 index the names, and everything else is printed as a
// number. Axis 2 shows RIGHT X and axis 7 shows 7.
static void AxisShown(mn_shown_t *s, int axis)
{
    static const char *const axes[] = {"LEFT X", "LEFT Y", "RIGHT X", "RIGHT Y", "L TRIGGER", "R TRIGGER"};
    if (axis == -1)
    {
        MN_Show(s, "OFF", PAIR_PLAINRED);
    }
    else if (axis >= 0 && axis <= 5)
    {
        MN_Show(s, axes[axis], PAIR_GREEN);
    }
    else
    {
        MN_ShowNumber(s, axis, PAIR_GREEN);
    }
}

// Looks for a binding first and for settings after that, since bindings are found by table and
// settings by fixed row numbers. False means the row has no value; true can still come with an
// empty text.
bool MN_ShownPad(int page, int row, mn_shown_t *s)
{
    for (const mousebind_t &m : mouse_rows)
    {
        if (m.page == page && m.item == row)
        {
            const int a = *m.first;
            const int b = *m.second;
            // Tested before the stored buttons, so a row being captured shows the question mark
            // whether or not it was bound. The capture state does not say which row it is for, so
            // the cursor row stands for it.
            if (MN_Capturing() && row == CurrentItPos)
            {
                MN_Show(s, "?", PAIR_YELLOW);
            }
            else if (a == -1 && b == -1)
            {
                MN_Show(s, "---", PAIR_PLAINRED);
            }
            else if (a == -1 || b == -1)
            {
                // With a single button bound it does not matter which slot holds it: first -1 and
                // second 3 shows the name of button 3.
                MN_Show(s, M_MakeBindName(row, a == -1 ? b : a, 1), PAIR_GREEN);
            }
            else
            {
                char first[16];
                // The first name is copied before the second is requested, so the result does not
                // depend on where M_MakeBindName keeps its text.
                M_StringCopy(first, M_MakeBindName(row, a, 1), sizeof(first));
                // The limit of 32 bytes leaves room for 15 characters of the first name, 4 for the
                // joining word and 12 of the second; a longer second name is cut.
                M_snprintf(s->text, 32, "%s OR %s", first, M_MakeBindName(row, b, 1));
                s->pair = PAIR_GREEN;
            }
            return true;
        }
    }
    for (const gamepadbind_t &g : pad_rows)
    {
        if (g.page == page && g.item == row)
        {
            const int b = *g.button;
            if (MN_Capturing() && row == CurrentItPos)
            {
                MN_Show(s, "?", PAIR_YELLOW);
            }
            else
            {
                // An unbound button still goes through M_MakeBindName for its text; only the
                // colour is decided here.
                MN_Show(s, M_MakeBindName(row, b, 2), b == -1 ? PAIR_PLAINRED : PAIR_GREEN);
            }
            return true;
        }
    }
    // The switch has no entry in pad_rows, so it is handled apart. The heading below it matches
    // nothing and ends at the final false.
    if (page == 25 && row == 0)
    {
        OnOffPlain(s, gamepad_enable);
        return true;
    }
    if (page == 27)
    {
        switch (row)
        {
        case 0: OnOffPlain(s, use_analog); break;
        case 1: MN_ShowNumber(s, joystick_turn_sensitivity, PAIR_GREEN); break;
        case 2: MN_ShowNumber(s, joystick_move_sensitivity, PAIR_GREEN); break;
        case 3: MN_ShowNumber(s, joystick_look_sensitivity, PAIR_GREEN); break;
        case 4: AxisShown(s, joystick_x_axis); break;
        case 5: AxisShown(s, joystick_y_axis); break;
        case 6: AxisShown(s, joystick_strafe_axis); break;
        case 7: AxisShown(s, joystick_look_axis); break;
        // Row 8, the spacer, leaves the text empty, and MN_RowShown then reports the row as having
        // no value despite the true returned below.
        default: break;
        }
        return true;
    }
    if (page == 28)
    {
        switch (row)
        {
        case 0: OnOffPlain(s, joystick_x_invert); break;
        case 1: OnOffPlain(s, joystick_y_invert); break;
        case 2: OnOffPlain(s, joystick_strafe_invert); break;
        case 3: OnOffPlain(s, joystick_look_invert); break;
        case 4: MN_ShowNumber(s, joystick_x_dead_zone, PAIR_GREEN); break;
        case 5: MN_ShowNumber(s, joystick_y_dead_zone, PAIR_GREEN); break;
        case 6: MN_ShowNumber(s, joystick_strafe_dead_zone, PAIR_GREEN); break;
        case 7: MN_ShowNumber(s, joystick_look_dead_zone, PAIR_GREEN); break;
        default: break;
        }
        return true;
    }
    // Reached by headings and reset rows on the binding pages, which show only their label.
    return false;
}
