// marl-tmp-watch: runs a command (the test run) with a /tmp of its own and
// fails when the run made anything there, or left anything in its TMPDIR.
//
//     marl-tmp-watch [-n] -- COMMAND [ARGUMENT...]
//
// The run gets a private /tmp: a fresh folder mounted on /tmp in a mount
// namespace of the run's own, which root makes directly and any other
// user inside a user namespace that maps the user to itself (the run's
// programs see the user ids they see outside, and hold no privilege). Its
// TMPDIR is a folder inside that /tmp. The X servers' socket folder
// (/tmp/.X11-unix) is bound in read-only, so that the tests' X servers
// see which display numbers the machine's servers hold (they listen on
// abstract sockets alone, which every mount namespace shares, and never
// touch that folder). The top entry of /tmp that holds the working folder,
// when the run works inside /tmp, is bound in writable, as the run writes
// into its build folder. Nothing another program makes in
// the machine's /tmp reaches the private one, and nothing the run makes
// reaches the machine's: whatever appears in the private /tmp is the
// run's doing. It is watched with inotify for the whole run, so that a
// file made and removed again is seen too, and listed after it, so that
// nothing is missed when the kernel drops events. What an X server makes
// for itself there (its display lock, its compiled keymap) does not count.
//
// Where the system gives no such namespace (some containers), or with -n,
// the run shares the machine's /tmp, with a fresh TMPDIR folder of its own
// there; the check says so in one line, and only what the run leaves in
// its TMPDIR counts, since nothing in the shared /tmp can be told to be the
// run's rather than another program's.
//
// The whole folder of the check (under TMPDIR, or /tmp) is removed after
// the run. Exit status: the command's when it failed, else 1 when the run
// made or left anything, else 0. Depends on nothing but the C library and
// Linux.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tmp_entry.h"

namespace
{

constexpr const char *PROGRAM = "marl-tmp-watch";
constexpr const char *OWN_FOLDER_PREFIX = "marl-tmpcheck-";
// The run's TMPDIR, inside its private /tmp.
constexpr const char *RUN_TMPDIR_NAME = "marl-tmpdir";
constexpr const char *X_SOCKET_FOLDER = ".X11-unix";
constexpr size_t MOST_NAMED = 40;

std::string own_folder;
volatile sig_atomic_t child_pid = 0;

bool StartsWith(const std::string &text, const char *prefix)
{
    return text.compare(0, strlen(prefix), prefix) == 0;
}

bool EndsWith(const std::string &text, const char *suffix)
{
    const size_t length = strlen(suffix);
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

bool AllDigits(const std::string &text, size_t from, size_t to)
{
    if (from >= to || to > text.size())
    {
        return false;
    }
    for (size_t i = from; i < to; ++i)
    {
        if (text[i] < '0' || text[i] > '9')
        {
            return false;
        }
    }
    return true;
}

// What an X server makes in /tmp for itself: its display lock (".X12-lock",
// and ".tX12-lock" while it is being made), the keymap it compiles
// ("server-12.xkm") and the socket folders of the X desktop.
bool IsXServerEntry(const std::string &name)
{
    static const char *const folders[] = {X_SOCKET_FOLDER, ".ICE-unix", ".XIM-unix", ".font-unix", ".Test-unix"};
    for (const char *folder : folders)
    {
        if (name == folder)
        {
            return true;
        }
    }
    if (EndsWith(name, "-lock"))
    {
        const size_t end = name.size() - 5;
        return (StartsWith(name, ".X") && AllDigits(name, 2, end)) ||
               (StartsWith(name, ".tX") && AllDigits(name, 3, end));
    }
    return StartsWith(name, "server-") && EndsWith(name, ".xkm") && AllDigits(name, 7, name.size() - 4);
}

bool Exists(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::set<std::string> Listing(const std::string &folder)
{
    std::set<std::string> names;
    if (DIR *dir = opendir(folder.c_str()))
    {
        while (const dirent *entry = readdir(dir))
        {
            if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
            {
                names.insert(entry->d_name);
            }
        }
        closedir(dir);
    }
    return names;
}

// The run's private /tmp, as the check sees it from outside.
struct private_tmp_t
{
    std::string folder;
    // Entries the check put there: the run's TMPDIR and what is bound in.
    std::set<std::string> own;
    int watch = -1;
    std::set<std::string> made;

    bool Counts(const std::string &name) const { return own.count(name) == 0 && !IsXServerEntry(name); }
};

// Takes in every event the kernel has queued.
void ReadEvents(int fd, private_tmp_t &tmp)
{
    alignas(inotify_event) char buf[16384];
    for (;;)
    {
        const ssize_t got = read(fd, buf, sizeof(buf));
        if (got <= 0)
        {
            return;
        }
        for (ssize_t pos = 0; pos < got;)
        {
            const auto *event = reinterpret_cast<const inotify_event *>(buf + pos);
            pos += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if ((event->mask & IN_Q_OVERFLOW) != 0)
            {
                fprintf(stderr, "%s: the kernel dropped events of the watch; the listing after the run "
                                "still counts\n", PROGRAM);
                continue;
            }
            if (event->len > 0 && event->wd == tmp.watch && tmp.Counts(event->name))
            {
                tmp.made.insert(event->name);
            }
        }
    }
}

// Passes a quit request on to the run, which ends it in order.
void PassOn(int sig)
{
    if (child_pid > 0)
    {
        kill(child_pid, sig);
    }
}

// What is left inside folder, as paths relative to it.
std::vector<std::string> LeftIn(const std::string &folder)
{
    std::vector<std::string> left;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(
             folder, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    {
        left.push_back(std::filesystem::relative(it->path(), folder, ec).string());
    }
    return left;
}

void RemoveTree(const std::string &folder)
{
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(
             folder, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    {
        if (!it->is_symlink(ec))
        {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        }
    }
    std::filesystem::remove_all(folder, ec);
}

void NameAll(const std::vector<std::string> &names)
{
    for (size_t i = 0; i < names.size() && i < MOST_NAMED; ++i)
    {
        fprintf(stderr, "  %s\n", names[i].c_str());
    }
    if (names.size() > MOST_NAMED)
    {
        fprintf(stderr, "  ... and %zu more\n", names.size() - MOST_NAMED);
    }
}

bool WriteProcFile(const char *path, const std::string &text)
{
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
    {
        return false;
    }
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return written;
}

// The flags of the mount that holds path, as a bind's remount must keep
// them (a user namespace may not drop them).
unsigned long MountFlagsOf(const std::string &path)
{
    struct statvfs st;
    if (statvfs(path.c_str(), &st) != 0)
    {
        return 0;
    }
    static const struct
    {
        unsigned long st_flag;
        unsigned long ms_flag;
    } flags[] = {
        {ST_NOSUID, MS_NOSUID}, {ST_NODEV, MS_NODEV},         {ST_NOEXEC, MS_NOEXEC},
        {ST_NOATIME, MS_NOATIME}, {ST_NODIRATIME, MS_NODIRATIME}, {ST_RELATIME, MS_RELATIME},
    };
    unsigned long result = 0;
    for (const auto &f : flags)
    {
        if ((st.f_flag & f.st_flag) != 0)
        {
            result |= f.ms_flag;
        }
    }
    return result;
}

// In the run's process, before it starts the command: a mount namespace
// of its own, with tmp.folder on /tmp and the entries of bound (names in
// the machine's /tmp) bound in, the X socket folder read-only. Empty when
// done, else what failed.
std::string EnterPrivateTmp(const private_tmp_t &tmp, const std::vector<std::string> &bound)
{
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    char cwd[4096];
    if (getcwd(cwd, sizeof(cwd)) == nullptr)
    {
        cwd[0] = '\0';
    }
    bool own_namespace = uid == 0 && unshare(CLONE_NEWNS) == 0;
    if (!own_namespace)
    {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        {
            return std::string("no user and mount namespace: ") + strerror(errno);
        }
        // The group map is refused until setgroups is; kernels without that
        // file need neither.
        if (!WriteProcFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1\n"))
        {
            return std::string("cannot map the user into a user namespace: ") + strerror(errno);
        }
        WriteProcFile("/proc/self/setgroups", "deny");
        if (!WriteProcFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1\n"))
        {
            return std::string("cannot map the group into a user namespace: ") + strerror(errno);
        }
    }
    // Nothing mounted here may reach the machine's mounts.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_SLAVE, nullptr) != 0)
    {
        return std::string("cannot keep the mounts of the run to itself: ") + strerror(errno);
    }
    for (const std::string &name : bound)
    {
        const std::string from = "/tmp/" + name;
        const std::string to = tmp.folder + "/" + name;
        if (mount(from.c_str(), to.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
        {
            return "cannot bind " + from + " in: " + strerror(errno);
        }
        if (name == X_SOCKET_FOLDER &&
            mount(nullptr, to.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | MountFlagsOf(from), nullptr) != 0)
        {
            return "cannot make " + from + " read-only for the run: " + strerror(errno);
        }
    }
    if (mount(tmp.folder.c_str(), "/tmp", nullptr, MS_BIND | MS_REC, nullptr) != 0)
    {
        return std::string("cannot mount a folder of its own on /tmp: ") + strerror(errno);
    }
    // A working folder inside /tmp is reached again through what is bound.
    if (cwd[0] != '\0' && chdir(cwd) != 0)
    {
        return std::string("cannot go back to the working folder ") + cwd + ": " + strerror(errno);
    }
    return "";
}

// Makes the private /tmp inside the check's folder: mode of /tmp, the
// run's TMPDIR and the mount points of what is bound in.
bool MakePrivateTmp(private_tmp_t &tmp, std::vector<std::string> &bound)
{
    tmp.folder = own_folder + "/tmp";
    if (mkdir(tmp.folder.c_str(), 0700) != 0 || chmod(tmp.folder.c_str(), 01777) != 0 ||
        mkdir((tmp.folder + "/" + RUN_TMPDIR_NAME).c_str(), 0700) != 0)
    {
        return false;
    }
    tmp.own.insert(RUN_TMPDIR_NAME);
    if (IsFolder(std::string("/tmp/") + X_SOCKET_FOLDER))
    {
        bound.push_back(X_SOCKET_FOLDER);
    }
    const std::string working = WorkingEntryInTmp();
    if (!working.empty() && working != X_SOCKET_FOLDER && IsFolder("/tmp/" + working))
    {
        bound.push_back(working);
    }
    for (const std::string &name : bound)
    {
        if (mkdir((tmp.folder + "/" + name).c_str(), 0700) != 0)
        {
            return false;
        }
        tmp.own.insert(name);
    }
    return true;
}

void ResetSignals()
{
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
}

// Starts the command in a private /tmp: its process, or -1 with why set
// when no namespace could be made (the process is gone again then).
pid_t StartPrivate(char **command, const private_tmp_t &tmp, const std::vector<std::string> &bound,
                   std::string *why)
{
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
    {
        *why = std::string("no pipe: ") + strerror(errno);
        return -1;
    }
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
    {
        *why = std::string("fork failed: ") + strerror(errno);
        close(report[0]);
        close(report[1]);
        return -1;
    }
    if (pid == 0)
    {
        close(report[0]);
        ResetSignals();
        std::string failed = EnterPrivateTmp(tmp, bound);
        if (failed.empty())
        {
            setenv("TMPDIR", (std::string("/tmp/") + RUN_TMPDIR_NAME).c_str(), 1);
            execvp(command[0], command);
            failed = std::string("cannot run ") + command[0] + ": " + strerror(errno);
            fprintf(stderr, "%s: %s\n", PROGRAM, failed.c_str());
            _exit(127);
        }
        [[maybe_unused]] const ssize_t ignored = write(report[1], failed.data(), failed.size());
        _exit(126);
    }
    close(report[1]);
    std::string failed;
    char buf[512];
    for (ssize_t got; (got = read(report[0], buf, sizeof(buf))) != 0;)
    {
        if (got > 0)
        {
            failed.append(buf, static_cast<size_t>(got));
        }
        else if (errno != EINTR)
        {
            break;
        }
    }
    close(report[0]);
    if (failed.empty())
    {
        return pid;
    }
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR)
    {
    }
    *why = failed;
    return -1;
}

// Starts the command sharing the machine's /tmp, with TMPDIR at tmpdir.
pid_t StartShared(char **command, const std::string &tmpdir)
{
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0)
    {
        ResetSignals();
        setenv("TMPDIR", tmpdir.c_str(), 1);
        execvp(command[0], command);
        fprintf(stderr, "%s: cannot run %s: %s\n", PROGRAM, command[0], strerror(errno));
        _exit(127);
    }
    if (pid < 0)
    {
        fprintf(stderr, "%s: fork failed: %s\n", PROGRAM, strerror(errno));
    }
    return pid;
}

int Usage()
{
    fprintf(stderr, "usage: %s [-n] -- COMMAND [ARGUMENT...]\n", PROGRAM);
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    bool shared = false;
    int arg = 1;
    for (; arg < argc && strcmp(argv[arg], "--") != 0; ++arg)
    {
        if (strcmp(argv[arg], "-n") == 0)
        {
            shared = true;
        }
        else
        {
            return Usage();
        }
    }
    if (arg + 1 >= argc)
    {
        return Usage();
    }
    char **command = argv + arg + 1;

    const char *tmpdir = getenv("TMPDIR");
    const std::string base = tmpdir != nullptr && tmpdir[0] != '\0' ? tmpdir : "/tmp";
    std::string templ = base + "/" + OWN_FOLDER_PREFIX + "XXXXXX";
    if (mkdtemp(templ.data()) == nullptr)
    {
        fprintf(stderr, "%s: cannot make a folder like %s: %s\n", PROGRAM, templ.c_str(), strerror(errno));
        return 2;
    }
    own_folder = templ;

    // A quit key reaches the whole run from the terminal; a request sent
    // to this program alone is passed on. The run's end is waited for
    // either way, so that the report and the removal come last.
    signal(SIGINT, SIG_IGN);
    signal(SIGQUIT, SIG_IGN);
    signal(SIGTERM, PassOn);
    signal(SIGHUP, PassOn);

    private_tmp_t tmp;
    int fd = -1;
    pid_t pid = -1;
    if (!shared)
    {
        std::vector<std::string> bound;
        std::string why;
        if (!MakePrivateTmp(tmp, bound))
        {
            why = std::string("cannot make its folder: ") + strerror(errno);
        }
        else
        {
            fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            tmp.watch = fd >= 0 ? inotify_add_watch(fd, tmp.folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_ONLYDIR) : -1;
            if (tmp.watch < 0)
            {
                fprintf(stderr, "%s: no watch of the run's /tmp (%s); only what is there after the run counts\n",
                        PROGRAM, strerror(errno));
            }
            pid = StartPrivate(command, tmp, bound, &why);
        }
        if (pid < 0)
        {
            fprintf(stderr, "%s: no /tmp of its own for the run here (%s): it shares the machine's, and only "
                            "what it leaves in its TMPDIR counts\n", PROGRAM, why.c_str());
            if (fd >= 0)
            {
                close(fd);
                fd = -1;
            }
            RemoveTree(tmp.folder);
            tmp = private_tmp_t();
            shared = true;
        }
    }
    else
    {
        fprintf(stderr, "%s: the run shares the machine's /tmp (-n): only what it leaves in its TMPDIR "
                        "counts\n", PROGRAM);
    }
    if (shared)
    {
        pid = StartShared(command, own_folder);
        if (pid < 0)
        {
            RemoveTree(own_folder);
            return 2;
        }
    }
    child_pid = pid;

    int status = 0;
    for (;;)
    {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR))
        {
            break;
        }
        if (fd >= 0)
        {
            pollfd p = {fd, POLLIN, 0};
            if (poll(&p, 1, 200) > 0)
            {
                ReadEvents(fd, tmp);
            }
        }
        else
        {
            usleep(200 * 1000);
        }
    }
    child_pid = 0;
    if (fd >= 0)
    {
        ReadEvents(fd, tmp);
        close(fd);
    }

    bool found = false;
    if (!shared)
    {
        for (const std::string &name : Listing(tmp.folder))
        {
            if (tmp.Counts(name))
            {
                tmp.made.insert(name);
            }
        }
        if (!tmp.made.empty())
        {
            found = true;
            fprintf(stderr, "\n%s: the run made these in /tmp, where its programs must make nothing (they "
                            "write under TMPDIR):\n", PROGRAM);
            std::vector<std::string> names;
            for (const std::string &name : tmp.made)
            {
                names.push_back(name + (Exists(tmp.folder + "/" + name) ? "" : " (removed again)"));
            }
            NameAll(names);
        }
    }
    const std::string run_tmpdir = shared ? own_folder : tmp.folder + "/" + RUN_TMPDIR_NAME;
    const std::vector<std::string> left = LeftIn(run_tmpdir);
    if (!left.empty())
    {
        found = true;
        fprintf(stderr, "\n%s: the run left these in its TMPDIR (%s), which it must leave empty:\n", PROGRAM,
                shared ? own_folder.c_str() : (std::string("/tmp/") + RUN_TMPDIR_NAME).c_str());
        NameAll(left);
    }
    RemoveTree(own_folder);

    if (WIFSIGNALED(status))
    {
        return 128 + WTERMSIG(status);
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    return code != 0 ? code : (found ? 1 : 0);
}
