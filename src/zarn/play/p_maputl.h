// Map geometry for the play code: which side of a line or partition a
// point lies on, whether a box straddles a line, the opening of a
// two-sided line, linking objects into sector lists and blockmap cells,
// iterating one blockmap cell's lines or objects, and tracing a path
// through the blockmap to hand its line and object crossings (intercepts)
// to a callback nearest first, with the emulation of the classic
// intercept-table overflow that recorded demos depend on.
// Depends on: the level data and blockmap, the shared plane geometry
// (p_geom), fixed point, the game core's demo and network flags.
#pragma once

#include <cstdint>

#include "m_fixed.h"
#include "p_divline.h"
#include "p_geom.h"
#include "p_world.h"

struct mobj_t;

// One crossing of a traced path.
struct intercept_t
{
    fixed_t frac;     // distance along the trace, FRACUNIT = its end
    int32_t isaline;  // 1 line, 0 object
    union
    {
        mobj_t *thing;
        line_t *line;
    } d;
};

// Path traversal flags.
constexpr int32_t PT_ADDLINES = 1;
constexpr int32_t PT_ADDTHINGS = 2;
constexpr int32_t PT_EARLYOUT = 4;

// Callbacks return 1 to go on and 0 to stop.
using line_iter_t = int32_t (*)(line_t *line);
using thing_iter_t = int32_t (*)(mobj_t *thing);
using traverser_t = int32_t (*)(intercept_t *in);

// ---- Globals of the last check or traversal ----

// Opening of the last line given to P_CalcLineOpening.
extern fixed_t opentop;     // lower ceiling
extern fixed_t openbottom;  // higher floor
extern fixed_t openrange;   // opentop - openbottom
extern fixed_t lowfloor;    // lower floor

extern divline_t trace;
extern int32_t earlyout;
// Set by a display-only aim: the traversal ends quietly where the classic
// intercept table would overflow.
extern int32_t safe_intercept;

// The intercepts of the last traversal; a growable array kept for the
// whole run (never shrunk).
extern intercept_t *intercepts;
extern intercept_t *intercept_p;  // next free entry
extern int32_t num_intercepts;    // capacity in entries

// ---- Geometry ----
// The subsector of a point and the angle routines: p_geom.h, included
// above; directed lines (divline_t, P_PointOnDivlineSide,
// P_InterceptVector) and P_AproxDistance: p_divline.h.

// 0 front, 1 back; a point on the line counts as its back.
int32_t P_PointOnLineSide(fixed_t x, fixed_t y, const line_t *line);
// 0 or 1 when the box (BOXTOP ...) lies wholly on one side, -1 when the
// line crosses it.
int32_t P_BoxOnLineSide(const fixed_t *box, const line_t *line);
void P_MakeDivline(const line_t *line, divline_t *dl);

// Sets the four opening globals for a two-sided line; a line without a
// second side sets openrange to 0 and leaves the other three as they were.
void P_CalcLineOpening(const line_t *line);

// ---- Linking ----

// Unlinks from the sector thing list and the blockmap cell list.
void P_UnsetThingPosition(mobj_t *thing);
// Links into the sector under (x, y) and its blockmap cell, as the flags
// allow; sets the subsector. An object outside the blockmap is in no cell.
void P_SetThingPosition(mobj_t *thing);

// ---- Blockmap ----

// Index into blockmap and blocklinks of cell (cx, cy), or -1 when the
// cell lies outside the blockmap.
int32_t P_BlockCellIndex(int32_t cx, int32_t cy);

// Gives every line of the cell not yet stamped with validcount to the
// callback (stamping it); 0 when a callback stopped, else 1. Cells outside
// the blockmap are empty.
int32_t P_BlockLinesIterator(int32_t cx, int32_t cy, line_iter_t func);
// Gives every object linked in the cell to the callback; with
// compat_blockmap_fix (outside demos and network games) also the objects of
// the eight neighbours whose box reaches into this cell.
int32_t P_BlockThingsIterator(int32_t cx, int32_t cy, thing_iter_t func);

// ---- Path traversal ----

int32_t PIT_AddLineIntercepts(line_t *line);
int32_t PIT_AddThingIntercepts(mobj_t *thing);
// The line adder of the old-version sight check: a one-sided line crossed
// by the trace stops the gathering.
int32_t PIT_CompatAddLineIntercepts(line_t *line);

// Gathers the crossings of the trace (x1, y1) - (x2, y2) through at most
// 64 blockmap cells and hands them to the callback nearest first, up to
// the end point. 0 when the gathering or the callback stopped, else 1.
int32_t P_PathTraverse(fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2,
                       int32_t flags, traverser_t trav);
// P_PathTraverse with other adders (the old-version sight check gathers
// lines with PIT_CompatAddLineIntercepts).
int32_t P_PathTraverseWith(fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2, int32_t flags,
                           line_iter_t line_adder, thing_iter_t thing_adder,
                           traverser_t trav);
// Hands the gathered intercepts to func nearest first, up to maxfrac;
// ties go in gathering order. 0 when func stopped, else 1.
int32_t P_TraverseIntercepts(traverser_t func, fixed_t maxfrac);
