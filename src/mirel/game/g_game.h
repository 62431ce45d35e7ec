// Mirel game flow: the game state and the pending game action, the current
// skill and map, and the tic function the tic loop runs. So far the flow is
// a stand-in: the start-up's requests are recorded and nothing else runs.
// Depends on: the tic loop's command record, the player records.
#pragma once

#include <cstdint>

#include "d_ticcmd.h"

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

// ---- Title sequence ----

extern int32_t advancedemo;   // move the title sequence one step at the next tic
extern int32_t demosequence;  // current step; -1 before the first
extern int demo_internal;     // configuration: the title sequence plays its demos

// ---- Requests from the menus ----

// The pending new game of action ga_initnew.
extern int32_t TempSkill;
extern int32_t TempEpisode;
extern int32_t TempMap;
// The next save: slot 0..5 of the save page, its description, and the
// request to the tic-command builder to send the save special.
extern int32_t savegameslot;
constexpr int SAVE_DESCRIPTION_SIZE = 32;
extern char savedescription[SAVE_DESCRIPTION_SIZE];
extern int32_t sendsave;
// Slot reloaded after death; -1 none.
extern int32_t OnDeathLoadSlot;
// Load the save of GameLoadSlot with the current data files.
extern int32_t force_loadgame;
// The 72x45 preview of the next save, captured by the frame display after
// the next player view while capture is set.
struct savepreview_t
{
    uint8_t pixels[72 * 45];
    int32_t valid;
    int32_t capture;
};
extern savepreview_t SavePreviewCache;

// One game tic for every player (the tic loop's RunTic).
void RunTic(ticcmd_t *cmds, int32_t *ingame);

// New games (stand-ins until the game flow is built): resets for a new
// game, and the request to start one at skill, episode and map.
void G_StartNewInit();
void G_InitNew(int skill, int episode, int map);
// Requests leaving the level for map at entry position.
void G_Completed(int map, int position);
// Loads the game of slot GameLoadSlot at once.
void G_DoLoadGame();
