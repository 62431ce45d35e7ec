// The Zarn engine's tic function, title sequence (and the start-up check of
// its title page) and game speed, and the hooks it gives the tic loop and
// the event pump.
// Depends on: the tic loop, the event pump, the game flow, the event
// dispatcher, the command builder, the menus, game sound, the message
// line, the identified game, the timer, the picture cache.

#include "d_zarnloop.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "am_map.h"
#include "ct_chat.h"
#include "d_display.h"
#include "d_iwad.h"
#include "d_player.h"
#include "d_speed.h"
#include "deh_str.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "i_input.h"
#include "i_timer.h"
#include "i_video.h"
#include "m_menu.h"
#include "p_local.h"
#include "p_mobj.h"
#include "s_sound.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

const loop_interface_t zarn_loop_interface = {
    D_ProcessEvents,
    G_BuildTiccmd,
    RunTic,
    M_Ticker,
};

int32_t advancedemo;
int32_t demosequence = -1;
int32_t pagetic;
const char *pagename = "TITLEPIC";
const char *defdemoname;
const char *demoshownname;
const char *demomissingtext;
int32_t defdemolump = -1;
int demo_internal = 1;

char exitmsg[EXITMSG_SIZE];

// ---- Registration ----

static int ScreenVisible()
{
    return screenvisible;
}

static int LevelClockAdvanced()
{
    return realleveltime > oldleveltime;
}

static int MouseFrameBlocked()
{
    return automapactive && automap_mouse_pan && !am_followplayer;
}

static void AddMouseMotion(int x, int y)
{
    mousex += x;
    mousey += y;
}

// While a network game waits inside a tic, only the menus take events: the
// game stands still, and a menu's request to it (a screenshot) must not
// replace the action that the waiting tic has set.
static void WaitEvents()
{
    event_t ev;
    while (I_PopEvent(&ev))
    {
        const int32_t pending = gameaction;
        M_Responder(&ev);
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

// The message line keeps the text it is given, so the notice keeps its own.
static void ShowNotice(const char *text)
{
    static char notice[256];
    snprintf(notice, sizeof(notice), "%s", text);
    CT_SetMessage(&players[consoleplayer], notice, 1);
}

const loop_hooks_t zarn_loop_hooks = {I_PumpEvents, ScreenVisible, LevelClockAdvanced,
                                      WaitEvents,   DrawFrame,     ShowNotice};
const input_game_hooks_t zarn_input_hooks = {MouseFrameBlocked, AddMouseMotion, G_PrepTiccmd};

// ---- The tic function ----

// A player whose in-game flag dropped has left: the console player is
// told with a message that holds the line, and a recording ends (its
// header names the players of every tic) while the game goes on.
static void PlayerLeft(int i)
{
    snprintf(exitmsg, sizeof(exitmsg), "%s", DEH_String("Player 1 left the game"));
    // The digit stands at index 7; a replaced text too short to have that
    // position keeps its terminator.
    if (strlen(exitmsg) > 7)
    {
        exitmsg[7] = static_cast<char>(exitmsg[7] + i);
    }

    playeringame[i] = 0;

    CT_SetMessage(&players[consoleplayer], exitmsg, 1);

    if (players[i].mobj != nullptr)
    {
        players[i].mobj->interp_state = 0;
    }

    if (demorecording)
    {
        char cause[40];
        snprintf(cause, sizeof(cause), "player %d left the game", i + 1);
        G_EndDemoByRule(cause);
    }
}

void RunTic(ticcmd_t *cmds, int32_t *ingame)
{
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (!demoplayback && playeringame[i] && !ingame[i])
        {
            PlayerLeft(i);
        }
    }

    netcmds = cmds;

    if (advancedemo)
    {
        D_DoAdvanceDemo();
    }

    G_Ticker();
}

// ---- Title sequence ----

static void ShowPage(int tics, const char *name)
{
    pagetic = tics;
    gamestate = GS_DEMOSCREEN;
    pagename = DEH_String(name);
}

static void TitlePage(int tics)
{
    ShowPage(tics, "TITLEPIC");
    S_ChangeMusic(S_MK_Get_Music(1), false);
}

// The re-release may lack the title page; its intermission background
// stands in.
static bool TitleFromInterpic(const char *name)
{
    return gamevariant == variant_rerelease && strcasecmp(name, "TITLEPIC") == 0 &&
           W_CheckNumForName("titlepic") < 0;
}

void D_CheckTitlePage()
{
    const char *name = DEH_String("TITLEPIC");
    if (TitleFromInterpic(name))
    {
        name = DEH_String("INTERPIC");
    }
    // Fatal, naming the lump and its file, when it is not a valid picture.
    V_CachePatchNum(W_CheckNumForName(name), PU_CACHE);
}

static void DemoStep(const char *name)
{
    if (!demo_internal)
    {
        return;
    }
    defdemoname = DEH_String(name);
    demoshownname = nullptr;
    demomissingtext = nullptr;
    defdemolump = -1;
    // Data without this demo: the next tic moves on to the next page.
    if (W_OptionalLump(defdemoname) < 0)
    {
        advancedemo = 1;
        return;
    }
    gameaction = ga_playdemo;
    if (demowarp || demorecording)
    {
        nodrawers = 1;
        singletics = 1;
    }
}

void D_DoAdvanceDemo()
{
    players[consoleplayer].player_state = PST_LIVE;
    advancedemo = 0;
    usergame = 0;
    paused = 0;
    gameaction = ga_nothing;

    const int steps = gameversion == version_sovrane ? 7 : 6;
    demosequence = (demosequence + 1) % steps;

    switch (demosequence)
    {
    case 0:
        TitlePage(gamemode == mode_commercial ? 385 : 170);
        break;
    case 1:
        DemoStep("demo1");
        break;
    case 2:
        ShowPage(200, "CREDIT");
        break;
    case 3:
        if (!vexhold)
        {
            DemoStep("demo2");
        }
        break;
    case 4:
        if (gamemode == mode_commercial)
        {
            TitlePage(385);
        }
        else
        {
            ShowPage(200, gameversion <= version_zolt ? "HELP2" : "CREDIT");
        }
        break;
    case 5:
        DemoStep("demo3");
        break;
    case 6:
        DemoStep("demo4");
        break;
    default:
        break;
    }

    if (TitleFromInterpic(pagename))
    {
        pagename = DEH_String("INTERPIC");
    }
}

// ---- Game speed ----

static void SpeedMessage(const char *text)
{
    CT_SetMessage(&players[consoleplayer], text);
}

void G_XOM_ChangeGameSpeed(int direction)
{
    if (netgame)
    {
        SpeedMessage("GAME SPEED NOT AVAILABLE IN MULTIPLAYER");
        return;
    }
    SpeedMessage(D_ChangeGameSpeed(direction));
}
