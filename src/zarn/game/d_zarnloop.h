// The Zarn engine's side of the tic loop: the four callbacks it hands over
// (events, command building, the tic function, the menu ticker), the tic
// function RunTic with player departures and the title sequence, and the
// key-driven game-speed change.
// Depends on: the tic loop, the event pump, the game flow, the menus,
// game sound, the message line.
#pragma once

#include <cstdint>

#include "d_loop.h"
#include "i_input.h"

// { D_ProcessEvents, G_BuildTiccmd, RunTic, M_Ticker }.
extern const loop_interface_t zarn_loop_interface;

// ---- Title sequence ----

extern int32_t advancedemo;    // move the title sequence one step at the next tic
extern int32_t demosequence;   // current step; -1 before the first
extern int32_t pagetic;        // tics the current page stays up
extern const char *pagename;   // lump of the page the demo screen shows
extern const char *defdemoname;  // demo to play
// The demo's name in messages when it came from a file: the file's name in
// capitals without ".lmp", whole (a lump name keeps only 8 letters); null
// for a lump of the game data.
extern const char *demoshownname;
// The message when the lump a demo switch named is not in the data; null
// for the title sequence's demos.
extern const char *demomissingtext;
// The lump of a demo given as a file, played by its number; -1 when
// defdemoname names the lump to play.
extern int32_t defdemolump;
// Configuration "demo_internal": the title sequence plays its demos.
extern int demo_internal;

// The departure message "Player N left the game".
constexpr int EXITMSG_SIZE = 80;
extern char exitmsg[EXITMSG_SIZE];

// The window and mouse hooks the tic loop and the event pump call (the
// event pump itself, window visibility, the level clock, the per-frame
// mouse reading); the start-up hands them to the shared layer in the
// engine's settings record.
extern const loop_hooks_t zarn_loop_hooks;
extern const input_game_hooks_t zarn_input_hooks;

// Hands every queued input event to the menu, then to the game's
// responders (slot ProcessEvents).
void D_ProcessEvents();

// One game tic for every player: departures, the title sequence, the game
// flow.
void RunTic(ticcmd_t *cmds, int32_t *ingame);

// Moves the title sequence on by one step.
void D_DoAdvanceDemo();
// The start-up check of the title page, for a start whose first picture
// it is (the title sequence): present but not a valid picture is fatal,
// naming the lump and its file, before the first tic. A start that shows
// something else first (a level, a demo, a saved game) needs no title page:
// there it is drawn black when damaged, with one warning, as every other
// full-screen page.
void D_CheckTitlePage();

// Direction 1 one step faster, 0 back to 100 %, anything else one step
// slower; refused in network games.
void G_XOM_ChangeGameSpeed(int direction);
