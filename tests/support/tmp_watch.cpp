// marl-tmp-watch: runs a command (the test run) with TMPDIR pointed at a
// fresh folder of its own and fails when the run made anything in the
// shared temporary folder, or left anything in its own.
//
//     marl-tmp-watch [-w FOLDER]... -- COMMAND [ARGUMENT...]
//
// The watched folders (/tmp, and the folder TMPDIR named, when it names
// another) are watched with inotify for the whole run, so that a file
// made and removed again is seen too, and listed before and after it, so
// that nothing is missed when the kernel drops events. Entries that
// another user owns, the X servers' display sockets and locks (which every
// X server makes in /tmp) and the folders of other runs of this check are
// not counted. Whatever is left in the run's own folder is named, and the
// folder is removed.
//
// Exit status: the command's when it failed, else 1 when the run made or
// left anything, else 0. Depends on nothing but the C library and Linux.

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
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

constexpr const char *PROGRAM = "marl-tmp-watch";
constexpr const char *OWN_FOLDER_PREFIX = "marl-tmpcheck-";
constexpr size_t MOST_NAMED = 40;

struct watched_t
{
    std::string folder;
    int wd = -1;
    std::set<std::string> before;
    // The names of what the run made there.
    std::set<std::string> made;
};

std::vector<watched_t> watched;
std::string own_folder;
volatile sig_atomic_t child_pid = 0;

bool StartsWith(const std::string &text, const char *prefix)
{
    return text.compare(0, strlen(prefix), prefix) == 0;
}

bool AllDigits(const std::string &text, size_t from, size_t to)
{
    if (from >= to)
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

// An X server's display lock (".X12-lock", and ".tX12-lock" while it is
// being made) or one of the socket folders every X server shares.
bool IsXServerEntry(const std::string &name)
{
    static const char *const folders[] = {".X11-unix", ".ICE-unix", ".XIM-unix", ".font-unix", ".Test-unix"};
    for (const char *folder : folders)
    {
        if (name == folder)
        {
            return true;
        }
    }
    const size_t suffix = name.size() >= 5 ? name.size() - 5 : 0;
    if (suffix == 0 || name.compare(suffix, 5, "-lock") != 0)
    {
        return false;
    }
    if (StartsWith(name, ".X"))
    {
        return AllDigits(name, 2, suffix);
    }
    return StartsWith(name, ".tX") && AllDigits(name, 3, suffix);
}

// Whether a new entry of folder counts: not this check's or another run
// of it, not an X server's, not another user's (one already gone again
// counts: whose it was is not known).
bool Counts(const std::string &folder, const std::string &name)
{
    if (StartsWith(name, OWN_FOLDER_PREFIX) || IsXServerEntry(name))
    {
        return false;
    }
    struct stat st;
    return lstat((folder + "/" + name).c_str(), &st) != 0 || st.st_uid == getuid();
}

bool Exists(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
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

// Takes in every event the kernel has queued.
void ReadEvents(int fd)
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
                fprintf(stderr, "%s: the kernel dropped events of the watch; the listings after the run "
                                "still count\n", PROGRAM);
                continue;
            }
            if (event->len == 0)
            {
                continue;
            }
            for (watched_t &w : watched)
            {
                if (w.wd == event->wd && Counts(w.folder, event->name))
                {
                    w.made.insert(event->name);
                }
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
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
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

int Usage()
{
    fprintf(stderr, "usage: %s [-w FOLDER]... -- COMMAND [ARGUMENT...]\n", PROGRAM);
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> folders;
    int arg = 1;
    for (; arg < argc && strcmp(argv[arg], "--") != 0; ++arg)
    {
        if (strcmp(argv[arg], "-w") == 0 && arg + 1 < argc)
        {
            folders.push_back(argv[++arg]);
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
    if (folders.empty())
    {
        folders.push_back("/tmp");
        std::error_code ec;
        if (!std::filesystem::equivalent(base, "/tmp", ec))
        {
            folders.push_back(base);
        }
    }
    std::string templ = base + "/" + OWN_FOLDER_PREFIX + "XXXXXX";
    if (mkdtemp(templ.data()) == nullptr)
    {
        fprintf(stderr, "%s: cannot make a folder like %s: %s\n", PROGRAM, templ.c_str(), strerror(errno));
        return 2;
    }
    own_folder = templ;

    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
    {
        fprintf(stderr, "%s: no watch (%s); only what is left after the run counts\n", PROGRAM, strerror(errno));
    }
    for (const std::string &folder : folders)
    {
        watched_t w;
        w.folder = folder;
        if (fd >= 0)
        {
            w.wd = inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_ONLYDIR);
            if (w.wd < 0)
            {
                fprintf(stderr, "%s: cannot watch %s (%s); only what is left after the run counts\n", PROGRAM,
                        folder.c_str(), strerror(errno));
            }
        }
        w.before = Listing(folder);
        watched.push_back(w);
    }

    // A quit key reaches the whole run from the terminal; a request sent
    // to this program alone is passed on. The run's end is waited for
    // either way, so that the report and the removal come last.
    signal(SIGINT, SIG_IGN);
    signal(SIGQUIT, SIG_IGN);
    signal(SIGTERM, PassOn);
    signal(SIGHUP, PassOn);
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
    {
        fprintf(stderr, "%s: fork failed: %s\n", PROGRAM, strerror(errno));
        RemoveTree(own_folder);
        return 2;
    }
    if (pid == 0)
    {
        signal(SIGINT, SIG_DFL);
        signal(SIGQUIT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        signal(SIGHUP, SIG_DFL);
        setenv("TMPDIR", own_folder.c_str(), 1);
        execvp(command[0], command);
        fprintf(stderr, "%s: cannot run %s: %s\n", PROGRAM, command[0], strerror(errno));
        _exit(127);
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
                ReadEvents(fd);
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
        ReadEvents(fd);
        close(fd);
    }

    bool found = false;
    for (watched_t &w : watched)
    {
        for (const std::string &name : Listing(w.folder))
        {
            if (w.before.count(name) == 0 && Counts(w.folder, name))
            {
                w.made.insert(name);
            }
        }
        if (w.made.empty())
        {
            continue;
        }
        found = true;
        fprintf(stderr, "\n%s: the run made these in %s, where its programs must make nothing (they "
                        "write under TMPDIR):\n", PROGRAM, w.folder.c_str());
        std::vector<std::string> names;
        for (const std::string &name : w.made)
        {
            names.push_back(name + (Exists(w.folder + "/" + name) ? "" : " (removed again)"));
        }
        NameAll(names);
    }
    const std::vector<std::string> left = LeftIn(own_folder);
    if (!left.empty())
    {
        found = true;
        fprintf(stderr, "\n%s: the run left these in its TMPDIR (%s), which it must leave empty:\n", PROGRAM,
                own_folder.c_str());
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
