// A dock for the window tests: a borderless window of the dock type along
// the top or bottom edge of the screen that keeps its strip free of other
// windows (_NET_WM_STRUT, _NET_WM_STRUT_PARTIAL).
#pragma once

// Shows the dock on the display SDL opens (DISPLAY), says "dock shown" on
// standard output, and keeps it until the process is ended; a test fails
// where it cannot be made.
void RunDockWindow(bool top, int screen_w, int screen_h, int thickness);
