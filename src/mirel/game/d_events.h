// Mirel event dispatch: empties the event ring once per built tic and
// offers each event, in a fixed order, to the menus, the demo and pause
// keys, the spy and rewind keys, chat, the cheat codes, the automap and
// last the game's own controls, which record key, mouse and gamepad state
// for the command builder and act on the inventory, weapon-cycling and
// toggle keys. The first stage that takes an event ends its processing.
// Depends on: the event ring, the controls, the command builder's input
// state, the menus, chat, cheats, the automap, the status bar, the
// renderer's view size, game sound and music, the game flow, the message
// slot, the player records.
#pragma once

#include "i_input.h"

// The tic loop's ProcessEvents.
void QX_ProcessEvents();
// One event through every stage (QX_ProcessEvents calls it per event).
void QX_Responder(const event_t *ev);
