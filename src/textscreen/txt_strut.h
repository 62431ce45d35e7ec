// Struts: invisible widgets that only reserve space (a column width or a
// row height in a table).
// Depends on: widgets.
#pragma once

#include "txt_widget.h"

struct txt_strut_t : txt_widget_t
{
    int width;
    int height;
};

extern const txt_widget_class_t txt_strut_class;

txt_strut_t *TXT_CreateStrut(int width, int height);
