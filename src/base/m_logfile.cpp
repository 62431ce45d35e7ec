// Opening logs that are written as they grow (see m_logfile.h).
// Depends on: m_atomic (the rule for links), POSIX file calls.

#include "m_logfile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "m_atomic.h"

// Why a named pipe is not written to: one without a reader would hold the
// program in its opening or its first write, and one planted by someone
// else would take the log away.
static const char *const PIPE_REASON = "it is a named pipe, not this program's own output or error stream";

static FILE *Refuse(std::string *why, const std::string &reason, int fd = -1)
{
    if (fd >= 0)
    {
        close(fd);
    }
    *why = reason;
    return nullptr;
}

// A log to a file is written in blocks; one to a terminal, a pipe or the
// program's own output goes out line by line, beside what is printed there
// and in time for whoever watches it.
static FILE *Stream(int fd, bool by_line, std::string *why)
{
    FILE *stream = fdopen(fd, "w");
    if (stream == nullptr)
    {
        const int error = errno;
        return Refuse(why, std::string("it cannot be opened: ") + strerror(error), fd);
    }
    if (by_line)
    {
        setvbuf(stream, nullptr, _IOLBF, 0);
    }
    return stream;
}

// The program's own standard output or error stream when path names it
// ("/dev/stderr", "/proc/self/fd/1", the terminal or the file it goes to),
// else -1. The names of those that are pipes or sockets lead to no file of
// a folder, so only the stream itself can be compared.
static int OwnStream(const char *path)
{
    struct stat named;
    if (stat(path, &named) != 0)
    {
        return -1;
    }
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO})
    {
        struct stat stream;
        if (fstat(fd, &stream) == 0 && stream.st_dev == named.st_dev && stream.st_ino == named.st_ino)
        {
            return fd;
        }
    }
    return -1;
}

FILE *M_OpenLogFile(const char *path, std::string *why)
{
    // Written beside what the program prints, never emptied.
    const int own = OwnStream(path);
    if (own >= 0)
    {
        const int fd = fcntl(own, F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
        {
            const int error = errno;
            return Refuse(why, std::string("it cannot be opened: ") + strerror(error));
        }
        return Stream(fd, true, why);
    }

    std::string target;
    if (!M_ResolveLinks(path, &target, why))
    {
        return nullptr;
    }
    struct stat info;
    if (stat(target.c_str(), &info) == 0)
    {
        if (S_ISFIFO(info.st_mode))
        {
            return Refuse(why, PIPE_REASON);
        }
        if (!S_ISREG(info.st_mode) && !S_ISCHR(info.st_mode))
        {
            return Refuse(why, "it is not a regular file");
        }
        // The mode bits too: access() always lets the superuser write.
        if (S_ISREG(info.st_mode) && ((info.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0))
        {
            return Refuse(why, "it is read-only");
        }
    }
    // Something put in its place since the check is not followed (a link)
    // and not waited on (a pipe without a reader): the open fails, or the
    // check of what was opened refuses it.
    const int fd =
        open(target.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
    {
        const int error = errno;
        if (error == ENXIO && lstat(target.c_str(), &info) == 0 && S_ISFIFO(info.st_mode))
        {
            return Refuse(why, PIPE_REASON);
        }
        if (error == ELOOP)
        {
            return Refuse(why, "it became a symbolic link after its links were checked, so it is not followed");
        }
        return Refuse(why, std::string("it cannot be opened: ") + strerror(error));
    }
    if (fstat(fd, &info) != 0)
    {
        const int error = errno;
        return Refuse(why, std::string("it cannot be opened: ") + strerror(error), fd);
    }
    if (S_ISFIFO(info.st_mode))
    {
        return Refuse(why, PIPE_REASON, fd);
    }
    if (!S_ISREG(info.st_mode) && !S_ISCHR(info.st_mode))
    {
        return Refuse(why, "it is not a regular file", fd);
    }
    // Emptied only once it is known to be a regular file of its own; a
    // device (the terminal, /dev/null) is written as it is.
    if (S_ISREG(info.st_mode) && ftruncate(fd, 0) != 0)
    {
        const int error = errno;
        return Refuse(why, std::string("it cannot be emptied: ") + strerror(error), fd);
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
    {
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    return Stream(fd, !S_ISREG(info.st_mode), why);
}
