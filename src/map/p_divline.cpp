// Directed lines (see p_divline.h).
// Depends on: fixed-point arithmetic.

#include "p_divline.h"

// Sides of 300 and 400 give 700 - 150 = 550, where the true length is 500.
fixed_t P_AproxDistance(fixed_t dx, fixed_t dy)
{
    dx = WrapAbs(dx);
    dy = WrapAbs(dy);
    const fixed_t shorter = dx < dy ? dx : dy;
    return WrapSub(WrapAdd(dx, dy), shorter >> 1);
}

int P_PointOnDivlineSide(fixed_t x, fixed_t y, const divline_t *line)
{
    if (line->dx == 0)
    {
        return x <= line->x ? line->dy > 0 : line->dy < 0;
    }
    if (line->dy == 0)
    {
        return y <= line->y ? line->dx < 0 : line->dx > 0;
    }
    const fixed_t px = WrapSub(x, line->x);
    const fixed_t py = WrapSub(y, line->y);
    // The xor is negative when an odd number of the four factors are, so the two products compared
    // below would differ in sign (zero counting as positive). A negative dy * px is then the
    // smaller one, which means back.
    if ((line->dy ^ line->dx ^ px ^ py) < 0)
    {
        return (line->dy ^ px) < 0;
    }
    const fixed_t left = FixedMul(line->dy >> 8, px >> 8);
    const fixed_t right = FixedMul(py >> 8, line->dx >> 8);
    return right >= left;
}

fixed_t P_InterceptVector(const divline_t *v2, const divline_t *v1)
{
    // Both den and num lose 8 bits to the pre-shift, so that scale cancels in the division.
    const fixed_t den = WrapSub(FixedMul(v1->dy >> 8, v2->dx), FixedMul(v1->dx >> 8, v2->dy));
    if (den == 0)
    {
        return 0;
    }
    const fixed_t num =
        WrapAdd(FixedMul(WrapSub(v1->x, v2->x) >> 8, v1->dy), FixedMul(WrapSub(v2->y, v1->y) >> 8, v1->dx));
    return FixedDiv(num, den);
}
