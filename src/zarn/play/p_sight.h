// Line of sight between two map objects: the level's REJECT table answers
// first; otherwise a walk of the BSP tree along the straight line between
// them narrows a vertical window at every two-sided line it crosses. The
// emulated 1.2 executable traces through the blockmap instead.
// Depends on: the level's BSP tree, reject table and sectors, geometry and
// path traversal (p_maputl), fixed point, the emulated game version.
#pragma once

#include <cstdint>

struct mobj_t;

// [0]: checks answered by REJECT, [1]: checks that went on to a trace.
extern int32_t sightcounts[2];

// 1 when the target may be seen from the looker's eyes (three quarters of
// its height up), else 0.
int32_t P_CheckSight(mobj_t *looker, mobj_t *target);

// The trace of the current check crosses the subtree of node or leaf
// number bspnum (bit 31: a subsector) unblocked.
int32_t P_CrossBSPNode(int32_t bspnum);
// The trace crosses the lines of subsector num unblocked. A number outside
// the level is fatal.
int32_t P_CrossSubsector(int32_t num);
