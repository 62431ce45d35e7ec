// Directed lines of both simulations: a point and a direction, the side
// of one a point lies on, where two of them cross, and the quick distance
// estimate the movement code uses. The arithmetic (the 8-bit pre-shifts,
// the wrapping sums) is the one recordings and peers depend on.
// Depends on: fixed-point arithmetic.
#pragma once

#include "m_fixed.h"

struct divline_t
{
    fixed_t x;
    fixed_t y;
    fixed_t dx;
    fixed_t dy;
};

// |dx| + |dy| - min(|dx|, |dy|) / 2.
fixed_t P_AproxDistance(fixed_t dx, fixed_t dy);

// 0 front, 1 back of a divline; products of different signs are decided
// by the signs alone.
int P_PointOnDivlineSide(fixed_t x, fixed_t y, const divline_t *line);

// Fraction along v2 at which it crosses v1 (0 for parallel lines),
// saturated by FixedDiv when the quotient does not fit.
fixed_t P_InterceptVector(const divline_t *v2, const divline_t *v1);
