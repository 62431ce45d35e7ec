// The X screen's size kept as the player set it (see i_screenkeep.h).
// Depends on: SDL2, i_screenarea.

#include "i_screenkeep.h"

#include <SDL.h>

#include "i_screenarea.h"

// The size noted as the player's, while kept.
static bool noted = false;
static int noted_w = 0;
static int noted_h = 0;
// SDL's record of the display's mode at the last look.
static bool seen = false;
static int seen_display = -1;
static SDL_DisplayMode seen_mode = {};

static bool InSdlExclusive(SDL_Window *window)
{
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN;
}

// SDL sets a mode only when its record differs from it in some field (the
// mode of its list it sets and the desktop mode it read at start-up differ
// in their driver data even at the same size), and records what it set.
static bool SameMode(const SDL_DisplayMode &a, const SDL_DisplayMode &b)
{
    return a.format == b.format && a.w == b.w && a.h == b.h && a.refresh_rate == b.refresh_rate &&
           a.driverdata == b.driverdata;
}

// Whether SDL has set a mode of the window's display since the last look.
static bool SdlSetMode(SDL_Window *window)
{
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_DisplayMode mode;
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0)
    {
        return false;
    }
    const bool changed = seen && seen_display == display && !SameMode(mode, seen_mode);
    seen = true;
    seen_display = display;
    seen_mode = mode;
    return changed;
}

void I_NoteScreenSize(SDL_Window *window)
{
    int w = 0;
    int h = 0;
    if (window != nullptr && I_XScreenSizeNow(window, &w, &h))
    {
        noted = true;
        noted_w = w;
        noted_h = h;
    }
}

bool I_KeepScreenSize(SDL_Window *window)
{
    if (window == nullptr)
    {
        return false;
    }
    const bool sdl_set = SdlSetMode(window);
    if (!sdl_set && !InSdlExclusive(window))
    {
        noted = false;
        return false;
    }
    int w = 0;
    int h = 0;
    if (!I_XScreenSizeNow(window, &w, &h))
    {
        return false;
    }
    if (sdl_set)
    {
        return noted && (w != noted_w || h != noted_h) && I_SetXScreenSize(window, noted_w, noted_h);
    }
    noted = true;
    noted_w = w;
    noted_h = h;
    return false;
}

void I_ForgetScreenSize()
{
    noted = false;
    seen = false;
    seen_display = -1;
}
