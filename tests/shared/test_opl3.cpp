// The OPL3 emulator: its constant tables, golden PCM of scripted register
// writes (hashes of the rendered samples, recorded after checking pitch,
// level and envelope of each), the envelope stages, connections and output
// enables, rhythm mode, the resampling and the buffered writes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "opl3.h"
#include "opl3_tables.h"

namespace
{

struct reg_t
{
    uint16_t reg;
    uint8_t value;
};

// One step of a script: register writes applied at once, then frames.
struct step_t
{
    std::vector<reg_t> writes;
    uint32_t frames;
};

std::vector<int16_t> Render(opl3_state_t *chip, uint32_t frames)
{
    std::vector<int16_t> out(size_t{frames} * 2);
    OPL3_GenerateStream(chip, out.data(), frames);
    return out;
}

void Write(opl3_state_t *chip, const std::vector<reg_t> &writes)
{
    for (const reg_t &w : writes)
    {
        OPL3_WriteReg(chip, w.reg, w.value);
    }
}

uint64_t Hash(const std::vector<int16_t> &samples)
{
    uint64_t h = 14695981039346656037ull;
    for (int16_t s : samples)
    {
        for (int shift = 0; shift < 16; shift += 8)
        {
            h = (h ^ ((static_cast<uint16_t>(s) >> shift) & 0xFF)) * 1099511628211ull;
        }
    }
    return h;
}

std::vector<int16_t> RunScript(uint32_t rate, const std::vector<step_t> &script)
{
    static opl3_state_t chip;
    OPL3_ResetForRate(&chip, rate);
    std::vector<int16_t> all;
    for (const step_t &s : script)
    {
        Write(&chip, s.writes);
        const std::vector<int16_t> part = Render(&chip, s.frames);
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Left (side 0) or right (side 1) samples of an interleaved buffer.
std::vector<int16_t> Side(const std::vector<int16_t> &stereo, int side)
{
    std::vector<int16_t> out;
    for (size_t i = side; i < stereo.size(); i += 2)
    {
        out.push_back(stereo[i]);
    }
    return out;
}

int Peak(const std::vector<int16_t> &samples, size_t from = 0, size_t to = SIZE_MAX)
{
    int peak = 0;
    for (size_t i = from; i < samples.size() && i < to; ++i)
    {
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    return peak;
}

// Rising zero crossings per second of one side.
int Pitch(const std::vector<int16_t> &mono, uint32_t rate)
{
    int crossings = 0;
    for (size_t i = 1; i < mono.size(); ++i)
    {
        if (mono[i - 1] < 0 && mono[i] >= 0)
        {
            ++crossings;
        }
    }
    return static_cast<int>(int64_t{crossings} * rate / static_cast<int64_t>(mono.size()));
}

// 440 Hz: F-number 580 in block 4.
constexpr uint8_t A4_LOW = 580 & 0xFF;
constexpr uint8_t A4_HIGH = (4 << 2) | (580 >> 8);
constexpr uint8_t KEY_ON = 0x20;

// Channel c (0..8 of array a) as a plain tone: the modulator never leaves
// its silent release (attack rate 0) and is summed, not connected; the
// carrier at full level, instant attack, sustained, release rate rr.
std::vector<reg_t> Tone(int c, uint16_t array = 0, uint8_t wave = 0, uint8_t rr = 4)
{
    static constexpr uint8_t mod_ops[9] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};
    const uint16_t m = static_cast<uint16_t>(array + mod_ops[c]);
    const uint16_t k = static_cast<uint16_t>(m + 3);
    return {
        {static_cast<uint16_t>(0x20 + m), 0x21}, {static_cast<uint16_t>(0x20 + k), 0x21},
        {static_cast<uint16_t>(0x40 + m), 0x3F}, {static_cast<uint16_t>(0x40 + k), 0x00},
        {static_cast<uint16_t>(0x60 + m), 0x00}, {static_cast<uint16_t>(0x60 + k), 0xF0},
        {static_cast<uint16_t>(0x80 + m), static_cast<uint8_t>(0x00 | rr)},
        {static_cast<uint16_t>(0x80 + k), static_cast<uint8_t>(0x00 | rr)},
        {static_cast<uint16_t>(0xE0 + m), wave}, {static_cast<uint16_t>(0xE0 + k), wave},
        {static_cast<uint16_t>(0xC0 + array + c), 0x31},
    };
}

std::vector<reg_t> KeyOn(int c, uint16_t array = 0, uint8_t low = A4_LOW, uint8_t high = A4_HIGH)
{
    return {{static_cast<uint16_t>(0xA0 + array + c), low},
            {static_cast<uint16_t>(0xB0 + array + c), static_cast<uint8_t>(high | KEY_ON)}};
}

std::vector<reg_t> KeyOff(int c, uint16_t array = 0)
{
    return {{static_cast<uint16_t>(0xB0 + array + c), A4_HIGH}};
}

// The six drum operators (12..17) decaying on their own, and the
// frequencies of channels 6, 7 and 8; rhythm mode still off.
std::vector<reg_t> Drums()
{
    std::vector<reg_t> regs;
    for (uint16_t o = 0x10; o <= 0x15; ++o)
    {
        regs.push_back({static_cast<uint16_t>(0x20 + o), 0x01});
        regs.push_back({static_cast<uint16_t>(0x40 + o), 0x10});
        regs.push_back({static_cast<uint16_t>(0x60 + o), 0xF6});
        regs.push_back({static_cast<uint16_t>(0x80 + o), 0xF6});
    }
    const std::vector<reg_t> freqs = {{0xA6, 0x00}, {0xB6, 0x0A}, {0xA7, 0x50},
                                      {0xB7, 0x0A}, {0xA8, 0x20}, {0xB8, 0x0E}};
    regs.insert(regs.end(), freqs.begin(), freqs.end());
    return regs;
}

std::vector<reg_t> Join(std::initializer_list<std::vector<reg_t>> parts)
{
    std::vector<reg_t> all;
    for (const auto &p : parts)
    {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

}  // namespace

TEST(Opl3Tables, TellingEntries)
{
    const std::pair<int, int> exp[] = {{0, 4084}, {1, 4074}, {2, 4062}, {3, 4052},
                                       {254, 2054}, {255, 2048}};
    for (const auto &[i, v] : exp)
    {
        EXPECT_EQ(opl3_exprom[i], v) << "exprom[" << i << "]";
    }
    struct
    {
        int wave, phase, value;
    } sines[] = {
        {0, 0, 0x859}, {0, 1, 0x6C3}, {0, 256, 0}, {0, 512, 0x8859}, {0, 255, 0},
        {7, 1, 0x8},   {7, 511, 0xFF8}, {7, 512, 0x8FF8},
        {1, 600, 0x1000}, {6, 100, 0}, {6, 700, 0x8000},
    };
    for (const auto &s : sines)
    {
        EXPECT_EQ(opl3_logsin[s.wave][s.phase], s.value) << s.wave << "/" << s.phase;
    }
    EXPECT_EQ(opl3_logsin[0][1], 1731);
    EXPECT_EQ(opl3_logsin[0][0], 2137);
}

TEST(Opl3, ResetChipIsSilentAndTheRateRatioFollowsTheRate)
{
    const std::pair<uint32_t, int32_t> ratios[] = {
        {44100, 908}, {48000, 988}, {22050, 454}, {49716, 1024}, {49, 1}};
    static opl3_state_t chip;
    for (const auto &[rate, ratio] : ratios)
    {
        OPL3_ResetForRate(&chip, rate);
        EXPECT_EQ(chip.rate_ratio, ratio) << rate;
        const std::vector<int16_t> out = Render(&chip, 200);
        EXPECT_EQ(Peak(out), 0) << rate;
    }
}

// Each script's samples are pinned by their hash; the checks beside each
// say what was verified before the hash was recorded.
TEST(Opl3, GoldenScripts)
{
    struct golden_t
    {
        const char *what;
        std::vector<step_t> script;
        uint64_t hash;
    };
    const std::vector<reg_t> opl3_on = {{0x105, 0x01}};
    const golden_t goldens[] = {
        {"single operator", {{Join({Tone(0), KeyOn(0)}), 4410}}, 0x3303b10cd0ea6f5bull},
        {"two-operator FM with feedback",
         {{Join({Tone(0), {{0x40, 0x10}, {0x60, 0xF0}, {0xC0, 0x3A}}, KeyOn(0)}), 4410}},
         0xc13c696b5f3f8749ull},
        {"four-operator pair, each connection",
         {{Join({opl3_on, {{0x104, 0x01}}, Tone(0), Tone(3), {{0x40, 0x08}, {0x48, 0x10}},
                 {{0x60, 0xF0}, {0x68, 0xF0}, {0xC0, 0x30}, {0xC3, 0x30}}, KeyOn(0)}),
           2205},
          {{{0xC3, 0x31}}, 2205},
          {{{0xC0, 0x31}, {0xC3, 0x30}}, 2205},
          {{{0xC3, 0x31}}, 2205}},
         0x1880d6ca805c7d19ull},
        {"rhythm mode, all drums",
         {{Join({Drums(), {{0xBD, 0x3F}}}), 4410}, {{{0xBD, 0x20}}, 4410}},
         0xdd2f551152d5e7e7ull},
        {"envelope stages and key-off",
         {{Join({Tone(1), {{0x64, 0x64}, {0x84, 0x46}}, KeyOn(1)}), 22050},
          {KeyOff(1), 22050}},
         0xad087e7a78e8808bull},
        {"eight waveforms in OPL3 mode",
         {{Join({opl3_on, Tone(0, 0, 0), Tone(1, 0, 1), Tone(2, 0, 2), Tone(3, 0, 3),
                 Tone(4, 0, 4), Tone(5, 0, 5), Tone(6, 0, 6), Tone(7, 0, 7),
                 {{0x43, 0x08}, {0x44, 0x08}, {0x45, 0x08}, {0x4B, 0x08}, {0x4C, 0x08},
                  {0x4D, 0x08}, {0x53, 0x08}, {0x54, 0x08}},
                 KeyOn(0), KeyOn(1), KeyOn(2), KeyOn(3), KeyOn(4), KeyOn(5), KeyOn(6),
                 KeyOn(7)}),
           4410}},
         0xcb819c0bdd0da790ull},
        {"tremolo and vibrato, deep",
         {{Join({Tone(0), {{0x23, 0xE1}, {0xBD, 0xC0}}, KeyOn(0)}), 44100}},
         0x9113527fdda2e3a5ull},
        {"stereo: left-only and right-only channels",
         {{Join({opl3_on, Tone(0), Tone(0, 0x100), {{0xC0, 0x11}, {0x1C0, 0x21}}, KeyOn(0),
                 KeyOn(0, 0x100, 0x40, 0x16)}),
           4410}},
         0x774d7d9d54da6b86ull},
    };
    for (const golden_t &g : goldens)
    {
        const std::vector<int16_t> out = RunScript(44100, g.script);
        EXPECT_EQ(Hash(out), g.hash) << g.what << ": 0x" << std::hex << Hash(out);
    }
}

TEST(Opl3, ToneHasItsPitchAndFullLevelOnBothSides)
{
    const std::vector<int16_t> out = RunScript(44100, {{Join({Tone(0), KeyOn(0)}), 44100}});
    for (int side : {0, 1})
    {
        const std::vector<int16_t> mono = Side(out, side);
        EXPECT_NEAR(Pitch(mono, 44100), 440, 2) << side;
        EXPECT_NEAR(Peak(mono), 4084, 2) << side;
    }
}

TEST(Opl3, StereoEnablesInOpl3ModeAndBothSidesOutsideIt)
{
    // Array 0 channel 0 left only (A), array 1 channel 0 right only (B) at
    // another pitch; C and D alone are never heard.
    const std::vector<reg_t> base = Join({{{0x105, 0x01}}, Tone(0), Tone(0, 0x100), Tone(1),
                                          {{0xC0, 0x11}, {0x1C0, 0x21}, {0xC1, 0xC1}},
                                          KeyOn(0), KeyOn(0, 0x100, 0x40, 0x16), KeyOn(1)});
    const std::vector<int16_t> out = RunScript(44100, {{base, 44100}});
    EXPECT_NEAR(Pitch(Side(out, 0), 44100), 440, 2);
    EXPECT_NEAR(Pitch(Side(out, 1), 44100), 874, 3);  // F-number 0x240, block 5

    // Outside OPL3 mode the enables are ignored: both sides hear channel 1.
    const std::vector<int16_t> two = RunScript(
        44100, {{Join({Tone(1), {{0xC1, 0xC1}}, KeyOn(1)}), 8820}});
    EXPECT_NEAR(Peak(Side(two, 0)), 4084, 2);
    EXPECT_NEAR(Peak(Side(two, 1)), 4084, 2);
    const std::vector<int16_t> hidden = RunScript(
        44100, {{Join({{{0x105, 0x01}}, Tone(1), {{0xC1, 0xC1}}, KeyOn(1)}), 8820}});
    EXPECT_EQ(Peak(hidden), 0);
}

TEST(Opl3, RhythmDrumIsTwiceTheSameOperatorInAMelodicChannel)
{
    // The tom-tom is operator 14, channel 8's first operator. Melodic: the
    // same operator summed (connection 1) beside a silent partner.
    const std::vector<reg_t> op14 = {{0x32, 0x21}, {0x52, 0x00}, {0x72, 0xF0}, {0x92, 0x04},
                                     {0xA8, A4_LOW}, {0xC8, 0x01}};
    const std::vector<int16_t> melodic =
        RunScript(44100, {{Join({op14, {{0xB8, static_cast<uint8_t>(A4_HIGH | KEY_ON)}}}), 4410}});
    const std::vector<int16_t> drum =
        RunScript(44100, {{Join({op14, {{0xB8, A4_HIGH}, {0xBD, 0x24}}}), 4410}});
    const int one = Peak(Side(melodic, 0));
    EXPECT_NEAR(one, 4084, 3);
    EXPECT_NEAR(Peak(Side(drum, 0)), 2 * one, 4);
    EXPECT_NEAR(Pitch(Side(drum, 0), 44100), 440, 10);
}

// The envelope of channel 0's carrier (operator 3), sample by sample.
class Opl3Envelope : public ::testing::Test
{
  protected:
    void SetUp() override { OPL3_ResetForRate(&chip_, 49716); }

    // Carrier with the given attack/decay, sustain/release and 0x20 bytes.
    void Program(uint8_t ad, uint8_t sr, uint8_t flags = 0x21)
    {
        Write(&chip_, {{0x23, flags}, {0x43, 0x00}, {0x63, ad}, {0x83, sr}, {0xA0, A4_LOW}});
    }
    void Key(bool on)
    {
        OPL3_WriteReg(&chip_, 0xB0, static_cast<uint8_t>(A4_HIGH | (on ? KEY_ON : 0)));
    }
    // Runs native samples until the phase is reached; the count, or -1.
    int RunUntil(uint8_t phase, int limit)
    {
        for (int n = 0; n < limit; ++n)
        {
            if (op().eg_phase == phase)
            {
                return n;
            }
            OPL3_NativeSample(&chip_);
        }
        return -1;
    }
    void Run(int samples)
    {
        for (int n = 0; n < samples; ++n)
        {
            OPL3_NativeSample(&chip_);
        }
    }
    const opl3_op_t &op() const { return chip_.ops[3]; }

    opl3_state_t chip_;
};

TEST_F(Opl3Envelope, StagesFollowEachOtherAndKeyOffReleases)
{
    // AR 8, DR 6, SL 3 (level 48), RR 5, sustained.
    Program(0x86, 0x35);
    Key(true);
    EXPECT_GT(RunUntil(EG_DECAY, 100000), 0) << "the attack ends at level 0";
    EXPECT_EQ(op().eg_level, 0);
    EXPECT_GT(RunUntil(EG_SUSTAIN, 100000), 0);
    EXPECT_EQ(op().eg_level >> 4, 3);
    const uint16_t held = op().eg_level;
    Run(20000);
    EXPECT_EQ(op().eg_phase, EG_SUSTAIN);
    EXPECT_EQ(op().eg_level, held) << "EGT set holds the level";

    Key(false);
    Run(1);
    EXPECT_EQ(op().eg_phase, EG_RELEASE);
    Run(200000);
    EXPECT_EQ(op().eg_level, 0x1FF) << "the release runs to silence";
}

TEST_F(Opl3Envelope, SustainLevel15AndUnsustainedNotesFadeWhileKeyed)
{
    // SL 15: the decay runs until the operator is silent (its output is 0,
    // or -1 in the negative half-wave).
    Program(0xF8, 0xF4);
    Key(true);
    Run(300000);
    EXPECT_EQ(op().eg_level >> 4, 31);
    for (int n = 0; n < 200; ++n)
    {
        Run(1);
        ASSERT_TRUE(op().out == 0 || op().out == -1) << op().out;
    }

    // EGT clear: in sustain the level keeps rising at the release rate.
    SetUp();
    Program(0xF8, 0x28, 0x01);
    Key(true);
    ASSERT_GT(RunUntil(EG_SUSTAIN, 100000), 0);
    const uint16_t at_sustain = op().eg_level;
    Run(20000);
    EXPECT_EQ(op().eg_phase, EG_SUSTAIN);
    EXPECT_GT(op().eg_level, at_sustain + 16);
}

TEST_F(Opl3Envelope, KeyOnInReleaseRestartsTheAttack)
{
    // AR 15: the level jumps to 0 at once, and the phase restarts.
    Program(0xF0, 0x0F);
    Key(true);
    Run(2);
    EXPECT_EQ(op().eg_level, 0);
    Key(false);
    Run(30);
    ASSERT_GT(op().eg_level, 0);
    Key(true);
    Run(1);
    EXPECT_EQ(op().eg_level, 0);
    EXPECT_EQ(op().phase, op().phase_step) << "the phase accumulator starts again";

    // AR 0: the level stays where the release left it (silent after reset).
    SetUp();
    Program(0x00, 0x0F);
    Key(true);
    Run(1000);
    EXPECT_EQ(op().eg_level, 0x1FF);
    EXPECT_EQ(op().eg_phase, EG_ATTACK);
}

TEST(Opl3, RegisterQuirksOfModesAndPairs)
{
    static opl3_state_t chip;
    OPL3_ResetForRate(&chip, 44100);

    // Waveforms 4..7 outside OPL3 mode keep only their low two bits.
    OPL3_WriteReg(&chip, 0xE0, 0x06);
    EXPECT_EQ(chip.ops[0].waveform, 2);
    OPL3_WriteReg(&chip, 0x105, 0x01);
    EXPECT_EQ(chip.ops[0].waveform, 2);
    OPL3_WriteReg(&chip, 0xE0, 0x06);
    EXPECT_EQ(chip.ops[0].waveform, 6);

    // A four-operator pair in OPL3 mode: the second channel's frequency and
    // key registers are ignored; it follows the first.
    OPL3_WriteReg(&chip, 0x104, 0x01);
    OPL3_WriteReg(&chip, 0xA3, 0x55);
    OPL3_WriteReg(&chip, 0xB3, 0x2A);
    EXPECT_EQ(chip.channels[3].fnum, 0);
    EXPECT_EQ(chip.ops[9].key, 0);
    OPL3_WriteReg(&chip, 0xA0, 0x44);
    OPL3_WriteReg(&chip, 0xB0, 0x31);
    EXPECT_EQ(chip.channels[3].fnum, 0x144);
    EXPECT_EQ(chip.channels[3].block, 4);
    EXPECT_EQ(chip.ops[6].key & 1, 1);
    EXPECT_EQ(chip.ops[9].key & 1, 1);

    // Registers with no operator or channel behind them change nothing.
    static opl3_state_t before;
    before = chip;
    for (uint16_t reg : {0x26, 0x47, 0xA9, 0xBE, 0xCF, 0xD0, 0x1BD, 0x103})
    {
        OPL3_WriteReg(&chip, reg, 0xFF);
    }
    EXPECT_EQ(memcmp(chip.ops, before.ops, sizeof(chip.ops)), 0);
    EXPECT_EQ(chip.rhythm, before.rhythm);
}

TEST(Opl3, BufferedWritesAreSpacedTwoNativeSamplesApart)
{
    static opl3_state_t chip;
    OPL3_ResetForRate(&chip, 49716);
    OPL3_BufferWrite(&chip, 0xA0, 1);
    OPL3_BufferWrite(&chip, 0xA1, 2);
    OPL3_BufferWrite(&chip, 0xA2, 3);
    const int expect[][3] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0},
                             {1, 2, 0}, {1, 2, 0}, {1, 2, 3}};
    for (const auto &e : expect)
    {
        OPL3_NativeSample(&chip);
        EXPECT_EQ(chip.channels[0].fnum, e[0]) << chip.write_clock;
        EXPECT_EQ(chip.channels[1].fnum, e[1]) << chip.write_clock;
        EXPECT_EQ(chip.channels[2].fnum, e[2]) << chip.write_clock;
    }

    // A full ring applies its oldest write at once and loses nothing.
    OPL3_ResetForRate(&chip, 49716);
    for (int i = 0; i < 1024; ++i)
    {
        OPL3_BufferWrite(&chip, static_cast<uint16_t>(0xA0 + i % 9), static_cast<uint8_t>(i));
    }
    EXPECT_EQ(chip.channels[0].fnum, 0);
    OPL3_BufferWrite(&chip, 0xA0, 0xEE);
    EXPECT_EQ(chip.channels[0].fnum, 0) << "the oldest write was the value 0";
    EXPECT_EQ(chip.write_clock, 2u);
    OPL3_BufferWrite(&chip, 0xA1, 0xDD);
    EXPECT_EQ(chip.channels[1].fnum, 1);
    for (int i = 0; i < 3000; ++i)
    {
        OPL3_NativeSample(&chip);
    }
    EXPECT_EQ(chip.channels[0].fnum, 0xEE);
    EXPECT_EQ(chip.channels[1].fnum, 0xDD);
    EXPECT_EQ(chip.channels[8].fnum, 1016 % 256);
}

TEST(Opl3, AtTheNativeRateEachFrameIsTheSampleBeforeTheNewest)
{
    static opl3_state_t streamed;
    static opl3_state_t stepped;
    const std::vector<reg_t> tone = Join({Tone(0), KeyOn(0)});
    OPL3_ResetForRate(&streamed, 49716);
    OPL3_ResetForRate(&stepped, 49716);
    Write(&streamed, tone);
    Write(&stepped, tone);
    const std::vector<int16_t> out = Render(&streamed, 500);
    for (size_t k = 0; k < 500; ++k)
    {
        if (k > 0)
        {
            OPL3_NativeSample(&stepped);
        }
        ASSERT_EQ(out[2 * k], stepped.old_samples[0]) << k;
        ASSERT_EQ(out[2 * k + 1], stepped.old_samples[1]) << k;
    }
    EXPECT_GT(Peak(out), 4000);
}
