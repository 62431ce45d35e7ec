// PC speaker tones: a tone source, called on the audio thread whenever the
// current tone has run out, names the next tone (its length in milliseconds
// and its frequency in Hz, 0 for silence), and an output driver renders the
// tones as a square wave. The only driver adds the wave to SDL_mixer's
// final output after everything else is mixed.
// Depends on: SDL, SDL_mixer.
#pragma once

#include <atomic>

// Writes the next tone: *duration in ms, *frequency in Hz (0 = silence).
using pcsound_callback_func = void (*)(int *duration, int *frequency);

// A tone output driver.
struct pcsound_driver_t
{
    const char *name;
    // True when the driver runs and will call callback from now on.
    bool (*Init)(pcsound_callback_func callback);
    void (*Shutdown)();
};

// The SDL driver, named "SDL".
extern pcsound_driver_t pcsound_sdl_driver;
// The driver in use, or null.
extern pcsound_driver_t *pcsound_driver;

// The rate the driver opens the mixer at when no one has opened it yet.
extern int pcsound_sample_rate;
// Amplitude of the wave, 0..127 (127: +-8192); read on the audio thread.
extern std::atomic<int> pcsound_volume;

// Starts a driver: the one "PCSOUND_DRIVER" names, else the SDL driver.
// Prints "Using PC sound driver: '%s'." on success; on failure prints why
// and "Failed to find a working PC sound driver." and returns false.
bool PCSound_Init(pcsound_callback_func callback);
// Stops the driver in use.
void PCSound_Shutdown();

// The SDL driver's post-mix effect: adds the wave to a buffer of
// interleaved signed 16-bit stereo frames.
void PCSound_Mix_Callback(int channel, void *stream, int length, void *data);
