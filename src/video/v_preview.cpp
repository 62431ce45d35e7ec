// The save-game preview capture (see v_preview.h).
// Depends on: i_video (frame buffer and size), i_pal (I_PALTransMap).

#include "v_preview.h"

#include <algorithm>
#include <cstddef>

#include "i_pal.h"
#include "i_video.h"

uint8_t V_PaletteIndexOfColor(uint32_t argb)
{
    const uint8_t *to_pal = I_PALTransMap();
    if (to_pal == nullptr)
    {
        return 0;
    }
    const uint32_t r = (argb >> 16) & 0xff;
    const uint32_t g = (argb >> 8) & 0xff;
    const uint32_t b = argb & 0xff;
    return to_pal[(r >> 3) * 1024 + (g >> 3) * 32 + (b >> 3)];
}

// A block's colour from its pixels (column-major, columns x0..x1-1 and rows
// y0..y1-1, neither empty).
static uint32_t BlockColor(int x0, int x1, int y0, int y1, preview_blocks_t blocks)
{
    uint64_t r = 0;
    uint64_t g = 0;
    uint64_t b = 0;
    for (int x = x0; x < x1; ++x)
    {
        const pixel_t *column = I_VideoBuffer + static_cast<size_t>(x) * SCREENHEIGHT;
        for (int y = y0; y < y1; ++y)
        {
            r += (column[y] >> 16) & 0xff;
            g += (column[y] >> 8) & 0xff;
            b += column[y] & 0xff;
        }
    }
    const uint64_t n = static_cast<uint64_t>(x1 - x0) * static_cast<uint64_t>(y1 - y0);
    const int ar = static_cast<int>((r + n / 2) / n);
    const int ag = static_cast<int>((g + n / 2) / n);
    const int ab = static_cast<int>((b + n / 2) / n);
    if (blocks == PREVIEW_AVERAGE)
    {
        return 0xff000000u | static_cast<uint32_t>(ar) << 16 | static_cast<uint32_t>(ag) << 8 |
               static_cast<uint32_t>(ab);
    }
    // The first pixel of the greatest distance wins, so a plain block keeps
    // its colour exactly.
    uint32_t standout = I_VideoBuffer[static_cast<size_t>(x0) * SCREENHEIGHT + y0];
    int farthest = -1;
    for (int x = x0; x < x1; ++x)
    {
        const pixel_t *column = I_VideoBuffer + static_cast<size_t>(x) * SCREENHEIGHT;
        for (int y = y0; y < y1; ++y)
        {
            const int dr = static_cast<int>((column[y] >> 16) & 0xff) - ar;
            const int dg = static_cast<int>((column[y] >> 8) & 0xff) - ag;
            const int db = static_cast<int>(column[y] & 0xff) - ab;
            const int distance = dr * dr + dg * dg + db * db;
            if (distance > farthest)
            {
                farthest = distance;
                standout = column[y];
            }
        }
    }
    return standout;
}

bool V_CapturePreview(int left, int top, int width, int height, uint8_t *out, int out_width, int out_height,
                      uint8_t (*to_palette)(uint32_t argb), preview_blocks_t blocks)
{
    if (width > NONWIDEWIDTH)
    {
        left += (width - NONWIDEWIDTH) / 2;
        width = NONWIDEWIDTH;
    }
    if (left < 0)
    {
        width += left;
        left = 0;
    }
    if (top < 0)
    {
        height += top;
        top = 0;
    }
    if (left + width > SCREENWIDTH)
    {
        width = SCREENWIDTH - left;
    }
    if (top + height > SCREENHEIGHT)
    {
        height = SCREENHEIGHT - top;
    }
    if (width <= 0 || height <= 0)
    {
        return false;
    }

    // Block edges at r * height / out_height: every frame pixel falls in one
    // block, and a window smaller than the preview repeats its pixels.
    for (int r = 0; r < out_height; ++r)
    {
        const int y0 = top + r * height / out_height;
        const int y1 = std::max(y0 + 1, top + (r + 1) * height / out_height);
        for (int c = 0; c < out_width; ++c)
        {
            const int x0 = left + c * width / out_width;
            const int x1 = std::max(x0 + 1, left + (c + 1) * width / out_width);
            out[r * out_width + c] = I_VideoBuffer != nullptr ? to_palette(BlockColor(x0, x1, y0, y1, blocks)) : 0;
        }
    }
    return true;
}
