// A test program's own temporary folder (see test_tmpdir.h), and the
// program's mkstemp and remove, which keep GoogleTest's capture files out
// of the shared /tmp.
//
// GoogleTest 1.12 makes the file that holds a captured stream (every death
// test captures its child's error stream) with mkstemp on the template
// "/tmp/gtest_captured_stream.XXXXXX", reads it back by that name and
// removes it by that name; a process that ends while capturing leaves it.
// For such a template this mkstemp makes a file with no name at all
// (O_TMPFILE in the program's folder), keeps a descriptor of it, and writes
// over the template the name of that descriptor, /proc/self/fd/N, which is
// shorter: opening it opens the same file, and removing it closes the
// descriptor. Nothing of the capture ever appears in a folder. Any other
// template goes to the C library's mkstemp unchanged.

#include "test_tmpdir.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

std::string folder;
pid_t folder_owner = 0;
// TMPDIR as the tests start (none: unset).
std::string start_tmpdir;
bool start_tmpdir_set = false;

constexpr const char CAPTURE_TEMPLATE[] = "gtest_captured_stream.XXXXXX";
constexpr int MAX_CAPTURES = 8;

// The descriptors that keep each nameless capture file, and their names.
struct capture_t
{
    int fd = -1;
    char name[32] = {};
};
capture_t captures[MAX_CAPTURES];
std::mutex captures_lock;

bool IsCaptureTemplate(const char *templ)
{
    const size_t length = strlen(templ);
    const size_t tail = sizeof(CAPTURE_TEMPLATE) - 1;
    return length > tail && strcmp(templ + length - tail, CAPTURE_TEMPLATE) == 0 && templ[length - tail - 1] == '/';
}

const char *TempBase()
{
    const char *base = getenv("TMPDIR");
    return base != nullptr && base[0] != '\0' ? base : "/tmp";
}

// A nameless file in the temporary folder, open for reading and writing;
// -1 when none can be made.
int NamelessFile()
{
    const int fd = open(TempBase(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
    {
        return fd;
    }
    // A file system without nameless files: a named one, unnamed at once.
    std::string path = std::string(TempBase()) + "/capture-XXXXXX";
    const int named = mkostemp(path.data(), O_CLOEXEC);
    if (named >= 0)
    {
        unlink(path.c_str());
    }
    return named;
}

// Makes the capture file for templ and writes its name over templ; the
// descriptor to hand back, or -1 (templ untouched) when it cannot.
int MakeCaptureFile(char *templ)
{
    if (access("/proc/self/fd", X_OK) != 0)
    {
        return -1;
    }
    const int fd = NamelessFile();
    if (fd < 0)
    {
        return -1;
    }
    std::lock_guard<std::mutex> hold(captures_lock);
    for (capture_t &capture : captures)
    {
        if (capture.fd < 0)
        {
            // The caller closes what it is given: the kept descriptor is
            // another one.
            const int kept = fcntl(fd, F_DUPFD_CLOEXEC, 0);
            if (kept < 0)
            {
                break;
            }
            capture.fd = kept;
            snprintf(capture.name, sizeof(capture.name), "/proc/self/fd/%d", kept);
            snprintf(templ, strlen(templ) + 1, "%s", capture.name);
            return fd;
        }
    }
    close(fd);
    return -1;
}

int RemoveEntry(const std::string &path)
{
    std::error_code ec;
    // A test may have taken permissions away; removal needs them back.
    for (auto it = std::filesystem::recursive_directory_iterator(
             path, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(path, ec);
    return ec ? -1 : 0;
}

}  // namespace

extern "C" int mkstemp(char *templ)
{
    if (IsCaptureTemplate(templ))
    {
        const int fd = MakeCaptureFile(templ);
        if (fd >= 0)
        {
            return fd;
        }
    }
    using mkstemp_t = int (*)(char *);
    static const auto real_mkstemp = reinterpret_cast<mkstemp_t>(dlsym(RTLD_NEXT, "mkstemp"));
    if (real_mkstemp == nullptr)
    {
        errno = ENOSYS;
        return -1;
    }
    return real_mkstemp(templ);
}

extern "C" int remove(const char *path)
{
    if (strncmp(path, "/proc/self/fd/", 14) == 0)
    {
        std::lock_guard<std::mutex> hold(captures_lock);
        for (capture_t &capture : captures)
        {
            if (capture.fd >= 0 && strcmp(capture.name, path) == 0)
            {
                close(capture.fd);
                capture.fd = -1;
                return 0;
            }
        }
    }
    using remove_t = int (*)(const char *);
    static const auto real_remove = reinterpret_cast<remove_t>(dlsym(RTLD_NEXT, "remove"));
    if (real_remove == nullptr)
    {
        errno = ENOSYS;
        return -1;
    }
    return real_remove(path);
}

bool TestTmpdirStart(bool make_own)
{
    std::string templ = std::string(TempBase()) + "/marl-testrun-XXXXXX";
    const bool made = make_own && mkdtemp(templ.data()) != nullptr;
    if (made)
    {
        folder = templ;
        folder_owner = getpid();
        setenv("TMPDIR", folder.c_str(), 1);
    }
    const char *now = getenv("TMPDIR");
    start_tmpdir_set = now != nullptr;
    start_tmpdir = now != nullptr ? now : "";
    return made;
}

void TestTmpdirRestore()
{
    if (start_tmpdir_set)
    {
        setenv("TMPDIR", start_tmpdir.c_str(), 1);
    }
    else
    {
        unsetenv("TMPDIR");
    }
}

void TestTmpdirRemove()
{
    if (!folder.empty() && getpid() == folder_owner)
    {
        RemoveEntry(folder);
        folder.clear();
    }
}
