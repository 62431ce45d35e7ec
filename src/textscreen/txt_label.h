// Labels: text of one or more lines, optionally in their own colours.
// Depends on: widgets.
#pragma once

#include "txt_widget.h"

struct txt_label_t : txt_widget_t
{
    char *label;    // owned copy, split in place at the newlines
    char **lines;   // h pointers into label
    unsigned int text_w, text_h;
    int fgcolor;    // -1: keep the current colour
    int bgcolor;
};

extern const txt_widget_class_t txt_label_class;

txt_label_t *TXT_CreateLabel(const char *text);
// Replaces the text: one line per newline plus one; the width is the
// longest line in characters.
void TXT_SetLabel(txt_label_t *label, const char *text);
void TXT_SetFGColor(txt_label_t *label, int colour);
void TXT_SetBGColor(txt_label_t *label, int colour);
