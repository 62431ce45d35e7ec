// On-screen widgets and the widget font.
// Depends on: the lump directory and cache, the 2D drawer, the colour
// ranges, the menu font, game and level state, the render counters.

#include "mk_widgets.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "am_map.h"
#include "ct_chat.h"
#include "d_loop.h"
#include "g_game.h"
#include "i_video.h"
#include "m_menu.h"
#include "m_misc.h"
#include "mk_hud.h"
#include "p_setup.h"
#include "r_main.h"
#include "v_trans.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

// Draws the column of statistics, times, coordinates and render counters at the left of the
// screen, as well as the demo timer. The texts go through three function pointers, which
// MK_InitWidgetFont sets after loading the widget font, so that must run before drawing.
// MK_RefreshTimeWidgets formats the times into shared buffers, and MK_LeftWidgets later prints
// those buffers as they are, along with numbers taken from MKWidget and MKRender. MK_WidgetColor
// supplies the colours from the chosen scheme, and the settings decide which rows appear and
// where.
int widget_enable = 1;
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

mkwidget_t MKWidget;
char MK_Level_Time[MK_TIME_TEXT];
char MK_Total_Time[MK_TIME_TEXT];
char MK_Local_Time[MK_TIME_TEXT];

widget_textfunc_t fontfunc = MK_FontDraw;
widget_centeredfunc_t fontcenteredfunc = MK_FontDrawCentered;
widget_widthfunc_t widthfunc = MK_FontWidth;

// The three pointers are switched as a set, because Pair places a value by measuring its label
// with widthfunc after drawing it with fontfunc. A mix of two fonts would leave gaps or overlaps.
// Needs to run again after widget_font changes.
void MK_InstallWidgetFont()
{
    if (widget_font)
    {
        fontfunc = MK_FontDraw;
        fontcenteredfunc = MK_FontDrawCentered;
        widthfunc = MK_FontWidth;
    }
    else
    {
        fontfunc = M_WriteText;
        fontcenteredfunc = M_WriteTextCentered;
        widthfunc = M_StringWidth;
    }
}

void MK_InitWidgetFont()
{
    MK_LoadWidgetFont();
    MK_InstallWidgetFont();
}

// ---- Colours ----

// Element numbers of MK_WidgetColor.
enum
{
    // The values are also the row numbers of the colour table in MK_WidgetColor, so the two must
    // be changed together.
    EL_KIS_LABEL = 0,
    EL_KILLS = 1,   // items 2, secrets 3
    EL_FRAGS = 4,   // players 1..4: 4..7
    EL_TIME_LABEL = 8,
    EL_TIME = 9,
    EL_RENDER_LABEL = 10,
    EL_RENDER = 11,
    EL_COORDS_LABEL = 12,
    EL_COORDS = 13,
};

static const uint8_t *Range(int range)
{
    return V_Cr(range);
}

// Colour of a statistic value by its count and total.
static const uint8_t *KisColor(int kind)
{
    const int32_t counts[3] = {MKWidget.kills, MKWidget.items, MKWidget.secrets};
    const int32_t totals[3] = {MKWidget.totalkills, MKWidget.totalitems, MKWidget.totalsecrets};
    const int32_t count = counts[kind];
    const int32_t total = totals[kind];
    switch (widget_scheme)
    {
    case 1:
        // An empty total is tested before an empty count, so a level with nothing to find shows as
        // complete. 0 of 0 is green, 0 of 5 red, 3 of 5 yellow and 5 of 5 green.
        if (total == 0)
        {
            return Range(CR_GREEN);
        }
        if (count == 0)
        {
            return Range(CR_RED);
        }
        return Range(count >= total ? CR_GREEN : CR_YELLOW);
    case 2:
        return Range(CR_WHITE);
    // Schemes 3 and 4 both mark a finished statistic in blue and differ just in the colour of an
    // unfinished one, white or yellow.
    case 3:
        return Range(total == 0 || count >= total ? CR_BLUE : CR_WHITE);
    default:
        return Range(total == 0 || count >= total ? CR_BLUE : CR_YELLOW);
    }
}

const uint8_t *MK_WidgetColor(int element)
{
    // A scheme outside 1..4 yields null in place of a colour range. The test also protects the
    // column index widget_scheme - 1 used further down.
    if (widget_scheme < 1 || widget_scheme > 4 || element < 0)
    {
        return nullptr;
    }
    // Statistics and player scores are answered before the table is read, because its rows 1 to 7
    // are empty placeholders that keep the row numbers equal to the element numbers.
    if (element >= EL_KILLS && element <= EL_KILLS + 2)
    {
        return KisColor(element - EL_KILLS);
    }
    static constexpr int frag_colours[4] = {CR_GREEN, CR_GRAY, CR_BROWN, CR_RED};
    if (element >= EL_FRAGS && element <= EL_FRAGS + 3)
    {
        return Range(frag_colours[element - EL_FRAGS]);
    }
    // Rows: elements 0 and 8..15; columns: schemes 1..4.
    static constexpr int colours[16][4] = {
        {CR_GRAY, CR_RED, CR_RED, CR_RED},          // 0 statistic labels
        {}, {}, {}, {}, {}, {}, {},                 // 1..7 above
        {CR_GRAY, CR_RED, CR_RED, CR_WHITE},        // 8 time labels
        {CR_LIGHTGRAY, CR_WHITE, CR_WHITE, CR_GREEN},  // 9 time values
        {CR_GRAY, CR_YELLOW, CR_GREEN, CR_WHITE},   // 10 render labels
        {CR_GREEN, CR_WHITE, CR_GREEN, CR_YELLOW},  // 11 render values
        {CR_GRAY, CR_GREEN, CR_GREEN, CR_GREEN},    // 12 coordinate labels
        {CR_GREEN, CR_WHITE, CR_WHITE, CR_GREEN},   // 13 coordinate values
        {CR_GRAY, CR_RED, CR_GREEN, CR_WHITE},      // 14 speed label
        {CR_GREEN, CR_WHITE, CR_WHITE, CR_GREEN},   // 15 speed value
    };
    // Keeps larger element numbers from reading past the table's 16 rows.
    if (element >= 16)
    {
        return widget_scheme == 1 ? nullptr : Range(CR_WHITE);
    }
    return Range(colours[element][widget_scheme - 1]);
}

// ---- Texts ----

void MK_WidgetKISCount(char *buffer, int kind)
{
    // 64-bit values keep count * 100 and total - count from overflowing. The buffer must have room
    // for MK_KIS_TEXT characters.
    int64_t count;
    int64_t total;
    switch (kind)
    {
    case 0:
        count = MKWidget.kills;
        total = MKWidget.totalkills;
        break;
    case 1:
        count = MKWidget.items;
        total = MKWidget.totalitems;
        break;
    case 2:
        count = MKWidget.secrets;
        total = MKWidget.totalsecrets;
        break;
    default:
        M_snprintf(buffer, MK_KIS_TEXT, "N/A");
        return;
    }
    switch (widget_kis_format)
    {
    case 1:
        // Shows what is left. The count can pass the total, so 12 of 10 gives 0 and not -2.
        M_snprintf(buffer, MK_KIS_TEXT, "%lld", static_cast<long long>(std::max<int64_t>(total - count, 0)));
        break;
    case 2:
        // An empty total shows 0% and avoids a division by zero. The division drops the fraction,
        // so 7 of 9 is 77%, and 12 of 10 shows as 120%.
        M_snprintf(buffer, MK_KIS_TEXT, "%lld%%",
                 static_cast<long long>(total == 0 ? 0 : count * 100 / total));
        break;
    case 3:
        M_snprintf(buffer, MK_KIS_TEXT, "%lld", static_cast<long long>(count));
        break;
    default:
        M_snprintf(buffer, MK_KIS_TEXT, "%lld/%lld", static_cast<long long>(count),
                 static_cast<long long>(total));
        break;
    }
}

void MK_FormatWidgetTime(char *buffer, int tics, int mode)
{
    // Modes 3 and 4 show at the same times as 1 and 2, as Shown decides, and differ in passing
    // true for the last argument of the clock formatter.
    MK_FormatClock(buffer, MK_TIME_TEXT, tics, mode == 3 || mode == 4);
}

void MK_RefreshTimeWidgets()
{
    // Formats whenever the setting is not 0, even if the row is hidden outside the automap, so the
    // text is current as soon as the map opens.
    if (widget_time)
    {
        const int32_t level = deathmatch && levelTimer ? levelTimeCount : leveltime;
        MK_FormatWidgetTime(MK_Level_Time, level, widget_time);
    }
    if (widget_totaltime)
    {
        // The sum wraps rather than overflowing on absurd totals.
        const int32_t total = static_cast<int32_t>(static_cast<uint32_t>(leveltime) +
                                                   static_cast<uint32_t>(totalleveltimes));
        MK_FormatWidgetTime(MK_Total_Time, total, widget_totaltime);
    }
    if (msg_local_time)
    {
        MK_FormatLocalTime(MK_Local_Time, MK_TIME_TEXT, msg_local_time);
    }
}

// ---- Demo timer ----

static char demo_timer_text[16];
// Starts at the lowest value so that the first call formats the text before anything is drawn.
static int32_t demo_timer_tic = INT32_MIN;
static int demo_timer_hours;

void MK_DemoTimer(int tics)
{
    // Formats once as gametic advances and reuses the text for further frames of the same tic. The
    // hours are kept as well, since the position below depends on them.
    if (gametic > demo_timer_tic)
    {
        demo_timer_hours = MK_FormatDemoClock(demo_timer_text, sizeof(demo_timer_text), tics);
        demo_timer_tic = gametic;
    }
    // A time with hours is longer, so it starts 20 units further left to keep its end on the
    // screen. The menu font needs another 15.
    int x = WIDESCREENDELTA + (demo_timer_hours == 0 ? 272 : 252);
    if (!widget_font)
    {
        x -= 15;
    }
    fontfunc(x, 9, demo_timer_text, Range(CR_LIGHTGRAY));
}

// ---- Left column ----

// A setting of 1 or 3 always shows, 2 or 4 while the automap is up.
static bool Shown(int setting)
{
    return setting == 1 || setting == 3 || ((setting == 2 || setting == 4) && automapactive);
}

static bool ItemsShown()
{
    return widget_kis_items == 1 || (widget_kis_items == 2 && automapactive);
}

// Draws label at x, then value right after it; returns the x after both.
static int Pair(int x, int y, const char *label, int label_el, const char *value, int value_el)
{
    // The value starts where the label ends, whichever font is installed. BottomLayout uses the
    // returned x to chain several pairs on one row.
    fontfunc(x, y, label, MK_WidgetColor(label_el));
    x += widthfunc(label);
    fontfunc(x, y, value, MK_WidgetColor(value_el));
    return x + widthfunc(value);
}

static void NumberPair(int x, int y, const char *label, int label_el, int32_t value,
                       int value_el)
{
    // Sixteen characters hold the longest 32-bit number, -2147483648, with its terminator.
    char text[16];
    M_snprintf(text, sizeof(text), "%d", value);
    Pair(x, y, label, label_el, text, value_el);
}

static void RenderRows(int x0, int y)
{
    NumberPair(x0, y, "SPR: ", EL_RENDER_LABEL, MKRender.sprites, EL_RENDER);
    NumberPair(x0, y + 9, "SEG: ", EL_RENDER_LABEL, MKRender.segs, EL_RENDER);
    NumberPair(x0, y + 18, "OPN: ", EL_RENDER_LABEL, MKRender.openings, EL_RENDER);
    NumberPair(x0, y + 27, "PLN: ", EL_RENDER_LABEL, MKRender.planes, EL_RENDER);
}

static void CoordRows(int x0, int y)
{
    NumberPair(x0, y, "X: ", EL_COORDS_LABEL, MKWidget.x, EL_COORDS);
    NumberPair(x0, y + 9, "Y: ", EL_COORDS_LABEL, MKWidget.y, EL_COORDS);
    NumberPair(x0, y + 18, "ANG: ", EL_COORDS_LABEL, MKWidget.ang, EL_COORDS);
}

static void TopLayout(int x0)
{
    if (Shown(widget_kis))
    {
        if (!deathmatch)
        {
            char text[MK_KIS_TEXT];
            MK_WidgetKISCount(text, 0);
            Pair(x0, 9, "K: ", EL_KIS_LABEL, text, EL_KILLS);
            // The secrets row moves up to 18 when the items row is hidden, so no gap is left
            // between the statistics.
            int secrets_y = 18;
            if (ItemsShown())
            {
                MK_WidgetKISCount(text, 1);
                Pair(x0, 18, "I: ", EL_KIS_LABEL, text, EL_KILLS + 1);
                secrets_y = 27;
            }
            MK_WidgetKISCount(text, 2);
            Pair(x0, secrets_y, "S: ", EL_KIS_LABEL, text, EL_KILLS + 2);
        }
        else
        {
            static constexpr const char *labels[4] = {"G: ", "I: ", "B: ", "R: "};
            for (int i = 0; i < 4; ++i)
            {
                if (playeringame[i])
                {
                    // The row follows from the player number, so a missing player leaves a gap and
                    // the others keep their places. The fourth row is at 36, still above the time
                    // label at 45.
                    NumberPair(x0, 9 + 9 * i, labels[i], EL_FRAGS + i, MKWidget.frags[i],
                               EL_FRAGS + i);
                }
            }
        }
    }
    if (Shown(widget_time))
    {
        fontfunc(x0, 45, "TIME", MK_WidgetColor(EL_TIME_LABEL));
        fontfunc(x0, 54, MK_Level_Time, MK_WidgetColor(EL_TIME));
    }
    if (Shown(widget_totaltime))
    {
        fontfunc(x0, 63, "TOTAL", MK_WidgetColor(EL_TIME_LABEL));
        fontfunc(x0, 72, MK_Total_Time, MK_WidgetColor(EL_TIME));
    }
    if (Shown(widget_coords))
    {
        CoordRows(x0, 90);
    }
    if (widget_render == 1)
    {
        RenderRows(x0, 124);
    }
}

static void BottomLayout(int x0)
{
    if (widget_render == 1)
    {
        // Tests whether coordinates are configured, not whether they are visible now, so the
        // counters do not jump when the automap opens. They end at 54 + 27 = 81, above the
        // coordinates at 97, or else at 88 + 27 = 115.
        RenderRows(x0, widget_coords != 0 ? 54 : 88);
    }
    if (Shown(widget_coords))
    {
        CoordRows(x0, 97);
    }

    // The level-name line takes the bottom row while it is in use.
    const int bottom = (automapactive || widget_levelname == 1) ? 151 : 160;

    if (Shown(widget_kis))
    {
        int x = x0;
        if (!deathmatch)
        {
            char text[MK_KIS_TEXT];
            MK_WidgetKISCount(text, 0);
            // Here the statistics share one row, so x is carried from pair to pair, and the labels
            // that follow begin with a space as a separator.
            x = Pair(x, bottom, "K ", EL_KIS_LABEL, text, EL_KILLS);
            if (ItemsShown())
            {
                MK_WidgetKISCount(text, 1);
                x = Pair(x, bottom, " I ", EL_KIS_LABEL, text, EL_KILLS + 1);
            }
            MK_WidgetKISCount(text, 2);
            Pair(x, bottom, " S ", EL_KIS_LABEL, text, EL_KILLS + 2);
        }
        else
        {
            static constexpr const char *labels[4] = {"G ", "I ", "B ", "R "};
            for (int i = 0; i < 4; ++i)
            {
                if (playeringame[i])
                {
                    char text[16];
                    // The trailing space separates this score from the next label. As x advances
                    // just for players in the game, missing ones leave no gap, unlike in
                    // TopLayout.
                    M_snprintf(text, sizeof(text), "%d ", MKWidget.frags[i]);
                    x = Pair(x, bottom, labels[i], EL_FRAGS + i, text, EL_FRAGS + i);
                }
            }
        }
    }

    // Time rows stack upwards; a row that is configured keeps its line
    // even while it is hidden outside the automap.
    int y = widget_kis == 0 ? bottom : bottom - 9;
    if (widget_totaltime != 0)
    {
        if (Shown(widget_totaltime))
        {
            Pair(x0, y, "TOTAL ", EL_TIME_LABEL, MK_Total_Time, EL_TIME);
        }
        // Moves up outside the visibility test. With the bottom at 160 and statistics configured,
        // the total is on 151 and the level time on 142, whether or not the total is showing.
        y -= 9;
    }
    if (widget_time != 0 && Shown(widget_time))
    {
        Pair(x0, y, "TIME ", EL_TIME_LABEL, MK_Level_Time, EL_TIME);
    }
}

void MK_LeftWidgets()
{
    // -WIDESCREENDELTA puts the column at the left edge of a wide screen, and 0 keeps it at the
    // edge of the classic picture. Alignment 2 chooses the wide edge just for screen sizes above
    // 12.
    const int x0 =
        (widget_alignment == 0 || (widget_alignment == 2 && dp_screen_size > 12)) ?
            -WIDESCREENDELTA :
            0;
    // A location other than 1 uses the bottom layout.
    if (widget_location == 1)
    {
        TopLayout(x0);
    }
    else
    {
        BottomLayout(x0);
    }
}
