// The desktop: the stack of windows (the top one has the focus and gets
// the input), drawing the desktop and every window, and routing input.
// Depends on: windows, the text screen.
#pragma once

struct txt_window_t;

// Puts a window on top; the previous top window loses the focus.
void TXT_AddDesktopWindow(txt_window_t *window);
// Takes a window off the stack; the new top window gains the focus.
void TXT_RemoveDesktopWindow(txt_window_t *window);
// Swaps a window with the one below it.
void TXT_LowerWindow(txt_window_t *window);
// The top window, or null.
txt_window_t *TXT_GetActiveWindow();
// The number of windows on the desktop.
int TXT_NumDesktopWindows();
// The title shown on the desktop's top row and as the window title.
void TXT_SetDesktopTitle(const char *title);
// Draws the desktop and every window, bottom to top, and presents it.
void TXT_RenderDesktop();
// Hands every waiting input event to the top window.
void TXT_PumpEvents();
