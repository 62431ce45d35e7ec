// Start-up progress and the graphical start-up screen. The progress lines
// go to standard output; the graphical screen (a 640 x 480 picture with its
// own palette) is not built yet.
// Depends on: nothing yet.
#pragma once

// Configuration: show the graphical start-up screen.
extern int vid_graphical_startup;

// Prints a start-up progress line (printf-style) to standard output.
void ST_Message(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Opens the graphical start-up screen. Not built yet.
void ST_Init();
// Closes it (end of the status-bar start-up).
void ST_Done();
// True while the start-up picture exists (the renderer then reads and
// drops the window's events during its progress).
bool ST_ScreenExists();
// One progress notch of the renderer's start-up.
void ST_RendererNotch();
