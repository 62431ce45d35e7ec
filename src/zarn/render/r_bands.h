// Bands of view columns drawn at once on the drawing threads. A frame is
// drawn in bands when there are several threads and the view is large
// enough to pay for waking them; the wall code then queues its wall and
// flat columns for the helpers to draw during the walk (r_segs.h), and the
// plane phase draws each band's sky planes and any flat plane not drawn
// then. Walls, flat planes and sky planes never share a pixel, so the
// order changes nothing.
// Depends on: r_main.h (view size), m_workers.h (thread count).
#pragma once

#include "i_video.h"

// Band edges fall on multiples of this many columns.
constexpr int BANDGROUP = 16;

// Views of fewer pixels than this are drawn on the calling thread alone:
// waking the helper threads costs more than they save on a small frame.
// Tests set it to 0 to draw small views in bands.
extern int r_band_min_pixels;

// Bands of the current view: 1 when the frame is drawn on the calling
// thread alone, else two per drawing thread (four in a large view).
int R_BandCount();
// First column of band `band` of `bands` (band == bands gives viewwidth).
int R_BandStart(int band, int bands);
