// Game sound control: settings, start-up and shutdown. The channel table,
// positioning and music selection are not built yet, so starting songs and
// the per-tic update do nothing so far.
// Depends on: the sound and music back ends, the exit routines.

#include "s_sound.h"

#include "i_sound.h"
#include "i_system.h"

int snd_MaxVolume = 10;
int snd_MusicVolume = 10;
int snd_channels = 8;
int snd_mute_inactive = 0;
int snd_remaster_ost = 0;
int snd_monosfx = 0;
int aud_z_axis_sfx = 0;

int sfxVolume;
int32_t Mus_Song = -1;
int32_t mus_force_replay;
bool remaster_ost_r;
bool remaster_ost_o;

static constexpr int MAX_CHANNELS = 16;

void S_Init()
{
    opl_drv_ver = 1;
    if (snd_channels > MAX_CHANNELS)
    {
        snd_channels = MAX_CHANNELS;
    }
    sfxVolume = snd_MaxVolume;
    S_SetMusicVolume(snd_MusicVolume);
    I_AtExit(S_ShutDown, true);
    if (snd_pitchshift == -1)
    {
        snd_pitchshift = 1;
    }
}

void S_ShutDown()
{
    sound_module->ShutdownSound();
    if (music_packs_active)
    {
        music_pack_module.ShutdownMusic();
    }
    music_sdl_module.ShutdownMusic();
    if (music_module != &music_sdl_module)
    {
        music_module->ShutdownMusic();
    }
}

void S_UpdateSounds(mobj_t *)
{
}

void S_StopAllSound()
{
}

void S_SetMusicVolume(int volume)
{
    I_SetMusicVolume(volume * 8);
}

void S_StartSongName(const char *, bool)
{
}

void S_StartSound(void *, int)
{
}

bool S_GetSoundPlayingInfo(void *, int)
{
    return false;
}

void S_StartSong(int map)
{
    Mus_Song = map;
    mus_force_replay = 0;
}

void S_StopOriginSounds(void *)
{
}

void S_StartSoundAtVolume(void *, int, int)
{
}
