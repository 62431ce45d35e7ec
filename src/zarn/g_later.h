// Game-core services of parts still to be written, as the game flow, the
// main loop and the tic function call them: demo recording and playback,
// rewind, saving and loading, level completion, and game sound and music
// control. g_later_stubs.cpp holds stand-ins that keep the game running:
// demos, rewind and saves do nothing, a completed level goes on to the
// next map without statistics, and music is silent. Each declaration moves
// to its own module's header when that module is written.
// Depends on: the tic command, map objects.
#pragma once

#include <cstdint>

#include "d_ticcmd.h"

struct mobj_t;

// ---- Demos ----

void G_RecordDemo(const char *name);
void G_BeginRecording();
void G_DoPlayDemo();
void G_ReadDemoTiccmd(ticcmd_t *cmd);
void G_WriteDemoTiccmd(ticcmd_t *cmd);
void G_CheckDemoStatus();

// ---- Rewind ----

extern int rewind_enable;
extern int rewind_interval;
extern int rewind_depth;
extern int rewind_timeout;
// Rewinding switched itself off after a failure.
extern int32_t disable_rewind;
// Key framing of one level tic (after the level's tickers).
void G_RewindKeyframe();
// The rewind action: restore the newest key frame.
void G_DoRewind();
// Clears the failure flag and the key-framing cool-down.
void G_RewindReenable();
// Frees every key frame (skipped while a restore runs).
void G_RewindClearQueue();

// ---- Saves ----

void G_DoSaveGame();
void G_DoLoadGame();

// ---- Level completion ----

void G_DoCompleted();

// ---- Game sound and music ----

// Follows the listener (the display player's body) once per new tic.
void S_UpdateSounds(mobj_t *listener);
void S_ChangeMusic(int music, int looping);
// Music number of a kind: 0 level, 1 title, 2 intermission, 3 finale
// text, 4 cast call and end screen.
int S_MK_Get_Music(int kind);
void S_SetMusicVolume(int volume);  // 0..127
void S_SetSfxVolume(int volume);    // 0..127
void S_PauseSound();
void S_ResumeSound();
void S_StopAllSound();
// Configuration "snd_mute_inactive": silence while the window has no focus.
extern int snd_mute_inactive;
// Panning strength (16.16): 96 units, negative with mirrored levels, 0 when
// every effect is mono.
extern int32_t stereo_swing;
