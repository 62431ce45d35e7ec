// Child-process runner and temporary folders for tests.

#include "process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <net/if.h>
#include <poll.h>
#include <sched.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace
{

// Writes a whole short text to a file of /proc; false when it cannot.
bool WriteProcFile(const char *path, const char *text)
{
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
    {
        return false;
    }
    const size_t length = strlen(text);
    const bool written = write(fd, text, length) == static_cast<ssize_t>(length);
    close(fd);
    return written;
}

// Moves the calling process into a fresh network namespace with its
// loopback up. Null when done, else what failed (errno tells more). Only
// system calls, as it runs in a child between fork and exec.
const char *EnterOwnNetwork()
{
    if (unshare(CLONE_NEWNET) != 0)
    {
        // Not allowed to: a user namespace of its own, in which it is root,
        // owns the network namespace instead.
        const unsigned uid = getuid();
        const unsigned gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
        {
            return "cannot make a network namespace, nor a user namespace to make one in";
        }
        char map[32];
        snprintf(map, sizeof(map), "0 %u 1\n", uid);
        if (!WriteProcFile("/proc/self/uid_map", map))
        {
            return "cannot map the user into the new user namespace";
        }
        // The group map is refused until setgroups is: kernels without the
        // file need neither.
        WriteProcFile("/proc/self/setgroups", "deny");
        snprintf(map, sizeof(map), "0 %u 1\n", gid);
        if (!WriteProcFile("/proc/self/gid_map", map))
        {
            return "cannot map the group into the new user namespace";
        }
    }
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        return "cannot open a socket in the new network namespace";
    }
    ifreq request = {};
    memcpy(request.ifr_name, "lo", 3);
    bool up = ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    if (up)
    {
        request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
        up = ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    }
    close(fd);
    return up ? nullptr : "cannot bring up the loopback of the new network namespace";
}

int start_limit_override = 0;
bool stall_seen = false;
bool stall_backtraces = true;

void PrintStall(const std::string &text)
{
    fprintf(stderr, "%s\n", text.c_str());
}

// The file name at the end of a path.
std::string BaseName(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsEngineProgram(const std::string &path)
{
    const std::string name = BaseName(path);
    return name == "marl-zarn" || name == "marl-mirel";
}

// Searches the text a stream gained since scanned (a line may be cut between
// two reads) for any of the lines.
bool Holds(const std::string &text, size_t *scanned, const std::vector<std::string> &lines)
{
    bool found = false;
    for (const std::string &line : lines)
    {
        const size_t from = *scanned >= line.size() ? *scanned - line.size() + 1 : 0;
        found = found || text.find(line, from) != std::string::npos;
    }
    *scanned = text.size();
    return found;
}

// Runs the program as RunProcess does; watch, when given, is called with
// the child's id and what it printed so far whenever output comes and at
// least every 200 ms until the output ends, and returns true once it has
// asked the child to quit. With start.limit_s above 0 the child is watched
// from its start to its end ("Stalled starts" in process.h).
process_result_t RunWatched(const std::string &program, const std::vector<std::string> &args,
                            const std::vector<std::string> &env, const std::string &dir,
                            int timeout_s, bool own_network, const start_watch_t &start,
                            const std::function<bool(pid_t, const process_result_t &)> &watch)
{
    if (start.limit_s > 0 && stall_seen)
    {
        process_result_t result;
        result.stalled = true;
        result.start_limit_s = start.limit_s;
        result.awaited = start.awaited;
        result.err = std::string(STALL_NOT_STARTED) + "\n";
        fprintf(stderr, "%s: %s", program.c_str(), result.err.c_str());
        return result;
    }
    int outpipe[2];
    int errpipe[2];
    if (pipe(outpipe) != 0 || pipe(errpipe) != 0)
    {
        throw std::runtime_error("pipe failed");
    }

    const pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0)
    {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0)
    {
        // Its own process group, so that a timeout ends whatever it started
        // too: an engine left behind by a wrapper script would keep the
        // output pipes open and the run waiting.
        setpgid(0, 0);
        if (!EndWithParent(parent))
        {
            _exit(127);
        }
        LetParentTrace(parent);
        dup2(outpipe[1], 1);
        dup2(errpipe[1], 2);
        close(outpipe[0]);
        close(errpipe[0]);
        close(outpipe[1]);
        close(errpipe[1]);
        if (own_network)
        {
            if (const char *failure = EnterOwnNetwork())
            {
                fprintf(stderr, "RunProcess: %s: %s\n", failure, strerror(errno));
                _exit(127);
            }
        }
        int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0)
        {
            dup2(devnull, 0);
        }
        if (!dir.empty() && chdir(dir.c_str()) != 0)
        {
            _exit(127);
        }
        // Engines built with the sanitizers report leaks at exit; a leak
        // fails the run with its own exit status.
        setenv("ASAN_OPTIONS", "detect_leaks=1:allocator_may_return_null=1", 0);
        for (const std::string &entry : env)
        {
            size_t eq = entry.find('=');
            std::string name = entry.substr(0, eq);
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
        argv.push_back(nullptr);
        ResetSignalsForChild();
        execv(program.c_str(), argv.data());
        _exit(127);
    }

    setpgid(pid, pid);
    close(outpipe[1]);
    close(errpipe[1]);

    process_result_t result;
    pollfd fds[2] = {{outpipe[0], POLLIN, 0}, {errpipe[0], POLLIN, 0}};
    std::string *sinks[2] = {&result.out, &result.err};
    int open_fds = 2;
    const time_t deadline = time(nullptr) + timeout_s;
    bool killed = false;
    engine_watch_t watched = WatchChild(start);
    bool stalled = false;
    std::vector<std::string> awaited = start.awaited;
    awaited.push_back(FIRST_TIC_LINE);
    size_t scanned[2] = {0, 0};

    while (open_fds > 0)
    {
        int n = poll(fds, 2, 200);
        if (start.limit_s > 0 && watched.started_with.empty())
        {
            const bool on_out = Holds(result.out, &scanned[0], awaited);
            const bool on_err = Holds(result.err, &scanned[1], awaited);
            if (on_out || on_err)
            {
                WatchStartMade(watched, AwaitedLineSeen(start, result.out, result.err));
            }
        }
        if (!stalled && !killed)
        {
            const stall_t stall = WatchLook(watched, pid);
            if (stall != stall_t::NONE)
            {
                stalled = true;
                result.stalled_quitting = stall == stall_t::QUITTING;
                result.backtrace = EndStalledGroup(pid);
            }
        }
        if (time(nullptr) > deadline && !killed && !stalled && !WatchHoldsDeadline(watched))
        {
            kill(-pid, SIGKILL);
            killed = true;
        }
        if (watch && !killed && !stalled && watch(pid, result))
        {
            WatchQuitAsked(watched);
        }
        if (n <= 0)
        {
            continue;
        }
        for (int i = 0; i < 2; ++i)
        {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
            {
                continue;
            }
            char buf[4096];
            ssize_t got = read(fds[i].fd, buf, sizeof(buf));
            if (got > 0)
            {
                sinks[i]->append(buf, static_cast<size_t>(got));
            }
            else if (got == 0 || errno != EINTR)
            {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open_fds;
            }
        }
    }

    int status = 0;
    rusage usage = {};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR)
    {
    }
    result.peak_rss_kib = usage.ru_maxrss;
    result.timed_out = killed;
    result.stalled = stalled;
    result.start_limit_s = start.limit_s;
    result.awaited = start.awaited;
    result.started_with = stalled ? watched.started_with : "";
    if (WIFEXITED(status))
    {
        result.exit_status = WEXITSTATUS(status);
    }
    else if (WIFSIGNALED(status))
    {
        result.signal = WTERMSIG(status);
    }
    if (stalled)
    {
        ReportStall(program, result);
    }
    else if (result.signal != 0 || killed)
    {
        fprintf(stderr, "%s: %s\n", program.c_str(), DescribeEnd(result).c_str());
    }
    return result;
}

// The last count lines of text, each indented.
std::string LastLines(const std::string &text, size_t count)
{
    size_t from = text.size();
    if (from > 0 && text[from - 1] == '\n')
    {
        --from;
    }
    for (size_t n = 0; n < count && from > 0; ++n)
    {
        const size_t newline = text.rfind('\n', from - 1);
        from = newline == std::string::npos ? 0 : newline;
    }
    std::string tail = text.substr(from);
    if (!tail.empty() && tail[0] == '\n')
    {
        tail.erase(0, 1);
    }
    std::string indented;
    size_t at = 0;
    while (at < tail.size())
    {
        size_t end = tail.find('\n', at);
        end = end == std::string::npos ? tail.size() : end + 1;
        indented += "    " + tail.substr(at, end - at);
        at = end;
    }
    if (!indented.empty() && indented.back() != '\n')
    {
        indented += '\n';
    }
    return indented;
}

// True while the process has a handler installed for the signal (the
// SigCgt mask of its status).
bool CatchesSignal(pid_t pid, int sig)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
    {
        if (line.rfind("SigCgt:", 0) == 0)
        {
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return ((mask >> (sig - 1)) & 1) != 0;
        }
    }
    return false;
}

}  // namespace

void (*stall_report)(const std::string &text) = PrintStall;

start_watch_t EngineStartWatch(const std::string &program, const std::vector<std::string> &args,
                               const std::vector<std::string> &env)
{
    bool engine = IsEngineProgram(program);
    bool dedicated = false;
    for (const std::string &arg : args)
    {
        engine = engine || IsEngineProgram(arg);
        dedicated = dedicated || strcasecmp(arg.c_str(), "-dedicated") == 0;
    }
    const std::string script_child = std::string(SCRIPT_CHILD_VARIABLE) + "=";
    bool child = false;
    for (const std::string &entry : env)
    {
        child = child || (entry.rfind(script_child, 0) == 0 && entry.size() > script_child.size());
    }
    start_watch_t watch;
    watch.script_child = child;
    if (engine || child)
    {
        watch.limit_s = StartTimeLimit();
        if (dedicated)
        {
            watch.awaited.push_back(DEDICATED_SERVER_LINE);
        }
    }
    return watch;
}

bool StartMade(const start_watch_t &watch, const std::string &out, const std::string &err)
{
    return !AwaitedLineSeen(watch, out, err).empty();
}

std::string AwaitedLineSeen(const start_watch_t &watch, const std::string &out, const std::string &err)
{
    std::vector<std::string> awaited = watch.awaited;
    awaited.push_back(FIRST_TIC_LINE);
    for (const std::string &line : awaited)
    {
        if (!line.empty() && (out.find(line) != std::string::npos || err.find(line) != std::string::npos))
        {
            return line;
        }
    }
    return "";
}

namespace
{

// The processes of the group whose leader is pid, but the leader.
std::vector<pid_t> GroupMembers(pid_t pid)
{
    std::vector<pid_t> members;
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator("/proc", ec))
    {
        const std::string name = entry.path().filename();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
        {
            continue;
        }
        // "pid (comm) state ppid pgrp ...": comm may hold spaces and ')'.
        const std::string stat = ReadWholeFile("/proc/" + name + "/stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos)
        {
            continue;
        }
        std::istringstream fields(stat.substr(close + 1));
        std::string state;
        long ppid = 0;
        long pgrp = 0;
        fields >> state >> ppid >> pgrp;
        const pid_t member = static_cast<pid_t>(std::stol(name));
        if (pgrp == pid && member != pid)
        {
            members.push_back(member);
        }
    }
    return members;
}

std::string ExeOf(pid_t pid)
{
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec).string();
}

// The descendants of pid, by the kernel's lists of each task's children
// (recursively, a few levels at most).
void AddDescendants(pid_t pid, int depth, std::vector<pid_t> &found)
{
    std::error_code ec;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto &task : std::filesystem::directory_iterator(tasks, ec))
    {
        std::istringstream children(ReadWholeFile(task.path().string() + "/children"));
        for (long child; children >> child;)
        {
            found.push_back(static_cast<pid_t>(child));
            if (depth < 4)
            {
                AddDescendants(static_cast<pid_t>(child), depth + 1, found);
            }
        }
    }
}

// What the main thread of pid has run: its time on a processor and the
// times it was put on one (scheduler statistics), else its processor ticks
// and context switches. "T" while it is stopped, empty once it is gone or
// has ended.
std::string MainThreadMark(pid_t pid)
{
    const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid);
    const std::string stat = ReadWholeFile(task + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size())
    {
        return "";
    }
    const char state = stat[close + 2];
    if (state == 'T' || state == 't')
    {
        return "T";
    }
    if (state == 'Z' || state == 'X')
    {
        return "";
    }
    std::string mark = ReadWholeFile(task + "/schedstat");
    if (mark.empty())
    {
        // utime and stime are the 12th and 13th fields after the name.
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        for (int i = 0; i < 13 && fields >> field; ++i)
        {
            if (i >= 11)
            {
                mark += field + " ";
            }
        }
        const std::string status = ReadWholeFile(task + "/status");
        for (const char *key : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"})
        {
            const size_t at = status.find(key);
            if (at != std::string::npos)
            {
                mark += status.substr(at, status.find('\n', at) - at);
            }
        }
    }
    else
    {
        // Time on a processor, time waiting for one, times run: the wait
        // grows while it is ready to run but not given a processor, which
        // is no running.
        std::istringstream fields(mark);
        std::string on_cpu, waiting, runs;
        fields >> on_cpu >> waiting >> runs;
        mark = on_cpu + " " + runs;
    }
    return mark;
}

}  // namespace

std::string FindProgram(const std::string &name)
{
    const char *path = getenv("PATH");
    std::istringstream folders(path != nullptr && path[0] != '\0' ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');)
    {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
        {
            return candidate;
        }
    }
    return "";
}

namespace
{

// gdb's view of the threads of pid, its frames only, each line indented.
std::string ThreadsOf(const std::string &gdb, pid_t pid)
{
    // Bounded: a machine under load, or a process gdb cannot read, must
    // not hold the watch up for long. No symbol server is asked.
    const process_result_t r = RunProcess(gdb,
                                          {"gdb", "-nx", "-batch", "-iex", "set debuginfod enabled off", "-ex",
                                           "set pagination off", "-p", std::to_string(pid), "-ex",
                                           "thread apply all bt"},
                                          {"DEBUGINFOD_URLS="}, "", 20);
    std::string frames;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.rfind("Thread ", 0) == 0 || line.rfind("#", 0) == 0)
        {
            frames += "    " + line + "\n";
        }
    }
    if (!frames.empty())
    {
        return frames;
    }
    // Why not, in gdb's words: its last line that says so.
    std::string why = r.timed_out ? "gdb did not answer in time" : "gdb showed no threads";
    std::istringstream said(r.err + r.out);
    for (std::string line; std::getline(said, line);)
    {
        if (line.find("ptrace") != std::string::npos || line.find("Could not attach") != std::string::npos ||
            line.find("not permitted") != std::string::npos)
        {
            why = line;
        }
    }
    return "    no backtrace: " + why + "\n";
}

}  // namespace

std::string EnginesRunMark(pid_t pid, bool leader_is_engine)
{
    std::vector<pid_t> engines;
    if (leader_is_engine || IsEngineProgram(ExeOf(pid)))
    {
        engines.push_back(pid);
    }
    std::vector<pid_t> descendants;
    AddDescendants(pid, 0, descendants);
    for (const pid_t one : descendants)
    {
        if (IsEngineProgram(ExeOf(one)))
        {
            engines.push_back(one);
        }
    }
    std::string mark;
    for (const pid_t one : engines)
    {
        const std::string ran = MainThreadMark(one);
        if (ran == "T")
        {
            return ran;
        }
        if (!ran.empty())
        {
            mark += std::to_string(one) + ":" + ran + ";";
        }
    }
    return mark;
}

engine_watch_t WatchChild(const start_watch_t &start)
{
    engine_watch_t w;
    w.start = start;
    w.begun = time(nullptr);
    w.last_ran = w.begun;
    return w;
}

void WatchStartMade(engine_watch_t &w, const std::string &line)
{
    w.started_with = line;
    w.made = time(nullptr);
    w.last_ran = w.made;
}

void WatchQuitAsked(engine_watch_t &w)
{
    if (w.quit_asked == 0)
    {
        w.quit_asked = time(nullptr);
    }
}

stall_t WatchLook(engine_watch_t &w, pid_t pid)
{
    if (w.start.limit_s <= 0)
    {
        return stall_t::NONE;
    }
    const time_t now = time(nullptr);
    if (w.started_with.empty())
    {
        return now >= w.begun + w.start.limit_s ? stall_t::IN_START : stall_t::NONE;
    }
    if (w.quit_asked != 0 && now >= std::max(w.quit_asked, w.made) + w.start.limit_s)
    {
        return stall_t::QUITTING;
    }
    if (now < w.looked + 1)
    {
        return stall_t::NONE;
    }
    w.looked = now;
    const std::string mark = EnginesRunMark(pid, w.start.script_child);
    // A group without an engine (a stand-in) is not looked at; one with a
    // stopped engine is held on purpose.
    if (mark.empty() || mark == "T" || mark != w.ran_mark)
    {
        w.ran_mark = mark;
        w.last_ran = now;
        return stall_t::NONE;
    }
    // Looked at once a second: a second more than the limit, so that the
    // limit is never cut short by where the looks fall.
    return now > w.last_ran + w.start.limit_s ? stall_t::RUNS_NO_MORE : stall_t::NONE;
}

bool WatchHoldsDeadline(const engine_watch_t &w)
{
    if (w.start.limit_s <= 0 || w.started_with.empty())
    {
        return false;
    }
    const time_t now = time(nullptr);
    return w.quit_asked != 0 || now - w.last_ran >= 2;
}

void SetStallBacktraces(bool on)
{
    stall_backtraces = on;
}

std::string StallBacktrace(pid_t pid)
{
    if (!stall_backtraces)
    {
        return "    no backtrace: turned off\n";
    }
    const std::string gdb = FindProgram("gdb");
    if (gdb.empty())
    {
        return "    no backtrace: gdb is not installed\n";
    }
    // The leader (the engine, or a script that started it) and the engines
    // of its group: a few at most.
    std::vector<pid_t> shown = {pid};
    for (const pid_t member : GroupMembers(pid))
    {
        if (shown.size() < 4 && IsEngineProgram(ExeOf(member)))
        {
            shown.push_back(member);
        }
    }
    std::string text;
    for (const pid_t one : shown)
    {
        text += "  process " + std::to_string(one) + " (" + ExeOf(one) + "):\n" + ThreadsOf(gdb, one);
    }
    return text;
}

std::string EndStalledGroup(pid_t pid)
{
    const std::string backtrace = StallBacktrace(pid);
    kill(-pid, SIGTERM);
    for (int waited = 0; waited < STALL_GRACE_S * 50; ++waited)
    {
        // Ended, and left for its reaper.
        siginfo_t info = {};
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
        {
            break;
        }
        usleep(20000);
    }
    // Whatever else of the group is left, too.
    kill(-pid, SIGKILL);
    return backtrace;
}

int StartTimeLimit()
{
    return start_limit_override > 0 ? start_limit_override : START_TIME_LIMIT_S;
}

void SetStartTimeLimit(int limit_s)
{
    start_limit_override = limit_s;
}

bool StallSeen()
{
    return stall_seen;
}

void ForgetStalls()
{
    stall_seen = false;
}

void ReportStall(const std::string &who, const process_result_t &r)
{
    stall_seen = true;
    std::string awaited;
    std::vector<std::string> lines = r.awaited;
    lines.push_back(FIRST_TIC_LINE);
    std::vector<std::string> named;  // each once, however many helpers named it
    for (const std::string &line : lines)
    {
        const std::string shown = !line.empty() && line.back() == '\n' ? line.substr(0, line.size() - 1) : line;
        if (std::find(named.begin(), named.end(), shown) == named.end())
        {
            named.push_back(shown);
            awaited += (awaited.empty() ? "\"" : " or \"") + shown + "\"";
        }
    }
    std::string what;
    if (r.started_with.empty())
    {
        what = "in its start: it did not print " + awaited + " in the " + std::to_string(r.start_limit_s) +
               " seconds it was given";
    }
    else
    {
        const std::string &line = r.started_with;
        what = "after its start: it printed \"" + (line.back() == '\n' ? line.substr(0, line.size() - 1) : line) +
               "\", then " +
               (r.stalled_quitting ? "did not end in the " + std::to_string(r.start_limit_s) +
                                         " seconds after it was asked to quit"
                                   : "its main thread did not run for " + std::to_string(r.start_limit_s) +
                                         " seconds");
    }
    stall_report(who + " stalled " + what + "\n" + DescribeEnd(r) + "  its threads as it was ended:\n" +
                 r.backtrace);
}

bool EndWithParent(pid_t parent)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    return getppid() == parent;
}

void LetParentTrace(pid_t parent)
{
    // Refused (and not needed) where the kernel has no such restriction.
    prctl(PR_SET_PTRACER, static_cast<unsigned long>(parent), 0, 0, 0);
}

void ResetSignalsForChild()
{
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
    {
        signal(sig, SIG_DFL);
    }
}

process_result_t RunProcess(const std::string &program, const std::vector<std::string> &args,
                            const std::vector<std::string> &env, const std::string &dir,
                            int timeout_s, bool own_network)
{
    return RunWatched(program, args, env, dir, timeout_s, own_network, EngineStartWatch(program, args, env),
                      nullptr);
}

process_result_t RunEngine(const std::string &program, const std::vector<std::string> &args,
                           const std::vector<std::string> &env, const std::string &dir, int timeout_s,
                           bool own_network, int start_limit_s)
{
    start_watch_t start = EngineStartWatch(program, args, env);
    start.limit_s = start_limit_s > 0 ? start_limit_s : StartTimeLimit();
    return RunWatched(program, args, env, dir, timeout_s, own_network, start, nullptr);
}

// RunEngineUntil with the quit requests beginning once any of the texts is
// out (none given: from the start).
process_result_t RunEngineUntilAny(const std::string &program, const std::vector<std::string> &args,
                                   const std::vector<std::string> &env, const std::string &dir,
                                   const std::vector<std::string> &texts, int timeout_s, bool own_network,
                                   const std::vector<std::string> &awaited)
{
    bool seen = texts.empty();
    timespec last_request = {};
    bool requested = false;
    const auto watch = [&](pid_t pid, const process_result_t &so_far)
    {
        for (size_t i = 0; i < texts.size() && !seen; ++i)
        {
            seen = so_far.out.find(texts[i]) != std::string::npos ||
                   so_far.err.find(texts[i]) != std::string::npos;
        }
        if (!seen)
        {
            return false;
        }
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        const double since = static_cast<double>(now.tv_sec - last_request.tv_sec) +
                             static_cast<double>(now.tv_nsec - last_request.tv_nsec) / 1e9;
        // Never while the default action would end the program (before the
        // handler is in place, or in the last steps of its exit).
        if ((!requested || since >= 2.0) && CatchesSignal(pid, SIGTERM))
        {
            kill(pid, SIGTERM);
            last_request = now;
            requested = true;
        }
        // The quit is asked from here on, caught or not: an engine that
        // never takes it has stalled as one that never acts on it.
        return true;
    };
    start_watch_t start = EngineStartWatch(program, args, env);
    start.limit_s = StartTimeLimit();
    start.awaited.insert(start.awaited.end(), awaited.begin(), awaited.end());
    return RunWatched(program, args, env, dir, timeout_s, own_network, start, watch);
}

process_result_t RunEngineUntil(const std::string &program, const std::vector<std::string> &args,
                                const std::vector<std::string> &env, const std::string &dir,
                                const std::string &until, int timeout_s, bool own_network)
{
    std::vector<std::string> texts;
    if (!until.empty())
    {
        texts.push_back(until);
    }
    return RunEngineUntilAny(program, args, env, dir, texts, timeout_s, own_network);
}

std::string DescribeEnd(const process_result_t &r, size_t last_lines)
{
    std::string text;
    if (r.signal != 0)
    {
        const char *name = sigabbrev_np(r.signal);
        text = "ended by signal " + std::to_string(r.signal) + " (SIG" + (name != nullptr ? name : "?") + ", " +
               strsignal(r.signal) + ")";
    }
    else
    {
        text = "ended with exit status " + std::to_string(r.exit_status);
    }
    if (r.stalled && r.started_with.empty())
    {
        text += ", ended for a start that stalled (not made in " + std::to_string(r.start_limit_s) + " seconds)";
    }
    else if (r.stalled)
    {
        text += ", ended for a stall after its start";
    }
    if (r.timed_out)
    {
        text += ", killed at the end of its time limit";
    }
    text += "\n  last lines of its standard output:\n" + LastLines(r.out, last_lines);
    text += "  last lines of its error stream:\n" + LastLines(r.err, last_lines);
    return text;
}

std::string OwnNetworkUnavailableNow()
{
    // Tried in a child made for it: the namespace would change this
    // process's network for good.
    int report[2];
    if (pipe(report) != 0)
    {
        return "pipe failed";
    }
    const pid_t pid = fork();
    if (pid < 0)
    {
        close(report[0]);
        close(report[1]);
        return "fork failed";
    }
    if (pid == 0)
    {
        close(report[0]);
        if (const char *failure = EnterOwnNetwork())
        {
            const std::string text = std::string(failure) + ": " + strerror(errno);
            [[maybe_unused]] ssize_t ignored = write(report[1], text.data(), text.size());
            _exit(1);
        }
        _exit(0);
    }
    close(report[1]);
    std::string text;
    char buf[256];
    ssize_t got;
    while ((got = read(report[0], buf, sizeof(buf))) != 0)
    {
        if (got > 0)
            text.append(buf, static_cast<size_t>(got));
        else if (errno != EINTR)
            break;
    }
    close(report[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
    {
        return "";
    }
    return text.empty() ? "the trial child failed" : text;
}

std::string OwnNetworkUnavailable()
{
    static const std::string why = OwnNetworkUnavailableNow();
    return why;
}

TempDir::TempDir()
{
    const char *base = getenv("TMPDIR");
    std::string templ = std::string(base ? base : "/tmp") + "/marl-test-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr)
    {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = buf.data();
}

TempDir::~TempDir()
{
    std::error_code ec;
    // Restore permissions that a test may have removed, so removal works.
    for (auto it = std::filesystem::recursive_directory_iterator(
             path_, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string &name, const std::string &contents) const
{
    std::string p = file(name);
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return p;
}

std::vector<std::string> IsolatedEngineEnv(const TempDir &dir)
{
    return {"HOME=" + dir.path(),
            "XDG_DATA_HOME=" + dir.file("xdg"),
            "XDG_DATA_DIRS=" + dir.file("xdgdirs"),
            "ZARNWADDIR=",
            "ZARNWADPATH=",
            "XSCREENSAVER_WINDOW=0x0",
            "SDL_VIDEODRIVER=dummy",
            "SDL_AUDIODRIVER=dummy"};
}

std::string ReadWholeFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool WriteWholeFile(const std::string &path, const std::string &contents)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    out.close();
    return static_cast<bool>(out);
}
