// Opening SDL audio and the mixer for a music module that may run without
// the effects module, the way every music module of SDL_mixer opens it:
// snd_samplerate, signed 16-bit little-endian stereo, 1024-sample chunks,
// the default device, frequency changes allowed.
// Depends on: i_sound (snd_samplerate), SDL, SDL_mixer.
#pragma once

// True when the mixer is open, by anyone.
bool I_MixerIsOpen();
// Opens SDL audio and the mixer unless they are open already. True when
// the mixer is usable afterwards; *opened_here tells whether this call
// opened it (the caller then closes it with I_CloseMusicMixer). A failure
// is told as I_OpenMixerDevice tells it.
bool I_OpenMusicMixer(bool *opened_here);
// Closes the mixer and stops SDL audio.
void I_CloseMusicMixer();
// The mixer's actual output rate; snd_samplerate while it is closed.
int I_MixerRate();
