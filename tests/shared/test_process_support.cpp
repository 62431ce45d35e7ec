// The test support's process runner: a run that outlives its time limit
// ends with everything it started, so that a wrapper script's engine can
// neither keep the run waiting on its output nor run on by itself; a child
// run in a network of its own has nothing but its loopback; a run that
// ends by a signal is described by name. And the test programs' entry: a
// program that code under test ends part-way fails.

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <grp.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "engine_script.h"
#include "netgame_ends.h"
#include "netgame_peers.h"
#include "preload.h"
#include "process.h"
#include "start_stall.h"
#include "test_main.h"
#include "xvfb.h"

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

// A child given a network of its own sees a namespace other than this
// process's, with the loopback as its only interface, up (its addresses are
// in the routing table only then).
static std::string WhyNotOwnNetwork(const process_result_t &r)
{
    const std::string ours = std::filesystem::read_symlink("/proc/self/ns/net").string();
    const size_t end = r.out.find('\n');
    if (r.exit_status != 0 || end == std::string::npos)
        return "the child failed: " + r.out + r.err;
    if (r.out.substr(0, end) == ours)
        return "the child shares this process's network namespace " + ours;
    // The interface table: two heading lines, then one line per interface.
    const size_t table = r.out.find("Inter-|");
    const size_t trie = r.out.find("--\n", table);
    if (table == std::string::npos || trie == std::string::npos)
        return "no interface table: " + r.out;
    std::istringstream lines(r.out.substr(table, trie - table));
    std::string line;
    std::vector<std::string> interfaces;
    for (int row = 0; std::getline(lines, line); ++row)
    {
        if (row >= 2)
        {
            const std::string name = line.substr(0, line.find(':'));
            interfaces.push_back(name.substr(name.find_first_not_of(' ')));
        }
    }
    if (interfaces != std::vector<std::string>{"lo"})
        return "interfaces other than the loopback: " + r.out;
    if (r.out.find("127.0.0.1", trie) == std::string::npos)
        return "the loopback is down: " + r.out;
    return "";
}

// The exit status of a trial child that found the system refusing it.
constexpr int SKIPPED = 77;

static process_result_t ShowNetwork()
{
    return RunProcess("/bin/sh",
                      {"sh", "-c", "readlink /proc/self/ns/net; cat /proc/net/dev; echo --; cat /proc/net/fib_trie"},
                      {}, "/", 60, true);
}

TEST(ProcessRunner, AChildGetsANetworkOfItsOwn)
{
    const std::string unavailable = OwnNetworkUnavailable();
    if (!unavailable.empty())
        GTEST_SKIP() << "no network namespace here: " << unavailable;
    EXPECT_EQ(WhyNotOwnNetwork(ShowNetwork()), "");

    // A user that may not make a network namespace gets one through a user
    // namespace of its own, where the system gives one to such a user: a
    // chroot, many containers and some distributions give none.
    if (getuid() != 0)
        return;
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        close(report[0]);
        std::string why;
        int status = 1;
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
        {
            why = std::string("cannot become user 65534: ") + strerror(errno);
            status = SKIPPED;
        }
        else
        {
            // As a process started by that user would be: a change of user
            // leaves the process's own /proc files to root.
            prctl(PR_SET_DUMPABLE, 1);
            why = OwnNetworkUnavailableNow();
            if (!why.empty())
                status = SKIPPED;
            else
                why = WhyNotOwnNetwork(ShowNetwork());
        }
        [[maybe_unused]] ssize_t ignored = write(report[1], why.data(), why.size());
        _exit(why.empty() ? 0 : status);
    }
    close(report[1]);
    std::string why;
    char buf[512];
    for (ssize_t got; (got = read(report[0], buf, sizeof(buf))) != 0;)
    {
        if (got > 0)
            why.append(buf, static_cast<size_t>(got));
        else if (errno != EINTR)
            break;
    }
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    if (WEXITSTATUS(status) == SKIPPED)
        GTEST_SKIP() << "no network namespace for a user other than root here: " << why;
    EXPECT_EQ(WEXITSTATUS(status), 0) << why;
}

// A run ended by a signal is described with the signal's name and the last
// lines it printed; so is one the time limit ended.
TEST(ProcessRunner, AnAbnormalEndIsDescribedByItsSignalAndLastLines)
{
    const struct
    {
        const char *script;
        int timeout_s;
        const char *described;
    } cases[] = {
        {"echo first; echo last; echo oops >&2; kill -SEGV $$", 60, "ended by signal 11 (SIGSEGV"},
        {"echo first; echo last; echo oops >&2; exec sleep 300", 1, "killed at the end of its time limit"},
    };
    for (const auto &c : cases)
    {
        const process_result_t r = RunProcess("/bin/sh", {"sh", "-c", c.script}, {}, "", c.timeout_s);
        const std::string text = DescribeEnd(r, 1);
        EXPECT_NE(text.find(c.described), std::string::npos) << text;
        EXPECT_NE(text.find("    last\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("first"), std::string::npos) << text;
        EXPECT_NE(text.find("    oops\n"), std::string::npos) << text;
    }
}

// An engine that runs its first tic without printing the line a start-up
// test waits for fails the test at once and is asked to quit, rather than
// being waited for while it plays its title loop. (The time limit here only
// ends a run the helper would wrongly wait on.)
TEST(ProcessRunner, AnEngineRunningOnWithoutTheAwaitedLineFailsAtOnce)
{
    static TempDir dir;
    static process_result_t r;
    EXPECT_NONFATAL_FAILURE(
        r = RunEngineThroughStart(MARL_ZARN_BINARY, {MARL_ZARN_BINARY, "-nogui", "-iwad", MARL_SAMPLE_WAD},
                                  IsolatedEngineEnv(dir), dir.path(), "a refusal that never comes", 30),
        "never printed \"a refusal that never comes\" in its start-up or its first tic");
    EXPECT_FALSE(r.timed_out) << DescribeEnd(r);
    EXPECT_EQ(r.exit_status, 0) << DescribeEnd(r);
    EXPECT_NE(r.out.find(FIRST_TIC_LINE), std::string::npos) << r.out;
}

// A start that ends, or stalls, before the awaited line fails with that
// line too: at the end, and at the time limit given for the start.
TEST(ProcessRunner, AStartThatEndsOrStallsWithoutTheAwaitedLineFailsWithIt)
{
    const struct
    {
        const char *script;
        int timeout_s;
        const char *said;
        bool timed_out;
    } cases[] = {
        {"echo starting; exit 3", 60, "never printed \"the awaited line\"\n", false},
        {"echo starting; exec sleep 60", 2,
         "never printed \"the awaited line\" in the 2 seconds it was given to reach its first tic", true},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.script);
        static process_result_t r;
        static const char *script;
        static int timeout_s;
        script = c.script;
        timeout_s = c.timeout_s;
        const auto started = std::chrono::steady_clock::now();
        EXPECT_NONFATAL_FAILURE(
            r = RunEngineThroughStart("/bin/sh", {"sh", "-c", script}, {}, "", "the awaited line", timeout_s),
            c.said);
        EXPECT_EQ(r.timed_out, c.timed_out) << DescribeEnd(r);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(c.timeout_s / 2 + 5));
    }
}

// ---- Stalled starts ----

constexpr const char *STALL_PIDS = "MARL_STALL_PIDS";
constexpr const char *STALL_TEXT = "stalled in its start: it did not print ";
constexpr const char *STALL_TEXT_START = " stalled ";

// Appends the process's id to the file that STALL_PIDS names.
static void NoteStalledPid(pid_t pid)
{
    if (FILE *file = fopen(getenv(STALL_PIDS), "a"))
    {
        fprintf(file, "%ld\n", static_cast<long>(pid));
        fclose(file);
    }
}

static void NoteQuitRequest(int) {}

// The start's limit as the test set it, until the test ends however it
// ends.
struct start_limit_guard_t
{
    explicit start_limit_guard_t(int limit_s) { SetStartTimeLimit(limit_s); }
    ~start_limit_guard_t()
    {
        SetStartTimeLimit(0);
        ForgetStalls();
    }
};

// Run by StalledStart.EveryLauncherEndsItAndWhatItStarted only: an engine
// that stalls in its start. Like an engine, it only notes a quit request,
// and it has started a helper of its own that stalls with it.
TEST(StallChild, NeverStarts)
{
    if (!IsScriptChild() || getenv(STALL_PIDS) == nullptr)
        GTEST_SKIP() << "run by StalledStart.EveryLauncherEndsItAndWhatItStarted";
    struct sigaction action = {};
    action.sa_handler = NoteQuitRequest;
    sigaction(SIGTERM, &action, nullptr);
    const pid_t helper = fork();
    if (helper == 0)
    {
        for (;;)
            pause();
    }
    NoteStalledPid(helper);
    NoteStalledPid(getpid());
    // Not flushed: a script child's output goes out line by line, as an
    // engine's does, so the stall's report shows the line.
    printf("starting\n");
    for (;;)
        pause();
}

// The ids of the file whose processes still run (not gone, nor a zombie
// left for its reaper), after up to five seconds for the kill to land.
static std::string StillRunning(const std::string &pid_file)
{
    std::istringstream pids(ReadWholeFile(pid_file));
    std::string alive;
    for (long pid; pids >> pid;)
    {
        std::string status;
        for (int i = 0; i < 250; ++i)
        {
            status = ReadWholeFile("/proc/" + std::to_string(pid) + "/status");
            if (status.empty() || status.find("State:\tZ") != std::string::npos)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!status.empty() && status.find("State:\tZ") == std::string::npos)
            alive += std::to_string(pid) + " ";
    }
    return alive;
}

// A start that never runs its first tic is given up at the start's limit
// by every helper that starts an engine, however long the run's own limit:
// the failure names the line waited for, the child and what it started end
// (a terminate signal, then a kill), and a later start of the same test is
// not made at all.
TEST(StalledStart, EveryLauncherEndsItAndWhatItStarted)
{
    constexpr int LIMIT_S = 1;
    const start_limit_guard_t limit(LIMIT_S);
    TempDir dir;
    const std::string pid_file = dir.file("pids");
    const std::string pids_env = std::string(STALL_PIDS) + "=" + pid_file;
    // The stand-in engine as a program of its own: a shell that ignores
    // the terminate signal, as does the helper it starts.
    const std::vector<std::string> shell = {
        "sh", "-c", "trap '' TERM; sleep 300 & echo $! >> \"$MARL_STALL_PIDS\"; echo $$ >> \"$MARL_STALL_PIDS\"; "
                    "echo starting; wait"};
    const std::string child_test = "StallChild.NeverStarts";
    // Far above the start's limit and its grace, so that a run the watch
    // missed shows, yet short enough to fail in seconds.
    constexpr int RUN_LIMIT_S = 20;
    const netgame_engine_t peer_engine = {"StallChild.NeverStarts", "/bin/false", "", false};
    const struct
    {
        const char *helper;
        std::function<process_result_t()> run;
    } launchers[] = {
        {"RunEngine", [&] { return RunEngine("/bin/sh", shell, {pids_env}, dir.path(), RUN_LIMIT_S); }},
        {"RunEngineUntil",
         [&] { return RunEngineUntil("/bin/sh", shell, {pids_env}, dir.path(), "never", RUN_LIMIT_S); }},
        {"RunEngineThroughStart",
         [&] { return RunEngineThroughStart("/bin/sh", shell, {pids_env}, dir.path(), "never", RUN_LIMIT_S); }},
        {"ChildProcess::WatchStart",
         [&] {
             ChildProcess child("/bin/sh", shell, {pids_env}, dir.path());
             child.WatchStart();
             EXPECT_FALSE(WaitForOutput(child, "never", RUN_LIMIT_S));
             return child.Wait(RUN_LIMIT_S);
         }},
        {"RunScriptChild", [&] { return RunScriptChild(child_test, dir, {pids_env}, RUN_LIMIT_S); }},
        {"StartScriptChild", [&] { return StartScriptChild(child_test, dir, {pids_env})->Wait(RUN_LIMIT_S); }},
        {"RunScriptChildrenAtOnce",
         [&] {
             const std::vector<process_result_t> all =
                 RunScriptChildrenAtOnce(child_test, {{pids_env}, {pids_env}}, RUN_LIMIT_S);
             // The second is ended at once once the first has stalled.
             EXPECT_TRUE(all.at(1).stalled);
             return all.at(0);
         }},
        {"StartNetPeer",
         [&] {
             const std::unique_ptr<net_peer_t> peer = StartNetPeer(peer_engine, "-server", 100, {pids_env});
             EXPECT_FALSE(WaitForNetServer(*peer, FreeUdpPort(), RUN_LIMIT_S));
             FinishNetPeer(*peer);
             return peer->result;
         }},
    };
    for (const auto &launcher : launchers)
    {
        SCOPED_TRACE(launcher.helper);
        ForgetStalls();
        remove(pid_file.c_str());
        const auto started = std::chrono::steady_clock::now();
        ::testing::TestPartResultArray failures;
        process_result_t r;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            r = launcher.run();
        }
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_LT(took, std::chrono::seconds(LIMIT_S + STALL_GRACE_S + 8)) << "a run the watch missed";
        EXPECT_TRUE(r.stalled) << DescribeEnd(r);
        EXPECT_EQ(r.start_limit_s, LIMIT_S);
        // Told once, with the line and the child's last lines.
        int told = 0;
        for (int i = 0; i < failures.size(); ++i)
        {
            const std::string message = failures.GetTestPartResult(i).message();
            if (message.find(STALL_TEXT) != std::string::npos)
            {
                ++told;
                EXPECT_NE(message.find("\"TryRunTics: the game has run its first tic.\" in the 1 seconds it was given"),
                          std::string::npos)
                    << message;
                EXPECT_NE(message.find("    starting\n"), std::string::npos) << message;
            }
        }
        EXPECT_EQ(told, 1) << failures.size() << " failures";
        EXPECT_EQ(StillRunning(pid_file), "");
        EXPECT_NE(ReadWholeFile(pid_file), "") << "the stand-in never ran";
    }

    // Once one start has stalled, the next of the same test is not made.
    const auto started = std::chrono::steady_clock::now();
    const process_result_t again = RunEngine("/bin/sh", {"sh", "-c", "echo ran"}, {}, "", 300);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_TRUE(again.stalled);
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(again.err, std::string(STALL_NOT_STARTED) + "\n");
    // Nor is a child's: it is as one that stalled, ended already.
    ChildProcess child(MARL_ZARN_BINARY, {MARL_ZARN_BINARY, "-nogui"}, {}, dir.path());
    EXPECT_EQ(child.pid(), -1);
    EXPECT_FALSE(child.Running());
    const process_result_t never = child.Wait(10);
    EXPECT_TRUE(never.stalled);
    EXPECT_EQ(never.exit_status, -1);
    EXPECT_EQ(never.err, std::string(STALL_NOT_STARTED) + "\n");
}

// A start that runs its first tic is not watched any more, however long
// the run then lasts, and a program that is not an engine is not watched.
TEST(StalledStart, AStartedRunOrAProgramNotWatchedPlaysOn)
{
    const start_limit_guard_t limit(1);
    const std::string first_tic = std::string("printf '%s' '") + FIRST_TIC_LINE + "'; sleep 2; echo done";
    const process_result_t engine = RunEngine("/bin/sh", {"sh", "-c", first_tic}, {}, "", 60);
    const process_result_t other = RunProcess("/bin/sh", {"sh", "-c", "sleep 2; echo done"}, {}, "", 60);
    EXPECT_FALSE(engine.stalled);
    EXPECT_EQ(engine.exit_status, 0) << DescribeEnd(engine);
    EXPECT_EQ(engine.out, std::string(FIRST_TIC_LINE) + "done\n");
    EXPECT_FALSE(other.stalled);
    EXPECT_EQ(other.out, "done\n");
}

// Which starts the rule watches, and what they await besides the first tic.
TEST(StalledStart, EngineStartsAreKnownByTheProgramsTheyRun)
{
    const std::string self = "/some/folder/test_something";
    const std::string script_child = std::string(SCRIPT_CHILD_VARIABLE) + "=/some/folder";
    const struct
    {
        const char *what;
        std::string program;
        std::vector<std::string> args;
        std::vector<std::string> env;
        bool watched;
        bool dedicated;
    } cases[] = {
        {"an engine", MARL_ZARN_BINARY, {"marl-zarn", "-nogui"}, {}, true, false},
        {"the other engine", MARL_MIREL_BINARY, {MARL_MIREL_BINARY}, {}, true, false},
        {"a wrapper script", "/bin/sh", {"sh", "-c", "exec \"$0\" \"$@\"", MARL_MIREL_BINARY, "-warp", "1"}, {},
         true, false},
        {"a dedicated server", MARL_ZARN_BINARY, {MARL_ZARN_BINARY, "-DEDICATED"}, {}, true, true},
        {"a script child", self, {self, "--gtest_filter=X.Y"}, {script_child}, true, false},
        {"a script child's variable removed", self, {self}, {std::string(SCRIPT_CHILD_VARIABLE) + "="}, false,
         false},
        {"another program", "/usr/bin/xdotool", {"xdotool", "key", "F2"}, {}, false, false},
        {"a file named like an engine's settings", "/bin/cat", {"cat", "/home/u/marl-zarn.ini"}, {}, false, false},
    };
    SetStartTimeLimit(7);
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        const start_watch_t watch = EngineStartWatch(c.program, c.args, c.env);
        EXPECT_EQ(watch.limit_s, c.watched ? 7 : 0);
        EXPECT_EQ(watch.awaited, c.dedicated ? std::vector<std::string>{DEDICATED_SERVER_LINE}
                                             : std::vector<std::string>{});
    }
    SetStartTimeLimit(0);
    const start_watch_t refusal = {30, {"-port 0: a port is"}};
    EXPECT_TRUE(StartMade(refusal, "", "R_Init\n-port 0: a port is a number\n"));
    EXPECT_TRUE(StartMade(refusal, std::string("R_Init\n") + FIRST_TIC_LINE, ""));
    EXPECT_FALSE(StartMade(refusal, "-port 0:", "R_Init\n"));
}

// ---- The injected stall ----

// Run by the StalledStart sweeps only: a script child that stalls where the
// preloaded stall (start_stall.h) says, as an engine would: in its first
// SDL start-up call, or in its loop after its first tic; it notes quit
// requests as an engine does.
TEST(StallChild, InitsSDL)
{
    if (!IsScriptChild() || getenv(START_STALL_VARIABLE) == nullptr)
        GTEST_SKIP() << "run by the StalledStart sweeps";
    struct sigaction action = {};
    action.sa_handler = NoteQuitRequest;
    sigaction(SIGTERM, &action, nullptr);
    printf("starting\n");
    fflush(stdout);
    SDL_InitSubSystem(SDL_INIT_TIMER);
    // Stalled after its start: its loop's first wait never returns.
    fputs(FIRST_TIC_LINE, stdout);
    fflush(stdout);
    for (;;)
        SDL_Delay(10);
}

// The stall library as the build made it, or where this variable says (a
// copy or link of it in another folder).
constexpr const char *STALL_LIBRARY_VARIABLE = "MARL_TEST_STALL_LIBRARY";

static std::string StallLibrary()
{
    const char *elsewhere = getenv(STALL_LIBRARY_VARIABLE);
    return elsewhere != nullptr && elsewhere[0] != '\0' ? elsewhere : MARL_START_STALL_LIBRARY;
}

// The stall preloaded, where the test asks, into every engine this process
// starts, the start's limit short and the backtraces off (but where asked),
// until the scope ends however it ends.
struct injected_stall_t
{
    TempDir folder;
    std::string preload;
    bool had_preload = false;

    injected_stall_t(int limit_s, bool backtraces, const char *where = STALL_AT_INIT)
    {
        const char *old = getenv("LD_PRELOAD");
        had_preload = old != nullptr;
        preload = old != nullptr ? old : "";
        const std::string all = PreloadValue(folder, StallLibrary(), preload);
        setenv("LD_PRELOAD", all.c_str(), 1);
        setenv(START_STALL_VARIABLE, where, 1);
        SetStartTimeLimit(limit_s);
        SetStallBacktraces(backtraces);
    }
    ~injected_stall_t()
    {
        if (had_preload)
            setenv("LD_PRELOAD", preload.c_str(), 1);
        else
            unsetenv("LD_PRELOAD");
        unsetenv(START_STALL_VARIABLE);
        SetStartTimeLimit(0);
        SetStallBacktraces(true);
        ForgetStalls();
    }
};

// The children of this process, by id.
static std::vector<pid_t> ChildrenOfThisProcess()
{
    std::vector<pid_t> children;
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator("/proc", ec))
    {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string stat = ReadWholeFile("/proc/" + name + "/stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(close + 1));
        std::string state;
        long ppid = 0;
        fields >> state >> ppid;
        if (ppid == getpid())
            children.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return children;
}

// Kills every child of this process with its group once the time is up,
// unless the scope ended first: a helper that misses a stall would wait
// out its own limit (a minute or many), and so ends in seconds instead.
class Watchdog
{
  public:
    explicit Watchdog(std::chrono::seconds limit)
        : thread_([this, limit] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!done_cv_.wait_for(lock, limit, [this] { return done_; }))
              {
                  fired_ = true;
                  for (const pid_t child : ChildrenOfThisProcess())
                  {
                      kill(-child, SIGKILL);
                      kill(child, SIGKILL);
                  }
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        done_cv_.notify_all();
        thread_.join();
    }
    bool Fired()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return fired_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable done_cv_;
    bool done_ = false;
    bool fired_ = false;
    std::thread thread_;
};

struct stalled_helper_t
{
    const char *helper;
    std::string awaited;  // besides the first tic's line; empty: that alone
    std::function<void()> run;
};

// What a stall report says after "stalled " of a stall in the start that
// awaited the line (and the first tic's) with the sweeps' limit.
static std::string StalledInStart(const std::string &awaited)
{
    const std::string first_tic(FIRST_TIC_LINE, strlen(FIRST_TIC_LINE) - 1);
    return std::string("in its start: it did not print ") + (awaited.empty() ? "" : "\"" + awaited + "\" or ") +
           "\"" + first_tic + "\" in the 1 seconds it was given";
}

// The same of a stall after a start made by the line.
static std::string StalledAfterStart(const std::string &printed)
{
    return "after its start: it printed \"" + printed + "\", then ";
}

// Runs each helper with the stall injected where asked into the engines it
// starts, and expects it to end within the start's limit and its grace,
// with one stall reported that says what the start awaited (told, given
// the helper's awaited line), nothing left running, and no later start of
// the same test made.
static void ExpectEachStallEndsItsHelper(const std::vector<stalled_helper_t> &helpers, const char *where,
                                         const std::function<std::string(const std::string &)> &told)
{
    constexpr int LIMIT_S = 1;
    const injected_stall_t stall(LIMIT_S, false, where);
    // A stall after the start is found by looks a second apart.
    const auto bound = std::chrono::seconds(LIMIT_S + STALL_GRACE_S + 10);
    for (const stalled_helper_t &h : helpers)
    {
        SCOPED_TRACE(h.helper);
        ForgetStalls();
        ::testing::TestPartResultArray failures;
        const auto started = std::chrono::steady_clock::now();
        bool overran = false;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            Watchdog dog(bound + std::chrono::seconds(2));
            h.run();
            overran = dog.Fired();
        }
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_FALSE(overran) << "the stall was missed: the helper ran on until it was killed";
        EXPECT_LT(took, bound) << "the helper waited on after the stall";
        EXPECT_TRUE(StallSeen());
        const std::string expected = STALL_TEXT_START + told(h.awaited);
        int reports = 0;
        for (int i = 0; i < failures.size(); ++i)
        {
            const std::string message = failures.GetTestPartResult(i).message();
            if (message.find(" stalled ") != std::string::npos)
            {
                ++reports;
                EXPECT_NE(message.find(expected), std::string::npos) << message;
                EXPECT_NE(message.find("its threads as it was ended:\n    no backtrace: turned off"),
                          std::string::npos)
                    << message;
            }
        }
        EXPECT_EQ(reports, 1) << failures.size() << " failures";
        EXPECT_EQ(ChildrenOfThisProcess(), std::vector<pid_t>{});
        // The next start of the test is not made.
        const process_result_t next = RunProcess(MARL_ZARN_BINARY, {MARL_ZARN_BINARY, "-nogui"}, {}, "", 60);
        EXPECT_EQ(next.err, std::string(STALL_NOT_STARTED) + "\n");
    }
}

// The support's ways of running an engine: the runs, the children and the
// script children are all watched, however their program is started.
static std::vector<stalled_helper_t> EveryWayOfStartingAnEngine(const TempDir &dir)
{
    const std::vector<std::string> zarn = {MARL_ZARN_BINARY, "-nogui", "-iwad", MARL_SAMPLE_WAD};
    const std::vector<std::string> env = IsolatedEngineEnv(dir);
    const std::string child = "StallChild.InitsSDL";
    std::vector<stalled_helper_t> helpers = {
        {"RunProcess of an engine", "", [&, zarn, env] { RunProcess(MARL_ZARN_BINARY, zarn, env, dir.path(), 60); }},
        {"RunProcess of a script that starts one", "",
         [&, env] {
             RunProcess("/bin/sh", {"sh", "-c", "\"$0\" \"$@\"; echo its end", MARL_MIREL_BINARY, "-nogui", "-iwad",
                                    MARL_MIREL_SAMPLE_WAD},
                        env, dir.path(), 60);
         }},
        {"ChildProcess of an engine", "",
         [&, zarn, env] {
             ChildProcess engine(MARL_ZARN_BINARY, zarn, env, dir.path());
             EXPECT_FALSE(WaitForOutput(engine, "never", 60));
             engine.Wait(60);
         }},
        {"RunEngine", "",
         [&, env] {
             RunEngine(MARL_MIREL_BINARY, {MARL_MIREL_BINARY, "-nogui", "-iwad", MARL_MIREL_SAMPLE_WAD}, env,
                       dir.path(), 60);
         }},
        {"RunEngineUntil", "", [&, zarn, env] { RunEngineUntil(MARL_ZARN_BINARY, zarn, env, dir.path(), "never", 60); }},
        {"RunEngineThroughStart", "a line that never comes",
         [&, zarn, env] {
             RunEngineThroughStart(MARL_ZARN_BINARY, zarn, env, dir.path(), "a line that never comes", 60);
         }},
        {"RunScriptChild", "", [&, child] { RunScriptChild(child, dir, {}, 60); }},
        {"StartScriptChild", "", [&, child] { StartScriptChild(child, dir)->Wait(60); }},
        {"RunScriptChildrenAtOnce", "", [&, child] { RunScriptChildrenAtOnce(child, {{}, {}}, 60); }},
    };
    if (MissingXTool() == nullptr)
    {
        helpers.push_back(
            {"RunScriptChildOnDesktop", "", [&, child] { RunScriptChildOnDesktop(child, dir, 1800, 1900, ""); }});
    }
    return helpers;
}

// Every way of starting an engine, the engine stalled in its first call
// into SDL, before its first tic.
TEST(StalledStart, EveryWayOfStartingAnEngineEndsAStall)
{
    TempDir dir;
    ExpectEachStallEndsItsHelper(EveryWayOfStartingAnEngine(dir), STALL_AT_INIT, StalledInStart);
}

// The same with the engine stalled after its first tic: the start was
// made, and the watch that goes on until the engine ends finds the stall.
TEST(StalledStart, EveryWayOfStartingAnEngineEndsAStallAfterItsStart)
{
    TempDir dir;
    const std::string first_tic(FIRST_TIC_LINE, strlen(FIRST_TIC_LINE) - 1);
    ExpectEachStallEndsItsHelper(EveryWayOfStartingAnEngine(dir), STALL_AFTER_FIRST_TIC,
                                 [&first_tic](const std::string &) { return StalledAfterStart(first_tic); });
}

// Starts made by a line that the engine prints before its first call into
// SDL (as a refusal is, or a line of its start-up), where it then stalls:
// the quit the helper or the test asks lands within the limit or the engine
// is ended, named by that line; so does one left to run.
TEST(StalledStart, AStartMadeBeforeTheStallEndsItToo)
{
    TempDir dir;
    const std::vector<std::string> env = IsolatedEngineEnv(dir);
    const std::string early = "W_Init: Init WADfiles.";
    const std::vector<std::string> zarn = {MARL_ZARN_BINARY, "-nogui", "-iwad", MARL_SAMPLE_WAD};
    const std::vector<std::string> mirel = {MARL_MIREL_BINARY, "-nogui", "-iwad", MARL_MIREL_SAMPLE_WAD};
    const std::vector<stalled_helper_t> helpers = {
        {"RunEngineThroughStart of Zarn", early,
         [&] { RunEngineThroughStart(MARL_ZARN_BINARY, zarn, env, dir.path(), early, 300); }},
        {"RunEngineThroughStart of Mirel", early,
         [&] { RunEngineThroughStart(MARL_MIREL_BINARY, mirel, env, dir.path(), early, 300); }},
        {"RunEngineUntilAny", early,
         [&] { RunEngineUntilAny(MARL_ZARN_BINARY, zarn, env, dir.path(), {early}, 300, false, {early}); }},
        {"ChildProcess asked to quit", early,
         [&] {
             ChildProcess engine(MARL_MIREL_BINARY, mirel, env, dir.path());
             engine.WatchStart(0, {early});
             EXPECT_TRUE(WaitForOutput(engine, early, 60));
             engine.Signal(SIGTERM);
             engine.Wait(300);
         }},
        {"ChildProcess left to run", early,
         [&] {
             ChildProcess engine(MARL_ZARN_BINARY, zarn, env, dir.path());
             engine.WatchStart(0, {early});
             EXPECT_FALSE(WaitForOutput(engine, "never", 300));
         }},
    };
    ExpectEachStallEndsItsHelper(helpers, STALL_AT_INIT, StalledAfterStart);
}

// The network helpers, whose waits for servers, players and packets look
// at no engine of their own: each gives up as the stall is found, and a
// refusal's start awaits the refusal.
TEST(StalledStart, EveryNetworkHelperEndsAStall)
{
    const netgame_engine_t zarn = {"StallChild.InitsSDL", MARL_ZARN_BINARY, MARL_SAMPLE_WAD, false};
    const netgame_ends_engine_t ends = {zarn, 30, nullptr};
    const std::string port = std::to_string(FreeUdpPort());
    const std::vector<stalled_helper_t> helpers = {
        {"StartNetPeer", "", [&] { FinishNetPeer(*StartNetPeer(zarn, "-warp 1", 100)); }},
        {"RunEngineAlone", "-port 70000: a port is a number from 1 to 65535",
         [&] { RunEngineAlone(zarn, {"-warp", "1", "-port", "70000"}, "-port 70000: a port is a number from 1 to 65535"); }},
        {"ExpectSettingsRefused",
         "D_StartNetGame: the server would refuse these game settings: the episode or map does not exist in this game",
         [&] { ExpectSettingsRefused(zarn, {"-warp", "33"}, "the episode or map does not exist in this game"); }},
        {"ExpectRefusedBeforeConnecting", "-warp xyz: not a whole number\" or \"D_InitNetGame:",
         [&] {
             ExpectRefusedBeforeConnecting(zarn, {"-privateserver", "-port", port, "-warp", "xyz"},
                                           "-warp xyz: not a whole number");
         }},
        {"ExpectNetSwitchesRefused", "-nodes 20: the players to wait for are a number from 1 to 16",
         [&] { ExpectNetSwitchesRefused(zarn); }},
        {"ExpectQuitSignalLeavesTheHeldStart", NET_CONNECTED_LINE, [&] { ExpectQuitSignalLeavesTheHeldStart(zarn); }},
        {"ExpectQuitSignalLeavesAConnectAttempt", NET_INIT_LINE,
         [&] { ExpectQuitSignalLeavesAConnectAttempt(zarn); }},
        {"ExpectALostVerdictOrWordStillEndsTheLacker", "",
         [&] { ExpectALostVerdictOrWordStillEndsTheLacker(ends); }},
        {"ExpectTwoLackersOnOtherDataEndAlikeInEitherOrder", "",
         [&] { ExpectTwoLackersOnOtherDataEndAlikeInEitherOrder(ends); }},
        {"ExpectAWatcherLeftAloneToldWhy", "", [&] { ExpectAWatcherLeftAloneToldWhy(ends); }},
    };
    ExpectEachStallEndsItsHelper(helpers, STALL_AT_INIT, StalledInStart);
}

// A stall is shown with the threads of the stalled engine as they were
// when the watch ended it: here the injected stall inside SDL's start.
TEST(StalledStart, AStallIsShownWithTheStalledEnginesThreads)
{
    const injected_stall_t stall(3, true);
    TempDir dir;
    ChildProcess engine(MARL_ZARN_BINARY, {MARL_ZARN_BINARY, "-nogui", "-iwad", MARL_SAMPLE_WAD},
                        IsolatedEngineEnv(dir), dir.path());
    // Past its first lines, a moment before its first call into SDL.
    EXPECT_TRUE(WaitForOutput(engine, "W_Init: Init WADfiles.", 30)) << engine.Output() << engine.Errors();
    ::testing::TestPartResultArray failures;
    process_result_t r;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        r = engine.Wait(60);
    }
    ASSERT_TRUE(r.stalled) << DescribeEnd(r);
    ASSERT_EQ(failures.size(), 1);
    const std::string message = failures.GetTestPartResult(0).message();
    const size_t threads = message.find("its threads as it was ended:\n  process " + std::to_string(engine.pid()) +
                                        " (" + MARL_ZARN_BINARY + "):\n");
    ASSERT_NE(threads, std::string::npos) << message;
    if (FindProgram("gdb").empty())
    {
        EXPECT_NE(message.find("no backtrace: gdb is not installed", threads), std::string::npos) << message;
        return;
    }
    const std::string shown = message.substr(threads);
    EXPECT_NE(shown.find("\n    Thread 1 "), std::string::npos) << message;
    EXPECT_NE(shown.find(" in SDL_InitSubSystem "), std::string::npos) << message;
    EXPECT_NE(shown.find(" in D_ZarnMain"), std::string::npos) << message;
    EXPECT_EQ(r.backtrace, shown.substr(shown.find('\n') + 1)) << r.backtrace;
}

// The stall tests and the check of /tmp, run from a folder whose path
// holds spaces, quotes and a letter beyond ASCII, with the program and the
// stall library reached through it, pass as they do anywhere.
TEST(StalledStart, TheChecksPassFromAPathWithASpaceAQuoteAndAnAccent)
{
    TempDir dir;
    const std::string odd = dir.file("sp ace/\xc3\xb6'q \"x");
    std::filesystem::create_directories(odd);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string program = odd + "/" + std::filesystem::path(self).filename().string();
    const std::string library = odd + "/libmarl-start-stall.so";
    ASSERT_EQ(symlink(self.c_str(), program.c_str()), 0) << strerror(errno);
    ASSERT_EQ(symlink(StallLibrary().c_str(), library.c_str()), 0) << strerror(errno);
    const process_result_t r = RunProcess(
        MARL_TMP_WATCH,
        {MARL_TMP_WATCH, "--", program, "--gtest_filter=StalledStart.AStallIsShownWithTheStalledEnginesThreads"},
        {std::string(STALL_LIBRARY_VARIABLE) + "=" + library}, odd, 120);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("[  PASSED  ] 1 test."), std::string::npos) << r.out << r.err;
    EXPECT_EQ(r.err.find("cannot be preloaded"), std::string::npos) << r.err;
}

// A library under a path the loader would split goes into LD_PRELOAD by a
// link whose path it keeps whole, and every preload the tests make goes
// through that one helper: a library named in LD_PRELOAD directly would
// not be loaded from such a checkout, and its test would miss what it tests.
TEST(StalledStart, EveryPreloadGoesInByALinkTheLoaderKeepsWhole)
{
    TempDir dir, links;
    const std::string odd = dir.file("sp ace:\xc3\xb6'q");
    std::filesystem::create_directories(odd);
    const std::string library = odd + "/libmarl-start-stall.so";
    ASSERT_EQ(symlink(StallLibrary().c_str(), library.c_str()), 0) << strerror(errno);
    const std::string value = PreloadValue(links, library, "/lib/other.so");
    const std::string first = value.substr(0, value.find(':'));
    EXPECT_EQ(value, first + ":/lib/other.so");
    EXPECT_EQ(first.find(' '), std::string::npos) << value;
    EXPECT_EQ(std::filesystem::canonical(first), std::filesystem::canonical(StallLibrary())) << value;
    // Spelt in two pieces, so that the sweep below does not find itself.
    const std::string variable = std::string("LD_") + "PRELOAD";
    EXPECT_EQ(PreloadEntry(links, library), variable + "=" + first);

    std::string direct;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(MARL_TESTS_DIR))
    {
        const std::string path = entry.path().string();
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name == "preload.cpp" || name == "preload.h" ||
            (entry.path().extension() != ".cpp" && entry.path().extension() != ".h" &&
             entry.path().extension() != ".sh"))
            continue;
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
        {
            if (line.find("\"" + variable + "=") != std::string::npos ||
                (line.find(" setenv(\"" + variable + "\"") != std::string::npos &&
                 line.find("preload.c_str()") == std::string::npos && line.find("all.c_str()") == std::string::npos &&
                 line.find("kept.c_str()") == std::string::npos))
                direct += path + ":" + std::to_string(number) + ": " + line + "\n";
        }
    }
    EXPECT_TRUE(direct.empty()) << "LD_PRELOAD set without PreloadValue or PreloadEntry:\n" << direct;
}

// ---- The end of a test program ----

constexpr const char *END_CHILD = "MARL_TEST_END_CHILD";

// Run by TestProgram.EndingBeforeItsTestsDidFailsIt only: "exit" makes the
// first test end the program as code under test would.
TEST(TestEndChild, First)
{
    const char *what = getenv(END_CHILD);
    if (what == nullptr)
        GTEST_SKIP() << "run by TestProgram.EndingBeforeItsTestsDidFailsIt";
    if (strcmp(what, "exit") == 0)
        exit(0);
    if (strcmp(what, "_exit") == 0)
        _exit(0);
    if (strcmp(what, "abort") == 0)
        abort();
    if (strcmp(what, "group") == 0)
    {
        // A quit signal to the whole process group, as an engine's own
        // quit path may send: it reaches this process once, and the
        // program's end is still decided by the tests.
        signal(SIGTERM, SIG_IGN);
        kill(0, SIGTERM);
        usleep(200 * 1000);
        signal(SIGTERM, SIG_DFL);
    }
}

TEST(TestEndChild, Second)
{
    if (getenv(END_CHILD) == nullptr)
        GTEST_SKIP() << "run by TestProgram.EndingBeforeItsTestsDidFailsIt";
    printf("second test ran\n");
}

TEST(TestProgram, EndingBeforeItsTestsDidFailsIt)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const struct
    {
        const char *child;
        int exit_status;  // -1: ended by the signal
        int signal;
        const char *err;  // expected on the error stream, or null
    } cases[] = {
        {"exit", 1, 0, "Test program cut short: the program ended inside test TestEndChild.First, before its tests did."},
        {"_exit", 1, 0, "Test program cut short: the program ended inside test TestEndChild.First, before its tests did."},
        {"abort", -1, SIGABRT,
         "Test program cut short: the program was ended by a signal inside test TestEndChild.First, before its "
         "tests did."},
        {"pass", 0, 0, nullptr},
        {"group", 0, 0, nullptr},
    };
    for (const auto &c : cases)
    {
        const process_result_t r =
            RunProcess(self, {self, "--gtest_filter=TestEndChild.*"},
                       {std::string(TEST_END_CHECK_VARIABLE) + "=1", std::string(END_CHILD) + "=" + c.child}, "", 60);
        EXPECT_EQ(r.exit_status, c.exit_status) << c.child << "\n" << r.out << r.err;
        EXPECT_EQ(r.signal, c.signal) << c.child << "\n" << r.out << r.err;
        if (c.err != nullptr)
        {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
            EXPECT_EQ(r.out.find("second test ran"), std::string::npos) << r.out;
        }
        else
        {
            EXPECT_NE(r.out.find("second test ran"), std::string::npos) << r.out;
        }
    }
}
