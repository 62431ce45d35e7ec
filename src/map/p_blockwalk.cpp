// Walking the blockmap cells a line crosses: the set-up of the steps and
// intercepts along each axis, and the start of a trace.
// Depends on: fixed-point arithmetic, directed lines.

#include "p_blockwalk.h"

// The step along one axis: the cell step, the first partial cell and the
// other axis's change per cell. A line that stays in one column or row
// gets a step so large that the other axis never catches up.
static void AxisStep(int32_t t1, int32_t t2, fixed_t a1, fixed_t a2, fixed_t b1, fixed_t b2,
                     int32_t *mapstep, fixed_t *partial, fixed_t *step)
{
    if (t2 > t1)
    {
        *mapstep = 1;
        *partial = FRACUNIT - ((a1 >> MAPBTOFRAC) & (FRACUNIT - 1));
        *step = FixedDiv(WrapSub(b2, b1), WrapAbs(WrapSub(a2, a1)));
    }
    else if (t2 < t1)
    {
        *mapstep = -1;
        *partial = (a1 >> MAPBTOFRAC) & (FRACUNIT - 1);
        *step = FixedDiv(WrapSub(b2, b1), WrapAbs(WrapSub(a2, a1)));
    }
    else
    {
        *mapstep = 0;
        *partial = FRACUNIT;
        *step = 256 * FRACUNIT;
    }
}

void P_StartBlockWalk(blockwalk_t *walk, fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2)
{
    walk->xt1 = x1 >> MAPBLOCKSHIFT;
    walk->yt1 = y1 >> MAPBLOCKSHIFT;
    walk->xt2 = x2 >> MAPBLOCKSHIFT;
    walk->yt2 = y2 >> MAPBLOCKSHIFT;

    fixed_t partial;
    AxisStep(walk->xt1, walk->xt2, x1, x2, y1, y2, &walk->mapxstep, &partial, &walk->ystep);
    walk->yintercept = WrapAdd(y1 >> MAPBTOFRAC, FixedMul(partial, walk->ystep));
    AxisStep(walk->yt1, walk->yt2, y1, y2, x1, x2, &walk->mapystep, &partial, &walk->xstep);
    walk->xintercept = WrapAdd(x1 >> MAPBTOFRAC, FixedMul(partial, walk->xstep));
}

void P_StartBlockTrace(blockwalk_t *walk, divline_t *trace, fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2,
                       fixed_t orgx, fixed_t orgy)
{
    if ((WrapSub(x1, orgx) & (MAPBLOCKSIZE - 1)) == 0)
    {
        x1 = WrapAdd(x1, FRACUNIT);
    }
    if ((WrapSub(y1, orgy) & (MAPBLOCKSIZE - 1)) == 0)
    {
        y1 = WrapAdd(y1, FRACUNIT);
    }
    trace->x = x1;
    trace->y = y1;
    trace->dx = WrapSub(x2, x1);
    trace->dy = WrapSub(y2, y1);
    P_StartBlockWalk(walk, WrapSub(x1, orgx), WrapSub(y1, orgy), WrapSub(x2, orgx), WrapSub(y2, orgy));
}
