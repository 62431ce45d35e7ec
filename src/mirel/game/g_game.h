// Mirel game flow: the game state and the pending game action, the current
// skill and map, and the tic function the tic loop runs. RunTic notes
// players who left, advances the title sequence, checks for rebirth, runs
// the pending game actions, hands each player its command (demo playback
// and recording, the network consistency check), reacts to the pause and
// save specials, and runs the tickers of the current game state. Also the
// game-speed change and the save request's preview cache.
// Depends on: the tic command record, the tic loop, the player records,
// the level set-up, hub travel, saves, demos, rewind, the screens, the
// status bar, the automap, chat, the message slot, the widgets, sound.
#pragma once

#include <cstdint>

#include "d_ticcmd.h"
#include "net_defs.h"
#include "p_game.h"

// The game state, the current game, the level clocks and the pending level
// exit, which the simulation reads and writes too: p_game.h, included
// above.

// ---- Requests from the menus ----

// The pending new game of action ga_initnew.
extern int32_t TempSkill;
extern int32_t TempEpisode;
extern int32_t TempMap;
// The next save: slot 0..5 of the save page (the menus keep the page), its
// description, and the request to the tic-command builder to send the save
// special.
extern int32_t savegameslot;
constexpr int SAVE_DESCRIPTION_SIZE = 32;
extern char savedescription[SAVE_DESCRIPTION_SIZE];
extern int32_t sendsave;
// Load the save of GameLoadSlot with the current data files.
extern int32_t force_loadgame;
// The 72x45 preview of the next save (palette indices row by row),
// captured by the frame display after the next player view while capture
// is set, and read by the save writer.
struct savepreview_t
{
    uint8_t pixels[72 * 45];
    int32_t valid;
    int32_t capture;
    // Times the save in hand went out again to wait for the preview.
    int32_t resends;
};
extern savepreview_t SavePreviewCache;

// The thing the aim probe found this tic (null: none), for the crosshair
// colour and the target-health widget.
struct mobj_t;
extern mobj_t *aim_probe_target;

// Consistency bytes: per player, per tic slot.
extern uint8_t consistancy[NET_MAXPLAYERS][BACKUPTICS];
// The commands of the tic being run.
extern ticcmd_t *netcmds;

// ---- Title sequence ----

extern int32_t advancedemo;   // move the title sequence one step at the next tic
extern int32_t demosequence;  // current step; -1 before the first
extern int32_t pagetic;       // tics left on the current page
extern const char *pagename;  // picture of the current page
extern int demo_internal;     // configuration: the title sequence plays its demos

// ---- Entries ----

// One game tic for every player (the tic loop's RunTic).
void RunTic(ticcmd_t *cmds, int32_t *ingame);
// What a map refused after the first tic does in this engine.
struct d_refusal_hooks_t;
extern const d_refusal_hooks_t mirel_refusal_hooks;
// Game speed: 0 back to 100 %, 1 one step faster, other values one step
// slower; refused with a message in network games.
void G_XOM_ChangeGameSpeed(int direction);
// True, after telling the player, when the data does not hold map MAPnn:
// every way into a new map checks it and refuses instead of ending the
// program.
bool G_MapMissing(int map);
// The map of a warp number (as MAPINFO's "next" names maps); -1, after
// telling the player, when no map of MAPINFO has it.
int G_MapOfWarpNumber(int warp);
