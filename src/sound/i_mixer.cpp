// Opening the SDL mixer for music modules.
// Depends on: i_sound (snd_samplerate), SDL, SDL_mixer (through i_mixlib).

#include "i_mixer.h"

#include <cstdio>

#include <SDL.h>

#include "i_mixlib.h"
#include "i_sound.h"

// Lets a music module share a mixer that is already open or open its own, asking SDL_mixer each
// time rather than keeping a flag here.
bool I_MixerIsOpen()
{
    int freq;
    Uint16 format;
    int channels;
    return mixlib.Mix_QuerySpec(&freq, &format, &channels) != 0;
}

bool I_OpenMusicMixer(bool *opened_here)
{
    *opened_here = false;
    if (I_MixerIsOpen())
    {
        return true;
    }
    if (!I_OpenMixerDevice(snd_samplerate, 1024))
    {
        return false;
    }
    SDL_PauseAudio(0);
    *opened_here = true;
    return true;
}

void I_CloseMusicMixer()
{
    // The mixer goes first because it still uses the audio subsystem that the next call shuts
    // down.
    mixlib.Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int I_MixerRate()
{
    int freq;
    Uint16 format;
    int channels;
    if (mixlib.Mix_QuerySpec(&freq, &format, &channels) != 0)
    {
        return freq;
    }
    // With no open mixer freq was never filled in, so the configured rate stands in.
    return snd_samplerate;
}
