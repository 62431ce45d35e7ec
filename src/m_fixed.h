// Fixed-point numbers: 16.16 signed values for coordinates, heights, speeds
// and scales. Every result is bit-exact on every machine, because demos and
// network games replay the same arithmetic on each node.
#pragma once

#include <cstdint>

using fixed_t = int32_t;

constexpr int FRACBITS = 16;
constexpr fixed_t FRACUNIT = 1 << FRACBITS;

// The 64-bit product shifted right arithmetically by 16 and cut to 32 bits,
// so it rounds towards minus infinity: FixedMul(32768, -3) is -2.
inline fixed_t FixedMul(fixed_t a, fixed_t b)
{
    return static_cast<fixed_t>((static_cast<int64_t>(a) * b) >> FRACBITS);
}

// a / b in 16.16. When |a| >> 14 is not below |b| (b zero included) the
// quotient is not computed and the result saturates: INT32_MAX when a and b
// have the same sign, INT32_MIN when they differ. |INT32_MIN| stays
// negative, so FixedDiv(1 << 30, FRACUNIT) saturates although the exact
// quotient would fit.
fixed_t FixedDiv(fixed_t a, fixed_t b);
