// Screen wipes between game states: when the drawn game state changes (or
// the finale asks for one), the last frame of the old screen gives way to
// the first frame of the new one by a melt, a fast melt, a crossfade or a
// fizzle, chosen by "vid_screenwipe". The wipe runs as a blocking loop
// inside the frame display: no game tics run meanwhile, and the menus are
// drawn over every wipe frame.
// Depends on: the frame buffer and palette, the timer, the cosmetic random
// generator, the display's wipe state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "i_video.h"

// ---- Buffers: screens in the frame buffer's column-major layout ----

extern pixel_t *wipe_scr_start;  // the old frame
extern pixel_t *wipe_scr_end;    // the new frame
extern pixel_t *wipe_scr;        // the work screen: the frame buffer while a wipe runs
// Melt: the offset of each column (first wipe_columns entries), 0 at the
// top of the 200-line height, 200 fully gone. Fizzle: one threshold per
// pixel.
extern int *wipe_y;
extern int *wipe_y_prev;         // melt offsets before the last step
extern int wipe_columns;
extern int fade_counter;         // crossfade: steps left; fizzle: the threshold reached
extern int wipe_go;              // a wipe is in progress

// Grows the buffers to the screen's size (they never shrink).
void wipe_EnsureBuffers();

// Before the frame is drawn: when the state to draw differs from the one
// last drawn and a wipe is chosen, keeps the frame buffer (still the last
// presented frame) as the start screen and returns true. A setting outside
// 1..4 means no wipe.
bool wipe_CaptureStart(int drawn_state);

// After the frame is complete, when wipe_CaptureStart returned true: wipes
// from the start screen to the frame just drawn. Each pass draws the
// overlay (the menus) and presents the frame through present.
void wipe_RunLoop(void (*overlay)(), void (*present)());

// The wipe kinds: each init prepares the work screen, each do advances it
// by the tics since the previous pass and returns true when it is done.
void wipe_initMelt();
bool wipe_doMelt(int tics);
void wipe_initCrossfade();
bool wipe_doCrossfade(int tics);
void wipe_initFizzle();
bool wipe_doFizzle(int tics);
