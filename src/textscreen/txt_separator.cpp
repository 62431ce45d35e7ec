// Separators.
// Depends on: widgets, clipped drawing.

#include "txt_separator.h"

#include <cstring>

#include "txt_gui.h"
#include "txt_io.h"
#include "txt_utf8.h"

// Draws a one-row horizontal line with an optional label laid over it. The size step counts the
// label's characters plus two blanks, so Load needs 6 cells; the drawer paints the whole line
// first and then the label on top. The separator owns a copy of its label, replaced by
// TXT_SetSeparatorLabel and freed by the destructor.
static void TXT_SeparatorSizeCalc(txt_widget_t *widget)
{
    txt_separator_t *separator = static_cast<txt_separator_t *>(widget);
    // The label has a space either side.
    separator->w = separator->label != nullptr ? TXT_UTF8_Strlen(separator->label) + 2 : 0;
    separator->h = 1;
}

static void TXT_SeparatorDrawer(txt_widget_t *widget)
{
    txt_separator_t *separator = static_cast<txt_separator_t *>(widget);
    int x, y;
    TXT_GetXY(&x, &y);
    // Two cells further out on each side, so that inside a window the
    // line runs from border to border.
    TXT_DrawSeparator(x - 2, y, static_cast<int>(separator->w) + 4);
    if (separator->label != nullptr)
    {
        TXT_GotoXY(x, y);
        TXT_FGColor(TXT_COLOR_BRIGHT_GREEN);
        TXT_DrawSpace();
        TXT_DrawString(separator->label);
        TXT_DrawSpace();
    }
}

static void TXT_SeparatorDestructor(txt_widget_t *widget)
{
    free(static_cast<txt_separator_t *>(widget)->label);
}

const txt_widget_class_t txt_separator_class = {
    TXT_NeverSelectable,     TXT_SeparatorSizeCalc, TXT_SeparatorDrawer, nullptr,
    TXT_SeparatorDestructor, nullptr,               nullptr,             nullptr,
};

// Null takes the label away, and the size step then asks for width 0.
void TXT_SetSeparatorLabel(txt_separator_t *separator, const char *label)
{
    free(separator->label);
    separator->label = nullptr;
    if (label != nullptr)
    {
        separator->label = strdup(label);
        if (separator->label == nullptr)
        {
            TXT_OutOfMemory();
        }
    }
}

txt_separator_t *TXT_CreateSeparator(const char *label)
{
    txt_separator_t *separator = TXT_NewRecord<txt_separator_t>();
    TXT_SetupWidget(separator, &txt_separator_class);
    // The old label is freed first, so a new record has to arrive here with label null.
    TXT_SetSeparatorLabel(separator, label);
    return separator;
}
