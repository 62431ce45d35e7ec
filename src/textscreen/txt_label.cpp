// Labels.
// Depends on: widgets, clipped drawing, UTF-8 counting.

#include "txt_label.h"

#include <cstring>

#include "txt_gui.h"
#include "txt_io.h"
#include "txt_utf8.h"

// Keeps a label's text as one owned copy cut into lines, and draws it as a widget. Setting the
// text splits and measures it; the size calculation then passes that measure on as the widget's
// size, and the drawer pads each line with spaces up to the width in force when it runs. A new
// text therefore changes the widget's size only once the size is calculated again.
static void TXT_LabelSizeCalc(txt_widget_t *widget)
{
    txt_label_t *label = static_cast<txt_label_t *>(widget);
    label->w = label->text_w;
    label->h = label->text_h;
}

static void TXT_LabelDrawer(txt_widget_t *widget)
{
    txt_label_t *label = static_cast<txt_label_t *>(widget);
    if (label->bgcolor >= 0)
    {
        TXT_BGColor(label->bgcolor);
    }
    if (label->fgcolor >= 0)
    {
        TXT_FGColor(label->fgcolor);
    }

    for (unsigned int y = 0; y < label->text_h; ++y)
    {
        const unsigned int length = TXT_UTF8_Strlen(label->lines[y]);
        unsigned int indent = 0;
        if (label->align == TXT_HORIZ_CENTER)
        {
            // The subtraction cannot wrap below zero, because text_w is the longest line's length
            // by the same count. With text_w = 10, a 5-character line is indented by 2 when
            // centred and by 5 when right-aligned.
            indent = (label->text_w - length) / 2;
        }
        else if (label->align == TXT_HORIZ_RIGHT)
        {
            indent = label->text_w - length;
        }

        TXT_GotoXY(label->x, label->y + static_cast<int>(y));
        for (unsigned int i = 0; i < indent; ++i)
        {
            TXT_DrawSpace();
        }
        TXT_DrawString(label->lines[y]);
        // Fill the rest of the laid-out width with the background.
        for (unsigned int i = indent + length; i < label->w; ++i)
        {
            TXT_DrawSpace();
        }
    }
}

static void TXT_LabelDestructor(txt_widget_t *widget)
{
    txt_label_t *label = static_cast<txt_label_t *>(widget);
    free(label->label);
    // Only the pointer array goes here; the lines themselves lie inside the label's text.
    free(label->lines);
}

const txt_widget_class_t txt_label_class = {
    TXT_NeverSelectable, TXT_LabelSizeCalc, TXT_LabelDrawer, nullptr,
    TXT_LabelDestructor, nullptr,           nullptr,         nullptr,
};

// The old text is freed before the new one is copied, so text must not point into it. "ab\ncde"
// gives two lines and a width of 3; an empty string still gives one empty line.
void TXT_SetLabel(txt_label_t *label, const char *text)
{
    free(label->label);
    free(label->lines);

    label->label = strdup(text);
    if (label->label == nullptr)
    {
        TXT_OutOfMemory();
    }
    label->text_h = 1;
    for (const char *p = label->label; *p != '\0'; ++p)
    {
        if (*p == '\n')
        {
            ++label->text_h;
        }
    }
    label->lines = static_cast<char **>(calloc(label->text_h, sizeof(char *)));
    if (label->lines == nullptr)
    {
        TXT_OutOfMemory();
    }

    char *p = label->label;
    label->text_w = 0;
    for (unsigned int y = 0; y < label->text_h; ++y)
    {
        label->lines[y] = p;
        char *end = strchr(p, '\n');
        if (end != nullptr)
        {
            *end = '\0';
        }
        // Counted after the newline has been overwritten, so the length covers this line alone.
        const unsigned int length = TXT_UTF8_Strlen(p);
        if (length > label->text_w)
        {
            label->text_w = length;
        }
        p = end != nullptr ? end + 1 : p + strlen(p);
    }
}

txt_label_t *TXT_CreateLabel(const char *text)
{
    txt_label_t *label = TXT_NewRecord<txt_label_t>();
    TXT_SetupWidget(label, &txt_label_class);
    label->fgcolor = -1;
    label->bgcolor = -1;
    // TXT_SetLabel frees the previous pointers first, so both must be null in the new record.
    TXT_SetLabel(label, text);
    return label;
}

void TXT_SetFGColor(txt_label_t *label, int colour)
{
    label->fgcolor = colour;
}

void TXT_SetBGColor(txt_label_t *label, int colour)
{
    label->bgcolor = colour;
}
