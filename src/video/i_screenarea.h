// The area a display covers now, and the part of it a window may use. SDL
// reads the displays' sizes when video starts; on X11 it does not read them
// again when the screen changes its size later (xrandr), so its bounds may
// still hold the start-up size, and its usable area is cut from them. This
// asks the X server for the screen's size and the manager's work area at
// the moment they are needed.
// Depends on: SDL2, i_xlib (the X library SDL loaded), i_xwm (whether a
// window manager runs).
#pragma once

#include <SDL.h>

// SDL's bounds of the display, corrected to the X screen as it is now when
// the window is on X11: the whole screen when SDL knows one display only,
// else SDL's bounds cut to the screen. False when SDL cannot read the
// display's bounds at all.
bool I_DisplayBoundsNow(SDL_Window *window, int display, SDL_Rect *bounds);

// Sets the X screen the window is on to one of the sizes its server offers
// (as "xrandr -s" does); false where that cannot be done.
bool I_SetXScreenSize(SDL_Window *window, int w, int h);

// The part of the display a plain window may cover now: the bounds above
// cut to the work area the window manager gives (what its panels and docks
// leave free) when one runs, the whole bounds when none does (a work area
// left behind by a manager that ended counts for nothing). Without a window
// on X11, SDL's usable bounds. False when no bounds can be read.
bool I_UsableBoundsNow(SDL_Window *window, int display, SDL_Rect *area);
