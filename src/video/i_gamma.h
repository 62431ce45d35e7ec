// Gamma curves of the colour set-up: 41 curves of 256 entries that map a
// channel value to its gamma-corrected value, selected by vid_gamma. Curve
// 10 is the identity (correction off); curves 0..9 darken with exponents
// 0.50 .. 0.95, curves 11..30 brighten with 1.1 .. 3.0 in steps of 0.1 and
// curves 31..40 with 3.2 .. 5.0 in steps of 0.2, matching the levels the
// menus name.
// Depends on: nothing.
#pragma once

#include <array>
#include <cstdint>

constexpr int GAMMA_LEVELS = 41;

// The curve of a level (clamped to 0..40): curve[value] is
// round(255 * (value / 255) ^ (1 / g)) for the level's correction g. Any
// thread may ask; the reference stays valid for the program's life.
const std::array<uint8_t, 256> &I_GammaCurve(int level);

// The correction factor g of a level 0..40.
double I_GammaLevelValue(int level);

// The texts of each level: the player message the gamma keys post and the
// short form the options pages show.
struct gamma_level_t
{
    const char *message;
    const char *short_form;
};
extern const gamma_level_t gammalvls[GAMMA_LEVELS];
