// The X window manager as the X server shows it now: whether one runs,
// whether it holds the window maximised, and what one that ended left on
// the window; the window's place on the X server, read and set directly
// where no manager sizes it; and windows shown without waiting on the
// manager. SDL reads these properties only as their changes come, and
// keeps what a manager that ended left behind.
// Depends on: SDL2, i_xlib (the X library SDL loaded).
#pragma once

#include <SDL.h>

// Shows the window as SDL_ShowWindow does, but waits for the window manager
// a few seconds at the most. SDL's own showing on X11 waits, with no limit,
// for the event that says the window is mapped, which under a manager is
// the manager's doing: one that is slow to answer (on a machine under full
// load) or never answers would hold the whole start, before its first tic,
// for as long. The showing is SDL's own, watched from a thread: a manager
// that has not mapped the window by then is passed over (the watch sends
// the awaited event itself, one line says so) and shows the window when
// it comes to it. False then: the caller makes nothing that would make the
// window anew (an OpenGL renderer for a window made without OpenGL), since
// SDL would wait for the manager to show that one. Every window of the
// engines is shown here.
bool I_ShowWindowBounded(SDL_Window *window);
// Asks the manager again to show a window it has not shown yet (one that was
// still starting up may have dropped the request); false once the window is
// mapped, or where there is nothing to ask.
bool I_AskAgainToShow(SDL_Window *window);
// SDL_CreateWindow with the window shown through I_ShowWindowBounded (when
// it is to be shown); *manager_late, when given, is set when that was false.
SDL_Window *I_CreateWindowBounded(const char *title, int x, int y, int w, int h, Uint32 flags,
                                  bool *manager_late = nullptr);

// From now on an X error about a window that no longer exists, other than
// the window's own, is passed over; every other error goes on to the
// handler before (SDL's, which ends the program). A window manager that
// ends destroys the frames it put around windows while SDL may still be
// asking about the window's frame.
void I_PassOverGoneWindows(SDL_Window *window);

// Whether a window manager runs on the window's X server: one names a check
// window on the root window (_NET_SUPPORTING_WM_CHECK) that exists and
// names itself. True where it cannot be told (not on X11), so that callers
// leave the window to whatever manages it there.
bool I_WindowManagerRuns(SDL_Window *window);

// The manager's state of the window: 1 maximised both ways (also while it
// is minimised or on another desktop), 0 not or no manager runs, -1 where
// it cannot be told.
int I_WindowMaximisedByManager(SDL_Window *window);

// The frame size and the state a manager that ended left on the window,
// which SDL would go on using to place it, are replaced by no frame and no
// state (SDL reads both again as they change).
void I_ForgetEndedManager(SDL_Window *window);

// The widths of the frame a window manager puts around the window.
struct window_frame_t
{
    int left;
    int right;
    int top;
    int bottom;
};

// The frame around the window as its manager announces it now
// (_NET_FRAME_EXTENTS): none where no manager runs, or before the manager
// has framed the window. Where the X server cannot be asked, SDL's record.
window_frame_t I_WindowFrameNow(SDL_Window *window);

// The window's inside as the X server has it now, in screen coordinates.
bool I_XWindowRect(SDL_Window *window, SDL_Rect *rect);

// Asks the window manager to put the window full screen anew (out of its
// full-screen state and back in, as the manager's own requests do): a
// manager that does not resize full-screen windows when the screen changes
// its size (icewm) covers the screen as it is now then. False where there
// is no X server to ask.
bool I_XAskFullscreenAgain(SDL_Window *window);

// Moves and sizes the window on the X server: with no manager nothing else
// would, SDL keeps a size asked of a full-screen window for later, and it
// offsets a place by a frame a manager that ended left behind.
bool I_XPlaceWindow(SDL_Window *window, const SDL_Rect &rect);
