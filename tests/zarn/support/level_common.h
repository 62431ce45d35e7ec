// Pieces shared by the levels that tests build in memory (HandLevel,
// GridLevel, SpecialLevel): the derived fields of a line, the blockmap of a
// set of lines, and the end of a level.
#pragma once

#include <cstdint>
#include <vector>

#include "p_world.h"

// Sets the line's dx, dy, bounding box and slope type from its vertexes.
void SetLineGeometry(line_t *ld);

// A blockmap lump for the lines: origin (org_x, org_y) in whole units,
// width x height cells of 128 units, one offset per cell, then each cell's
// list of the lines whose bounding box touches it (after a 0 when
// leading_zero is set, as classic blockmaps have), ended by -1.
std::vector<int32_t> BuildBlockmapLump(const std::vector<line_t> &lines, int32_t org_x,
                                       int32_t org_y, int32_t width, int32_t height,
                                       bool leading_zero = false);

// Points the blockmap globals at the lump and at links, which is sized to
// one empty list per cell here. Both stay owned by the caller.
void InstallBlockmap(std::vector<int32_t> &lump, std::vector<mobj_t *> &links);

// Gives each of the sectors its lines (those with it on either side), in
// line order, as a slice of storage, which is sized exactly here so that a
// read past the last sector's lines leaves the allocation.
void BuildSectorLineLists(sector_t *sectors, int32_t numsectors, line_t *lines, int32_t numlines,
                          std::vector<line_t *> &storage);

// Ends a test level: frees the level's zone memory, empties the thinker and
// mover lists and clears every level global a test level sets (geometry,
// BSP, reject table, blockmap).
void EndTestLevel();
