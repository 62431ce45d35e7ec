// The SDL OPL driver ("SDL"): the OPL3 emulator mixed into the SDL mixer's
// output as a post-mix effect, the chip's two timers emulated, and the
// timer callbacks run on the audio thread at the first sample boundary at
// or after their due time, measured in audio generated so far.
//
// Locks: callback_mutex (OPL_Lock) is held while a callback runs; a chip
// mutex keeps every register write and status read apart from the sample
// generation; the queue mutex guards the callback queue and the clock.
// They are always taken in that order.
// Depends on: opl (interface), opl_queue, opl3, SDL, SDL_mixer.
#pragma once

#include "opl.h"

extern const opl_driver_t opl_sdl_driver;

// The mixer's post-mix effect: renders the chip into stream (len bytes of
// signed 16-bit stereo) and runs the callbacks that fall due.
void OPL_Mix_Callback(int channel, void *stream, int len, void *udata);
