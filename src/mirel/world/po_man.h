// Polyobjects: closed sets of wall segments that move and rotate as one
// body (sliding and swinging doors, turning walls). The level set-up builds
// them from their start spots, start lines or explicit lines and anchors,
// moves them into place and hangs them on the polyobject block links that
// every block map walker reads; the movers and the save loader move and
// turn them through PO_MovePolyobj and PO_RotatePolyobj. A move that runs
// into a solid thing is undone and the thing is pushed away (and, by a
// crushing polyobject, hurt).
// Depends on: the world types, the block map, the map objects (position
// check, damage), the view geometry (subsector of a point).
#pragma once

#include <cstdint>

#include "m_fixed.h"
#include "p_world.h"
#include "tables.h"

// Map thing types of the polyobject markers.
constexpr int PO_ANCHOR_TYPE = 3000;
constexpr int PO_SPAWN_TYPE = 3001;
constexpr int PO_SPAWNCRUSH_TYPE = 3002;

// Line specials that mark polyobject walls at level load.
constexpr int PO_LINE_START = 1;
constexpr int PO_LINE_EXPLICIT = 5;

// Most walls of an explicit polyobject, and the order numbers it may use.
constexpr int PO_MAXPOLYSEGS = 64;

// Builds every polyobject of the level from the things of lump (level
// set-up, after the things are spawned) and hangs them on the block
// links.
void PO_Init(int32_t lump);

// Moves polyobject number by (dx, dy); false when a thing blocked it (then
// nothing moved). With interpolate, the renderer draws the move spread over
// the tic when the frame rate is uncapped.
bool PO_MovePolyobj(int32_t number, fixed_t dx, fixed_t dy, bool interpolate);
// Turns polyobject number by delta about its start spot; false when
// blocked. A half turn is never drawn spread over the tic.
bool PO_RotatePolyobj(int32_t number, angle_t delta, bool interpolate);

// The first polyobject (in index order) with that number, or null.
polyobj_t *PO_FindByNumber(int32_t number);
// The mirror number of polyobject number: the second argument of the line
// of its first wall; 0 when there is no such polyobject.
int32_t PO_MirrorOf(int32_t number);
