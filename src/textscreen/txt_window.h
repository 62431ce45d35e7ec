// Windows: framed one-column tables with an optional title and up to three
// actions in their bottom row, placed on the desktop by an anchor point
// and alignments. Closing a window destroys everything it holds.
// Depends on: tables, window actions, separators, the desktop.
#pragma once

#include "txt_table.h"

struct txt_window_t;

// Listeners see input before the window's contents; true: used.
using TxtWindowKeyPress = int (*)(txt_window_t *window, int key, void *user_data);
using TxtWindowMousePress = int (*)(txt_window_t *window, int x, int y, int button,
                                    void *user_data);

enum txt_window_position_t
{
    TXT_HORIZ_LEFT_ACTION = 0,
    TXT_HORIZ_CENTER_ACTION = 1,
    TXT_HORIZ_RIGHT_ACTION = 2,
};

struct txt_window_t : txt_table_t
{
    char *title;  // owned copy or null
    int vert_align;
    int horiz_align;
    int anchor_x, anchor_y;
    txt_widget_t *actions[3];  // left, centre, right; each may be null
    TxtWindowKeyPress key_listener;
    void *key_listener_data;
    TxtWindowMousePress mouse_listener;
    void *mouse_listener_data;
    // The frame, computed by the layout.
    int window_x, window_y;
    unsigned int window_w, window_h;
    const char *help_url;  // null: no help
};

// A new window on top of the desktop, with the default actions "Close" on
// Esc (closes it) and "Select" on Enter (Enter to its contents).
txt_window_t *TXT_NewWindow(const char *title);
// Emits "closed", takes the window off the desktop and frees it with all
// it holds.
void TXT_DestroyWindow(txt_window_t *window);
// Replaces the action at a place (0 left, 1 centre, 2 right); null removes it.
void TXT_PlaceWindowAction(txt_window_t *window, int position, txt_widget_t *action);
void TXT_AnchorWindow(txt_window_t *window, txt_horiz_align_t horiz_align,
                      txt_vert_align_t vert_align, int x, int y);
// Moves the window one place down the desktop's stack.
void TXT_SinkWindow(txt_window_t *window);
// Computes the frame and places the contents and the actions.
void TXT_LayoutWindow(txt_window_t *window);
// Draws the frame, shadow, contents and actions (layout first).
void TXT_DrawWindow(txt_window_t *window);
void TXT_SetWindowFocus(txt_window_t *window, int focused);
// Input for the top window; true when something used it.
int TXT_WindowKeyPress(txt_window_t *window, int key);
int TXT_WindowMousePress(txt_window_t *window, int button);

// Opens a web address with the desktop's opener, reporting failures on the
// error stream. The address is passed as one argument, never through a
// shell.
void TXT_OpenURL(const char *url);
