// FluidSynth music: MIDI (and MUS converted to MIDI) rendered from a
// SoundFont by FluidSynth, fed to SDL_mixer as its music hook on SDL's
// audio thread. The synthesiser runs at the mixer's real output rate, so
// songs keep their pitch and tempo whatever rate the device gave.
// Depends on: i_sound (settings, module record), i_mixer, mus2mid, memio,
// i_glob (SoundFont search), m_misc, FluidSynth and SDL_mixer (through i_mixlib).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <vector>

#include "i_flmusic.h"
#include "i_glob.h"
#include "i_mixer.h"
#include "i_mixlib.h"
#include "i_sound.h"
#include "m_misc.h"
#include "memio.h"
#include "mus2mid.h"

static fluid_settings_t *settings = nullptr;
static fluid_synth_t *synth = nullptr;
static fluid_player_t *player = nullptr;
static bool is_fsynth_sf_path_inferred = false;
static bool opened_mixer = false;

static char no_text[] = "";

// ---- SoundFont search ----

// A regular file that opens for reading, or a folder.
static bool Usable(const char *path)
{
    struct stat info;
    if (stat(path, &info) == 0 && S_ISDIR(info.st_mode))
    {
        return true;
    }
    if (FILE *f = M_OpenRegularFile(path))
    {
        fclose(f);
        return true;
    }
    return false;
}

static constexpr const char *system_dirs[] = {"/usr/share/sounds/sf2", "/usr/share/soundfonts",
                                              nullptr};
const char *const *fl_system_soundfont_dirs = system_dirs;

// The SoundFont folders in search order: the user's (none when neither
// XDG_DATA_HOME nor HOME is set), then the system's. Heap strings, ended
// by a null pointer.
static std::vector<char *> SoundFontFolders()
{
    std::vector<char *> folders;
    const char *xdg = getenv("XDG_DATA_HOME");
    const char *home = getenv("HOME");
    if (xdg != nullptr)
    {
        folders.push_back(M_StringJoin(xdg, "/soundfonts", nullptr));
    }
    else if (home != nullptr)
    {
        folders.push_back(M_StringJoin(home, "/.local/share/soundfonts", nullptr));
    }
    for (const char *const *dir = fl_system_soundfont_dirs; *dir != nullptr; ++dir)
    {
        folders.push_back(M_StringDuplicate(*dir));
    }
    return folders;
}

// A SoundFont path found in the usual places (heap string), or null. The
// folders are searched one after the other, so that a SoundFont of the
// user's own wins over any the system has: in each, the four usual names
// in their order, then the first *.sf2 or *.dls file of any other name.
static char *FindSoundFont()
{
    static constexpr const char *names[] = {"default.sf2", "FluidR3_GM.sf2",
                                            "MuseScore_General_Full.sf2", "TimGM6mb.sf2"};
    std::vector<char *> folders = SoundFontFolders();

    char *found = nullptr;
    for (size_t f = 0; f < folders.size() && found == nullptr; ++f)
    {
        for (const char *name : names)
        {
            char *path = M_StringJoin(folders[f], "/", name, nullptr);
            if (Usable(path))
            {
                found = path;
                break;
            }
            free(path);
        }
        if (found != nullptr)
        {
            break;
        }
        // A pipe or device of such a name is passed over like a missing file.
        glob_t *glob = I_StartMultiGlob(folders[f], GLOB_FLAG_NOCASE, "*.sf2", "*.dls", nullptr);
        while (const char *path = I_NextGlob(glob))
        {
            if (Usable(path))
            {
                found = M_StringDuplicate(path);
                break;
            }
        }
        I_EndGlob(glob);
    }
    for (char *folder : folders)
    {
        free(folder);
    }
    return found;
}

double I_FL_SynthRate()
{
    double rate = 0;
    if (synth != nullptr)
    {
        fluidlib.fluid_settings_getnum(settings, "synth.sample-rate", &rate);
    }
    return rate;
}

// ---- Rendering ----

// Music hook: FluidSynth writes len / 4 stereo frames of 16-bit samples.
static void FL_Mix_Callback(void *, Uint8 *stream, int len)
{
    if (fluidlib.fluid_synth_write_s16(synth, len / 4, stream, 0, 2, stream, 1, 2) != FLUID_OK)
    {
        fprintf(stderr, "FL_Mix_Callback: Error generating FluidSynth audio.\n");
    }
}

// ---- Module ----

static void I_FL_UnRegisterSong(void *)
{
    if (player == nullptr)
    {
        return;
    }
    fluidlib.fluid_synth_program_reset(synth);
    fluidlib.fluid_synth_system_reset(synth);
    // Detached first, so the audio thread is done with the player.
    mixlib.Mix_HookMusic(nullptr, nullptr);
    fluidlib.delete_fluid_player(player);
    player = nullptr;
}

static void I_FL_ShutdownMusic()
{
    if (player != nullptr)
    {
        fluidlib.fluid_player_stop(player);
        I_FL_UnRegisterSong(player);
    }
    if (synth != nullptr)
    {
        fluidlib.delete_fluid_synth(synth);
        synth = nullptr;
    }
    if (settings != nullptr)
    {
        fluidlib.delete_fluid_settings(settings);
        settings = nullptr;
    }
    // A path found by the search is not saved with the configuration.
    if (is_fsynth_sf_path_inferred)
    {
        free(fsynth_sf_path);
        fsynth_sf_path = no_text;
        is_fsynth_sf_path_inferred = false;
    }
    if (opened_mixer)
    {
        I_CloseMusicMixer();
        opened_mixer = false;
    }
}

static bool I_FL_InitMusic()
{
    if (!I_LoadFluidLibrary())
    {
        return false;
    }
    if (fsynth_sf_path == nullptr || fsynth_sf_path[0] == '\0')
    {
        char *found = FindSoundFont();
        if (found == nullptr)
        {
            fprintf(stderr, "I_FL_InitMusic: No FluidSynth soundfont file specified.\n");
            return false;
        }
        fsynth_sf_path = found;
        is_fsynth_sf_path_inferred = true;
    }

    // The synthesiser renders at the rate the mixer really runs at.
    if (!I_OpenMusicMixer(&opened_mixer))
    {
        I_FL_ShutdownMusic();
        return false;
    }

    settings = fluidlib.new_fluid_settings();
    fluidlib.fluid_settings_setnum(settings, "synth.sample-rate", I_MixerRate());
    fluidlib.fluid_settings_setstr(settings, "synth.midi-bank-select", fsynth_midibankselect);
    fluidlib.fluid_settings_setint(settings, "synth.polyphony", fsynth_polyphony);
    fluidlib.fluid_settings_setint(settings, "synth.chorus.active", fsynth_chorus_active);
    fluidlib.fluid_settings_setint(settings, "synth.reverb.active", fsynth_reverb_active);
    if (fsynth_reverb_active)
    {
        fluidlib.fluid_settings_setnum(settings, "synth.reverb.room-size", fsynth_reverb_roomsize);
        fluidlib.fluid_settings_setnum(settings, "synth.reverb.damp", fsynth_reverb_damp);
        fluidlib.fluid_settings_setnum(settings, "synth.reverb.width", fsynth_reverb_width);
        fluidlib.fluid_settings_setnum(settings, "synth.reverb.level", fsynth_reverb_level);
    }
    if (fsynth_chorus_active)
    {
        fluidlib.fluid_settings_setnum(settings, "synth.chorus.level", fsynth_chorus_level);
        fluidlib.fluid_settings_setnum(settings, "synth.chorus.depth", fsynth_chorus_depth);
        fluidlib.fluid_settings_setint(settings, "synth.chorus.nr", fsynth_chorus_nr);
        fluidlib.fluid_settings_setnum(settings, "synth.chorus.speed", fsynth_chorus_speed);
    }

    // Not a number (NaN) fails both tests and becomes the full gain.
    if (!(fsynth_gain >= 0.0f))
    {
        fsynth_gain = fsynth_gain < 0.0f ? 0.0f : 10.0f;
    }
    else if (fsynth_gain > 10.0f)
    {
        fsynth_gain = 10.0f;
    }

    synth = fluidlib.new_fluid_synth(settings);
    if (synth == nullptr)
    {
        I_FL_ShutdownMusic();
        fprintf(stderr, "I_FL_InitMusic: FluidSynth failed to initialize synth.\n");
        return false;
    }
    // FluidSynth opens the file by itself and would wait for ever on a
    // pipe: only a regular file is handed over.
    const char *why = nullptr;
    FILE *check = M_OpenRegularFile(fsynth_sf_path, &why);
    if (check == nullptr)
    {
        fprintf(stderr, "I_FL_InitMusic: Error loading FluidSynth soundfont: '%s': %s.\n",
                fsynth_sf_path, why);
        I_FL_ShutdownMusic();
        return false;
    }
    fclose(check);
    if (fluidlib.fluid_synth_sfload(synth, fsynth_sf_path, 1) == FLUID_FAILED)
    {
        fprintf(stderr, "I_FL_InitMusic: Error loading FluidSynth soundfont: '%s'.\n",
                fsynth_sf_path);
        I_FL_ShutdownMusic();
        return false;
    }

    printf("I_FL_InitMusic: Using '%s' (%s).\n", fsynth_sf_path,
           is_fsynth_sf_path_inferred ? "auto-detected" : "config file");
    return true;
}

static void I_FL_SetMusicVolume(int volume)
{
    if (synth != nullptr)
    {
        fluidlib.fluid_synth_set_gain(synth, static_cast<float>(volume) / 127.0f * fsynth_gain);
    }
}

static void I_FL_PauseSong()
{
    if (player != nullptr)
    {
        mixlib.Mix_HookMusic(nullptr, nullptr);
    }
}

static void I_FL_ResumeSong()
{
    if (player != nullptr)
    {
        mixlib.Mix_HookMusic(FL_Mix_Callback, nullptr);
    }
}

static void *I_FL_RegisterSong(void *data, int len)
{
    if (synth == nullptr || data == nullptr || len < 0)
    {
        return nullptr;
    }
    fluid_player_t *song = fluidlib.new_fluid_player(synth);
    if (song == nullptr)
    {
        fprintf(stderr, "I_FL_RegisterSong: FluidSynth failed to initialize player.\n");
        return nullptr;
    }

    bool loaded;
    const char *failure;
    if (len >= 5 && memcmp(data, "MThd", 4) == 0)
    {
        loaded = fluidlib.fluid_player_add_mem(song, data, static_cast<size_t>(len)) == FLUID_OK;
        failure = "FluidSynth: it fails to load as MIDI";
    }
    else
    {
        memfile_t *in = mem_open_read(data, static_cast<size_t>(len));
        memfile_t *out = mem_open_write(1024);
        loaded = mus2mid(in, out) == 0;
        if (loaded)
        {
            void *bytes;
            size_t length;
            mem_buffer(out, &bytes, &length);
            loaded = fluidlib.fluid_player_add_mem(song, bytes, length) == FLUID_OK;
        }
        mem_close(in);
        mem_close(out);
        failure = "FluidSynth: it fails to load as MUS";
    }
    if (!loaded)
    {
        I_SetSongError(failure);
        // A player that cannot play is not kept as the current one.
        fluidlib.delete_fluid_player(song);
        return nullptr;
    }

    // The game unregisters every song first; a forgotten one is not leaked.
    I_FL_UnRegisterSong(player);
    player = song;
    mixlib.Mix_HookMusic(FL_Mix_Callback, nullptr);
    return player;
}

static void I_FL_PlaySong(void *, bool looping)
{
    if (player == nullptr)
    {
        return;
    }
    fluidlib.fluid_player_set_loop(player, looping ? -1 : 1);
    fluidlib.fluid_player_play(player);
}

static void I_FL_StopSong()
{
    if (player != nullptr)
    {
        fluidlib.fluid_player_stop(player);
    }
}

static bool I_FL_MusicIsPlaying()
{
    return player != nullptr && fluidlib.fluid_player_get_status(player) == FLUID_PLAYER_PLAYING;
}

static constexpr snddevice_t music_fl_devices[] = {SNDDEVICE_FSYNTH};

music_module_t music_fl_module = {
    music_fl_devices,
    1,
    I_FL_InitMusic,
    I_FL_ShutdownMusic,
    I_FL_SetMusicVolume,
    I_FL_PauseSong,
    I_FL_ResumeSong,
    I_FL_RegisterSong,
    I_FL_UnRegisterSong,
    I_FL_PlaySong,
    I_FL_StopSong,
    I_FL_MusicIsPlaying,
    nullptr,
};
