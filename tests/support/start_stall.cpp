// A library the stalled-start tests preload (LD_PRELOAD) into the engines
// they start, to make an engine stall as one blocked on a device would,
// at the place START_STALL_VARIABLE names (start_stall.h): in its first
// SDL_Init or SDL_InitSubSystem, or in its main thread's first call into
// SDL's clock, delay or event queue after it printed the first tic's line.
// Only an engine (its program, or a test program run as an engine script's
// child) stalls, and only its main thread; signals are taken as the
// program takes them, so an engine that only notes a quit request stays
// stuck. In any other program, and without the variable, every call goes
// on to SDL or the C library.
// With STOP_MANAGER_AT_RENDERER_VARIABLE, an engine's first SDL_CreateRenderer
// for other than the software renderer stops the window manager first
// (SIGSTOP; the test lets it go), so that whatever that renderer shows
// waits on a manager that does not answer.
// Depends on: the wrapped functions found through the dynamic linker, the X
// tools (xprop, to see that the X server still answers).

#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdarg>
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
bool first_tic_printed = false;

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

bool StallAfterFirstTic()
{
    const char *where = getenv(START_STALL_VARIABLE);
    return where != nullptr && strcmp(where, STALL_AFTER_FIRST_TIC) == 0;
}

// Blocks the calling thread for good when the stall belongs here.
void StallHere(bool at_init)
{
    if (stalled_once || getenv(START_STALL_VARIABLE) == nullptr)
    {
        return;
    }
    const bool here = at_init ? !StallAfterFirstTic() : StallAfterFirstTic() && first_tic_printed;
    if (!here || syscall(SYS_gettid) != getpid() || !IsEngine())
    {
        return;
    }
    stalled_once = true;
    for (;;)
    {
        pause();
    }
}

// Notes the first tic's line among what the program prints (with or
// without its newline: the compiler makes a printf of a plain line a puts,
// and an fputs of a known text an fwrite).
void NotePrinted(const char *text, size_t size)
{
    const size_t length = strlen(FIRST_TIC_LINE) - 1;
    if (text != nullptr && !first_tic_printed && size >= length)
    {
        first_tic_printed = memcmp(text, FIRST_TIC_LINE, length) == 0;
    }
}

void NotePrinted(const char *text)
{
    if (text != nullptr)
    {
        NotePrinted(text, strlen(text));
    }
}

template <typename F>
F Next(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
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
    StallHere(true);
    static const auto next = Next<int (*)(uint32_t)>("SDL_Init");
    return next != nullptr ? next(flags) : -1;
}

extern "C" int SDL_InitSubSystem(uint32_t flags)
{
    StallHere(true);
    static const auto next = Next<int (*)(uint32_t)>("SDL_InitSubSystem");
    return next != nullptr ? next(flags) : -1;
}

extern "C" uint32_t SDL_GetTicks(void)
{
    StallHere(false);
    static const auto next = Next<uint32_t (*)()>("SDL_GetTicks");
    return next != nullptr ? next() : 0;
}

extern "C" uint64_t SDL_GetTicks64(void)
{
    StallHere(false);
    static const auto next = Next<uint64_t (*)()>("SDL_GetTicks64");
    return next != nullptr ? next() : 0;
}

extern "C" uint64_t SDL_GetPerformanceCounter(void)
{
    StallHere(false);
    static const auto next = Next<uint64_t (*)()>("SDL_GetPerformanceCounter");
    return next != nullptr ? next() : 0;
}

extern "C" void SDL_Delay(uint32_t ms)
{
    StallHere(false);
    static const auto next = Next<void (*)(uint32_t)>("SDL_Delay");
    if (next != nullptr)
    {
        next(ms);
    }
}

extern "C" int SDL_PollEvent(void *event)
{
    StallHere(false);
    static const auto next = Next<int (*)(void *)>("SDL_PollEvent");
    return next != nullptr ? next(event) : 0;
}

extern "C" int puts(const char *text)
{
    static const auto next = Next<int (*)(const char *)>("puts");
    const int result = next(text);
    NotePrinted(text);
    return result;
}

extern "C" int fputs(const char *text, FILE *stream)
{
    static const auto next = Next<int (*)(const char *, FILE *)>("fputs");
    const int result = next(text, stream);
    NotePrinted(text);
    return result;
}

extern "C" int printf(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = vprintf(format, args);
    va_end(args);
    NotePrinted(format);
    return result;
}

extern "C" size_t fwrite(const void *data, size_t size, size_t count, FILE *stream)
{
    static const auto next = Next<size_t (*)(const void *, size_t, size_t, FILE *)>("fwrite");
    const size_t result = next(data, size, count, stream);
    NotePrinted(static_cast<const char *>(data), size * count);
    return result;
}

// SDL's flag for its software renderer.
constexpr uint32_t SOFTWARE_RENDERER = 0x1;

extern "C" void *SDL_CreateRenderer(void *window, int index, uint32_t flags)
{
    if ((flags & SOFTWARE_RENDERER) == 0)
    {
        StopManager();
    }
    static const auto next = Next<void *(*)(void *, int, uint32_t)>("SDL_CreateRenderer");
    return next != nullptr ? next(window, index, flags) : nullptr;
}
