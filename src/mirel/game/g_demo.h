// Mirel demos: the recording and playback flags the rest of the game reads
// and the start of a recording. Recording and playback are not built yet.
// Depends on: nothing yet.
#pragma once

#include <cstdint>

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

// Starts recording demo name of a game at skill, episode and map.
void G_RecordDemo(int skill, int episode, int map, const char *name);
// Finishes a demo being recorded or played (stand-in: nothing to finish yet).
void G_CheckDemoStatus();
