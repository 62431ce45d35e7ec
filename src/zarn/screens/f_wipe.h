// Screen wipes between game states: the start picture (the old screen) and
// the end picture (the new one) and the routines that blend one into the
// other over some tics.
//
// Stand-in until the wipes are written: every kind finishes at its first
// step by showing the end picture; the buffers are real.
// Depends on: the frame buffer.
#pragma once

#include "i_video.h"

// Screen-sized pictures (column-major like the frame buffer); null before
// wipe_EnsureBuffers.
extern pixel_t *wipe_scr_start;
extern pixel_t *wipe_scr_end;

// Sizes both pictures to the screen.
void wipe_EnsureBuffers();

// Each init routine prepares a wipe in the frame buffer; each do routine
// advances it by tics and returns true when it is done.
void wipe_initMelt();
bool wipe_doMelt(int tics);
void wipe_initCrossfade();
bool wipe_doCrossfade(int tics);
void wipe_initFizzle();
bool wipe_doFizzle(int tics);
