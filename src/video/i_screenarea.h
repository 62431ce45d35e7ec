// The area a display covers now. SDL reads the displays' sizes when video
// starts; on X11 it does not read them again when the screen changes its
// size later (xrandr), so its bounds may still hold the start-up size. This
// asks the X server for the screen's size at the moment it is needed.
// Depends on: SDL2 (its X11 window information and library loader).
#pragma once

#include <SDL.h>

// SDL's bounds of the display, corrected to the X screen as it is now when
// the window is on X11: the whole screen when SDL knows one display only,
// else SDL's bounds cut to the screen. False when SDL cannot read the
// display's bounds at all.
bool I_DisplayBoundsNow(SDL_Window *window, int display, SDL_Rect *bounds);
