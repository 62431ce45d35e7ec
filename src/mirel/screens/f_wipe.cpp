// The Mirel screen wipe: the crossfade steps.
// Depends on: the frame buffer and palette.

#include "f_wipe.h"

#include <cstring>
#include <vector>

#include "i_pal.h"
#include "i_video.h"
#include "v_video.h"

static std::vector<pixel_t> wipe_scr_start;
static std::vector<pixel_t> wipe_scr_end;
// Steps left; -1 before the first step of a wipe.
static int fade_counter = -1;

static constexpr int FADE_STEPS = 31;

static void Capture(std::vector<pixel_t> &screen)
{
    // Takes the frame size of the moment; wipe_Step compares it with the current size before it
    // copies anything.
    screen.assign(I_VideoBuffer, I_VideoBuffer + static_cast<size_t>(SCREENWIDTH) * SCREENHEIGHT);
}

void wipe_CaptureStart()
{
    Capture(wipe_scr_start);
    // Makes the next wipe_Step begin a new wipe, even if the last one stopped partway.
    fade_counter = -1;
}

void wipe_CaptureEnd()
{
    Capture(wipe_scr_end);
}

// Channel blend with the start weighted alpha / 255.
static pixel_t Blend(pixel_t from, pixel_t to, unsigned alpha)
{
    pixel_t out = 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const unsigned a = (from >> shift) & 0xff;
        const unsigned b = (to >> shift) & 0xff;
        // With a = 200, b = 100 and alpha = 248 this gives (49600 + 700) / 255 = 197.
        out |= static_cast<pixel_t>((a * alpha + b * (255 - alpha)) / 255) << shift;
    }
    // In palette mode the blend is cut to five bits a channel and looked up, so the result is
    // again a palette colour.
    const uint8_t *to_pal = vid_truecolor ? nullptr : I_PALTransMap();
    if (to_pal != nullptr)
    {
        const unsigned r = (out >> 16) & 0xff;
        const unsigned g = (out >> 8) & 0xff;
        const unsigned bl = out & 0xff;
        out = pal_color[to_pal[(r >> 3) * 1024 + (g >> 3) * 32 + (bl >> 3)]];
    }
    return out;
}

bool wipe_Step()
{
    const size_t area = static_cast<size_t>(SCREENWIDTH) * SCREENHEIGHT;
    if (wipe_scr_start.size() != area || wipe_scr_end.size() != area)
    {
        return true;  // the frame size changed under the wipe
    }
    V_MarkWritten(V_EVERY_ROW);
    // The first step puts the old frame back on screen and blends nothing.
    if (fade_counter < 0)
    {
        memcpy(I_VideoBuffer, wipe_scr_start.data(), area * sizeof(pixel_t));
        fade_counter = FADE_STEPS;
        return false;
    }
    if (--fade_counter <= 0)
    {
        memcpy(I_VideoBuffer, wipe_scr_end.data(), area * sizeof(pixel_t));
        return true;
    }
    // The counter is 30 to 1 here, so alpha falls from 240 to 8 and 255 - alpha cannot wrap below
    // zero. The end frame itself comes from the copy above, at counter 0.
    const unsigned alpha = 8u * static_cast<unsigned>(fade_counter);
    bool changed = false;
    for (size_t i = 0; i < area; ++i)
    {
        const pixel_t next = Blend(wipe_scr_start[i], wipe_scr_end[i], alpha);
        changed |= next != I_VideoBuffer[i];
        I_VideoBuffer[i] = next;
    }
    return !changed;
}
