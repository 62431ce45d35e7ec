// The block map and the reject table of a Mirel level. The block map is a
// grid of 128-unit cells, each with the list of the lines that cross it
// (collision, hitscans, sight and the thing links walk it); the reject
// table has one bit per pair of sectors that can never see each other.
// Both come from the map lumps; a block map that is missing, of an
// unusable size, malformed, or refused with "-blockmap" is built from the
// lines instead, and a short reject table is padded.
// Depends on: the checked map-lump tables, zone memory, the command line,
// the level's tables (p_setup).
#pragma once

#include <cstdint>

#include "m_fixed.h"

struct mobj_t;

// The lump's words widened to int32: 4 header words, one list offset per
// cell, then the lists (each ending with -1). blockmap = blockmaplump + 4.
extern int32_t *blockmaplump;
extern int32_t *blockmap;
extern fixed_t bmaporgx;
extern fixed_t bmaporgy;
extern int32_t bmapwidth;   // cells of 128 units
extern int32_t bmapheight;
// Heads of the per-cell thing chains, bmapwidth x bmapheight, null at
// set-up.
extern mobj_t **blocklinks;

// One bit per sector pair: bit s1 x numsectors + s2 set means that s2 can
// never be seen from s1.
extern uint8_t *rejectmatrix;

// Loads and widens the BLOCKMAP lump unless "-blockmap" is given, the lump
// lies beyond the directory or its size is below 8 or above 131071 bytes.
// True when one was loaded.
bool P_LoadBlockMap(int32_t lump);
// Once the lines are in: a loaded block map whose offsets, lists or line
// numbers do not hold together is dropped with a warning. True when the
// loaded one stays.
bool P_CheckBlockMap();
// Builds the block map from the vertexes and lines.
void P_CreateBlockMap();

// Loads REJECT, padding a short one; a REJECT lump beyond the directory is
// fatal.
void P_LoadReject(int32_t lump);
