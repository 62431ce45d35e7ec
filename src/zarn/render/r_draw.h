// Column and span drawers of the 3D view: every vertical run of the view
// (walls, sky, masked posts, sprites) and every horizontal run of a floor
// or ceiling is drawn by one of these routines from the dc_ or ds_ inputs
// the caller sets, or, for a column, from a record of the same inputs. Pixels are addressed through the view window tables
// (ylookup, columnofs, flipviewwidth), so mirroring and low detail need no
// test here.
// Depends on: the view window tables (r_main.h), the frame buffer and its
// size, the palette tables (palette mode), the colour tables (fuzz and
// shadow strength, palette reverse lookup), the cosmetic random numbers.
#pragma once

#include <cstdint>

#include "m_fixed.h"
#include "p_render.h"
#include "r_light.h"
#include "r_litcolumn.h"

// ---- Column inputs ----

extern int dc_x;            // drawn column
extern int dc_yl;           // first row, inclusive
extern int dc_yh;           // last row, inclusive
extern fixed_t dc_iscale;   // texture rows per screen row
extern fixed_t dc_texturemid;  // texture row at centery
extern const uint8_t *dc_source;
// Wrap height for R_DrawColumn: power of two masks, other values take the
// modulo, 0 does not wrap.
extern int dc_texheight;
// [0] the lit row, [1] the row for texels the brightmap marks.
extern const lighttable_t *dc_colormap[2];
// 256 entries; nonzero marks a bright palette index. Never null: defaults
// to no_brightmap.
extern const uint8_t *dc_brightmap;
extern const uint8_t *dc_translation;

// A brightmap with no bright index.
extern const uint8_t no_brightmap[256];

// ---- Fuzz state ----

constexpr int FUZZTABLE = 50;
extern const int fuzzoffset[FUZZTABLE];
extern int fuzzpos;
extern int fuzzpos_tic;  // fuzzpos at the start of the current tic
// R_AdvanceFuzzTic, the per-tic step: p_render.h.

// ---- Drawer pointers (chosen by the detail level) ----

using drawfunc_t = void (*)();

extern drawfunc_t colfunc;
extern drawfunc_t basecolfunc;
extern drawfunc_t fuzzcolfunc;
extern drawfunc_t fuzzbwcolfunc;
extern drawfunc_t transcolfunc;
extern drawfunc_t tlcolfunc;
extern drawfunc_t tladdcolfunc;
extern drawfunc_t fuzztlcolfunc;
extern drawfunc_t transtlfuzzcolfunc;
extern drawfunc_t shadowcolfunc;
extern drawfunc_t spanfunc;

// Points every drawer pointer at the full-detail (0) or low-detail (1)
// member.
void R_SetDrawFuncs(int lowdetail);
// R_ForgetLitColumns (called at the start of each frame) and
// r_wall_wide_runs: r_litcolumn.h.

// ---- Column drawers (rows dc_yl .. dc_yh of column dc_x) ----

void R_DrawColumn();
void R_DrawColumnLow();
void R_DrawTranslatedColumn();
void R_DrawTranslatedColumnLow();
void R_DrawTLColumn();
void R_DrawTLColumnLow();
void R_DrawTLAddColumn();
void R_DrawTLAddColumnLow();
void R_DrawFuzzTLColumn();
void R_DrawFuzzTLColumnLow();
void R_DrawFuzzTLTransColumn();
void R_DrawFuzzTLTransColumnLow();
void R_DrawShadowColumn();
void R_DrawShadowColumnLow();
// The fuzz members lower dc_yh by one when it is the view's last row and
// draw that row from the row itself or the one above.
void R_DrawFuzzColumn();
void R_DrawFuzzColumnLow();
void R_DrawFuzzBWColumn();
void R_DrawFuzzBWColumnLow();

// ---- Column records ----
// The inputs of one column as a record, so that a column can be drawn
// later or on another thread (the dc_ globals belong to the passes on the
// calling thread). Every drawer above has a record member, named with At.

struct drawcolumn_t;
using columnfunc_t = void (*)(const drawcolumn_t &);

struct drawcolumn_t
{
    columnfunc_t draw;  // the drawer that takes it
    const uint8_t *source;
    const lighttable_t *colormap[2];
    const uint8_t *brightmap;
    fixed_t iscale;
    fixed_t texturemid;
    int32_t texheight;
    int32_t x;
    int32_t yl;
    int32_t yh;
    const uint8_t *translation;  // translated and translucent-translated drawers
    int *fuzzpos;                // fuzz drawers: the table position, advanced per row
};

void R_DrawColumnAt(const drawcolumn_t &c);
void R_DrawColumnLowAt(const drawcolumn_t &c);
void R_DrawTranslatedColumnAt(const drawcolumn_t &c);
void R_DrawTranslatedColumnLowAt(const drawcolumn_t &c);
void R_DrawTLColumnAt(const drawcolumn_t &c);
void R_DrawTLColumnLowAt(const drawcolumn_t &c);
void R_DrawTLAddColumnAt(const drawcolumn_t &c);
void R_DrawTLAddColumnLowAt(const drawcolumn_t &c);
void R_DrawFuzzTLColumnAt(const drawcolumn_t &c);
void R_DrawFuzzTLColumnLowAt(const drawcolumn_t &c);
void R_DrawFuzzTLTransColumnAt(const drawcolumn_t &c);
void R_DrawFuzzTLTransColumnLowAt(const drawcolumn_t &c);
void R_DrawShadowColumnAt(const drawcolumn_t &c);
void R_DrawShadowColumnLowAt(const drawcolumn_t &c);
// The fuzz members read the frame around their own column only, and
// advance *fuzzpos (re-randomised through the cosmetic random numbers in
// some styles): fuzzed columns must be drawn in order, on one thread.
void R_DrawFuzzColumnAt(const drawcolumn_t &c);
void R_DrawFuzzColumnLowAt(const drawcolumn_t &c);
void R_DrawFuzzBWColumnAt(const drawcolumn_t &c);
void R_DrawFuzzBWColumnLowAt(const drawcolumn_t &c);

// The member that advances *fuzzpos exactly as fuzz drawer f would for the
// same record, drawing nothing (null when f is no fuzz member).
columnfunc_t R_FuzzCounter(columnfunc_t f);
// At vid_resolution 2 and above the fuzz members draw blocks of
// vid_resolution frame columns, each from the drawn column that holds its
// first frame column: that frame column for drawn column x, or -1 when x
// starts no block. The block's other columns may belong to drawn columns
// on either side.
int R_FuzzAnchorColumn(int x);

// The record drawer that draws what f draws, or null when f is none of
// the drawers above.
columnfunc_t R_RecordDrawer(drawfunc_t f);
// Whether a record drawer is one of the fuzz members.
bool R_IsFuzzDrawer(columnfunc_t f);
// Sets the dc_ inputs from a record.
void R_SetColumnInputs(const drawcolumn_t &c);

// ---- Span inputs ----

extern int ds_y;
extern int ds_x1;
extern int ds_x2;
extern fixed_t ds_xfrac;
extern fixed_t ds_yfrac;
extern fixed_t ds_xstep;
extern fixed_t ds_ystep;
extern const uint8_t *ds_source;  // 64 x 64 flat, row by row
extern const lighttable_t *ds_colormap[2];
extern const uint8_t *ds_brightmap;  // never null: defaults to no_brightmap

// Columns ds_x1 .. ds_x2 of view row ds_y.
void R_DrawSpan();
void R_DrawSpanLow();
