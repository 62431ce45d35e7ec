// The minimap's frame and window (see am_mini.h).
// Depends on: am_lines (frame, window, scale), the frame buffer, the shade
// factors, the shaded rectangle.

#include "am_mini.h"

#include <cstddef>

#include "am_lines.h"
#include "i_pal.h"
#include "i_video.h"
#include "v_video.h"

// Points the map line drawing's global frame, window and scale at the minimap's rectangle for a
// while. The caller saves the globals here, may shade the rectangle, calls AM_SetMiniFrameWindow,
// draws, then hands the saved copy to AM_RestoreFrameWindow; without that last step the full map
// would keep the minimap's view. The values below are matched to the struct's members by position,
// so both lists must keep the same order.
am_frame_window_t AM_SaveFrameWindow()
{
    return {f_x, f_y, f_w, f_h, m_x, m_y, m_w, m_h, m_x2, m_y2, scale_mtof, scale_ftom};
}

void AM_RestoreFrameWindow(const am_frame_window_t &saved)
{
    f_x = saved.f_x;
    f_y = saved.f_y;
    f_w = saved.f_w;
    f_h = saved.f_h;
    m_x = saved.m_x;
    m_y = saved.m_y;
    m_w = saved.m_w;
    m_h = saved.m_h;
    m_x2 = saved.m_x2;
    m_y2 = saved.m_y2;
    scale_mtof = saved.scale_mtof;
    scale_ftom = saved.scale_ftom;
}

void AM_ShadeMiniRect(int left, int top, int width, int height, int shading)
{
    if (shading == NUM_SHADE_FACTORS)
    {
        V_MarkWritten(static_cast<int64_t>(top) + height);
        for (int c = left; c < left + width; ++c)
        {
            // Pixels of one column are adjacent in the frame buffer, so a step in x is
            // SCREENHEIGHT pixels.
            pixel_t *column = I_VideoBuffer + static_cast<size_t>(c) * SCREENHEIGHT + top;
            for (int row = 0; row < height; ++row)
            {
                column[row] = 0;
            }
        }
    }
    else if (shading > 0 && shading < NUM_SHADE_FACTORS)
    {
        V_ShadeRect(left, top, width, height, I_ShadeFactor[shading]);
    }
}

void AM_SetMiniFrameWindow(int left, int top, int width, int height, bool zoom, int32_t min_scale,
                           int32_t max_scale, bool follow, fixed_t view_x, fixed_t view_y)
{
    // Taken before m_w and m_h change below, or the old centre would be lost.
    const int64_t centre_x = m_x + m_w / 2;
    const int64_t centre_y = m_y + m_h / 2;
    f_x = left;
    f_y = top;
    f_w = width;
    f_h = height;
    if (zoom)
    {
        // 45875 is 0.7 in 16.16.
        const int32_t scale = FixedDiv(min_scale, 45875);
        // With min_scale 7000 the quotient is 10000; a max_scale of 9000 would put it back to
        // 7000.
        scale_mtof = scale > max_scale ? min_scale : scale;
        scale_ftom = FixedDiv(FRACUNIT, scale_mtof);
    }
    // FTOM reads scale_ftom, so the zoom must be settled first.
    m_w = FTOM(width);
    m_h = FTOM(height);
    if (follow)
    {
        m_x = (view_x >> 4) - m_w / 2;
        m_y = (view_y >> 4) - m_h / 2;
    }
    else
    {
        m_x = centre_x - m_w / 2;
        m_y = centre_y - m_h / 2;
    }
    AM_UpdateFarCorner();
}
