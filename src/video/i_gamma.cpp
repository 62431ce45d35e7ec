// The 41 gamma curves, each computed once, when first used, from its
// correction factor.
// Depends on: nothing.

#include "i_gamma.h"

#include <algorithm>
#include <cmath>
#include <mutex>

// Three straight pieces: level 0 gives 0.50, level 10 gives 1.0, level 30 gives 3.0 and level 40
// gives 5.0. The level is not clamped here; I_GammaCurve does that before calling.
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

// A curve costs 256 calls of pow, and a start needs only the one in use:
// each is made when it is first asked for.
const std::array<uint8_t, 256> &I_GammaCurve(int level)
{
    // Static storage keeps returned references valid, and one flag per level lets different curves
    // be made independently.
    static std::array<std::array<uint8_t, 256>, GAMMA_LEVELS> curves;
    static std::once_flag made[GAMMA_LEVELS];
    // Must come before the indexing below: -3 becomes 0 and 50 becomes 40.
    level = std::clamp(level, 0, GAMMA_LEVELS - 1);
    std::array<uint8_t, 256> &curve = curves[static_cast<size_t>(level)];
    // Threads asking for the same level wait here until its curve is complete, so none reads a
    // half-filled one.
    std::call_once(made[level], [&curve, level] {
        const double exponent = 1.0 / I_GammaLevelValue(level);
        for (int value = 0; value < 256; ++value)
        {
            // The cast truncates, so adding 0.5 rounds to nearest. At level 20 the exponent is
            // 0.5, and value 64 gives about 127.75 + 0.5, stored as 128. Values 0 and 255 map to
            // themselves at every level; for 255 the sum is 255.5, which the limit brings back to
            // 255.
            const double corrected = 255.0 * std::pow(value / 255.0, exponent) + 0.5;
            curve[static_cast<size_t>(value)] = static_cast<uint8_t>(corrected > 255.0 ? 255.0 : corrected);
        }
    });
    return curve;
}

// Indexed by level. The texts are written out by hand, so a change to the steps in
// I_GammaLevelValue needs the same change here; row 31, for example, must read 3.2.
const gamma_level_t gammalvls[GAMMA_LEVELS] = {
    {"GAMMA CORRECTION LEVEL 0.50", "0.50"}, {"GAMMA CORRECTION LEVEL 0.55", "0.55"},
    {"GAMMA CORRECTION LEVEL 0.60", "0.60"}, {"GAMMA CORRECTION LEVEL 0.65", "0.65"},
    {"GAMMA CORRECTION LEVEL 0.70", "0.70"}, {"GAMMA CORRECTION LEVEL 0.75", "0.75"},
    {"GAMMA CORRECTION LEVEL 0.80", "0.80"}, {"GAMMA CORRECTION LEVEL 0.85", "0.85"},
    {"GAMMA CORRECTION LEVEL 0.90", "0.90"}, {"GAMMA CORRECTION LEVEL 0.95", "0.95"},
    {"GAMMA CORRECTION OFF", "OFF"},
    {"GAMMA CORRECTION LEVEL 1.1", "1.1"},   {"GAMMA CORRECTION LEVEL 1.2", "1.2"},
    {"GAMMA CORRECTION LEVEL 1.3", "1.3"},   {"GAMMA CORRECTION LEVEL 1.4", "1.4"},
    {"GAMMA CORRECTION LEVEL 1.5", "1.5"},   {"GAMMA CORRECTION LEVEL 1.6", "1.6"},
    {"GAMMA CORRECTION LEVEL 1.7", "1.7"},   {"GAMMA CORRECTION LEVEL 1.8", "1.8"},
    {"GAMMA CORRECTION LEVEL 1.9", "1.9"},   {"GAMMA CORRECTION LEVEL 2.0", "2.0"},
    {"GAMMA CORRECTION LEVEL 2.1", "2.1"},   {"GAMMA CORRECTION LEVEL 2.2", "2.2"},
    {"GAMMA CORRECTION LEVEL 2.3", "2.3"},   {"GAMMA CORRECTION LEVEL 2.4", "2.4"},
    {"GAMMA CORRECTION LEVEL 2.5", "2.5"},   {"GAMMA CORRECTION LEVEL 2.6", "2.6"},
    {"GAMMA CORRECTION LEVEL 2.7", "2.7"},   {"GAMMA CORRECTION LEVEL 2.8", "2.8"},
    {"GAMMA CORRECTION LEVEL 2.9", "2.9"},   {"GAMMA CORRECTION LEVEL 3.0", "3.0"},
    {"GAMMA CORRECTION LEVEL 3.2", "3.2"},   {"GAMMA CORRECTION LEVEL 3.4", "3.4"},
    {"GAMMA CORRECTION LEVEL 3.6", "3.6"},   {"GAMMA CORRECTION LEVEL 3.8", "3.8"},
    {"GAMMA CORRECTION LEVEL 4.0", "4.0"},   {"GAMMA CORRECTION LEVEL 4.2", "4.2"},
    {"GAMMA CORRECTION LEVEL 4.4", "4.4"},   {"GAMMA CORRECTION LEVEL 4.6", "4.6"},
    {"GAMMA CORRECTION LEVEL 4.8", "4.8"},   {"GAMMA CORRECTION LEVEL 5.0", "5.0"},
};
