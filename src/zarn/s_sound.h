// The game's sound interface as the play code calls it: starting a sound
// effect at a place, stopping a channel and the level start. Sounds stay
// silent until the game's sound channels and the sound modules are built;
// the checks on the sound number already hold.
// Depends on: the sound table, fatal errors.
#pragma once

#include <cstdint>

#include "sounds.h"

// One logical sound channel.
struct channel_t
{
    sfxinfo_t *sfxinfo;  // the sound playing; null: the channel is free
    const void *origin;  // map object or sound origin; null: heard everywhere
    int32_t handle;      // the sound module's handle; -1 refused
    int32_t pitch;       // 0..255
};

// The most channels there can be, and the channels with the count in use
// (configuration "snd_channels", 1..MAX_CHANNELS). The table exists from the
// start, all free, so that code scanning it needs no sound start-up.
constexpr int MAX_CHANNELS = 16;
extern channel_t *channels;
extern int snd_channels;

// ---- Configuration ----

extern int sfxVolume;        // "sfx_volume", 0..15
extern int musicVolume;      // "music_volume", 0..15
extern int snd_monosfx;      // every effect in the centre
extern int snd_remaster_ost; // 0 off, 1 remix, 2 original soundtrack
extern int aud_z_axis_sfx;   // distances for attenuation include height

// Start-up of the game's sound: the channels, volumes and the exit routine.
// Prints "S_Init: Setting up sound.\n".
void S_Init();
// Exit routine (also on fatal errors): stops sound and music.
void S_Shutdown();

// Starts sound effect sfx_id at the origin's position, or everywhere at
// full volume with a null origin. A number outside 1..NUMSFX - 1 is fatal
// ("Bad sfx #: %d").
void S_StartSound(const void *origin, int sfx_id);

// Stops the sound of channel cnum, if any, and frees the channel.
void S_StopChannel(int cnum);

// Level start: stops every channel.
void S_Start();
