// The intermission between two levels: the statistics of the finished
// level counted up with ticking sounds (single player, co-operative or
// deathmatch), and in the episode games the next-location map that marks
// the finished levels and points at the next one.
// Depends on: the finished-level record (d_player.h), the game flow.
#pragma once

#include "d_player.h"

// Starts the intermission with the record (kept by pointer; totals of 0 are
// raised to 1 in it). The game core has set the game state.
void WI_BeginIntermission(wminfo_t *info);
// Once per game tic in the intermission state; calls G_WorldDone when the
// intermission has run its course.
void WI_TickIntermission();
// Releases the pictures; the game flow calls it in the first tic whose game
// state is no longer the intermission.
void WI_ReleasePictures();
// Once per frame in the intermission state.
void WI_DrawIntermission();
