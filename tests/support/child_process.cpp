// Background child processes for tests.

#include "child_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace
{

// The children whose start is watched and not yet decided, in the order
// they started.
std::vector<ChildProcess *> watched;

// Does nothing when the child is not in the list, so callers need not check first.
void Unwatch(ChildProcess *child)
{
    watched.erase(std::remove(watched.begin(), watched.end(), child), watched.end());
}

}  // namespace

// Opens the output files, sets up the watch, then forks and runs the program with its output
// redirected. It throws when the files or the fork fail; a failure in the child after the fork
// shows as exit status 127 instead.
ChildProcess::ChildProcess(const std::string &program, const std::vector<std::string> &args,
                           const std::vector<std::string> &env, const std::string &dir)
{
    // The counter separates the children of one test process, the process id those of several
    // processes that share a directory.
    static int counter = 0;
    const std::string base = dir + "/child-" + std::to_string(getpid()) + "-" +
                             std::to_string(counter++);
    out_path_ = base + ".out";
    err_path_ = base + ".err";
    const int out = open(out_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0)
    {
        throw std::runtime_error("cannot create the output files of a child process");
    }

    program_ = program;
    watch_ = WatchChild(EngineStartWatch(program, args, env));
    if (watch_.start.limit_s > 0 && StallSeen())
    {
        // Not made: it would meet the same stall. Seen as a stalled child
        // that has ended (pid stays -1, so that no signal goes anywhere).
        const std::string note = std::string(STALL_NOT_STARTED) + "\n";
        // Goes into the error file, so Errors() and the result carry the reason as if the child
        // had printed it.
        [[maybe_unused]] ssize_t ignored = write(err, note.data(), note.size());
        close(out);
        close(err);
        fprintf(stderr, "%s: %s", program.c_str(), note.c_str());
        stalled_ = true;
        // Marks the child as done, which keeps Running and the destructor from waiting for process
        // -1; waitpid would take that as any child.
        reaped_ = true;
        not_started_ = true;
        return;
    }
    // Read before the fork: if the parent died straight after it, getppid() in the child would
    // name another process.
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0)
    {
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0)
    {
        // Its own process group, so that an end it is given reaches what
        // it started too.
        setpgid(0, 0);
        if (!EndWithParent(parent))
        {
            _exit(127);
        }
        LetParentTrace(parent);
        dup2(out, 1);
        dup2(err, 2);
        // The copies on 1 and 2 remain; the program should not inherit the spare descriptors.
        close(out);
        close(err);
        // Reading standard input gives end of file at once, so a program cannot hang on the
        // terminal.
        const int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0)
        {
            dup2(devnull, 0);
        }
        // Comes before execv, so a relative program path is looked up from dir. The output files
        // are open by now and not affected.
        if (!dir.empty() && chdir(dir.c_str()) != 0)
        {
            _exit(127);
        }
        // Engines built with the sanitizers report leaks at exit; a leak
        // fails the run with its own exit status.
        setenv("ASAN_OPTIONS", "detect_leaks=1:allocator_may_return_null=1", 0);
        for (const std::string &entry : env)
        {
            const size_t eq = entry.find('=');
            const std::string name = entry.substr(0, eq);
            // "NAME" and "NAME=" both remove the variable. The first equals sign splits the entry,
            // so "A=b=c" sets A to "b=c".
            if (eq == std::string::npos || eq + 1 == entry.size())
            {
                unsetenv(name.c_str());
            }
            else
            {
                setenv(name.c_str(), entry.c_str() + eq + 1, 1);
            }
        }
        std::vector<char *> argv;
        for (const std::string &a : args)
        {
            argv.push_back(const_cast<char *>(a.c_str()));
        }
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        // Ignored signals and the signal mask survive execv, so this has to happen before it.
        ResetSignalsForChild();
        execv(program.c_str(), argv.data());
        // Reached when execv fails. _exit skips the exit handlers and buffered output copied from
        // the test process.
        _exit(127);
    }
    // Done in parent and child alike: whichever runs first, the group exists before the parent
    // signals it.
    setpgid(pid_, pid_);
    close(out);
    close(err);
    if (watch_.start.limit_s > 0)
    {
        watched.push_back(this);
    }
}

ChildProcess::~ChildProcess()
{
    // Comes first, so the list never keeps a pointer to a destroyed child.
    Unwatch(this);
    // Killed on purpose here, so its end is not described.
    if (!reaped_ && pid_ > 0)
    {
        kill(-pid_, SIGKILL);
        // Reaches the child itself should it not lead a group of its own.
        kill(pid_, SIGKILL);
        while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR)
        {
        }
        reaped_ = true;
    }
}

// The limit counts from the start of the watch, not from this call. A child already in the list is
// not added twice, and one that has ended or stalled is not added at all.
void ChildProcess::WatchStart(int limit_s, const std::vector<std::string> &awaited)
{
    watch_.start.limit_s = limit_s > 0 ? limit_s : StartTimeLimit();
    watch_.start.awaited.insert(watch_.start.awaited.end(), awaited.begin(), awaited.end());
    if (!reaped_ && !stalled_ && std::find(watched.begin(), watched.end(), this) == watched.end())
    {
        watched.push_back(this);
    }
}

// Blocks until the child ends, so it follows a kill. status_ then holds what Result decodes.
void ChildProcess::Reap()
{
    while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR)
    {
    }
    reaped_ = true;
}

// Has two stages: until started_with is set it looks for an awaited line within the limit; after
// that WatchLook judges the child. Both lead to the common end below unless another stall in the
// test was reported already.
void ChildProcess::CheckStart()
{
    if (reaped_ || stalled_)
    {
        Unwatch(this);
        return;
    }
    // One that ended by itself did not stall, whatever it printed.
    if (waitpid(pid_, &status_, WNOHANG) == pid_)
    {
        reaped_ = true;
        Unwatch(this);
        return;
    }
    const time_t now = time(nullptr);
    const bool after_stall = StallSeen();
    if (watch_.started_with.empty())
    {
        // Begun at 100 with a limit of 30, the start is due from 130 on.
        const bool due = now >= watch_.begun + watch_.start.limit_s;
        // Its output is read once a second at most, and at the limit.
        if (!after_stall && !due && now < output_looked_ + 1)
        {
            return;
        }
        output_looked_ = now;
        // Read before the limit is judged, so a line printed just in time still counts as a start.
        const std::string line = AwaitedLineSeen(watch_.start, Output(), Errors());
        if (!line.empty())
        {
            WatchStartMade(watch_, line);
            return;
        }
        if (!after_stall && !due)
        {
            return;
        }
        if (after_stall)
        {
            // Still in its start after a stall elsewhere in the test: it
            // would only meet the same fault.
            Unwatch(this);
            stalled_ = true;
            // Sent before Reap: until then the process id cannot pass to another process.
            kill(-pid_, SIGKILL);
            fprintf(stderr, "child %ld (%s): ended at once, %s\n", static_cast<long>(pid_), program_.c_str(),
                    STALL_NOT_STARTED);
            Reap();
            return;
        }
    }
    else
    {
        const stall_t stall = WatchLook(watch_, pid_);
        if (stall == stall_t::NONE)
        {
            return;
        }
        stalled_quitting_ = stall == stall_t::QUITTING;
        if (after_stall)
        {
            // The test fails already; a second report of the same fault
            // would tell nothing new.
            Unwatch(this);
            stalled_ = true;
            kill(-pid_, SIGKILL);
            fprintf(stderr, "child %ld (%s): stalled too after its start, ended at once\n", static_cast<long>(pid_),
                    program_.c_str());
            Reap();
            return;
        }
    }
    Unwatch(this);
    stalled_ = true;
    // The backtrace needs the process, so it is fetched before Reap. The report comes last, as
    // Result needs both the status and the backtrace.
    backtrace_ = EndStalledGroup(pid_);
    Reap();
    ReportStall("child " + std::to_string(pid_) + " (" + program_ + ")", Result());
}

bool AStartStalled()
{
    // A look may end a child and so change the list.
    const std::vector<ChildProcess *> now = watched;
    for (ChildProcess *child : now)
    {
        // An earlier look in this loop may have taken the child off the list; the copy would still
        // name it.
        if (std::find(watched.begin(), watched.end(), child) != watched.end())
        {
            child->CheckStart();
        }
    }
    return StallSeen();
}

bool ChildProcess::Running()
{
    // May end and reap this very child, which is why reaped_ is tested after it.
    AStartStalled();
    if (reaped_ || pid_ <= 0)
    {
        return false;
    }
    const pid_t done = waitpid(pid_, &status_, WNOHANG);
    if (done == pid_)
    {
        reaped_ = true;
        Unwatch(this);
        return false;
    }
    return true;
}

void ChildProcess::Signal(int sig)
{
    // A reaped child's id may belong to another process, so no signal is sent once it has ended.
    if (Running())
    {
        if (sig == SIGTERM || sig == SIGINT || sig == SIGHUP || sig == SIGQUIT)
        {
            WatchQuitAsked(watch_);
        }
        kill(pid_, sig);
    }
}

bool ChildProcess::CatchesSignal(int sig) const
{
    if (pid_ <= 0)
    {
        return false;
    }
    const std::string status = ReadWholeFile("/proc/" + std::to_string(pid_) + "/status");
    const size_t at = status.find("SigCgt:");
    if (at == std::string::npos)
    {
        return false;
    }
    // The 7 skips "SigCgt:". Bit sig - 1 of the hexadecimal mask stands for the signal: for
    // SIGTERM, 15, that is bit 14, or 4000.
    const unsigned long long mask = strtoull(status.c_str() + at + 7, nullptr, 16);
    return (mask >> (sig - 1)) & 1;
}

std::string ChildProcess::Output() const
{
    return ReadWholeFile(out_path_);
}

std::string ChildProcess::Errors() const
{
    return ReadWholeFile(err_path_);
}

// Polls every 20 ms. Time is in whole seconds and must pass the deadline: called at 100 with 5, it
// kills from 106 on, unless the watch holds the deadline back.
process_result_t ChildProcess::Wait(int timeout_s)
{
    const time_t deadline = time(nullptr) + timeout_s;
    bool timed_out = false;
    while (Running())
    {
        if (time(nullptr) > deadline && !WatchHoldsDeadline(watch_))
        {
            kill(-pid_, SIGKILL);
            kill(pid_, SIGKILL);
            Reap();
            Unwatch(this);
            timed_out = true;
            break;
        }
        usleep(20000);
    }
    process_result_t result = Result();
    result.timed_out = timed_out;
    // A stall was told as it was found.
    if (!stalled_ && (result.signal != 0 || result.timed_out))
    {
        fprintf(stderr, "child %ld: %s\n", static_cast<long>(pid_), DescribeEnd(result).c_str());
    }
    return result;
}

process_result_t ChildProcess::Result() const
{
    process_result_t result;
    // status_ is still 0 here, which would read as a normal exit with status 0, so the result
    // keeps its defaults.
    if (not_started_)
    {
    }
    else if (WIFEXITED(status_))
    {
        result.exit_status = WEXITSTATUS(status_);
    }
    else if (WIFSIGNALED(status_))
    {
        result.signal = WTERMSIG(status_);
    }
    result.out = Output();
    result.err = Errors();
    result.stalled = stalled_;
    result.start_limit_s = watch_.start.limit_s;
    result.awaited = watch_.start.awaited;
    result.backtrace = backtrace_;
    if (stalled_)
    {
        result.started_with = watch_.started_with;
        result.stalled_quitting = stalled_quitting_;
    }
    return result;
}

bool WaitForOutput(ChildProcess &child, const std::string &text, int timeout_s)
{
    const time_t deadline = time(nullptr) + timeout_s;
    for (;;)
    {
        if (child.Output().find(text) != std::string::npos)
        {
            return true;
        }
        if (!child.Running() || StallSeen() || time(nullptr) > deadline)
        {
            // Looks once more, as the text may have arrived between the first look and the child's
            // end.
            return child.Output().find(text) != std::string::npos;
        }
        usleep(20000);
    }
}
