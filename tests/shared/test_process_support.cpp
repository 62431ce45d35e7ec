// The test support's process runner: a run that outlives its time limit
// ends with everything it started, so that a wrapper script's engine can
// neither keep the run waiting on its output nor run on by itself.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "process.h"

TEST(ProcessRunner, ATimeoutEndsWhatTheProgramStarted)
{
    TempDir dir;
    const auto start = std::chrono::steady_clock::now();
    // The shell starts a long sleeper that holds the output pipes and
    // writes its number, then waits for it.
    const process_result_t r =
        RunProcess("/bin/sh", {"sh", "-c", "sleep 300 & echo $! > sleeper; wait"}, {}, dir.path(), 1);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(60));
    const std::string sleeper = ReadWholeFile(dir.file("sleeper"));
    ASSERT_FALSE(sleeper.empty());
    const pid_t pid = static_cast<pid_t>(std::stol(sleeper));
    // Gone (or a zombie waiting for its reaper) once the kill has landed.
    std::string status;
    for (int i = 0; i < 250; ++i)
    {
        status = ReadWholeFile("/proc/" + std::to_string(pid) + "/status");
        if (status.empty() || status.find("State:\tZ") != std::string::npos)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(status.empty() || status.find("State:\tZ") != std::string::npos) << status;
}
