// The bitmap fonts of the text screen: 256 glyphs each in the shapes of
// code page 437. Glyph c starts at byte width * height * c / 8; its pixels
// run row by row, left to right, least significant bit of each byte first,
// the bit position running on across rows.
// Depends on: nothing.
#pragma once

#include <cstdint>

struct txt_font_t
{
    const char *name;
    const uint8_t *data;  // null for the high-resolution marker
    unsigned int w;
    unsigned int h;
};

extern const txt_font_t small_font;    // "small", 4 x 8
extern const txt_font_t normal_font;   // "normal", 8 x 16
extern const txt_font_t large_font;    // "large", 16 x 32
// "normal-highdpi": the normal font in a window that allows
// high-resolution output (TXT_Init may then choose the large font).
extern const txt_font_t highdpi_font;

// True when pixel x, y of glyph c of the font is set.
bool TXT_GlyphPixel(const txt_font_t *font, int c, int x, int y);
