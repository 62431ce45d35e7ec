// The sample palette.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "sample.h"

// Sixteen ramps of sixteen colours, each from light to dark. Ramp 7 is the
// green of the first player (translated to ramps 6, 4 and 2 for the other
// players), index 0 is black.
struct ramp_t
{
    int r, g, b;
};

constexpr ramp_t ramps[16] = {
    {236, 236, 236},  // 0..15 grey (index 0 is made black)
    {150, 168, 196},  // 16..31 steel
    {224, 40, 40},    // 32..47 red (fourth player)
    {232, 176, 144},  // 48..63 flesh
    {184, 120, 64},   // 64..79 brown (third player)
    {168, 168, 160},  // 80..95 stone
    {128, 112, 224},  // 96..111 indigo (second player)
    {96, 232, 80},    // 112..127 green (first player)
    {152, 112, 72},   // 128..143 earth
    {168, 176, 96},   // 144..159 olive
    {255, 176, 64},   // 160..175 orange
    {255, 80, 64},    // 176..191 red text
    {96, 128, 255},   // 192..207 blue
    {255, 136, 32},   // 208..223 deep orange
    {255, 240, 96},   // 224..239 yellow
    {64, 224, 224},   // 240..255 cyan
};


std::string MakeSamplePalette()
{
    std::string base;
    for (int ramp = 0; ramp < 16; ++ramp)
    {
        for (int step = 0; step < 16; ++step)
        {
            // From the full colour down to a fifth of it.
            int scale = 256 - step * 13;
            base.push_back(static_cast<char>(ramps[ramp].r * scale / 256));
            base.push_back(static_cast<char>(ramps[ramp].g * scale / 256));
            base.push_back(static_cast<char>(ramps[ramp].b * scale / 256));
        }
    }
    base[0] = base[1] = base[2] = 0;
    return base;
}
