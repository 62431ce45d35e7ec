// The save-game preview capture (see v_preview.h).
// Depends on: i_video (frame buffer and size), i_pal (I_PALTransMap).

#include "v_preview.h"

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

bool V_CapturePreview(int left, int top, int width, int height, uint8_t *out, int out_width, int out_height,
                      uint8_t (*to_palette)(uint32_t argb))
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

    for (int r = 0; r < out_height; ++r)
    {
        const int y = top + r * height / out_height;
        for (int c = 0; c < out_width; ++c)
        {
            const int x = left + c * width / out_width;
            out[r * out_width + c] = I_VideoBuffer != nullptr ? to_palette(I_VideoBuffer[x * SCREENHEIGHT + y]) : 0;
        }
    }
    return true;
}
