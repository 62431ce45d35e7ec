// On-screen widgets over the 3D view.
//
// Stand-in until the widgets are written: their settings exist with their
// defaults; the left column and the demo timer draw nothing and the time
// texts stay empty.
// Depends on: nothing.
#pragma once

#include <cstdint>

// ---- Configuration ----

extern int widget_enable;      // the extended HUD
extern int widget_font;        // 1 the widget font, 0 the HUD font
extern int widget_scheme;
extern int widget_location;
extern int widget_alignment;
extern int widget_kis;
extern int widget_kis_format;
extern int widget_kis_items;
extern int widget_time;
extern int widget_totaltime;
extern int widget_levelname;
extern int widget_coords;
extern int widget_speed;
extern int widget_render;
extern int widget_health;
extern int xhair_draw;         // crosshair picture 1..7, 0 none
extern int xhair_color;
extern int demo_timer;         // 1 playback, 2 recording, 3 both
extern int demo_timerdir;      // count down during playback
extern int demo_bar;           // demo progress bar

// Colour translation of a widget element, or null.
const uint8_t *MK_WidgetColor(int element);
// The left widget column.
void MK_LeftWidgets();
// The demo timer text for tics, at the top right.
void MK_DemoTimer(int tics);
// Refreshes the level, total and local time texts (last step of a tic).
void MK_RefreshTimeWidgets();
