// The six keyboard binding pages, and what the three binding kinds share:
// the names rows show, the capture routines the menu responder calls, and
// the Del key that clears the cursor row on a binding page.
//
// A key bound to a row is taken off every other row of its class first
// (the automap's own keys form one class, everything else the other), so a
// key never drives two controls that could act at the same moment.
// Depends on: the menu framework, the controls, the gamepad module (Del on
// the gamepad page), the status bar (full redraw), the colour
// translations, the string helpers.

#include "m_bindings.h"

#include <cstdio>
#include <cstring>

#include "deh_str.h"
#include "g_controls.h"
#include "m_capture.h"
#include "m_misc.h"
#include "v_trans.h"

// ---- Pages ----

static void M_Bind_Key(int row);
static void M_Bind_Reset(int row);
static void M_Draw_MK_Keybinds_1();
static void M_Draw_MK_Keybinds_2();
static void M_Draw_MK_Keybinds_3();
static void M_Draw_MK_Keybinds_4();
static void M_Draw_MK_Keybinds_5();
static void M_Draw_MK_Keybinds_6();

// Each binding row shares one handler, M_Bind_Key, which works out from the current menu and the
// row index which binding was chosen. A new row therefore needs no new function, but it does need
// an entry in the keybinds table.
#define BIND(label, key) {ITEM_ACTION, 0, label, M_Bind_Key, key}
// A spacer takes up an item index like a real row, so inserting or removing one shifts the items
// below it. The item column in keybinds and the heading positions have to shift with it.
#define SPACER {ITEM_SPACER, 0, "", nullptr, 0}

// The order here is tied to the item numbers in keybinds. The spacer is item 9, which is why
// FIRE/ATTACK is item 10 there and not 9.
static menuitem_t MK_Menu_Keybinds_1[] = {
    BIND("MOVE FORWARD", 'm'),  BIND("MOVE BACKWARD", 'm'), BIND("TURN LEFT", 't'),
    BIND("TURN RIGHT", 't'),    BIND("STRAFE LEFT", 's'),   BIND("STRAFE RIGHT", 's'),
    BIND("SPEED ON", 's'),      BIND("STRAFE ON", 's'),     BIND("180 DEGREE TURN", '1'),
    SPACER,                     BIND("FIRE/ATTACK", 'f'),   BIND("USE", 'u'),
};

// Spacers sit at items 3 and 10, so the table's item numbers for this page run 0 to 2, 4 to 9 and
// 11 to 15.
static menuitem_t MK_Menu_Keybinds_2[] = {
    BIND("ALWAYS RUN", 'a'),
    BIND("MOUSE LOOK", 'm'),
    BIND("VERTICAL MOUSE MOVEMENT", 'v'),
    SPACER,
    BIND("GO TO PREVIOUS LEVEL", 'g'),
    BIND("RESTART LEVEL/DEMO", 'g'),
    BIND("GO TO NEXT LEVEL", 'd'),
    BIND("DEMO FAST-FORWARD", 'd'),
    BIND("FLIP LEVEL HORIZONTALLY", 'f'),
    BIND("TOGGLE EXTENDED HUD", 't'),
    SPACER,
    BIND("SPECTATOR MODE", 's'),
    BIND("FREEZE MODE", 'f'),
    BIND("NOTARGET MODE", 'n'),
    BIND("BUDDHA MODE", 'b'),
    BIND("SHORT TICS MODE", 's'),
};

static menuitem_t MK_Menu_Keybinds_3[] = {
    BIND("INCREASE GAME SPEED", 'i'),
    BIND("DECREASE GAME SPEED", 'd'),
    BIND("RESET GAME SPEED", 'r'),
    BIND("REWIND", 'r'),
    SPACER,
    BIND("WEAPON 1", 'w'),
    BIND("WEAPON 2", 'w'),
    BIND("WEAPON 3", 'w'),
    BIND("WEAPON 4", 'w'),
    BIND("WEAPON 5", 'w'),
    BIND("WEAPON 6", 'w'),
    BIND("WEAPON 7", 'w'),
    BIND("WEAPON 8", 'w'),
    BIND("PREVIOUS WEAPON", 'p'),
    BIND("NEXT WEAPON", 'n'),
};

static menuitem_t MK_Menu_Keybinds_4[] = {
    BIND("TOGGLE MAP", 't'),      BIND("TOGGLE MINIMAP", 't'),     BIND("ZOOM IN", 'z'),
    BIND("ZOOM OUT", 'z'),        BIND("MAXIMUM ZOOM OUT", 'm'),   BIND("FOLLOW MODE", 'f'),
    BIND("ROTATE MODE", 'r'),     BIND("OVERLAY MODE", 'o'),       BIND("MOUSE PANNING MODE", 'm'),
    BIND("HIGHLIGHT BY TAG", 'h'), BIND("TOGGLE GRID", 't'),       BIND("MARK LOCATION", 'm'),
    BIND("CLEAR LAST MARK", 'c'),
};

static menuitem_t MK_Menu_Keybinds_5[] = {
    BIND("HELP SCREEN", 'h'),     BIND("SAVE GAME", 's'),       BIND("LOAD GAME", 'l'),
    BIND("SOUND VOLUME", 's'),    BIND("TOGGLE DETAIL", 't'),   BIND("QUICK SAVE", 'q'),
    BIND("END GAME", 'e'),        BIND("TOGGLE MESSAGES", 't'), BIND("QUICK LOAD", 'q'),
    BIND("QUIT GAME", 'q'),       BIND("DECREASE GAMMA", 'd'),  BIND("INCREASE GAMMA", 'i'),
    BIND("MULTIPLAYER SPY", 'm'),
};

// The last row has its own handler and no entry in keybinds, so KeybindAt finds nothing for item
// 13. Neither a capture nor Del can act on it as a binding.
static menuitem_t MK_Menu_Keybinds_6[] = {
    BIND("PAUSE GAME", 'p'),
    BIND("SAVE A SCREENSHOT", 's'),
    BIND("SAVE A CLEAN SCREENSHOT", 's'),
    BIND("DISPLAY LAST MESSAGE", 'd'),
    BIND("FINISH DEMO RECORDING", 'f'),
    BIND("SWITCH SOUNDTRACK", 's'),
    SPACER,
    BIND("SEND MESSAGE", 's'),
    BIND("- TO PLAYER 1", '1'),
    BIND("- TO PLAYER 2", '2'),
    BIND("- TO PLAYER 3", '3'),
    BIND("- TO PLAYER 4", '4'),
    SPACER,
    {ITEM_ACTION, 0, "RESET BINDINGS TO DEFAULT", M_Bind_Reset, 'r'},
};

#undef BIND
#undef SPACER

// Pastes the page number into the names of the menu, its item array and its drawer, so the three
// must share one number. The rows argument is written by hand and must equal the length of the
// array, spacers included: page 1 has 11 bindings and 1 spacer, hence 12. Too small a number hides
// the last rows, and too large a one runs past the array.
#define KEYPAGE(n, rows)                                                                          \
    menu_t MK_Def_Keybinds_##n = {rows, &MK_Def_Controls, MK_Menu_Keybinds_##n, M_Draw_MK_Keybinds_##n, \
                                  32, 18, 0, 1, 1, 1}

KEYPAGE(1, 12);
KEYPAGE(2, 16);
KEYPAGE(3, 15);
KEYPAGE(4, 13);
KEYPAGE(5, 13);
KEYPAGE(6, 14);
#undef KEYPAGE

// Indexed from 0 while page numbers start at 1, so page n is entry n - 1. DrawKeyPage,
// M_Choose_MK_Keybinds and ClearCursorRow all rely on this list holding the binding pages in
// order.
menu_t *const KeybindsMenus[NUM_KEYBIND_PAGES] = {
    &MK_Def_Keybinds_1, &MK_Def_Keybinds_2, &MK_Def_Keybinds_3,
    &MK_Def_Keybinds_4, &MK_Def_Keybinds_5, &MK_Def_Keybinds_6,
};

// Index from 0 of the binding page drawn last. DrawKeyPage stores it on each draw and
// M_Choose_MK_Keybinds reads it, so entering the key bindings again returns to the same page.
int Keybinds_Cur;

// ---- The binding table ----

constexpr int KEY_NONE = 0;

// Stores the addresses of the two key variables, not their values. The table itself is const, yet
// capture, clear and reset change the live controls through these pointers, and drawing reads the
// current keys through them.
#define ROW(id, page, item, var, var2, d1, d2, group)                                            \
    {id, &MK_Def_Keybinds_##page, item, &var, &var2, d1, d2, group}

// One entry per bindable row: a unique id, the page and item it is shown on, its two key
// variables, their defaults and its group. TOGGLE MAP and TOGGLE MINIMAP are on the automap page
// but in the general group, so they compete with the game keys. The same default may appear in
// both classes: 'g' is TOGGLE GRID in one and the message key for player 1 in the other.
const keybind_t keybinds[NUM_KEYBINDS] = {
    ROW(100, 1, 0, key_up, key_up2, 'w', KEY_NONE, KEYGROUP_GENERAL),
    ROW(101, 1, 1, key_down, key_down2, 's', KEY_NONE, KEYGROUP_GENERAL),
    ROW(102, 1, 2, key_left, key_left2, KEY_LEFTARROW, KEY_NONE, KEYGROUP_GENERAL),
    ROW(103, 1, 3, key_right, key_right2, KEY_RIGHTARROW, KEY_NONE, KEYGROUP_GENERAL),
    ROW(104, 1, 4, key_strafeleft, key_strafeleft2, 'a', KEY_NONE, KEYGROUP_GENERAL),
    ROW(105, 1, 5, key_straferight, key_straferight2, 'd', KEY_NONE, KEYGROUP_GENERAL),
    ROW(106, 1, 6, key_speed, key_speed2, KEY_RSHIFT, KEY_NONE, KEYGROUP_GENERAL),
    ROW(107, 1, 7, key_strafe, key_strafe2, KEY_RALT, KEY_NONE, KEYGROUP_GENERAL),
    ROW(108, 1, 8, key_180turn, key_180turn2, KEY_NONE, KEY_NONE, KEYGROUP_GENERAL),
    ROW(109, 1, 10, key_fire, key_fire2, KEY_RCTRL, KEY_NONE, KEYGROUP_GENERAL),
    ROW(110, 1, 11, key_use, key_use2, KEY_SPACE, KEY_NONE, KEYGROUP_GENERAL),

    ROW(200, 2, 0, key_autorun, key_autorun2, KEY_CAPSLOCK, KEY_NONE, KEYGROUP_GENERAL),
    ROW(201, 2, 1, key_mouse_look, key_mouse_look2, KEY_NONE, KEY_NONE, KEYGROUP_GENERAL),
    ROW(202, 2, 2, key_novert, key_novert2, KEY_NONE, KEY_NONE, KEYGROUP_GENERAL),
    ROW(203, 2, 4, key_prevlevel, key_prevlevel2, KEY_NONE, KEY_NONE, KEYGROUP_GENERAL),
    ROW(204, 2, 5, key_reloadlevel, key_reloadlevel2, KEY_NONE, KEY_NONE, KEYGROUP_GENERAL),
    ROW(205, 2, 6, key_nextlevel, key_nextlevel2, KEY_NONE, KEY_NONE, KEYGROUP_GENERAL),
    ROW(206, 2, 7, key_demospeed, key_demospeed2, KEY_NONE, KEY_NONE, KEYGROUP_GENERAL),
    ROW(207, 2, 8, key_flip_levels, key_flip_levels2, KEY_NONE, KEY_NONE, KEYGROUP_GENERAL),
    ROW(208, 2, 9, key_widget_enable, key_widget_enable2, KEY_NONE, KEY_NONE, KEYGROUP_GENERAL),
    ROW(209, 2, 11, key_spectator, key_spectator2, KEY_NONE, KEY_NONE, KEYGROUP_GENERAL),
    ROW(210, 2, 12, key_freeze, key_freeze2, KEY_NONE, KEY_NONE, KEYGROUP_GENERAL),
    ROW(211, 2, 13, key_notarget, key_notarget2, KEY_NONE, KEY_NONE, KEYGROUP_GENERAL),
    ROW(212, 2, 14, key_buddha, key_buddha2, KEY_NONE, KEY_NONE, KEYGROUP_GENERAL),
    ROW(213, 2, 15, key_shorttics, key_shorttics2, KEY_NONE, KEY_NONE, KEYGROUP_GENERAL),

    ROW(300, 3, 0, key_speed_up, key_speed_up2, KEY_NONE, KEY_NONE, KEYGROUP_GENERAL),
    ROW(301, 3, 1, key_speed_down, key_speed_down2, KEY_NONE, KEY_NONE, KEYGROUP_GENERAL),
    ROW(302, 3, 2, key_speed_reset, key_speed_reset2, KEY_NONE, KEY_NONE, KEYGROUP_GENERAL),
    ROW(303, 3, 3, key_rewind, key_rewind2, KEY_NONE, KEY_NONE, KEYGROUP_GENERAL),
    ROW(304, 3, 5, key_weapon1, key_weapon1_2, '1', KEY_NONE, KEYGROUP_GENERAL),
    ROW(305, 3, 6, key_weapon2, key_weapon2_2, '2', KEY_NONE, KEYGROUP_GENERAL),
    ROW(306, 3, 7, key_weapon3, key_weapon3_2, '3', KEY_NONE, KEYGROUP_GENERAL),
    ROW(307, 3, 8, key_weapon4, key_weapon4_2, '4', KEY_NONE, KEYGROUP_GENERAL),
    ROW(308, 3, 9, key_weapon5, key_weapon5_2, '5', KEY_NONE, KEYGROUP_GENERAL),
    ROW(309, 3, 10, key_weapon6, key_weapon6_2, '6', KEY_NONE, KEYGROUP_GENERAL),
    ROW(310, 3, 11, key_weapon7, key_weapon7_2, '7', KEY_NONE, KEYGROUP_GENERAL),
    ROW(311, 3, 12, key_weapon8, key_weapon8_2, '8', KEY_NONE, KEYGROUP_GENERAL),
    ROW(312, 3, 13, key_prevweapon, key_prevweapon2, KEY_NONE, KEY_NONE, KEYGROUP_GENERAL),
    ROW(313, 3, 14, key_nextweapon, key_nextweapon2, KEY_NONE, KEY_NONE, KEYGROUP_GENERAL),

    ROW(400, 4, 0, key_map_toggle, key_map_toggle2, KEY_TAB, KEY_NONE, KEYGROUP_GENERAL),
    ROW(401, 4, 1, key_map_mini, key_map_mini2, KEY_NONE, KEY_NONE, KEYGROUP_GENERAL),
    ROW(402, 4, 2, key_map_zoomin, key_map_zoomin2, KEY_EQUALS, KEYP_PLUS, KEYGROUP_AUTOMAP),
    ROW(403, 4, 3, key_map_zoomout, key_map_zoomout2, KEY_MINUS, KEYP_MINUS, KEYGROUP_AUTOMAP),
    ROW(404, 4, 4, key_map_maxzoom, key_map_maxzoom2, '0', KEY_NONE, KEYGROUP_AUTOMAP),
    ROW(405, 4, 5, key_map_follow, key_map_follow2, 'f', KEY_NONE, KEYGROUP_AUTOMAP),
    ROW(406, 4, 6, key_map_rotate, key_map_rotate2, 'r', KEY_NONE, KEYGROUP_AUTOMAP),
    ROW(407, 4, 7, key_map_overlay, key_map_overlay2, 'o', KEY_NONE, KEYGROUP_AUTOMAP),
    ROW(408, 4, 8, key_map_mousepan, key_map_mousepan2, KEY_NONE, KEY_NONE, KEYGROUP_AUTOMAP),
    ROW(409, 4, 9, key_map_highlight, key_map_highlight2, 'h', KEY_NONE, KEYGROUP_AUTOMAP),
    ROW(410, 4, 10, key_map_grid, key_map_grid2, 'g', KEY_NONE, KEYGROUP_AUTOMAP),
    ROW(411, 4, 11, key_map_mark, key_map_mark2, 'm', KEY_NONE, KEYGROUP_AUTOMAP),
    ROW(412, 4, 12, key_map_clearmark, key_map_clearmark2, 'c', KEY_NONE, KEYGROUP_AUTOMAP),

    ROW(500, 5, 0, key_menu_help, key_menu_help2, KEY_F1, KEY_NONE, KEYGROUP_GENERAL),
    ROW(501, 5, 1, key_menu_save, key_menu_save2, KEY_F2, KEY_NONE, KEYGROUP_GENERAL),
    ROW(502, 5, 2, key_menu_load, key_menu_load2, KEY_F3, KEY_NONE, KEYGROUP_GENERAL),
    ROW(503, 5, 3, key_menu_volume, key_menu_volume2, KEY_F4, KEY_NONE, KEYGROUP_GENERAL),
    ROW(504, 5, 4, key_menu_detail, key_menu_detail2, KEY_F5, KEY_NONE, KEYGROUP_GENERAL),
    ROW(505, 5, 5, key_menu_qsave, key_menu_qsave2, KEY_F6, KEY_NONE, KEYGROUP_GENERAL),
    ROW(506, 5, 6, key_menu_endgame, key_menu_endgame2, KEY_F7, KEY_NONE, KEYGROUP_GENERAL),
    ROW(507, 5, 7, key_menu_messages, key_menu_messages2, KEY_F8, KEY_NONE, KEYGROUP_GENERAL),
    ROW(508, 5, 8, key_menu_qload, key_menu_qload2, KEY_F9, KEY_NONE, KEYGROUP_GENERAL),
    ROW(509, 5, 9, key_menu_quit, key_menu_quit2, KEY_F10, KEY_NONE, KEYGROUP_GENERAL),
    ROW(510, 5, 10, key_menu_gammad, key_menu_gammad2, KEY_NONE, KEY_NONE, KEYGROUP_GENERAL),
    ROW(511, 5, 11, key_menu_gamma, key_menu_gamma2, KEY_F11, KEY_NONE, KEYGROUP_GENERAL),
    ROW(512, 5, 12, key_spy, key_spy2, KEY_F12, KEY_NONE, KEYGROUP_GENERAL),

    ROW(600, 6, 0, key_pause, key_pause2, KEY_PAUSE, KEY_NONE, KEYGROUP_GENERAL),
    ROW(601, 6, 1, key_menu_screenshot, key_menu_screenshot2, KEY_PRTSCR, KEY_NONE,
        KEYGROUP_GENERAL),
    ROW(602, 6, 2, key_menu_cleanshot, key_menu_cleanshot2, KEY_NONE, KEY_NONE, KEYGROUP_GENERAL),
    ROW(603, 6, 3, key_message_refresh, key_message_refresh2, KEY_ENTER, KEY_NONE,
        KEYGROUP_GENERAL),
    ROW(604, 6, 4, key_demo_quit, key_demo_quit2, 'q', KEY_NONE, KEYGROUP_GENERAL),
    ROW(605, 6, 5, key_switch_ost, key_switch_ost2, KEY_NONE, KEY_NONE, KEYGROUP_GENERAL),
    ROW(606, 6, 7, key_multi_msg, key_multi_msg2, 't', KEY_NONE, KEYGROUP_GENERAL),
    ROW(607, 6, 8, key_multi_msgplayer[0], key_multi_msgplayer2[0], 'g', KEY_NONE,
        KEYGROUP_MESSAGE),
    ROW(608, 6, 9, key_multi_msgplayer[1], key_multi_msgplayer2[1], 'i', KEY_NONE,
        KEYGROUP_MESSAGE),
    ROW(609, 6, 10, key_multi_msgplayer[2], key_multi_msgplayer2[2], 'b', KEY_NONE,
        KEYGROUP_MESSAGE),
    ROW(610, 6, 11, key_multi_msgplayer[3], key_multi_msgplayer2[3], 'r', KEY_NONE,
        KEYGROUP_MESSAGE),
};
#undef ROW

// Headings on the spacer rows (and the title row above row 0).
struct heading_t
{
    int page;  // 1..6
    int y;
    const char *text;
};

// Each y is the page's top, 18, plus 9 for each item, so a heading lands exactly on its spacer:
// item 9 of page 1 gives 18 + 81 = 99, and item 3 of page 2 gives 18 + 27 = 45. A heading at 9
// sits one line above item 0. Moving a spacer means changing its y here as well.
static constexpr heading_t headings[] = {
    {1, 9, "MOVEMENT"},       {1, 99, "ACTION"},        {2, 9, "ADVANCED MOVEMENT"},
    {2, 45, "SPECIAL KEYS"},  {2, 108, "SPECIAL MODES"}, {3, 9, "SPECIAL MODES"},
    {3, 54, "WEAPONS"},       {4, 9, "AUTOMAP"},        {5, 9, "FUNCTION KEYS"},
    {6, 9, "SHORTCUT KEYS"},  {6, 72, "MULTIPLAYER"},   {6, 126, "RESET"},
};

// ---- Capture state ----

int keyToBind;
int btnToBind;
int joyToBind;

// True while a capture is pending on any of the three devices. The cursor row then shows a
// question mark in place of its binding.
static bool AnyCapture()
{
    return KbdIsBinding || MouseIsBinding || GamepadIsBinding;
}

// Returns the first row with this id, or null. Ids start at 100, so the idle value 0 in keyToBind
// matches no row.
static const keybind_t *KeybindById(int id)
{
    for (const keybind_t &row : keybinds)
    {
        if (row.id == id)
        {
            return &row;
        }
    }
    return nullptr;
}

// Finds the binding shown at a given row of a menu. The result is null for spacers, for the reset
// row and for menus that aren't key pages, so callers have to check it; item 9 of page 1 is one
// such case.
static const keybind_t *KeybindAt(const menu_t *page, int item)
{
    for (const keybind_t &row : keybinds)
    {
        if (row.page == page && row.item == item)
        {
            return &row;
        }
    }
    return nullptr;
}

// ---- Handlers ----

void M_Choose_MK_Keybinds(int)
{
    // An index outside 0 to 5 falls back to the first page, so a bad stored value can't read past
    // KeybindsMenus.
    M_SetupNextMenu(KeybindsMenus[Keybinds_Cur >= 0 && Keybinds_Cur < NUM_KEYBIND_PAGES
                                      ? Keybinds_Cur
                                      : 0]);
}

// Only starts the capture: it records the row's id and raises the flag. The binding changes later,
// when the next key reaches CaptureKey through menu_capture.
static void M_Bind_Key(int row)
{
    const keybind_t *bind = KeybindAt(currentMenu, row);
    if (bind == nullptr)
    {
        return;
    }
    KbdIsBinding = 1;
    keyToBind = bind->id;
}

// Runs when the reset prompt is answered. Any key but the confirm key leaves the bindings as they
// are. On confirmation all six pages go back to their defaults, not just the one on screen. The
// values are written directly, without the conflict handling of a capture, so the defaults in the
// table must not give one key to two rows of the same class.
static void M_Bind_ResetResponse(int key)
{
    if (key != key_menu_confirm)
    {
        return;
    }
    for (const keybind_t &row : keybinds)
    {
        *row.first = row.default_first;
        *row.second = row.default_second;
    }
}

static void M_Bind_Reset(int)
{
    // Static so that the text still exists after this function returns, while the prompt is on
    // screen waiting for its answer.
    static char prompt[80];
    M_snprintf(prompt, sizeof(prompt), "%s\n\n%s",
               DEH_String("RESET KEYBOARD BINDINGS TO DEFAULT VALUES?"),
               DEH_String("press y or n."));
    M_StartMessage(prompt, M_Bind_ResetResponse, 1);
    messageFillBG = 1;
}

// ---- Capture ----

// The key pressed during a key capture (Esc never reaches here).
static void CaptureKey(int key)
{
    // The row is looked up before keyToBind is cleared, since the id is lost afterwards. The
    // capture ends here in every case, so an unknown id or a key code of 0 drops out of capture
    // mode without changing a binding.
    const keybind_t *bind = KeybindById(keyToBind);
    KbdIsBinding = 0;
    keyToBind = 0;
    if (bind == nullptr || key == 0)
    {
        return;
    }

    // Automap keys and game keys are separate sets: a key may be in both.
    M_CaptureBinding(keybinds, NUM_KEYBINDS, *bind, key, 0,
                     [](const keybind_t &row, const keybind_t &target) {
                         // Compares only whether each row is an automap row, so the message group
                         // counts with the general one. Binding 'g' to USE conflicts with the
                         // message key for player 1, but not with TOGGLE GRID.
                         return (row.group == KEYGROUP_AUTOMAP) == (target.group == KEYGROUP_AUTOMAP);
                     });
}

// Del with no capture pending: clears the cursor row of a binding page.
// Elsewhere the key is left to the hot keys.
static bool ClearCursorRow()
{
    // currentMenu is compared with each binding page first, because itemOn only means a keybinds
    // row while one of those pages is open.
    for (const menu_t *page : KeybindsMenus)
    {
        if (currentMenu != page)
        {
            continue;
        }
        const keybind_t *bind = KeybindAt(currentMenu, itemOn);
        if (bind != nullptr)
        {
            *bind->first = 0;
            *bind->second = 0;
        }
        // Reports the key as handled even when the cursor is on a row without a binding, such as
        // the reset row, so Del on a key page doesn't go on to the hot keys.
        return true;
    }
    // Not a key page, so the mouse page and then the gamepad page get their turn. The gamepad is
    // tried only if the mouse call returns false, and false from both leaves the key unhandled.
    return M_ClearMouseRow() || M_ClearGamepadRow();
}

// Connects the capture routines to the menu responder and puts the capture state to idle. Until it
// has run, a key pressed after choosing a row has no path from menu_capture to CaptureKey.
void M_BindingsInit()
{
    menu_capture.Key = CaptureKey;
    menu_capture.MouseButton = M_CaptureMouseButton;
    menu_capture.GamepadButton = M_CaptureGamepadButton;
    menu_capture.Delete = ClearCursorRow;
    KbdIsBinding = MouseIsBinding = GamepadIsBinding = 0;
    keyToBind = btnToBind = joyToBind = 0;
}

// ---- Names ----

const char *M_MakeBindName(int row, int code, int kind)
{
    // Shared by the mouse and gamepad cases and overwritten by the next numbered name. A caller
    // that needs two names at once has to copy the first.
    static char numbered[16];
    if (row == itemOn && AnyCapture())
    {
        return "?";
    }
    const char *name = nullptr;
    switch (kind)
    {
    case BIND_KEY:
        return M_KeyName(code);
    case BIND_MOUSE:
        name = M_MouseButtonName(code);
        if (name == nullptr)
        {
            // Codes count from 0 but the label counts from 1, so a button without a name and with
            // code 5 reads BTN6.
            M_snprintf(numbered, sizeof(numbered), "BTN%d", code + 1);
            name = numbered;
        }
        return name;
    // Any kind other than key or mouse is treated as a gamepad button.
    default:
        name = M_GamepadButtonName(code);
        if (name == nullptr)
        {
            M_snprintf(numbered, sizeof(numbered), "PAD%d", code + 1);
            name = numbered;
        }
        return name;
    }
}

// ---- Drawing ----

static void DrawBindKey(int row, int y, int first, int second)
{
    char text[32];
    if (row == itemOn && AnyCapture())
    {
        M_StringCopy(text, "?", sizeof(text));
    }
    else if (first == 0 && second == 0)
    {
        M_StringCopy(text, "---", sizeof(text));
    }
    else if (first == 0 || second == 0)
    {
        // Either slot may be the empty one. After the first key is taken by another row, the
        // second is still shown on its own.
        M_StringCopy(text, M_KeyName(first != 0 ? first : second), sizeof(text));
    }
    else
    {
        M_snprintf(text, sizeof(text), "%s OR %s", M_KeyName(first), M_KeyName(second));
    }

    // Red marks a row with no key and green a row with at least one. Yellow, for the row awaiting
    // a key, is tested first so that it wins whether or not the row is already bound.
    int base = CR_RED;
    int glow = CR_RED_BRIGHT;
    if (row == itemOn && KbdIsBinding)
    {
        base = CR_YELLOW;
        glow = CR_YELLOW_BRIGHT;
    }
    else if (first != 0 || second != 0)
    {
        base = CR_GREEN;
        glow = CR_GREEN_BRIGHT;
    }
    // The fade belongs to the menu item, not to the binding, so the row is checked against the
    // current menu before indexing. A row outside it uses 0.
    const int fade = row >= 0 && row < currentMenu->numitems ? currentMenu->menuitems[row].fade : 0;
    // Right-aligned: the text ends as far from the right edge of the 320-wide screen as the menu's
    // x is from the left. With x at 32, a text 40 wide starts at 248 and ends at 288.
    M_WriteTextGlow(320 - currentMenu->x - M_StringWidth(text), y, text, V_Cr(base), V_Cr(glow),
                    M_FadeOpacity(fade));
}

// The caller supplies the help line, its height and the page label, while the paging hints stay
// fixed at y 180.
void M_DrawBindFooter(const char *help, int help_y, const char *page)
{
    M_WriteTextCentered(help_y, help, V_Cr(CR_MENU_DARK1));
    M_WriteText(48, 180, "< PGUP", V_Cr(CR_MENU_DARK3));
    M_WriteTextCentered(180, page, V_Cr(CR_MENU_DARK2));
    // Subtracting the width makes the hint end at 272, which is 48 from the right edge and mirrors
    // the PGUP hint starting at 48.
    M_WriteText(272 - M_StringWidth("PGDN >"), 180, "PGDN >", V_Cr(CR_MENU_DARK3));
}

// Draws page n, counted from 1: background first, then headings, then the key names over it. The
// row labels aren't drawn here, only the bindings beside them.
static void DrawKeyPage(int n)
{
    Keybinds_Cur = n - 1;
    M_DrawFlatBackground();
    for (const heading_t &heading : headings)
    {
        if (heading.page == n)
        {
            M_WriteTextCentered(heading.y, heading.text, V_Cr(CR_YELLOW));
        }
    }
    const menu_t *page = KeybindsMenus[n - 1];
    for (const keybind_t &row : keybinds)
    {
        if (row.page == page)
        {
            // The row's height comes from its item number, not from its place in the table, so
            // spacers leave their gaps. With a pitch of 9, WEAPON 1 at item 5 is drawn at 18 + 45
            // = 63.
            DrawBindKey(row.item, page->y + SMALL_PITCH * row.item, *row.first, *row.second);
        }
    }
    char text[16];
    // The total is written into the text, so it has to change along with NUM_KEYBIND_PAGES.
    M_snprintf(text, sizeof(text), "PAGE %d/6", n);
    M_DrawBindFooter("PRESS ENTER TO BIND, DEL TO CLEAR", 171, text);
}

// A menu's draw routine takes no arguments, so each page has a small function of its own that
// passes its number to DrawKeyPage.
static void M_Draw_MK_Keybinds_1()
{
    DrawKeyPage(1);
}

static void M_Draw_MK_Keybinds_2()
{
    DrawKeyPage(2);
}

static void M_Draw_MK_Keybinds_3()
{
    DrawKeyPage(3);
}

static void M_Draw_MK_Keybinds_4()
{
    DrawKeyPage(4);
}

static void M_Draw_MK_Keybinds_5()
{
    DrawKeyPage(5);
}

static void M_Draw_MK_Keybinds_6()
{
    DrawKeyPage(6);
}
