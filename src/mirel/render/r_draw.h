// Column and span drawers of the Mirel view: every vertical run of a wall,
// masked texture or sprite and every horizontal run of a floor or ceiling is
// drawn by one of these routines from the dc_ or ds_ inputs the caller sets.
// Pixels are reached through the view window tables (ylookup, columnofs,
// flipviewwidth), so mirrored levels and low detail need no test here. In
// palette mode every blended colour is brought back onto the palette.
// Depends on: the view window tables (r_main.h), the frame buffer, the
// palette tables (pal_color, I_PALTransMap, additive_lut_8), the colour tables
// (additive_lut_32, sprite_shadow_alpha).
#pragma once

#include <cstdint>

#include "i_video.h"
#include "m_fixed.h"

// One colour of a light row.
using lighttable_t = pixel_t;

// ---- Column inputs ----
// Each thread has its own, so that drawing threads can draw columns at once.

extern constinit thread_local int dc_x;              // view column (the Low forms cover 2x and 2x + 1)
extern constinit thread_local int dc_yl;             // first view row, inclusive
extern constinit thread_local int dc_yh;             // last view row, inclusive
extern constinit thread_local fixed_t dc_iscale;     // texture rows per screen row
extern constinit thread_local fixed_t dc_texturemid; // texture row at centery
// Wrap height of R_DrawColumn: a power of two (0 included) masks, other
// heights wrap by modulo. The other column drawers never wrap.
extern constinit thread_local int dc_texheight;
extern constinit thread_local const uint8_t *dc_source;
// [0] the lit row, [1] the row of texels the brightmap marks.
extern constinit thread_local const lighttable_t *dc_colormap[2];
// 256 entries, nonzero marks a bright palette index; never null.
extern constinit thread_local const uint8_t *dc_brightmap;
extern constinit thread_local const uint8_t *dc_translation;

// ---- Span inputs ----

extern int ds_y;
extern int ds_x1;
extern int ds_x2;
extern fixed_t ds_xfrac;
extern fixed_t ds_yfrac;
extern fixed_t ds_xstep;
extern fixed_t ds_ystep;
extern const uint8_t *ds_source;  // 64 x 64 flat, row by row
extern const lighttable_t *ds_colormap;

// A brightmap that marks no index.
extern const uint8_t nobrightmap[256];

// ---- Drawer pointers (set for the detail level by R_SetDrawFuncs) ----

using drawfunc_t = void (*)();

extern drawfunc_t colfunc;
extern drawfunc_t basecolfunc;
extern drawfunc_t tlcolfunc;
extern drawfunc_t alttlcolfunc;
extern drawfunc_t transtlcolfunc;
extern drawfunc_t tladdcolfunc;
extern drawfunc_t extratlcolfunc;
extern drawfunc_t spanfunc;

// Points every drawer pointer at the full-detail (0) or Low (1) member.
void R_SetDrawFuncs(int lowdetail);

// ---- Column drawers (rows dc_yl .. dc_yh of view column dc_x) ----

void R_DrawColumn();                    // opaque, wraps by dc_texheight
void R_DrawColumnLow();
void R_DrawTranslatedColumn();          // opaque through dc_translation
void R_DrawTranslatedColumnLow();
void R_DrawTLColumn();                  // 3/8 source over 5/8 screen
void R_DrawTLColumnLow();
void R_DrawAltTLColumn();               // 9/16 source over 7/16 screen
void R_DrawAltTLColumnLow();
void R_DrawExtraTLColumn();             // as R_DrawAltTLColumn
void R_DrawExtraTLColumnLow();
void R_DrawTLAddColumn();               // source added to screen, saturating
void R_DrawTLAddColumnLow();
void R_DrawTranslatedTLColumn();        // translated, then 3/8 over 5/8; no brightmap
void R_DrawTranslatedTLColumnLow();
void R_DrawShadowColumn();              // screen darkened by sprite_shadow_alpha
void R_DrawShadowColumnLow();

// ---- Span drawers (view columns ds_x1 .. ds_x2 of view row ds_y) ----

void R_DrawSpan();
// Doubles ds_x1 and ds_x2 (they keep the doubled values) and writes every
// texel to two screen columns.
void R_DrawSpanLow();

// ---- Blends, for tests ----

// The colour a blending drawer writes for a source colour over a screen
// colour in the current colour mode.
pixel_t R_BlendTL(pixel_t screen, pixel_t source);
pixel_t R_BlendAltTL(pixel_t screen, pixel_t source);
pixel_t R_BlendAdd(pixel_t screen, pixel_t source);
pixel_t R_BlendShadow(pixel_t screen);
