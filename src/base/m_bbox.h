// Bounding boxes of both simulations: four fixed_t (or block-cell numbers)
// indexed top, bottom, left, right, and the two steps that build one from
// points.
// Depends on: fixed point.
#pragma once

#include <cstdint>

#include "m_fixed.h"

enum
{
    BOXTOP = 0,
    BOXBOTTOM = 1,
    BOXLEFT = 2,
    BOXRIGHT = 3,
};

// An empty box: any point added becomes both its minimum and maximum.
inline void M_ClearBox(fixed_t *box)
{
    box[BOXTOP] = box[BOXRIGHT] = INT32_MIN;
    box[BOXBOTTOM] = box[BOXLEFT] = INT32_MAX;
}

// Grows a box by a point; a coordinate that lowers the minimum is never
// tested against the maximum, so the first point of a cleared box sets
// only the minimums (the classic sector boxes depend on it).
inline void M_AddToBox(fixed_t *box, fixed_t x, fixed_t y)
{
    if (x < box[BOXLEFT])
    {
        box[BOXLEFT] = x;
    }
    else if (x > box[BOXRIGHT])
    {
        box[BOXRIGHT] = x;
    }
    if (y < box[BOXBOTTOM])
    {
        box[BOXBOTTOM] = y;
    }
    else if (y > box[BOXTOP])
    {
        box[BOXTOP] = y;
    }
}
