// What the options pages share: their page records, the stepping rules of
// value rows, drawing a row's value in its colour pair, and the engine
// services the pages re-initialise after a change. The services go through
// one record of routines so that the order of the re-initialisation can be
// watched (tests put recorders in it); the engine's record calls the real
// video, renderer, status bar, automap and sound routines.
// Depends on: the menu framework (m_local.h).
#pragma once

#include "m_local.h"
#include "m_optstep.h"

// ---- Pages ----

extern menu_t MK_Def_Video_1;
extern menu_t MK_Def_Video_2;
extern menu_t MK_Def_Display;
extern menu_t MK_Def_Sound;
extern menu_t MK_Def_Controls;

// Entry routines of the options root's rows.
void M_Choose_MK_Video(int row);
void M_Choose_MK_Display(int row);
void M_Choose_MK_Sound(int row);
void M_Choose_MK_Controls(int row);

// ---- Re-initialisation services ----

struct mk_services_t
{
    void (*ReInitGraphics)();           // frame buffer and textures for the screen settings
    void (*InitColormaps)();            // 32-bit colour maps
    void (*InitLightTables)();          // distance light tables
    void (*ExecuteSetViewSize)();       // view window and projection
    void (*FillBackScreen)();           // view border background
    void (*SegLengths)();               // fake-contrast wall light of the loaded level
    void (*InitPicAnims)();             // animated flats and textures
    void (*SetVSync)();                 // the renderer's vertical sync from vid_vsync
    void (*ApplyFullscreen)();          // the window's full-screen kind from the settings
    void (*RestorePalette)();           // the status bar's palette effect, selected again
    void (*InitPALTransMaps)();         // palette-mode colour tables
    void (*SetColorPanes)();            // palette-effect panes, frame surface kept
    void (*InitElementsBackground)();   // status-bar restore rectangles
    void (*AutomapLevelInit)(int keep_scale);
    void (*AutomapStart)();             // re-opens the automap centred on the player
    void (*AutomapInit)();              // automap colours
    void (*SetSkyCenter)();             // sky row after a mouse-look change
    void (*StopMusic)();
    void (*InitSound)();                // picks and starts the effects and music modules
    void (*ShutdownPackMusic)();
    void (*ShutdownSdlMusic)();
    void (*ChangeMusic)(int music, int looping);
};

// The record the pages call; starts as the engine's own.
extern mk_services_t mk_services;
extern const mk_services_t mk_engine_services;

// ---- Stepping ----

// Values step by the shared rules (m_optstep.h: M_StepWrap, M_StepClamp,
// M_StepFloat).
// Stores value in *variable, with the value-change sound when it differs.
void M_MK_Store(int *variable, int value);

// ---- Drawing ----

// A value's base and glow colour translations (cr indexes); base -1 draws
// the font's own colours.
struct mk_colours_t
{
    int base;
    int glow;
};

extern const mk_colours_t MK_DARKRED;
extern const mk_colours_t MK_RED;
extern const mk_colours_t MK_GREEN;
extern const mk_colours_t MK_YELLOW;
extern const mk_colours_t MK_ORANGE;
extern const mk_colours_t MK_GRAY;
extern const mk_colours_t MK_LIGHTGRAY;
extern const mk_colours_t MK_BLUE;
extern const mk_colours_t MK_PLAIN;

// Draws text ending at x 320 - page x on the row of the current page, at
// the row's highlight fade.
void M_MK_DrawValue(int row, const char *text, mk_colours_t colours);
// Draws text at x, y at the fade of the current page's row.
void M_MK_DrawGlow(int x, int y, int row, const char *text, mk_colours_t colours);
// A heading or title centred on x 160 in yellow.
void M_MK_DrawTitle(int y, const char *text);

// ---- Sound ----

// The OPL option texts snd_dmxoption points at: OPL3 and OPL2.
extern char mk_opl3_option[];
extern char mk_opl2_option[];


// Restarts the sound layer after a device change: music stopped, the
// modules shut down and chosen again, volumes applied and the song of the
// moment started again. With effects the channels and the effects' lumps
// are forgotten first and the new effects module preloads the table.
void M_MK_RestartSound(bool effects);
// A music device chosen on the sound page waits for the player to stop
// stepping through the devices; the menu's ticker counts the wait down
// and then starts it (at once when the menu has closed).
void M_MK_MusicRestartTicker();
bool M_MK_MusicRestartPending();
