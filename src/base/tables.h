// Binary angles and the fixed-point trigonometric tables. Trigonometry in
// the simulation and the renderers is table lookup only, never floating
// point, so that every machine computes the same angles.
#pragma once

#include <cstdint>

#include "m_fixed.h"

// A full turn is 2^32 and wraps.
using angle_t = uint32_t;

constexpr angle_t ANG45 = 0x20000000;
constexpr angle_t ANG90 = 0x40000000;
constexpr angle_t ANG180 = 0x80000000;
constexpr angle_t ANG270 = 0xc0000000;
constexpr angle_t ANG_MAX = 0xffffffff;

// Fine angles: 8192 steps a turn, an angle_t shifted right by 19.
constexpr int FINEANGLES = 8192;
constexpr int FINEMASK = FINEANGLES - 1;
constexpr int ANGLETOFINESHIFT = 19;

// Sine of fine angle i is finesine[i]; the table runs a quarter turn past
// the full turn so that finecosine, which points 2048 entries into it, can
// be indexed with any fine angle.
constexpr int FINESINE_COUNT = FINEANGLES + FINEANGLES / 4;
extern const fixed_t finesine[FINESINE_COUNT];
extern const fixed_t *const finecosine;

// Tangent from -90 to +90 degrees: indexed by (angle + ANG90) >> 19.
extern const fixed_t finetangent[FINEANGLES / 2];

// Slopes 0..1 in 2048 steps to the binary angle 0..ANG45; entry SLOPERANGE
// is exactly ANG45.
constexpr int SLOPERANGE = 2048;
constexpr int SLOPEBITS = 11;
constexpr int DBITS = FRACBITS - SLOPEBITS;
extern const angle_t tantoangle[SLOPERANGE + 1];

// The tantoangle index of the slope num / den (both taken as unsigned, num
// not above den in the callers): SLOPERANGE when den is below 512, else
// (num * 8) / (den >> 8) capped at SLOPERANGE, all in unsigned 32 bits.
inline int SlopeDiv(unsigned int num, unsigned int den)
{
    if (den < 512)
    {
        return SLOPERANGE;
    }
    const unsigned int ans = (num << 3) / (den >> 8);
    return ans <= SLOPERANGE ? static_cast<int>(ans) : SLOPERANGE;
}
