// The benchmarks' timing-demo runner: reading the engine's report, sizing
// the demo so that a run lasts long enough for the report's 1/35 s clock,
// the frame sizes it clears and the processors it clears them on, and the
// peak resident memory the process runner reads from the kernel.

#include <gtest/gtest.h>

#include <sched.h>

#include <string>

#include "bench_timedemo.h"
#include "d_timedemo.h"
#include "process.h"

// The engines' report reads back in the runner; a run too short for the
// clock gives its tics and time but no rate, never an infinite one.
TEST(TimeDemoRunner, EngineReportRoundTrips)
{
    struct
    {
        int tics, realtics;
        const char *rate_line;
    } cases[] = {
        {700, 20, "Average fps: 1225.000000"},
        {350, 0, "Average fps: not measured (the run took less than one tic)"},
        {0, 0, "Average fps: not measured (the run took less than one tic)"},
    };
    for (const auto &c : cases)
    {
        char line[160];
        D_TimeDemoResult(line, sizeof(line), c.tics, c.realtics);
        const std::string text = line;
        EXPECT_EQ(text, "Timed " + std::to_string(c.tics) + " gametics in " + std::to_string(c.realtics) +
                            " realtics.\n" + c.rate_line);
        int tics = -1;
        int realtics = -1;
        if (c.tics > 0)
        {
            ASSERT_TRUE(ParseTimeDemoReport(text, &tics, &realtics)) << text;
            EXPECT_EQ(tics, c.tics);
            EXPECT_EQ(realtics, c.realtics);
        }
    }
}

TEST(TimeDemoRunner, ReadsTheEngineReport)
{
    struct
    {
        const char *text;
        bool ok;
        int tics;
        int realtics;
    } cases[] = {
        {"Timed 700 gametics in 20 realtics.\nAverage fps: 1225.000000\n", true, 700, 20},
        // Start-up lines before it, and a run shorter than one tic.
        {"W_Init: loading\nV_Init\nTimed 105 gametics in 0 realtics.\n", true, 105, 0},
        {"R_Init\n", false, 0, 0},
        {"Timed 0 gametics in 3 realtics.\n", false, 0, 0},
        {"Timed 70 gametics in -1 realtics.\n", false, 0, 0},
        {"Timed 70 gametics\n", false, 0, 0},
    };
    for (const auto &c : cases)
    {
        int tics = 0;
        int realtics = 0;
        EXPECT_EQ(ParseTimeDemoReport(c.text, &tics, &realtics), c.ok) << c.text;
        if (c.ok)
        {
            EXPECT_EQ(tics, c.tics) << c.text;
            EXPECT_EQ(realtics, c.realtics) << c.text;
        }
    }
}

TEST(TimeDemoRunner, SizesTheNextDemoToLastTheWantedTime)
{
    struct
    {
        int tics, realtics, max_tics, want;
    } cases[] = {
        // 3,675 tics a second shown: 3.3 s of that, in 10 s stretches.
        {105, 1, 1000000, 12250},
        // Zero realtics counts as one.
        {105, 0, 1000000, 12250},
        // 105 a second: one stretch would do, but at least twice as many.
        {105, 35, 1000000, 350},
        {350, 100, 1000000, 700},
        {100000, 1, 150000, 150000},
    };
    for (const auto &c : cases)
    {
        EXPECT_EQ(NextDemoTics(c.tics, c.realtics, 3.0, c.max_tics), c.want)
            << c.tics << " tics in " << c.realtics;
    }
}

TEST(TimeDemoRunner, ClearsTheEnginesFrameSizes)
{
    struct
    {
        int resolution, widescreen, width, height;
    } cases[] = {
        {1, 3, 428, 200}, {2, 3, 852, 400}, {6, 3, 2560, 1200}, {6, 0, 1920, 1200},
    };
    for (const auto &c : cases)
    {
        int width = 0;
        int height = 0;
        TimeDemoFrameSize(c.resolution, c.widescreen, &width, &height);
        EXPECT_EQ(width, c.width) << c.resolution << " " << c.widescreen;
        EXPECT_EQ(height, c.height) << c.resolution << " " << c.widescreen;
    }
}

// The clear is timed on each processor in turn; the engines started after
// it inherit the runner's processors, so it must give all of them back.
TEST(TimeDemoRunner, ClearRateLeavesTheRunnersProcessorsAsTheyWere)
{
    cpu_set_t before;
    CPU_ZERO(&before);
    ASSERT_EQ(sched_getaffinity(0, sizeof(before), &before), 0);
    EXPECT_GT(FrameClearRate(64, 40, 0.02), 0.0);
    cpu_set_t after;
    CPU_ZERO(&after);
    ASSERT_EQ(sched_getaffinity(0, sizeof(after), &after), 0);
    EXPECT_TRUE(CPU_EQUAL(&before, &after));
}

TEST(ProcessRunner, ReportsTheChildsPeakResidentMemory)
{
    // dd fills a buffer of the block size: 64 MiB against 4 KiB.
    const process_result_t big =
        RunProcess("/bin/dd", {"dd", "if=/dev/zero", "of=/dev/null", "bs=64M", "count=1"});
    const process_result_t small =
        RunProcess("/bin/dd", {"dd", "if=/dev/zero", "of=/dev/null", "bs=4k", "count=1"});
    ASSERT_EQ(big.exit_status, 0) << big.err;
    ASSERT_EQ(small.exit_status, 0) << small.err;
    EXPECT_GE(big.peak_rss_kib, 64 * 1024);
    EXPECT_GT(small.peak_rss_kib, 0);
    EXPECT_LT(small.peak_rss_kib, big.peak_rss_kib - 32 * 1024);
}
