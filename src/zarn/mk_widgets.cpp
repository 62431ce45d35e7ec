// On-screen widgets. Stand-in: see mk_widgets.h.
// Depends on: nothing.

#include "mk_widgets.h"

int widget_enable = 1;
// Each default must be a valid index into the widgets page's texts, since that page looks its text
// up by value. Here 1 shows "NYXO", and widget_kis_items at 1 shows "ON".
int widget_font = 1;
int widget_scheme = 1;
int widget_location = 0;
int widget_alignment = 0;
int widget_kis = 0;
int widget_kis_format = 0;
int widget_kis_items = 1;
int widget_time = 0;
int widget_totaltime = 0;
int widget_levelname = 0;
int widget_coords = 0;
int widget_speed = 0;
int widget_render = 0;
int widget_health = 0;
int xhair_draw = 0;
int xhair_color = 0;
int demo_timer = 0;
int demo_timerdir = 0;
int demo_bar = 0;

const uint8_t *MK_WidgetColor(int)
{
    return nullptr;
}

void MK_LeftWidgets()
{
}

void MK_DemoTimer(int)
{
}

void MK_RefreshTimeWidgets()
{
}
