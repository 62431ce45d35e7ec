// Stand-ins for the game-core services declared in g_later.h; see there.
// Depends on: the game flow, the intermission, the status bar, the
// automap, the command line, fatal errors.

#include "g_later.h"

#include "am_map.h"
#include "g_game.h"
#include "d_iwad.h"
#include "d_zarnloop.h"
#include "i_system.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "st_stuff.h"
#include "wi_stuff.h"

// ---- Demos: none are recorded or played ----

void G_RecordDemo(const char *)
{
}

void G_BeginRecording()
{
}

// A demo that cannot be played ends at once: a single demo from the command
// line quits, the title sequence moves on.
void G_DoPlayDemo()
{
    gameaction = ga_nothing;
    if (singledemo)
    {
        I_Quit();
    }
    advancedemo = 1;
}

void G_ReadDemoTiccmd(ticcmd_t *)
{
}

void G_WriteDemoTiccmd(ticcmd_t *)
{
}

void G_CheckDemoStatus()
{
    demoplayback = 0;
    demorecording = 0;
}

// ---- Rewind: no key frames are kept ----

int rewind_enable = 1;
int rewind_interval = 1;
int rewind_depth = 60;
int rewind_timeout = 10;
int32_t disable_rewind;

void G_RewindKeyframe()
{
}

void G_DoRewind()
{
    gameaction = ga_nothing;
}

void G_RewindReenable()
{
    disable_rewind = 0;
}

void G_RewindClearQueue()
{
}

// ---- Saves: nothing is written or read ----

void G_DoSaveGame()
{
    gameaction = ga_nothing;
}

void G_DoLoadGame()
{
}

// ---- Level completion: the next map without statistics ----

// The map (0-based) after map g (1-based) by the exit taken; -1 keeps the
// previous record's value.
static int NextMap(int g, bool secret)
{
    if (vexhold && g <= 9 && gamemode == mode_commercial)
    {
        if (secret)
        {
            return g == 4 ? 8 : -1;
        }
        return g == 9 ? 4 : g;
    }
    if (gamemode == mode_commercial)
    {
        if (secret)
        {
            return g == 15 ? 30 : g == 31 ? 31 : -1;
        }
        return (g == 31 || g == 32) ? 15 : g;
    }
    if (secret)
    {
        return 8;
    }
    if (g == 9)
    {
        switch (gameepisode)
        {
        case 1:
        case 6:
            return 3;
        case 2:
            return 5;
        case 3:
        case 5:
            return 6;
        case 4:
            return 2;
        default:
            return -1;
        }
    }
    return g;
}

void G_DoCompleted()
{
    gameaction = ga_nothing;

    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (!playeringame[i])
        {
            continue;
        }
        player_t *p = &players[i];
        for (int32_t &power : p->powers)
        {
            power = 0;
        }
        for (int k = 0; k < NUMCARDS; ++k)
        {
            p->cards[k] = 0;
            p->key_blink_tics[k] = 0;
        }
        p->damage_count = 0;
        p->bonus_count = 0;
        p->extra_light = 0;
        p->fixed_colormap = 0;
        p->message_tics = 0;
        p->center_message_tics = 0;
        p->look_dir = 0;
        p->old_look_dir = 0;
        if (p->mobj != nullptr)
        {
            p->mobj->flags &= ~MF_SHADOW;
        }
    }
    st_palette = 0;
    st_fullupdate = 1;
    xom_spectating = 0;

    if (automapactive)
    {
        AM_CloseMap();
    }

    wminfo.epsd = gameepisode - 1;
    wminfo.didsecret = players[consoleplayer].did_secret;
    wminfo.last = gamemap - 1;
    wminfo.maxkills = totalkills;
    wminfo.maxitems = totalitems;
    wminfo.maxsecret = totalsecret;
    wminfo.maxfrags = 0;
    const int next = NextMap(gamemap, secretexit != 0);
    if (next >= 0)
    {
        wminfo.next = next;
    }
    wminfo.pnum = consoleplayer;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        wbplayerstruct_t &line = wminfo.plyr[i];
        line.in = playeringame[i];
        line.skills = players[i].kill_count;
        line.sitems = players[i].item_count;
        line.ssecret = players[i].secret_count;
        line.stime = leveltime;
        for (int j = 0; j < MAXPLAYERS; ++j)
        {
            line.frags[j] = players[i].frags[j];
        }
    }
    totalleveltimes += (leveltime / 35) * 35;
    wminfo.totaltimes = totalleveltimes;

    gamestate = GS_INTERMISSION;
    automapactive = 0;
    WI_Start(&wminfo);
}

// ---- Sound and music: silent ----

int snd_mute_inactive = 0;
int32_t stereo_swing = 96 << 16;

void S_UpdateSounds(mobj_t *)
{
}

void S_ChangeMusic(int, int)
{
}

int S_MK_Get_Music(int)
{
    return 0;
}

void S_SetMusicVolume(int)
{
}

void S_SetSfxVolume(int)
{
}

void S_PauseSound()
{
}

void S_ResumeSound()
{
}

void S_StopAllSound()
{
}
