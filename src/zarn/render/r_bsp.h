// BSP walk of the renderer: visits the level's subsectors front to back
// from the eye, skips subtrees hidden behind solid columns, interpolates
// sector heights between tics and hands every visible wall segment to the
// wall code as a column range.
// Depends on: the view values (r_main), the wall code (r_segs), the light
// tables, the level's nodes, subsectors and segs.
#pragma once

#include <cstdint>

#include "i_video.h"
#include "p_world.h"

struct visplane_t;

// One byte per column of the frame: 1 once nothing more can be seen there.
extern uint8_t solidcol[MAXWIDTH];

// The walk's current subsector sector, seg and the seg's other sector,
// line and side.
extern sector_t *frontsector;
extern sector_t *backsector;
extern seg_t *curline;
extern line_t *linedef;
extern side_t *sidedef;

// Floor and ceiling planes of the current subsector, null when not marked.
extern visplane_t *floorplane;
extern visplane_t *ceilingplane;

// Line classification bits kept in line_t::r_flags.
constexpr int32_t RL_EMPTY = 8;    // nothing to draw, does not occlude
constexpr int32_t RL_CLOSED = 16;  // occludes like a one-sided wall

// Walks the subtree of node bspnum; a negative number is a subsector
// (bit 31 set), -1 standing for subsector 0.
void R_RenderBSPNode(int bspnum);

// Sets the sector's interp_floor_height and interp_ceiling_height for this
// frame: between the last two tics while a mover acts on it and the frame
// rate is uncapped, else its current heights.
void R_InterpolateSectorHeights(sector_t *sector);
// The floor height R_InterpolateSectorHeights would set, without setting it
// (safe on the drawing threads).
fixed_t R_InterpolatedFloorHeight(const sector_t *sector);
