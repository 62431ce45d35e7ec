// The common widget record, its class operations and signals.
// Depends on: the text screen (cursor, colours, mouse), the desktop (the
// top window).

#include "txt_widget.h"

#include <cstdio>
#include <string>
#include <vector>

#include "txt_desktop.h"
#include "txt_io.h"
#include "txt_window.h"

// Runs the operations of a widget through its class table and keeps its signal callbacks in a
// separate, reference-counted table. A record comes zeroed from TXT_AllocRecord and has to pass
// through TXT_SetupWidget first, because the other functions read its class and signal table
// unchecked. TXT_EmitSignal takes a reference of its own, so TXT_DestroyWidget may run inside a
// callback and the table goes away only when the emission ends.
struct txt_signal_t
{
    std::string name;
    TxtWidgetSignalFunc func;
    void *user_data;
};

struct txt_callback_table_t
{
    // One for the living widget plus one for each emission in progress; emissions may nest.
    int refcount;
    std::vector<txt_signal_t> signals;
};

void TXT_OutOfMemory()
{
    fprintf(stderr, "Text screen: out of memory\n");
    exit(-1);
}

void *TXT_AllocRecord(size_t size)
{
    void *record = calloc(1, size);
    if (record == nullptr)
    {
        TXT_OutOfMemory();
    }
    return record;
}

static void UnrefCallbackTable(txt_callback_table_t *table)
{
    if (--table->refcount <= 0)
    {
        delete table;
    }
}

void TXT_SetupWidget(txt_widget_t *widget, const txt_widget_class_t *widget_class)
{
    widget->widget_class = widget_class;
    // Made with new, unlike the calloc'ed record, because it holds C++ objects. Its single
    // reference is dropped by TXT_DestroyWidget.
    widget->callback_table = new txt_callback_table_t{1, {}};
    widget->visible = 1;
    widget->align = TXT_HORIZ_LEFT;
    widget->focused = 0;
    widget->parent = nullptr;
}

void TXT_ConnectSignal(txt_widget_t *widget, const char *signal_name,
                       TxtWidgetSignalFunc func, void *user_data)
{
    // The name is copied, user_data is kept as a bare pointer. Connecting the same function twice
    // makes it run twice.
    widget->callback_table->signals.push_back({signal_name, func, user_data});
}

void TXT_EmitSignal(txt_widget_t *widget, const char *signal_name)
{
    // Held for the whole emission: a callback may destroy the widget, and
    // with it drop the widget's own reference.
    txt_callback_table_t *table = widget->callback_table;
    ++table->refcount;
    // Callbacks connected during the emission are not called; indices stay
    // valid while the array grows.
    const size_t count = table->signals.size();
    for (size_t i = 0; i < count; ++i)
    {
        const txt_signal_t &signal = table->signals[i];
        if (signal.name == signal_name)
        {
            // The reference is not used after the call, since a callback that connects a signal
            // may move the array.
            signal.func(widget, signal.user_data);
        }
    }
    // Goes through the local pointer, as the widget may be gone by now.
    UnrefCallbackTable(table);
}

int TXT_SelectableWidget(txt_widget_t *widget)
{
    return widget->widget_class->selectable != nullptr &&
           widget->widget_class->selectable(widget);
}

void TXT_CalcWidgetSize(txt_widget_t *widget)
{
    if (widget->widget_class->size_calc != nullptr)
    {
        widget->widget_class->size_calc(widget);
    }
}

void TXT_DrawWidget(txt_widget_t *widget)
{
    txt_saved_colors_t saved;
    TXT_SaveColors(&saved);
    TXT_GotoXY(widget->x, widget->y);
    if (widget->widget_class->drawer != nullptr)
    {
        widget->widget_class->drawer(widget);
    }
    TXT_RestoreColors(&saved);
}

int TXT_WidgetKeyPress(txt_widget_t *widget, int key)
{
    return widget->widget_class->key_press != nullptr &&
           widget->widget_class->key_press(widget, key);
}

void TXT_WidgetMousePress(txt_widget_t *widget, int x, int y, int button)
{
    if (widget->widget_class->mouse_press != nullptr)
    {
        widget->widget_class->mouse_press(widget, x, y, button);
    }
}

void TXT_LayoutWidget(txt_widget_t *widget)
{
    if (widget->widget_class->layout != nullptr)
    {
        widget->widget_class->layout(widget);
    }
}

void TXT_SetWidgetFocus(txt_widget_t *widget, int focused)
{
    if (widget == nullptr || widget->focused == focused)
    {
        return;
    }
    // Set before the class hears of it, so focus_change already sees the new state.
    widget->focused = focused;
    if (widget->widget_class->focus_change != nullptr)
    {
        widget->widget_class->focus_change(widget, focused);
    }
}

void TXT_SetWidgetAlign(txt_widget_t *widget, txt_horiz_align_t align)
{
    widget->align = align;
}

// The class destructor runs first, while the record is intact, and must not free the record
// itself.
void TXT_DestroyWidget(txt_widget_t *widget)
{
    if (widget->widget_class->destructor != nullptr)
    {
        widget->widget_class->destructor(widget);
    }
    UnrefCallbackTable(widget->callback_table);
    free(widget);
}

int TXT_NeverSelectable(txt_widget_t *)
{
    return 0;
}

int TXT_AlwaysSelectable(txt_widget_t *)
{
    return 1;
}

int TXT_HoveringOverWidget(txt_widget_t *widget)
{
    txt_widget_t *top = TXT_GetActiveWindow();
    if (top == nullptr)
    {
        return 0;
    }
    // Climbs the parent links; a widget of a lower window runs out of parents before meeting the
    // top one.
    txt_widget_t *w = widget;
    while (w != nullptr && w != top)
    {
        w = w->parent;
    }
    if (w == nullptr)
    {
        return 0;
    }
    int x, y;
    TXT_GetMousePosition(&x, &y);
    // The far edges are exclusive: x 10 with w 5 covers columns 10 to 14. The casts keep the
    // comparison signed.
    return x >= widget->x && x < widget->x + static_cast<int>(widget->w) && y >= widget->y &&
           y < widget->y + static_cast<int>(widget->h);
}
