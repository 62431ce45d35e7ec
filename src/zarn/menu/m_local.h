// What the menu modules share among themselves: the page and row records,
// the state of the open menu, the page records of the classic pages, the
// save and load pages and the options root, and the framework routines the
// pages call (opening a page, message boxes, sounds, page turning, slider
// mouse control). The rest of the engine sees only m_menu.h.
// Depends on: the input events, the colour translations.
#pragma once

#include <cstddef>
#include <cstdint>

#include "i_input.h"
#include "m_menu.h"

// ---- Rows and pages ----

// Row kinds. The handler argument: 0 one step down, -1 keep the stored
// value (bring it into range and re-apply it), anything else one step up;
// action rows receive their row index.
enum : int16_t
{
    ITEM_SPACER = -1,  // blank row the cursor skips
    ITEM_INERT = 0,    // reachable, cannot be activated (an empty load slot)
    ITEM_ACTION = 1,
    ITEM_VALUE = 2,    // left/right value
    ITEM_CHOICE = 3,   // left/right choice
    ITEM_SLIDER = 4,   // thermometer on the rows below
};

using menu_handler_t = void (*)(int argument);

struct menuitem_t
{
    int16_t kind;
    int16_t fade;          // highlight fade step 0..5, moved by the ticker
    const char *name;      // lump name (lump pages) or label (small-font pages)
    menu_handler_t handler;
    char hotkey;           // lower-case letter or digit; 0 none
};

struct menu_t
{
    int16_t numitems;
    menu_t *prevMenu;
    menuitem_t *menuitems;
    void (*routine)();  // draws the page's own pictures and values; may be null
    int16_t x;
    int16_t y;
    int16_t lastOn;     // row the cursor returns to; -1 none
    int smallfont;      // 1: HUD-font rows 9 apart with the asterisk cursor
    int arrows_turn_pages;
    int pgupdn_turn_pages;
};

// Row pitch of a page in 320x200 units.
constexpr int LUMP_PITCH = 16;
constexpr int SMALL_PITCH = 9;

// ---- Pages ----

extern menu_t MainDef;
extern menu_t EpiDef;
extern menu_t NewDef;
extern menu_t ReadDef1;
extern menu_t ReadDef2;
extern menu_t SoundDef;
extern menu_t LoadDef;
extern menu_t SaveDef;
extern menu_t MK_Def_Main;      // the options root
extern menu_t MK_Def_Controls;  // the controls page, the binding pages' previous page

extern menuitem_t LoadMenu[];
extern menuitem_t SaveMenu[];

// ---- State of the open menu ----

extern menu_t *currentMenu;
extern int16_t itemOn;            // cursor row; -1 none
extern int16_t whichSkull;        // 0 or 1: skull picture and asterisk blink phase
extern int16_t skullAnimCounter;  // tics until whichSkull flips
extern int16_t cursor_tics;       // asterisk glow phase 0..15
extern int cursor_direction;      // 0 counting up, 1 counting down

extern int messageToPrint;        // a message box is shown (2: save prompts)
extern const char *messageString;
extern void (*messageRoutine)(int key);  // null: a plain notice
extern int messageNeedsInput;     // only the answer keys close the box
extern int messageLastMenuActive; // menuactive when the box opened
extern int messageFillBG;         // the box is drawn over the flat "FLOOR4_8"

extern int quickSaveSlot;         // -1 none, -2 the next chosen slot, else the slot
extern int menu_mouse_allow_click;  // a left click armed slider mouse control

// Binding captures in progress (key, mouse button, gamepad button).
extern int KbdIsBinding;
extern int MouseIsBinding;
extern int GamepadIsBinding;

// The routines that take a captured key or button. The binding pages
// install them; with one missing its capture never starts.
struct menu_capture_t
{
    void (*Key)(int key);
    void (*MouseButton)(int button);
    void (*GamepadButton)(int button);
    // The Del key on the current page; true when it was used.
    bool (*Delete)();
};
extern menu_capture_t menu_capture;

// Tic before which the pointer and the darkening wait (I_GetTime units).
extern int mousewait;
extern int shade_wait;
// Gamepad buttons of the previous gamepad event, and buttons that must be
// released before they act again.
extern int joybuttons_prev;
extern int joybuttons_blocked;

// Episode row chosen last (0-based).
extern int epi;

// Text of the open delete or missing-file prompt (heap, owned here).
extern char *savegwarning;

// Save-name entry (save page).
extern int saveStringEnter;
extern int saveSlot;
extern int saveCharIndex;

// ---- Framework ----

// Menu sounds come from nowhere in particular.
void M_StartSound(int sfx);
// Posts text to the console player's message line as the menus' answer,
// which stays on that line over a page (ct_answer.h).
void M_PostAnswer(const char *text, int priority = 0);
// Makes page current: fade steps cleared; with the pointer in use the row
// under it, else the page's remembered row.
void M_SetupNextMenu(menu_t *page);
// Row under the pointer on the current page, or -1.
int M_PointerRow();
// Selects the row of a page just shown: the row under the pointer while
// the pointer leads, else the page's last row when it is one, else its
// first row that is not a spacer. The keyboard always has a row to act on.
void M_SelectShownRow(menu_t *page);
// Turns the page group of the current page: 0 backwards, 1 forwards.
void M_ScrollPages(int direction);
// Shows a message box over whatever is drawn; menuactive becomes 1 and
// returns to its old value when the box is answered.
void M_StartMessage(const char *text, void (*routine)(int key), int needs_input);
// Slider mouse control: run by a page's draw routine after drawing the
// thermometer of the cursor row at x, y with the given steps.
void M_MK_HandleSliderMouseControl(int x, int y, int steps, int *value, int low, int high);
// The page-group footer "< SCROLL PAGES >" and "PAGE n/m".
void M_DrawScrollPages(int x, int y, int row, const char *pages);
// Fade opacity of a fade step (0, 50, 100, 150, 200, 255).
int M_FadeOpacity(int step);

// ---- Drawing ----

// Thermometer of steps positions with the knob at value.
void M_DrawThermo(int x, int y, int steps, int value, int row);
// Covers the whole frame with the flat "FLOOR4_8" (pages that hide the
// game) and asks the status bar to redraw itself afterwards.
void M_DrawFlatBackground();

// ---- Classic pages ----

void M_ClassicInit();
void M_NewGame(int row);
void M_EndGame(int argument);
void M_ChangeMessages(int argument);
void M_QuitZARN(int argument);
void M_QuitResponse(int key);
void M_SfxVol(int argument);
void M_MusicVol(int argument);
// The quit prompt composed as M_QuitZARN shows it (160 bytes).
const char *M_QuitPrompt();
// Starts a new game at skill on the chosen episode's first map.
void M_StartNewGame(int skill);

// ---- Save and load pages ----

void M_SaveLoadInit();
void M_LoadGame(int argument);
void M_SaveGame(int argument);
void M_ReadSaveStrings();
void M_LoadSelect(int slot);
void M_SaveSelect(int slot);
void M_QuickSave();
void M_QuickLoad();
// The Del key on the load or save page; true when a prompt opened.
bool M_DeleteSlotPrompt();
void M_ConfirmDeleteGameResponse(int key);
void M_ForceLoadGameResponse(int key);
// Save-name entry: one key (fixed codes) and the typed character.
void M_SaveNameKey(int key, int ch);
// A right click during entry: cancelled, slots read again.
void M_CancelSaveName();
// The bottom line's texts: level time as m:ss or h:mm:ss, and the map's
// name (MAPxx in the map set or for episode 0, else ExMy).
void M_SaveSlotTimeText(int32_t tics, char *out, size_t size);
void M_SaveSlotMapText(int episode, int map, char *out, size_t size);
// What the slots of the current page hold as last read (rows 0..7).
const char *M_SaveSlotName(int slot);
// The line under the page that says the slot's save lies in the other
// organize setting's folder; "" for a save of the folder in use.
const char *M_SaveSlotFolderNote(int slot);
bool M_SaveSlotPreview(int slot, const uint8_t **pixels);
bool M_SaveSlotSummary(int slot, int *skill, int *episode, int *map, int *leveltime);

// ---- Options root ----

void M_Choose_MK_Main(int row);
