// Plane geometry of the level that the simulation and the renderer share:
// which side of a BSP partition a point lies on, the subsector containing
// a point, the angle from an origin to a point and the angle between two
// map objects (the classic approximate distance is p_divline.h's).
// The angle routines measure from the origin (viewx, viewy): the renderer
// sets it to the eye for every frame, and the play code stores a position
// there before asking for an angle from it.
// Depends on: fixed point, directed lines, the angle tables, the level's
// nodes and subsectors.
#pragma once

#include <cstdint>

#include "m_fixed.h"
#include "p_divline.h"
#include "p_world.h"
#include "tables.h"

struct mobj_t;

// Origin of R_PointToAngleSlope and R_PointToAngleBrisko.
extern fixed_t viewx;
extern fixed_t viewy;

// 0 front (right) or 1 back (left) of a BSP partition.
int R_PointOnSide(fixed_t x, fixed_t y, const node_t *node);

// The BSP leaf that contains the point; the first subsector when the level
// has no nodes. Never fails.
subsector_t *R_PointInSubsector(fixed_t x, fixed_t y);

// Angle of the vector from (viewx, viewy) to (x, y); 0 for a zero vector.
angle_t R_PointToAngleSlope(fixed_t x, fixed_t y);
// The same for vectors whose coordinate differences do not fit 32 bits:
// such differences are halved first.
angle_t R_PointToAngleBrisko(fixed_t x, fixed_t y);

// Angle from one object's position to another's; leaves the origin at
// from's position.
angle_t P_AngleToMobj(const mobj_t *from, const mobj_t *to);

// P_AproxDistance: p_divline.h, included above.
