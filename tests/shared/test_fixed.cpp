// Fixed-point arithmetic, the trigonometric tables and the random streams:
// everything here must come out bit-identical on every machine.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>

#include "m_fixed.h"
#include "m_random.h"
#include "tables.h"

static const double kPi = 3.14159265358979323846;

TEST(Fixed, MultiplyShiftsTheWideProductArithmetically)
{
    struct
    {
        fixed_t a, b, product;
    } cases[] = {
        {32768, -3, -2},  // -98304 >> 16 rounds towards minus infinity
        {FRACUNIT, FRACUNIT, FRACUNIT},
        {-FRACUNIT, 3 * FRACUNIT / 2, -3 * FRACUNIT / 2},
        {INT32_MAX, INT32_MAX, -65536},  // bits above 32 are cut off
        {INT32_MIN, INT32_MIN, 0},
    };
    for (const auto &c : cases)
    {
        EXPECT_EQ(FixedMul(c.a, c.b), c.product) << c.a << " * " << c.b;
    }
}

TEST(Fixed, DivideSaturatesBeforeItCouldOverflow)
{
    struct
    {
        fixed_t a, b, quotient;
    } cases[] = {
        {65536, 0, INT32_MAX},
        {-65536, 0, INT32_MIN},
        {0, 0, INT32_MAX},
        {1 << 29, 65536, 1 << 29},
        // The exact quotient would fit, but |a| >> 14 is not below |b|.
        {1 << 30, 65536, INT32_MAX},
        {-(1 << 30), 65536, INT32_MIN},
        {1 << 30, -65536, INT32_MIN},
        {-(1 << 30), -65536, INT32_MAX},
        // Truncation towards zero.
        {1, 3, 21845},
        {-1, 3, -21845},
        {3 * FRACUNIT, -2 * FRACUNIT, -3 * FRACUNIT / 2},
        // The most negative value counts as negative in the magnitude test.
        {INT32_MIN, 65536, INT32_MIN},
        {INT32_MIN, 1, 0},  // -2^47 cut to 32 bits
        {0, INT32_MIN, INT32_MIN},
        {INT32_MIN, INT32_MIN, INT32_MAX},
        // Would slip past the magnitude test into a division by zero.
        {INT32_MIN, 0, INT32_MIN},
    };
    for (const auto &c : cases)
    {
        EXPECT_EQ(FixedDiv(c.a, c.b), c.quotient) << c.a << " / " << c.b;
    }
}

// The closed form against the column by column stepping it replaces, for
// every small remainder, span and step count, and a few wide ones.
TEST(Fixed, RemainderStepsMatchStepByStep)
{
    const auto stepped = [](int64_t rem, int64_t span, int64_t steps) {
        remsteps_t r{0, 0};
        for (int64_t i = 0; i < steps; ++i)
        {
            r.err += rem;
            if (r.err >= span)
            {
                r.err -= span;
                ++r.carry;
            }
            else if (r.err <= -span)
            {
                r.err += span;
                --r.carry;
            }
        }
        return r;
    };
    for (int64_t span = 1; span <= 12; ++span)
    {
        for (int64_t rem = 1 - span; rem < span; ++rem)
        {
            for (int64_t steps = 0; steps <= 3 * span + 2; ++steps)
            {
                const remsteps_t want = stepped(rem, span, steps);
                const remsteps_t got = RemainderSteps(rem, span, steps);
                ASSERT_EQ(got.carry, want.carry) << rem << " " << span << " " << steps;
                ASSERT_EQ(got.err, want.err) << rem << " " << span << " " << steps;
            }
        }
    }
    for (const int64_t rem : {INT64_C(2559), INT64_C(-2559), INT64_C(1279), INT64_C(-1)})
    {
        const remsteps_t want = stepped(rem, 2560, 2559);
        const remsteps_t got = RemainderSteps(rem, 2560, 2559);
        EXPECT_EQ(got.carry, want.carry) << rem;
        EXPECT_EQ(got.err, want.err) << rem;
    }
}

TEST(Tables, SlopeDivPicksTheTangentIndex)
{
    struct
    {
        unsigned int num, den;
        int index;
    } cases[] = {
        {1, 511, SLOPERANGE},  // denominator too small
        {0, 511, SLOPERANGE},
        {256, 1024, 512},
        {1024, 512, SLOPERANGE},  // 8192 / 2 capped
        {0, 512, 0},
        {0xffffffffu, 0x10000, SLOPERANGE},
        {0x20000000, 0x40000000, 0},  // num * 8 wraps to 0 in 32 bits
        {0x10000, 0x10000, SLOPERANGE},
        {0x8000, 0x10000, 1024},
    };
    for (const auto &c : cases)
    {
        EXPECT_EQ(SlopeDiv(c.num, c.den), c.index) << c.num << " / " << c.den;
    }
}

TEST(Tables, TellingEntries)
{
    struct
    {
        int index;
        fixed_t value;
    } sines[] = {
        {0, 25},       {1, 75},       {1024, 46358}, {2047, 65535}, {2048, 65535},
        {4095, 25},    {4096, -25},   {6144, -65535}, {8191, -25},  {10239, 65535},
    };
    for (const auto &e : sines)
    {
        EXPECT_EQ(finesine[e.index], e.value) << "finesine[" << e.index << "]";
    }

    struct
    {
        int index;
        fixed_t value;
    } tangents[] = {
        {0, -170910304}, {1, -56965752}, {1024, -65485}, {2047, -25},
        {2048, 25},      {3072, 65586},  {4094, 56965752}, {4095, 170910304},
    };
    for (const auto &e : tangents)
    {
        EXPECT_EQ(finetangent[e.index], e.value) << "finetangent[" << e.index << "]";
    }

    struct
    {
        int index;
        angle_t value;
    } angles[] = {
        {0, 0},           {1, 333772},       {2, 667544},
        {1024, 316933408}, {2047, 536704000}, {2048, ANG45},
    };
    for (const auto &e : angles)
    {
        EXPECT_EQ(tantoangle[e.index], e.value) << "tantoangle[" << e.index << "]";
    }
}

// The entries where the table is one unit away from the exact formula (the
// angle is rounded to single precision before its sine is taken). Recorded
// demos go out of step when any of these is off by one, so each is pinned.
TEST(Tables, SineEntriesOffTheExactFormula)
{
    struct
    {
        int index;
        fixed_t value;
    } entries[] = {
        {455, 22433},   {1080, 48305},  {2268, 64600},  {3212, 41088},  {3324, 36556},
        {3640, 22433},  {3822, 13646},  {4147, -2588},  {4551, -22433}, {4959, -40299},
        {5174, -48236}, {6722, -59189}, {7111, -48305}, {7140, -47307}, {7170, -46251},
        {7328, -40299}, {7396, -37550}, {7420, -36556}, {7947, -12217}, {8077, -5747},
        {8140, -2588},  {8262, 3542},   {8306, 5747},   {8821, 30427},  {8823, 30516},
        {8963, 36556},  {9055, 40299},  {9259, 47861},  {9272, 48305},  {9325, 50064},
        {9451, 53912},  {9465, 54309},  {10019, 64600},
    };
    for (const auto &e : entries)
    {
        EXPECT_EQ(finesine[e.index], e.value) << "finesine[" << e.index << "]";
    }
}

TEST(Tables, SineIsWithinOneOfTheFormulaAndCosineIsTheSameData)
{
    EXPECT_EQ(finecosine, finesine + 2048);
    for (int i = 0; i < FINESINE_COUNT; ++i)
    {
        // Within one unit of the formula truncated to a whole number.
        const auto formula =
            static_cast<int32_t>(std::sin((i + 0.5) * 2 * kPi / FINEANGLES) * 65536);
        ASSERT_LE(std::abs(finesine[i] - formula), 1) << "finesine[" << i << "]";
    }
}

TEST(Tables, TangentRisesAndFollowsTheFormulaAwayFromTheSteepEnds)
{
    for (int i = 0; i < FINEANGLES / 2; ++i)
    {
        ASSERT_EQ(finetangent[i], -finetangent[4095 - i]) << i;
        if (i > 0)
        {
            ASSERT_LT(finetangent[i - 1], finetangent[i]) << i;
        }
    }
    // From -67.5 to +67.5 degrees.
    for (int i = 512; i < 3584; ++i)
    {
        const double exact = std::tan((i - 2048 + 0.5) * kPi / 4096) * 65536;
        ASSERT_LE(std::fabs(finetangent[i] - exact), 1.0) << "finetangent[" << i << "]";
    }
}

TEST(Tables, TanToAngleRisesAndFollowsTheFormula)
{
    for (int i = 0; i <= SLOPERANGE; ++i)
    {
        const double exact = std::atan(i / 2048.0) / (2 * kPi) * 4294967296.0;
        ASSERT_LE(std::fabs(tantoangle[i] - exact), 16.0) << "tantoangle[" << i << "]";
        if (i > 0)
        {
            ASSERT_LT(tantoangle[i - 1], tantoangle[i]) << i;
        }
    }
}

class Random : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        rndtable = rndtable_zarn_velmoor;
        M_ClearRandom();
    }
};

TEST_F(Random, EachStreamStartsAtEntryOneAndLeavesTheOthersAlone)
{
    EXPECT_EQ(P_Random(), 8);
    EXPECT_EQ(P_Random(), 109);
    EXPECT_EQ(P_Random(), 220);

    EXPECT_EQ(MK_Random(), 8);
    EXPECT_EQ(MK_Random(), 109);
    EXPECT_EQ(M_Random(), 8);

    EXPECT_EQ(p_rndindex, 3);
    EXPECT_EQ(mk_rndindex, 2);
    EXPECT_EQ(m_rndindex, 1);

    M_ClearRandom();
    EXPECT_EQ(p_rndindex, 0);
    EXPECT_EQ(mk_rndindex, 0);
    EXPECT_EQ(m_rndindex, 0);
    EXPECT_EQ(P_Random(), 8);
}

TEST_F(Random, IndexWrapsAfterTheLastEntry)
{
    for (int i = 1; i < 255; ++i)
    {
        P_Random();
    }
    EXPECT_EQ(P_Random(), 249);  // entry 255
    EXPECT_EQ(P_Random(), 0);    // entry 0
    EXPECT_EQ(p_rndindex, 0);
    EXPECT_EQ(P_Random(), 8);

    // An index stored from outside still lands inside the table.
    p_rndindex = -1;
    EXPECT_EQ(P_Random(), 0);
    m_rndindex = 1000;  // 1001 & 255 = 233
    EXPECT_EQ(M_Random(), rndtable_zarn_velmoor[233]);
    EXPECT_EQ(m_rndindex, 233);
}

TEST_F(Random, DrawsReadTheSelectedTable)
{
    uint8_t other[256];
    for (int i = 0; i < 256; ++i)
    {
        other[i] = static_cast<uint8_t>(255 - i);
    }
    rndtable = other;
    EXPECT_EQ(P_Random(), 254);
    EXPECT_EQ(MK_Random(), 254);
}

TEST(RandomSeed, StepsTheLinearCongruentialGenerator)
{
    mk_rand_seed = 1;
    EXPECT_EQ(MK_NextSeed(), 2745024u);
    EXPECT_EQ(MK_NextSeed(), 3357800067u);
    EXPECT_EQ(MK_NextSeed() >> 17, 3167u);
    EXPECT_EQ(mk_rand_seed, 415139642u);

    mk_rand_seed = 0xffffffffu;  // wraps modulo 2^32
    EXPECT_EQ(MK_NextSeed(), 2316998u);
}
