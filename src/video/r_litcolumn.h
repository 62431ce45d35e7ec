// Texture columns lit in advance, for the wall drawers of both renderers:
// a column taller than its texture, or one of the neighbouring view
// columns that show the same texture column in the same light (always so
// on a magnified wall), reads its pixels from the texture column put
// through the light row once. And a magnified column written from one
// sixteen rows a step, where the processor has AVX-512.
// Depends on: i_video.h (pixel_t).
#pragma once

#include <cstdint>

#include "i_video.h"

// The tallest texture whose lit column is made in advance.
constexpr int LIT_COLUMN_MAX = 512;

// Whether the calling thread's lit column is that of source (h rows) in
// light row cm, made since the last R_ForgetLitColumns.
bool R_LitColumnKept(const uint8_t *source, const pixel_t *cm, int h);
// The calling thread's lit column of source (1 .. LIT_COLUMN_MAX rows) in
// light row cm, made now unless kept: entry i is cm[source[i]], and the
// first sixteen rows repeat past row h - 1. Valid until the thread's next
// call.
const pixel_t *R_LitColumn(const uint8_t *source, const pixel_t *cm, int h);
// Forgets every thread's lit column: called at the start of each frame,
// before which the textures or light rows they were made from may have
// changed.
void R_ForgetLitColumns();

// How a column's texture row follows from its fraction: row = (f >> shift)
// & mask, f stepped by step with 32-bit wrap.
struct litrun_t
{
    int shift;
    uint32_t mask;
    uint32_t step;
};

// Nonzero: R_WriteLitRunWide may be used (the processor has AVX-512); set
// at start-up. Tests clear it to draw a row at a time.
extern int r_wall_wide_runs;

// Whether count rows stepped as w may be written by R_WriteLitRunWide: the
// processor allows it, the run is long enough, and the column is magnified
// (less than a texture row a screen row).
inline bool R_LitRunWide(const litrun_t &w, int count)
{
    return r_wall_wide_runs != 0 && count >= 16 && (w.step >> w.shift) == 0;
}

// Writes count rows into dest (and dest2 when not null) from lit column
// lit, starting at fraction f: the same pixels as lit[row(f)] a row at a
// time. Only where R_LitRunWide allows it.
void R_WriteLitRunWide(pixel_t *dest, pixel_t *dest2, int count, uint32_t f, const litrun_t &w, const pixel_t *lit);
