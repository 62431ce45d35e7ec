// Opening logs that are written as they grow (see m_logfile.h).
// Depends on: m_atomic (the rule for links), POSIX file calls.

#include "m_logfile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "m_atomic.h"

static FILE *Refuse(std::string *why, const std::string &reason, int fd = -1)
{
    if (fd >= 0)
    {
        close(fd);
    }
    *why = reason;
    return nullptr;
}

FILE *M_OpenLogFile(const char *path, std::string *why)
{
    std::string target;
    if (!M_ResolveLinks(path, &target, why))
    {
        return nullptr;
    }
    struct stat info;
    if (stat(target.c_str(), &info) == 0)
    {
        if (!S_ISREG(info.st_mode))
        {
            return Refuse(why, "it is not a regular file");
        }
        // The mode bits too: access() always lets the superuser write.
        if ((info.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0)
        {
            return Refuse(why, "it is read-only");
        }
    }
    // Something put in its place since the check is not followed (a link)
    // and not waited on (a pipe without a reader): the open fails, or the
    // check of what was opened refuses it.
    const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
    {
        const int error = errno;
        if (error == ENXIO)
        {
            return Refuse(why, "it is not a regular file");
        }
        if (error == ELOOP)
        {
            return Refuse(why, "it became a symbolic link after its links were checked, so it is not followed");
        }
        return Refuse(why, std::string("it cannot be opened: ") + strerror(error));
    }
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        return Refuse(why, "it is not a regular file", fd);
    }
    // Emptied only once it is known to be a regular file of its own.
    if (ftruncate(fd, 0) != 0)
    {
        const int error = errno;
        return Refuse(why, std::string("it cannot be emptied: ") + strerror(error), fd);
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
    {
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    FILE *stream = fdopen(fd, "w");
    if (stream == nullptr)
    {
        const int error = errno;
        return Refuse(why, std::string("it cannot be opened: ") + strerror(error), fd);
    }
    return stream;
}
