// The SDL PC speaker driver: a post-mix effect on SDL_mixer's output adds a
// square wave of the tones the tone source names. See pcsound.h.
// Depends on: SDL, SDL_mixer (through i_mixlib).

#include <cstdint>
#include <cstdio>

#include <SDL.h>

#include "i_mixlib.h"
#include "pcsound.h"

static pcsound_callback_func callback = nullptr;

// Rendering state, touched only on the audio thread once the effect runs.
static int current_freq;            // Hz of the tone being rendered
static uint32_t current_remaining;  // output frames left of it
static uint64_t phase_offset;       // frames rendered of the current frequency

static int mixing_freq;
static bool sdl_was_initialized = false;  // this driver opened the mixer

void PCSound_Mix_Callback(int, void *stream, int length, void *)
{
    if (length < 4 || mixing_freq <= 0)
    {
        return;
    }
    auto *samples = static_cast<int16_t *>(stream);
    const int frames = length / 4;
    for (int i = 0; i < frames; ++i)
    {
        while (current_remaining == 0)
        {
            int duration = 0;
            int freq = 0;
            callback(&duration, &freq);
            if (freq != current_freq)
            {
                current_freq = freq;
                phase_offset = 0;
            }
            // At least one frame, so that a tone source giving nothing
            // cannot hold the audio thread in this loop.
            const int64_t count = int64_t{duration} * mixing_freq / 1000;
            current_remaining = count > 0 ? static_cast<uint32_t>(count) : 1;
        }

        int value = 0;
        if (current_freq > 0)
        {
            const uint64_t frac = static_cast<uint64_t>(current_freq) * phase_offset * 2 /
                                  static_cast<uint64_t>(mixing_freq);
            const int volume = pcsound_volume.load(std::memory_order_relaxed);
            const int amplitude = frac % 2 == 0 ? volume : -volume;
            value = amplitude * 8192 / 127;
            ++phase_offset;
        }
        --current_remaining;

        // The wave is added with 16-bit wrap-around, as the chip's output
        // was simply summed.
        for (int c = 0; c < 2; ++c)
        {
            int16_t &s = samples[2 * i + c];
            s = static_cast<int16_t>(static_cast<uint16_t>(s + value));
        }
    }
}

// Largest power of two not above the frames of 70 ms.
static int BufferFrames(int rate)
{
    const int64_t limit = int64_t{rate} * 70 / 1000;
    int size = 1;
    while (int64_t{size} * 2 <= limit)
    {
        size *= 2;
    }
    return size;
}

static void CloseOwnMixer()
{
    if (sdl_was_initialized)
    {
        mixlib.Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdl_was_initialized = false;
    }
}

static bool PCSound_SDL_Init(pcsound_callback_func callback_func)
{
    if (!I_LoadMixerLibrary())
    {
        return false;
    }
    if (mixlib.Mix_QuerySpec(nullptr, nullptr, nullptr) == 0)
    {
        if (!I_OpenMixerDevice(pcsound_sample_rate, BufferFrames(pcsound_sample_rate)))
        {
            return false;
        }
        SDL_PauseAudio(0);
        sdl_was_initialized = true;
    }

    int freq = 0;
    Uint16 format = 0;
    int channels = 0;
    mixlib.Mix_QuerySpec(&freq, &format, &channels);
    if (format != AUDIO_S16LSB || channels != 2 || freq <= 0)
    {
        fprintf(stderr, "PCSound_SDL only supports native signed 16-bit LSB, stereo format!\n");
        CloseOwnMixer();
        return false;
    }
    mixing_freq = freq;
    callback = callback_func;
    current_freq = 0;
    current_remaining = 0;
    phase_offset = 0;
    // Registered once per start: a second registration would render every
    // tone twice as fast.
    mixlib.Mix_UnregisterEffect(MIX_CHANNEL_POST, PCSound_Mix_Callback);
    mixlib.Mix_RegisterEffect(MIX_CHANNEL_POST, PCSound_Mix_Callback, nullptr, nullptr);
    return true;
}

static void PCSound_SDL_Shutdown()
{
    // Taken off the mixer, which may stay open for music: started again,
    // the driver registers it anew.
    mixlib.Mix_UnregisterEffect(MIX_CHANNEL_POST, PCSound_Mix_Callback);
    CloseOwnMixer();
}

pcsound_driver_t pcsound_sdl_driver = {"SDL", PCSound_SDL_Init, PCSound_SDL_Shutdown};
