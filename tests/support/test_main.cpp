// Entry point of every test program: headless SDL and sanitizer settings
// that must hold in each test process and in the children of death tests,
// a temporary folder of the program's own (test_tmpdir.h), and, under
// ctest, a program that ends before its tests did fails.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "process.h"
#include "test_main.h"
#include "test_tmpdir.h"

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

// Code under test that ends the process (an engine's quit, a fatal error,
// exit or _exit with status 0) would make ctest count the test cut short,
// and every test not yet run, as passed. Under ctest the program therefore
// runs its tests in a child process and stays behind as a watcher: the
// child notes in memory the two share which test runs and whether the
// tests got to their end, and the watcher, once the child is gone however
// it ended, passes its status on only when they did.
struct test_progress_t
{
    volatile sig_atomic_t ended;
    char running[256];
};

test_progress_t *progress = nullptr;
pid_t tests_pid = 0;

class RunningTest : public ::testing::EmptyTestEventListener
{
    // Forks of the test process (death tests, children a test makes) share
    // the memory: only the test process itself notes anything.
    void OnTestStart(const ::testing::TestInfo &info) override
    {
        if (getpid() == tests_pid)
        {
            snprintf(progress->running, sizeof(progress->running), "%s.%s", info.test_suite_name(),
                     info.name());
        }
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        if (getpid() == tests_pid)
        {
            progress->running[0] = '\0';
        }
    }
};

// A stalled engine start fails the running test; each test starts with no
// stall behind it (see "Stalled starts" in process.h).
class StallsPerTest : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &) override { ForgetStalls(); }
};

void FailOnStall(const std::string &text)
{
    ADD_FAILURE() << text;
}

volatile sig_atomic_t watched_pid = 0;

// A quit signal sent to the watcher alone (by a user or a tool that knows
// only its id) goes on to the tests; one the tests sent to their whole
// process group reached them already.
void PassSignalOn(int sig, siginfo_t *info, void *)
{
    if (watched_pid > 0 && (info == nullptr || info->si_pid != watched_pid))
    {
        kill(watched_pid, sig);
    }
}

// Ends the watcher as the tests' process ended: with its exit status, or
// by its signal (without a core file of the watcher's own).
[[noreturn]] void EndAs(int status)
{
    if (WIFSIGNALED(status))
    {
        const int sig = WTERMSIG(status);
        const rlimit no_core = {0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        signal(sig, SIG_DFL);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, sig);
        sigprocmask(SIG_UNBLOCK, &set, nullptr);
        raise(sig);
        _exit(128 + sig);
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

constexpr int passed_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The quit signals, blocked or unblocked in the calling process.
void MaskQuitSignals(int how)
{
    sigset_t set;
    sigemptyset(&set);
    for (const int sig : passed_signals)
    {
        sigaddset(&set, sig);
    }
    sigprocmask(how, &set, nullptr);
}

// Entered with the quit signals blocked (since before the fork): a signal
// the tests send their process group at once is held until the watcher's
// handler is in place, instead of ending the watcher by default.
[[noreturn]] void WatchTests(pid_t pid)
{
    watched_pid = pid;
    struct sigaction action = {};
    action.sa_sigaction = PassSignalOn;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int sig : passed_signals)
    {
        sigaction(sig, &action, nullptr);
    }
    MaskQuitSignals(SIG_UNBLOCK);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
    {
        if (errno != EINTR)
        {
            fprintf(stderr, "\n%s: lost the test process: %s\n", TEST_END_FAILURE, strerror(errno));
            _exit(1);
        }
    }
    // The tests are over, however they ended: what they left goes.
    TestTmpdirRemove();
    if (!progress->ended)
    {
        fflush(stdout);
        const char *how = WIFSIGNALED(status) ? "was ended by a signal" : "ended";
        if (progress->running[0] != '\0')
        {
            fprintf(stderr, "\n%s: the program %s inside test %s, before its tests did.\n", TEST_END_FAILURE,
                    how, progress->running);
        }
        else
        {
            fprintf(stderr, "\n%s: the program %s between its tests, before they were all run.\n",
                    TEST_END_FAILURE, how);
        }
        // A crash stays a crash; any other early end is a failure.
        if (!WIFSIGNALED(status))
        {
            _exit(1);
        }
    }
    EndAs(status);
}

// Splits the program into the watcher (which never returns from here) and
// the test process; false when it cannot, and the tests run unwatched.
bool RunUnderWatch()
{
    void *shared = mmap(nullptr, sizeof(test_progress_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
    {
        return false;
    }
    progress = static_cast<test_progress_t *>(shared);
    fflush(stdout);
    fflush(stderr);
    const pid_t watcher = getpid();
    MaskQuitSignals(SIG_BLOCK);
    const pid_t pid = fork();
    if (pid < 0)
    {
        MaskQuitSignals(SIG_UNBLOCK);
        return false;
    }
    if (pid > 0)
    {
        WatchTests(pid);
    }
    MaskQuitSignals(SIG_UNBLOCK);
    // The tests do not outlive a watcher that was killed outright.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != watcher)
    {
        _exit(1);
    }
    tests_pid = getpid();
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    // Output goes out line by line, as the engines' own entry has it: a
    // test program run as an engine (an engine script's child, or a child
    // entry that runs the engine's start-up) then shows the watch of its
    // start, and a failure's last lines, how far it got, not what a full
    // buffer last held; and a program killed outright loses no line.
    setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Read and dropped at once, so no child started from here inherits it.
    const char *check = getenv(TEST_END_CHECK_VARIABLE);
    const bool check_end = check != nullptr && strcmp(check, "1") == 0;
    unsetenv(TEST_END_CHECK_VARIABLE);
    ::testing::InitGoogleTest(&argc, argv);
    // The child a death test starts anew runs in its parent's folder.
    const bool death_test_child = !::testing::GTEST_FLAG(internal_run_death_test).empty();
    if (TestTmpdirStart(!death_test_child))
    {
        // Run by hand, a program whose code under test calls exit() still
        // removes it; only the process that made it does (see the watcher).
        atexit(TestTmpdirRemove);
    }
    const bool watched = check_end && !death_test_child && RunUnderWatch();
    if (watched)
    {
        ::testing::UnitTest::GetInstance()->listeners().Append(new RunningTest);
    }
    ::testing::UnitTest::GetInstance()->listeners().Append(new StallsPerTest);
    stall_report = FailOnStall;
    const int status = RUN_ALL_TESTS();
    if (watched)
    {
        progress->ended = 1;
    }
    TestTmpdirRemove();
    return status;
}
