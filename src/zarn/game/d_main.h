// Zarn start-up: the start-up sequence that brings every subsystem up in a
// fixed order and hands over to the main loop, the state it leaves for the
// rest of the game, the configuration bindings, and the small services of
// start-up and exit (game name, data files, save folder, end screen, mouse
// grab test).
#pragma once

#include <cstdint>
#include <string>

// ---- State the start-up leaves for the game ----

// Positions of switches on the command line (0 when absent), read as flags.
extern int32_t respawnparm;  // "-respawn"
extern int32_t devparm;      // "-devparm"

extern int32_t startskill;      // 0-based
extern int32_t startepisode;    // 1-based
extern int32_t startmap;        // 1-based
extern int32_t autostart;       // start a game at once
extern int32_t startloadgame;   // save slot to load, -1 none
extern int32_t testcontrols;    // "-testcontrols": control test mode

// Player name for network games (configuration "player_name"); a random
// name is made at start-up when it is empty.
extern char *net_player_name;

// ---- Game name, data files, saves and exit ----

// The save folder, ending in '/', or empty for the current folder.
extern char *savegamedir;
// The folder the other setting of organize_savefiles chooses, where saves
// made before the option changed are still found; "" when it is the same.
extern std::string savegame_otherdir;
// Configuration "savegames_path": records the save folder in use.
extern char *SavePathConfig;
// Configuration "organize_savefiles": a subfolder per maps file.
extern int organize_savefiles;
// Configuration "vid_enzarn": 0 no end screen, 1 always, 2 only when a
// loaded file replaces it.
extern int vid_enzarn;

// The game's description, preferring a start-up banner that a patch
// replaced (formatted with the emulated version); otherwise a copy of
// description. New heap string without surrounding blanks.
char *GetGameName(const char *description);

// Prints "  adding %s\n" and adds the file to the lump directory; true when
// it was added.
bool D_AddFile(const char *path);

// Chooses the save folder ("-savedir", or a folder per data set under the
// configuration folder, or the current folder) and creates it.
void D_SetSavegameDirectory();

// Exit routine (normal exits only): shows the end-of-game text screen.
void D_Enzarn();
// The 80 x 25 screen of two bytes per cell the end screen shows: the lump's
// first bytes, blank cells (space on black) where the lump is shorter.
constexpr int ENZARN_BYTES = 80 * 25 * 2;
void D_EnzarnScreen(const uint8_t *lump, int length, uint8_t screen[ENZARN_BYTES]);

// Exit routine (also on fatal errors): finishes a demo being recorded.
void G_CheckDemoStatusAtExit();

// Non-zero while the game wants the mouse grabbed.
int D_GrabMouseCallback();

// ---- Configuration ----

// Binds every Zarn row of the configuration table to its variable and sets
// the message-player keys' defaults.
void D_BindVariables();

// ---- Start-up ----

// The Zarn game's start-up; never returns.
[[noreturn]] void D_ZarnMain();

// Reads the "-warp" arguments into *episode and *map: in the 32-map set the
// map is the whole number after the switch; otherwise the episode and the
// map are the two whole numbers after it, or the two digits of one word
// ("13": episode 1, map 3). Any other text ends the program with the
// reason. Exposed for tests.
void D_ParseWarp(int p, int *episode, int *map);
