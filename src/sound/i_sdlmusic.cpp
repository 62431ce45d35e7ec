// SDL mixer music: songs handed to SDL_mixer's music player. MUS lumps are
// converted to MIDI first; MIDI, Ogg, FLAC, MP3 and whatever else SDL_mixer
// recognises play as they are. Pausing mutes instead of pausing the stream.
// Depends on: i_sound (settings, module record, the temporary Timidity
// configuration), i_mixer, mus2mid, memio, m_argv, SDL, SDL_mixer (through i_mixlib).

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>

#include "i_mixer.h"
#include "i_mixlib.h"
#include "i_sound.h"
#include "m_argv.h"
#include "memio.h"
#include "mus2mid.h"

// A registered song: the music object and, for a converted MUS lump, the
// MIDI bytes it was loaded from (kept while the song lives, since a decoder
// may read them after loading).
struct sdl_song_t
{
    Mix_Music *music;
    std::vector<uint8_t> midi;
};

static bool music_initialized = false;
static bool opened_mixer = false;  // this module opened the mixer itself
static bool musicpaused = false;
static int current_music_volume = 0;

// The external player command runs a program: it is taken only from the
// user's own configuration file, never from one named on the command line
// (a file that came with downloaded data could name any program).
static void SetMusicCommand()
{
    if (snd_musiccmd == nullptr || snd_musiccmd[0] == '\0')
    {
        return;
    }
    if (M_CheckParmWithArgs("-config", 1) > 0)
    {
        fprintf(stderr,
                "I_SDL_InitMusic: snd_musiccmd ignored: it is only taken from the user's own "
                "configuration file.\n");
        return;
    }
    mixlib.Mix_SetMusicCMD(snd_musiccmd);
}

static bool I_SDL_InitMusic()
{
    if (I_MixerIsOpen())
    {
        music_initialized = true;
    }
    else if (I_OpenMusicMixer(&opened_mixer))
    {
        music_initialized = true;
    }

    mixlib.Mix_Init(MIX_INIT_MID | MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);
    // SDL_mixer has read the Timidity configuration by now.
    I_RemoveTempTimidityConfig();
    SetMusicCommand();
    return music_initialized;
}

static void UpdateMusicVolume()
{
    mixlib.Mix_VolumeMusic(musicpaused ? 0 : current_music_volume * MIX_MAX_VOLUME / 127);
}

static void I_SDL_SetMusicVolume(int volume)
{
    current_music_volume = volume;
    UpdateMusicVolume();
}

static void I_SDL_PauseSong()
{
    if (!music_initialized)
    {
        return;
    }
    musicpaused = true;
    UpdateMusicVolume();
}

static void I_SDL_ResumeSong()
{
    if (!music_initialized)
    {
        return;
    }
    musicpaused = false;
    UpdateMusicVolume();
}

static void *I_SDL_RegisterSong(void *data, int len)
{
    if (!music_initialized || data == nullptr || len < 0)
    {
        return nullptr;
    }

    auto *song = new sdl_song_t{nullptr, {}};
    SDL_RWops *rw;
    if (len > 4 && memcmp(data, "MUS\x1a", 4) == 0)
    {
        memfile_t *in = mem_open_read(data, static_cast<size_t>(len));
        memfile_t *out = mem_open_write(1024);
        const bool failed = mus2mid(in, out) != 0;
        if (!failed)
        {
            void *bytes;
            size_t length;
            mem_buffer(out, &bytes, &length);
            const auto *begin = static_cast<const uint8_t *>(bytes);
            song->midi.assign(begin, begin + length);
        }
        mem_close(in);
        mem_close(out);
        if (failed)
        {
            I_SetSongError("SDL mixer music: the MUS data does not convert to MIDI");
            delete song;
            return nullptr;
        }
        rw = SDL_RWFromConstMem(song->midi.data(), static_cast<int>(song->midi.size()));
    }
    else
    {
        rw = SDL_RWFromConstMem(data, len);
    }

    if (rw == nullptr)
    {
        fprintf(stderr, "Error creating SDL_RWops: %s\n", SDL_GetError());
        delete song;
        return nullptr;
    }
    song->music = mixlib.Mix_LoadMUS_RW(rw, SDL_TRUE);
    if (song->music == nullptr)
    {
        I_SetSongError((std::string("SDL mixer music: ") + Mix_GetError()).c_str());
        delete song;
        return nullptr;
    }
    return song;
}

static void I_SDL_UnRegisterSong(void *handle)
{
    auto *song = static_cast<sdl_song_t *>(handle);
    if (!music_initialized || song == nullptr)
    {
        return;
    }
    mixlib.Mix_FreeMusic(song->music);
    delete song;
}

static void I_SDL_PlaySong(void *handle, bool looping)
{
    auto *song = static_cast<sdl_song_t *>(handle);
    if (!music_initialized || song == nullptr)
    {
        return;
    }
    mixlib.Mix_PlayMusic(song->music, looping ? -1 : 1);
}

static void I_SDL_StopSong()
{
    if (music_initialized)
    {
        mixlib.Mix_HaltMusic();
    }
}

static bool I_SDL_MusicIsPlaying()
{
    return music_initialized && mixlib.Mix_PlayingMusic() != 0;
}

static void I_SDL_ShutdownMusic()
{
    if (!music_initialized)
    {
        return;
    }
    mixlib.Mix_HaltMusic();
    music_initialized = false;
    if (opened_mixer)
    {
        I_CloseMusicMixer();
        opened_mixer = false;
    }
}

static constexpr snddevice_t music_sdl_devices[] = {
    SNDDEVICE_PAS,         SNDDEVICE_GUS,     SNDDEVICE_WAVEBLASTER,
    SNDDEVICE_SOUNDCANVAS, SNDDEVICE_GENMIDI, SNDDEVICE_AWE32,
};

music_module_t music_sdl_module = {
    music_sdl_devices,
    static_cast<int32_t>(sizeof(music_sdl_devices) / sizeof(music_sdl_devices[0])),
    I_SDL_InitMusic,
    I_SDL_ShutdownMusic,
    I_SDL_SetMusicVolume,
    I_SDL_PauseSong,
    I_SDL_ResumeSong,
    I_SDL_RegisterSong,
    I_SDL_UnRegisterSong,
    I_SDL_PlaySong,
    I_SDL_StopSong,
    I_SDL_MusicIsPlaying,
    nullptr,
};
