// See hide_library.h: SDL_LoadObject of the library named by
// HIDE_LIBRARY_VARIABLE gives nothing; every other name, and every name
// without the variable, goes to SDL. The library takes itself out of
// LD_PRELOAD as it is loaded, so the programs the engine starts (the X
// tools a test runs through the shell) do not load it: built with the
// sanitizers, it needs their run-time, which those programs lack.
// Depends on: SDL's entry point found through the dynamic linker.

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hide_library.h"

namespace
{

__attribute__((constructor)) void LeaveOutOfChildren()
{
    Dl_info self = {};
    const char *preload = getenv("LD_PRELOAD");
    if (preload == nullptr || dladdr(reinterpret_cast<void *>(&LeaveOutOfChildren), &self) == 0 ||
        self.dli_fname == nullptr)
    {
        return;
    }
    // The entries are separated by colons or spaces.
    std::string kept;
    const std::string all = preload;
    size_t from = 0;
    while (from <= all.size())
    {
        const size_t end = std::min(all.find_first_of(": ", from), all.size());
        const std::string entry = all.substr(from, end - from);
        if (!entry.empty() && entry != self.dli_fname)
        {
            kept += (kept.empty() ? "" : ":") + entry;
        }
        from = end + 1;
    }
    if (kept.empty())
    {
        unsetenv("LD_PRELOAD");
    }
    else
    {
        setenv("LD_PRELOAD", kept.c_str(), 1);
    }
}

}  // namespace

extern "C" void *SDL_LoadObject(const char *name)
{
    const char *hidden = getenv(HIDE_LIBRARY_VARIABLE);
    if (hidden != nullptr && name != nullptr && strcmp(name, hidden) == 0)
    {
        return nullptr;
    }
    using load_t = void *(*)(const char *);
    static const load_t next = reinterpret_cast<load_t>(dlsym(RTLD_NEXT, "SDL_LoadObject"));
    return next != nullptr ? next(name) : nullptr;
}
