// Clocks and game speed, driven by a hand-wound clock source.

#include <gtest/gtest.h>

#include "i_timer.h"

namespace
{

// The counter counts nanoseconds like SDL's on Linux; it never starts at 0,
// which the timer reads as "no base taken yet".
constexpr uint64_t NS = 1000000000;
uint64_t fake_counter;
uint32_t fake_ticks;

uint64_t FakeCounter()
{
    return fake_counter;
}
uint64_t FakeFrequency()
{
    return NS;
}
uint32_t FakeTicks()
{
    return fake_ticks;
}

constexpr timer_source_t fake_source = {FakeCounter, FakeFrequency, FakeTicks};

void Advance(uint64_t ns)
{
    fake_counter += ns;
    fake_ticks += static_cast<uint32_t>(ns / 1000000);
}

class Timer : public ::testing::Test
{
  protected:
    void SetUp() override { Restart(5 * NS); }
    void TearDown() override { I_SetTimerSource(nullptr); }

    static void Restart(uint64_t counter)
    {
        fake_counter = counter;
        fake_ticks = 1234;
        I_SetTimerSource(&fake_source);
    }
};

TEST_F(Timer, GameSpeedScalesTics)
{
    struct
    {
        int32_t percent;
        int32_t tics_per_second;
    } cases[] = {{100, 35}, {50, 17}, {200, 70}, {3, 1}, {10000, 3500}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.percent);
        Restart(5 * NS);
        I_SetTimeScale(c.percent);
        EXPECT_EQ(I_GetTime(), 0);
        Advance(NS);
        EXPECT_EQ(I_GetTime(), c.tics_per_second);
    }
}

TEST_F(Timer, ScaleIsClamped)
{
    struct
    {
        int32_t asked;
        int32_t stored;
    } cases[] = {{1, 3}, {-50, 3}, {3, 3}, {10000, 10000}, {20000, 10000}};
    for (const auto &c : cases)
    {
        I_SetTimeScale(c.asked);
        EXPECT_EQ(I_GetTimeScale(), c.stored) << c.asked;
    }
}

TEST_F(Timer, ChangingSpeedKeepsGameTimeContinuous)
{
    EXPECT_EQ(I_GetTime(), 0);
    Advance(NS + NS / 70);  // 35.5 tics
    EXPECT_EQ(I_GetTime(), 35);

    I_SetTimeScale(400);
    EXPECT_EQ(I_GetTime(), 35);
    Advance(NS);
    EXPECT_EQ(I_GetTime(), 35 + 140);

    I_SetTimeScale(100);
    EXPECT_EQ(I_GetTime(), 175);
    Advance(NS);
    EXPECT_EQ(I_GetTime(), 210);
}

TEST_F(Timer, FirstScaleChangeStartsGameTime)
{
    Advance(10 * NS);
    I_SetTimeScale(200);
    EXPECT_EQ(I_GetTime(), 0);
    Advance(NS / 2);
    EXPECT_EQ(I_GetTime(), 35);
}

TEST_F(Timer, WallClocksIgnoreGameSpeed)
{
    EXPECT_EQ(I_GetTimeMS(), 0);
    EXPECT_EQ(I_GetTimeUS(), 0u);
    I_SetTimeScale(1000);
    Advance(NS + 500000);
    EXPECT_EQ(I_GetTimeMS(), 1000);
    EXPECT_EQ(I_GetTimeUS(), 1000500u);
    EXPECT_EQ(I_GetTime(), 350);
}

TEST_F(Timer, LongRunsDoNotOverflow)
{
    // Eleven minutes at the top speed are more than 2^31 / 35 milliseconds
    // of game time.
    I_SetTimeScale(10000);
    EXPECT_EQ(I_GetTime(), 0);
    Advance(11 * 60 * NS);
    EXPECT_EQ(I_GetTime(), 11 * 60 * 3500);

    // Six hours of microseconds overflow a 64-bit product with 1000000.
    Restart(5 * NS);
    EXPECT_EQ(I_GetTimeUS(), 0u);
    Advance(6 * 3600 * NS);
    EXPECT_EQ(I_GetTimeUS(), 6ull * 3600 * 1000000);

    // After a month of machine uptime the counter times the speed no longer
    // fits 64 bits.
    Restart(30 * 24 * 3600 * NS);
    I_SetTimeScale(10000);
    EXPECT_EQ(I_GetTime(), 0);
    Advance(NS);
    EXPECT_EQ(I_GetTime(), 3500);
}

TEST_F(Timer, MillisecondClockWrapsWithSDLTicks)
{
    fake_ticks = 0xfffffc00u;
    EXPECT_EQ(I_GetTimeMS(), 0);
    fake_ticks += 2048;  // wraps past 2^32
    EXPECT_EQ(I_GetTimeMS(), 2048);
}

TEST(TimerSDL, RealClocksRunForward)
{
    I_SetTimerSource(nullptr);
    I_InitTimer();
    uint64_t first = I_GetTimeUS();
    I_Sleep(2);
    EXPECT_GT(I_GetTimeUS(), first);
    EXPECT_GE(I_GetTime(), 0);
}

}  // namespace
