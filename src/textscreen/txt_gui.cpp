// Clipped drawing primitives of the text screen.
// Depends on: the screen buffer, cursor and colours, UTF-8 decoding.

#include "txt_gui.h"

#include "txt_io.h"
#include "txt_main.h"
#include "txt_utf8.h"

// Draws strings, separators, window frames, shadows and the desktop into a buffer of character and
// attribute pairs. Strings, separators and frames go through the cursor and current colours of
// txt_io and skip cells outside one shared clip area; shadows and the desktop pattern write the
// buffer directly. Separators read back what is on the screen, so a window's frame has to be drawn
// before them. Frames and separators restore the caller's colours, while the desktop background
// leaves its own set.
const unsigned char borders[4][4] = {
    {0xDA, 0xC4, 0xC2, 0xBF},
    {0xB3, ' ', 0xB3, 0xB3},
    {0xC3, 0xC4, 0xC5, 0xB4},
    {0xC0, 0xC4, 0xC1, 0xD9},
};

// Half-open ranges of columns and rows that drawing may touch.
struct txt_cliparea_t
{
    int x1, x2;
    int y1, y2;
};

static txt_cliparea_t whole_screen = {0, TXT_SCREEN_W, 0, TXT_SCREEN_H};
static txt_cliparea_t *cliparea = nullptr;

void TXT_InitClipArea()
{
    if (cliparea == nullptr)
    {
        cliparea = &whole_screen;
    }
}

static const txt_cliparea_t &Clip()
{
    // Before the first desktop drawing the screen itself bounds drawing.
    return cliparea != nullptr ? *cliparea : whole_screen;
}

static bool ValidX(int x)
{
    return x >= Clip().x1 && x < Clip().x2;
}

static bool ValidY(int y)
{
    return y >= Clip().y1 && y < Clip().y2;
}

// Two bytes per cell, character then attribute: with 80 columns, cell (3, 2) starts at byte (2 *
// 80 + 3) * 2 = 326. Nothing is checked here, so callers test screendata and the coordinates
// first.
static uint8_t *Cell(int x, int y)
{
    return screendata + (y * TXT_SCREEN_W + x) * 2;
}

void TXT_DrawString(const char *text)
{
    int x, y;
    TXT_GetXY(&x, &y);
    const char *p = text;
    int column = x;
    unsigned int c;
    while ((c = TXT_DecodeUTF8(&p)) != 0)
    {
        if (ValidY(y) && ValidX(column))
        {
            // Output moves the cursor and wraps after the last column, so the position is set
            // again for each character drawn.
            TXT_GotoXY(column, y);
            TXT_PutUnicodeChar(c);
        }
        ++column;
    }
    TXT_GotoXY(column, y);
}

void TXT_DrawSpace()
{
    TXT_DrawString(" ");
}

void TXT_DrawCodePageString(const char *text)
{
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p != 0; ++p)
    {
        // These two bytes move the cursor; TXT_PutSymbol would draw them as glyphs.
        if (*p == '\b' || *p == '\n')
        {
            TXT_PutUnicodeChar(*p);
        }
        else
        {
            TXT_PutSymbol(*p);
        }
    }
}

void TXT_DrawSeparator(int x, int y, int w)
{
    if (screendata == nullptr || !ValidY(y))
    {
        return;
    }
    txt_saved_colors_t saved;
    TXT_SaveColors(&saved);
    TXT_FGColor(TXT_COLOR_BRIGHT_CYAN);

    for (int i = 0; i < w; ++i)
    {
        const int column = x + i;
        if (!ValidX(column))
        {
            continue;
        }
        // The character already there decides the result: 0xB3 becomes 0xC3 at the left end and
        // 0xB4 at the right, and a blank between becomes 0xC4.
        unsigned char c = *Cell(column, y);
        if (i == 0)
        {
            if (c == borders[1][0])
            {
                c = borders[2][0];
            }
        }
        else if (i == w - 1)
        {
            if (c == borders[1][3])
            {
                c = borders[2][3];
            }
        }
        else if (c == borders[1][1])
        {
            c = borders[2][1];
        }
        TXT_GotoXY(column, y);
        TXT_PutSymbol(c);
    }
    TXT_RestoreColors(&saved);
}

void TXT_DrawDesktopBackground(const char *title)
{
    if (screendata == nullptr)
    {
        return;
    }
    for (int y = 0; y < TXT_SCREEN_H; ++y)
    {
        for (int x = 0; x < TXT_SCREEN_W; ++x)
        {
            const bool bar = y == 0 || y == TXT_SCREEN_H - 1;
            uint8_t *cell = Cell(x, y);
            cell[0] = bar ? ' ' : 0xB1;
            cell[1] = bar ? 0x70 : 0x17;
        }
    }
    TXT_GotoXY(0, 0);
    TXT_FGColor(TXT_COLOR_BLACK);
    TXT_BGColor(TXT_COLOR_GREY);
    TXT_DrawCodePageString(" ");
    TXT_DrawCodePageString(title != nullptr ? title : "");
    TXT_DrawCodePageString("\n");
}

void TXT_DrawWindowFrame(const char *title, int x, int y, int w, int h)
{
    if (screendata == nullptr)
    {
        return;
    }
    txt_saved_colors_t saved;
    TXT_SaveColors(&saved);
    TXT_FGColor(TXT_COLOR_BRIGHT_CYAN);

    for (int row = 0; row < h; ++row)
    {
        int kind;
        if (row == 0)
        {
            kind = 0;
        }
        else if (row == h - 1)
        {
            // Tested before the title line, so a titled frame three rows high ends in its bottom
            // border.
            kind = 3;
        }
        else if (title != nullptr && row == 2)
        {
            kind = 2;
        }
        else
        {
            kind = 1;
        }
        if (!ValidY(y + row))
        {
            continue;
        }
        for (int column = 0; column < w; ++column)
        {
            if (!ValidX(x + column))
            {
                continue;
            }
            const int part = column == 0 ? 0 : column == w - 1 ? 3 : 1;
            TXT_GotoXY(x + column, y + row);
            TXT_PutSymbol(borders[kind][part]);
        }
    }

    if (title != nullptr)
    {
        TXT_GotoXY(x + 1, y + 1);
        TXT_BGColor(TXT_COLOR_GREY);
        TXT_FGColor(TXT_COLOR_BLUE);
        for (int column = 0; column < w - 2; ++column)
        {
            TXT_DrawSpace();
        }
        // The cast keeps the sum signed: with w = 20 a 5-character title starts at x + 7, and with
        // w = 10 a 14-character one at x - 2.
        TXT_GotoXY(x + (w - static_cast<int>(TXT_UTF8_Strlen(title))) / 2, y + 1);
        TXT_DrawString(title);
    }
    TXT_RestoreColors(&saved);
}

// The characters stay, but their attribute is replaced whole, old background included. A 20 x 4
// frame at (10, 5) shades columns 12 to 31 of row 9 and columns 30 and 31 of rows 6 to 9.
void TXT_DrawShadow(int x, int y, int w, int h)
{
    if (screendata == nullptr)
    {
        return;
    }
    auto darken = [](int cx, int cy) {
        if (ValidX(cx) && ValidY(cy))
        {
            Cell(cx, cy)[1] = TXT_COLOR_DARK_GREY;
        }
    };
    for (int column = x + 2; column <= x + w + 1; ++column)
    {
        darken(column, y + h);
    }
    for (int row = y + 1; row <= y + h; ++row)
    {
        darken(x + w, row);
        darken(x + w + 1, row);
    }
}
