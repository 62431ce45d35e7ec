// The Mirel main loop.
// Depends on: the tic loop, the sound and music back ends, game sound, the
// frame display, the event dispatch, the command builder, the game flow,
// the menus, the player records, the log opener.

#include "d_mirelloop.h"

#include <cstdio>
#include <string>

#include "am_map.h"
#include "ct_message.h"
#include "d_display.h"
#include "d_events.h"
#include "d_player.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "i_input.h"
#include "i_sound.h"
#include "i_video.h"
#include "m_argv.h"
#include "m_logfile.h"
#include "mn_menu.h"
#include "s_sound.h"

const loop_interface_t mirel_loop_interface = {
    QX_ProcessEvents,
    G_BuildTiccmd,
    RunTic,
    MN_Ticker,
};

static int ScreenVisible()
{
    return screenvisible;
}

static int LevelClockAdvanced()
{
    return oldleveltime < realleveltime;
}

static int MouseFrameBlocked()
{
    return automapactive && automap_mouse_pan && !am_followplayer;
}

// While a network game waits inside a tic, only the menus take events: the
// game stands still, and a menu's request to it (a screenshot) must not
// replace the action that the waiting tic has set.
static void WaitEvents()
{
    event_t ev;
    while (I_PopEvent(&ev))
    {
        const gameaction_t pending = gameaction;
        MN_Responder(&ev);
        gameaction = pending;
    }
}

static void DrawFrame()
{
    if (screenvisible)
    {
        D_Display();
    }
}

// Said over whatever holds the line (the message that the others left).
static void ShowNotice(const char *text)
{
    CT_SetPriorityMessage(&players[consoleplayer], text, MESSAGETICS, false);
}

const loop_hooks_t mirel_loop_hooks = {I_PumpEvents, ScreenVisible, LevelClockAdvanced,
                                       WaitEvents,   DrawFrame,     ShowNotice};
// Mouse motion becomes part of the commands once the command builder reads
// it.
const input_game_hooks_t mirel_input_hooks = {MouseFrameBlocked, nullptr, nullptr};

int32_t oldgametic;

// Opened by "-debugfile"; nothing is written to it yet.
static FILE *debugfile;

// Sound follows the window focus when snd_mute_inactive is set.
static void UpdateFocusVolume()
{
    if (!snd_mute_inactive || !volume_needs_update)
    {
        return;
    }
    if (window_focused)
    {
        sfxVolume = snd_MaxVolume;
        S_SetMusicVolume(snd_MusicVolume);
    }
    else
    {
        S_StopAllSound();
        sfxVolume = 0;
        S_SetMusicVolume(0);
    }
    volume_needs_update = 0;
}

static void UpdateSound()
{
    UpdateFocusVolume();
    if (sound_module != nullptr && sound_module->UpdateSound != nullptr)
    {
        sound_module->UpdateSound();
    }
    if (active_music_module != nullptr && active_music_module->PollMusic != nullptr)
    {
        active_music_module->PollMusic();
    }
    if (sfxVolume != 0)
    {
        S_UpdateSounds(players[displayplayer].mo);
    }
    oldgametic = gametic;
}

void QX_MainLoopPass()
{
    TryRunTics();
    if (gametic > oldgametic)
    {
        UpdateSound();
    }
    if (screenvisible)
    {
        D_Display();
    }
}

void QX_GameLoop()
{
    if (M_ParmExists("-debugfile"))
    {
        char name[32];
        snprintf(name, sizeof(name), "debug%i.txt", consoleplayer);
        // Nothing is written to it, so one that cannot be opened costs
        // the run nothing: it is told and play goes on.
        std::string why;
        debugfile = M_OpenLogFile(name, &why);
        if (debugfile == nullptr)
        {
            fprintf(stderr, "QX_GameLoop: could not write %s: %s\n", name, why.c_str());
        }
    }
    D_StartGameLoop();
    for (;;)
    {
        QX_MainLoopPass();
    }
}
