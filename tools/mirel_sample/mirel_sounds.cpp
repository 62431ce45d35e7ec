// The sample's sound effects: short tones and noise bursts synthesised
// here, as 8-bit effect lumps.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "mirel_sample.h"

namespace
{

// Synth uses this rate to count samples and to turn an index into seconds, and AddMirelSounds
// hands the same rate to MakeSfxLump. The two must agree, or the lengths and pitches in the table
// would no longer hold when played.
constexpr int RATE = 11025;

struct effect_t
{
    const char *lump;
    double seconds;
    double freq_start, freq_end;  // tone sweep in Hz; 0: noise
    double decay;                 // envelope decay per second
};

std::vector<uint8_t> Synth(const effect_t &e)
{
    const int count = static_cast<int>(e.seconds * RATE);
    std::vector<uint8_t> out;
    uint32_t noise = 0x1234567;
    double phase = 0.0;
    for (int i = 0; i < count; ++i)
    {
        const double t = static_cast<double>(i) / RATE;
        // The second factor climbs from 0 to 1 in the first 5 ms (t * 200), so a sound does not
        // start with a click; the exponential then fades it.
        const double envelope = std::exp(-e.decay * t) * std::min(1.0, t * 200.0);
        double v;
        if (e.freq_start <= 0.0)
        {
            // Unsigned arithmetic wraps, and the fixed start value makes each build give the same
            // noise. The top byte, 0 to 255, maps to -1 to 1.
            noise = noise * 1664525u + 1013904223u;
            v = static_cast<double>(noise >> 24) / 127.5 - 1.0;
        }
        else
        {
            const double f = e.freq_start + (e.freq_end - e.freq_start) * (t / e.seconds);
            // The phase is summed step by step because the frequency changes during a sweep.
            phase += 2.0 * M_PI * f / RATE;
            v = std::sin(phase) > 0 ? 0.8 : -0.8;
        }
        // 128 is silence. With v and envelope within 1, samples stay within 28 to 228 and fit a
        // byte.
        out.push_back(static_cast<uint8_t>(128 + std::lround(v * envelope * 100.0)));
    }
    return out;
}

constexpr effect_t effects[] = {
    {"DEFAULT", 0.15, 440, 440, 20},
    {"PLTSTRT", 0.25, 120, 180, 8},
    {"PLTSTOP", 0.20, 180, 90, 12},
    {"STNMOVE", 0.40, 0, 0, 2},
    {"DOOROPN", 0.35, 90, 200, 4},
    {"DOORCLS", 0.30, 200, 80, 6},
    {"SWITCH1", 0.10, 900, 600, 30},
    {"PICKUP", 0.15, 600, 1200, 10},
    {"LAND", 0.12, 0, 0, 25},
    {"MENUMOV", 0.06, 1000, 1000, 40},
    {"TICK", 0.04, 1500, 1500, 60},
    {"WIND", 1.00, 0, 0, 0.5},
    {"TELEPRT", 0.50, 200, 1600, 3},
    {"METLMOV", 0.40, 70, 75, 1},
    {"DOORMTL", 0.35, 150, 320, 4},
    {"DOORCRK", 0.30, 260, 240, 3},
    {"WATRMOV", 0.50, 0, 0, 1.5},
    {"LAVAMOV", 0.50, 55, 60, 1},
    {"PAIN", 0.25, 300, 150, 8},
    {"GRUNT", 0.20, 160, 120, 10},
    {"SWING", 0.12, 0, 0, 30},
    {"KEYUP", 0.25, 800, 1600, 6},
};

}  // namespace

void AddMirelSounds(WadWriter &wad)
{
    for (const effect_t &e : effects)
    {
        wad.Add(e.lump, MakeSfxLump(RATE, Synth(e)));
    }
}
