// The widgets page: how the on-screen widgets look (font, colours,
// placement, alignment) and which of them show, and when. The widgets read
// their settings every frame; only the font row acts at once, switching
// the widgets' text routines.
// Depends on: the options pages' rules (m_options.h), the widgets.

#include "m_optpages.h"

#include "m_misc.h"
#include "mk_widgets.h"

namespace
{

// WRAP and TOGGLE differ in whether the menu's step direction counts. Handler passes its choice
// argument on only for WRAP rows.
enum widget_rule_t
{
    WRAP,    // steps, wrapping at both ends
    TOGGLE,  // flips whatever the argument
};

struct widget_row_t
{
    // Points at the global setting itself, so a change made through the row is at once what the
    // widgets read.
    int *variable;
    widget_rule_t rule;
    const char *const *texts;
    int count;
};

constexpr const char *font_texts[] = {"DEFAULT", "NYXO"};
constexpr const char *scheme_texts[] = {"OFF", "MARL", "BRISKO", "PELK", "NYXO"};
constexpr const char *placement_texts[] = {"BOTTOM", "TOP"};
constexpr const char *alignment_texts[] = {"LEFT", "STATUS BAR", "AUTO"};
constexpr const char *always_automap_texts[] = {"OFF", "ALWAYS", "AUTOMAP"};
constexpr const char *format_texts[] = {"RATIO", "REMAINING", "PERCENT", "COUNT"};
constexpr const char *items_texts[] = {"OFF", "ON", "AUTOMAP"};
constexpr const char *time_texts[] = {"OFF", "ALWAYS / NO CS", "AUTOMAP / NO CS", "ALWAYS / CS",
                                      "AUTOMAP / CS"};
constexpr const char *levelname_texts[] = {"AUTOMAP", "ALWAYS"};
constexpr const char *on_off_texts[] = {"OFF", "ON"};
constexpr const char *health_texts[] = {"OFF", "TOP", "TOP+NAME", "BOTTOM", "BOTTOM+NAME"};

// N is deduced from the text array, so a row's count cannot drift from its texts. For example,
// items_texts has three entries, which limits widget_kis_items to 0..2.
template <size_t N>
constexpr widget_row_t Row(int *variable, widget_rule_t rule, const char *const (&texts)[N])
{
    return {variable, rule, texts, static_cast<int>(N)};
}

// A row's position is also its line on the page and the R of its Handler<R>, so this order must
// match MK_Menu_Widgets. A row inserted in the middle means renumbering the handlers after it.
const widget_row_t widget_rows[] = {
    Row(&widget_font, TOGGLE, font_texts),
    Row(&widget_scheme, WRAP, scheme_texts),
    Row(&widget_location, TOGGLE, placement_texts),
    Row(&widget_alignment, WRAP, alignment_texts),
    Row(&widget_kis, WRAP, always_automap_texts),
    Row(&widget_kis_format, WRAP, format_texts),
    Row(&widget_kis_items, WRAP, items_texts),
    Row(&widget_time, WRAP, time_texts),
    Row(&widget_totaltime, WRAP, time_texts),
    Row(&widget_levelname, TOGGLE, levelname_texts),
    Row(&widget_coords, WRAP, always_automap_texts),
    Row(&widget_speed, TOGGLE, on_off_texts),
    Row(&widget_render, TOGGLE, on_off_texts),
    Row(&widget_health, WRAP, health_texts),
};
constexpr int NUM_WIDGET_ROWS = static_cast<int>(sizeof(widget_rows) / sizeof(widget_rows[0]));

const char *RowText(const widget_row_t &row)
{
    return M_MK_ValueText(row.texts, row.count, *row.variable);
}

// Menu routines receive only the choice, not the item they belong to, so the row number is built
// into the function as a template argument.
template <int R>
void Handler(int choice)
{
    const widget_row_t &row = widget_rows[R];
    if (row.rule == TOGGLE)
    {
        M_MK_Toggle(row.variable);
    }
    else
    {
        // The last valid value is count - 1, because the value indexes the texts. For widget_kis
        // with three texts, stepping up from 2 wraps to 0.
        M_MK_Store(row.variable, M_StepWrap(*row.variable, choice, 0, row.count - 1));
    }
}

void M_MK_Widget_Font(int choice)
{
    Handler<0>(choice);
    // Must follow Handler<0>: the call takes no argument, so widget_font has to hold the new value
    // already.
    MK_InstallWidgetFont();
}

void M_Draw_MK_Widgets()
{
    M_MK_DrawTitle(9, "WIDGETS");
    for (int r = 0; r < NUM_WIDGET_ROWS; ++r)
    {
        char text[32];
        // The longest text, "AUTOMAP / NO CS", has 15 characters and fits the 32-byte buffer.
        M_StringCopy(text, RowText(widget_rows[r]), sizeof(text));
        M_MK_DrawValue(r, text, M_MK_OnOffColours(*widget_rows[r].variable));
    }
}

}  // namespace

static menuitem_t MK_Menu_Widgets[] = {
    {ITEM_CHOICE, 0, "WIDGETS FONT", M_MK_Widget_Font, 'w'},
    {ITEM_CHOICE, 0, "COLOR SCHEME", Handler<1>, 'c'},
    {ITEM_CHOICE, 0, "PLACEMENT", Handler<2>, 'p'},
    {ITEM_CHOICE, 0, "ALIGNMENT", Handler<3>, 'a'},
    {ITEM_CHOICE, 0, "KIS STATS/FRAGS", Handler<4>, 'k'},
    {ITEM_CHOICE, 0, "- STATS FORMAT", Handler<5>, 's'},
    {ITEM_CHOICE, 0, "- SHOW ITEMS", Handler<6>, 'i'},
    {ITEM_CHOICE, 0, "LEVEL/DM TIMER", Handler<7>, 'l'},
    {ITEM_CHOICE, 0, "TOTAL TIME", Handler<8>, 't'},
    {ITEM_CHOICE, 0, "LEVEL NAME", Handler<9>, 'l'},
    {ITEM_CHOICE, 0, "PLAYER COORDS", Handler<10>, 'p'},
    {ITEM_CHOICE, 0, "PLAYER SPEED", Handler<11>, 's'},
    {ITEM_CHOICE, 0, "RENDER COUNTERS", Handler<12>, 'r'},
    {ITEM_CHOICE, 0, "TARGET'S HEALTH", Handler<13>, 't'},
};
// Compares only the number of rows. Two swapped rows still compile, and a label would then change
// its neighbour's setting.
static_assert(sizeof(MK_Menu_Widgets) / sizeof(MK_Menu_Widgets[0]) == NUM_WIDGET_ROWS);

menu_t MK_Def_Widgets = {NUM_WIDGET_ROWS, &MK_Def_Main, MK_Menu_Widgets, M_Draw_MK_Widgets,
                         48, 18, 0, 1, 0, 0};

void M_Choose_MK_Widgets(int)
{
    M_SetupNextMenu(&MK_Def_Widgets);
}
