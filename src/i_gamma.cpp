// The 41 gamma curves, computed once from their correction factors.
// Depends on: nothing.

#include "i_gamma.h"

#include <cmath>

// Three straight runs that meet at the joins: 0.50 at level 0, 1.0 at 10, 3.0 at 30.
double I_GammaLevelValue(int level)
{
    if (level < 10)
    {
        return 0.50 + 0.05 * level;
    }
    if (level <= 30)
    {
        return 1.0 + 0.1 * (level - 10);
    }
    return 3.0 + 0.2 * (level - 30);
}

static std::array<std::array<uint8_t, 256>, GAMMA_LEVELS> MakeGammaTable()
{
    std::array<std::array<uint8_t, 256>, GAMMA_LEVELS> table{};
    for (int level = 0; level < GAMMA_LEVELS; ++level)
    {
        // The inverse makes factors above 1 brighten: level 20 gives exponent 0.5, so value 64
        // becomes 128.
        const double exponent = 1.0 / I_GammaLevelValue(level);
        for (int value = 0; value < 256; ++value)
        {
            const double corrected = 255.0 * std::pow(value / 255.0, exponent) + 0.5;
            table[level][value] = static_cast<uint8_t>(corrected > 255.0 ? 255.0 : corrected);
        }
    }
    return table;
}

// Filled during static initialisation, so other files' static initialisers must not read it.
const std::array<std::array<uint8_t, 256>, GAMMA_LEVELS> gammatable = MakeGammaTable();
