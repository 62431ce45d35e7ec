// Game sound control of the Mirel engine: the effect and music volumes and
// the sound settings, the sound table's set-up from the SNDINFO lump, the
// sound start-up and shutdown, and the per-tic update that the main loop
// calls. Positioned channels, music by map and sound sequences come with
// the rest of the sound control.
// Depends on: the sound and music back ends, the sound table, the script
// lexer, the map information table.
#pragma once

#include <cstdint>

#include "d_player.h"

// ---- Configuration ----

extern int snd_MaxVolume;    // "sfx_volume", 0..15
extern int snd_MusicVolume;  // "music_volume", 0..15
extern int snd_channels;     // logical channels used, at most 16
extern int snd_mute_inactive;  // silence the game while the window is unfocused
extern int snd_remaster_ost;   // 0 the data's music, 1 remixed, 2 original soundtrack
extern int snd_monosfx;
extern int aud_z_axis_sfx;     // height counts in the distance of a sound

// ---- State ----

// Effect volume in use, 0..15; 0: no effect is started.
extern int sfxVolume;
// The remixed and the original soundtrack are loaded (all three of their
// probe lumps exist).
extern bool remaster_ost_r;
extern bool remaster_ost_o;

// Reads SNDINFO: each sound tag's lump and the "$MAP" songs. Rows that no
// entry names get the lump "default".
void S_InitScript();

// Sound start-up, after the back ends are chosen: channel count, volumes,
// and the shutdown at exit.
void S_Init();
// Exit routine (also on fatal errors): shuts the back ends down.
void S_ShutDown();
// The per-tic update of playing sounds around the listener.
void S_UpdateSounds(mobj_t *listener);
// Stops every playing effect.
void S_StopAllSound();
// Music volume 0..15.
void S_SetMusicVolume(int volume);
// Plays a music lump by name (title, hub, finale, start-up screen).
void S_StartSongName(const char *name, bool looping);

// Starts sound from origin (any record laid out like the head of a map
// object; null: heard everywhere) at full volume. Stand-in: positioned
// channels come with the rest of the sound control.
void S_StartSound(void *origin, int sound);
// True while sound still plays from origin.
bool S_GetSoundPlayingInfo(void *origin, int sound);

// The map whose song plays (-1 none), and a request to restart the song of
// the next S_StartSong even when it is the one playing.
extern int32_t Mus_Song;
extern int32_t mus_force_replay;
// Plays map's song, looping.
void S_StartSong(int map);

// Stops every channel playing from origin (a map object leaving the world).
void S_StopOriginSounds(void *origin);

// Starts sound number sound from origin (a record laid out like the head of
// a map object; null: heard everywhere) at volume 0..127. Sound 0 is none.
// Not played yet: the channel table is not built.
void S_StartSoundAtVolume(void *origin, int sound, int volume);
