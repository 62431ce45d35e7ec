// Entry point of every test program: headless SDL and sanitizer settings
// that must hold in each test process and in the children of death tests,
// and, under ctest, a program that ends before its tests did fails.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include <gtest/gtest.h>

#include "test_main.h"

// Allocation failures are tested, so the sanitizer allocator must return
// null instead of aborting. Leaks are reported: data kept until exit stays
// reachable from globals, so what is reported is lost.
extern "C" const char *__asan_default_options()
{
    return "allocator_may_return_null=1:detect_leaks=1";
}

extern "C" const char *__ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

namespace
{

// Code under test that calls exit() (an engine's quit, a fatal error) ends
// the program wherever it is; with status 0, ctest would count every test
// not yet run, and the one cut short, as passed. An exit routine sees
// whether the tests got to their end and turns such an exit into a failure.
// Only the program ctest started checks: the children that tests start from
// it (script children, death tests, forks) end by exit on purpose.
pid_t checked_pid = 0;
bool tests_ended = false;
char running_test[256] = "";

class RunningTest : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &info) override
    {
        snprintf(running_test, sizeof(running_test), "%s.%s", info.test_suite_name(), info.name());
    }
    void OnTestEnd(const ::testing::TestInfo &) override { running_test[0] = '\0'; }
};

void FailAnEarlyEnd()
{
    if (tests_ended || getpid() != checked_pid)
    {
        return;
    }
    fflush(stdout);
    if (running_test[0] != '\0')
    {
        fprintf(stderr, "\n%s: the program ended inside test %s, before its tests did.\n", TEST_END_FAILURE,
                running_test);
    }
    else
    {
        fprintf(stderr, "\n%s: the program ended between its tests, before they were all run.\n",
                TEST_END_FAILURE);
    }
    _exit(1);
}

}  // namespace

int main(int argc, char **argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Read and dropped at once, so no child started from here inherits it.
    const char *check = getenv(TEST_END_CHECK_VARIABLE);
    const bool check_end = check != nullptr && strcmp(check, "1") == 0;
    unsetenv(TEST_END_CHECK_VARIABLE);
    ::testing::InitGoogleTest(&argc, argv);
    if (check_end && ::testing::GTEST_FLAG(internal_run_death_test).empty())
    {
        checked_pid = getpid();
        atexit(FailAnEarlyEnd);
        ::testing::UnitTest::GetInstance()->listeners().Append(new RunningTest);
    }
    const int status = RUN_ALL_TESTS();
    tests_ended = true;
    return status;
}
