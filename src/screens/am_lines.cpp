// Map line drawing: window rejection, frame clipping and the two
// frame-line drawers with round thickness.
// Depends on: the frame buffer (i_video.h), the palette (i_pal.h), patch
// strings (deh_str.h).

#include "am_lines.h"

#include <cstdio>
#include <cstdlib>

#include "deh_str.h"
#include "i_pal.h"
#include "i_video.h"
#include "v_video.h"

// Turns map lines into pixels in the frame rectangle f_x, f_y, f_w, f_h. AM_drawMline drops lines
// outside the map window, clips the rest to the frame and passes frame-relative ends to the drawer
// AM_drawFline points at. Both drawers step along the line and leave thickness, mirroring, edge
// fading and blending to Plot. The window's far corner is stored separately, so it must be
// refreshed after the window moves or resizes and before lines are drawn.
int32_t f_x, f_y, f_w, f_h;
int64_t m_x, m_y, m_w, m_h, m_x2, m_y2;
// Both scales are 16.16 and reciprocal (13107 / 65536 is about 0.2, 327680 / 65536 is 5), so
// change them together.
int32_t scale_mtof = 13107;  // 0.2
int32_t scale_ftom = 327680; // 1 / 0.2

int am_line_radius;
// When set, this table overrides am_mirror_in_frame. It is indexed by f_x + x, so it must cover
// the frame's columns.
const int *am_column_table;
int am_mirror_in_frame;
int am_edge_fade;
int am_dim_partial;
int am_report_refused = 1;
const uint8_t am_fade_alpha[7] = {255, 220, 180, 160, 120, 80, 40};

am_fline_fn AM_drawFline = AM_drawFline_Vanilla;

// The two pixels of a smoothed pair use entries w and 7 - w, so their strengths add up to about
// 400 and neither drops below 144.
const uint8_t aa_alpha[8] = {255, 240, 224, 208, 192, 176, 160, 144};
int32_t yuck;

// ---- Pixels ----

// Frame-buffer column of frame pixel x.
static int Column(int x)
{
    if (am_column_table != nullptr)
    {
        return am_column_table[f_x + x];
    }
    return am_mirror_in_frame ? f_x + (f_w - 1 - x) : f_x + x;
}

static pixel_t Blend(pixel_t src, pixel_t dst, int alpha)
{
    const uint32_t a = static_cast<uint32_t>(alpha);
    // Red and blue share one multiplication, since a blue product of at most 255 * 255 cannot
    // carry into red. The shift divides by 256, not 255, so even alpha 255 would darken slightly;
    // Plot therefore writes full-strength pixels directly.
    const uint32_t rb = (((src & 0xff00ffu) * a + (dst & 0xff00ffu) * (255 - a)) >> 8) & 0xff00ffu;
    const uint32_t g = (((src & 0xff00u) * a + (dst & 0xff00u) * (255 - a)) >> 8) & 0xff00u;
    return rb | g | 0xff000000u;
}

// Fade step of frame position p along a frame side of length size: 0 away
// from the edges, up to 8 at the edge.
static int FadeStep(int p, int size)
{
    // Position 0 gives 8, position 28 gives 1 and position 29 onward gives 0; the far side mirrors
    // this.
    if (p <= 31)
    {
        return (32 - p) >> 2;
    }
    if (size - 1 - p < 32)
    {
        return (p - size + 33) >> 2;
    }
    return 0;
}

// Paints the disc of radius am_line_radius around frame pixel (x, y),
// clipped to the frame: value at strength alpha (255 full), faded near the
// frame's edges when am_edge_fade is on.
static void Plot(int x, int y, pixel_t value, int alpha)
{
    if (alpha == 0)
    {
        return;
    }
    if (alpha < 255 && am_dim_partial)
    {
        alpha = (alpha * 200 + 127) >> 8;
    }
    const int t = am_line_radius;
    // Clamping the disc's bounds keeps writes inside the frame even when the centre lies outside;
    // a disc wholly outside leaves an empty range.
    const int i0 = x - t < 0 ? 0 : x - t;
    const int i1 = x + t > f_w - 1 ? f_w - 1 : x + t;
    const int j0 = y - t < 0 ? 0 : y - t;
    const int j1 = y + t > f_h - 1 ? f_h - 1 : y + t;
    V_MarkWritten(static_cast<int64_t>(f_y) + j1 + 1);
    for (int i = i0; i <= i1; ++i)
    {
        // The buffer is stored column by column, so vertical neighbours are adjacent and columns
        // are SCREENHEIGHT apart.
        pixel_t *column = I_VideoBuffer + static_cast<size_t>(Column(i)) * SCREENHEIGHT + f_y;
        const int h = am_edge_fade ? FadeStep(i, f_w) : 0;
        for (int j = j0; j <= j1; ++j)
        {
            // Radius 0 paints one pixel; radius 1 paints a plus of five, as the corners have 1 + 1
            // > 1.
            if ((i - x) * (i - x) + (j - y) * (j - y) > t * t)
            {
                continue;
            }
            int a = alpha;
            if (am_edge_fade)
            {
                // The horizontal and vertical steps add up, reaching 16 in a corner, so the index
                // is capped at the table's last entry.
                const int step = h + FadeStep(j, f_h);
                const int fade = am_fade_alpha[step < 6 ? step : 6];
                // Adding 255 before the shift leaves a partial alpha unchanged where fade is 255:
                // 144 * 255 + 255 is exactly 144 * 256.
                a = alpha == 255 ? fade : (fade * alpha + 255) >> 8;
            }
            // Discs of neighbouring line pixels overlap, so a partly transparent pixel can be
            // blended several times and end up stronger than one pass gives.
            column[j] = a == 255 ? value : Blend(value, column[j], a);
        }
    }
}

// ---- Bresenham drawer ----

void AM_drawFline_Vanilla(frameline_t fl, int colour)
{
    const auto outside = [](int32_t v, int32_t size) {
        // As unsigned, a negative coordinate becomes huge, so one comparison checks both ends of
        // 0..size-1.
        return static_cast<uint32_t>(v) >= static_cast<uint32_t>(size);
    };
    if (outside(fl.x1, f_w) || outside(fl.x2, f_w) || outside(fl.y1, f_h) || outside(fl.y2, f_h))
    {
        if (am_report_refused)
        {
            DEH_fprintf(stderr, "yuck %d\n", yuck);
        }
        ++yuck;
        return;
    }

    const pixel_t value = pal_color[colour & 255];
    const int dx = fl.x2 - fl.x1;
    const int dy = fl.y2 - fl.y1;
    const int ax = 2 * abs(dx);
    const int ay = 2 * abs(dy);
    const int sx = dx < 0 ? -1 : 1;
    const int sy = dy < 0 ? -1 : 1;
    int x = fl.x1;
    int y = fl.y1;

    if (abs(dy) < abs(dx))
    {
        // The sign of d decides when y steps. From (0,0) to (4,2), ax is 8, ay is 4 and d starts
        // at 0, giving (0,0), (1,1), (2,1), (3,2), (4,2).
        int d = ay - ax / 2;
        for (;;)
        {
            Plot(x, y, value, 255);
            if (x == fl.x2)
            {
                return;
            }
            if (d >= 0)
            {
                y += sy;
                d -= ax;
            }
            x += sx;
            d += ay;
        }
    }
    // Steep and 45-degree lines step along y. A single point also lands here and returns after one
    // Plot.
    int d = ax - ay / 2;
    for (;;)
    {
        Plot(x, y, value, 255);
        if (y == fl.y2)
        {
            return;
        }
        if (d >= 0)
        {
            x += sx;
            d -= ay;
        }
        y += sy;
        d += ax;
    }
}

// ---- Anti-aliased drawer ----

void AM_drawFline_Smooth(frameline_t fl, int colour)
{
    // Unlike the other drawer, this one does not refuse ends outside the frame; it relies on
    // Plot's clipping.
    const pixel_t value = pal_color[colour & 255];
    int x1 = fl.x1, y1 = fl.y1, x2 = fl.x2, y2 = fl.y2;
    // Ordering the ends by y means only x needs a direction below.
    if (y2 < y1)
    {
        int t = x1;
        x1 = x2;
        x2 = t;
        t = y1;
        y1 = y2;
        y2 = t;
    }

    Plot(x1, y1, value, 255);

    // Frame lines are far shorter than 32768 pixels; the step arithmetic
    // works in 16 bits.
    int dx = static_cast<int16_t>(x2 - x1);
    const int dy = static_cast<int16_t>(y2 - y1);
    const int xdir = dx >= 0 ? 1 : -1;
    dx = abs(dx);
    int x = x1;
    int y = y1;

    // Straight lines need their own loops: their 16-bit step would be 0, which the wrap test below
    // would take for a wrap at every pixel.
    if (dy == 0)
    {
        for (int n = 0; n < dx; ++n)
        {
            x += xdir;
            Plot(x, y, value, 255);
        }
        return;
    }
    if (dx == 0)
    {
        for (int n = 0; n < dy; ++n)
        {
            ++y;
            Plot(x, y, value, 255);
        }
        return;
    }
    // A diagonal's step would be 65536, which does not fit in 16 bits.
    if (dx == dy)
    {
        for (int n = 0; n < dy; ++n)
        {
            x += xdir;
            ++y;
            Plot(x, y, value, 255);
        }
        return;
    }

    uint16_t acc = 0;
    if (dy > dx)
    {
        // The step is the sideways movement per row in 1/65536 pixel, rounded down so x never
        // passes the far end. For dx 1 and dy 4 it is 16384, and the three inner rows get
        // strengths 224/176, 192/208 and 160/240.
        const uint16_t adj = static_cast<uint16_t>((static_cast<uint32_t>(dx) << 16) / static_cast<uint32_t>(dy));
        for (int n = 0; n < dy - 1; ++n)
        {
            const uint16_t old = acc;
            // The step is nonzero and below 65536, so a sum no larger than before means the
            // fraction wrapped and a whole pixel was crossed.
            acc = static_cast<uint16_t>(acc + adj);
            if (acc <= old)
            {
                x += xdir;
            }
            ++y;
            const int w = acc >> 13;
            Plot(x, y, value, aa_alpha[w]);
            Plot(x + xdir, y, value, aa_alpha[w ^ 7]);
        }
    }
    else
    {
        const uint16_t adj = static_cast<uint16_t>((static_cast<uint32_t>(dy) << 16) / static_cast<uint32_t>(dx));
        // Both ends are plotted at full strength outside the loop, so it covers only the dx - 1
        // pixels between them.
        for (int n = 0; n < dx - 1; ++n)
        {
            const uint16_t old = acc;
            acc = static_cast<uint16_t>(acc + adj);
            if (acc <= old)
            {
                ++y;
            }
            x += xdir;
            const int w = acc >> 13;
            Plot(x, y, value, aa_alpha[w]);
            Plot(x, y + 1, value, aa_alpha[w ^ 7]);
        }
    }
    Plot(x2, y2, value, 255);
}

// ---- Map lines ----

enum
{
    // Each side has its own bit, so a corner region combines two, and a nonzero AND of two codes
    // means both ends lie beyond the same side.
    OUT_LEFT = 1,
    OUT_RIGHT = 2,
    OUT_BOTTOM = 4,
    OUT_TOP = 8,
};

// a * b / c truncated toward zero, with |a| <= |c|: the quotient lies
// within b, only the product needs more than 64 bits.
static int64_t MulDiv(int64_t a, int64_t b, int64_t c)
{
    return static_cast<int64_t>(static_cast<__int128>(a) * b / c);
}

static int Outcode(int32_t x, int32_t y)
{
    int code = 0;
    if (y < f_y)
    {
        code |= OUT_TOP;
    }
    else if (y >= f_y + f_h)
    {
        code |= OUT_BOTTOM;
    }
    if (x < f_x)
    {
        code |= OUT_LEFT;
    }
    else if (x >= f_x + f_w)
    {
        code |= OUT_RIGHT;
    }
    return code;
}

void AM_UpdateFarCorner()
{
    m_x2 = m_x + m_w;
    m_y2 = m_y + m_h;
}

void AM_FitWindowToFrame()
{
    // The centre is taken before the size changes, so resizing keeps it: x 100 with width 50
    // centres on 125, and width 80 then starts at 85.
    const int64_t cx = m_x + m_w / 2;
    const int64_t cy = m_y + m_h / 2;
    m_w = FTOM(f_w);
    m_h = FTOM(f_h);
    m_x = cx - m_w / 2;
    m_y = cy - m_h / 2;
    AM_UpdateFarCorner();
}

void AM_drawMline(mapline_t ml, int colour)
{
    // This cheap test can let through a line that only passes a window corner; clipping deals with
    // it below.
    if ((ml.a.y < m_y && ml.b.y < m_y) || (ml.a.y > m_y2 && ml.b.y > m_y2) ||
        (ml.a.x < m_x && ml.b.x < m_x) || (ml.a.x > m_x2 && ml.b.x > m_x2))
    {
        return;
    }

    int32_t x1 = CXMTOF(ml.a.x), y1 = CYMTOF(ml.a.y);
    int32_t x2 = CXMTOF(ml.b.x), y2 = CYMTOF(ml.b.y);
    int code1 = Outcode(x1, y1);
    int code2 = Outcode(x2, y2);
    if (code1 & code2)
    {
        return;
    }

    // Each pass moves one outside end onto a frame boundary and recomputes its code. In a 320 by
    // 200 frame at the origin, (-100,50) to (100,150) first becomes (0,100) to (100,150).
    while (code1 | code2)
    {
        const int outside = code1 ? code1 : code2;
        const int64_t dx = static_cast<int64_t>(x2) - x1;
        const int64_t dy = static_cast<int64_t>(y2) - y1;
        int64_t x, y;
        // The end outside a boundary and the other end inside it lie on
        // opposite sides, so the divisor is never zero.
        if (outside & OUT_TOP)
        {
            x = x1 + MulDiv(static_cast<int64_t>(f_y) - y1, dx, dy);
            y = f_y;
        }
        else if (outside & OUT_BOTTOM)
        {
            x = x1 + MulDiv(static_cast<int64_t>(f_y) + f_h - 1 - y1, dx, dy);
            y = f_y + f_h - 1;
        }
        else if (outside & OUT_RIGHT)
        {
            y = y1 + MulDiv(static_cast<int64_t>(f_x) + f_w - 1 - x1, dy, dx);
            x = f_x + f_w - 1;
        }
        else
        {
            y = y1 + MulDiv(static_cast<int64_t>(f_x) - x1, dy, dx);
            x = f_x;
        }

        // Equal nonzero codes have already returned, so this comparison identifies the moved end
        // unambiguously.
        if (outside == code1)
        {
            x1 = static_cast<int32_t>(x);
            y1 = static_cast<int32_t>(y);
            code1 = Outcode(x1, y1);
        }
        else
        {
            x2 = static_cast<int32_t>(x);
            y2 = static_cast<int32_t>(y);
            code2 = Outcode(x2, y2);
        }
        // A line passing outside a corner shows up only now, when the moved end shares a side with
        // the other.
        if (code1 & code2)
        {
            return;
        }
    }

    // Subtracting the frame origin gives the 0..f_w-1 and 0..f_h-1 ranges that
    // AM_drawFline_Vanilla checks.
    AM_drawFline({x1 - f_x, y1 - f_y, x2 - f_x, y2 - f_y}, colour);
}
