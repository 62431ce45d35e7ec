// The game's sound interface, silent for now: sound numbers are checked,
// channels are freed, nothing is played.
// Depends on: the sound table, fatal errors.

#include "s_sound.h"

#include <cstring>

#include "deh_str.h"
#include "i_sound.h"
#include "i_system.h"

static channel_t channel_table[MAX_CHANNELS];
channel_t *channels = channel_table;
int snd_channels = 8;

int sfxVolume = 8;
int musicVolume = 8;
int snd_monosfx = 0;
int snd_remaster_ost = 0;
int aud_z_axis_sfx = 0;

void S_StartSound(const void *origin, int sfx_id)
{
    (void)origin;
    // The table has NUMSFX rows; row 0 is no sound.
    if (sfx_id < 1 || sfx_id >= NUMSFX)
    {
        I_Error("Bad sfx #: %d", sfx_id);
    }
}

void S_StopChannel(int cnum)
{
    if (channels == nullptr || cnum < 0 || cnum >= snd_channels)
    {
        return;
    }
    channel_t &c = channels[cnum];
    if (c.sfxinfo != nullptr)
    {
        --c.sfxinfo->usefulness;
        c.sfxinfo = nullptr;
        c.origin = nullptr;
    }
}

void S_Start()
{
    for (int c = 0; c < snd_channels; ++c)
    {
        S_StopChannel(c);
    }
}

void S_Init()
{
    DEH_printf("S_Init: Setting up sound.\n");

    // The configuration holds both volumes to 0..15, so the effects volume
    // (times 8) always fits the modules' 0..127.
    if (snd_channels < 1 || snd_channels > MAX_CHANNELS)
    {
        snd_channels = snd_channels < 1 ? 1 : MAX_CHANNELS;
    }
    memset(channel_table, 0, sizeof(channel_table));
    channels = channel_table;

    for (int i = 1; i < NUMSFX; ++i)
    {
        S_sfx[i].usefulness = -1;
        S_sfx[i].lumpnum = -1;
    }

    // This game plays effects unshifted unless configured otherwise.
    if (snd_pitchshift == -1)
    {
        snd_pitchshift = 0;
    }

    I_AtExit(S_Shutdown, true);
}

void S_Shutdown()
{
    // No effects or music module runs yet; the channels just fall silent.
    for (int c = 0; c < snd_channels; ++c)
    {
        S_StopChannel(c);
    }
}
