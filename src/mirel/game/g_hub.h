// Mirel hub travel, rebirth and new games: stand-ins until they are built
// (new games and loads only record the skill and map they would start).
// Depends on: the game flow.
#pragma once

// Resets for a new game, and the start of one at skill, episode and map.
void G_StartNewInit();
void G_InitNew(int skill, int episode, int map);
// Loads the game of slot GameLoadSlot at once.
void G_DoLoadGame();
// The level-completed action: the intermission or the finale next.
void G_DoCompleted();
// Network rebirth of player on the spot.
void G_DoReborn(int player);
// Travel to map at entry position through the live slot.
void SV_MapTeleport(int map, int position);
