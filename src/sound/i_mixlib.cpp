// Loading SDL_mixer and FluidSynth at run time; see i_mixlib.h.
// Depends on: SDL (error text), the dynamic loader.

#include "i_mixlib.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <iterator>
#include <string>

#include <SDL.h>

// Until a load succeeds (and for good when it fails) every entry is a stub
// that does nothing and returns zero or null: "not open", "not playing",
// "no decoder". The sound modules' start-ups load the library before they
// open anything, so the stubs only keep stray calls harmless.
template <typename F>
struct library_stub_t;
template <typename R, typename... A>
struct library_stub_t<R (*)(A...)>
{
    static R Call(A...)
    {
        return R();
    }
};

#define MARL_STUB(name) library_stub_t<decltype(&::name)>::Call,
static constexpr mixer_library_t mixer_stubs = {MARL_MIXER_FUNCTIONS(MARL_STUB)};
static constexpr fluid_library_t fluid_stubs = {MARL_FLUID_FUNCTIONS(MARL_STUB)};
#undef MARL_STUB

mixer_library_t mixlib = mixer_stubs;
fluid_library_t fluidlib = fluid_stubs;

// The tables as the look-ups fill them; copied into mixlib and fluidlib
// only when every function of the library was found.
static mixer_library_t mixer_found;
static fluid_library_t fluid_found;

// One library: its file name and the outcome of loading it.
struct library_load_t
{
    const char *soname;
    bool loaded;
    std::string error; // The loader's reason, empty on success.
};

static library_load_t mixer_load = {MARL_MIXER_SONAME, false, {}};
static library_load_t fluid_load = {MARL_FLUIDSYNTH_SONAME, false, {}};

static bool load_done = false;
static bool mixer_warned = false;
static bool fluid_warned = false;

// Looks every name up in the library; on a missing one records the
// loader's reason and returns false.
static bool Resolve(void *handle, library_load_t *load, const char *const *names,
                    void **const *slots, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        void *address = dlsym(handle, names[i]);
        if (address == nullptr)
        {
            const char *reason = dlerror();
            load->error = reason != nullptr ? reason : names[i];
            return false;
        }
        *slots[i] = address;
    }
    return true;
}

// Opens one library and looks up its functions into slots; the outcome
// goes to load.
static void LoadOne(library_load_t *load, const char *const *names, void **const *slots,
                    size_t count)
{
    // Local: the libraries' symbols stay out of the program's global scope,
    // so every later symbol look-up of the program searches fewer objects.
    void *handle = dlopen(load->soname, RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr)
    {
        const char *reason = dlerror();
        load->error = reason != nullptr ? reason : load->soname;
        return;
    }
    load->loaded = Resolve(handle, load, names, slots, count);
}

// Function pointers and C++ data pointers share a representation on this
// platform, as dlsym's own interface assumes.
#define MARL_NAME(name) #name,
#define MARL_MIXER_SLOT(name) reinterpret_cast<void **>(&mixer_found.name),
#define MARL_FLUID_SLOT(name) reinterpret_cast<void **>(&fluid_found.name),

static void LoadMixer()
{
    static const char *const names[] = {MARL_MIXER_FUNCTIONS(MARL_NAME)};
    void **const slots[] = {MARL_MIXER_FUNCTIONS(MARL_MIXER_SLOT)};
    LoadOne(&mixer_load, names, slots, std::size(names));
}

static void LoadFluid()
{
    static const char *const names[] = {MARL_FLUID_FUNCTIONS(MARL_NAME)};
    void **const slots[] = {MARL_FLUID_FUNCTIONS(MARL_FLUID_SLOT)};
    LoadOne(&fluid_load, names, slots, std::size(names));
}

#undef MARL_NAME
#undef MARL_MIXER_SLOT
#undef MARL_FLUID_SLOT

// Loads both libraries once, on the first call.
static void LoadLibraries()
{
    if (load_done)
    {
        return;
    }
    load_done = true;
    // SDL_mixer needs FluidSynth itself, so this order maps each file once.
    LoadMixer();
    LoadFluid();
    if (mixer_load.loaded)
    {
        mixlib = mixer_found;
    }
    if (fluid_load.loaded)
    {
        fluidlib = fluid_found;
    }
}

static bool Report(const library_load_t &load, bool *warned)
{
    if (!load.loaded && !*warned)
    {
        *warned = true;
        fprintf(stderr, "Cannot load %s (%s): no sound or music through it.\n", load.soname,
                load.error.c_str());
        SDL_SetError("%s", load.error.c_str());
    }
    return load.loaded;
}

bool I_LoadMixerLibrary()
{
    LoadLibraries();
    return Report(mixer_load, &mixer_warned);
}

bool I_LoadFluidLibrary()
{
    LoadLibraries();
    return Report(fluid_load, &fluid_warned);
}

// ---- The audio device ----

// ALSA's error handler type; its own header is not needed for one call.
using alsa_error_handler_t = void (*)(const char *file, int line, const char *function, int err,
                                      const char *format, ...);

static void AlsaSays(const char *, int, const char *, int, const char *, ...)
{
}

// ALSA prints every failed step of a device search on standard error
// (sixteen lines on a machine without a sound card). SDL loads the same
// library by the same name, so a handler set here is the one it meets.
static void QuietAlsa()
{
    static bool done = false;
    if (done)
    {
        return;
    }
    done = true;
    // A driver list that leaves ALSA out (the tests' dummy driver) never
    // loads it.
    const char *drivers = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    if (drivers != nullptr && *drivers != '\0' && strstr(drivers, "alsa") == nullptr)
    {
        return;
    }
    void *alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr)
    {
        return;
    }
    using set_handler_t = int (*)(alsa_error_handler_t);
    auto set_handler = reinterpret_cast<set_handler_t>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set_handler != nullptr)
    {
        set_handler(AlsaSays);
    }
    // Kept loaded: the handler lives in the library.
}

static bool silence_told = false;

static bool Silent(const char *why)
{
    if (!silence_told)
    {
        silence_told = true;
        fprintf(stderr, "No sound device could be opened (%s): the game runs silent.\n", why);
    }
    return false;
}

bool I_OpenMixerDevice(int rate, int chunk)
{
    if (!I_LoadMixerLibrary())
    {
        return false;
    }
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
    {
        return Silent(SDL_GetError());
    }
    if (mixlib.Mix_OpenAudioDevice(rate, AUDIO_S16LSB, 2, chunk, nullptr,
                                   SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) < 0)
    {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Silent(why.c_str());
    }
    silence_told = false;
    return true;
}
