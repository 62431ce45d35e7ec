// Text widgets and tables: label lines and alignment, separators, struts,
// window actions and their keys, signals, table rows and spans, sizes and
// layout, selection, focus, keyboard navigation and clicks. Screen contents
// are checked as cells.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_screen.h"

namespace
{

class TextWidgets : public TextScreenTest
{
};

// ---- Labels, separators, actions ----

TEST_F(TextWidgets, LabelLinesAndCentring)
{
    txt_label_t *label = TXT_CreateLabel("a\nbcd\n");
    EXPECT_EQ(label->text_h, 3u);
    EXPECT_EQ(label->text_w, 3u);
    TXT_CalcWidgetSize(label);
    EXPECT_EQ(label->w, 3u);
    EXPECT_EQ(label->h, 3u);

    // Laid out wider than the text: the label paints its whole width.
    label->align = TXT_HORIZ_CENTER;
    label->x = 10;
    label->y = 4;
    label->w = 5;
    TXT_SetBGColor(label, TXT_COLOR_RED);
    TXT_DrawWidget(label);
    EXPECT_EQ(RowText(10, 4, 5), " a   ");
    EXPECT_EQ(RowText(10, 5, 5), "bcd  ");
    EXPECT_EQ(RowText(10, 6, 5), "     ");
    EXPECT_EQ(CellAttr(14, 5) >> 4, TXT_COLOR_RED);

    label->align = TXT_HORIZ_RIGHT;
    TXT_SetLabel(label, "\xC3\xA9t\xC3\xA9\nx");  // été: three characters
    EXPECT_EQ(label->text_w, 3u);
    TXT_DrawWidget(label);
    EXPECT_EQ(RowText(10, 4, 5), std::string("\x82t\x82  "));
    EXPECT_EQ(RowText(10, 5, 5), "  x  ");

    TXT_SetLabel(label, "");
    EXPECT_EQ(label->text_h, 1u);
    EXPECT_EQ(label->text_w, 0u);
    TXT_DestroyWidget(label);
}

TEST_F(TextWidgets, SeparatorAndActionSizes)
{
    txt_separator_t *named = TXT_CreateSeparator("Hi");
    txt_separator_t *plain = TXT_CreateSeparator(nullptr);
    txt_strut_t *strut = TXT_CreateStrut(25, 1);
    txt_window_action_t *select = TXT_CreateWindowAction(13, "Select");
    txt_window_action_t *close = TXT_CreateWindowAction(27, "Close");
    const struct
    {
        txt_widget_t *widget;
        unsigned int w, h;
    } cases[] = {{named, 4, 1}, {plain, 0, 1}, {strut, 25, 1}, {select, 14, 1}, {close, 11, 1}};
    for (const auto &c : cases)
    {
        TXT_CalcWidgetSize(c.widget);
        EXPECT_EQ(c.widget->w, c.w);
        EXPECT_EQ(c.widget->h, c.h);
        TXT_DestroyWidget(c.widget);
    }
}

TEST_F(TextWidgets, ActionDrawsItsKeyHint)
{
    txt_window_action_t *select = TXT_CreateWindowAction(13, "Select");
    TXT_CalcWidgetSize(select);
    select->x = 2;
    select->y = 3;
    TXT_BGColor(TXT_COLOR_BLUE);
    TXT_DrawWidget(select);
    EXPECT_EQ(RowText(2, 3, 14), " ENTER=Select ");
    EXPECT_EQ(CellAttr(3, 3), 0x10 | TXT_COLOR_BRIGHT_GREEN);
    EXPECT_EQ(CellAttr(8, 3), 0x10 | TXT_COLOR_BRIGHT_CYAN);
    EXPECT_EQ(CellAttr(9, 3), 0x10 | TXT_COLOR_BRIGHT_WHITE);
    // Focused: on grey.
    TXT_SetWidgetFocus(select, 1);
    TXT_DrawWidget(select);
    EXPECT_EQ(CellAttr(9, 3) >> 4, TXT_COLOR_GREY);
    TXT_DestroyWidget(select);
}

int pressed_count;

void CountPress(txt_widget_t *, void *)
{
    ++pressed_count;
}

TEST_F(TextWidgets, ActionKeysMatchInEitherCase)
{
    txt_window_action_t *action = TXT_CreateWindowAction('a', "Apply");
    TXT_ConnectSignal(action, "pressed", CountPress, nullptr);
    pressed_count = 0;
    const struct
    {
        int key;
        int used;
    } cases[] = {{'a', 1}, {'A', 1}, {'b', 0}, {'a' + 256, 0}, {TXT_MOUSE_LEFT, 0}};
    for (const auto &c : cases)
    {
        EXPECT_EQ(TXT_WidgetKeyPress(action, c.key), c.used) << c.key;
    }
    EXPECT_EQ(pressed_count, 2);
    TXT_WidgetMousePress(action, 0, 0, TXT_MOUSE_RIGHT);
    EXPECT_EQ(pressed_count, 2);
    TXT_WidgetMousePress(action, 0, 0, TXT_MOUSE_LEFT);
    EXPECT_EQ(pressed_count, 3);
    TXT_DestroyWidget(action);
}

std::vector<std::string> signal_log;

void LogFirst(txt_widget_t *, void *)
{
    signal_log.push_back("first");
}

// Destroys its own widget in the middle of the emission.
void DestroySelf(txt_widget_t *widget, void *)
{
    signal_log.push_back("destroy");
    TXT_DestroyWidget(widget);
}

void LogLast(txt_widget_t *, void *data)
{
    signal_log.push_back(static_cast<const char *>(data));
}

// Callbacks run in connection order, only for their signal name, and a
// callback may destroy the widget (the others still run).
TEST_F(TextWidgets, SignalsSurviveTheirWidget)
{
    signal_log.clear();
    txt_window_action_t *action = TXT_CreateWindowAction(13, "Go");
    TXT_ConnectSignal(action, "pressed", LogFirst, nullptr);
    TXT_ConnectSignal(action, "closed", LogLast, const_cast<char *>("wrong"));
    TXT_ConnectSignal(action, "pressed", DestroySelf, nullptr);
    TXT_ConnectSignal(action, "pressed", LogLast, const_cast<char *>("last"));
    EXPECT_TRUE(TXT_WidgetKeyPress(action, 13));
    EXPECT_EQ(signal_log, (std::vector<std::string>{"first", "destroy", "last"}));
}

// ---- Tables ----

TEST_F(TextWidgets, RowsFillAndSeparatorsTakeTheirOwnRow)
{
    txt_table_t *table = TXT_CreateTable(2);
    for (int i = 0; i < 5; ++i)
    {
        TXT_AddWidget(table, TXT_CreateLabel("x"));
    }
    EXPECT_EQ(table->num_widgets, 7);
    EXPECT_EQ(TXT_TableRows(table), 4);
    TXT_CalcWidgetSize(table);
    EXPECT_EQ(table->h, 3u);  // the strut row is 0 high
    EXPECT_EQ(table->w, 2u);

    // A separator after a half row starts a new row; a second separator
    // replaces the first.
    TXT_AddWidget(table, TXT_CreateSeparator("one"));
    EXPECT_EQ(table->num_widgets, 10);
    EXPECT_EQ(table->widgets[7], TXT_TABLE_OVERFLOW_RIGHT);
    txt_separator_t *second = TXT_CreateSeparator("two");
    TXT_AddWidget(table, second);
    EXPECT_EQ(table->num_widgets, 10);
    EXPECT_EQ(table->widgets[8], second);
    EXPECT_EQ(second->parent, table);

    // Emptying keeps the strut row.
    TXT_EmptyTable(table);
    EXPECT_EQ(table->num_widgets, 2);
    TXT_AddWidget(table, TXT_TABLE_EMPTY);
    EXPECT_EQ(table->widgets[2], nullptr);
    TXT_DestroyWidget(table);
}

// A label ended with the end-of-row marker spans the row; it widens only
// the first column, and only by what the three columns together lack.
TEST_F(TextWidgets, SpanningCellsWidenTheirFirstColumn)
{
    txt_table_t *table = TXT_CreateTable(3);
    TXT_AddWidget(table, TXT_CreateStrut(4, 1));
    TXT_AddWidget(table, TXT_CreateStrut(5, 1));
    TXT_AddWidget(table, TXT_CreateStrut(6, 1));
    txt_label_t *wide = TXT_CreateLabel("0123456789ABCDEFGHIJ");  // 20
    TXT_AddWidget(table, wide);
    TXT_AddWidget(table, TXT_TABLE_EOL);
    EXPECT_EQ(table->widgets[7], TXT_TABLE_OVERFLOW_RIGHT);
    EXPECT_EQ(table->widgets[8], TXT_TABLE_OVERFLOW_RIGHT);
    int w, h;
    TXT_CellOverflowedSize(table, 0, 2, &w, &h);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 1);

    TXT_CalcWidgetSize(table);
    EXPECT_EQ(table->w, 20u);  // 4 + 5 + 6 = 15: the first column grows by 5
    table->x = 0;
    table->y = 0;
    TXT_LayoutWidget(table);
    EXPECT_EQ(wide->w, 20u);
    EXPECT_EQ(table->widgets[4]->x, 9);  // the 5-wide strut after a 9-wide column

    // Narrower than the span: no column changes.
    TXT_SetLabel(wide, "short");
    TXT_CalcWidgetSize(table);
    EXPECT_EQ(table->w, 15u);

    // A cell spanning down: overflow-down markers under it.
    txt_table_t *grid = TXT_CreateTable(2);
    txt_label_t *tall = TXT_CreateLabel("a\nb\nc\nd");
    TXT_AddWidget(grid, tall);
    TXT_AddWidget(grid, TXT_CreateLabel("r1"));
    TXT_AddWidget(grid, TXT_TABLE_OVERFLOW_DOWN);
    TXT_AddWidget(grid, TXT_CreateLabel("r2"));
    TXT_CellOverflowedSize(grid, 0, 1, &w, &h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 2);
    TXT_CalcWidgetSize(grid);
    EXPECT_EQ(grid->h, 4u);  // rows of 1 and 1, the first widened by 2
    TXT_DestroyWidget(grid);
    TXT_DestroyWidget(table);
}

// In a one-column table a centred label keeps its width and sits in the
// middle; a left-aligned one is as wide as the table.
TEST_F(TextWidgets, OneColumnTablesStretchLeftAlignedWidgets)
{
    txt_table_t *table = TXT_CreateTable(1);
    txt_label_t *centred = TXT_CreateLabel("mid");
    centred->align = TXT_HORIZ_CENTER;
    txt_label_t *left = TXT_CreateLabel("left");
    txt_label_t *right = TXT_CreateLabel("r");
    right->align = TXT_HORIZ_RIGHT;
    TXT_AddWidget(table, centred);
    TXT_AddWidget(table, left);
    TXT_AddWidget(table, right);
    table->x = 10;
    table->y = 2;
    table->w = 11;
    TXT_LayoutWidget(table);
    EXPECT_EQ(centred->w, 3u);
    EXPECT_EQ(centred->x, 14);
    EXPECT_EQ(left->w, 11u);
    EXPECT_EQ(left->x, 10);
    EXPECT_EQ(right->x, 20);
    EXPECT_EQ(right->y, 4);
    TXT_DestroyWidget(table);
}

// Widgets that can take the selection, in a grid with gaps.
class SelectTable : public TextWidgets
{
  protected:
    void SetUp() override
    {
        TextWidgets::SetUp();
        table = TXT_CreateTable(3);
        // Row 1: A . B    row 2: . C .    row 3: D E F
        const char *names[] = {"A", nullptr, "B", nullptr, "C", nullptr, "D", "E", "F"};
        for (const char *name : names)
        {
            if (name == nullptr)
            {
                TXT_AddWidget(table, TXT_TABLE_EMPTY);
                continue;
            }
            txt_window_action_t *action = TXT_CreateWindowAction(name[0] + 32, name);
            actions.push_back(action);
            TXT_AddWidget(table, action);
        }
        table->x = 0;
        table->y = 0;
        TXT_CalcWidgetSize(table);
        TXT_LayoutWidget(table);
    }

    void TearDown() override
    {
        TXT_DestroyWidget(table);
        TextWidgets::TearDown();
    }

    std::string Selected()
    {
        txt_widget_t *w = TXT_GetSelectedWidget(table);
        return w == nullptr ? "none" : static_cast<txt_window_action_t *>(w)->label;
    }

    txt_table_t *table = nullptr;
    std::vector<txt_window_action_t *> actions;
};

TEST_F(SelectTable, ArrowsAndTabMoveToTheNearestSelectableCell)
{
    // The strut row holds nothing selectable: selecting finds A.
    EXPECT_TRUE(TXT_SelectableWidget(table));
    EXPECT_EQ(Selected(), "A");

    const struct
    {
        int key;
        bool shift;
        int used;
        const char *then;
    } steps[] = {
        {TXT_KEY_RIGHTARROW, false, 1, "B"},
        {TXT_KEY_RIGHTARROW, false, 0, "B"},
        {TXT_KEY_DOWNARROW, false, 1, "C"},  // column 2 empty below: nearest
        {TXT_KEY_LEFTARROW, false, 0, "C"},
        {TXT_KEY_DOWNARROW, false, 1, "E"},
        {TXT_KEY_DOWNARROW, false, 0, "E"},
        {TXT_KEY_TAB, false, 1, "F"},
        {TXT_KEY_TAB, false, 0, "F"},
        {TXT_KEY_TAB, true, 1, "E"},
        {TXT_KEY_UPARROW, false, 1, "C"},
        {TXT_KEY_UPARROW, false, 1, "B"},  // at equal distance the right side
        {'x', false, 0, "B"},
    };
    for (const auto &s : steps)
    {
        SDL_SetModState(s.shift ? KMOD_LSHIFT : KMOD_NONE);
        EXPECT_EQ(TXT_WidgetKeyPress(table, s.key), s.used) << s.key << " to " << s.then;
        EXPECT_EQ(Selected(), s.then);
    }
    SDL_SetModState(KMOD_NONE);
}

// The selected widget gets keys first; focus follows the selection while
// the table has it.
TEST_F(SelectTable, FocusFollowsTheSelection)
{
    TXT_SelectableWidget(table);
    TXT_SetWidgetFocus(table, 1);
    EXPECT_TRUE(actions[0]->focused);
    TXT_WidgetKeyPress(table, TXT_KEY_RIGHTARROW);
    EXPECT_FALSE(actions[0]->focused);
    EXPECT_TRUE(actions[1]->focused);
    TXT_SetWidgetFocus(table, 0);
    EXPECT_FALSE(actions[1]->focused);

    pressed_count = 0;
    TXT_ConnectSignal(actions[1], "pressed", CountPress, nullptr);
    EXPECT_TRUE(TXT_WidgetKeyPress(table, 'b'));
    EXPECT_EQ(pressed_count, 1);
}

// A click selects the widget under it and reaches it; drawing moves the
// selection off a widget that was hidden.
TEST_F(SelectTable, ClicksSelectAndHiddenWidgetsLoseTheSelection)
{
    pressed_count = 0;
    TXT_ConnectSignal(actions[4], "pressed", CountPress, nullptr);  // E
    TXT_WidgetMousePress(table, actions[4]->x, actions[4]->y, TXT_MOUSE_LEFT);
    EXPECT_EQ(Selected(), "E");
    EXPECT_EQ(pressed_count, 1);

    actions[4]->visible = 0;
    TXT_DrawWidget(table);
    EXPECT_EQ(Selected(), "F");
}

TEST_F(TextWidgets, WithoutSelectableWidgetsTheSelectionStays)
{
    txt_table_t *table = TXT_CreateTable(2);
    TXT_AddWidget(table, TXT_CreateLabel("a"));
    TXT_AddWidget(table, TXT_CreateLabel("b"));
    table->selected_x = 1;
    table->selected_y = 1;
    EXPECT_FALSE(TXT_SelectableWidget(table));
    for (int key : {TXT_KEY_UPARROW, TXT_KEY_DOWNARROW, TXT_KEY_LEFTARROW, TXT_KEY_RIGHTARROW,
                    TXT_KEY_TAB})
    {
        EXPECT_FALSE(TXT_WidgetKeyPress(table, key));
    }
    TXT_DrawWidget(table);
    EXPECT_EQ(table->selected_x, 1);
    EXPECT_EQ(table->selected_y, 1);
    TXT_DestroyWidget(table);
}

}  // namespace
