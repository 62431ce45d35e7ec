// Sound and music back ends: the effects and music module classes, the
// chosen modules, the start-up that picks them from the configured device
// numbers, and the back-end settings both engines bind.
//
// Stand-in: no module exists yet, so I_InitSound chooses none and every
// effect and song stays silent; the settings, the music-pack folder, the
// driver line of the start-up and the song and volume routings are already
// real.
// Depends on: the configuration table (music-pack folder), SDL (per-user
// folder, audio driver name).
#pragma once

#include <cstdint>

// The game's record of one sound effect (each game defines it).
struct sfxinfo_t;

// Device numbers of "snd_sfxdevice" and "snd_musicdevice".
enum snddevice_t : int32_t
{
    SNDDEVICE_NONE = 0,
    SNDDEVICE_PCSPEAKER = 1,
    SNDDEVICE_ADLIB = 2,
    SNDDEVICE_SB = 3,
    SNDDEVICE_PAS = 4,
    SNDDEVICE_GUS = 5,
    SNDDEVICE_WAVEBLASTER = 6,
    SNDDEVICE_SOUNDCANVAS = 7,
    SNDDEVICE_GENMIDI = 8,
    SNDDEVICE_AWE32 = 9,
    SNDDEVICE_CD = 10,
    SNDDEVICE_FSYNTH = 11,
};

// An effects back end.
struct sound_module_t
{
    const snddevice_t *sound_devices;
    int32_t num_sound_devices;
    bool (*Init)(int mission);
    void (*Shutdown)();
    int (*GetSfxLumpNum)(sfxinfo_t *sfx);
    void (*Update)();
    void (*UpdateSoundParams)(int handle, int vol, int sep);
    int (*StartSound)(sfxinfo_t *sfx, int channel, int vol, int sep, int pitch);
    void (*StopSound)(int handle);
    bool (*SoundIsPlaying)(int handle);
    void (*CacheSounds)(sfxinfo_t *sounds, int num_sounds);  // may be null
};

// A music back end.
struct music_module_t
{
    const snddevice_t *sound_devices;
    int32_t num_sound_devices;
    bool (*Init)();
    void (*Shutdown)();
    void (*SetMusicVolume)(int volume);
    void (*PauseMusic)();
    void (*ResumeMusic)();
    void *(*RegisterSong)(void *data, int len);
    void (*UnRegisterSong)(void *handle);
    void (*PlaySong)(void *handle, bool looping);
    void (*StopSong)();
    bool (*MusicIsPlaying)();
    void (*Poll)();  // may be null
};

// The chosen modules; null while none runs.
extern sound_module_t *sound_module;
extern music_module_t *music_module;
extern music_module_t *active_music_module;
extern bool music_packs_active;

// The SDL mixer music module, which also plays every song that is neither
// MUS nor MIDI data, and the music-pack module, asked first for each song.
// Stand-ins: neither starts nor registers a song; every operation exists.
extern music_module_t music_sdl_module;
extern music_module_t music_pack_module;

// ---- Configuration ----

extern int snd_sfxdevice;
extern int snd_musicdevice;
extern int snd_samplerate;        // Hz asked of the mixer
extern int snd_cachesize;         // bytes of converted effects kept; 0 or less: no limit
extern int snd_maxslicetime_ms;   // upper bound of the mixer buffer
extern int snd_pitchshift;        // -1: the game chooses
extern char *snd_musiccmd;        // external player command
extern char *snd_dmxoption;       // OPL options ("-opl3")
extern int opl_io_port;
extern int use_libsamplerate;     // 0 the mixer's conversion, 1..5 converter types
extern float libsamplerate_scale;
extern char *music_pack_path;     // empty: created under the per-user folder
extern char *timidity_cfg_path;
extern char *gus_patch_path;
extern int gus_ram_kb;

// Voice-allocation variant of the OPL music player, 0..2; the game's sound
// start-up sets it from the emulated executable version.
extern int opl_drv_ver;

extern int fsynth_chorus_active;
extern float fsynth_chorus_depth;
extern float fsynth_chorus_level;
extern int fsynth_chorus_nr;
extern float fsynth_chorus_speed;
extern char *fsynth_midibankselect;
extern int fsynth_polyphony;
extern int fsynth_reverb_active;
extern float fsynth_reverb_damp;
extern float fsynth_reverb_level;
extern float fsynth_reverb_roomsize;
extern float fsynth_reverb_width;
extern float fsynth_gain;
extern char *fsynth_sf_path;

// ---- Operations ----

// Picks and starts the modules (mission: the game's mission number, which
// modules use for lump-name prefixes). Prints the SDL audio driver line.
void I_InitSound(int mission);
// The active effects module's lump number of the effect; 0 without one.
int I_GetSfxLumpNum(sfxinfo_t *sfx);
// Registers a song (a lump that stays cached while it is current) with the
// module that suits it: the music-pack module when it has a substitute,
// else music_module for MUS and MIDI data, else the SDL music module; that
// module becomes active_music_module (null for MUS or MIDI data without a
// music module). Returns the module's handle, null when none was made.
void *I_RegisterSong(void *data, int len);
// Music volume 0..127 to music_module and, when that is another module,
// to the SDL music module as well; nothing without a music module.
void I_SetMusicVolume(int volume);
