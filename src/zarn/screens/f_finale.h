// The finale: the story text typed out over a tiled flat, then in the
// episode games an art screen (a picture or the scrolling end with its
// closing letters) and in the 32-map sets the cast call, or the next level.
// Depends on: the game flow, the event record.
#pragma once

#include "i_input.h"

// Enters the finale: game state finale, pending action cleared, automap
// closed, the text and flat of the finished map, the finale music.
void F_StartFinale();
// The same after the last map that the data of a 32-map set holds, when
// the next one is missing: the game ends there with the closing text and
// the cast call, as after map 30.
void F_StartLastFinale();
// Once per game tic in the finale state, also while a menu is open or the
// game is paused (the finale deals with both).
void F_TickFinale();
// Once per frame in the finale state.
void F_Drawer();
// The cast call's key handling: a key press makes the member die. True
// when the event was taken; only key presses during the cast call are.
bool F_CastKeyDown(const event_t *ev);
