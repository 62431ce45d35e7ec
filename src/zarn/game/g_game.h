// Game state that the game core owns and every Zarn module reads: the
// current game's settings, the players, the level clocks, the demo and
// network flags, and the fresh-life reset of a player.
// Depends on: the player record, the game tables (maximum ammunition).
#pragma once

#include <cstdint>

#include "d_player.h"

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

// ---- Game flow and new games ----
// Requests from input, menus and the play code set gameaction; the action
// runs at the start of the next G_Ticker, between tics.

struct mapthing_t;
struct event_t;
struct ticcmd_t;

extern int32_t usergame;       // a game the user plays (not a demo)
extern int32_t totalleveltimes;  // tics of the maps finished in this game
extern int32_t qvtabnum;       // music forced by the music cheat; -1 none
// The new-game request of the skill menu and the warp cheat.
extern int32_t d_skill;
extern int32_t d_episode;
extern int32_t d_map;
extern int32_t singledemo;     // one demo from the command line; quit at its end
extern int32_t netdemo;        // the demo played or recorded is a network demo
extern int32_t defdemotics;    // tics of the demo played or recorded so far
extern int32_t deftotaldemotics;  // length of the demo being played

// Per-tic consistency bytes of each player's command, by tic modulo 128.
extern uint8_t consistancy[MAXPLAYERS][128];
extern int32_t turbodetected[MAXPLAYERS];

// Save requests: description, slot and the file to load next.
extern char savedescription[32];
extern int32_t savegameslot;
extern char savename[256];

// The commands of the tic being run, indexed by player.
extern ticcmd_t *netcmds;

// "compat_pistol_start": every level starts with a fresh life.
extern int compat_pistol_start;

// One game tic of the game flow.
void G_Ticker();
// The intermission is over: on to the next level or the finale.
void G_WorldDone();
// "-respawn", "-fast" and "-nomonsters" into their flags.
void G_ReadGameParms();
// Starts a new game at once and enters its first level.
void G_InitNew(int skill, int episode, int map);
// Requests a new game at the start of the next tic.
void G_DeferedInitNew(int skill, int episode, int map);
// Enters level gamemap of gameepisode with the current settings.
void G_DoLoadLevel();
// The level-select menu's game start with a chosen inventory.
void G_DoSelectiveGame();
// 1 when the player may appear at the spot (queueing the old body and
// spawning teleport fog), else 0.
int G_CheckSpot(int player, const mapthing_t *spot);
// Spawns the player at a random deathmatch start.
void G_DeathMatchSpawnPlayer(int player);
// The sky's centre row from its height and mouse look; runs the one-time
// per-sector sky check.
void G_SetSkyCenter();
// The game's responders after the menu; true when the event was used.
bool G_Responder(const event_t *ev);
