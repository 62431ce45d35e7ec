// Struts.
// Depends on: widgets.

#include "txt_strut.h"

// Takes up a fixed number of cells and draws nothing. The size step copies the stored width and
// height into the widget's size; the strut ignores keys and is never selectable.
static void TXT_StrutSizeCalc(txt_widget_t *widget)
{
    txt_strut_t *strut = static_cast<txt_strut_t *>(widget);
    strut->w = static_cast<unsigned int>(strut->width);
    strut->h = static_cast<unsigned int>(strut->height);
}

static void TXT_StrutDrawer(txt_widget_t *)
{
}

static int TXT_StrutKeyPress(txt_widget_t *, int)
{
    return 0;
}

static void TXT_StrutDestructor(txt_widget_t *)
{
}

const txt_widget_class_t txt_strut_class = {
    TXT_NeverSelectable, TXT_StrutSizeCalc, TXT_StrutDrawer, TXT_StrutKeyPress,
    TXT_StrutDestructor, nullptr,           nullptr,         nullptr,
};

txt_strut_t *TXT_CreateStrut(int width, int height)
{
    txt_strut_t *strut = TXT_NewRecord<txt_strut_t>();
    TXT_SetupWidget(strut, &txt_strut_class);
    // A negative size would turn huge in the size step's unsigned cast, so it becomes 0.
    strut->width = width < 0 ? 0 : width;
    strut->height = height < 0 ? 0 : height;
    return strut;
}
