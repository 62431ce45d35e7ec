// Sound and music back ends: the driver tables, the null drivers, module
// choice at start-up, the Timidity configuration hand-over, the song and
// volume routings and the back-end settings.
// Depends on: m_argv, m_config (the "music_pack_path" row), m_misc, gusconf,
// the video layer's screen-saver flag, i_oplmusic (the OPL music module), SDL.

#include "i_sound.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>

#include "gusconf.h"
#include "i_musicpack.h"
#include "i_oplmusic.h"
#include "i_video.h"
#include "m_argv.h"
#include "m_atomic.h"
#include "m_config.h"
#include "m_misc.h"
#include "memio.h"
#include "midifile.h"
#include "mus2mid.h"
#include "w_wad.h"

// ---- Null drivers ----

static bool NullInitSound(int)
{
    return true;
}

static void NullOp()
{
}

static int NullSfxLumpNum(sfxinfo_t *)
{
    return 0;
}

static void NullSoundParams(int, int, int)
{
}

static int NullStartSound(sfxinfo_t *, int, int, int, int)
{
    return 0;
}

static void NullHandle(int)
{
}

static bool NullIsPlaying(int)
{
    return false;
}

static void NullPrecache(sfxinfo_t *, int)
{
}

static bool NullInitMusic()
{
    return true;
}

static void NullVolume(int)
{
}

static void *NullRegister(void *, int)
{
    return nullptr;
}

static void NullUnregister(void *)
{
}

static void NullPlay(void *, bool)
{
}

static bool NullMusicPlaying()
{
    return false;
}

sound_module_t sound_null_module = {
    nullptr,        0,          NullInitSound, NullOp,         NullSfxLumpNum, NullOp,
    NullSoundParams, NullStartSound, NullHandle, NullIsPlaying, NullPrecache,
};

music_module_t music_null_module = {
    nullptr,      0,          NullInitMusic, NullOp, NullVolume, NullOp, NullOp,
    NullRegister, NullUnregister, NullPlay,  NullOp, NullMusicPlaying, NullOp,
};

// ---- Driver tables ----

// The order decides which module wins when two claim a device and both
// start.
const sound_driver_t sound_modules[] = {
    {"sdl", &sound_sdl_module},
    {"pcsound", &sound_pcsound_module},
    {"null", &sound_null_module},
    {nullptr, nullptr},
};

const music_driver_t music_modules[] = {
    {"fluidsynth", &music_fl_module},
    {"sdl", &music_sdl_module},
    {"opl", &music_opl_module},
    {"null", &music_null_module},
    {nullptr, nullptr},
};

sound_module_t *sound_module = &sound_null_module;
music_module_t *music_module = &music_null_module;
music_module_t *active_music_module = &music_null_module;
bool music_packs_active = false;

// ---- Settings ----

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

// ---- Music-pack folder ----

// What a player finds in the folder: how the *.cfg files name the tracks.
static constexpr const char music_pack_readme[] =
    "Music packs replace the game's songs with recordings.\n"
    "\n"
    "Put the tracks in this folder with one or more *.cfg files that name\n"
    "them, one song a line:\n"
    "\n"
    "  SHA1-PREFIX = file.ogg\n"
    "\n"
    "SHA1-PREFIX is the start (up to all 40 hexadecimal digits) of the SHA-1\n"
    "hash of the song's lump; the file name is relative to this folder and\n"
    "must stay inside it. A name ending in \".{ext}\" is looked for as .flac,\n"
    ".ogg and .mp3, in that order. '#' starts a comment. LOOP_START and\n"
    "LOOP_END tags in a track (in frames, or times such as 1:02.5) make it\n"
    "loop over that section.\n"
    "\n"
    "Started with -dumpsubstconfig FILE, the engine writes such a file with a\n"
    "line for every song of the loaded WADs and exits; -nomusicpacks turns\n"
    "music packs off.\n";

// The note in the music-pack folder, written whole or not at all (a full
// disk keeps the old note) and only when it differs. A note that is no
// regular file is left alone: the atomic writer says so.
static void WriteMusicPackReadme(const char *path)
{
    const size_t length = strlen(music_pack_readme);
    if (FILE *old = M_OpenRegularFile(path))
    {
        std::string text(length + 1, '\0');
        const size_t got = fread(text.data(), 1, text.size(), old);
        fclose(old);
        if (got == length && text.compare(0, length, music_pack_readme) == 0)
        {
            return;
        }
    }
    M_WriteFileAtomic(path, music_pack_readme, length, "M_SetMusicPackDir");
}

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
    WriteMusicPackReadme(readme);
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

// ---- Timidity configuration ----

char *temp_timidity_cfg = nullptr;
static char *temp_timidity_dir = nullptr;

void I_RemoveTempTimidityConfig()
{
    if (temp_timidity_cfg != nullptr)
    {
        remove(temp_timidity_cfg);
        free(temp_timidity_cfg);
        temp_timidity_cfg = nullptr;
    }
    if (temp_timidity_dir != nullptr)
    {
        rmdir(temp_timidity_dir);
        free(temp_timidity_dir);
        temp_timidity_dir = nullptr;
    }
}

// The user's own Timidity configuration, included by a two-line file.
static bool WriteNativeMidiConfig(const char *path)
{
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd < 0)
    {
        return false;
    }
    FILE *handle = fdopen(fd, "w");
    if (handle == nullptr)
    {
        close(fd);
        return false;
    }
    char *dir = M_DirName(timidity_cfg_path);
    fprintf(handle, "dir %s\n", dir);
    fprintf(handle, "source %s\n", timidity_cfg_path);
    free(dir);
    return fclose(handle) == 0;
}

// The mixer opens the user's configuration by itself and would wait for
// ever on a pipe, and names only the wrapper when it cannot read it: it is
// checked here, and one that cannot be read is skipped with its reason
// (the mixer then starts with its defaults).
static bool NativeMidiConfigReadable()
{
    if (timidity_cfg_path == nullptr || timidity_cfg_path[0] == '\0')
    {
        return false;
    }
    const char *why = nullptr;
    FILE *check = M_OpenRegularFile(timidity_cfg_path, &why);
    if (check == nullptr)
    {
        fprintf(stderr, "Timidity configuration %s is skipped: %s.\n", timidity_cfg_path, why);
        return false;
    }
    fclose(check);
    return true;
}

// The private folders are named after the process that made them, so that
// the folders of a run that was killed before it removed its own can be
// told from those of runs still going.
static constexpr char TIMIDITY_DIR_PREFIX[] = "marl-timidity-";

// The process number in a folder name PREFIX + pid + "-" + six characters,
// else 0.
static long TimidityDirOwner(const char *name)
{
    if (strncmp(name, TIMIDITY_DIR_PREFIX, sizeof(TIMIDITY_DIR_PREFIX) - 1) != 0)
    {
        return 0;
    }
    const char *p = name + sizeof(TIMIDITY_DIR_PREFIX) - 1;
    long pid = 0;
    const char *digits = p;
    while (*p >= '0' && *p <= '9' && p - digits < 10)
    {
        pid = pid * 10 + (*p - '0');
        ++p;
    }
    if (p == digits || *p != '-' || strlen(p + 1) != 6)
    {
        return 0;
    }
    return pid;
}

// Removes the private folders (and their one file) that killed runs of
// this user left in the temporary folder.
static void RemoveStaleTimidityDirs(const char *tmp)
{
    DIR *dir = opendir(tmp);
    if (dir == nullptr)
    {
        return;
    }
    while (const dirent *entry = readdir(dir))
    {
        const long pid = TimidityDirOwner(entry->d_name);
        if (pid <= 0 || pid == static_cast<long>(getpid()) ||
            kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
        {
            continue;
        }
        struct stat info;
        if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        {
            continue;
        }
        const int fd = openat(dirfd(dir), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0)
        {
            unlinkat(fd, "timidity.cfg", 0);
            close(fd);
        }
        unlinkat(dirfd(dir), entry->d_name, AT_REMOVEDIR);
    }
    closedir(dir);
}

// Devices 5 and 8 let SDL_mixer's Timidity render MIDI with a configuration
// written for this run. It goes into a folder of its own that only this
// user can enter, never straight into the shared temporary folder, where
// another user could plant a file or a link under the expected name.
void I_PrepareTimidityConfig()
{
    if ((snd_musicdevice != SNDDEVICE_GUS || !GUS_HasInstrumentMap()) &&
        snd_musicdevice != SNDDEVICE_GENMIDI)
    {
        return;
    }
    I_RemoveTempTimidityConfig();

    const char *tmp = getenv("TMPDIR");
    if (tmp == nullptr || tmp[0] == '\0')
    {
        tmp = "/tmp";
    }
    RemoveStaleTimidityDirs(tmp);
    if (snd_musicdevice == SNDDEVICE_GENMIDI && !NativeMidiConfigReadable())
    {
        return;
    }

    const std::string folder = std::string(tmp) + "/" + TIMIDITY_DIR_PREFIX +
                               std::to_string(static_cast<long>(getpid())) + "-XXXXXX";
    char *templ = M_StringDuplicate(folder.c_str());
    if (mkdtemp(templ) == nullptr)
    {
        free(templ);
        return;
    }
    temp_timidity_dir = templ;
    temp_timidity_cfg = M_StringJoin(templ, "/timidity.cfg", nullptr);

    const bool written = snd_musicdevice == SNDDEVICE_GUS ? GUS_WriteConfig(temp_timidity_cfg)
                                                          : WriteNativeMidiConfig(temp_timidity_cfg);
    if (!written)
    {
        I_RemoveTempTimidityConfig();
        return;
    }
    setenv("TIMIDITY_CFG", temp_timidity_cfg, 1);
    setenv("SDL_MIXER_DISABLE_FLUIDSYNTH", "1", 1);
}

// ---- Choice ----

// A module without device numbers (a null driver) serves every device.
static bool ServesDevice(const snddevice_t *devices, int count, int device)
{
    if (count <= 0 || devices == nullptr)
    {
        return true;
    }
    for (int i = 0; i < count; ++i)
    {
        if (devices[i] == device)
        {
            return true;
        }
    }
    return false;
}

// Optional operations a module left out become no-ops, so that callers
// never test for them.
static void FillSoundModule(sound_module_t *module)
{
    if (module->PrecacheSounds == nullptr)
    {
        module->PrecacheSounds = NullPrecache;
    }
}

static void FillMusicModule(music_module_t *module)
{
    if (module->PollMusic == nullptr)
    {
        module->PollMusic = NullOp;
    }
}

static sound_module_t *ChooseSoundModule(int device, int mission)
{
    for (const sound_driver_t *d = sound_modules; d->name != nullptr; ++d)
    {
        sound_module_t *module = d->module;
        FillSoundModule(module);
        if (ServesDevice(module->sound_devices, module->num_sound_devices, device) &&
            module->InitSound(mission))
        {
            return module;
        }
    }
    return &sound_null_module;
}

static music_module_t *ChooseMusicModule(int device)
{
    for (const music_driver_t *d = music_modules; d->name != nullptr; ++d)
    {
        music_module_t *module = d->module;
        FillMusicModule(module);
        if (ServesDevice(module->sound_devices, module->num_sound_devices, device) &&
            module->InitMusic())
        {
            return module;
        }
    }
    return &music_null_module;
}

// The mission start-up gave: a restart must look effect lumps up by the
// same names, whatever data set the game is playing.
static int sound_mission = 0;

void I_InitSound(int mission)
{
    sound_mission = mission;
    const bool nosound = M_CheckParm("-nosound") > 0;
    const bool nosfx = M_CheckParm("-nosfx") > 0;
    const bool nomusic = M_CheckParm("-nomusic") > 0;
    const bool nomusicpacks = M_CheckParm("-nomusicpacks") > 0;

    // The example file is asked for on its own: it needs no sound device.
    I_MP_DumpSubstituteConfigIfAsked();
    SetMusicPackDir();
    FillMusicModule(&music_sdl_module);
    FillMusicModule(&music_pack_module);

    if (!nosound && !screensaver_mode)
    {
        if (!nomusic)
        {
            I_PrepareTimidityConfig();
        }
        if (!nosfx)
        {
            sound_module = ChooseSoundModule(snd_sfxdevice, mission);
        }
        if (!nomusic && snd_musicdevice == SNDDEVICE_GUS && !GUS_HasInstrumentMap())
        {
            // The device cannot play without the map; the game goes on silent.
            // MIDI and MUS songs stay silent, but songs in other formats
            // (Ogg, FLAC, MP3, WAV) still play through the SDL music module.
            fprintf(stderr, "I_InitSound: the game data has no GUS instrument map (DMXGUS or "
                            "DMXGUSC); MIDI music is off.\n");
            music_packs_active = false;
            music_module = &music_null_module;
            active_music_module = &music_null_module;
            music_sdl_module.InitMusic();
        }
        else if (!nomusic)
        {
            music_packs_active = false;
            music_module = ChooseMusicModule(snd_musicdevice);
            // Songs in other formats than MUS and MIDI play through the SDL
            // music module whatever plays MIDI, also when nothing does
            // (music device off, or its module failed to start).
            if (music_module != &music_sdl_module)
            {
                music_sdl_module.InitMusic();
            }
            active_music_module = music_module;
            if (!nomusicpacks && music_module != &music_null_module)
            {
                music_packs_active = music_pack_module.InitMusic();
            }
        }
    }

    const char *driver = SDL_GetCurrentAudioDriver();
    fprintf(stderr, "I_InitSound: SDL audio driver is %s\n", driver != nullptr ? driver : "none");
}

void I_ReInitSound()
{
    I_InitSound(sound_mission);
}

// ---- Routings ----

int I_GetSfxLumpNum(sfxinfo_t *sfx)
{
    return sound_module->GetSfxLumpNum(sfx);
}

bool I_MusicDeviceActive()
{
    return music_module != &music_null_module;
}

static std::string song_error;

static bool IsMidiOrMus(const void *data, int len)
{
    const auto *bytes = static_cast<const unsigned char *>(data);
    return len >= 5 && bytes != nullptr && (memcmp(bytes, "MThd", 4) == 0 || memcmp(bytes, "MUS\x1a", 4) == 0);
}

// Reads a MIDI or MUS song with the game's own reader; a song it refuses
// gets the reason. Without a music device no module reads such a song, and
// some modules take a song they read only as it plays: so a damaged song
// is named whatever the device.
static void CheckSongData(const void *data, int len)
{
    const auto length = static_cast<size_t>(len);
    midi_file_t *file = nullptr;
    if (memcmp(data, "MThd", 4) == 0)
    {
        file = MIDI_LoadFileFromData(data, length);
    }
    else
    {
        memfile_t *in = mem_open_read(data, length);
        memfile_t *out = mem_open_write(1024);
        if (mus2mid(in, out) == 0)
        {
            void *midi;
            size_t midi_length;
            mem_buffer(out, &midi, &midi_length);
            file = MIDI_LoadFileFromData(midi, midi_length);
        }
        mem_close(in);
        mem_close(out);
    }
    if (file == nullptr)
    {
        const std::string why = MIDI_LoadError();
        const std::string reason =
            "not a MIDI or MUS song the game can read" + (why.empty() ? "" : " (" + why + ")");
        I_SetSongError(reason.c_str());
        return;
    }
    MIDI_FreeFile(file);
}

void I_SetSongError(const char *reason)
{
    song_error = reason;
}

const char *I_SongError()
{
    return song_error.c_str();
}

void *I_RegisterSongLump(int lump, void *data, int len)
{
    void *handle = I_RegisterSong(data, len);
    // A substitute from a music pack plays instead of the lump.
    if (handle != nullptr && active_music_module != &music_pack_module && IsMidiOrMus(data, len))
    {
        CheckSongData(data, len);
    }
    if (!song_error.empty())
    {
        W_WarnLump(lump, "song", "is not a valid song (%s); %s", song_error.c_str(),
                   handle != nullptr ? "it is played as far as the music device reads it." : "it is not played.");
    }
    return handle;
}

void *I_RegisterSong(void *data, int len)
{
    song_error.clear();
    if (music_packs_active)
    {
        if (void *handle = music_pack_module.RegisterSong(data, len))
        {
            active_music_module = &music_pack_module;
            return handle;
        }
    }

    if (IsMidiOrMus(data, len))
    {
        active_music_module = music_module;
        if (music_module == &music_null_module)
        {
            CheckSongData(data, len);
        }
        return music_module->RegisterSong(data, len);
    }
    active_music_module = &music_sdl_module;
    return music_sdl_module.RegisterSong(data, len);
}

// The SDL music module plays the songs of other formats even without a
// music device, so it always follows the volume.
void I_SetMusicVolume(int volume)
{
    music_module->SetMusicVolume(volume);
    if (music_module != &music_sdl_module)
    {
        music_sdl_module.SetMusicVolume(volume);
    }
}
