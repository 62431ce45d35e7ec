// Linked into every fuzzer (not a target of its own): what all of them
// share beyond their inputs.
//
// No fatal-error box. A fuzzer traps the fatal errors of malformed inputs
// (exit_trap.h) and goes on with the next input, thousands of times a
// second. The box is the SDL library's: a dialog program started for each
// error, or an X window in a process of its own, with a pipe to each, and
// the trap's jump out of the fatal path leaves those pipes open, until the
// open-file limit ends the run. The program's own definition of the box
// call takes the library's place and shows nothing: the error's text is on
// the error stream already.
//
// No descriptor left open per input. The run ends with the descriptors it
// began with and at most a few that the code under test opens once and
// keeps; a run that ends with more fails, naming them, so that an input
// path that leaks one fails the fuzzer's short test run, long before a
// longer run would meet the usual open-file limit of 1024.
//
// Depends on the C library and the SDL header.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <unistd.h>

extern "C" int SDL_ShowSimpleMessageBox(Uint32, const char *, const char *, SDL_Window *)
{
    return -1;
}

namespace
{

// Descriptors the code may open once and keep (the sound and video
// drivers, a log) without any being left per input.
constexpr size_t KEPT_AT_MOST = 16;

// The open descriptors as "N -> what", without the one that lists them.
std::vector<std::string> OpenDescriptors()
{
    std::vector<std::string> open;
    DIR *dir = opendir("/proc/self/fd");
    if (dir == nullptr)
    {
        return open;
    }
    const int own = dirfd(dir);
    while (const dirent *entry = readdir(dir))
    {
        if (entry->d_name[0] == '.' || atoi(entry->d_name) == own)
        {
            continue;
        }
        char target[512];
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        const ssize_t length = readlink(link.c_str(), target, sizeof(target) - 1);
        open.push_back(std::string(entry->d_name) + " -> " +
                       (length > 0 ? std::string(target, static_cast<size_t>(length)) : "?"));
    }
    closedir(dir);
    return open;
}

size_t open_at_start = 0;

void CheckDescriptorsAtExit()
{
    const std::vector<std::string> open = OpenDescriptors();
    if (open.size() <= open_at_start + KEPT_AT_MOST)
    {
        return;
    }
    fprintf(stderr,
            "\nThe fuzzer ends with %zu open descriptors, %zu at its start: inputs leave descriptors "
            "open. The last of them:\n",
            open.size(), open_at_start);
    for (size_t i = open.size() > 10 ? open.size() - 10 : 0; i < open.size(); ++i)
    {
        fprintf(stderr, "  %s\n", open[i].c_str());
    }
    fflush(stderr);
    _exit(1);
}

// Runs before the fuzzer's main.
const bool descriptor_check = [] {
    open_at_start = OpenDescriptors().size();
    atexit(CheckDescriptorsAtExit);
    return true;
}();

}  // namespace
