// The X screen's size kept as the player set it (see i_screenkeep.h).
// Depends on: SDL2, i_screenarea (the screen's size and its notices on the
// X server).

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

// The window whose screen's notices are read (see I_WatchScreenSize), and
// the first request number after the changes of the screen's size that
// SDL and the look made themselves: their notices came before it.
static SDL_Window *watched = nullptr;
static unsigned long own_changes_before = 0;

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

// Whether SDL has set a mode of the window's display since the last look;
// with look, the look is this one.
static bool SdlSetMode(SDL_Window *window, bool look = true)
{
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_DisplayMode mode;
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0)
    {
        return false;
    }
    const bool changed = seen && seen_display == display && !SameMode(mode, seen_mode);
    if (look)
    {
        seen = true;
        seen_display = display;
        seen_mode = mode;
    }
    return changed;
}

// A notice of the screen's new size, read as SDL takes the X server's
// events in, in the order they came and before SDL handles those after
// it: a size the player set just before a minimise or a lost focus that
// SDL answers with its own mode is noted before SDL sets that mode, even
// where both come in at one look. Noted while the window is in exclusive
// full screen and SDL has set no mode since the last look, unless the
// notice came of a change SDL or the look made.
static int SDLCALL NoteScreenNotice(void *, SDL_Event *event)
{
    int w = 0;
    int h = 0;
    unsigned long serial = 0;
    if (event->type != SDL_SYSWMEVENT || watched == nullptr ||
        !I_XScreenNotice(watched, event->syswm.msg, &w, &h, &serial))
    {
        return 0;
    }
    if (InSdlExclusive(watched) && serial >= own_changes_before && !SdlSetMode(watched, false))
    {
        noted = true;
        noted_w = w;
        noted_h = h;
    }
    return 0;
}

void I_WatchScreenSize(SDL_Window *window)
{
    if (watched != nullptr || window == nullptr || !I_XWatchScreenNotices(window))
    {
        return;
    }
    watched = window;
    own_changes_before = 0;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_AddEventWatch(NoteScreenNotice, nullptr);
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
        const bool given_back = noted && (w != noted_w || h != noted_h) && I_SetXScreenSize(window, noted_w, noted_h);
        if (window == watched)
        {
            own_changes_before = I_XSyncPoint(window);
        }
        return given_back;
    }
    noted = true;
    noted_w = w;
    noted_h = h;
    return false;
}

void I_ForgetScreenSize()
{
    if (watched != nullptr)
    {
        SDL_DelEventWatch(NoteScreenNotice, nullptr);
        SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
        watched = nullptr;
    }
    noted = false;
    seen = false;
    seen_display = -1;
}
