// The main loop and the frame display: D_ZarnLoop runs due tics, draws a
// frame and updates sound positions for ever; D_Display composes one frame
// in a fixed order of layers (game state, view border, HUD, messages,
// menu, post effects), presents it and runs a screen wipe when the game
// state changed.
// Depends on: the tic loop, video, the renderer, the screens (status bar,
// automap, intermission, finale, wipes), the menus, widgets, game sound.
#pragma once

#include <cstdint>

#include "d_player.h"
#include "i_video.h"
#include "m_fixed.h"
#include "r_main.h"
#include "r_sky.h"  // the sky services the game flow uses

// Set when the main loop is entered; the end screen shows only after it.
extern int main_loop_started;
// gametic at the last sound update.
extern int oldgametic;
// The game state the screen shows; -1 forces a wipe.
extern int wipegamestate;
// Part of the current tic already elapsed (0..65535), for interpolation.
extern fixed_t fractionaltic;
// Configuration "vid_screenwipe": 0 off, 1 melt, 2 fast melt, 3
// crossfade, 4 fizzle.
extern int vid_screenwipe;

// The small picture of the view kept for save files: 72 x 45 palette
// indexes, row by row. A save request sets requested; the next drawn level
// frame captures the view and sets valid.
constexpr int SAVEPREVIEW_WIDTH = 72;
constexpr int SAVEPREVIEW_HEIGHT = 45;
struct saveg_preview_t
{
    uint8_t pixels[SAVEPREVIEW_WIDTH * SAVEPREVIEW_HEIGHT];
    int valid;
    int requested;
    // Times the save in hand went out again to wait for the preview.
    int resends;
};
extern saveg_preview_t saveg_preview_cache;

// Palette index of a frame-buffer colour (0 without colour tables).
uint8_t saveg_pixel_to_palette(pixel_t argb);

// Entered once at the end of the start-up; never returns: D_StartMainLoop,
// then D_MainLoopPass for ever.
[[noreturn]] void D_ZarnLoop();
// Opens the window and its renderer, unless they are open already. The
// start-up of a network game calls it before the players start, so that
// nobody waits at the first tics for this engine's window.
void D_OpenWindow();
// Before the first pass: a recording's header, the window and renderer
// (unless open), the view size and the clock of the tic loop.
void D_StartMainLoop();
// One pass: runs the due tics, draws a frame, updates sound positions
// once for every new tic.
void D_MainLoopPass();
// Draws and presents one frame.
void D_Display();
// Whether this frame draws the game's overlays over the game picture: the
// widgets, the minimap, the crosshair, the pause sign, the chat line and
// the player messages. They all give way while a menu page, message box
// or help page is up, so that nothing of them runs into the page; the
// picture under it (the view, the status bar or full-screen HUD, the
// automap when it is up, the intermission, the title page) stays. Only a
// message the menus post as their answer stays on the message line
// (ct_answer.h).
bool D_GameOverlaysShown();
// Whether this frame draws the player message line: with the overlays,
// or over a page when it holds the menus' answer (not over a page whose
// heading takes the line: the main page, the load and save pages). A line that is not shown
// keeps its time (CT_TickMessages), so a message that comes while a page
// is up is read in full once the page closes.
bool D_MessageLineShown();
