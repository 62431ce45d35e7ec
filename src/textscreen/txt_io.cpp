// Cursor, colours and character output of the text screen.
// Depends on: the screen buffer, the code page.

#include "txt_io.h"

#include "txt_utf8.h"

static int cur_x = 0;
static int cur_y = 0;
static int fgcolor = TXT_COLOR_GREY;
static int bgcolor = TXT_COLOR_BLACK;

void TXT_GotoXY(int x, int y)
{
    cur_x = x;
    cur_y = y;
}

void TXT_GetXY(int *x, int *y)
{
    *x = cur_x;
    *y = cur_y;
}

void TXT_FGColor(int colour)
{
    fgcolor = colour & 0x0F;
}

void TXT_BGColor(int colour)
{
    bgcolor = colour & 0x0F;
}

void TXT_SaveColors(txt_saved_colors_t *save)
{
    save->bgcolor = bgcolor;
    save->fgcolor = fgcolor;
}

void TXT_RestoreColors(const txt_saved_colors_t *save)
{
    bgcolor = save->bgcolor;
    fgcolor = save->fgcolor;
}

// Scrolls rows 1-24 up one row and blanks the last row in the current
// colours.
static void ScrollUp()
{
    constexpr int row_bytes = TXT_SCREEN_W * 2;
    for (int i = 0; i < (TXT_SCREEN_H - 1) * row_bytes; ++i)
    {
        screendata[i] = screendata[i + row_bytes];
    }
    uint8_t *last = screendata + (TXT_SCREEN_H - 1) * row_bytes;
    for (int x = 0; x < TXT_SCREEN_W; ++x)
    {
        last[x * 2] = ' ';
        last[x * 2 + 1] = static_cast<uint8_t>(bgcolor << 4 | fgcolor);
    }
}

static void NewLine()
{
    cur_x = 0;
    ++cur_y;
    if (cur_y >= TXT_SCREEN_H)
    {
        ScrollUp();
        cur_y = TXT_SCREEN_H - 1;
    }
}

void TXT_PutSymbol(int c)
{
    if (screendata == nullptr)
    {
        return;
    }
    // Drawing code places the cursor itself; a cursor off the screen writes
    // nothing but still moves on.
    if (cur_x >= 0 && cur_x < TXT_SCREEN_W && cur_y >= 0 && cur_y < TXT_SCREEN_H)
    {
        uint8_t *cell = screendata + (cur_y * TXT_SCREEN_W + cur_x) * 2;
        cell[0] = static_cast<uint8_t>(c);
        cell[1] = static_cast<uint8_t>(bgcolor << 4 | fgcolor);
    }
    ++cur_x;
    if (cur_x >= TXT_SCREEN_W)
    {
        NewLine();
    }
}

void TXT_PutUnicodeChar(unsigned int code_point)
{
    if (code_point == '\b')
    {
        if (cur_x > 0)
        {
            --cur_x;
        }
        return;
    }
    if (code_point == '\n')
    {
        if (screendata != nullptr)
        {
            NewLine();
        }
        return;
    }
    const int byte = TXT_CodePageByte(code_point);
    TXT_PutSymbol(byte >= 0 ? byte : 168);
}
