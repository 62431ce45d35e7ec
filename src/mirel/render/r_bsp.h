// The BSP walk of the Mirel view: the level's tree is walked front to back
// from the view point, subtrees whose box cannot be seen are skipped (or
// walked for their sprites only when their box grown by 32 units reaches
// into the view), and every wall segment of a reached subsector is clipped
// against the columns that nearer solid walls have already closed. The
// visible column runs go to the wall renderer (r_segs).
// Depends on: the world records (nodes, subsectors, segs, sectors, lines,
// polyobjects), view geometry, the planes, the sprite collection, the wall
// renderer, the frame clock.
#pragma once

#include <cstdint>

#include "p_world.h"
#include "r_main.h"

struct visplane_t;

// One byte per view column: 1 once a solid wall closed it this frame.
constexpr int SOLIDCOLS = 5136;
extern uint8_t solidcol[SOLIDCOLS];

// The segment being drawn and its surroundings, for the wall renderer.
extern seg_t *curline;
extern sector_t *frontsector;
extern sector_t *backsector;
extern line_t *linedef;
extern visplane_t *floorplane;
extern visplane_t *ceilingplane;

// Line classifications of the walk (line_t::renderflags).
constexpr int32_t RF_PORTAL = 0;
constexpr int32_t RF_SKIP = 8;
constexpr int32_t RF_SOLID = 16;

// Opens every column (start of a frame).
void R_ClearClipSegs();

// Walks from a node, or a leaf (bit 31 set, or -1 for subsector 0); draw 0
// collects sprites only. Malformed trees (children out of range, cycles)
// end the walk there instead of reading outside the tables.
void R_RenderBSPNodeRecursive(int32_t number, int draw);

// Nonzero when some part of the box (top, bottom, left, right) lies in a
// column that is still open.
int R_CheckBBox(const fixed_t *box);

// Clips one segment to the view and its line's classification.
void R_AddLine(seg_t *seg);

// Stores the open runs of columns first .. last - 1 as wall ranges; solid
// closes them.
void R_ClipWallSegment(int first, int last, int solid);

// Side (0 front, 1 back) of a point against the line through (lx, ly)
// with direction (ldx, ldy), by the rule of the point's leaf search.
int R_PointOnSide(fixed_t x, fixed_t y, fixed_t lx, fixed_t ly, fixed_t ldx, fixed_t ldy);

// The sector's drawing heights for this frame (interpolated between tics
// while a mover works on it at an uncapped frame rate).
void R_SectorDrawHeights(sector_t *sector);
