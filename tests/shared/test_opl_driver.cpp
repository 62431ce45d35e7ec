// The OPL driver layer: the callback queue, the SDL driver's timers, its
// audio-clocked callbacks (pause, tempo rescaling, the full queue), the
// chip output it mixes in, and driver choice and chip detection with the
// dummy audio driver.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "i_mixlib.h"
#include "opl.h"
#include "opl_queue.h"
#include "opl_sdl.h"

namespace
{

std::vector<intptr_t> fired;

void Record(void *data)
{
    fired.push_back(reinterpret_cast<intptr_t>(data));
}

void *Tag(intptr_t tag)
{
    return reinterpret_cast<void *>(tag);
}

}  // namespace

TEST(OplQueue, PopsInDueOrderAndEqualTimesInPushOrderOfTheHeap)
{
    static opl_callback_queue_t queue;
    OPL_Queue_Clear(&queue);
    const uint64_t times[] = {500, 100, 300, 100, 900, 0, 300};
    for (size_t i = 0; i < sizeof(times) / sizeof(times[0]); ++i)
    {
        ASSERT_TRUE(OPL_Queue_Push(&queue, Record, Tag(static_cast<intptr_t>(i)), times[i]));
    }
    uint64_t last = 0;
    int count = 0;
    while (!OPL_Queue_IsEmpty(&queue))
    {
        const uint64_t due = OPL_Queue_Peek(&queue);
        opl_callback_t callback;
        void *data;
        ASSERT_TRUE(OPL_Queue_Pop(&queue, &callback, &data));
        EXPECT_GE(due, last);
        EXPECT_EQ(due, times[reinterpret_cast<intptr_t>(data)]);
        last = due;
        ++count;
    }
    EXPECT_EQ(count, 7);
    opl_callback_t callback;
    void *data;
    EXPECT_FALSE(OPL_Queue_Pop(&queue, &callback, &data));
}

TEST(OplQueue, The65thCallbackIsDroppedAndTempoScalesWhatIsLeft)
{
    static opl_callback_queue_t queue;
    OPL_Queue_Clear(&queue);
    for (int i = 0; i < OPL_QUEUE_MAX; ++i)
    {
        ASSERT_TRUE(OPL_Queue_Push(&queue, Record, nullptr, 1000 + 10 * static_cast<uint64_t>(i)));
    }
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(OPL_Queue_Push(&queue, Record, nullptr, 5));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "OPL_Queue_Push: Exceeded maximum callbacks\n");
    EXPECT_EQ(OPL_Queue_Peek(&queue), 1000u);

    // At time 200, factor 2 halves the 800 left until the first.
    OPL_Queue_AdjustCallbacks(&queue, 200, 2.0f);
    EXPECT_EQ(OPL_Queue_Peek(&queue), 600u);
    uint64_t last = 0;
    for (int i = 0; i < OPL_QUEUE_MAX; ++i)
    {
        const uint64_t due = OPL_Queue_Peek(&queue);
        EXPECT_EQ(due, 200 + (800 + 10 * static_cast<uint64_t>(i)) / 2) << i;
        EXPECT_GE(due, last);
        last = due;
        opl_callback_t callback;
        void *data;
        OPL_Queue_Pop(&queue, &callback, &data);
    }
}

// The SDL driver started on the dummy audio driver at 50000 Hz (20
// microseconds a frame), its post-mix effect detached so that the test
// alone drives the mixing.
class OplSdlDriver : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        fired.clear();
        OPL_SetSampleRate(50000);
        ASSERT_TRUE(opl_sdl_driver.Init(0x388));
        mixlib.Mix_UnregisterEffect(MIX_CHANNEL_POST, OPL_Mix_Callback);
        int freq = 0;
        mixlib.Mix_QuerySpec(&freq, nullptr, nullptr);
        if (freq != 50000)
        {
            GTEST_SKIP() << "the audio driver gave " << freq << " Hz";
        }
    }
    void TearDown() override { opl_sdl_driver.Shutdown(); }

    // Mixes frames in one call, onto silence unless base is given.
    static std::vector<int16_t> Mix(uint32_t frames)
    {
        std::vector<int16_t> out(size_t{frames} * 2, 0);
        OPL_Mix_Callback(MIX_CHANNEL_POST, out.data(), static_cast<int>(frames * 4), nullptr);
        return out;
    }
    static void Reg(uint32_t reg, uint32_t value)
    {
        opl_sdl_driver.PortWrite(reg & 0x100 ? OPL_REGISTER_PORT_OPL3 : OPL_REGISTER_PORT, reg);
        opl_sdl_driver.PortWrite(OPL_DATA_PORT, value);
    }
    static uint32_t Status() { return opl_sdl_driver.PortRead(OPL_REGISTER_PORT); }
};

TEST_F(OplSdlDriver, TimersSetTheirStatusBitsAfterTheirCounts)
{
    EXPECT_EQ(opl_sdl_driver.PortRead(OPL_REGISTER_PORT_OPL3), 0xFFu);
    Reg(OPL_REG_TIMER1, 0xFF);
    Reg(OPL_REG_TIMER2, 0xFF);
    Reg(OPL_REG_TIMER_CTRL, 0x60);  // masks both: starts neither
    Mix(50);
    EXPECT_EQ(Status(), 0u);

    Reg(OPL_REG_TIMER_CTRL, 0x21);  // timer 1 only: 80 microseconds
    Mix(4);
    EXPECT_EQ(Status(), 0u) << "80 microseconds are not yet past";
    Mix(1);
    EXPECT_EQ(Status(), 0xC0u);

    Reg(OPL_REG_TIMER_CTRL, 0x42);  // timer 2 (320 microseconds), timer 1 kept
    Mix(16);
    EXPECT_EQ(Status(), 0xC0u);
    Mix(1);
    EXPECT_EQ(Status(), 0xE0u);

    Reg(OPL_REG_TIMER_CTRL, 0x80);
    EXPECT_EQ(Status(), 0u);
}

TEST_F(OplSdlDriver, CallbacksRunAtTheFirstSampleBoundaryAtOrAfterTheirTime)
{
    opl_sdl_driver.SetCallback(1000, Record, Tag(1));
    opl_sdl_driver.SetCallback(1000, Record, Tag(2));
    opl_sdl_driver.SetCallback(1010, Record, Tag(3));
    Mix(49);
    EXPECT_TRUE(fired.empty());
    Mix(1);
    EXPECT_EQ(fired, (std::vector<intptr_t>{1, 2})) << "equal times run in the same pass";
    Mix(1);
    EXPECT_EQ(fired.size(), 3u);

    // Within one long mixing call the chunk stops at the due time.
    fired.clear();
    opl_sdl_driver.SetCallback(300, Record, Tag(4));
    opl_sdl_driver.SetCallback(0, Record, Tag(5));
    Mix(1000);
    EXPECT_EQ(fired, (std::vector<intptr_t>{5, 4}));
}

// The music code stops a song by taking the lock, clearing the queue and
// freeing what the callbacks point at. A callback the mixing thread found
// due just then must not run after that on the freed data: here the mixer
// is started while the lock is held, so it finds the callback due and waits;
// once the queue is cleared and the lock let go, nothing may fire.
TEST_F(OplSdlDriver, ACallbackClearedUnderTheLockNeverRunsAfterIt)
{
    opl_sdl_driver.SetCallback(0, Record, Tag(1));
    opl_sdl_driver.Lock();
    std::thread mixer([] { Mix(10); });
    SDL_Delay(200);  // the mixer reaches the due callback meanwhile
    opl_sdl_driver.ClearCallbacks();
    fired.push_back(-1);  // the song's data is gone from here on
    opl_sdl_driver.Unlock();
    mixer.join();
    EXPECT_EQ(fired, (std::vector<intptr_t>{-1})) << "a cleared callback ran after the lock was let go";
}

TEST_F(OplSdlDriver, ASilentChipMakesItsAudioAtOnceUntilTheFirstChipWrite)
{
    // Before any chip write the driver generates the audio itself: the
    // callback runs and the clock moves by exactly that audio.
    opl_sdl_driver.SetCallback(1000, Record, Tag(1));
    ASSERT_TRUE(opl_sdl_driver.GenerateSilence(1000));
    EXPECT_EQ(fired, (std::vector<intptr_t>{1}));
    opl_sdl_driver.SetCallback(1000, Record, Tag(2));
    Mix(49);
    EXPECT_EQ(fired.size(), 1u);
    Mix(1);
    EXPECT_EQ(fired, (std::vector<intptr_t>{1, 2}));

    // Timer registers leave the chip silent; a note register does not, and
    // from then on only the mixer makes audio.
    Reg(OPL_REG_TIMER1, 0xFF);
    EXPECT_TRUE(opl_sdl_driver.GenerateSilence(20));
    Reg(0xA0, 0x44);
    opl_sdl_driver.SetCallback(1000, Record, Tag(3));
    EXPECT_FALSE(opl_sdl_driver.GenerateSilence(1000));
    EXPECT_EQ(fired.size(), 2u);
    Mix(50);
    EXPECT_EQ(fired, (std::vector<intptr_t>{1, 2, 3}));
}

TEST_F(OplSdlDriver, PausedTimeAndTempoChangesMoveTheDueTimes)
{
    // Pausing for ten seconds leaves the callback at the same musical place.
    opl_sdl_driver.SetCallback(1000, Record, Tag(1));
    Mix(25);
    opl_sdl_driver.SetPaused(1);
    Mix(500000);
    EXPECT_TRUE(fired.empty());
    opl_sdl_driver.SetPaused(0);
    Mix(24);
    EXPECT_TRUE(fired.empty());
    Mix(1);
    EXPECT_EQ(fired.size(), 1u);

    // Factor 2 halves the 8000 microseconds left.
    fired.clear();
    opl_sdl_driver.SetCallback(10000, Record, Tag(2));
    Mix(100);
    opl_sdl_driver.AdjustCallbacks(2.0f);
    Mix(199);
    EXPECT_TRUE(fired.empty());
    Mix(1);
    EXPECT_EQ(fired.size(), 1u);

    // Cleared callbacks never run.
    fired.clear();
    opl_sdl_driver.SetCallback(100, Record, Tag(3));
    opl_sdl_driver.ClearCallbacks();
    Mix(100);
    EXPECT_TRUE(fired.empty());
}

TEST_F(OplSdlDriver, ChipOutputIsAddedToTheMix)
{
    EXPECT_EQ(Mix(1000), std::vector<int16_t>(2000, 0)) << "a reset chip adds nothing";

    // A 440 Hz tone on channel 0, through the buffered writes.
    const uint32_t regs[][2] = {{0x20, 0x21}, {0x23, 0x21}, {0x40, 0x3F}, {0x43, 0x00},
                                {0x63, 0xF0}, {0x83, 0x04}, {0xC0, 0x01}, {0xA0, 0x44},
                                {0xB0, 0x32}};
    for (const auto &r : regs)
    {
        Reg(r[0], r[1]);
    }
    std::vector<int16_t> base(20000, 1000);
    OPL_Mix_Callback(MIX_CHANNEL_POST, base.data(), static_cast<int>(base.size() * 2), nullptr);
    int above = 0;
    int below = 0;
    for (int16_t s : base)
    {
        above += s > 1000 + 3000;
        below += s < 1000 - 3000;
    }
    EXPECT_GT(above, 1000);
    EXPECT_GT(below, 1000) << "the tone is added to what the mix held";
}

TEST(OplInit, DetectsTheEmulatedOpl3AndRefusesUnknownDrivers)
{
    OPL_SetSampleRate(44100);
    for (int round = 0; round < 2; ++round)
    {
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(OPL_Init(0x388), OPL_INIT_OPL3) << round;
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "OPL_Init: Using driver 'SDL'.\n");
        OPL_Shutdown();
    }

    setenv("OPL_DRIVER", "sdl", 1);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(OPL_Init(0x388), OPL_INIT_NONE);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "OPL_Init: unknown driver: 'sdl'.\nDude.  The Adlib isn't responding.\n");
    setenv("OPL_DRIVER", "SDL", 1);
    EXPECT_EQ(OPL_Init(0x388), OPL_INIT_OPL3);
    OPL_Shutdown();
    unsetenv("OPL_DRIVER");

    // Without a driver the wrappers do nothing and read 0.
    EXPECT_EQ(OPL_ReadPort(OPL_REGISTER_PORT), 0u);
    OPL_WriteRegister(0xB0, 0x20);
    EXPECT_FALSE(OPL_WaitGenerated(10));
}

namespace
{

// A driver whose audio never runs: callbacks are accepted and never called.
bool StuckInit(uint32_t)
{
    return true;
}
void StuckNothing()
{
}
int stuck_reads = 0;
uint32_t StuckRead(opl_port_t)
{
    ++stuck_reads;
    return 0;
}
void StuckWrite(opl_port_t, uint32_t)
{
}
void StuckSetCallback(uint64_t, opl_callback_t, void *)
{
}
void StuckPaused(int)
{
}
void StuckAdjust(float)
{
}
const opl_driver_t stuck_driver = {"stuck",      StuckInit,    StuckNothing,     StuckRead,
                                   StuckWrite,   StuckSetCallback, StuckNothing, StuckNothing,
                                   StuckNothing, StuckPaused,  StuckAdjust, nullptr, false};

}  // namespace

TEST(OplInit, DetectionGivesUpWhenNoAudioIsGenerated)
{
    const opl_driver_t *const list[] = {&stuck_driver, nullptr};
    OPL_SetDriverList(list);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const uint64_t start = SDL_GetTicks64();
    EXPECT_EQ(OPL_Init(0x388), OPL_INIT_NONE);
    const uint64_t waited = SDL_GetTicks64() - start;
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "OPL_Init: No OPL detected using 'stuck' driver.\n"
              "OPL_Init: Failed to find a working driver.\n"
              "Dude.  The Adlib isn't responding.\n");
    EXPECT_NE(err.find("no audio was generated"), std::string::npos) << err;
    EXPECT_LT(waited, 20000u);
    OPL_SetDriverList(nullptr);
}
