// Saving and loading games: the save action writes the whole game into a
// temporary file in the save folder and then renames it over the slot's
// file, so a slot file is never half-written and a failed save keeps the
// old one; the load action reads a slot's file back after checking the
// executable version and the WAD file that holds the map.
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

// The save action: writes slot savegameslot with savedescription.
void G_DoSaveGame();
// Loads the game in the file savename (the load action opens nothing
// else). A file of another version or with a damaged tag is ignored;
// malformed contents end the program with "Bad savegame...".
void G_DoLoadGame();
