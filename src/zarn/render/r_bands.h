// Bands of view columns drawn at once on the drawing threads. The frame
// chooses at its start whether it is drawn in bands (several threads and a
// view large enough to pay for waking them); when it is, the wall columns
// of the BSP walk are queued instead of drawn, by groups of BANDGROUP
// columns, and the plane phase draws each band's queued columns together
// with its planes. Walls, flat planes and sky planes never share a pixel,
// so the order within a band changes nothing.
// Depends on: r_draw.h (column records), r_main.h (view size), m_workers.h
// (thread count).
#pragma once

#include "r_draw.h"

// Band edges fall on multiples of this many columns.
constexpr int BANDGROUP = 16;

// Views of fewer pixels than this are drawn on the calling thread alone:
// waking the helper threads costs more than they save on a small frame.
// Tests set it to 0 to draw small views in bands.
extern int r_band_min_pixels;

// Bands of the current view: 1 when the frame is drawn on the calling
// thread alone, else about two per drawing thread.
int R_BandCount();
// First column of band `band` of `bands` (band == bands gives viewwidth).
int R_BandStart(int band, int bands);

// Frame start: empties the queue and decides whether wall columns are
// queued this frame (R_BandCount() > 1).
void R_ClearColumnQueue();
// Draws the column of the dc_ inputs through colfunc, or queues it for its
// band when this frame queues and colfunc takes a record.
void R_WallColumn();
// Whether any column waits in the queue.
bool R_ColumnsQueued();
// Draws the queued columns of columns x0 .. x1 - 1 (x0 and x1 band
// starts), in the order they were queued.
void R_DrawQueuedColumns(int x0, int x1);
