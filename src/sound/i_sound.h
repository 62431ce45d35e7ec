// Sound and music back ends: the effects and music module classes, the
// driver tables they are chosen from, the chosen modules, the start-up that
// picks them from the configured device numbers, the song and volume
// routings, and the back-end settings both engines bind.
//
// Every table ends in a null driver that starts whatever happens, so the
// chosen module pointers always name a module and no caller tests them.
// Depends on: the configuration table (music-pack folder), SDL (per-user
// folder, audio driver name).
#pragma once

#include <cstdint>

// One sound effect of a game's table; the back ends read the name, the link
// and the lump number. Both engines share the layout.
struct sfxinfo_t
{
    const char *tagname;    // null in every row of the Zarn game
    char name[9];           // lump name without its prefix
    int32_t priority;       // smaller is more important
    sfxinfo_t *link;        // plays this record's sample instead; mostly null
    int32_t pitch;          // pitch of the linked sample; -1 unlinked
    int32_t volume;         // added to the effects volume when linked; -1 unlinked
    int32_t usefulness;     // use count; -1 before the first start
    int32_t lumpnum;        // -1: not looked up yet
    int32_t numchannels;    // not used by the Zarn game
    void *driver_data;      // not used by the Zarn game
};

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

// An effects back end. Volumes are 0..127, separation 0..254 (128 centre),
// pitch 0..255 (127 unshifted).
struct sound_module_t
{
    // Device numbers that select this module; a module without any (the
    // null driver) serves every device number.
    const snddevice_t *sound_devices;
    int32_t num_sound_devices;
    // mission: the game's mission number (lump-name prefixes depend on it).
    bool (*InitSound)(int mission);
    void (*ShutdownSound)();
    // Lump number of the effect's data, -1 when absent.
    int (*GetSfxLumpNum)(sfxinfo_t *sfx);
    // Once per game tic, before the channels are updated.
    void (*UpdateSound)();
    void (*UpdateSoundParams)(int handle, int vol, int sep);
    // Handle (the channel number) or -1 when the sound cannot play.
    int (*StartSound)(sfxinfo_t *sfx, int channel, int vol, int sep, int pitch);
    void (*StopSound)(int handle);
    bool (*SoundIsPlaying)(int handle);
    // May be left null by a module: start-up fills in a no-op.
    void (*PrecacheSounds)(sfxinfo_t *sounds, int num_sounds);
};

// A music back end.
struct music_module_t
{
    const snddevice_t *sound_devices;
    int32_t num_sound_devices;
    bool (*InitMusic)();
    void (*ShutdownMusic)();
    void (*SetMusicVolume)(int volume);
    void (*PauseSong)();
    void (*ResumeSong)();
    // data: a lump that stays cached while the song is current. Returns an
    // opaque handle, null on failure.
    void *(*RegisterSong)(void *data, int len);
    void (*UnRegisterSong)(void *handle);
    void (*PlaySong)(void *handle, bool looping);
    void (*StopSong)();
    bool (*MusicIsPlaying)();
    // Once per game tic on the current song's module. May be left null by
    // a module: start-up fills in a no-op.
    void (*PollMusic)();
};

// One row of a driver table: a module under its name.
struct sound_driver_t
{
    const char *name;
    sound_module_t *module;
};

struct music_driver_t
{
    const char *name;
    music_module_t *module;
};

// The driver tables, in the order in which start-up tries them; each ends
// with its null driver and then a row with a null name.
extern const sound_driver_t sound_modules[];
extern const music_driver_t music_modules[];

// The null drivers: they start, answer "not playing" and play nothing. The
// null effects module gives lump number 0 and handle 0 for every sound.
extern sound_module_t sound_null_module;
extern music_module_t music_null_module;

// The chosen modules; the null drivers until a real one starts.
extern sound_module_t *sound_module;
extern music_module_t *music_module;
// The module of the current song (pause, resume, stop, poll go to it).
extern music_module_t *active_music_module;
extern bool music_packs_active;

// The modules of the tables (devices in brackets): SDL mixer effects
// (3, 4, 5, 6, 7, 9), PC speaker effects (1), FluidSynth music (11) and SDL
// mixer music (4 to 9), which also plays every song that is neither MUS nor
// MIDI data whatever the device; and the music-pack module, asked first for
// each song.
extern sound_module_t sound_sdl_module;
extern sound_module_t sound_pcsound_module;
extern music_module_t music_fl_module;
extern music_module_t music_sdl_module;
extern music_module_t music_pack_module;

// The Timidity configuration written for music devices 5 and 8, in a
// private folder of its own; null when none was written.
extern char *temp_timidity_cfg;
// Deletes that file and its folder and forgets them (the SDL music module
// does this once SDL_mixer has read it).
void I_RemoveTempTimidityConfig();
// For music devices 5 and 8 writes that file and points SDL_mixer at it
// through the environment ("TIMIDITY_CFG", and FluidSynth inside SDL_mixer
// disabled). Part of I_InitSound; exposed for tests.
void I_PrepareTimidityConfig();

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
// I_InitSound again with the mission start-up gave, for a restart after
// the old modules were shut down (a device changed in the options).
void I_ReInitSound();
// The active effects module's lump number of the effect (0 from the null
// driver).
int I_GetSfxLumpNum(sfxinfo_t *sfx);
// Registers a song (a lump that stays cached while it is current) with the
// module that suits it: the music-pack module when it has a substitute,
// else music_module for MUS and MIDI data, else the SDL music module; that
// module becomes active_music_module. Returns the module's handle, null
// when none was made.
void *I_RegisterSong(void *data, int len);
// A music module that cannot read a song's data gives the reason here
// instead of printing it (the module's name and what failed); the song
// start of the game names the lump with it. I_RegisterSong clears it first.
void I_SetSongError(const char *reason);
// The reason the last I_RegisterSong got no song from a module that read
// the data, "" when none did.
const char *I_SongError();
// I_RegisterSong for the data of lump: a module that refuses the data
// makes one warning naming the lump, its file and the reason (once per
// lump); the music is then silent.
void *I_RegisterSongLump(int lump, void *data, int len);
// Music volume 0..127 to music_module and, when that is another module, to
// the SDL music module as well (it plays the songs of other formats).
void I_SetMusicVolume(int volume);
// True when a music device plays MUS and MIDI songs (a real music module
// was chosen).
bool I_MusicDeviceActive();
