// Widgets of the text-mode interface: rectangles of cells that size, lay
// out and draw themselves and take keys and mouse clicks. Every widget
// record begins with txt_widget_t and points to its class, a table of
// operations; a null operation is skipped, and a missing yes-or-no
// operation counts as no. Widgets tell their users about events through
// named signals with callbacks.
// Depends on: the text screen (cursor and colours, mouse position).
#pragma once

#include <cstddef>
#include <cstdlib>

enum txt_horiz_align_t
{
    TXT_HORIZ_LEFT,
    TXT_HORIZ_CENTER,
    TXT_HORIZ_RIGHT,
};

enum txt_vert_align_t
{
    TXT_VERT_TOP,
    TXT_VERT_CENTER,
    TXT_VERT_BOTTOM,
};

struct txt_widget_t;

using TxtWidgetSelectable = int (*)(txt_widget_t *widget);
using TxtWidgetSizeCalc = void (*)(txt_widget_t *widget);
using TxtWidgetDrawer = void (*)(txt_widget_t *widget);
using TxtWidgetKeyPress = int (*)(txt_widget_t *widget, int key);
using TxtWidgetDestroy = void (*)(txt_widget_t *widget);
using TxtWidgetMousePress = void (*)(txt_widget_t *widget, int x, int y, int button);
using TxtWidgetLayout = void (*)(txt_widget_t *widget);
using TxtWidgetFocused = void (*)(txt_widget_t *widget, int focused);

struct txt_widget_class_t
{
    TxtWidgetSelectable selectable;
    TxtWidgetSizeCalc size_calc;
    TxtWidgetDrawer drawer;
    TxtWidgetKeyPress key_press;
    TxtWidgetDestroy destructor;
    TxtWidgetMousePress mouse_press;
    TxtWidgetLayout layout;
    TxtWidgetFocused focus_change;
};

// A signal callback gets the widget that emitted it and its user data.
using TxtWidgetSignalFunc = void (*)(txt_widget_t *widget, void *user_data);

struct txt_callback_table_t;

struct txt_widget_t
{
    const txt_widget_class_t *widget_class;
    txt_callback_table_t *callback_table;
    int visible;
    int align;  // txt_horiz_align_t
    int focused;
    int x, y;  // cell position, set by layout
    unsigned int w, h;
    txt_widget_t *parent;  // the containing table, or the window of an action
};

// A zeroed widget record of kind T (a record that begins with
// txt_widget_t); running out of memory ends the program.
void *TXT_AllocRecord(size_t size);
template <typename T>
T *TXT_NewRecord()
{
    return static_cast<T *>(TXT_AllocRecord(sizeof(T)));
}
// Ends the program with a message; for allocation failures.
[[noreturn]] void TXT_OutOfMemory();

// Class set, a new signal table, visible, left-aligned, unfocused, no parent.
void TXT_SetupWidget(txt_widget_t *widget, const txt_widget_class_t *widget_class);
void TXT_ConnectSignal(txt_widget_t *widget, const char *signal_name,
                       TxtWidgetSignalFunc func, void *user_data);
// Calls every callback connected under the name, in connection order. A
// callback may destroy the widget: the signal table outlives the emission.
void TXT_EmitSignal(txt_widget_t *widget, const char *signal_name);

// The operations of a widget through its class; null operations skipped.
int TXT_SelectableWidget(txt_widget_t *widget);
void TXT_CalcWidgetSize(txt_widget_t *widget);
// Saves the colours, moves the cursor to the widget, draws it, restores.
void TXT_DrawWidget(txt_widget_t *widget);
int TXT_WidgetKeyPress(txt_widget_t *widget, int key);
void TXT_WidgetMousePress(txt_widget_t *widget, int x, int y, int button);
void TXT_LayoutWidget(txt_widget_t *widget);
// Sets the focused flag and tells the widget when it changed.
void TXT_SetWidgetFocus(txt_widget_t *widget, int focused);
void TXT_SetWidgetAlign(txt_widget_t *widget, txt_horiz_align_t align);
// Destructor, one reference of the signal table, then the record.
void TXT_DestroyWidget(txt_widget_t *widget);

// The shared Selectable operations.
int TXT_NeverSelectable(txt_widget_t *widget);
int TXT_AlwaysSelectable(txt_widget_t *widget);

// True when the widget belongs to the top window and the mouse cell lies
// within it.
int TXT_HoveringOverWidget(txt_widget_t *widget);
