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

enum gamestate_t : int32_t
{
    GS_LEVEL = 0,
    GS_INTERMISSION = 1,
    GS_FINALE = 2,
    GS_DEMOSCREEN = 3,
};

// Requests run at the start of the next tic.
enum gameaction_t : int32_t
{
    ga_nothing = 0,
    ga_loadlevel = 1,
    ga_initnew = 2,
    ga_newgame = 3,
    ga_loadgame = 4,
    ga_savegame = 5,
    ga_playdemo = 6,
    ga_completed = 7,
    ga_leavemap = 8,
    ga_singlereborn = 9,
    ga_victory = 10,
    ga_worlddone = 11,  // never requested
    ga_screenshot = 12,
    ga_rewind = 13,
};

extern gamestate_t gamestate;
extern gameaction_t gameaction;
extern int32_t gameskill;     // 0-based
extern int32_t gameepisode;
extern int32_t gamemap;
extern int32_t deathmatch;    // 0 co-operative; "-deathmatch" sets 1
// Bit 1: the pause every player sees (it travels in the commands); bit 2:
// the local pause of demos and the intermission.
extern int32_t paused;
extern int32_t usergame;      // a game the player started (not a demo)
extern int32_t GameLoadSlot;  // slot of a pending load
// Level clock: tics of the level, and the values the frame display compares
// to know whether the clock moved since the last frame.
extern int32_t leveltime;
extern int32_t realleveltime;
extern int32_t oldleveltime;

// Pending level exit and the entry positions of hub travel and rebirth.
extern int32_t LeaveMap;
extern int32_t LeavePosition;
extern int32_t RebornPosition;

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
// Slot reloaded after death; -1 none.
extern int32_t OnDeathLoadSlot;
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
// Game speed: 0 back to 100 %, 1 one step faster, other values one step
// slower; refused with a message in network games.
void G_XOM_ChangeGameSpeed(int direction);
// Requests leaving the level for map at entry position (hub travel, g_hub).
void G_Completed(int map, int position);
