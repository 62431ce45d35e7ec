// Tables.
// Depends on: widgets, struts, separators, SDL's modifier state (Tab
// backwards with shift).

#include "txt_table.h"

#include <SDL.h>

#include <vector>

#include "txt_main.h"
#include "txt_separator.h"
#include "txt_strut.h"

// Lays widgets out in a grid kept row by row in one array, cell x, y at index y * columns + x.
// Shared marker widgets, told apart by address, stand in cells that a neighbour covers.
// CalcRowColSizes measures the cells for both the size step and the layout, which gives each
// widget its place. Drawing, keys, the mouse and the selectable test can move the selection
// through ChangeSelection, which hands the focus over. A table has to go through TXT_InitTable
// before cells are added.
txt_widget_t txt_table_overflow_right;
txt_widget_t txt_table_overflow_down;
// Not stored in a cell: TXT_AddWidget answers it by filling up the row, and answers
// txt_table_empty with a null cell.
txt_widget_t txt_table_eol;
txt_widget_t txt_table_empty;

// A cell value that is a widget, not null and not a marker.
static bool IsActualWidget(const txt_widget_t *widget)
{
    return widget != nullptr && widget != &txt_table_overflow_right &&
           widget != &txt_table_overflow_down;
}

static bool IsSeparator(const txt_widget_t *widget)
{
    return IsActualWidget(widget) && widget->widget_class == &txt_separator_class;
}

// Rounded up, so a part-filled last row counts: 7 cells in 3 columns are (7 + 2) / 3 = 3 rows.
int TXT_TableRows(const txt_table_t *table)
{
    return (table->num_widgets + table->columns - 1) / table->columns;
}

// The cell at x, y, or null when there is none.
static txt_widget_t *CellAt(const txt_table_t *table, int x, int y)
{
    if (x < 0 || y < 0 || x >= table->columns)
    {
        return nullptr;
    }
    const int index = y * table->columns + x;
    return index < table->num_widgets ? table->widgets[index] : nullptr;
}

txt_widget_t *TXT_GetSelectedWidget(txt_table_t *table)
{
    txt_widget_t *widget = CellAt(table, table->selected_x, table->selected_y);
    return IsActualWidget(widget) ? widget : nullptr;
}

// ---- Building ----

static void AppendCell(txt_table_t *table, txt_widget_t *widget)
{
    txt_widget_t **grown = static_cast<txt_widget_t **>(
        realloc(table->widgets, sizeof(txt_widget_t *) * (table->num_widgets + 1)));
    if (grown == nullptr)
    {
        TXT_OutOfMemory();
    }
    table->widgets = grown;
    table->widgets[table->num_widgets++] = widget;
    // The markers are shared between tables and null is no widget, so neither gets a parent.
    if (IsActualWidget(widget))
    {
        widget->parent = table;
    }
}

// Stretches the last widget to the row's end: 4 cells in 3 columns get 2 markers. A row just
// completed gets none, so ending it twice adds no blank row.
static void FillRowToEnd(txt_table_t *table)
{
    while (table->num_widgets % table->columns != 0)
    {
        AppendCell(table, &txt_table_overflow_right);
    }
}

void TXT_AddWidget(txt_table_t *table, txt_widget_t *widget)
{
    if (widget == &txt_table_empty)
    {
        AppendCell(table, nullptr);
        return;
    }
    if (widget == &txt_table_eol)
    {
        FillRowToEnd(table);
        return;
    }
    if (IsSeparator(widget))
    {
        // Two separators in a row are one: the later one stays.
        int last = table->num_widgets - 1;
        while (last >= 0 && table->widgets[last] == &txt_table_overflow_right)
        {
            --last;
        }
        if (last >= 0 && IsSeparator(table->widgets[last]))
        {
            TXT_DestroyWidget(table->widgets[last]);
            // The new one takes over the cell, and the markers after it now stretch it across the
            // row.
            table->widgets[last] = widget;
            widget->parent = table;
            return;
        }
        FillRowToEnd(table);
        AppendCell(table, widget);
        FillRowToEnd(table);
        return;
    }
    AppendCell(table, widget);
}

// Keeps the first row, the struts from TXT_InitTable, so row 1 is again the next to fill. The
// selection keeps its place; CellAt gives null while that place holds no cell.
void TXT_EmptyTable(txt_table_t *table)
{
    for (int i = table->columns; i < table->num_widgets; ++i)
    {
        if (IsActualWidget(table->widgets[i]))
        {
            TXT_DestroyWidget(table->widgets[i]);
        }
    }
    if (table->num_widgets > table->columns)
    {
        table->num_widgets = table->columns;
    }
}

// ---- Sizes ----

void TXT_CellOverflowedSize(const txt_table_t *table, int x, int y, int *w, int *h)
{
    *w = 0;
    *h = 0;
    if (!IsActualWidget(CellAt(table, x, y)))
    {
        return;
    }
    const int rows = TXT_TableRows(table);
    // Starts with the whole rest of the row and is only narrowed, by this row or a lower one. With
    // 3 columns and the rows A, right, B and down, down, C, cell B narrows A to 2 columns, the
    // second row agrees, and the span is 2 x 2.
    int span_w = table->columns - x;
    int span_h = 0;
    for (int y1 = y; y1 < rows; ++y1)
    {
        const int index = y1 * table->columns + x;
        if (index >= table->num_widgets)
        {
            break;
        }
        // Below the widget's own row its first column has to hold down markers, or the span ends
        // above.
        if (y1 > y && table->widgets[index] != &txt_table_overflow_down)
        {
            break;
        }
        for (int x1 = x + 1; x1 < x + span_w; ++x1)
        {
            const int index1 = y1 * table->columns + x1;
            if (index1 >= table->num_widgets)
            {
                // Cells not yet filled count as covered: a widget that ends a part-filled last row
                // spans the rest of it.
                break;
            }
            const txt_widget_t *cell = table->widgets[index1];
            if (cell != &txt_table_overflow_right &&
                (y1 == y || cell != &txt_table_overflow_down))
            {
                span_w = x1 - x;
                break;
            }
        }
        ++span_h;
    }
    *w = span_w;
    *h = span_h;
}

// Column widths and row heights: single cells first, then spanning
// widgets widen their first column or row by what the span lacks.
static void CalcRowColSizes(txt_table_t *table, std::vector<unsigned int> *row_heights,
                            std::vector<unsigned int> *col_widths)
{
    const int rows = TXT_TableRows(table);
    row_heights->assign(static_cast<size_t>(rows), 0);
    col_widths->assign(static_cast<size_t>(table->columns), 0);

    for (int y = 0; y < rows; ++y)
    {
        for (int x = 0; x < table->columns; ++x)
        {
            const int index = y * table->columns + x;
            if (index >= table->num_widgets)
            {
                break;
            }
            txt_widget_t *widget = table->widgets[index];
            if (!IsActualWidget(widget))
            {
                continue;
            }
            // This sets the w and h read in both passes, so it has to come before the comparisons
            // and before spanning widgets are skipped.
            TXT_CalcWidgetSize(widget);
            int span_w, span_h;
            TXT_CellOverflowedSize(table, x, y, &span_w, &span_h);
            if (span_w > 1 || span_h > 1)
            {
                continue;
            }
            if (widget->h > (*row_heights)[y])
            {
                (*row_heights)[y] = widget->h;
            }
            if (widget->w > (*col_widths)[x])
            {
                (*col_widths)[x] = widget->w;
            }
        }
    }

    // For two columns of 3 and 4 and a spanning widget of 10 the sum is 7, and the first column
    // grows by 3 to 6. Single cells pass through too but already fit, so they change nothing.
    for (int index = 0; index < table->num_widgets; ++index)
    {
        txt_widget_t *widget = table->widgets[index];
        if (!IsActualWidget(widget))
        {
            continue;
        }
        const int x = index % table->columns;
        const int y = index / table->columns;
        int span_w, span_h;
        TXT_CellOverflowedSize(table, x, y, &span_w, &span_h);

        unsigned int sum = 0;
        for (int i = 0; i < span_w; ++i)
        {
            sum += (*col_widths)[x + i];
        }
        if (sum < widget->w)
        {
            (*col_widths)[x] += widget->w - sum;
        }
        sum = 0;
        for (int i = 0; i < span_h; ++i)
        {
            sum += (*row_heights)[y + i];
        }
        if (sum < widget->h)
        {
            (*row_heights)[y] += widget->h - sum;
        }
    }
}

static void TXT_CalcTableSize(txt_widget_t *widget)
{
    txt_table_t *table = static_cast<txt_table_t *>(widget);
    std::vector<unsigned int> row_heights, col_widths;
    CalcRowColSizes(table, &row_heights, &col_widths);
    table->w = 0;
    for (unsigned int width : col_widths)
    {
        table->w += width;
    }
    table->h = 0;
    for (unsigned int height : row_heights)
    {
        table->h += height;
    }
}

static void TXT_TableLayout(txt_widget_t *widget)
{
    txt_table_t *table = static_cast<txt_table_t *>(widget);
    std::vector<unsigned int> row_heights, col_widths;
    // Measured anew, since an earlier layout left the span sizes in the cells' w and h.
    CalcRowColSizes(table, &row_heights, &col_widths);
    // Separators and left-aligned labels reach a window's sides.
    if (table->columns == 1)
    {
        // table->w may have been widened by an outer table's layout. With more columns the widths
        // stay as measured.
        col_widths[0] = table->w;
    }

    const int rows = TXT_TableRows(table);
    int draw_y = table->y;
    for (int y = 0; y < rows; ++y)
    {
        int draw_x = table->x;
        for (int x = 0; x < table->columns; ++x)
        {
            const int index = y * table->columns + x;
            if (index >= table->num_widgets)
            {
                break;
            }
            txt_widget_t *cell = table->widgets[index];
            if (IsActualWidget(cell))
            {
                int span_w, span_h;
                TXT_CellOverflowedSize(table, x, y, &span_w, &span_h);
                unsigned int w = 0, h = 0;
                for (int i = 0; i < span_w; ++i)
                {
                    w += col_widths[x + i];
                }
                for (int i = 0; i < span_h; ++i)
                {
                    h += row_heights[y + i];
                }
                // The widget gets the whole span unless it is centred or right-aligned; those are
                // measured again for their own size. In a span of 20, a width of 8 leaves 12, so a
                // widget other than a separator moves 6 or 12 cells.
                cell->w = w;
                cell->h = h;
                int cell_x = draw_x;
                if (cell->align == TXT_HORIZ_CENTER || cell->align == TXT_HORIZ_RIGHT)
                {
                    TXT_CalcWidgetSize(cell);
                    if (!IsSeparator(cell))
                    {
                        const int spare = static_cast<int>(w) - static_cast<int>(cell->w);
                        cell_x += cell->align == TXT_HORIZ_CENTER ? spare / 2 : spare;
                    }
                }
                cell->x = cell_x;
                cell->y = draw_y;
                // Position and size have to be set first, as a table in a cell lays out its own
                // cells from them.
                TXT_LayoutWidget(cell);
            }
            // Moves on for null and covered cells as well, which keeps the columns in line.
            draw_x += static_cast<int>(col_widths[x]);
        }
        draw_y += static_cast<int>(row_heights[y]);
    }
}

// ---- Selection ----

static bool SelectableCell(const txt_table_t *table, int x, int y)
{
    txt_widget_t *widget = CellAt(table, x, y);
    return IsActualWidget(widget) && widget->visible && TXT_SelectableWidget(widget);
}

// The selectable column of row y nearest to column x, the right side first
// at equal distance; -1 when the row has none.
static int FindSelectableColumn(const txt_table_t *table, int y, int x)
{
    for (int distance = 0; distance < table->columns; ++distance)
    {
        if (x + distance < table->columns && SelectableCell(table, x + distance, y))
        {
            return x + distance;
        }
        if (x - distance >= 0 && SelectableCell(table, x - distance, y))
        {
            return x - distance;
        }
    }
    return -1;
}

// In a focused table the old widget loses the focus before the new one gets it, so the two do not
// hold it at once. Otherwise only the place is kept, and TXT_TableFocused passes the focus on when
// it arrives.
static void ChangeSelection(txt_table_t *table, int x, int y)
{
    if (x == table->selected_x && y == table->selected_y)
    {
        return;
    }
    if (table->focused)
    {
        txt_widget_t *old = CellAt(table, table->selected_x, table->selected_y);
        if (IsActualWidget(old) && old->focused)
        {
            TXT_SetWidgetFocus(old, 0);
        }
    }
    table->selected_x = x;
    table->selected_y = y;
    if (table->focused)
    {
        txt_widget_t *now = CellAt(table, x, y);
        if (IsActualWidget(now))
        {
            TXT_SetWidgetFocus(now, 1);
        }
    }
}

static void TXT_TableDrawer(txt_widget_t *widget)
{
    txt_table_t *table = static_cast<txt_table_t *>(widget);

    // The selected cell may have become unselectable: move to the nearest
    // selectable cell from its row down.
    const int rows = TXT_TableRows(table);
    // A selection that is still selectable is found at once and stays. Rows above are not tried,
    // and when nothing is found the selection is left alone.
    for (int y = table->selected_y; y < rows; ++y)
    {
        const int x = FindSelectableColumn(table, y, table->selected_x);
        if (x >= 0)
        {
            ChangeSelection(table, x, y);
            break;
        }
    }

    for (int i = 0; i < table->num_widgets; ++i)
    {
        if (IsActualWidget(table->widgets[i]))
        {
            TXT_DrawWidget(table->widgets[i]);
        }
    }
}

// Asking can change state: if the selected cell cannot take the focus, the first cell that can
// becomes the selection, so a table that answers 1 has a place for the focus to go.
static int TXT_TableSelectable(txt_widget_t *widget)
{
    txt_table_t *table = static_cast<txt_table_t *>(widget);
    if (SelectableCell(table, table->selected_x, table->selected_y))
    {
        return 1;
    }
    for (int i = 0; i < table->num_widgets; ++i)
    {
        txt_widget_t *cell = table->widgets[i];
        if (IsActualWidget(cell) && TXT_SelectableWidget(cell))
        {
            ChangeSelection(table, i % table->columns, i / table->columns);
            return 1;
        }
    }
    return 0;
}

void TXT_TableFocused(txt_widget_t *widget, int focused)
{
    txt_table_t *table = static_cast<txt_table_t *>(widget);
    txt_widget_t *selected = CellAt(table, table->selected_x, table->selected_y);
    if (IsActualWidget(selected))
    {
        TXT_SetWidgetFocus(selected, focused);
    }
}

// The selected widget is asked first, and the table moves the selection only when it returns 0. In
// nested tables the inner one thus moves until it has nowhere to go, then the outer one does. 0
// hands the key back to the caller.
int TXT_TableKeyPress(txt_widget_t *widget, int key)
{
    txt_table_t *table = static_cast<txt_table_t *>(widget);
    txt_widget_t *selected = CellAt(table, table->selected_x, table->selected_y);
    if (IsActualWidget(selected) && TXT_SelectableWidget(selected) &&
        TXT_WidgetKeyPress(selected, key))
    {
        return 1;
    }

    const int rows = TXT_TableRows(table);
    switch (key)
    {
    case TXT_KEY_TAB: {
        const int direction = (SDL_GetModState() & KMOD_SHIFT) != 0 ? -1 : 1;
        // Steps through the array itself, so it runs over row ends: from column 2 of row 1 with 3
        // columns, index 5, forward begins at 6, the start of row 2. There is no wrap; at either
        // end the key is handed back.
        for (int i = table->selected_y * table->columns + table->selected_x + direction;
             i >= 0 && i < table->num_widgets; i += direction)
        {
            txt_widget_t *cell = table->widgets[i];
            if (IsActualWidget(cell) && TXT_SelectableWidget(cell))
            {
                ChangeSelection(table, i % table->columns, i / table->columns);
                return 1;
            }
        }
        return 0;
    }
    case TXT_KEY_LEFTARROW:
        for (int x = table->selected_x - 1; x >= 0; --x)
        {
            if (SelectableCell(table, x, table->selected_y))
            {
                ChangeSelection(table, x, table->selected_y);
                return 1;
            }
        }
        return 0;
    case TXT_KEY_RIGHTARROW:
        for (int x = table->selected_x + 1; x < table->columns; ++x)
        {
            if (SelectableCell(table, x, table->selected_y))
            {
                ChangeSelection(table, x, table->selected_y);
                return 1;
            }
        }
        return 0;
    // Up and down skip rows with nothing selectable. The column found becomes the new start, so a
    // step sideways is not undone by the next move.
    case TXT_KEY_UPARROW:
        for (int y = table->selected_y - 1; y >= 0; --y)
        {
            const int x = FindSelectableColumn(table, y, table->selected_x);
            if (x >= 0)
            {
                ChangeSelection(table, x, y);
                return 1;
            }
        }
        return 0;
    case TXT_KEY_DOWNARROW:
        for (int y = table->selected_y + 1; y < rows; ++y)
        {
            const int x = FindSelectableColumn(table, y, table->selected_x);
            if (x >= 0)
            {
                ChangeSelection(table, x, y);
                return 1;
            }
        }
        return 0;
    default:
        return 0;
    }
}

void TXT_TableMousePress(txt_widget_t *widget, int x, int y, int button)
{
    txt_table_t *table = static_cast<txt_table_t *>(widget);
    for (int i = 0; i < table->num_widgets; ++i)
    {
        txt_widget_t *cell = table->widgets[i];
        if (!IsActualWidget(cell))
        {
            continue;
        }
        // The far edges are excluded: x 10 with w 5 covers columns 10 to 14, so neighbours do not
        // share a cell.
        if (x >= cell->x && x < cell->x + static_cast<int>(cell->w) && y >= cell->y &&
            y < cell->y + static_cast<int>(cell->h))
        {
            // Selection comes first, so in a focused table the widget has been given the focus
            // before it handles the press. An unselectable widget still gets the press.
            if (TXT_SelectableWidget(cell))
            {
                ChangeSelection(table, i % table->columns, i / table->columns);
            }
            TXT_WidgetMousePress(cell, x, y, button);
            return;
        }
    }
}

// The struts of the first row are destroyed here too; the markers are static and only passed over.
void TXT_TableDestructor(txt_widget_t *widget)
{
    txt_table_t *table = static_cast<txt_table_t *>(widget);
    for (int i = 0; i < table->num_widgets; ++i)
    {
        if (IsActualWidget(table->widgets[i]))
        {
            TXT_DestroyWidget(table->widgets[i]);
        }
    }
    free(table->widgets);
    table->widgets = nullptr;
    table->num_widgets = 0;
}

const txt_widget_class_t txt_table_class = {
    TXT_TableSelectable, TXT_CalcTableSize,   TXT_TableDrawer, TXT_TableKeyPress,
    TXT_TableDestructor, TXT_TableMousePress, TXT_TableLayout, TXT_TableFocused,
};

void TXT_InitTable(txt_table_t *table, int columns)
{
    TXT_SetupWidget(table, &txt_table_class);
    table->widgets = nullptr;
    table->num_widgets = 0;
    // Rows and cell positions are computed by dividing by columns, so it must not be 0.
    table->columns = columns < 1 ? 1 : columns;
    table->selected_x = 0;
    table->selected_y = 0;
    // These empty struts form row 0, which TXT_EmptyTable spares. Cells added later start in row
    // 1, and the selection starts on a strut.
    for (int i = 0; i < table->columns; ++i)
    {
        TXT_AddWidget(table, TXT_CreateStrut(0, 0));
    }
}

txt_table_t *TXT_CreateTable(int columns)
{
    txt_table_t *table = TXT_NewRecord<txt_table_t>();
    TXT_InitTable(table, columns);
    return table;
}
