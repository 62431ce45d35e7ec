// Saving and loading games: the save action writes the whole game into a
// temporary file in the save folder and then renames it over the slot's
// file, so a slot file is never half-written and a failed save keeps the
// old one; the load action reads a slot's file back after checking the
// executable version, the players and the WAD file that holds the map, and
// never loses the game in progress to a damaged file.
// Depends on: the save-game stream, the game flow, the level start, the
// renderer's view size and border, messages, game sound, the menus' page.
#pragma once

#include <cstdint>

// Set when the player agreed to load a save whose map comes from another
// WAD file; the next load skips that question once.
extern int32_t force_loadgame;

// The load question of the last refused load: the recorded WAD name, the
// name of the WAD that holds the map now and the map's lump name.
extern char save_required_wad[260];
extern char save_current_wad[260];
extern char save_mapname[9];

// How the load question is put to the player: text and whether it wants a
// yes/no answer. The menus install their message box here; the default
// prints the text on the error stream. The answer sets force_loadgame and
// requests the load again (confirm) or drops it.
using loadgame_prompt_t = void (*)(const char *text, int yes_no);
extern loadgame_prompt_t loadgame_prompt;

// How a refused load is shown on screen: its reason, such as "zarnsav0.sav
// has no player 3" (one line, to be wrapped). The menus show it in a
// message box; the default shows nothing (the error stream has it too).
using loadgame_refused_t = void (*)(const char *reason);
extern loadgame_refused_t loadgame_refused;

// The save action: writes slot savegameslot with savedescription. A save
// that fails leaves the slot's file as it was, keeps the game in a private
// recovery file of the per-user folder when it can, and says both in one
// line with the reason.
void G_DoSaveGame();

enum loadresult_t
{
    LOAD_DONE,     // the file is the game now
    LOAD_REFUSED,  // not loaded, the reason shown; the game goes on as it was
    LOAD_LOST,     // damaged half-way with no game to go back to: the title loop starts
};
// Names path in savename as the file to load next. False, savename
// untouched, when the path is longer than any path the system can open.
bool G_NameLoadFile(const char *path);

// Loads the game in the file savename. Another version, a missing player,
// another WAD (the question is put) or a missing map are refused before
// anything changes. A fault found while reading the level (a cut file, an
// impossible number) is refused too: a level being played comes back from
// an image kept in memory, otherwise the title loop starts again.
// load_action: the load action of the menus, quick load, reload or
// "-loadgame": once the file passed its checks the command line's game
// switches are read again and, except at start-up, network play and a
// playing demo end, the console player becoming player 1. The demo
// start-up passes false, its demo having set all that.
loadresult_t G_DoLoadGame(bool load_action = false);
