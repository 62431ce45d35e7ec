// A library the stalled-start tests preload (LD_PRELOAD) into the engines
// they start, to make a start stall as one blocked on a device would: with
// START_STALL_VARIABLE in the environment, the first SDL_Init or
// SDL_InitSubSystem of an engine (its program, or a test program run as an
// engine script's child) never returns. Signals are taken as the program
// takes them, so an engine that only notes a quit request stays stuck. In
// any other program, and without the variable, both calls go to SDL.
// With STOP_MANAGER_AT_RENDERER_VARIABLE, an engine's first SDL_CreateRenderer
// for other than the software renderer stops the window manager first
// (SIGSTOP; the test lets it go), so that whatever that renderer shows
// waits on a manager that does not answer.
// Depends on: SDL's entry points found through the dynamic linker, the X
// tools (xprop, to see that the X server still answers).

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "manager_stop.h"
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

void StopManager()
{
    static bool stopped_once = false;
    const char *pid_text = getenv(STOP_MANAGER_AT_RENDERER_VARIABLE);
    if (stopped_once || pid_text == nullptr || !IsEngine())
    {
        return;
    }
    stopped_once = true;
    if (StopWindowManagerIdle(static_cast<pid_t>(atol(pid_text))))
    {
        fprintf(stderr, "%s\n", STOPPED_AT_RENDERER_LINE);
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

// SDL's flag for its software renderer.
constexpr uint32_t SOFTWARE_RENDERER = 0x1;

extern "C" void *SDL_CreateRenderer(void *window, int index, uint32_t flags)
{
    if ((flags & SOFTWARE_RENDERER) == 0)
    {
        StopManager();
    }
    using create_t = void *(*)(void *, int, uint32_t);
    static const create_t next = reinterpret_cast<create_t>(dlsym(RTLD_NEXT, "SDL_CreateRenderer"));
    return next != nullptr ? next(window, index, flags) : nullptr;
}
