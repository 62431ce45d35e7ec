// Separators: a horizontal line across a window, optionally with a label.
// Depends on: widgets.
#pragma once

#include "txt_widget.h"

struct txt_separator_t : txt_widget_t
{
    char *label;  // owned copy or null
};

extern const txt_widget_class_t txt_separator_class;

txt_separator_t *TXT_CreateSeparator(const char *label);
void TXT_SetSeparatorLabel(txt_separator_t *separator, const char *label);
