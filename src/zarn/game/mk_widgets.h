// On-screen widgets over the 3D view and the widget font: a column at the
// left edge with the level statistics (or the frags in deathmatch), the
// level and total time, the map coordinates and the renderer's work
// counters, plus the demo timer at the top right. Every widget text goes
// through one routine triple (draw, draw centred, width) that is either the
// small 5 x 7 widget font or the HUD and menu font. Colours come from the
// colour ranges, chosen by one of four colour schemes.
// Depends on: the lump directory and cache, the 2D drawer, the colour
// ranges (v_trans.h), the menu font (m_menu.h), game and level state
// (gametic, leveltime, deathmatch time limit, players in the game, the
// automap), the render counters (r_main.h).
#pragma once

#include <cstdint>

#include "mk_hud.h"

// ---- Configuration ----

extern int widget_enable;      // the extended HUD
extern int widget_font;        // 1 the widget font, 0 the HUD font
extern int widget_scheme;      // 0 none, 1 MARL, 2 BRISKO, 3 PELK, 4 NYXO
extern int widget_location;    // 1 top, else bottom
extern int widget_alignment;   // 0 wide-frame edge, 1 4:3 edge, 2 automatic
extern int widget_kis;         // statistics: 0 off, 1 always, 2 with the automap
extern int widget_kis_format;  // 0 count/total, 1 remaining, 2 percentage, 3 count
extern int widget_kis_items;   // items in the statistics: 0, 1, 2 with the automap
extern int widget_time;        // level time: 0 off, 1 always, 2 automap, 3/4 with a fraction
extern int widget_totaltime;   // total time, same values
extern int widget_levelname;   // level-name line: 0 with the automap, 1 always
extern int widget_coords;      // coordinates: 0 off, 1 always, 2 with the automap
extern int widget_speed;
extern int widget_render;      // render counters: 0 off, 1 on
extern int widget_health;
extern int xhair_draw;         // crosshair picture 1..7, 0 none
extern int xhair_color;
extern int demo_timer;         // 1 playback, 2 recording, 3 both
extern int demo_timerdir;      // count down during playback
extern int demo_bar;           // demo progress bar

// ---- Statistics shown by the widgets ----

// Refreshed once per tic by the status-bar ticker from its player.
struct mkwidget_t
{
    int32_t x;  // map units
    int32_t y;
    int32_t ang;  // degrees
    int32_t kills;
    int32_t totalkills;
    int32_t items;
    int32_t totalitems;
    int32_t secrets;
    int32_t totalsecrets;
    int32_t frags[4];  // deathmatch only, players in the game
};
extern mkwidget_t MKWidget;

// Time texts rebuilt once per tic by MK_RefreshTimeWidgets.
constexpr int MK_TIME_TEXT = 64;
extern char MK_Level_Time[MK_TIME_TEXT];
extern char MK_Total_Time[MK_TIME_TEXT];
extern char MK_Local_Time[MK_TIME_TEXT];

// Size of the statistic texts, terminator included.
constexpr int MK_KIS_TEXT = 16;

// ---- Font ----

using widget_textfunc_t = void (*)(int x, int y, const char *text, const uint8_t *translation);
using widget_centeredfunc_t = void (*)(int y, const char *text, const uint8_t *translation);
using widget_widthfunc_t = int (*)(const char *text);

// The routine triple every widget text goes through (320 x 200 logical
// coordinates, x counted from the left edge of the 4:3 area).
extern widget_textfunc_t fontfunc;
extern widget_centeredfunc_t fontcenteredfunc;
extern widget_widthfunc_t widthfunc;

// Loads the widget font (mk_hud.h) and installs the triple widget_font
// chooses.
void MK_InitWidgetFont();
// Installs the triple widget_font chooses (after the menu changed it).
void MK_InstallWidgetFont();

// ---- Widgets ----

// Colour translation of a widget element (0..15, see the element numbers
// in the .cpp), or null for none.
const uint8_t *MK_WidgetColor(int element);
// Statistic text of kind 0 kills, 1 items, 2 secrets ("N/A" for any other)
// into a buffer of MK_KIS_TEXT characters.
void MK_WidgetKISCount(char *buffer, int kind);
// Time text of tics into a buffer of MK_TIME_TEXT characters; modes 3 and
// 4 add the fraction of the second (0..49).
void MK_FormatWidgetTime(char *buffer, int tics, int mode);
// The left widget column, drawn every frame.
void MK_LeftWidgets();
// The demo timer text for tics at the top right; the text is rebuilt at
// most once per game tic.
void MK_DemoTimer(int tics);
// Refreshes the level, total and local time texts (last step of a tic).
void MK_RefreshTimeWidgets();
