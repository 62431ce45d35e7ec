// Fixed-point numbers: 16.16 signed values for coordinates, heights, speeds
// and scales, and the 32-bit wrapping arithmetic that both simulations use.
// Every result is bit-exact on every machine, because demos and network
// games replay the same arithmetic on each node.
#pragma once

#include <cstdint>

using fixed_t = int32_t;

constexpr int FRACBITS = 16;
constexpr fixed_t FRACUNIT = 1 << FRACBITS;

// ---- Wrapping arithmetic ----
// The classic simulations rely on 32-bit two's-complement wrap-around;
// these do it without signed overflow.

inline int32_t WrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t WrapSub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

inline int32_t WrapMul(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// --v for counters that a save or a patch file may set to any value:
// INT32_MIN wraps to INT32_MAX.
inline int32_t WrapDecrement(int32_t &v)
{
    v = WrapSub(v, 1);
    return v;
}

// |a|, with |INT32_MIN| staying INT32_MIN as on the classic machines.
inline int32_t WrapAbs(int32_t a)
{
    return a < 0 ? WrapSub(0, a) : a;
}

// A double converted to int32 as the x86 instruction does: out of range
// (or not a number) gives INT32_MIN rather than undefined behaviour.
inline int32_t TruncToInt32(double value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0))
    {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

// A whole-unit map coordinate as 16.16.
inline fixed_t IntToFixed(int32_t units)
{
    return static_cast<fixed_t>(static_cast<uint32_t>(units) << FRACBITS);
}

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

// ---- Remainder stepping ----
// A value stepped across `span` columns by a whole step plus a remainder
// rem (|rem| < span): an error term starts at 0 and each step adds rem;
// at span or more it gives one span back and the value one unit more, at
// -span or less the reverse. RemainderSteps gives, after `steps` steps,
// the units added to the value and the error left, at once.
struct remsteps_t
{
    int64_t carry;
    int64_t err;
};

constexpr remsteps_t RemainderSteps(int64_t rem, int64_t span, int64_t steps)
{
    // The error keeps the sign of rem and stays below span in size, so it
    // is the truncated remainder of the whole sum, and the carries its
    // truncated quotient.
    const int64_t total = rem * steps;
    return {total / span, total % span};
}
