// Window actions: the key hints in a window's bottom row ("ESC=Close"),
// which emit "pressed" when their key is pressed or they are clicked.
// Depends on: widgets.
#pragma once

#include "txt_widget.h"

struct txt_window_action_t : txt_widget_t
{
    char *label;  // owned copy
    int key;
};

extern const txt_widget_class_t txt_window_action_class;

txt_window_action_t *TXT_CreateWindowAction(int key, const char *label);
