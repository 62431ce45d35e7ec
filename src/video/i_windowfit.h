// Where a plain window goes on the screen: the head a rectangle lies on,
// and a window's place and size fitted, frame and all, into a usable area.
// Pure arithmetic on rectangles, kept apart from the X server's and SDL's
// view of the screen that feeds it (i_screenarea).
// Depends on: SDL2 (SDL_Rect), i_xwm (the frame's widths).
#pragma once

#include <SDL.h>

#include <vector>

#include "i_xwm.h"

// The index of the head (or display) near overlaps most, else of the one
// nearest its centre; -1 for an empty list.
int I_HeadOf(const SDL_Rect &near, const std::vector<SDL_Rect> &heads);

// The x and y of a window that has no place yet (0 and 0 are a place:
// the screen's top left corner).
constexpr int WINDOW_NO_PLACE = -0x40000000;

// A plain window whose frame would reach past area (a larger size, or a
// place remembered from another screen size or display layout) is shrunk
// to fit, keeping its shape, and moved inside, so that the whole window and
// its title bar lie in the area; one without a place yet (x or y
// WINDOW_NO_PLACE) is centred in it. rect is the window's inside (what SDL
// places and sizes); frame is what the manager puts around it.
void I_FitIntoArea(const SDL_Rect &area, const window_frame_t &frame, SDL_Rect *rect);

// Whether a place kept in the settings (vid_window_position_x and _y) is
// one: both 0 say that none has been kept.
bool I_SettingsHavePlace(int x, int y);
// A window of w x h at a place kept in the settings, as I_FitIntoArea
// takes it.
SDL_Rect I_SavedWindowRect(int x, int y, int w, int h);
