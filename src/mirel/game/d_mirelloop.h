// The Mirel main loop: the engine's instance of the tic loop's callbacks
// and the loop that runs the due tics, updates sound once per new tic and
// draws a frame while the window can be seen, for ever. Also the window
// and mouse hooks the tic loop and the event pump call.
// Depends on: the tic loop, the sound and music back ends, game sound, the
// frame display, the event dispatch, the command builder, the game flow,
// the menus.
#pragma once

#include <cstdint>

#include "d_loop.h"
#include "i_input.h"

// { QX_ProcessEvents, G_BuildTiccmd, RunTic, MN_Ticker }.
extern const loop_interface_t mirel_loop_interface;
// The event pump, window visibility and the level clock for the tic loop;
// the mouse hooks for the event pump.
extern const loop_hooks_t mirel_loop_hooks;
extern const input_game_hooks_t mirel_input_hooks;

// gametic at the last sound update.
extern int32_t oldgametic;

// Entered once at the end of the start-up; never returns: the "-debugfile"
// file, then QX_MainLoopPass for ever.
[[noreturn]] void QX_GameLoop();
// One pass: runs the due tics, updates sound once when new tics ran, draws
// a frame when the window can be seen.
void QX_MainLoopPass();
