// Start-up progress and the graphical start-up screen. The progress lines
// go to standard output. The graphical screen is the data's 640 x 480
// 16-colour picture (the STARTUP lump: a 48-byte palette of 6-bit values
// and four bit planes) held in an 8-bit surface; it fades in from black,
// gains progress notches while the renderer loads and while a network game
// gathers its players, and is shown scaled into the main window (4:3 kept,
// black bars) or, when there is no main window yet, in a window of its own.
// Depends on: video (the main window and frame buffer), the lump
// directory, the clocks, SDL.
#pragma once

#include <cstddef>
#include <cstdint>

#include "i_video.h"

// Configuration: 0 no start-up screen, 1 shown, 2 shown with a 50 ms pause
// after each renderer notch.
extern int vid_graphical_startup;

// The picture's size and the STARTUP lump's layout.
constexpr int HR_WIDTH = 640;
constexpr int HR_HEIGHT = 480;
constexpr size_t HR_PLANE_SIZE = HR_WIDTH / 8 * HR_HEIGHT;  // 38400
constexpr size_t HR_LUMP_SIZE = 48 + 4 * HR_PLANE_SIZE;     // 153648

// The screen is up (set at opening, kept after closing).
extern int using_graphical_startup;
// Renderer notches (0..32) and network notches (0..8) drawn so far.
extern int notchPosition;
extern int netnotchPosition;

// Prints a start-up progress line (printf-style) to standard output.
void ST_Message(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Opens the graphical start-up screen: reads STARTUP (fatal when missing
// or shorter than its 153648 bytes) and fades it in over two seconds.
// Nothing happens with vid_graphical_startup 0; a window or surface that
// cannot be made skips the screen silently.
void ST_Init();
// Closes it (end of the status-bar start-up) and gives the main window its
// title back.
void ST_Done();
// True while the start-up picture exists (the renderer then reads and
// drops the window's events during its progress).
bool ST_ScreenExists();
// One progress notch of the renderer's start-up (at most 32).
void ST_RendererNotch();
// The network game's progress: one "*" and one notch (at most 8) per
// player, then the window's pending events are dropped.
void ST_NetProgress(int players);

// ---- The picture, for the start-up and its tests ----

// Palette index of picture pixel (x, y) from the lump's four bit planes
// (planes points just past the 48 palette bytes).
uint8_t ST_PlanePixel(const uint8_t *planes, size_t plane_size, int row_bytes, int x, int y);
// Fills frame (width x height, column-major) with opaque black and draws
// the picture into it scaled with 4:3 kept and centred. Nothing happens
// without the picture.
void ST_ScaleToFrame(pixel_t *frame, int width, int height);
// The picture's palette index at (x, y); 0 without the picture.
uint8_t ST_PicturePixel(int x, int y);
