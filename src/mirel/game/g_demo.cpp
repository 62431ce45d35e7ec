// Mirel demos: stand-in until recording and playback are built.
// Depends on: nothing yet.

#include "g_demo.h"

#include "g_game.h"

int32_t demorecording;
int32_t demoplayback;
int32_t singledemo;
int32_t timingdemo;
int32_t nodrawers;
int32_t starttime;
const char *defdemoname;
int32_t defdemotics;
int32_t deftotaldemotics;

void G_RecordDemo(int, int, int, const char *)
{
}

int32_t netdemo;

void G_DeferedPlayDemo(const char *lump)
{
    defdemoname = lump;
    gameaction = ga_playdemo;
}

void G_DoPlayDemo()
{
}

bool G_CheckDemoStatus()
{
    return false;
}

void G_ReadDemoTiccmd(ticcmd_t *)
{
}

void G_WriteDemoTiccmd(ticcmd_t *)
{
}
