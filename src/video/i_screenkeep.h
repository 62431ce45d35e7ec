// The X screen's size kept as the player set it through SDL's own display
// mode changes. In exclusive full screen SDL sets the display's mode:
// entering it, the mode the window asks for (the display's current mode,
// so the screen keeps its size), and leaving it in any way (the way back
// to a window, a minimise, a lost focus that SDL answers with a minimise,
// the window hidden on another desktop, the quit) the desktop mode it read
// when video started. After the player changed the screen's size (xrandr)
// while the game was in exclusive full screen, that remembered mode is an
// old one, and SDL sets it behind the player's back, inside its own event
// handling where the game cannot step in first. So the size the screen
// has is noted while SDL sets no mode, and given back whenever SDL has set
// one since the last look; on X11 it is noted from the X server's notices
// of each change as SDL takes them in, so that a change and a minimise
// that come in together are told apart in the order they came.
// Depends on: SDL2, i_screenarea (the screen's size on the X server).
#pragma once

struct SDL_Window;

// From now on the window's screen's notices of its size are read (on X11,
// where the server sends them): call once the window is made.
void I_WatchScreenSize(SDL_Window *window);

// Notes the screen's size now as the player's: just before the window
// enters exclusive full screen (after a look, see I_KeepScreenSize).
void I_NoteScreenSize(SDL_Window *window);

// Looks again. When SDL has set a mode of the window's display since the
// last look (its record of the display's mode changed), a screen whose
// size differs from the size noted is given that size back: true then.
// When it has not, the size now is noted as the player's while the window
// is in exclusive full screen (the player may change it meanwhile), and
// nothing is kept while it is not (SDL then sets no mode of its own).
bool I_KeepScreenSize(SDL_Window *window);

// Forgets what was noted and seen, and stops reading notices: the window
// is gone.
void I_ForgetScreenSize();
