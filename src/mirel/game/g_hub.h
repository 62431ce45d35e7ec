// Mirel hub travel, rebirth and new games: the level exit that strips the
// players before they leave, the travel between maps of a hub through the
// live save slot (a map left keeps its state and comes back as it was;
// leaving the hub forgets them all), new games, loading a saved game with
// its data-file check, and placing reborn players at a free start.
// Depends on: the game flow, the hub saves, the level set-up, the player
// and map-object records, the scripts, map information, rewind, demos, the
// status bar, the intermission, the menus' data-file prompt.
#pragma once

#include <cstdint>

#include "p_game.h"

struct mapthing_t;

// precache (the level set-up precaches the level's graphics) and
// G_DeathMatchSpawnPlayers (the level set-up's deathmatch step): p_game.h,
// included above.

// Resets for a new game: rewind key frames, the live and reborn slots,
// world variables and deferred scripts, the rebirth position.
void G_StartNewInit();
// Starts map at skill (episode kept for the records).
void G_InitNew(int skill, int episode, int map);
// The map a new game starts on: the first of warp number 1 (map 1 when no
// map has it).
int G_FirstMap();
// A new game at TempSkill on the first map of warp number 1.
void G_DoNewGame();
// Loads the game of slot GameLoadSlot on the save page, asking first when
// it was made with other data files. True when the game was loaded; false
// when the load was refused or waits for the player's answer.
bool G_DoLoadGame();
// The level-completed action: players leave, then the intermission or the
// finale.
void G_DoCompleted();
// Network rebirth of player at RebornPosition (or a deathmatch start).
void G_DoReborn(int player);
// Travel to map at entry position through the live slot.
void SV_MapTeleport(int map, int position);
// True when player's body fits at start; then the teleport fog appears.
bool G_CheckSpot(int player, mapthing_t *start);
// Puts player on a free deathmatch start (its own start after 20 tries).
void G_DeathMatchSpawnPlayer(int player);
