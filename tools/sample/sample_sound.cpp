// Sound effects and songs of the sample IWAD, synthesised here: each effect
// is a recipe of a few sound shapes (noise bursts, tone sweeps, clicks,
// growls, explosions) rendered at 11025 Hz into a format-3 lump, and each
// song is a short loop of drums, bass, chords and a melody written as a MUS
// score from a small set of parameters.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "sample.h"

namespace
{

constexpr int RATE = 11025;
constexpr double PI = 3.14159265358979323846;

// ---- Effects ----

// A deterministic noise source, so the IWAD is the same on every build.
struct noise_t
{
    uint32_t state;
    double Next()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    }
};

using wave_t = std::vector<double>;

wave_t Silence(double seconds)
{
    return wave_t(static_cast<size_t>(seconds * RATE), 0.0);
}

// Adds b into a from sample offset `at`, growing a as needed.
void Mix(wave_t &a, const wave_t &b, double at = 0.0, double gain = 1.0)
{
    const size_t start = static_cast<size_t>(at * RATE);
    if (a.size() < start + b.size())
    {
        a.resize(start + b.size(), 0.0);
    }
    for (size_t i = 0; i < b.size(); ++i)
    {
        a[start + i] += b[i] * gain;
    }
}

// Noise through a one-pole low-pass (brightness 0..1) under an
// exponential decay.
wave_t NoiseBurst(double seconds, double brightness, double decay, uint32_t seed)
{
    wave_t w = Silence(seconds);
    noise_t noise{seed};
    double lp = 0.0;
    for (size_t i = 0; i < w.size(); ++i)
    {
        const double t = static_cast<double>(i) / RATE;
        lp += brightness * (noise.Next() - lp);
        w[i] = lp * std::exp(-t * decay);
    }
    return w;
}

enum shape_t
{
    SINE,
    SQUARE,
    SAW,
};

double Oscillator(shape_t shape, double phase)
{
    const double frac = phase - std::floor(phase);
    switch (shape)
    {
    case SQUARE:
        return frac < 0.5 ? 0.6 : -0.6;
    case SAW:
        return 2.0 * frac - 1.0;
    default:
        return std::sin(2.0 * PI * frac);
    }
}

// A tone gliding from f0 to f1 Hz, with a short attack, an exponential
// decay and optional vibrato.
wave_t Sweep(shape_t shape, double f0, double f1, double seconds, double decay,
             double vibrato = 0.0)
{
    wave_t w = Silence(seconds);
    double phase = 0.0;
    for (size_t i = 0; i < w.size(); ++i)
    {
        const double t = static_cast<double>(i) / RATE;
        const double f = f0 * std::pow(f1 / f0, t / seconds) * (1.0 + vibrato * std::sin(2 * PI * 7 * t));
        phase += f / RATE;
        const double attack = t < 0.01 ? t / 0.01 : 1.0;
        w[i] = Oscillator(shape, phase) * attack * std::exp(-t * decay);
    }
    return w;
}

// Notes in a row (pickups, secrets), each a short square blip.
wave_t Arpeggio(const std::vector<double> &freqs, double note_seconds)
{
    wave_t w;
    for (size_t n = 0; n < freqs.size(); ++n)
    {
        Mix(w, Sweep(SQUARE, freqs[n], freqs[n], note_seconds * 1.5, 9.0), n * note_seconds, 0.8);
    }
    return w;
}

// A low grinding rumble with a rising or falling pitch (doors, lifts).
wave_t Grind(double seconds, double f0, double f1, uint32_t seed)
{
    wave_t w = Sweep(SAW, f0, f1, seconds, 0.5, 0.05);
    Mix(w, NoiseBurst(seconds, 0.08, 0.5, seed), 0.0, 1.2);
    // Fade in and out so that it does not click.
    for (size_t i = 0; i < w.size(); ++i)
    {
        const double t = static_cast<double>(i) / RATE;
        const double fade = std::fmin(1.0, std::fmin(t / 0.04, (seconds - t) / 0.06));
        w[i] *= fade;
    }
    return w;
}

wave_t Shot(double seconds, double brightness, double thump, uint32_t seed)
{
    wave_t w = NoiseBurst(seconds, brightness, 12.0, seed);
    Mix(w, Sweep(SINE, 140, 45, seconds * 0.6, 14.0), 0.0, thump);
    return w;
}

wave_t Explosion(double seconds, uint32_t seed)
{
    wave_t w = NoiseBurst(seconds, 0.05, 3.5, seed);
    Mix(w, NoiseBurst(seconds * 0.3, 0.5, 20.0, seed + 1), 0.0, 0.6);
    Mix(w, Sweep(SINE, 70, 30, seconds, 4.0), 0.0, 0.9);
    return w;
}

// A creature's voice: a buzzing saw with vibrato and breath noise.
wave_t Voice(double f0, double f1, double seconds, double decay, uint32_t seed)
{
    wave_t w = Sweep(SAW, f0, f1, seconds, decay, 0.04);
    Mix(w, NoiseBurst(seconds, 0.3, decay, seed), 0.0, 0.35);
    return w;
}

wave_t Click(double seconds, uint32_t seed)
{
    wave_t w = NoiseBurst(seconds, 0.9, 60.0, seed);
    Mix(w, Sweep(SQUARE, 2200, 1800, seconds, 50.0), 0.0, 0.4);
    return w;
}

// Scales to the full 8-bit range with a little headroom.
std::vector<uint8_t> ToSamples(const wave_t &w)
{
    double peak = 1e-9;
    for (double v : w)
    {
        peak = std::fmax(peak, std::fabs(v));
    }
    std::vector<uint8_t> out(w.size());
    for (size_t i = 0; i < w.size(); ++i)
    {
        const int v = static_cast<int>(std::lround(128.0 + w[i] / peak * 110.0));
        out[i] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
    return out;
}

struct effect_t
{
    const char *name;
    wave_t wave;
};

std::vector<effect_t> Effects()
{
    wave_t swtchx = Click(0.06, 11);
    Mix(swtchx, Sweep(SINE, 300, 180, 0.12, 20.0), 0.03, 0.8);
    wave_t dorcls = Grind(0.55, 90, 60, 21);
    Mix(dorcls, Shot(0.2, 0.05, 2.0, 22), 0.45, 1.0);
    wave_t pstart = Click(0.05, 31);
    Mix(pstart, Grind(0.4, 70, 90, 32), 0.03, 0.8);
    wave_t pstop = Shot(0.25, 0.06, 1.5, 33);
    Mix(pstop, Click(0.05, 34), 0.0, 0.7);
    wave_t telept = Sweep(SINE, 200, 1600, 0.6, 2.0, 0.2);
    Mix(telept, NoiseBurst(0.6, 0.6, 3.0, 41), 0.0, 0.3);
    wave_t firsht = Sweep(SAW, 500, 150, 0.35, 6.0);
    Mix(firsht, NoiseBurst(0.35, 0.2, 8.0, 51), 0.0, 0.8);
    wave_t claw = NoiseBurst(0.22, 0.5, 10.0, 61);
    Mix(claw, Sweep(SINE, 900, 300, 0.22, 8.0), 0.0, 0.3);

    return {
        {"DSPISTOL", Shot(0.3, 0.45, 0.8, 1)},
        {"DSSHOTGN", Shot(0.5, 0.25, 1.4, 2)},
        {"DSSGCOCK", [] { wave_t w = Click(0.05, 3); Mix(w, Click(0.05, 4), 0.12); return w; }()},
        {"DSPUNCH", Shot(0.15, 0.05, 2.0, 5)},
        {"DSITEMUP", Arpeggio({880, 1320}, 0.06)},
        {"DSWPNUP", Arpeggio({660, 880, 1320}, 0.07)},
        {"DSGETPOW", Arpeggio({523, 659, 784, 1047, 1319}, 0.08)},
        {"DSTINK", Sweep(SINE, 2400, 2300, 0.1, 40.0)},
        {"DSITMBK", Sweep(SINE, 300, 1200, 0.4, 4.0, 0.3)},
        {"DSDOROPN", Grind(0.55, 60, 90, 20)},
        {"DSDORCLS", dorcls},
        {"DSBDOPN", Grind(0.3, 70, 110, 23)},
        {"DSBDCLS", Grind(0.3, 110, 70, 24)},
        {"DSPSTART", pstart},
        {"DSPSTOP", pstop},
        {"DSSTNMOV", Grind(0.16, 80, 80, 35)},
        {"DSSWTCHN", Click(0.08, 10)},
        {"DSSWTCHX", swtchx},
        {"DSTELEPT", telept},
        {"DSOOF", Voice(190, 120, 0.2, 8.0, 70)},
        {"DSNOWAY", Voice(160, 110, 0.2, 8.0, 71)},
        {"DSPLPAIN", Voice(480, 280, 0.3, 5.0, 72)},
        {"DSPLDETH", Voice(600, 140, 0.8, 2.5, 73)},
        {"DSPDIEHI", Voice(900, 180, 0.8, 2.5, 74)},
        {"DSSLOP", NoiseBurst(0.45, 0.03, 5.0, 75)},
        {"DSPOSIT1", Voice(140, 210, 0.5, 2.0, 80)},
        {"DSPOSIT2", Voice(120, 180, 0.5, 2.0, 81)},
        {"DSPOSIT3", Voice(160, 120, 0.5, 2.0, 82)},
        {"DSPOPAIN", Voice(320, 200, 0.3, 5.0, 83)},
        {"DSPODTH1", Voice(380, 100, 0.6, 3.0, 84)},
        {"DSPODTH2", Voice(340, 90, 0.6, 3.0, 85)},
        {"DSPODTH3", Voice(420, 110, 0.6, 3.0, 86)},
        {"DSPOSACT", Voice(110, 100, 0.4, 3.0, 87)},
        {"DSBGSIT1", Voice(260, 380, 0.5, 2.0, 90)},
        {"DSBGSIT2", Voice(240, 340, 0.5, 2.0, 91)},
        {"DSBGDTH1", Voice(500, 80, 0.7, 2.5, 92)},
        {"DSBGDTH2", Voice(460, 70, 0.7, 2.5, 93)},
        {"DSBGACT", Voice(180, 150, 0.4, 3.0, 94)},
        {"DSCLAW", claw},
        {"DSFIRSHT", firsht},
        {"DSFIRXPL", Explosion(0.5, 52)},
        {"DSBAREXP", Explosion(1.0, 53)},
        {"DSSECRET", Arpeggio({392, 523, 659, 784, 1047}, 0.1)},
    };
}

// ---- Songs ----

// A MUS score written event by event; waits are attached to the event
// before them as the format wants.
class Score
{
  public:
    void Wait(uint32_t ticks) { pending_ += ticks; }

    void Program(int channel, int program) { Event(4, channel, {0, static_cast<uint8_t>(program)}); }
    void Volume(int channel, int volume) { Event(4, channel, {3, static_cast<uint8_t>(volume)}); }
    void NoteOn(int channel, int note, int velocity)
    {
        Event(1, channel, {static_cast<uint8_t>(note | 0x80), static_cast<uint8_t>(velocity)});
    }
    void NoteOff(int channel, int note) { Event(0, channel, {static_cast<uint8_t>(note)}); }

    std::string Finish()
    {
        Event(6, 0, {});
        return bytes_;
    }

  private:
    void Event(int type, int channel, std::initializer_list<uint8_t> data)
    {
        if (pending_ > 0 && last_ != std::string::npos)
        {
            bytes_[last_] = static_cast<char>(bytes_[last_] | 0x80);
            uint8_t groups[5];
            int n = 0;
            do
            {
                groups[n++] = static_cast<uint8_t>(pending_ & 0x7F);
                pending_ >>= 7;
            } while (pending_ != 0);
            while (n > 0)
            {
                --n;
                bytes_ += static_cast<char>(groups[n] | (n > 0 ? 0x80 : 0));
            }
        }
        pending_ = 0;
        last_ = bytes_.size();
        bytes_ += static_cast<char>((type << 4) | channel);
        for (uint8_t b : data)
        {
            bytes_ += static_cast<char>(b);
        }
    }

    std::string bytes_;
    size_t last_ = std::string::npos;
    uint32_t pending_ = 0;
};

struct song_style_t
{
    int root;            // MIDI note of the key
    int beat;            // MUS ticks per beat (140 per second)
    int bars;            // four beats each
    int lead;            // General MIDI programs
    int bass;
    int pad;
    bool drums;
    uint32_t seed;
};

// A note on the minor scale of the song's key.
int ScaleNote(int root, int degree)
{
    static constexpr int minor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    return root + 12 * octave + minor[((degree % 7) + 7) % 7];
}

// Drums on MUS channel 15, bass on 1, chord pad on 2, melody on 0. The
// events of each eighth note are written together, then the wait.
std::string Song(const song_style_t &s)
{
    Score score;
    score.Program(0, s.lead);
    score.Program(1, s.bass);
    score.Program(2, s.pad);
    score.Volume(0, 100);
    score.Volume(1, 110);
    score.Volume(2, 70);
    score.Volume(15, 100);

    // i, VI, iii, VII in the minor key, one chord per bar.
    static constexpr int progression[4] = {0, 5, 2, 6};
    noise_t random{s.seed};
    const int eighth = s.beat / 2;
    int melody_degree = 7;
    int held_melody = -1;
    for (int bar = 0; bar < s.bars; ++bar)
    {
        const int chord = progression[bar % 4];
        const int bass_note = ScaleNote(s.root - 24, chord);
        const int chord_notes[3] = {ScaleNote(s.root - 12, chord), ScaleNote(s.root - 12, chord + 2),
                                    ScaleNote(s.root - 12, chord + 4)};
        for (int step = 0; step < 8; ++step)
        {
            if (step == 0)
            {
                for (int n : chord_notes)
                {
                    score.NoteOn(2, n, 70);
                }
            }
            if (s.drums)
            {
                if (step % 4 == 0)
                {
                    score.NoteOn(15, 36, 120);  // kick
                }
                if (step % 4 == 2)
                {
                    score.NoteOn(15, 38, 110);  // snare
                }
                score.NoteOn(15, 42, step % 2 == 0 ? 80 : 60);  // closed hat
            }
            score.NoteOn(1, bass_note + (step == 6 ? 7 : 0), step % 2 == 0 ? 115 : 90);

            // The melody moves by small steps on the chord's notes, with
            // rests now and then.
            const double r = random.Next();
            if (step % 2 == 0 && r > -0.6)
            {
                melody_degree += r > 0.4 ? 1 : r > -0.1 ? -1 : 2 * (chord - melody_degree % 7 > 0 ? 1 : -1);
                melody_degree = melody_degree < 4 ? 4 : melody_degree > 13 ? 13 : melody_degree;
                if (held_melody >= 0)
                {
                    score.NoteOff(0, held_melody);
                }
                held_melody = ScaleNote(s.root, melody_degree);
                score.NoteOn(0, held_melody, 100);
            }

            score.Wait(static_cast<uint32_t>(eighth));
            if (s.drums)
            {
                if (step % 4 == 0)
                {
                    score.NoteOff(15, 36);
                }
                if (step % 4 == 2)
                {
                    score.NoteOff(15, 38);
                }
                score.NoteOff(15, 42);
            }
            score.NoteOff(1, bass_note + (step == 6 ? 7 : 0));
            if (step == 7)
            {
                for (int n : chord_notes)
                {
                    score.NoteOff(2, n);
                }
            }
        }
    }
    if (held_melody >= 0)
    {
        score.NoteOff(0, held_melody);
    }
    score.Wait(static_cast<uint32_t>(s.beat));
    return MakeMusLump(score.Finish(), {static_cast<uint16_t>(s.lead), static_cast<uint16_t>(s.bass),
                                        static_cast<uint16_t>(s.pad), 135, 137, 141});
}

}  // namespace

void AddSounds(WadWriter &wad)
{
    for (const effect_t &e : Effects())
    {
        wad.Add(e.name, MakeSfxLump(RATE, ToSamples(e.wave)));
    }
}

void AddMusic(WadWriter &wad)
{
    // Title, the three maps, the intermission and the text screens.
    wad.Add("D_ZN2TTL", Song({57, 60, 4, 61, 38, 48, true, 7}));
    wad.Add("D_RUNNIN", Song({52, 60, 16, 30, 33, 49, true, 1}));
    wad.Add("D_STALKS", Song({50, 84, 12, 80, 38, 89, true, 2}));
    wad.Add("D_COUNTD", Song({57, 64, 16, 29, 34, 48, true, 3}));
    wad.Add("D_ZN2INT", Song({55, 80, 8, 11, 32, 89, false, 4}));
    wad.Add("D_READ_M", Song({53, 96, 8, 89, 32, 91, false, 5}));
}
