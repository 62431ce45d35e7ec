// Fresh presses: what of an event the dispatcher takes is a press made
// after the events before it. SDL repeats the key-down of a held key
// (auto-repeat), and a mouse event carries every button held; a message
// that a key dismisses ("press a key", "press y or n") takes only fresh
// presses, so that a key or button held when it appeared, and the
// repeats of a held key, leave it up until the player presses anew. The
// key press that ends a message is that message's: its repeats reach
// nothing until the key is released.
// Depends on: the event record (i_input.h).
#pragma once

#include "i_input.h"

// Called by the event ring for every event it hands to the dispatcher,
// with whether the pump posted it as SDL's repeat of a held key. False
// when the event is to be dropped: a repeat of the key press that ended
// a message.
bool I_NoteTakenEvent(const event_t *ev, bool repeat);

// The event as a message on screen sees it. False for SDL's repeat of a
// held key: the message takes it and nothing happens. Otherwise *seen is
// the event, a mouse event with only the buttons it presses anew (a
// button held since before, or a motion with a button held, presses none).
// Events the ring never handed out (made by code) count as they are.
bool I_MessageSees(const event_t *ev, event_t *seen);

// A key press ended a message: its repeats are dropped until the key's
// release.
void I_HoldBackRepeats(int keycode);

// Forgets what was taken (held buttons, a key held back), for input
// started anew in the same process.
void I_ForgetPresses();
