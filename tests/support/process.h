// Runs a program as a child process and collects what it printed and how it
// ended, for tests of start-up and exit behaviour.
#pragma once

#include <sys/types.h>
#include <time.h>

#include <string>
#include <vector>

struct process_result_t
{
    int exit_status = -1;  // exit status 0..255, or -1 when killed by a signal
    int signal = 0;        // the signal that ended it, if any
    std::string out;       // standard output
    std::string err;       // standard error
    // Peak resident memory of the child in KiB as the kernel reports it at
    // its end (RunProcess only; 0 otherwise). The kernel counts the copy of
    // this process made at the fork too, so the figure is the child's own
    // peak only while that exceeds this process's size.
    long peak_rss_kib = 0;
    // The run outlived its time limit and was killed (RunProcess and the
    // runs built on it; ChildProcess::Wait too).
    bool timed_out = false;
    // A run watched for its start (see "Stalled starts" below) that had
    // not printed a line it awaited in the time given, and was ended for it
    // (or was not started at all after a stall earlier in its test).
    bool stalled = false;
    int start_limit_s = 0;                // the time it was given
    std::vector<std::string> awaited;     // the lines it awaited
    std::string backtrace;                // of its threads as it was ended for a stall
    // A stall after the start was made: the awaited line the child had
    // printed (empty for a stall in its start), and whether it stalled on
    // its way out (it did not end in the limit after it was asked to quit)
    // rather than by running no more.
    std::string started_with;
    bool stalled_quitting = false;
};

// ---- Stalled starts ----
//
// Every start of an engine that a test makes is watched, however it is
// made: the rule is kept in one place, EngineStartWatch below, which the
// child runners (RunProcess and every run built on it, ChildProcess) ask
// before each start. A start is an engine's when its program or one of its
// arguments (a wrapper script hands them on) names an engine program, or
// when it runs a test program as an engine script's child.
//
// A watched start is made once the child prints (on either stream) one of
// the lines it awaits: FIRST_TIC_LINE always, a dedicated server's
// DEDICATED_SERVER_LINE, and any line the helper that starts it names (a
// refusal it expects, the network's line of an engine the test holds
// before its game). A child that has printed none of them, nor ended,
// within the start's limit has stalled. Before it is ended, the threads of
// each stalled engine are shown (gdb, bounded in time); then its whole
// process group is sent the terminate signal and, STALL_GRACE_S later,
// killed (an engine stuck in its start only notes a quit request that its
// loop never reads), and the stall is reported with the lines awaited, the
// child's last lines and the backtrace.
//
// A start that was made is still watched, with the same limit, until the
// child ends: it has stalled after its start when the test asked it to
// quit and it has not ended within the limit since, or when the main
// thread of its engine (the child, or the engines of its process group: a
// wrapper's, an error box's) has not run at all for the limit and none of
// them is stopped (a test may stop one on purpose). An engine's loop runs
// many times a second, even while it waits for players or for input, so
// one whose main thread never runs is blocked for good. Such a stall is
// ended and reported in the same way, with the line the start had
// printed.

// The line the tic loop prints once the game has run its first tic: every
// switch given at start-up has had its effect by then ("-warp" has set its
// level up, "-loadgame" has loaded or refused its save).
constexpr const char *FIRST_TIC_LINE = "TryRunTics: the game has run its first tic.\n";
// A dedicated server runs no tics: its start is made once it says what it is.
constexpr const char *DEDICATED_SERVER_LINE = "Dedicated server mode.\n";
// The variable that makes a test program an engine script's child (its
// value the script's folder; engine_script.h).
constexpr const char *SCRIPT_CHILD_VARIABLE = "MARL_ENGINE_SCRIPT_CHILD";

// RunEngineThroughStart's time limit when it is given none: an engine
// starts on its sample data in well under a second, and in a few seconds on
// a loaded machine, so one that has not reached its first tic after half a
// minute has stalled. The sanitizer build starts many times slower and
// keeps the old two minutes.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool CHECKING_BUILD = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool CHECKING_BUILD = true;
#else
constexpr bool CHECKING_BUILD = false;
#endif
#else
constexpr bool CHECKING_BUILD = false;
#endif
constexpr int START_TIME_LIMIT_S = CHECKING_BUILD ? 120 : 30;

// A stalled child gets this long after the terminate signal to end by
// itself before it is killed.
constexpr int STALL_GRACE_S = 2;

// The start limit the helpers give when given none: START_TIME_LIMIT_S,
// or what SetStartTimeLimit set (the support's own tests make stalls
// quick this way; 0 restores the default).
int StartTimeLimit();
void SetStartTimeLimit(int limit_s);

// How a start is watched: for limit_s (0: not watched) until it prints
// FIRST_TIC_LINE or one of awaited.
struct start_watch_t
{
    int limit_s = 0;
    std::vector<std::string> awaited;
    // The child runs an engine in its own main thread (a script child)
    // whatever its program is called.
    bool script_child = false;
};

// The watch of one child from its start to its end, as the child runners
// keep it (see "Stalled starts").
struct engine_watch_t
{
    start_watch_t start;        // limit_s 0: not watched
    time_t begun = 0;           // when the child was started
    std::string started_with;   // the awaited line it printed; empty while in its start
    time_t made = 0;            // when it was seen
    time_t quit_asked = 0;      // the test's first request to quit, 0 while none
    time_t last_ran = 0;        // when its engines were last seen running
    std::string ran_mark;       // what they had run by then
    time_t looked = 0;          // the last look at its engines
};
// How a look at a watched child found it.
enum class stall_t
{
    NONE,
    IN_START,      // no awaited line within the limit
    QUITTING,      // asked to quit, not ended within the limit since
    RUNS_NO_MORE,  // started, but its engines' main threads have not run for the limit
};
// Begins the watch of the child just started.
engine_watch_t WatchChild(const start_watch_t &start);
// Notes that the child's start was made: it printed the awaited line.
void WatchStartMade(engine_watch_t &w, const std::string &line);
// Notes that the test asked the child to quit (the first request counts;
// the limit runs from it, or from the start's being made when that came
// later).
void WatchQuitAsked(engine_watch_t &w);
// Looks at the watched child pid (the leader of its process group), whose
// start the caller marks made (WatchStartMade) once it sees an awaited
// line. The processes are looked at once a second at most.
stall_t WatchLook(engine_watch_t &w, pid_t pid);
// Whether a run's own time limit, once past, waits for the watch's
// verdict on the child: it was asked to quit, or its engines have not been
// seen running lately, so that a stall is reported as one (within the
// limit) rather than as a run that outlived its time.
bool WatchHoldsDeadline(const engine_watch_t &w);
// What the main threads of the engines of the group led by pid (the leader
// itself when it is an engine or, with leader_is_engine, whatever it is)
// have run so far, as a mark that changes whenever any of them runs; "T"
// while one of them is stopped, empty when the group has no engine.
std::string EnginesRunMark(pid_t pid, bool leader_is_engine);
// The first line of awaited (and FIRST_TIC_LINE) that out or err holds;
// empty when none.
std::string AwaitedLineSeen(const start_watch_t &watch, const std::string &out, const std::string &err);
// The one rule: the watch a start of program with args and the extra
// environment entries env gets. An engine's start (see above) is watched
// for StartTimeLimit(), a dedicated server's ("-dedicated") awaiting
// DEDICATED_SERVER_LINE too; any other program is not watched.
start_watch_t EngineStartWatch(const std::string &program, const std::vector<std::string> &args,
                               const std::vector<std::string> &env);
// True once out or err holds one of the lines the watch awaits.
bool StartMade(const start_watch_t &watch, const std::string &out, const std::string &err);

// Called with the text of every stall as its child is ended: by default
// printed on the error stream; the test programs' entry makes it a failure
// of the running test.
extern void (*stall_report)(const std::string &text);
// A stall is one fault that every later start of the same test would meet
// again: once one was reported, a watched start is not made at all (its
// result says so, stalled) and a watched child still in its start is
// ended at once, so that a test of many runs fails within one start's
// limit, not many; the support's waits give up too. The test programs'
// entry forgets the stall at the start of each test (a program without
// that entry, a benchmark, keeps it to its end).
bool StallSeen();
void ForgetStalls();
// What the error stream of a start not made for that reason holds.
constexpr const char *STALL_NOT_STARTED = "not started: a start earlier in this test stalled";
// Reports the stall of a run (r.start_limit_s its limit, r.awaited its
// lines, r.backtrace its threads) that who made.
void ReportStall(const std::string &who, const process_result_t &r);
// Ends a stalled child, the leader of its process group (pid), with the
// terminate signal and the kill after the grace; it is left for its
// reaper. Returns the backtrace taken before (StallBacktrace).
std::string EndStalledGroup(pid_t pid);
// The threads of the stalled child pid, and of the engines in its process
// group (a wrapper's), as gdb shows them; each look is bounded to a few
// seconds. A line saying why when there is none (gdb missing, tracing
// refused, turned off).
std::string StallBacktrace(pid_t pid);
// The program's path along PATH (/usr/bin:/bin when PATH is empty), as
// the backtrace of a stall finds gdb; empty when there is none.
std::string FindProgram(const std::string &name);
// Whether stalls are shown with a backtrace (on by default; the support's
// own tests of many stalls turn it off where they do not look at it).
void SetStallBacktraces(bool on);

// Puts the signal mask and the quit signals' dispositions back to their
// defaults, for a child between fork and exec: a child inherits both, and
// one that started with the quit signals blocked or ignored would outlive
// every request to end. Only system calls.
void ResetSignalsForChild();
// Makes the calling child end when the test process that started it
// (parent) does, even killed outright (ctest's time limit): a test's
// engines and peers never outlive it. False when the parent is gone
// already. Only system calls.
bool EndWithParent(pid_t parent);
// Lets the test process that started the calling child (parent), and what
// it starts (gdb, for the backtrace of a stall), trace it where the kernel
// lets a process trace only its own descendants. Only system calls.
void LetParentTrace(pid_t parent);

// How a run ended, in words: its exit status, or the signal that ended it
// (by name) and whether the time limit sent it, then the last lines of each
// stream. The process helpers print this on the test's error stream
// whenever a run ends by a signal or its time limit, so that a rare failure
// can be understood from the log alone.
std::string DescribeEnd(const process_result_t &r, size_t last_lines = 12);

// Runs program with args (argument 0 is the program itself) in dir (empty:
// the current folder) with extra environment entries "NAME=value"; an entry
// "NAME=" with nothing after '=' removes NAME. Gives up after timeout_s.
// With own_network the child runs in a network of its own (see below). An
// engine's start is watched as EngineStartWatch says.
process_result_t RunProcess(const std::string &program, const std::vector<std::string> &args,
                            const std::vector<std::string> &env = {},
                            const std::string &dir = "", int timeout_s = 60,
                            bool own_network = false);

// RunProcess for an engine, its start watched whatever the program (a
// stand-in too): one that stalls is ended at start_limit_s (0:
// StartTimeLimit()) and reported, however long timeout_s, the bound of the
// whole run, is.
process_result_t RunEngine(const std::string &program, const std::vector<std::string> &args,
                           const std::vector<std::string> &env = {}, const std::string &dir = "",
                           int timeout_s = 60, bool own_network = false, int start_limit_s = 0);

// Runs an engine as RunProcess does and asks it to quit in order with the
// terminate signal once it has printed until (on either stream; an empty
// text: from its start). The signal is sent only while the engine catches
// it, and again every two seconds while it runs, since a request may come
// while the engine cannot act on it. An engine that ends by itself is just
// collected. Nothing waits for a time that a busy machine can miss: only
// timeout_s, far above any real run, ends a run that never prints until
// (the engine is then killed, as by RunProcess), and the start's limit one
// that stalls before its first tic, or that does not end within that limit
// once it was asked to quit (see "Stalled starts").
process_result_t RunEngineUntil(const std::string &program, const std::vector<std::string> &args,
                                const std::vector<std::string> &env, const std::string &dir,
                                const std::string &until, int timeout_s = 900,
                                bool own_network = false);

// RunEngineUntil with the quit requests beginning once any of the texts is
// out (none given: from the start); the start awaits the lines in awaited
// too (see "Stalled starts").
process_result_t RunEngineUntilAny(const std::string &program, const std::vector<std::string> &args,
                                   const std::vector<std::string> &env, const std::string &dir,
                                   const std::vector<std::string> &texts, int timeout_s, bool own_network,
                                   const std::vector<std::string> &awaited = {});

// RunEngineUntil for text that the start-up or the game's first tic prints
// (a refusal, a progress line, what a start switch does). An engine whose
// game loop has run its first tic without printing until will not print it
// any more: it is asked to quit at once, and the test fails with what it
// printed, instead of waiting for timeout_s while the engine plays on. So
// does one that stalls before it printed until or its first tic, at the
// start's limit (its start awaits until), or at timeout_s when that is
// shorter (0: the start's limit, StartTimeLimit()).
// (Defined in engine_start.cpp, with the test programs' support only: it
// reports through GoogleTest, which the benchmark programs do without.)
process_result_t RunEngineThroughStart(const std::string &program, const std::vector<std::string> &args,
                                       const std::vector<std::string> &env, const std::string &dir,
                                       const std::string &until, int timeout_s = 0,
                                       bool own_network = false);

// A network of the child's own is a fresh network namespace that holds
// nothing but its loopback, brought up: a broadcast, a name lookup or any
// other datagram the child sends off the machine goes nowhere, while it
// still talks to itself on 127.0.0.1. Root makes the namespace directly;
// anyone else through a user namespace of the child's own. Empty when this
// process can give a child one, else why not (for a test to skip with):
// inside a chroot, and in many containers and distributions, the kernel
// gives a user other than root no user namespace, and some containers
// give root no network namespace either.
std::string OwnNetworkUnavailable();
// The same, tried anew rather than once per process: for a process that
// has since changed user (a fork of this one, which inherits the answer
// OwnNetworkUnavailable gave its parent).
std::string OwnNetworkUnavailableNow();

// A fresh empty temporary folder, removed with everything in it on destruction.
class TempDir
{
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }
    // Writes a file in this folder and returns its path.
    std::string write(const std::string &name, const std::string &contents) const;

  private:
    std::string path_;
};

// An environment that keeps an engine run as a child inside dir: no IWAD
// folders from the machine, configuration under dir, dummy video and
// audio, and screen-saver mode, in which the first quit request (a
// terminate signal) quits in order.
std::vector<std::string> IsolatedEngineEnv(const TempDir &dir);

// The whole file's bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::string &path);
// Writes contents as the whole file; false when it cannot be written in full.
bool WriteWholeFile(const std::string &path, const std::string &contents);
