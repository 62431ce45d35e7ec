// The parts of a Mirel level that a node builder derives from its lines:
// the BSP tree (nodes, subsectors, segs) in the classic layout, DeePBSP and
// the two Vornix streams; then the grouping of lines by sector with each
// sector's box, sound origin and block box, the slime-trail fix of the
// drawn vertex positions and each seg's length and drawing angle. Each
// step runs inside the level set-up, which owns their order; every table
// is a zone block with the level tag.
// Every index read from these lumps is checked before it is used: a
// malformed map stops with a fatal error that names the lump and its map.
// Depends on: the checked map-lump tables and the shared extended-node
// reader, zone memory, the level's tables (p_setup), the view geometry
// (r_geom), the blockmap's origin and size (p_blockmap).
#pragma once

#include <cstdint>

// Node readers of the classic layout, in this order.
void P_LoadSubsectors(int32_t lump);
void P_LoadNodes(int32_t lump);
void P_LoadSegs(int32_t lump);
// The same for DeePBSP (32-bit indexes).
void P_LoadSubsectors_DeePBSP(int32_t lump);
void P_LoadNodes_DeePBSP(int32_t lump);
void P_LoadSegs_DeePBSP(int32_t lump);
// The whole BSP from one Vornix stream in the NODES lump, with its extra
// vertexes; compressed for "ZNOD".
void P_LoadNodes_Vornix(int32_t lump, bool compressed);

// Sector line references counted by the last line grouping (0 before the
// first level); the reject padding uses it.
extern int32_t totallines;

// Subsector sectors, per-sector line lists, boxes, sound origins and block
// boxes (after the blockmap exists).
void P_GroupLines();
// Moves the drawn positions of vertexes onto the diagonal lines their segs
// lie on.
void P_RemoveSlimeTrails();
// Every seg's half length and drawing angle.
void P_SegLengths();
