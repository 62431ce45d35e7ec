// Tables: the container widget. Children fill a grid of a fixed number of
// columns row by row; rows and columns take the size of their contents; a
// cell spans the columns to its right that hold overflow-right markers and
// the rows below that hold overflow-down markers. One cell is selected for
// the keyboard; arrow keys and Tab move the selection, other keys and
// clicks go to the children. Every window is a one-column table.
// Depends on: widgets, struts and separators.
#pragma once

#include "txt_widget.h"

struct txt_table_t : txt_widget_t
{
    txt_widget_t **widgets;  // cells: a widget, null (empty) or a marker
    int num_widgets;
    int columns;
    int selected_x, selected_y;
};

// Markers compared by address, never called. Cells hold the overflow
// markers; the empty and end-of-row markers are only arguments of
// TXT_AddWidget.
extern txt_widget_t txt_table_overflow_right;
extern txt_widget_t txt_table_overflow_down;
extern txt_widget_t txt_table_eol;
extern txt_widget_t txt_table_empty;
#define TXT_TABLE_OVERFLOW_RIGHT (&txt_table_overflow_right)
#define TXT_TABLE_OVERFLOW_DOWN (&txt_table_overflow_down)
#define TXT_TABLE_EOL (&txt_table_eol)
#define TXT_TABLE_EMPTY (&txt_table_empty)

extern const txt_widget_class_t txt_table_class;

// Sets up a table record in place (windows embed one): no cells, then one
// zero-size strut per column, which stays when the table is emptied.
void TXT_InitTable(txt_table_t *table, int columns);
txt_table_t *TXT_CreateTable(int columns);
// Appends a widget, null (an empty cell) or a marker. A separator takes a
// row of its own, and replaces a separator added just before it.
void TXT_AddWidget(txt_table_t *table, txt_widget_t *widget);
// Destroys everything after the row of column struts.
void TXT_EmptyTable(txt_table_t *table);
// The number of rows (a short last row counts).
int TXT_TableRows(const txt_table_t *table);
// Columns and rows that the cell at x, y spans; 0 x 0 unless it holds a
// real widget.
void TXT_CellOverflowedSize(const txt_table_t *table, int x, int y, int *w, int *h);
// The widget in the selected cell, or null.
txt_widget_t *TXT_GetSelectedWidget(txt_table_t *table);

// The table operations (also used by windows).
void TXT_TableFocused(txt_widget_t *widget, int focused);
int TXT_TableKeyPress(txt_widget_t *widget, int key);
void TXT_TableMousePress(txt_widget_t *widget, int x, int y, int button);
void TXT_TableDestructor(txt_widget_t *widget);
