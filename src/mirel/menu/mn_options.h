// What the Mirel option pages (8..35) share: the text and colour pair a row
// shows, the stepping rules of value rows, the one-shot routines that
// re-initialise the picture after a change, the engine services those
// routines call (one record, so the order of a re-initialisation can be
// watched), the page rings' remembered pages and the binding tables.
// Depends on: the menu framework (mn_local.h).
#pragma once

#include "m_optstep.h"
#include "mn_local.h"

// ---- Colour pairs of value texts ----

enum mn_pair_t : int
{
    PAIR_GREEN,
    PAIR_RED,        // dark red
    PAIR_PLAINRED,
    PAIR_YELLOW,
    PAIR_ORANGE,
    PAIR_AMBER,
    PAIR_OLIVE,
    PAIR_DARKGREEN,
    PAIR_BLUE,
    PAIR_GREY,
    PAIR_MENU,
    PAIR_GAMMA,      // light grey, glowing in the brightest menu colour
    PAIR_NA,         // dark red, glowing red
    NUM_PAIRS,
};

// The normal and the highlight translation of a pair.
const uint8_t *MN_PairBase(int pair);
const uint8_t *MN_PairGlow(int pair);

// What a row shows right of its label: an empty text shows nothing; y -1
// puts it on the row (MN_PageRowY), x -1 right-aligned.
struct mn_shown_t
{
    char text[48];
    int pair;
    int x;  // -1: right-aligned to 320 - page x
    int y;
};

// The value text of row of page index (false for rows without one).
bool MN_RowShown(int page, int row, mn_shown_t *shown);
// The default rule: green when nonzero, dark red when zero.
inline int MN_OnOff(int value)
{
    return value != 0 ? PAIR_GREEN : PAIR_RED;
}
void MN_Show(mn_shown_t *shown, const char *text, int pair);
void MN_ShowNumber(mn_shown_t *shown, int value, int pair);
// texts[value], or texts[0] outside 0..count-1.
const char *MN_Pick(const char *const *texts, int count, int value);
template <int N>
const char *MN_Pick(const char *const (&texts)[N], int value)
{
    return MN_Pick(texts, N, value);
}

// Draws the current option page: title, headings (the texts of its spacer
// rows), and every row's value text at its fade.
void MN_DrawOptPage(const char *title);
// Fills the screen with the flat "F_032" (fatal when missing).
void MN_FillBackground();
// A text centred at y in one translation.
void MN_Centered(const char *text, int y, int cr_index);

// ---- Stepping ----

// Values step by the shared rules (m_optstep.h: M_StepWrap, M_StepClamp,
// M_StepFloat).
// Stores next with the value-change sound when it differs (not while the
// selected row of the open page is a value or choice row: the responder
// sounds then).
void MN_Set(int *variable, int next);
void MN_SetFloat(float *variable, float next);
inline void MN_Wrap(int *variable, int direction, int low, int high)
{
    MN_Set(variable, M_StepWrap(*variable, direction, low, high));
}
inline void MN_Clamp(int *variable, int direction, int low, int high)
{
    MN_Set(variable, M_StepClamp(*variable, direction, low, high));
}
// The value-change sound rule on its own.
void MN_ChangeSound(bool changed);

// ---- Re-initialisation ----

struct mn_services_t
{
    void (*ReInitGraphics)();
    void (*InitTrueColormaps)();  // "COLORMAP" or "FOGMAP" by the level
    void (*InitLightTables)();
    void (*ExecuteSetViewSize)();
    void (*FillBackScreen)();
    void (*SkyFlat)();            // sky flat number from "F_SKY"
    void (*AutomapLevelInit)();   // AM_LevelInit(1)
    void (*AutomapStart)();
    void (*SetColorPanes)();
    void (*SetPalette)();         // I_SetPalette(SB_palette) unless a demo warp runs
    void (*InitPALTransMaps)();
    void (*ApplyFullscreen)();
    void (*SetVSync)();
    void (*ShutdownSound)();
    void (*InitSound)();
    void (*SetMusicVolume)();     // from snd_MusicVolume
    void (*StartMapSong)();       // the map's song again
};
extern mn_services_t mn_services;
extern const mn_services_t mn_engine_services;

// Stores a one-shot routine for the start of the next drawn frame.
void MN_SetHook(void (*hook)());
// The colour rows' routine: colour tables, border, status bar, panes, palette.
void M_MK_ColorHook();
void M_MK_ApplyResetHook();

// ---- Pages, rings and routines shared between page groups ----

extern int Keybinds_Cur, Mousebinds_Cur, GamepadBinds_Cur, Gameplay_Cur, Misc_Cur;

extern menu_t MK_Def_Video_1, MK_Def_Video_2, MK_Def_Display, MK_Def_Sound, MK_Def_Controls;
extern menu_t MK_Def_Keybinds_1, MK_Def_Keybinds_2, MK_Def_Keybinds_3, MK_Def_Keybinds_4;
extern menu_t MK_Def_Keybinds_5, MK_Def_Keybinds_6, MK_Def_Keybinds_7, MK_Def_Keybinds_8;
extern menu_t MK_Def_MouseBinds1, MK_Def_MouseBinds2, MK_Def_MouseBinds3;
extern menu_t MK_Def_GamepadBinds, MK_Def_GamepadBinds_2;
extern menu_t MK_Def_GamepadSettings_1, MK_Def_GamepadSettings_2;
extern menu_t MK_Def_Widgets, MK_Def_Automap;
extern menu_t MK_Def_Gameplay_1, MK_Def_Gameplay_2, MK_Def_Gameplay_3;
extern menu_t MK_Def_Misc_1, MK_Def_Misc_2;

// Value texts of each page group (page index, row).
bool MN_ShownVideo(int page, int row, mn_shown_t *shown);
bool MN_ShownSound(int page, int row, mn_shown_t *shown);
bool MN_ShownBinds(int page, int row, mn_shown_t *shown);
bool MN_ShownPad(int page, int row, mn_shown_t *shown);
bool MN_ShownWidgets(int page, int row, mn_shown_t *shown);
bool MN_ShownGameplay(int page, int row, mn_shown_t *shown);
bool MN_ShownMisc(int page, int row, mn_shown_t *shown);

void M_Choose_MK_Keybinds(int);
void M_Choose_MK_Mousebinds(int);
void M_Choose_MK_GamepadBinds(int);
void M_Choose_MK_Gameplay(int);
void M_Choose_MK_Misc(int);
void M_ScrollVideo(int);
void M_ScrollGameplay(int direction);
void M_ScrollMisc(int);

// The footer of a binding or gamepad page: help line at y 170, "PGUP",
// the page text and "PGDN" at y 180.
void M_DrawBindFooter(const char *pagetext, const char *help);
// The name a binding row shows for code of kind (0 key, 1 mouse, 2 gamepad).
const char *M_MakeBindName(int row, int code, int kind);
// Key name of a code ("---" for codes without one).
const char *M_KeyName(int code);
// Whether a binding capture runs.
bool MN_Capturing();

// The three binding tables (filled at menu start-up); the key table's part.
void MN_InitBindTables();
void MN_InitBindTables_Keys();
constexpr int NUM_KEYBINDS = 94;
constexpr int NUM_MOUSEBINDS = 30;
constexpr int NUM_GAMEPADBINDS = 17;

// ---- Music device start ----

// A music device chosen on the sound page waits for the player to stop
// stepping through the devices; the menu's ticker counts the wait down and
// then restarts the sound layer (at once when the menu has closed).
void MN_MusicRestartTicker();
bool MN_MusicRestartPending();
