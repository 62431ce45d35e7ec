// Map line drawing: the window onto the map and the frame it is drawn into,
// the conversions between map units and frame pixels, and the routines that
// turn one map line into frame pixels: rejection and clipping against the
// window and the frame, then one of two frame-line drawers (a Bresenham
// line, or an anti-aliased line blended over two pixels per step), each
// able to paint every point as a filled disc.
//
// Map units are world 16.16 coordinates shifted right by 4 and held in 64
// bits, so one world unit is 4096 map units. Nothing here knows a game's
// world records: each engine's automap sets the window, the frame, the
// thickness, the column mirror and its own painting rules (edge fade,
// dimmed partial pixels, the report of refused lines) before it draws.
// Depends on: the frame buffer and its size (i_video.h), the palette
// (pal_color), fixed point, patch strings (the rejected-line report).
#pragma once

#include <cstdint>

#include "m_fixed.h"

// ---- Types ----

struct mappoint_t
{
    int64_t x;
    int64_t y;
};

struct mapline_t
{
    mappoint_t a;
    mappoint_t b;
};

// A line in frame pixels relative to the frame's corner (f_x, f_y).
struct frameline_t
{
    int32_t x1, y1, x2, y2;
};

using am_fline_fn = void (*)(frameline_t line, int colour);

// ---- The frame (frame-buffer pixels) ----

extern int32_t f_x, f_y;  // top left corner
extern int32_t f_w, f_h;  // size

// ---- The window (map units) ----

extern int64_t m_x, m_y;    // lower left corner
extern int64_t m_w, m_h;    // size
extern int64_t m_x2, m_y2;  // upper right corner: m_x + m_w, m_y + m_h

// Frame pixels per map unit and its inverse, 16.16; changed together.
extern int32_t scale_mtof;
extern int32_t scale_ftom;

// ---- How the frame lines are painted ----

// Disc radius of every plotted point (0: single pixels).
extern int am_line_radius;
// Frame-buffer column of frame pixel f_x + x, for a mirror that spans the
// whole screen; null places columns inside the frame (mirrored there when
// am_mirror_in_frame is set).
extern const int *am_column_table;
extern int am_mirror_in_frame;

// Lines fade out within 32 pixels of the frame's edges (opacity by step
// from am_fade_alpha); off: every pixel at full strength.
extern int am_edge_fade;
// Partial pixels of the anti-aliased drawer are dimmed to about 78 %
// (for lines over a light background).
extern int am_dim_partial;
// The Bresenham drawer reports the lines it refuses ("yuck") on the error
// stream; on unless an engine turns it off.
extern int am_report_refused;
// Edge-fade opacities by fade step 0..6.
extern const uint8_t am_fade_alpha[7];

// The current frame-line drawer: AM_drawFline_Vanilla until the automap
// chooses from its smoothing setting.
extern am_fline_fn AM_drawFline;

// Blend weights of the anti-aliased drawer, strongest first.
extern const uint8_t aa_alpha[8];
// Lines the Bresenham drawer refused because they left the frame.
extern int32_t yuck;

// ---- Conversions ----

// Map distance to frame pixels.
inline int32_t MTOF(int64_t d)
{
    // Wrapping 64-bit product: degenerate scales of empty or zero-size
    // levels give nonsense positions rather than undefined behaviour.
    const uint64_t product = static_cast<uint64_t>(d) * static_cast<uint64_t>(static_cast<int64_t>(scale_mtof));
    return static_cast<int32_t>(static_cast<int64_t>(product) >> 32);
}

// Frame pixels to map distance.
inline int64_t FTOM(int32_t p)
{
    const int32_t shifted = static_cast<int32_t>(static_cast<uint32_t>(p) << 16);
    const uint64_t product = static_cast<uint64_t>(static_cast<int64_t>(shifted)) *
                             static_cast<uint64_t>(static_cast<int64_t>(scale_ftom));
    return static_cast<int64_t>(product) >> 16;
}

// Map x and y to frame-buffer x and y (map y grows up, frame y down).
inline int32_t CXMTOF(int64_t x)
{
    return static_cast<int32_t>(static_cast<uint32_t>(f_x) + static_cast<uint32_t>(MTOF(x - m_x)));
}

inline int32_t CYMTOF(int64_t y)
{
    return static_cast<int32_t>(static_cast<uint32_t>(f_y) + static_cast<uint32_t>(f_h) -
                                static_cast<uint32_t>(MTOF(y - m_y)));
}

// ---- Window steps ----

// m_x2 and m_y2 from the window's corner and size.
void AM_UpdateFarCorner();
// Sizes the window to the frame at the current scale, keeping its centre.
void AM_FitWindowToFrame();

// ---- Drawing ----

// Draws a map line in a palette colour: rejected when it lies wholly
// outside the window, clipped to the frame, then drawn by AM_drawFline.
void AM_drawMline(mapline_t line, int colour);
// Bresenham line; a line with a point outside the frame is reported on
// the error stream and not drawn.
void AM_drawFline_Vanilla(frameline_t line, int colour);
// Anti-aliased line; pixels outside the frame are skipped.
void AM_drawFline_Smooth(frameline_t line, int colour);
