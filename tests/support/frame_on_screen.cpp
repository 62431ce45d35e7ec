/*
 * Compares the engine's frame buffer with a screenshot of the real screen, presenting the frame
 * again until the two agree. PresentUntil drives the tries and leaves the judging to the check it
 * is given; FrameMismatches is one such check.
 */
#include "frame_on_screen.h"

#include <SDL.h>

#include <cstdio>

#include "i_video.h"

int FrameMismatches(const x_shot_t &shot, int left, int top, std::string *first)
{
    int bad = 0;
    for (int y = 0; y < SCREENHEIGHT; ++y)
    {
        for (int x = 0; x < SCREENWIDTH; ++x)
        {
            const uint32_t want = I_VideoBuffer[x * SCREENHEIGHT + y] & 0xffffff;
            const int sx = left + x;
            const int sy = top + y;
            // A place outside the shot gives a value with its top byte set, which no masked want
            // can equal, so it counts as wrong.
            const uint32_t got = sx >= 0 && sy >= 0 && sx < shot.width && sy < shot.height
                                     ? shot.At(sx, sy)
                                     : 0xffffffffu;
            if (got != want && bad++ == 0 && first != nullptr)
            {
                char text[128];
                snprintf(text, sizeof(text), "pixel %d,%d: got %06x want %06x", x, y, got, want);
                *first = text;
            }
        }
    }
    return bad;
}

int PresentUntil(const std::string &folder, const shot_check_t &check, std::string *first)
{
    // Not 0, so a try without a shot leads to another.
    int bad = -1;
    for (int attempt = 0; attempt < 30 && bad != 0; ++attempt)
    {
        I_FinishUpdate();
        SDL_PumpEvents();
        SDL_Delay(100);
        int x = 0;
        int y = 0;
        SDL_GetWindowPosition(screen, &x, &y);
        const x_shot_t shot = XScreenshot(folder, first);
        if (shot.width > 0)
        {
            bad = check(shot, x, y, first);
        }
    }
    return bad;
}

int PresentUntilOnScreen(const std::string &folder, std::string *first)
{
    return PresentUntil(folder, FrameMismatches, first);
}
