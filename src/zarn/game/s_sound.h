// The game's side of sound: the logical sound channels on which effects
// play from a place in the world (which channel a sound takes, how loud and
// how far left or right it is heard, at which pitch), the per-tic update
// that keeps playing sounds in step with the listener, and the music
// control that turns a song number into a lump and chooses the song for
// the level, title, intermission, finale text and cast call.
// Everything runs on the main thread and reaches the back ends only
// through the module pointers and routings of i_sound.h.
// Depends on: the sound and music tables, the sound back ends, the WAD
// lump cache, patch strings, the game state, map objects and players, the
// renderer's angle service, fatal errors.
#pragma once

#include <cstdint>

#include "m_fixed.h"
#include "p_game.h"
#include "sounds.h"

struct mobj_t;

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

extern int sfxVolume;         // "sfx_volume", 0..15
extern int musicVolume;       // "music_volume", 0..15
extern int snd_monosfx;       // every effect in the centre
extern int snd_remaster_ost;  // 0 off, 1 remix, 2 original soundtrack
extern int aud_z_axis_sfx;    // distances for attenuation include height
// "snd_mute_inactive": silence while the window has no focus.
extern int snd_mute_inactive;

// ---- State ----

// Effects volume in use, 0..127 (sfxVolume times 8; 0 while muted). With 0
// no sound starts at all.
extern int snd_SfxVolume;
// Panning strength: 96 units, -96 with mirrored levels, 0 when every
// effect is mono. S_Init sets it; the options that change snd_monosfx or
// gp_flip_levels set it by the same rule.
extern fixed_t stereo_swing;
constexpr fixed_t S_STEREO_SWING = 96 * FRACUNIT;

// The current song (null: none) and whether this module paused it.
extern music_t *mus_playing;
extern bool mus_paused;
// The song last asked of S_ChangeMusic (the menus restart it after changing
// the music device) and the kind last asked of S_MK_Get_Music.
extern int current_mus_num;
extern int s_last_kind;

// Kinds of S_MK_Get_Music.
enum musickind_t : int32_t
{
    MUSKIND_LEVEL = 0,
    MUSKIND_TITLE = 1,
    MUSKIND_INTERMISSION = 2,
    MUSKIND_FINALE = 3,
    MUSKIND_CAST = 4,  // the cast call, and the end screen of episode games
};

// ---- Start-up and shutdown ----

// Prints "S_Init: Setting up sound.\n"; precaches the game's effects, sets
// both volumes ("Attempt to set sfx volume at %d" when sfxVolume times 8
// is above 127), frees every channel, prepares the effect rows and the
// spare rows "fre000".."fre199", looks up the episode 4 to 6 songs, sets
// stereo_swing and registers S_Shutdown as an exit routine.
void S_Init();
// Exit routine (also on fatal errors): shuts the back ends down.
void S_Shutdown();

// ---- Effects ----

// S_StartSound, S_StopOriginSound and S_OriginPlaying, which the play code
// uses: p_game.h, included above.
// Stops the sound of channel cnum, if any, and frees the channel.
void S_StopChannel(int cnum);
// Stops every busy channel among the first snd_channels.
void S_StopAllSound();
// Once per new game tic (and when the displayed player changes): lets the
// back ends update, frees finished channels and re-places the others
// relative to the listener (the display player's body).
void S_UpdateSounds(mobj_t *listener);
// Effects volume 0..127; outside is fatal ("Attempt to set sfx volume at %d").
void S_SetSfxVolume(int volume);

// Distance attenuation and panning of a sound at (x, y, z) heard by the
// listener: false when it is out of hearing (then vol and sep are left as
// they were); otherwise *vol and *sep are set.
bool S_AdjustSoundParams(const mobj_t *listener, fixed_t x, fixed_t y, fixed_t z, int *vol,
                         int *sep);

// ---- Music ----

// S_Start, the level start of the music: p_game.h.
// Plays song music_id (1..LASTPLAYABLEMUSIC, else fatal "Bad music number
// %d"); nothing when it is already the current song.
void S_ChangeMusic(int music_id, int looping);
void S_StopMusic();
// Music volume 0..127 (outside is fatal: "Attempt to set music volume at
// %d"); pauses the song while musicVolume is 0 and resumes it otherwise.
void S_SetMusicVolume(int volume);
// Pauses or resumes the current song (the game's pause keys).
void S_PauseSound();
void S_ResumeSound();
// The song for a situation (musickind_t) in the loaded data set.
int S_MK_Get_Music(int kind);
