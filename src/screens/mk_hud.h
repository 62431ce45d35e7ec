// Helpers the widgets of both engines draw with: the 94-glyph widget font
// (glyph lumps of the data where present, a built-in set otherwise) and
// the clock texts of the time widgets and demo timers.
// Depends on: the lump directory and cache, the 2D drawer, string helpers.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- Widget font ----
// Glyphs for the character codes 33 to 126, upper-cased before the lookup;
// every other character moves the pen 4 pixels. Coordinates are those of
// the 320 x 200 space.

// Takes glyph c from the lump "DIG%03d" of c when the data has it, else the
// built-in picture (start-up).
void MK_LoadWidgetFont();
int MK_FontWidth(const char *text);
// Draws text from (x, y) under translation (null for none); no clipping.
void MK_FontDraw(int x, int y, const char *text, const uint8_t *translation);
// Centred on the 320-wide space; an empty text draws nothing.
void MK_FontDrawCentered(int y, const char *text, const uint8_t *translation);

// ---- Crosshairs ----

struct patch_t;
// The built-in crosshair pictures: cross, second cross, x, circle, angle,
// triangle, dot; 7 x 7 pixels with the centre at (3, 3).
constexpr int MK_NUM_XHAIRS = 7;
// Picture n (0..MK_NUM_XHAIRS - 1), built on first use.
const patch_t *MK_Crosshair(int n);

// ---- Clock texts ----

// Tics as "MM:SS" or "HH:MM:SS" (hours of 126000 tics); with fraction, a
// two-digit fraction of the second follows (0..49: half the tics of 1/35 s
// rounded, the value the classic clocks show).
void MK_FormatClock(char *buffer, size_t size, int tics, bool fraction);
// Demo timer text "MM:SS.ss" or "HH:MM:SS.ss"; returns the hour count.
int MK_FormatDemoClock(char *buffer, size_t size, int tics);
// The local wall clock: style 1 "H:MM AM/PM" with hours 1..12, any other
// style "H:MM" with hours 0..23.
void MK_FormatLocalTime(char *buffer, size_t size, int style);
