// The minimap's frame and window, the part both engines' automaps share:
// saving and restoring the automap's frame, window and scale around the
// minimap's drawing, shading the minimap's corner rectangle, and making
// that rectangle the frame with a window of the same size in map units.
// What each engine draws into it (and its rotation) stays with its
// automap.
// Depends on: the map line drawing's frame and window (am_lines.h), the
// frame buffer, the shade factors and the shaded rectangle.
#pragma once

#include <cstdint>

#include "m_fixed.h"

// The frame, window and scale of the map line drawing.
struct am_frame_window_t
{
    int32_t f_x, f_y, f_w, f_h;
    int64_t m_x, m_y, m_w, m_h, m_x2, m_y2;
    int32_t scale_mtof, scale_ftom;
};

am_frame_window_t AM_SaveFrameWindow();
void AM_RestoreFrameWindow(const am_frame_window_t &saved);

// Darkens the rectangle by shading step 1 .. NUM_SHADE_FACTORS - 1 or
// blacks it out at NUM_SHADE_FACTORS; other steps leave it as it is.
void AM_ShadeMiniRect(int left, int top, int width, int height, int shading);

// Makes the rectangle the frame and sizes the window to it, at the
// current scale or, with zoom, at min_scale divided by 0.7 (min_scale
// itself when that passes max_scale); centred on the view point (view_x,
// view_y, 16.16) when follow is set, else on the window's old centre.
void AM_SetMiniFrameWindow(int left, int top, int width, int height, bool zoom, int32_t min_scale,
                           int32_t max_scale, bool follow, fixed_t view_x, fixed_t view_y);
