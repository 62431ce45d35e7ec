// View geometry that the simulation uses as much as the renderer: the
// angle from the view point to a point, in an overflow-safe and in the
// classic form, and the BSP leaf that contains a point.
// The angle routines measure from (viewx, viewy): the renderer sets that
// origin to the eye every frame, and play code that needs an angle from
// another origin stores it there first.
// Depends on: fixed point, the angle tables, the level's nodes and
// subsectors.
#pragma once

#include "m_fixed.h"
#include "p_world.h"
#include "tables.h"

extern fixed_t viewx;
extern fixed_t viewy;

// Angle from (viewx, viewy) to (x, y), safe for any two points: a vector
// whose components do not fit 32 bits is halved first.
angle_t R_PointToAngleBrisko(fixed_t x, fixed_t y);
// The same with the classic 32-bit differences and slope, which wrap for
// far points.
angle_t R_PointToAngleSlope(fixed_t x, fixed_t y);

// The BSP leaf that contains the point; subsector 0 when the level has no
// nodes or the walk ends at a missing child.
subsector_t *R_PointInSubsector(fixed_t x, fixed_t y);
