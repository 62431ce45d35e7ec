// What the play simulation uses of the game core and of the screens above
// it: the game state that the game core owns and every Zarn module reads
// (the current game, the players, the level clocks, the demo and network
// flags), the fresh-life reset and deathmatch spawn of a player, the local
// view that the player thinker turns, the run setting, the sound starts,
// the message line and the automap's close. The simulation includes no
// header of the renderer, the game core or the screens: it declares here
// what it needs, and the modules named at each section define it and
// include this header.
// Depends on: the player record.
#pragma once

#include <climits>
#include <cstdint>

#include "d_player.h"
#include "tables.h"

// ---- Game state (g_game.cpp and the game core) ----

// gamestate values.
enum : int32_t
{
    GS_LEVEL = 0,
    GS_INTERMISSION = 1,
    GS_FINALE = 2,
    GS_DEMOSCREEN = 3,
};

// gameaction values that the play code requests.
enum : int32_t
{
    ga_nothing = 0,
    ga_loadlevel = 1,
    ga_newgame = 2,
    ga_loadgame = 3,
    ga_savegame = 4,
    ga_playdemo = 5,
    ga_completed = 6,
    ga_victory = 7,
    ga_worlddone = 8,
    ga_screenshot = 9,
    ga_rewind = 10,
};

// ---- The current game ----

extern int32_t gameskill;    // 0..4; 4 = nightmare
extern int32_t gameepisode;
extern int32_t gamemap;
extern int32_t gamestate;    // GS_*
extern int32_t gameaction;   // ga_*, performed at the start of the next tic
extern int32_t secretexit;   // the completed level was left by a secret exit

extern int32_t deathmatch;   // 0 co-op, 1 deathmatch, 2 second deathmatch mode
extern int32_t netgame;
extern int32_t nomonsters;
extern int32_t respawnmonsters;
extern int32_t fastparm;
extern int32_t coop_spawns;  // network-only things appear in single play
extern int32_t timelimit;    // deathmatch minutes, 0 none
extern int32_t havessg;      // the double-barrelled shotgun exists

extern int32_t playeringame[MAXPLAYERS];
extern player_t players[MAXPLAYERS];
extern int32_t consoleplayer;  // the player at this keyboard
extern int32_t displayplayer;  // the player whose view is shown

// ---- Level clocks and counters ----

extern int32_t leveltime;      // unfrozen tics since the level started
extern int32_t realleveltime;  // every tic the level ran, frozen ones too
extern int32_t oldleveltime;   // realleveltime at the last drawn frame
extern int32_t totalkilled;    // countable monsters killed in the level
extern int32_t bodyqueslot;

// ---- Demos, pausing and the display ----

extern int32_t demoplayback;
extern int32_t demorecording;
extern int32_t demostarttic;      // gametic at which the demo started
extern int32_t demo_gotonextlvl;  // a demo asked to skip to the next level
// The episode of the map a played demo fast-forwards to (demowarp); 0 on
// data of 32 maps, whose maps are told by their number alone.
extern int32_t demowarp_episode;
extern int32_t timingdemo;
extern int32_t nodrawers;
extern int32_t paused;
extern int32_t menuactive;
extern int32_t xom_freeze;        // freeze mode: only player bodies think

// ---- Patchable start values of a new life ----

extern int32_t deh_initial_health;
extern int32_t deh_initial_bullets;
// Cells one BFG shot takes (patch key "BFG Cells/Shot").
extern int32_t deh_bfg_cells_per_shot;
// Patch key "Monsters Infight": missiles hurt monsters of their shooter's
// own kind.
extern int32_t deh_species_infighting;

// Configuration "aud_full_sounds": weapon sounds come from per-player
// origins instead of the body, so they do not cut the body's sounds.
extern int aud_full_sounds;

// Gives a player a fresh life: the record is cleared except frags and the
// kill, item and secret counts; live, start health, pistol ready, fist and
// pistol owned, start bullets, maximum ammunition from the table, and the
// attack and use buttons taken as held so that a held button does not fire
// at once.
void G_PlayerReborn(int player);

// Spawns the player at a random deathmatch start.
void G_DeathMatchSpawnPlayer(int player);

// The file of the last save, empty when none: a dead player's use key
// loads it again, or restarts the level with it cleared. It holds any path
// the system can open.
extern char savename[PATH_MAX];

// ---- Input (g_ticcmd.cpp, g_controls.cpp) ----

// The console player's view as the mouse has already turned it.
struct localview_t
{
    angle_t oldticangle;  // ticangle one tic earlier
    angle_t ticangle;     // moved by the player thinker
    int16_t ticangleturn; // part of this tic's turn the view has not shown yet
    double rawangle;      // negative sum of the mouse turn since the last command
    angle_t angle;        // mouse turn already applied to the view
};
extern localview_t localview;

extern int always_run;  // configuration: run unless the speed control is held
// A run control is held.
bool speedkeydown();

// ---- Sound (s_sound.cpp) ----

// Starts sound effect sfx_id at the origin's position, or without a place
// (centred, full effects volume) with a null origin. Does nothing while
// drawing is off (timing runs, demo fast-forward) or the effects volume is
// 0; a number outside 1..NUMSFX - 1 is fatal ("Bad sfx #: %d").
void S_StartSound(const void *origin, int sfx_id);
// Stops the first busy channel whose origin is origin (null included).
void S_StopOriginSound(const void *origin);
// True when a busy channel plays sound sfx_id from origin.
bool S_OriginPlaying(const void *origin, int sfx_id);
// Level start (and the end of a demo): stops every channel and starts the
// level's song.
void S_Start();

// ---- Message line and automap (ct_chat.cpp, am_map.cpp) ----

// Posts text on the player's message line for MESSAGETICS. An ordinary
// message (priority 0) is dropped while a priority message holds the line
// or messages are off; a priority message (1) is always taken and holds
// the line. colour is a colour translation (null: none). The text is not
// copied: it must outlive the message.
void CT_SetMessage(player_t *player, const char *text, int priority = 0,
                   const uint8_t *colour = nullptr);

extern int32_t automapactive;  // the automap is shown
// Closes the automap.
void AM_Close();
