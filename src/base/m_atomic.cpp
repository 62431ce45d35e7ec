// Atomic file writing: a temporary file beside the target, flushed to disk
// and renamed over it, then the folder flushed; stale temporary files of
// killed writers removed at start-up.
// Depends on: the C library and POSIX file calls only (it runs on the
// fatal-error path, so nothing here may end the program).

#include "m_atomic.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

// Temporary files are named target + TEMP_MARK + pid + "-" + six random
// characters, so that a start-up can tell its own leftovers from anything
// else in the folder and see whether their writer still runs.
static constexpr char TEMP_MARK[] = ".marl-tmp-";

atomic_file_t::~atomic_file_t()
{
    if (stream != nullptr)
    {
        M_AtomicDiscard(this);
    }
}

static void Fail(atomic_file_t *file, const char *what, int error)
{
    file->why = what;
    if (error != 0)
    {
        file->why += std::string(": ") + strerror(error);
    }
    if (file->quiet)
    {
        return;
    }
    fprintf(stderr, "%s: could not write %s: %s\n", file->who.c_str(), file->path.c_str(), file->why.c_str());
}

static std::string FolderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
    {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// True when the file has no write permission for us. Checked on the mode
// bits as well as with access(), which always allows the superuser.
static bool ReadOnly(const char *path, const struct stat *info)
{
    return (info->st_mode & 0222) == 0 || access(path, W_OK) != 0;
}

// The kernel's rule for links in shared folders (fs.protected_symlinks): in
// a folder that is sticky and that everyone may write, as /tmp is, a link
// is followed only when it is the writing user's own or the folder owner's.
// Anyone can plant a link there, aimed at a file of ours; since the links
// are resolved here and the rename goes to what they name, the kernel's
// own check never sees them, so it is made here at every link.
static bool MayFollowLink(const struct stat &link, const struct stat &folder)
{
    if (link.st_uid == geteuid())
    {
        return true;
    }
    if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH))
    {
        return true;
    }
    return link.st_uid == folder.st_uid;
}

// Puts the names of path on the stack of names still to walk, the first
// one on top.
static void PushNames(std::vector<std::string> *names, const std::string &path)
{
    size_t end = path.size();
    while (end > 0)
    {
        const size_t slash = path.rfind('/', end - 1);
        const size_t begin = slash == std::string::npos ? 0 : slash + 1;
        if (end > begin)
        {
            names->push_back(path.substr(begin, end - begin));
        }
        if (slash == std::string::npos)
        {
            break;
        }
        end = slash;
    }
}

// Paths of the walk below: "" is the current folder.
static std::string JoinPath(const std::string &folder, const std::string &name)
{
    if (folder.empty())
    {
        return name;
    }
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The folder holding the last name of a path without links.
static std::string ParentOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    if (path.empty() || last == "..")
    {
        return JoinPath(path, "..");
    }
    if (slash == std::string::npos)
    {
        return "";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool M_ResolveLinks(const char *path, std::string *target, std::string *why)
{
    // Walked so far, without links; relative while path and its links are.
    std::string done = path[0] == '/' ? "/" : "";
    std::vector<std::string> names;
    PushNames(&names, path);
    int hops = 0;
    while (!names.empty())
    {
        const std::string name = names.back();
        names.pop_back();
        if (name == ".")
        {
            continue;
        }
        if (name == "..")
        {
            done = done == "/" ? done : ParentOf(done);
            continue;
        }
        const std::string next = JoinPath(done, name);
        struct stat info;
        if (lstat(next.c_str(), &info) != 0)
        {
            // Not there (yet): the file is made here, or the folder it
            // needs is missing, which making the temporary file reports.
            *target = next;
            while (!names.empty())
            {
                *target = JoinPath(*target, names.back());
                names.pop_back();
            }
            return true;
        }
        if (!S_ISLNK(info.st_mode))
        {
            done = next;
            continue;
        }
        if (++hops > 40)
        {
            *why = std::string("its symbolic links loop: ") + strerror(ELOOP);
            return false;
        }
        struct stat folder;
        if (stat(done.empty() ? "." : done.c_str(), &folder) == 0 && !MayFollowLink(info, folder))
        {
            *why = "its symbolic link " + next +
                   " belongs to another user in a sticky folder that anyone may write, so it is not followed";
            return false;
        }
        // Some file systems give no link size: a link holds less than 4096.
        std::string text(info.st_size > 0 ? static_cast<size_t>(info.st_size) + 1 : 4096, '\0');
        const ssize_t length = readlink(next.c_str(), text.data(), text.size());
        if (length <= 0 || static_cast<size_t>(length) >= text.size())
        {
            *why = "its symbolic link " + next + " cannot be read" +
                   (length < 0 ? std::string(": ") + strerror(errno) : std::string());
            return false;
        }
        text.resize(static_cast<size_t>(length));
        if (text[0] == '/')
        {
            done = "/";
        }
        PushNames(&names, text);
    }
    *target = done.empty() ? "." : done;
    return true;
}

bool M_AtomicOpen(atomic_file_t *file, const char *path, const char *who)
{
    if (file->stream != nullptr)
    {
        M_AtomicDiscard(file);
    }
    file->path = path;
    file->who = who;
    file->failed = false;
    file->error = 0;
    file->why.clear();

    // Through a symbolic link the file it names is replaced, not the link.
    std::string why;
    if (!M_ResolveLinks(path, &file->target, &why))
    {
        file->target = path;
        Fail(file, why.c_str(), 0);
        return false;
    }

    mode_t mode;
    struct stat info;
    if (stat(file->target.c_str(), &info) == 0)
    {
        // A device, a pipe or a folder is never replaced by a plain file,
        // and a file made read-only is left as it is.
        if (!S_ISREG(info.st_mode))
        {
            Fail(file, "it is not a regular file", 0);
            return false;
        }
        if (ReadOnly(file->target.c_str(), &info))
        {
            Fail(file, "it is read-only", 0);
            return false;
        }
        mode = info.st_mode & 07777;
    }
    else
    {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }

    // Whatever folder the file goes to (a demo or a log may go anywhere),
    // the leftovers of killed writes there go first.
    M_RemoveStaleTemporaryFiles(FolderOf(file->target).c_str());

    file->temp = file->target + TEMP_MARK + std::to_string(static_cast<long>(getpid())) + "-XXXXXX";
    const int fd = mkstemp(file->temp.data());
    if (fd < 0)
    {
        const int error = errno;
        const std::string what = "cannot create a temporary file in " + FolderOf(file->target);
        Fail(file, what.c_str(), error);
        return false;
    }
    // mkstemp makes the file private; the result gets the target's mode.
    fchmod(fd, mode);
    fcntl(fd, F_SETFD, FD_CLOEXEC);

    file->stream = fdopen(fd, "wb");
    if (file->stream == nullptr)
    {
        const int error = errno;
        close(fd);
        unlink(file->temp.c_str());
        Fail(file, "cannot open the temporary file", error);
        return false;
    }
    return true;
}

void M_AtomicDiscard(atomic_file_t *file)
{
    if (file->stream == nullptr)
    {
        return;
    }
    fclose(file->stream);
    file->stream = nullptr;
    unlink(file->temp.c_str());
}

// Makes the rename itself durable. Some file systems cannot flush a
// folder (EINVAL); that is no failure of the write.
static void SyncFolder(const atomic_file_t *file)
{
    const std::string folder = FolderOf(file->target);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
    {
        return;
    }
    if (fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
    {
        fprintf(stderr, "%s: %s was written, but flushing its folder to disk failed: %s\n",
                file->who.c_str(), file->path.c_str(), strerror(errno));
    }
    close(fd);
}

bool M_AtomicCommit(atomic_file_t *file)
{
    if (file->stream == nullptr)
    {
        return false;
    }
    FILE *stream = file->stream;
    file->stream = nullptr;

    const char *what = nullptr;
    int error = 0;
    if (file->failed)
    {
        what = "writing failed";
        error = file->error;
    }
    else if (fflush(stream) != 0 || ferror(stream))
    {
        what = "writing failed";
        error = errno != 0 ? errno : EIO;
    }
    else if (fsync(fileno(stream)) != 0)
    {
        what = "flushing to disk failed";
        error = errno;
    }
    if (fclose(stream) != 0 && what == nullptr)
    {
        what = "closing failed";
        error = errno;
    }
    if (what == nullptr && rename(file->temp.c_str(), file->target.c_str()) != 0)
    {
        what = "renaming the temporary file failed";
        error = errno;
    }
    if (what != nullptr)
    {
        unlink(file->temp.c_str());
        Fail(file, what, error);
        return false;
    }
    SyncFolder(file);
    return true;
}

bool M_WriteFileAtomic(const char *path, const void *data, size_t length, const char *who)
{
    atomic_file_t file;
    if (!M_AtomicOpen(&file, path, who))
    {
        return false;
    }
    if (length > 0 && fwrite(data, 1, length, file.stream) != length)
    {
        const int error = errno;
        M_AtomicDiscard(&file);
        Fail(&file, "writing failed", error);
        return false;
    }
    return M_AtomicCommit(&file);
}

// The writer's process number when name is one of our temporary files,
// else 0; *target_length gets the length of the target's name before the
// mark.
static long TempFileOwner(const char *name, size_t *target_length = nullptr)
{
    const char *mark = strstr(name, TEMP_MARK);
    if (mark == nullptr || mark == name)
    {
        return 0;
    }
    // The last mark counts: a target's own name may contain one.
    for (const char *next = strstr(mark + 1, TEMP_MARK); next != nullptr;
         next = strstr(next + 1, TEMP_MARK))
    {
        mark = next;
    }
    const char *p = mark + sizeof(TEMP_MARK) - 1;
    long pid = 0;
    const char *digits = p;
    while (*p >= '0' && *p <= '9' && p - digits < 10)
    {
        pid = pid * 10 + (*p - '0');
        ++p;
    }
    if (p == digits || *p != '-')
    {
        return 0;
    }
    ++p;
    for (int i = 0; i < 6; ++i)
    {
        const char c = p[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
        {
            return 0;
        }
    }
    if (target_length != nullptr)
    {
        *target_length = static_cast<size_t>(mark - name);
    }
    return p[6] == '\0' && pid > 0 ? pid : 0;
}

bool M_IsAtomicTempName(const char *name)
{
    return TempFileOwner(name) != 0;
}

// Renames from to to unless to exists. False when it exists or the rename
// fails.
static bool RenameNoReplace(const std::string &from, const std::string &to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS)
    {
        return false;
    }
    // A file system without that rename: a second name, then the old one
    // goes.
    if (link(from.c_str(), to.c_str()) != 0)
    {
        return false;
    }
    unlink(from.c_str());
    return true;
}

// The leftover of a recording (a demo whose program was killed or crashed
// before its end) holds every tic written so far, and plays: it is never
// removed, but kept beside where the demo would have been, as
// NAME-recovered-XXXXXX.lmp, and named in one line. False for any other
// leftover (an empty one included: not even a header, nothing to play),
// which goes.
static bool KeepCutRecording(const std::string &folder, const char *name, size_t target_length,
                             const struct stat &info)
{
    static constexpr char EXTENSION[] = ".lmp";
    const size_t extension_length = sizeof(EXTENSION) - 1;
    if (target_length <= extension_length || info.st_size == 0 ||
        strncasecmp(name + target_length - extension_length, EXTENSION, extension_length) != 0)
    {
        return false;
    }
    const std::string path = folder + name;
    const std::string stem(name, target_length - extension_length);
    const std::string extension(name + target_length - extension_length, extension_length);
    // The leftover's own six characters name it first; when another file
    // has that name (an earlier recovery of the same name), a number
    // follows them, or the leftover would be met at every start again.
    const std::string kept_stem = folder + stem + "-recovered-" + (name + strlen(name) - 6);
    int error = EEXIST;
    for (int number = 1; number <= 1000 && error == EEXIST; ++number)
    {
        const std::string kept = kept_stem + (number > 1 ? "-" + std::to_string(number) : "") + extension;
        if (RenameNoReplace(path, kept))
        {
            fprintf(stderr, "A recording cut short (its program ended before it did) was kept as %s\n",
                    kept.c_str());
            return true;
        }
        error = errno;
    }
    fprintf(stderr, "A recording cut short (its program ended before it did) stays in %s: %s\n", path.c_str(),
            strerror(error));
    return true;
}

int M_RemoveStaleTemporaryFiles(const char *folder)
{
    DIR *dir = opendir(folder != nullptr && folder[0] != '\0' ? folder : ".");
    if (dir == nullptr)
    {
        return 0;
    }
    // Paths in this folder, as messages name them: a bare name for the
    // current folder.
    std::string base = folder != nullptr && folder[0] != '\0' && strcmp(folder, ".") != 0 ? folder : "";
    if (!base.empty() && base.back() != '/')
    {
        base += '/';
    }
    int removed = 0;
    while (const dirent *entry = readdir(dir))
    {
        size_t target_length = 0;
        const long pid = TempFileOwner(entry->d_name, &target_length);
        if (pid == 0 || pid == static_cast<long>(getpid()))
        {
            continue;
        }
        // A writer that still runs may be about to rename its file.
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
        {
            continue;
        }
        const std::string path = base + entry->d_name;
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid())
        {
            continue;
        }
        if (KeepCutRecording(base, entry->d_name, target_length, info))
        {
            continue;
        }
        if (unlink(path.c_str()) == 0)
        {
            ++removed;
        }
    }
    closedir(dir);
    return removed;
}

std::string M_WriteRecoveryFile(const char *folder, const char *extension,
                                const std::function<int(FILE *)> &write, int *error)
{
    *error = ENOENT;
    if (folder == nullptr || folder[0] == '\0')
    {
        return "";
    }
    std::string path = std::string(folder) + "recovery-XXXXXX" + extension;
    const int fd = mkstemps(path.data(), static_cast<int>(strlen(extension)));
    if (fd < 0)
    {
        *error = errno;
        return "";
    }
    FILE *file = fdopen(fd, "wb");
    if (file == nullptr)
    {
        *error = errno;
        close(fd);
        unlink(path.c_str());
        return "";
    }
    *error = write(file);
    if (*error == 0 && (fflush(file) != 0 || fsync(fileno(file)) != 0))
    {
        *error = errno;
    }
    if (fclose(file) != 0 && *error == 0)
    {
        *error = errno;
    }
    if (*error != 0)
    {
        unlink(path.c_str());
        return "";
    }
    return path;
}
