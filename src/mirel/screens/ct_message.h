// The player message slot: every short text shown to a player in play
// (pickups, mode toggles, script prints, chat lines) goes into one slot of
// that player's record, with a countdown, a lock that priority messages
// hold and a yellow-font flag. Drawing the message line is the chat
// module's.
// Depends on: the player records, the message settings.
#pragma once

#include "d_player.h"
#include "p_game.h"

// MESSAGETICS and the posts CT_SetMessage and CT_SetPriorityMessage, which
// the actors and the world use too: p_game.h, included above.

// One tic of the slot's countdown (the game core runs it at the end of
// every tic for the display player): the tics drop while above 0, and at 0
// the lock and the yellow flag clear.
void CT_MessageTicker(player_t *player);
