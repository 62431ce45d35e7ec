// Mirel on-screen widgets and the widget font: settings and the font's
// start-up. The widgets are not built yet.
// Depends on: nothing yet.
#pragma once

// ---- Configuration ----

extern int widget_enable;
extern int widget_font;      // the widgets' own font (else the menu's small font)
extern int widget_scheme;
extern int widget_location;
extern int widget_alignment;
extern int widget_kis;
extern int widget_time;
extern int widget_totaltime;
extern int widget_levelname;
extern int widget_coords;
extern int widget_speed;
extern int widget_render;
extern int widget_health;
extern int xhair_draw;
extern int xhair_color;
extern int demo_timer;
extern int demo_timerdir;
extern int demo_bar;

// Loads the widget font (start-up). Not built yet.
void MK_InitWidgetFont();
