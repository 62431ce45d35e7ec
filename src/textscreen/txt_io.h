// Writing to the text screen: the cursor, the current colours, and putting
// characters at the cursor with those colours.
// Depends on: the screen buffer (txt_main.h), the code page (txt_utf8.h).
#pragma once

#include "txt_main.h"

// The current colours, saved around drawing that changes them.
struct txt_saved_colors_t
{
    int bgcolor;
    int fgcolor;
};

void TXT_GotoXY(int x, int y);
void TXT_GetXY(int *x, int *y);
// Foreground 0-15; background 0-7, plus TXT_COLOR_BLINKING for a cell that
// blinks.
void TXT_FGColor(int colour);
void TXT_BGColor(int colour);
void TXT_SaveColors(txt_saved_colors_t *save);
void TXT_RestoreColors(const txt_saved_colors_t *save);

// Writes one code-page character at the cursor and moves it on: past
// column 79 to the next row, and past row 24 the screen scrolls up a row
// and the cursor stays on the last row.
void TXT_PutSymbol(int c);
// Backspace moves one column left (not past 0), newline to the start of
// the next row (scrolling at the bottom); any other code point is written
// as its code-page byte, or as 168 (the inverted question mark) when the
// code page lacks it.
void TXT_PutUnicodeChar(unsigned int code_point);
