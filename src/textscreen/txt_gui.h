// Drawing on the text screen within the clip area: strings, separators,
// the desktop background, window frames and shadows.
// Depends on: the screen buffer and output (txt_main.h, txt_io.h), UTF-8
// decoding (txt_utf8.h).
#pragma once

// Frame characters: rows top, inside, under a title, bottom; columns left
// end, middle, junction, right end.
extern const unsigned char borders[4][4];

// Creates the clip area over the whole screen unless it exists. Until then
// drawing is clipped to the screen.
void TXT_InitClipArea();

// Draws a UTF-8 string from the cursor, one cell per character, skipping
// cells outside the clip area (nothing when the cursor row is outside it);
// decoding stops at the first invalid sequence. The cursor ends on its row,
// moved right by the number of characters decoded.
void TXT_DrawString(const char *text);
// Draws one space at the cursor the same way.
void TXT_DrawSpace();
// Writes the bytes of text as code-page characters from the cursor (8
// moves back a column, 10 starts a new row), without clipping.
void TXT_DrawCodePageString(const char *text);

// A separator line over cells x .. x + w - 1 of row y in bright cyan:
// window side borders at the two ends become junctions and blanks between
// become the line; other cells keep their character. The current colours
// are kept.
void TXT_DrawSeparator(int x, int y, int w);
// The patterned desktop with the title bar on row 0 and a bar on row 24.
void TXT_DrawDesktopBackground(const char *title);
// A window frame over x .. x + w - 1, y .. y + h - 1 in bright cyan on the
// current background, inside blanked; with a title, its bar on row y + 1
// and the line under it on row y + 2.
void TXT_DrawWindowFrame(const char *title, int x, int y, int w, int h);
// Darkens the cells right of and below a frame of that size.
void TXT_DrawShadow(int x, int y, int w, int h);
