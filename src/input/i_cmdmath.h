// The arithmetic both engines' tic-command builders share: rounding a
// turn or look with its carried remainder to a whole step, the low bits
// that the narrow command fields keep, and the double-click detector of
// the use action.
// Depends on: nothing.
#pragma once

#include <cmath>
#include <cstdint>

// Nearest whole number, halves away from zero; values past the int range
// are held at its ends, so wild input never becomes undefined.
inline int I_RoundToInt(double x)
{
    if (!(x > -2147483648.0))
    {
        return INT32_MIN;
    }
    if (!(x < 2147483647.0))
    {
        return INT32_MAX;
    }
    return static_cast<int>(std::lround(x));
}

// The 16-bit and 8-bit command fields take the low bits of a value, as the
// classic records did.
inline int16_t I_Low16(int64_t v)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(v)));
}

inline int8_t I_Low8(int64_t v)
{
    return static_cast<int8_t>(static_cast<uint8_t>(static_cast<uint64_t>(v)));
}

inline int I_ClampInt64(int64_t v, int64_t low, int64_t high)
{
    return static_cast<int>(v < low ? low : v > high ? high : v);
}

// One tic of a double-click detector: state is whether the button is held
// now; the other three are the detector's memory. True on the second press
// of two that come within 20 tics of each other (counted in steps of
// ticdup); the pair is then forgotten.
inline bool I_DoubleClick(int state, int &clickstate, int &clicktime, int &clicks, int ticdup)
{
    bool use = false;
    if (state != clickstate && clicktime > 1)
    {
        clickstate = state;
        if (clickstate)
        {
            ++clicks;
        }
        if (clicks == 2)
        {
            use = true;
            clicks = 0;
        }
        else
        {
            clicktime = 0;
        }
    }
    else
    {
        clicktime += ticdup;
        if (clicktime > 20)
        {
            clicks = 0;
            clickstate = 0;
        }
    }
    return use;
}
