// Mirel on-screen widgets and the widget font.
// Depends on: the widget font and clock texts, the frame buffer and its
// pixel format, the colour translations, the menu font, the view size, the
// automap state, demo state, the game tic counter.

#include "mk_widgets.h"

#include <SDL.h>

#include <cstdio>

#include "am_map.h"
#include "ct_chat.h"
#include "d_loop.h"
#include "g_demo.h"
#include "i_video.h"
#include "m_misc.h"
#include "mk_hud.h"
#include "mn_menu.h"
#include "r_main.h"
#include "v_trans.h"
#include "v_video.h"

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

mkwidget_t MKWidget;
mkrender_t MKRender;
char MK_Total_Time[MK_TIME_TEXT];
char MK_Local_Time[MK_TIME_TEXT];

// These three pointers have to change together: paired and right-aligned texts are placed by what
// widthfunc measures and then drawn by fontfunc, so a mixed triple would leave gaps or overlaps.
widget_textfunc_t fontfunc = M_WriteText;
widget_centeredfunc_t fontcenteredfunc = M_WriteTextCentered;
widget_widthfunc_t widthfunc = M_StringWidth;

// ---- Font ----

void M_WriteText(const char *text, int x, int y, const uint8_t *translation)
{
    MK_FontDraw(x, y, text, translation);
}

void M_WriteTextCentered(const char *text, int y, const uint8_t *translation)
{
    MK_FontDrawCentered(y, text, translation);
}

int M_StringWidth(const char *text)
{
    return MK_FontWidth(text);
}

void MK_InstallWidgetFont()
{
    if (widget_font)
    {
        fontfunc = M_WriteText;
        fontcenteredfunc = M_WriteTextCentered;
        widthfunc = M_StringWidth;
    }
    else
    {
        fontfunc = MN_DrTextA;
        fontcenteredfunc = MN_DrTextACentered;
        widthfunc = MN_TextAWidth;
    }
}

void MK_InitWidgetFont()
{
    // The widget font is loaded even when widget_font is 0, so a later switch in the menu only has
    // to swap the pointers.
    MK_LoadWidgetFont();
    MK_InstallWidgetFont();
}

// ---- Clocks ----

void MK_RefreshClocks(int32_t world_timer)
{
    // With the setting off the buffer keeps its last text; the layouts test the same setting
    // before they draw it.
    if (widget_totaltime)
    {
        MK_FormatClock(MK_Total_Time, sizeof(MK_Total_Time), world_timer, widget_totaltime == 2);
    }
    if (msg_local_time)
    {
        MK_FormatLocalTime(MK_Local_Time, sizeof(MK_Local_Time), msg_local_time);
    }
}

// ---- Colours ----

static constexpr int NONE = -1;

// What each colour scheme gives a widget element.
enum element_t
{
    // The enumerators are the row indices of scheme_colours, so both must keep the same order. A
    // new element without a row of its own would read colour 0, not NONE.
    EL_KILLS_LABEL,
    EL_KILLS,
    EL_TIME_LABEL,
    EL_TIME,
    EL_COORDS_LABEL,
    EL_COORDS,
    EL_RENDER_LABEL,
    EL_RENDER,
    EL_SPEED_LABEL,
    EL_SPEED,
    NUM_ELEMENTS
};

// Columns: schemes 1 to 4.
static constexpr int scheme_colours[NUM_ELEMENTS][4] = {
    {CR_GRAY, CR_RED, CR_RED, CR_RED},              // kills label
    {CR_GREEN, NONE, CR_WHITE, CR_YELLOW},          // kills
    {CR_GRAY, CR_RED, CR_RED, CR_WHITE},            // time label
    {CR_LIGHTGRAY, NONE, NONE, CR_GREEN},           // time
    {CR_GRAY, CR_GREEN, CR_GREEN, CR_GREEN},        // coordinates label
    {CR_GREEN, NONE, NONE, CR_GREEN},               // coordinates
    {CR_GRAY, CR_YELLOW, CR_GREEN, CR_WHITE},       // render label
    {CR_GREEN, NONE, CR_GREEN, CR_YELLOW},          // render counters
    {CR_GRAY, CR_RED, CR_GREEN, NONE},              // speed label
    {CR_GREEN, NONE, NONE, CR_GREEN},               // speed
};

// NONE is not a colour range and must not reach V_Cr; it becomes a null translation instead.
static const uint8_t *Translation(int range)
{
    return range == NONE ? nullptr : V_Cr(range);
}

static const uint8_t *Colour(element_t element)
{
    // Scheme 0 and any value outside 1 to 4 give no translation, which also keeps the column index
    // within 0 to 3. Scheme 3 with EL_KILLS reads column 2, CR_WHITE.
    if (widget_scheme < 1 || widget_scheme > 4)
    {
        return nullptr;
    }
    return Translation(scheme_colours[element][widget_scheme - 1]);
}

// ---- Left column ----

static bool FullAutomap()
{
    // An automap drawn as an overlay does not count here, so the widgets keep the positions they
    // have over the normal view.
    return automapactive && !automap_overlay;
}

// 1 always, 2 only with the automap open.
static bool Shown(int setting)
{
    return setting == 1 || (setting == 2 && automapactive);
}

static int LeftEdge()
{
    // With a view size below 11 or the full automap, alignments 1 and 2 both give x 20; the
    // automatic choice differs only in the larger views below.
    if (dp_screen_size < 11 || FullAutomap())
    {
        return widget_alignment != 0 ? 20 : -WIDESCREENDELTA;
    }
    switch (widget_alignment)
    {
    case 0:
        return -WIDESCREENDELTA;
    case 1:
        return 20;
    default:
        // Automatic alignment uses x 0 at size 11 and moves out to the wide frame's edge at larger
        // sizes.
        return dp_screen_size == 11 ? 0 : -WIDESCREENDELTA;
    }
}

// A label at x and its value right after it on the same line.
static void Pair(int x, int y, const char *label, element_t label_el, const char *value,
                 element_t value_el)
{
    fontfunc(label, x, y, Colour(label_el));
    // The gap between the two comes from the space that ends the label. A label 24 wide at x 20
    // puts its value at x 44.
    fontfunc(value, x + widthfunc(label), y, Colour(value_el));
}

static void NumberPair(int x, int y, const char *label, element_t label_el, int32_t value,
                       element_t value_el)
{
    // The longest value, -2147483648, needs 12 bytes with its terminator.
    char text[16];
    M_snprintf(text, sizeof(text), "%d", value);
    Pair(x, y, label, label_el, text, value_el);
}

static void RenderRows(int x, int y)
{
    NumberPair(x, y, "SPR: ", EL_RENDER_LABEL, MKRender.sprites, EL_RENDER);
    NumberPair(x, y + 10, "SEG: ", EL_RENDER_LABEL, MKRender.segs, EL_RENDER);
    NumberPair(x, y + 20, "OPN: ", EL_RENDER_LABEL, MKRender.openings, EL_RENDER);
    NumberPair(x, y + 30, "PLN: ", EL_RENDER_LABEL, MKRender.planes, EL_RENDER);
}

static void CoordRows(int x, int y)
{
    NumberPair(x, y, "X: ", EL_COORDS_LABEL, MKWidget.x, EL_COORDS);
    NumberPair(x, y + 10, "Y: ", EL_COORDS_LABEL, MKWidget.y, EL_COORDS);
    NumberPair(x, y + 20, "ANG: ", EL_COORDS_LABEL, MKWidget.ang, EL_COORDS);
}

static void TopLayout(int x)
{
    const bool kills = Shown(widget_kis);
    if (kills)
    {
        NumberPair(x, 10, "K: ", EL_KILLS_LABEL, MKWidget.kills, EL_KILLS);
    }
    if (widget_totaltime)
    {
        // The time takes two rows, 20 and 30 below the kills or 10 and 20 without them, so it
        // always ends above the coordinates at 50 to 70 and the render counters at 90 to 120.
        const int y = kills ? 20 : 10;
        fontfunc("TIME", x, y, Colour(EL_TIME_LABEL));
        fontfunc(MK_Total_Time, x, y + 10, Colour(EL_TIME));
    }
    if (Shown(widget_coords))
    {
        CoordRows(x, 50);
    }
    if (widget_render)
    {
        RenderRows(x, 90);
    }
}

// Offset of the bottom rows: they move up over the status bar's place when
// the view fills the screen, and make room for the level name.
static int BottomOffset()
{
    // With the automap closed, the level name costs 10 units: 0 becomes -10 below size 11, and 13
    // becomes 3 from size 11 up. With the automap open no such 10 is taken off here, because
    // BottomLayout subtracts it itself.
    if (!widget_levelname)
    {
        return dp_screen_size < 11 || FullAutomap() ? 0 : 13;
    }
    if (!automapactive)
    {
        return dp_screen_size < 11 ? -10 : 3;
    }
    return dp_screen_size < 11 || !automap_overlay ? 0 : 13;
}

static void BottomLayout(int x)
{
    int e = BottomOffset();
    if (widget_render)
    {
        // Four rows from 34 end at 64, clear of the coordinates at 84 to 104. The setting is
        // tested rather than Shown, so the counters do not jump when the automap opens or closes.
        RenderRows(x, widget_coords != 0 ? 34 : 79);
    }
    if (Shown(widget_coords))
    {
        CoordRows(x, 84);
    }
    if (automapactive)
    {
        e -= 10;
    }
    // With kills off, the total time drops from 134 to 144, onto the row the kills would use.
    // Setting 2 keeps that row reserved even while the automap is closed.
    if (widget_kis == 0)
    {
        e += 10;
    }
    if (widget_totaltime)
    {
        Pair(x, e + 134, "TIME ", EL_TIME_LABEL, MK_Total_Time, EL_TIME);
    }
    if (Shown(widget_kis))
    {
        NumberPair(x, e + 144, "K ", EL_KILLS_LABEL, MKWidget.kills, EL_KILLS);
    }
}

void MK_LeftWidgets()
{
    if (widget_location == 1)
    {
        TopLayout(LeftEdge());
    }
    else
    {
        BottomLayout(LeftEdge());
    }
}

// ---- Top right ----

static char demo_timer_text[16];
// The lowest possible value makes the first call build the text.
static int32_t demo_timer_tic = INT32_MIN;
// Kept beside the text because frames that reuse the text still need it for the x position.
static int demo_timer_hours;

void MK_DemoTimer(int tics)
{
    if (gametic > demo_timer_tic)
    {
        demo_timer_hours = MK_FormatDemoClock(demo_timer_text, sizeof(demo_timer_text), tics);
        demo_timer_tic = gametic;
    }
    // The text starts at 252, or at 272 when the hours are 0; the menu font moves either start 15
    // to the left.
    int x = WIDESCREENDELTA + 252;
    if (demo_timer_hours == 0)
    {
        x += 20;
    }
    if (!widget_font)
    {
        x -= 15;
    }
    fontfunc(demo_timer_text, x, 10, V_Cr(CR_LIGHTGRAY));
}

// The demo timer takes the first line while it is shown.
static bool DemoTimerShown()
{
    return (demoplayback && (demo_timer == 1 || demo_timer == 3)) ||
           (demorecording && (demo_timer == 2 || demo_timer == 3));
}

void MK_FrameRateAndClock()
{
    static constexpr int RIGHT = 313;
    // Each line shown pushes the next one down by 10: with the demo timer at 10, the frame rate is
    // at 20 and the clock at 30.
    int y = DemoTimerShown() ? 20 : 10;
    if (vid_showfps)
    {
        char number[16];
        M_snprintf(number, sizeof(number), "%d", mk_fps_value);
        // The width is measured first so that the text ends at RIGHT however many digits the
        // number has.
        const int width = widthfunc(number) + 4 + widthfunc("FPS");
        const int x = WIDESCREENDELTA + RIGHT - width;
        fontfunc(number, x, y, V_Cr(CR_LIGHTGRAY_DARK));
        fontfunc("FPS", x + widthfunc(number) + 4, y, V_Cr(CR_LIGHTGRAY_DARK));
        y += 10;
    }
    if (msg_local_time)
    {
        fontfunc(MK_Local_Time, WIDESCREENDELTA + RIGHT - widthfunc(MK_Local_Time), y,
                 V_Cr(CR_GRAY));
    }
}

// ---- Demo bar ----

// The bar's two colours, built from the frame surface's pixel format the
// first time the bar is drawn.
static bool bar_colours_built;
static pixel_t bar_black;
static pixel_t bar_white;

void MK_DemoBar()
{
    // An empty demo has no length to show a part of.
    if (deftotaldemotics <= 0 || I_VideoBuffer == nullptr || SCREENHEIGHT < 2)
    {
        return;
    }
    // Without a frame surface the flag stays false, and the colours are tried again at the next
    // draw.
    if (!bar_colours_built && argbbuffer != nullptr)
    {
        const SDL_PixelFormat *format = argbbuffer->format;
        bar_black = format->Amask;
        bar_white = format->Rmask | format->Gmask | format->Bmask | format->Amask;
        bar_colours_built = true;
    }
    const uint64_t played = static_cast<uint32_t>(defdemotics);
    // The product is formed in 64 bits so that long demos cannot overflow it. On a 640 wide
    // screen, 350 of 1400 tics give 160 columns.
    uint64_t width = static_cast<uint64_t>(SCREENWIDTH) * played /
                     static_cast<uint32_t>(deftotaldemotics);
    // A count of played tics beyond the total would otherwise write past the last column of the
    // buffer.
    if (width > static_cast<uint64_t>(SCREENWIDTH))
    {
        width = static_cast<uint64_t>(SCREENWIDTH);
    }
    V_MarkWritten(SCREENHEIGHT);
    for (uint64_t x = 0; x < width; ++x)
    {
        // The frame buffer is stored column by column, so a step in x is SCREENHEIGHT pixels and
        // the bottom two rows are the last two entries of each column.
        pixel_t *column = I_VideoBuffer + x * static_cast<uint64_t>(SCREENHEIGHT);
        column[SCREENHEIGHT - 2] = bar_black;
        column[SCREENHEIGHT - 1] = bar_white;
    }
}

// ---- Middle ----

void MK_TargetHealth(const char *name, int health, int max_health, int tics)
{
    if (!widget_health || tics <= 0 || health == 0)
    {
        return;
    }
    const uint8_t *colour = nullptr;
    if (widget_scheme != 0)
    {
        // Both limits use whole division and are exclusive: with a maximum of 100, 51 and up is
        // green, 26 to 50 yellow, 25 and below red. Any scheme but 0 uses these same colours.
        colour = health > max_health / 2   ? V_Cr(CR_GREEN)
                 : health > max_health / 4 ? V_Cr(CR_YELLOW)
                                           : V_Cr(CR_RED);
    }
    char numbers[32];
    M_snprintf(numbers, sizeof(numbers), "%d/%d", health, max_health);
    const char *label = name != nullptr ? name : "";
    const int o = dp_screen_size < 11 || FullAutomap() ? 0 : 13;
    switch (widget_health)
    {
    case 1:
        fontcenteredfunc(numbers, 10, colour);
        break;
    case 2:
        fontcenteredfunc(label, 10, colour);
        fontcenteredfunc(numbers, 20, colour);
        break;
    case 3:
        fontcenteredfunc(numbers, o + 125, colour);
        break;
    // Any other nonzero setting lands here. The name stands below the numbers, at 125 and 115, or
    // at 138 and 128 when the view fills the screen.
    default:
        fontcenteredfunc(label, o + 125, colour);
        fontcenteredfunc(numbers, o + 115, colour);
        break;
    }
}

void MK_Speed(double speed)
{
    const int y = dp_screen_size < 11 || FullAutomap() ? 136 : 149;
    // The label ends at x 160 and the value starts there with its own leading space, so neither
    // moves as the number of digits changes. The speed is rounded to a whole number: 349.6 shows
    // as 350.
    fontfunc("SPD:", 160 - widthfunc("SPD:"), y, Colour(EL_SPEED_LABEL));
    char value[32];
    M_snprintf(value, sizeof(value), " %.0f", speed);
    fontfunc(value, 160, y, Colour(EL_SPEED));
}
