// The stepping rules of the options pages that both engines share: a value
// row moves one step down (direction 0), up (any other direction) or stays
// (-1), then wraps or clamps to its range; float rows step by their own
// step and are snapped to thousandths.
// Depends on: nothing.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// The candidate of a step; values from elsewhere never overflow on it.
inline int M_StepCandidate(int value, int direction)
{
    if (direction == -1)
    {
        return value;
    }
    const int64_t next = static_cast<int64_t>(value) + (direction == 0 ? -1 : 1);
    return static_cast<int>(std::clamp<int64_t>(next, INT32_MIN, INT32_MAX));
}

// Below low gives high, above high gives low.
inline int M_StepWrap(int value, int direction, int low, int high)
{
    const int v = M_StepCandidate(value, direction);
    return v < low ? high : v > high ? low : v;
}

inline int M_StepClamp(int value, int direction, int low, int high)
{
    return std::clamp(M_StepCandidate(value, direction), low, high);
}

// +step, -step or nothing; limited to low..high (a value that is not a
// number becomes low), else snapped to the nearest thousandth.
inline float M_StepFloat(float value, int direction, float step, float low, float high)
{
    const float sum = value + (direction == -1 ? 0.0f : direction == 0 ? -step : step);
    if (!(sum >= low))
    {
        return low;
    }
    if (sum > high)
    {
        return high;
    }
    return std::round(sum * 1000.0f) / 1000.0f;
}
