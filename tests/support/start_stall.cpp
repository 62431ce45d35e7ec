// A library the stalled-start tests preload (LD_PRELOAD) into the engines
// they start, to make a start stall as one blocked on a device would: with
// START_STALL_VARIABLE in the environment, the first SDL_Init or
// SDL_InitSubSystem of an engine (its program, or a test program run as an
// engine script's child) never returns. Signals are taken as the program
// takes them, so an engine that only notes a quit request stays stuck. In
// any other program, and without the variable, both calls go to SDL.
// Depends on: SDL's two entry points found through the dynamic linker.

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "process.h"
#include "start_stall.h"

namespace
{

bool stalled_once = false;

bool IsEngine()
{
    if (getenv(SCRIPT_CHILD_VARIABLE) != nullptr)
    {
        return true;
    }
    char exe[4096];
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (length <= 0)
    {
        return false;
    }
    exe[length] = '\0';
    const char *slash = strrchr(exe, '/');
    const char *name = slash != nullptr ? slash + 1 : exe;
    return strcmp(name, "marl-zarn") == 0 || strcmp(name, "marl-mirel") == 0;
}

void StallHere()
{
    if (stalled_once || getenv(START_STALL_VARIABLE) == nullptr || !IsEngine())
    {
        return;
    }
    stalled_once = true;
    for (;;)
    {
        pause();
    }
}

}  // namespace

extern "C" int SDL_Init(uint32_t flags)
{
    StallHere();
    using init_t = int (*)(uint32_t);
    static const init_t next = reinterpret_cast<init_t>(dlsym(RTLD_NEXT, "SDL_Init"));
    return next != nullptr ? next(flags) : -1;
}

extern "C" int SDL_InitSubSystem(uint32_t flags)
{
    StallHere();
    using init_t = int (*)(uint32_t);
    static const init_t next = reinterpret_cast<init_t>(dlsym(RTLD_NEXT, "SDL_InitSubSystem"));
    return next != nullptr ? next(flags) : -1;
}
