// PC speaker versions of the sample IWAD's sound effects ("DP" lumps):
// sequences of tone numbers, one every 7 ms, built from a few shapes
// (held tones, sweeps, arpeggios, noisy runs) so that each effect keeps the
// character of its digital counterpart on the one-voice speaker.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "sample.h"

namespace
{

using tones_t = std::vector<uint8_t>;

// Tone numbers run from 1 (175 Hz) to 127 (6665 Hz); 0 is silence.
tones_t Hold(int tone, int steps)
{
    // Each step lasts 7 ms, so Hold(90, 2) sounds for 14 ms. Tone 0 makes a rest, as in the 14
    // silent steps between the two clicks of DPSGCOCK.
    return tones_t(static_cast<size_t>(steps), static_cast<uint8_t>(tone));
}

// From one tone to another in even steps.
tones_t Sweep(int from, int to, int steps)
{
    tones_t out;
    for (int i = 0; i < steps; ++i)
    {
        // Dividing by steps - 1 makes the last entry land exactly on `to`; a single step divides
        // by 1 instead of 0 and yields just `from`. Division truncates toward zero: Sweep(50, 20,
        // 8) starts 50, 46 (30 / 7 gives 4) and ends on 20.
        out.push_back(static_cast<uint8_t>(from + (to - from) * i / (steps > 1 ? steps - 1 : 1)));
    }
    return out;
}

// Plays the tones one after another, `each` steps apiece and without gaps: Arpeggio({84, 96}, 5)
// is ten entries, 70 ms. The unnamed namespace keeps it apart from the waveform function of the
// same name in sample_sound.cpp.
tones_t Arpeggio(std::initializer_list<int> tones, int each)
{
    tones_t out;
    for (int t : tones)
    {
        const tones_t held = Hold(t, each);
        out.insert(out.end(), held.begin(), held.end());
    }
    return out;
}

// Random tones between lo and hi, drifting by `drift` per step: the
// speaker's stand-in for noise (shots, explosions, grinding).
tones_t Noise(int steps, int lo, int hi, int drift, uint32_t seed)
{
    tones_t out;
    for (int i = 0; i < steps; ++i)
    {
        // Unsigned arithmetic wraps at 32 bits by definition, so a given seed yields the same run
        // on every build.
        seed = seed * 1664525u + 1013904223u;
        const int span = hi - lo + 1;
        // The upper half of the state is used because the low bits of such a generator repeat
        // quickly. Both ends are included, so hi must not be below lo. The drift moves the whole
        // band: Noise(4, 70, 100, -6, 1) draws from 70..100 at first and from 52..82 on its fourth
        // step.
        int tone = lo + static_cast<int>((seed >> 16) % static_cast<uint32_t>(span)) + drift * i;
        // Drift may push a tone out of range; the floor is 1, not 0, because 0 would punch a
        // silent hole in the noise.
        tone = tone < 1 ? 1 : tone > 127 ? 127 : tone;
        out.push_back(static_cast<uint8_t>(tone));
    }
    return out;
}

tones_t Join(std::initializer_list<tones_t> parts)
{
    tones_t out;
    for (const tones_t &p : parts)
    {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// Lays out a speaker lump: a 16-bit zero marking the format, a 16-bit count of tones, then one
// byte per tone. The count must match the bytes that follow.
std::string ToneLump(const tones_t &tones)
{
    std::string lump;
    AppendInt16(lump, 0);
    AppendInt16(lump, static_cast<int32_t>(tones.size()));
    lump.append(tones.begin(), tones.end());
    return lump;
}

// The name is the lump name, at most eight characters in a WAD.
struct speaker_effect_t
{
    const char *name;
    tones_t tones;
};

std::vector<speaker_effect_t> SpeakerEffects()
{
    // Lengths add up across Join: DPPISTOL is 4 noise steps and 8 sweep steps, 84 ms in all.
    // Giving each Noise its own seed keeps similar effects from sharing a pattern.
    return {
        {"DPPISTOL", Join({Noise(4, 70, 100, -6, 1), Sweep(50, 20, 8)})},
        {"DPSHOTGN", Join({Noise(8, 40, 90, -4, 2), Sweep(40, 10, 14)})},
        {"DPSGCOCK", Join({Hold(90, 2), Hold(0, 14), Hold(95, 2)})},
        {"DPPUNCH", Noise(5, 10, 30, -2, 5)},
        {"DPITEMUP", Arpeggio({84, 96}, 5)},
        {"DPWPNUP", Arpeggio({77, 84, 96}, 5)},
        {"DPGETPOW", Arpeggio({72, 78, 82, 88, 94}, 6)},
        {"DPTINK", Hold(110, 3)},
        {"DPITMBK", Sweep(30, 90, 30)},
        {"DPDOROPN", Join({Noise(40, 8, 16, 0, 20), Sweep(16, 24, 20)})},
        {"DPDORCLS", Join({Sweep(24, 12, 30), Noise(10, 5, 30, 0, 21)})},
        {"DPBDOPN", Noise(30, 10, 20, 0, 23)},
        {"DPBDCLS", Noise(30, 14, 24, 0, 24)},
        {"DPPSTART", Join({Hold(40, 4), Noise(20, 10, 18, 0, 30)})},
        {"DPPSTOP", Join({Noise(10, 10, 18, 0, 31), Hold(36, 6)})},
        {"DPSTNMOV", Noise(16, 12, 22, 0, 35)},
        {"DPSWTCHN", Join({Hold(100, 2), Hold(0, 3), Hold(80, 3)})},
        {"DPSWTCHX", Join({Hold(80, 3), Hold(0, 3), Hold(100, 2)})},
        {"DPTELEPT", Join({Sweep(20, 110, 40), Sweep(110, 40, 20)})},
        {"DPOOF", Sweep(26, 18, 20)},
        {"DPNOWAY", Sweep(22, 16, 22)},
        {"DPPLPAIN", Join({Sweep(60, 44, 18), Noise(10, 30, 44, 0, 72)})},
        {"DPPLDETH", Sweep(64, 12, 90)},
        {"DPPDIEHI", Sweep(80, 20, 100)},
        {"DPSLOP", Noise(50, 4, 14, 0, 75)},
        {"DPPOSIT1", Join({Sweep(14, 26, 30), Sweep(26, 20, 30)})},
        {"DPPOSIT2", Join({Sweep(12, 22, 30), Sweep(22, 16, 30)})},
        {"DPPOSIT3", Join({Sweep(18, 14, 30), Hold(14, 30)})},
        {"DPPOPAIN", Join({Sweep(40, 30, 20), Noise(10, 24, 34, 0, 83)})},
        {"DPPODTH1", Sweep(44, 10, 80)},
        {"DPPODTH2", Sweep(40, 8, 80)},
        {"DPPODTH3", Sweep(48, 12, 80)},
        {"DPPOSACT", Sweep(12, 10, 50)},
        {"DPBGSIT1", Join({Sweep(30, 46, 30), Sweep(46, 40, 30)})},
        {"DPBGSIT2", Join({Sweep(28, 42, 30), Sweep(42, 36, 30)})},
        {"DPBGDTH1", Sweep(54, 8, 90)},
        {"DPBGDTH2", Sweep(50, 6, 90)},
        {"DPBGACT", Sweep(22, 18, 50)},
        {"DPCLAW", Join({Noise(6, 60, 90, -5, 40), Hold(0, 4), Noise(6, 50, 80, -5, 41)})},
        {"DPFIRSHT", Join({Sweep(50, 80, 12), Noise(20, 40, 70, 0, 45)})},
        {"DPFIRXPL", Join({Noise(30, 8, 40, 0, 52), Noise(30, 4, 20, 0, 53)})},
        {"DPBAREXP", Join({Noise(40, 10, 50, 0, 53), Noise(60, 2, 24, 0, 54)})},
        {"DPSECRET", Arpeggio({60, 72, 80, 88, 96}, 12)},
    };
}

}  // namespace

void AddSpeakerSounds(WadWriter &wad)
{
    for (const speaker_effect_t &e : SpeakerEffects())
    {
        wad.Add(e.name, ToneLump(e.tones));
    }
}
