// The player message slot: every short text shown to a player in play
// (pickups, mode toggles, script prints, chat lines) goes into one slot of
// that player's record, with a countdown, a lock that priority messages
// hold and a yellow-font flag. Drawing the message line is the chat
// module's.
// Depends on: the player records, the message settings.
#pragma once

#include "d_player.h"

// Tics a message shows.
constexpr int MESSAGETICS = 140;

// Posts an ordinary message: when the slot is not locked and messages are
// on, copies at most 79 characters of text, shows it for MESSAGETICS, clears
// the state words and the yellow flag. Otherwise does nothing.
void CT_SetMessage(player_t *player, const char *text);
// A priority post (received chat, key pickups, script prints): takes the
// slot whatever holds it, for tics, with the lock set and the yellow flag
// as given; at most 79 characters.
void CT_SetPriorityMessage(player_t *player, const char *text, int tics, bool yellow);

// One tic of the slot's countdown (the game core runs it at the end of
// every tic for the display player): the tics drop while above 0, and at 0
// the lock and the yellow flag clear.
void CT_MessageTicker(player_t *player);
