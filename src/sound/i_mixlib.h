// SDL_mixer and FluidSynth, loaded at run time instead of linked.
//
// The two libraries and what they pull in (about twenty more: the music
// decoders, GLib, JACK, PulseAudio's simple API, libsndfile) take about
// 10 ms to map and set up. Linked, every start pays for them, also without
// sound, and their symbols lengthen every symbol look-up of the program;
// loaded, only a start that opens the mixer pays, once, when its sound
// modules start.
//
// Every call into either library goes through the tables below, filled
// once the load succeeds: mixlib.Mix_PlayMusic(...), fluidlib.new_fluid_synth(...).
// A module's start-up loads the library (I_LoadMixerLibrary /
// I_LoadFluidLibrary) before it opens anything. SDL_mixer's error
// functions are SDL's own (Mix_GetError is SDL_GetError) and stay direct
// calls.
// Depends on: SDL, SDL_mixer and FluidSynth headers (not their libraries).
#pragma once

#include <SDL_mixer.h>
#include <fluidsynth.h>

// The SDL_mixer functions the sound modules use.
#define MARL_MIXER_FUNCTIONS(X)                                                                    \
    X(Mix_Init)                                                                                    \
    X(Mix_OpenAudioDevice)                                                                         \
    X(Mix_CloseAudio)                                                                              \
    X(Mix_QuerySpec)                                                                               \
    X(Mix_AllocateChannels)                                                                        \
    X(Mix_PlayChannelTimed)                                                                        \
    X(Mix_HaltChannel)                                                                             \
    X(Mix_Playing)                                                                                 \
    X(Mix_SetPanning)                                                                              \
    X(Mix_RegisterEffect)                                                                          \
    X(Mix_UnregisterEffect)                                                                        \
    X(Mix_SetPostMix)                                                                              \
    X(Mix_HookMusic)                                                                               \
    X(Mix_HasMusicDecoder)                                                                         \
    X(Mix_SetMusicCMD)                                                                             \
    X(Mix_LoadMUS)                                                                                 \
    X(Mix_LoadMUS_RW)                                                                              \
    X(Mix_FreeMusic)                                                                               \
    X(Mix_PlayMusic)                                                                               \
    X(Mix_HaltMusic)                                                                               \
    X(Mix_PauseMusic)                                                                              \
    X(Mix_ResumeMusic)                                                                             \
    X(Mix_PlayingMusic)                                                                            \
    X(Mix_VolumeMusic)                                                                             \
    X(Mix_SetMusicPosition)

// The FluidSynth functions the FluidSynth music module uses.
#define MARL_FLUID_FUNCTIONS(X)                                                                    \
    X(new_fluid_settings)                                                                          \
    X(delete_fluid_settings)                                                                       \
    X(fluid_settings_setnum)                                                                       \
    X(fluid_settings_setint)                                                                       \
    X(fluid_settings_setstr)                                                                       \
    X(fluid_settings_getnum)                                                                       \
    X(new_fluid_synth)                                                                             \
    X(delete_fluid_synth)                                                                          \
    X(fluid_synth_sfload)                                                                          \
    X(fluid_synth_set_gain)                                                                        \
    X(fluid_synth_write_s16)                                                                       \
    X(fluid_synth_program_reset)                                                                   \
    X(fluid_synth_system_reset)                                                                    \
    X(new_fluid_player)                                                                            \
    X(delete_fluid_player)                                                                         \
    X(fluid_player_add_mem)                                                                        \
    X(fluid_player_set_loop)                                                                       \
    X(fluid_player_play)                                                                           \
    X(fluid_player_stop)                                                                           \
    X(fluid_player_get_status)

#define MARL_LIBRARY_POINTER(name) decltype(&::name) name;

struct mixer_library_t
{
    MARL_MIXER_FUNCTIONS(MARL_LIBRARY_POINTER)
};

struct fluid_library_t
{
    MARL_FLUID_FUNCTIONS(MARL_LIBRARY_POINTER)
};

#undef MARL_LIBRARY_POINTER

// Filled by a successful load; before it, or after a failed one, every
// entry is a stub that does nothing and returns zero or null.
extern mixer_library_t mixlib;
extern fluid_library_t fluidlib;

// True once SDL_mixer is loaded and every function above was found; the
// first call loads it (and FluidSynth). The first failure prints one
// warning naming the library and the loader's reason; the game then runs
// without sound and music.
bool I_LoadMixerLibrary();

// The same for FluidSynth (which SDL_mixer itself loads).
bool I_LoadFluidLibrary();

// Starts SDL's audio and opens the mixer on the audio device (16-bit
// stereo at rate, chunk frames a buffer), for the module that opens it
// first. The audio system library's own error lines are kept out of the
// terminal; when no device opens, one line says that the game runs silent
// and why (once, until a device opens again), and the result is false.
bool I_OpenMixerDevice(int rate, int chunk);
