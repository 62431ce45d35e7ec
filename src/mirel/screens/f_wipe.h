// The Mirel screen wipe: a crossfade from the frame before a change of game
// state to the frame after it, in 31 steps that the frame display paces
// by the game clock.
// Depends on: the frame buffer and palette.
#pragma once

// Keeps the frame buffer (still the last presented frame) as the start.
void wipe_CaptureStart();
// Keeps the finished new frame as the end.
void wipe_CaptureEnd();
// One step: the frame buffer becomes the start blended toward the end;
// true when the wipe is over (counter at 0, or no pixel differs).
bool wipe_Step();
