// The binding pages of the options menu: six keyboard pages, the mouse
// page, and the gamepad page with its two settings pages. A row is chosen
// and the next key, mouse button or gamepad button pressed is bound to it
// (a capture); Del clears the row; a prompt on each kind's last page puts
// the defaults back. At most one capture is pending at a time, and while it
// is the cursor row stays where it is.
// Depends on: the menu framework (m_local.h), the controls.
#pragma once

#include "m_local.h"

// ---- Pages ----

constexpr int NUM_KEYBIND_PAGES = 6;
extern menu_t MK_Def_Keybinds_1;
extern menu_t MK_Def_Keybinds_2;
extern menu_t MK_Def_Keybinds_3;
extern menu_t MK_Def_Keybinds_4;
extern menu_t MK_Def_Keybinds_5;
extern menu_t MK_Def_Keybinds_6;
extern menu_t *const KeybindsMenus[NUM_KEYBIND_PAGES];
extern int Keybinds_Cur;  // key page drawn last (0..5)

extern menu_t MK_Def_MouseBinds;

constexpr int NUM_GAMEPAD_PAGES = 3;
extern menu_t MK_Def_GamepadBinds;
extern menu_t MK_Def_GamepadSettings_1;
extern menu_t MK_Def_GamepadSettings_2;
extern menu_t *const GamepadMenus[NUM_GAMEPAD_PAGES];
extern int GamepadBinds_Cur;  // gamepad page drawn last (0..2)

// Entry routines of the controls page's rows: each opens its group on the
// page drawn last.
void M_Choose_MK_Keybinds(int row);
void M_Choose_MK_MouseBinds(int row);
void M_Choose_MK_GamepadBinds(int row);

// Builds the key pages' rows and installs the capture routines in the
// framework (menu start-up).
void M_BindingsInit();

// ---- Binding tables ----

// Classes of key rows for duplicate removal: a key may be bound once among
// the automap's own keys and once among all the others.
enum keybind_group_t : int
{
    KEYGROUP_GENERAL = 0,
    KEYGROUP_AUTOMAP = 1,
    KEYGROUP_MESSAGE = 2,  // message to a player; counts as general
};

struct keybind_t
{
    int id;        // page x 100 + binding row of that page
    menu_t *page;
    int item;      // row on that page
    int *first;    // key codes, 0 none
    int *second;
    int default_first;
    int default_second;
    int group;
};
constexpr int NUM_KEYBINDS = 76;
extern const keybind_t keybinds[NUM_KEYBINDS];

struct mousebind_t
{
    int id;  // 1000 + row
    int item;
    int *first;  // button numbers, -1 none
    int *second;
    int default_first;
    int default_second;
};
constexpr int NUM_MOUSEBINDS = 10;
extern const mousebind_t mousebinds[NUM_MOUSEBINDS];

struct gamepadbind_t
{
    int id;  // 2000 + index
    int item;
    int *button;  // button bit number 0..19, -1 none
    int default_button;
};
constexpr int NUM_GAMEPADBINDS = 10;
extern const gamepadbind_t gamepadbinds[NUM_GAMEPADBINDS];

// The row being captured (0 none).
extern int keyToBind;
extern int btnToBind;
extern int joyToBind;

// The capture routines of the mouse and gamepad pages, and Del on their
// pages (true when the current page is theirs).
void M_CaptureMouseButton(int button);
void M_CaptureGamepadButton(int button);
bool M_ClearMouseRow();
bool M_ClearGamepadRow();

// The help line centred at help_y and the page line at y 180 ("< PGUP",
// the page text centred, "PGDN >") under a binding page.
void M_DrawBindFooter(const char *help, int help_y, const char *page);

// ---- Names ----

enum bind_kind_t : int
{
    BIND_KEY = 0,
    BIND_MOUSE = 1,
    BIND_GAMEPAD = 2,
};

// The name a row shows for a key code, mouse button or gamepad button:
// "?" on the cursor row while a capture is pending. The text may live in a
// buffer that the next call overwrites.
const char *M_MakeBindName(int row, int code, int kind);

// Name tables (m_bind_tables.cpp).
const char *M_KeyName(int key);           // "---" for 0 and codes without a name
const char *M_MouseButtonName(int button);  // null past the named buttons
const char *M_GamepadButtonName(int button);
const char *M_GamepadAxisName(int axis);  // null for axes drawn as numbers
