// Mirel widgets: stand-in until the widgets are built.
// Depends on: nothing yet.

#include "mk_widgets.h"

int widget_enable = 1;
int widget_font = 1;
int widget_scheme = 1;
int widget_location;
int widget_alignment;
int widget_kis;
int widget_time;
int widget_totaltime;
int widget_levelname;
int widget_coords;
int widget_speed;
int widget_render;
int widget_health;
int xhair_draw;
int xhair_color;
int demo_timer;
int demo_timerdir;
int demo_bar;

void MK_InitWidgetFont()
{
}
