// Game sound control of the Mirel engine: the effect and music volumes and
// the sound settings, the sound table's set-up from the SNDINFO lump, the
// sound start-up and shutdown, the logical channels (which sound plays on
// which channel, how loud, from which side and at which pitch, and which
// sound gives way when all channels are busy), the per-tic update of
// playing sounds and sound sequences, and the music of maps and screens.
// Depends on: the sound and music back ends, the sound table, the script
// lexer, the map information table, the renderer's view angle and angle
// routine, the spectator camera, the menu random stream.
#pragma once

#include <cstdint>

#include "d_player.h"
#include "p_game.h"

// ---- Configuration ----

extern int snd_MaxVolume;    // "sfx_volume", 0..15
extern int snd_MusicVolume;  // "music_volume", 0..15
extern int snd_channels;     // logical channels used, at most 16
extern int snd_mute_inactive;  // silence the game while the window is unfocused
extern int snd_remaster_ost;   // 0 the data's music, 1 remixed, 2 original soundtrack
extern int snd_monosfx;
extern int aud_z_axis_sfx;     // height counts in the distance of a sound

// ---- Channels ----

constexpr int MAX_SND_CHANNELS = 16;

// Sounds this far away (in map units) or farther are not heard; the volume
// curve has one entry for each nearer distance.
constexpr int MAX_SND_DIST = 2025;

// One logical channel. A channel is free while origin is null; it plays
// while handle is set, and holds a finished sound until the next update
// frees it.
struct channel_t
{
    void *origin;      // map object or sound-origin record; null: free
    int32_t sound;     // row of S_sfx; 0: none
    int32_t handle;    // the effects module's handle plus 1; 0: nothing playing
    int32_t volume;    // the volume the sound was started with, 0..127
    int32_t pitch;     // 0..255, 127 normal
    int32_t priority;  // the sound's priority at its current distance
};
extern channel_t Channel[MAX_SND_CHANNELS];
// Rotating start of the scan for a channel to take over.
extern int sndcount;
// Volume by distance in map units, from the lump "SNDCURVE" (entries past
// the end of a short lump are 0).
extern uint8_t SoundCurve[MAX_SND_DIST];

// ---- State ----

// sfxVolume, the effect volume in use: p_game.h, included above.
// Music volume in use, 0..15.
extern int musVolume;
// The remixed and the original soundtrack are loaded (all three of their
// probe lumps exist).
extern bool remaster_ost_r;
extern bool remaster_ost_o;

// Reads SNDINFO: each sound tag's lump and the "$MAP" songs. Rows that no
// entry names get the lump "default".
void S_InitScript();

// Sound start-up, after the back ends are chosen: the volume curve, channel
// count, volumes, the shutdown at exit, precaching, and the song of
// gamemap.
void S_Init();
// Exit routine (also on fatal errors): ends the song and shuts the back
// ends down.
void S_ShutDown();
// The per-tic update: runs the sound sequences (unless paused), frees the
// channels whose sound ended and moves the others' volume and side as the
// listener (the displayed player's body) and the sources move.
void S_UpdateSounds(mobj_t *listener);

// The sound starts and stops that the simulation uses (S_StartSound,
// S_StartSoundAtVolume, S_GetSoundPlayingInfo, S_StopOriginSounds,
// S_StopAllSound): p_game.h, included above.

// ---- Music ----

// Mus_Song (the map whose song plays) and mus_force_replay (restart the
// song of the next S_StartSong): p_game.h, included above.
extern void *RegisteredSong;  // the back end's handle of the current song
extern int32_t Mus_LumpNum;   // its lump, -1 none
extern bool MusicPaused;      // paused by a music volume of 0

// S_StartSong (map's song, looping): p_game.h, included above.
// Plays a music lump by name (title, hub, finale, start-up screen).
void S_StartSongName(const char *name, bool looping);
// The lump to play for the song name: the chosen soundtrack's lump when
// that soundtrack is loaded and has one, else name itself.
const char *S_RemasterSong(const char *name);
// Music volume 0..15; 0 pauses the song, raising it again resumes it.
void S_SetMusicVolume(int volume);
