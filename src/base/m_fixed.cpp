// Fixed-point division with its saturating overflow rule.
// Depends on: nothing.

#include "m_fixed.h"

#include <climits>

// Magnitude where the most negative value keeps its value (and its sign),
// computed without signed overflow.
static int32_t Magnitude(int32_t value)
{
    return value < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value;
}

fixed_t FixedDiv(fixed_t a, fixed_t b)
{
    // b == 0 is tested on its own because |INT32_MIN| >> 14 is negative and
    // would otherwise slip past the overflow test into a division by zero.
    if (b == 0 || (Magnitude(a) >> 14) >= Magnitude(b))
    {
        return ((a ^ b) < 0) ? INT32_MIN : INT32_MAX;
    }
    return static_cast<fixed_t>((static_cast<int64_t>(a) * FRACUNIT) / b);
}
