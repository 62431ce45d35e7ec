// The game core's flow: new games, level loading, the game tic and the
// responders, with the requests and counters around them. The game state
// that every Zarn module reads (the current game, players, level clocks,
// demo and network flags) is declared in p_game.h, included here.
// Depends on: the player record, the simulation's view of the game core.
#pragma once

#include <cstdint>

#include "d_player.h"
#include "p_game.h"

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
// The new game requested keeps the game in progress when its map is
// refused (the warp cheat's, a jump within the game as a load is).
extern int32_t d_keepgame;
extern int32_t singledemo;     // one demo from the command line; quit at its end
extern int32_t netdemo;        // the demo played or recorded is a network demo
extern int32_t defdemotics;    // tics of the demo played or recorded so far
extern int32_t deftotaldemotics;  // length of the demo being played

// Per-tic consistency bytes of each player's command, by tic modulo 128.
extern uint8_t consistancy[MAXPLAYERS][128];
extern int32_t turbodetected[MAXPLAYERS];

// Save requests: description and slot (savename, the file to load next:
// p_game.h).
extern char savedescription[32];
extern int32_t savegameslot;

// The commands of the tic being run, indexed by player.
extern ticcmd_t *netcmds;

// "compat_pistol_start": every level starts with a fresh life.
extern int compat_pistol_start;

// One game tic of the game flow.
void G_Ticker();
// What a map refused after the first tic does in this engine.
struct d_refusal_hooks_t;
extern const d_refusal_hooks_t zarn_refusal_hooks;
// The intermission is over: on to the next level or the finale.
void G_WorldDone();
// "-respawn", "-fast" and "-nomonsters" into their flags.
void G_ReadGameParms();
// Starts a new game at once and enters its first level.
void G_InitNew(int skill, int episode, int map);
// The marker lump name of a map ("MAP04", "E2M3"), in a static buffer; a
// number too long for a lump name is kept whole, so it names what was asked.
const char *G_MapLumpName(int episode, int map);
// True when the data holds the map a new game on episode and map starts
// on: starting one that is absent is refused, never fatal.
bool G_NewGameMapExists(int episode, int map);
// True when episode and map, as the player typed them ("-warp", "-episode",
// a host's settings), name a map of the data that a new game starts on
// unchanged: one the new game would hold to another episode or map (map 10
// of an episode, episode 0) is not.
bool G_StartMapExists(int episode, int map);
// Tells the player (and the error stream) that the named map is not in the
// data and so cannot be started.
void G_RefuseMissingMap(const char *name);
// Requests a new game at the start of the next tic.
void G_DeferedInitNew(int skill, int episode, int map);
// Enters level gamemap of gameepisode with the current settings.
void G_DoLoadLevel();
// The level-select menu's game start with a chosen inventory.
void G_DoSelectiveGame();
// 1 when the player may appear at the spot (queueing the old body and
// spawning teleport fog), else 0.
int G_CheckSpot(int player, const mapthing_t *spot);
// The sky's centre row from its height and mouse look; runs the one-time
// per-sector sky check.
void G_SetSkyCenter();
// The game's responders after the menu; true when the event was used.
bool G_Responder(const event_t *ev);
