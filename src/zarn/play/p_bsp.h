// The parts of a level that a node builder derives from its lines: the BSP
// tree (nodes, subsectors, segs) in the classic, DeePBSP and the two VORNIX
// formats, the blockmap (loaded or built from the lines) and the reject
// table; then the grouping of lines into sectors, the slime-trail fix of the
// drawn vertex positions and the per-seg drawing values. Each step runs
// inside the level setup, which owns their order; every table made here is
// a zone block with the level tag.
// Every index read from these lumps is checked before it is used: a
// malformed level ends with a fatal error that names the lump and the map.
// Depends on: the lump directory, zone memory, the shared extended-node
// reader, the level tables of the level loader, the plane geometry (p_geom)
// and the renderer's contrast settings (p_render).
#pragma once

#include <cstddef>
#include <cstdint>

#include "m_fixed.h"
#include "p_world.h"

// ---- Blockmap ----

// The blockmap lump widened to int32: 4 header words, one list offset per
// cell, then the lists (a 0, line numbers, -1). blockmap = blockmaplump + 4.
extern int32_t *blockmaplump;
extern int32_t *blockmap;
extern fixed_t bmaporgx;
extern fixed_t bmaporgy;
extern int32_t bmapwidth;   // cells of 128 units
extern int32_t bmapheight;
// Heads of the per-cell object lists, bmapwidth x bmapheight, zeroed.
extern mobj_t **blocklinks;
// The cell counts the arrays above were allocated with. The play code's
// emulation of a classic overflow may write other values into bmapwidth
// and bmapheight; lookups keep within these.
extern int32_t blockmap_alloc_width;
extern int32_t blockmap_alloc_height;

// ---- Reject ----

// One bit per sector pair (s1 x numsectors + s2, lowest bit first); a set
// bit means s2 can never be seen from s1.
extern uint8_t *rejectmatrix;

// Entries of the shared line-pointer array built by P_GroupLines.
extern int32_t totallines;

// ---- Steps of the level setup ----

// First pass: loads and widens the BLOCKMAP lump unless "-blockmap" is
// given or its size is unusable. Returns true when it loaded one.
bool P_LoadBlockMap(int32_t lump);
// Second pass for a loaded blockmap, once the lines are in: every line
// number in it must name a line.
void P_CheckBlockMapLines();
// Builds the blockmap from the vertexes and lines.
void P_CreateBlockMap();

// Node readers of the classic format, in this order.
void P_LoadSubsectors(int32_t lump);
void P_LoadNodes(int32_t lump);
void P_LoadSegs(int32_t lump);
// The same for DeePBSP (32-bit indexes).
void P_LoadSubsectors_DeePBSP(int32_t lump);
void P_LoadNodes_DeePBSP(int32_t lump);
void P_LoadSegs_DeePBSP(int32_t lump);
// One VORNIX stream from the NODES lump: extra vertexes, subsectors, segs
// and nodes; compressed is true for "ZNOD".
void P_LoadNodes_VORNIX(int32_t lump, bool compressed);

// Subsector sectors, per-sector line lists, bounding boxes, sound origins
// and blockmap boxes.
void P_GroupLines();
// Loads REJECT, padding a short one.
void P_LoadReject(int32_t lump);
// Moves the drawn positions of seg vertexes onto their lines.
void P_RemoveSlimeTrails();
// Every seg's length, render angle and fake contrast; with contrast_only
// only the fake contrast, from the stored render angle.
void P_SegLengths(bool contrast_only);

// ---- Helpers shared with the level setup ----

// "NAME of MAP, lump N in FILE" for messages about a lump of the map
// being loaded (W_MapLumpLabel with its marker name).
const char *P_MapLumpLabel(int32_t lump);

