// What the Mirel menu modules share among themselves: the page and item
// records, the table of 36 pages, the state of the open menu, prompts and
// the save pages, the binding-capture rows, and the framework routines the
// pages call. The rest of the engine sees only mn_menu.h.
// Depends on: the input events.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "i_input.h"
#include "mn_menu.h"

// ---- Items and pages ----

enum menuitemkind_t : int
{
    MIK_SPACER = 0,  // never selectable
    MIK_ACTION = 1,  // forward: handler(option)
    MIK_VALUE = 2,   // left/right: handler(0/1)
    MIK_CHOICE = 3,
    MIK_PAGE = 4,    // forward: handler(option) if any, then SetMenu(menu)
    MIK_SLIDER = 5,
};

using menu_handler_t = void (*)(int option);

struct menuitem_t
{
    int kind;
    const char *text;        // label, or null
    menu_handler_t handler;  // or null
    int option;
    int menu;                // page opened by a MIK_PAGE item; MENU_NONE otherwise
    int16_t fade;            // highlight step 0..5
};

struct menu_t
{
    int x;
    int y;
    void (*drawFunc)();
    int itemCount;
    menuitem_t *items;
    int lastOn;              // -1 none
    int font;                // MENU_FONT_* below
    int arrowsTurnPages;
    int pageKeysTurnPages;
    int prevMenu;            // MENU_NONE closes the menu
};

// Page fonts and row pitches. The option pages drawn over the game use
// font A in rows 9 pixels apart, so that fifteen rows, their footer and
// their help lines end above the status bar; the pages that cover the
// screen with their own background keep rows 10 apart.
enum : int
{
    MENU_FONT_OWN = 0,      // the page draws its items
    MENU_FONT_A = 1,        // font A, rows 10 apart
    MENU_FONT_B = 2,        // font B, rows 20 apart
    MENU_FONT_A_TIGHT = 3,  // font A, rows 9 apart
};

enum : int
{
    MENU_MAIN = 0,
    MENU_CLASS = 1,
    MENU_SKILL = 2,
    MENU_OPTIONS = 3,
    MENU_OPTIONS2 = 4,  // volume page
    MENU_FILES = 5,
    MENU_LOAD = 6,
    MENU_SAVE = 7,
    MENU_MK_MAIN = 8,   // options root
    MENU_COUNT = 36,
    MENU_NONE = 36,
};

extern menu_t *Menus[MENU_COUNT];

// Pages of the classic and file modules.
extern menu_t MainMenu, ClassMenu, SkillMenu, OptionsMenu, Options2Menu, FilesMenu;
extern menu_t LoadMenu, SaveMenu;
// The options root (the option pages 8..35 are in mn_options.h).
extern menu_t MK_Def_Main;

// ---- State of the open menu ----

extern menu_t *CurrentMenu;
extern int CurrentItPos;   // -1 none
extern int MenuTime;
extern int MenuWasPaused;
extern int typeofask;
extern int InfoType;       // help screen 0..3
extern int FileMenuKeySteal;
extern int slottextloaded;

extern int KbdIsBinding, keyToBind;
extern int MouseIsBinding, btnToBind;
extern int GamepadIsBinding, joyToBind;

extern int menu_mouse_allow_click;
extern int mousewait;
extern int joybuttons_prev;
extern int joybuttons_blocked;
extern int shade_wait;
extern int16_t cursor_tics;
extern int cursor_direction;

extern int FontABaseLump, FontAYellowBaseLump, FontBBaseLump, MauloBaseLump;

// Class chosen on the class page (0, 1, 2, or 4 random).
extern int MenuPClass;

// Quick slots (slot + 1; 0 none; -1 being chosen) and the quick titles.
extern int quicksave, quickload, quicksaveTitle, quickloadTitle;

// ---- Binding rows (tables of the binding pages, set by the menu start-up) ----

struct keybind_t
{
    int id;
    int page;
    int item;
    int *first;
    int *second;
    int def1;
    int def2;
    int group;  // 1: automap keys
};
struct mousebind_t
{
    int id;
    int page;
    int item;
    int *first;
    int *second;
    int def1;
    int def2;
};
struct gamepadbind_t
{
    int id;  // 2000..2016
    int page;
    int item;
    int *button;
    int def;
};
extern keybind_t *keybinds;
extern int numkeybinds;
extern mousebind_t *mousebinds;
extern int nummousebinds;
extern gamepadbind_t *gamepadbinds;
extern int numgamepadbinds;

// ---- Framework ----

// Menu sound: no origin, full volume, only while effects sound and drawing is on.
void MN_StartSound(int sfx);
// Pauses a single-player game without a demo (the file pages: save pauses
// outside network games only).
void MN_PauseSingle();
// Notes the game's pause state for the menus to give back when they
// close: only as the first page, help screen or prompt opens over the
// game, never from one that leads to another (that one has paused the
// game itself). Called before the page or prompt shows.
void MN_NoteGamePause();
// Every item's fade step 0.
void MN_ClearFades(menu_t *page);
// The item under the pointer on the current page, or -1.
int MN_HoverItem();
// Selects the item of a page just shown: the one under the pointer while
// the pointer leads, else the page's last item when it is one, else its
// first item that is not a spacer. The keyboard always has an item.
void MN_PickShownItem();
// A page of the load or save kind.
bool MN_IsFilePage(const menu_t *page);
// Sets up a locked message on the console player (text at most 79
// characters), the menus' answer that stays on the line over a page
// (ct_answer.h).
void MN_LockedMessage(const char *text);
// Opens a file page by key (save, load, volume).
void MN_OpenPageByKey(int index, bool pause_in_demo);
// Font B text and its width (the centring rule counts 5 for other characters).
void MN_DrTextB(const char *text, int x, int y);
int MN_TextBWidth(const char *text);
// A page of font A rows (either pitch).
bool MN_FontA(const menu_t *page);
// The pitch of a page's rows in 320x200 units.
int MN_RowHeight(const menu_t *page);
// The top of a row of a page, and of the page shown.
int MN_PageRowY(const menu_t *page, int row);
int MN_RowY(int row);
// Glyph opacity of a fade step.
int MN_GlowAlpha(int fade);
// Palette translation by number (null before the translations exist).
const uint8_t *MN_Translation(int range);
// Pointer drag of a slider: with a click armed and the pointer inside the
// band (320x200 units, band left at x, width w, top at y, height h) the value
// becomes (px - left + 5) * steps / width + low.
bool MN_SliderDrag(int x, int y, int w, int h, int steps, int low, int *value);

// ---- Classic pages ----

void SCNetCheck2(int option);
int SCNetCheck(int option);
void SCQuitGame(int option);
void SCInfo(int option);
void SCEndGame(int option);
void SCMessages(int option);
void SCSfxVolume(int option);
void SCMusicVolume(int option);
void SCScreenSize(int option);
void SCMouseSensi(int option);
void SCMouseSensi_y(int option);
void SCClass(int option);
void SCSkill(int option);
// A new game of skill from the first map (the skill page, the level keys);
// while a demo is recorded the recording starts over with it.
void MN_StartNewGame(int skill);
// The skill label of a class (0..4) and skill (0..4).
const char *MN_SkillName(int pclass, int skill);
// The class name shown on the save pages ("?" above 4).
const char *MN_ClassName(int pclass);

// ---- Save and load pages ----

void SCSaveCheck(int option);
void SCSaveGame(int slot);
void SCLoadGame(int slot);
// Description editing while FileMenuKeySteal: key and the typed character.
void MN_SaveNameKey(int key, int ch);
// The Delete key on a file page; true when the prompt opened.
bool MN_DeleteSlotPrompt();
// The slot file path of slot on the current page without ".sav" (the save
// folder, "mrl" and the number savepage * 10 + slot), in the other organize
// setting's folder when only that one holds the slot (what the page shows
// and a delete removes).
std::string MN_SlotBase(int slot);
// The line under the page that says the slot's save lies in the other
// organize setting's folder, as last read; "" for a save of the folder in
// use or an empty slot.
const char *MN_SlotFolderNote(int slot);

// ---- Prompts ----

// Raises a prompt of kind.
void MN_Ask(int kind, bool pause);
// The prompt rules of the responder (key, the event); -1 when the prompt
// rules leave the event alone.
int MN_PromptResponder(const event_t *ev, int key);
void MN_DrawPrompt();
// Performs the confirmed prompt of kind typeofask and ends the prompt.
void MN_MK_TypeOfAsk();
// The notice prompt's kind, and the lines of the notice shown last
// (MN_ShowNotice).
constexpr int ASK_NOTICE = 12;
const std::vector<std::string> &MN_NoticeLines();

// Gamma changed: the colour tables, the view border and the status bar
// again; asked for in the middle of a frame, once that frame is drawn.
void MN_ApplyGamma();
