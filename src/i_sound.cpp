// Sound and music back ends: module choice and the back-end settings.
// Stand-in until the modules exist: no module is ever chosen and the SDL
// and music-pack music modules are silent records; the song and volume
// routings are already real.
// Depends on: m_argv, m_config (the "music_pack_path" row), m_misc, SDL.

#include "i_sound.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include <SDL.h>

#include "m_argv.h"
#include "m_config.h"
#include "m_misc.h"

sound_module_t *sound_module = nullptr;
music_module_t *music_module = nullptr;
music_module_t *active_music_module = nullptr;
bool music_packs_active = false;

// ---- Silent music modules ----

static bool NoMusicInit()
{
    return false;
}

static void NoMusicOp()
{
}

static void NoMusicVolume(int)
{
}

static void *NoMusicRegister(void *, int)
{
    return nullptr;
}

static void NoMusicUnregister(void *)
{
}

static void NoMusicPlay(void *, bool)
{
}

static bool NoMusicPlaying()
{
    return false;
}

music_module_t music_sdl_module = {
    nullptr, 0, NoMusicInit, NoMusicOp, NoMusicVolume, NoMusicOp, NoMusicOp,
    NoMusicRegister, NoMusicUnregister, NoMusicPlay, NoMusicOp, NoMusicPlaying, nullptr,
};

music_module_t music_pack_module = {
    nullptr, 0, NoMusicInit, NoMusicOp, NoMusicVolume, NoMusicOp, NoMusicOp,
    NoMusicRegister, NoMusicUnregister, NoMusicPlay, NoMusicOp, NoMusicPlaying, NoMusicOp,
};

// String settings start on static text; reading the configuration replaces
// the pointer and never frees the old value.
static char no_text[] = "";
static char default_dmxoption[] = "-opl3";
static char default_midibankselect[] = "gs";

int snd_sfxdevice = SNDDEVICE_SB;
int snd_musicdevice = SNDDEVICE_SB;
int snd_samplerate = 44100;
int snd_cachesize = 64 * 1024 * 1024;
int snd_maxslicetime_ms = 28;
int snd_pitchshift = -1;
char *snd_musiccmd = no_text;
char *snd_dmxoption = default_dmxoption;
int opl_io_port = 0x388;
int opl_drv_ver = 2;
int use_libsamplerate = 1;
float libsamplerate_scale = 0.65f;
char *music_pack_path = no_text;
char *timidity_cfg_path = no_text;
char *gus_patch_path = no_text;
int gus_ram_kb = 1024;

int fsynth_chorus_active = 1;
float fsynth_chorus_depth = 5.0f;
float fsynth_chorus_level = 0.35f;
int fsynth_chorus_nr = 3;
float fsynth_chorus_speed = 0.3f;
char *fsynth_midibankselect = default_midibankselect;
int fsynth_polyphony = 256;
int fsynth_reverb_active = 1;
float fsynth_reverb_damp = 0.4f;
float fsynth_reverb_level = 0.15f;
float fsynth_reverb_roomsize = 0.6f;
float fsynth_reverb_width = 4.0f;
float fsynth_gain = 1.0f;
char *fsynth_sf_path = no_text;

static constexpr const char music_pack_readme[] =
    "Extract music packs into this directory in .flac or .ogg format;\n"
    "they will be automatically loaded based on filename to replace the\n"
    "in-game music with high quality versions.\n"
    "\n"
    "For more information check here:\n"
    "\n"
    "  <file:README.txt>\n"
    "\n";

// The music-pack folder: the configured one, or a folder under the per-user
// folder that is then recorded in the configuration.
static void SetMusicPackDir()
{
    default_t *row = GetDefaultForName("music_pack_path");
    char **value = row->bound && row->type == DEFAULT_STRING && row->location != nullptr
                       ? static_cast<char **>(row->location)
                       : nullptr;
    if (value != nullptr && *value != nullptr && (*value)[0] != '\0')
    {
        return;
    }

    char *pref = SDL_GetPrefPath("", "marl-zarn");
    if (pref == nullptr)
    {
        printf("M_SetMusicPackDir: SDL_GetPrefPath failed, music pack directory not set\n");
        return;
    }
    char *folder = M_StringJoin(pref, "music-packs", nullptr);
    mkdir(pref, 0755);
    mkdir(folder, 0755);
    SDL_free(pref);

    char *readme = M_StringJoin(folder, "/README.txt", nullptr);
    if (FILE *handle = fopen(readme, "w"))
    {
        fputs(music_pack_readme, handle);
        fclose(handle);
    }
    free(readme);

    if (value != nullptr)
    {
        *value = folder;
    }
    else
    {
        free(folder);
    }
}

void I_InitSound(int mission)
{
    (void)mission;
    SetMusicPackDir();

    // No effects or music module is built yet: whatever the devices and
    // switches say, effects and music stay silent.
    sound_module = nullptr;
    music_module = nullptr;
    active_music_module = nullptr;
    music_packs_active = false;

    const char *driver = SDL_GetCurrentAudioDriver();
    fprintf(stderr, "I_InitSound: SDL audio driver is %s\n", driver != nullptr ? driver : "none");
}

int I_GetSfxLumpNum(sfxinfo_t *sfx)
{
    if (sound_module == nullptr)
    {
        return 0;
    }
    return sound_module->GetSfxLumpNum(sfx);
}

void *I_RegisterSong(void *data, int len)
{
    if (music_packs_active)
    {
        if (void *handle = music_pack_module.RegisterSong(data, len))
        {
            active_music_module = &music_pack_module;
            return handle;
        }
    }

    const auto *bytes = static_cast<const unsigned char *>(data);
    const bool midi = len >= 5 && bytes != nullptr &&
                      (memcmp(bytes, "MThd", 4) == 0 || memcmp(bytes, "MUS\x1a", 4) == 0);
    if (midi)
    {
        active_music_module = music_module;
        return music_module != nullptr ? music_module->RegisterSong(data, len) : nullptr;
    }
    active_music_module = &music_sdl_module;
    return music_sdl_module.RegisterSong(data, len);
}

void I_SetMusicVolume(int volume)
{
    if (music_module == nullptr)
    {
        return;
    }
    music_module->SetMusicVolume(volume);
    if (music_module != &music_sdl_module)
    {
        music_sdl_module.SetMusicVolume(volume);
    }
}
