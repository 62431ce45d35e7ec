// The area a display covers now, the heads (monitors) of the screen, and
// the part of them a window may use. SDL reads the displays' sizes when
// video starts; on X11 it does not read them again when the screen changes
// its size later (xrandr), so its bounds may still hold the start-up size,
// and its usable area is cut from them; and it sees one display for an
// output split into monitors ("xrandr --setmonitor") and only the first of
// the screens a server joins into one. This asks the X server for the
// screen's size, its heads and the manager's work area at the moment they
// are needed.
// Depends on: SDL2, i_xlib (the X library SDL loaded), i_xwm (whether a
// window manager runs).
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

// SDL's bounds of the display, corrected to the X screen as it is now when
// the window is on X11: the whole screen when SDL knows one display only,
// else SDL's bounds cut to the screen. False when SDL cannot read the
// display's bounds at all.
bool I_DisplayBoundsNow(SDL_Window *window, int display, SDL_Rect *bounds);

// The size of the X screen the window is on, read from the server now;
// false where it cannot be read (not on X11).
bool I_XScreenSizeNow(SDL_Window *window, int *w, int *h);

// The head of the X screen that the rectangle near lies on (the one it
// overlaps most, else the nearest), as the X server lists its heads, cut
// to the screen; false where the heads cannot be read (not on X11, neither
// Xinerama nor RandR monitors), so that callers go by SDL's displays.
bool I_HeadBoundsNow(SDL_Window *window, const SDL_Rect &near, SDL_Rect *bounds);

// Sets the X screen the window is on to one of the sizes its server offers
// (as "xrandr -s" does); false where that cannot be done.
bool I_SetXScreenSize(SDL_Window *window, int w, int h);

// The part of the screen a plain window at near may cover now: the head
// it lies on (I_HeadBoundsNow; where the heads cannot be read, the bounds
// of the display above) cut to the work area the window manager gives
// (what its panels and docks leave free) when one runs, the whole head
// when none does (a work area left behind by a manager that ended counts
// for nothing). Without a window on X11 (before it is made, or another
// video driver), SDL's usable bounds of the display near lies on most, or
// of display when it lies on none. False when no bounds can be read.
bool I_UsableAreaNow(SDL_Window *window, int display, const SDL_Rect &near, SDL_Rect *area);

// Has the X server send the window's connection a notice of every change
// of the screen's size (the root window's structure notices, which SDL
// passes to the program with its other X events once SDL_SYSWMEVENT is
// on): false where that cannot be had (not on X11).
bool I_XWatchScreenNotices(SDL_Window *window);

// The screen's new size from such a notice among SDL's X events, and the
// number of the last request of the window's connection that the server
// had handled when it sent it; false for every other event.
bool I_XScreenNotice(SDL_Window *window, const SDL_SysWMmsg *message, int *w, int *h, unsigned long *serial);

// Waits until the X server has handled every request of the window's
// connection so far, and gives the number of the request that waited:
// a notice the server sent before it has a lower number, one it sent
// after it this number or a higher one. 0 where there is no X server.
unsigned long I_XSyncPoint(SDL_Window *window);
