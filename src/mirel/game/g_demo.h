// Mirel demos: the recording and playback flags the rest of the game reads
// and the start of a recording. Recording and playback are not built yet.
// Depends on: nothing yet.
#pragma once

#include <cstdint>

#include "d_ticcmd.h"

extern int32_t demorecording;
extern int32_t demoplayback;
extern int32_t singledemo;   // quit when the demo of "-playdemo" ends
extern int32_t timingdemo;   // "-timedemo": run as fast as possible
extern int32_t nodrawers;    // run without drawing frames
extern int32_t starttime;    // I_GetTime at the start of a timed demo
extern const char *defdemoname;  // demo to play
// Tics played or recorded so far, and the tics of the demo being played.
extern int32_t defdemotics;
extern int32_t deftotaldemotics;

extern int32_t netdemo;  // the demo being played was recorded in a network game

// Playback and recording steps of the game flow (stand-ins: no demo is
// read or written yet).
// Asks for lump's demo to be played at the next tic.
void G_DeferedPlayDemo(const char *lump);
void G_DoPlayDemo();
// Ends a demo being played or recorded; true when one was played.
bool G_CheckDemoStatus();
void G_ReadDemoTiccmd(ticcmd_t *cmd);
void G_WriteDemoTiccmd(ticcmd_t *cmd);

// Starts recording demo name of a game at skill, episode and map.
void G_RecordDemo(int skill, int episode, int map, const char *name);
