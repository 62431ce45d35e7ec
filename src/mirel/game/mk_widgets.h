// Mirel on-screen widgets (the extended HUD) and the widget font: the left
// column with kills, total time, coordinates and render counters, the demo
// timer, frame rate and local clock at the top right, the demo progress
// bar along the bottom edge, the aimed target's health and the player's
// speed. Every widget text goes through one routine triple (draw, draw
// centred, width) that is either the widget font or the menu's small font;
// colours come from the colour translations, chosen by one of four colour
// schemes. The frame display decides when each widget is drawn; this
// module draws from plain values that the game tic and the renderer fill.
// Depends on: the widget font and clock texts (mk_hud.h), the frame buffer
// and its pixel format, the colour translations, the menu font, the view
// size, the automap state, demo state, the game tic counter.
#pragma once

#include <cstdint>

// ---- Configuration ----

extern int widget_enable;
extern int widget_font;       // the widgets' own font (else the menu's small font)
extern int widget_scheme;     // 0 no colours, 1..4 colour schemes
extern int widget_location;   // 1 left column at the top, else at the bottom
extern int widget_alignment;  // 0 wide-frame edge, 1 x 20, 2 automatic
extern int widget_kis;        // kills: 0 off, 1 always, 2 with the automap
extern int widget_time;
extern int widget_totaltime;  // 0 off, 1 on, 2 with a fraction of the second
extern int widget_levelname;
extern int widget_coords;     // 0 off, 1 always, 2 with the automap
extern int widget_speed;
extern int widget_render;
extern int widget_health;     // target health: 0 off, layouts 1..4
extern int xhair_draw;        // crosshair picture 1..7, 0 none
extern int xhair_color;
extern int demo_timer;        // 1 playback, 2 recording, 3 both
extern int demo_timerdir;     // count the tics left during playback
extern int demo_bar;

// ---- Values shown ----

// The display player's position in whole map units, angle in degrees and
// kill count, copied every tic by the game tic.
struct mkwidget_t
{
    int32_t x;
    int32_t y;
    int32_t ang;
    int32_t kills;
};
extern mkwidget_t MKWidget;

// Work counters of the last rendered frame, counted by the renderer.
struct mkrender_t
{
    int32_t sprites;
    int32_t segs;
    int32_t planes;
    int32_t openings;
};
extern mkrender_t MKRender;

// Clock texts rebuilt every tic by MK_RefreshClocks.
constexpr int MK_TIME_TEXT = 64;
extern char MK_Total_Time[MK_TIME_TEXT];
extern char MK_Local_Time[MK_TIME_TEXT];

// ---- Font ----

using widget_textfunc_t = void (*)(const char *text, int x, int y, const uint8_t *translation);
using widget_centeredfunc_t = void (*)(const char *text, int y, const uint8_t *translation);
using widget_widthfunc_t = int (*)(const char *text);

// The routine triple every widget text goes through (320 x 200 space).
extern widget_textfunc_t fontfunc;
extern widget_centeredfunc_t fontcenteredfunc;
extern widget_widthfunc_t widthfunc;

// The widget font in the triple's shape (mk_hud.h does the drawing).
void M_WriteText(const char *text, int x, int y, const uint8_t *translation);
void M_WriteTextCentered(const char *text, int y, const uint8_t *translation);
int M_StringWidth(const char *text);

// Loads the widget font and installs the triple widget_font chooses
// (start-up).
void MK_InitWidgetFont();
// Installs the triple widget_font chooses (after the menu changed it).
void MK_InstallWidgetFont();

// ---- Clocks ----

// Rebuilds MK_Total_Time from world_timer (tics) with widget_totaltime on,
// and MK_Local_Time from the wall clock with msg_local_time on.
void MK_RefreshClocks(int32_t world_timer);

// ---- Widgets ----

// The left column (kills, total time, coordinates, render counters).
void MK_LeftWidgets();
// A tic count as a timer at the top right; the text is rebuilt at most
// once per game tic.
void MK_DemoTimer(int tics);
// The demo progress bar: two frame rows at the bottom, as long as the part
// of the demo played. Nothing while the demo has no tics.
void MK_DemoBar();
// The frame-rate counter and the local clock at the top right.
void MK_FrameRateAndClock();
// The aimed target's health (and name for layouts 2 and 4), while tics is
// above 0 and health is not 0.
void MK_TargetHealth(const char *name, int health, int max_health, int tics);
// The speed, in map units per second.
void MK_Speed(double speed);
