// The fuzzers' private folder and the files they write in it (see
// scratch_files.h).

#include "scratch_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Hands out paths in a temporary folder that is made lazily, and writes whole input files to the
// paths it is given. The first request for the folder creates it, stores its name and the owner's
// pid, and registers the exit handler that deletes the tree; later requests reuse the stored name.
// An empty name means no folder has been made yet.
std::string folder;
// Only the process that made the folder removes it: a child forked from
// it that exits must not take it away from its parent.
pid_t folder_owner = 0;

[[noreturn]] void Fail(const char *what, const std::string &path)
{
    fprintf(stderr, "fuzz: cannot %s %s: %s\n", what, path.c_str(), strerror(errno));
    fflush(stderr);
    // _exit skips the atexit handlers, so the folder stays on disk after a failure.
    _exit(1);
}

int RemoveEntry(const char *path, const struct stat *, int, struct FTW *)
{
    // The result is ignored and 0 returned because a nonzero value would stop the walk at the
    // first entry that cannot be removed.
    remove(path);
    return 0;
}

void RemoveFolderAtExit()
{
    if (getpid() == folder_owner)
    {
        FuzzRemoveTree(folder);
    }
}

}  // namespace

const std::string &FuzzFolder()
{
    if (folder.empty())
    {
        const char *base = getenv("TMPDIR");
        const std::string templ = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") +
                                  "/marl-fuzz-XXXXXX";
        // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy.
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()) == nullptr)
        {
            Fail("make a folder like", templ);
        }
        folder = buf.data();
        folder_owner = getpid();
        atexit(RemoveFolderAtExit);
    }
    return folder;
}

std::string FuzzPath(const std::string &name)
{
    return FuzzFolder() + "/" + name;
}

void FuzzWriteFile(const std::string &path, const void *data, size_t size)
{
    if (unlink(path.c_str()) != 0 && errno != ENOENT)
    {
        Fail("remove", path);
    }
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        Fail("make", path);
    }
    const char *bytes = static_cast<const char *>(data);
    size_t done = 0;
    while (done < size)
    {
        const ssize_t wrote = write(fd, bytes + done, size - done);
        if (wrote < 0 && errno == EINTR)
        {
            continue;
        }
        if (wrote <= 0)
        {
            Fail("write", path);
        }
        // A write may be short: if 4 of 10 bytes go out, the next pass sends 6 from offset 4.
        done += static_cast<size_t>(wrote);
    }
    if (close(fd) != 0)
    {
        Fail("write", path);
    }
}

void FuzzWriteFile(const std::string &path, const std::string &bytes)
{
    FuzzWriteFile(path, bytes.data(), bytes.size());
}

void FuzzRemoveTree(const std::string &path)
{
    if (!path.empty())
    {
        // FTW_DEPTH visits contents before their folder, since remove fails on a folder that is
        // not empty.
        nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
}
