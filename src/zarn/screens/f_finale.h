// The finale: text screens, art pages and the cast call.
//
// Stand-in until the finale is written: a plain screen; in the 32-map set
// it leads on to the next level after five seconds, otherwise it stays
// until the user quits or starts a game.
// Depends on: the game flow, the automap.
#pragma once

#include "i_input.h"

// Enters the finale: game state finale, pending action cleared, automap
// closed.
void F_StartFinale();
// Per tic; may request the world-done action.
void F_Ticker();
void F_Drawer();
// The cast call's key handling; true when the key was used.
bool F_Responder(const event_t *ev);
