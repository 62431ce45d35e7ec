// The game flow: one game tic of the game core. It respawns players,
// performs the pending game action, hands every player its command for the
// tic (through the demo when one plays or records), checks the network
// consistency bytes, runs the pause and save specials and then the tickers
// of the current game state.
// Depends on: the play tic driver, the level loader's starts, the status
// bar, the automap, chat, the intermission, the finale, the command
// builder's requests, the display's save preview, demos, saves, rewind,
// level completion, game sound, the message line, screenshots, the
// command line.

#include <cstdio>
#include <cstring>
#include <string>

#include "am_map.h"
#include "ct_chat.h"
#include "d_display.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_refused.h"
#include "d_zarnloop.h"
#include "deh_str.h"
#include "f_finale.h"
#include "g_complete.h"
#include "g_controls.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_rewind.h"
#include "g_save.h"
#include "g_ticcmd.h"
#include "i_shot.h"
#include "i_system.h"
#include "i_timer.h"
#include "m_argv.h"
#include "m_menu.h"
#include "m_misc.h"
#include "m_random.h"
#include "mk_widgets.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_tick.h"
#include "s_sound.h"
#include "w_wad.h"
#include "st_stuff.h"
#include "wi_stuff.h"

int32_t usergame;
int32_t totalleveltimes;
int32_t qvtabnum = -1;
int32_t d_skill;
int32_t d_episode;
int32_t d_map;
int32_t d_keepgame;
int32_t singledemo;
int32_t netdemo;
int32_t defdemotics;
int32_t deftotaldemotics;

uint8_t consistancy[MAXPLAYERS][128];
int32_t turbodetected[MAXPLAYERS];

char savedescription[32];
int32_t savegameslot;
char savename[PATH_MAX];

ticcmd_t *netcmds;

// Forward thrust above this marks a player as using a turbo.
static constexpr int TURBOTHRESHOLD = 50;

static const char *const player_names[MAXPLAYERS] = {
    "Green: ",
    "Indigo: ",
    "Brown: ",
    "Red: ",
};

static char turbomessage[80];

// Game state of the previous tic.
static int32_t oldgamestate = GS_LEVEL;

// Range of the aim that tells the health widget and the crosshair what is
// in front of the display player.
static constexpr fixed_t WIDGET_AIM_RANGE = 2048 * FRACUNIT;

void G_ReadGameParms()
{
    respawnparm = M_CheckParm("-respawn");
    fastparm = M_CheckParm("-fast");
    nomonsters = M_CheckParm("-nomonsters");
}

void G_RefuseMissingMap(const char *name)
{
    // The message line keeps the pointer, so the text lives on here.
    static char text[64];
    M_snprintf(text, sizeof(text), "%s is not in the game data", name);
    fprintf(stderr, "%s\n", text);
    // Shown as a priority message so that it is seen even with messages off.
    CT_SetMessage(&players[consoleplayer], text, 1);
}

void G_DeferedInitNew(int skill, int episode, int map)
{
    d_skill = skill;
    d_episode = episode;
    d_map = map;
    d_keepgame = 0;
    gameaction = ga_newgame;
}

// ---- Reborn players of a network game ----

static void RebornInNetGame(int player)
{
    player_t *p = &players[player];
    if (p->mobj != nullptr)
    {
        p->mobj->player = nullptr;
    }

    if (deathmatch)
    {
        G_DeathMatchSpawnPlayer(player);
        return;
    }

    if (G_CheckSpot(player, &playerstarts[player]))
    {
        P_SpawnPlayer(&playerstarts[player]);
        return;
    }

    // Another player's start, marked as this player's for the spawn.
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (G_CheckSpot(player, &playerstarts[i]))
        {
            playerstarts[i].type = static_cast<int16_t>(player + 1);
            P_SpawnPlayer(&playerstarts[i]);
            playerstarts[i].type = static_cast<int16_t>(i + 1);
            return;
        }
    }

    P_SpawnPlayer(&playerstarts[player]);
}

// ---- Game actions ----

static void DoNewGame()
{
    G_ReadGameParms();
    qvtabnum = -1;
    demoplayback = 0;
    netdemo = 0;
    netgame = 0;
    deathmatch = 0;
    singletics = 0;
    for (int i = 1; i < MAXPLAYERS; ++i)
    {
        playeringame[i] = 0;
    }
    coop_spawns = 0;
    consoleplayer = 0;
    G_InitNew(d_skill, d_episode, d_map);
    G_RecordFromNewGame();
    // Once the new game stands: a map refused as it starts leaves the
    // frames of the game in progress, which may be put back.
    G_RewindReenable();
    if (!rewind_restoring)
    {
        G_RewindClearQueue();
    }
    gameaction = ga_nothing;
    G_StartPendingRecording();
}

// A new game that keeps the game in progress when its map is refused (the
// warp cheat's): that game comes back exactly as it was, its recording
// going on, as after a refused load.
static void DoNewGameKeepingGame()
{
    // What the new game's start resets and a full frame does not hold.
    const int32_t tics = defdemotics;
    const int32_t start = demostarttic;
    const int32_t music = qvtabnum;
    if (G_ChangeKeepingGame(DoNewGame) != kept_change_t::kept)
    {
        return;
    }
    defdemotics = tics;
    demostarttic = start;
    qvtabnum = music;
    G_DropPendingRecording();
    gameaction = ga_nothing;
}

static void DoLoadGame()
{
    gameaction = ga_nothing;

    // A file that is refused changes nothing; the loader says why. The
    // file's name goes with a player who died (see G_DoLoadGame).
    const std::string loaded = savename;
    const loadresult_t result = G_DoLoadGame(true);
    if (result == LOAD_DONE && !mouse_look)
    {
        players[consoleplayer].look_dir = 0;
    }
    // A demo holds one game from its start (a "-loadgame" save, which its
    // playback loads as well) and the tic commands of it. A game loaded
    // later is another, which no playback could reach, so the recording
    // ends with the game it holds and the loaded one, or the title loop
    // after a load that lost the game, goes on unrecorded.
    if (startloadgame >= 0 && demorecording)
    {
        G_RecordFromLoad(startloadgame, loaded.c_str(), result == LOAD_DONE);
    }
    else if (startloadgame < 0 && result == LOAD_DONE)
    {
        G_FinishRecordingAtLoad();
    }
    else if (startloadgame < 0 && result == LOAD_LOST)
    {
        G_FinishRecording();
    }
    // Only the first load comes from "-loadgame"; later ones from the menus
    // ask about another WAD and end network play again.
    startloadgame = -1;
}

static void DoSaveGame()
{
    // No frame has been drawn since the request: the save travels again in
    // the next command, so that it is written with a current preview. The
    // save that comes back asks for no new preview (where tics run two to a
    // frame it would never find one taken), and after a second of tics
    // without a frame it is written with what there is.
    if (saveg_preview_cache.requested && saveg_preview_cache.resends < TICRATE)
    {
        gameaction = ga_nothing;
        sendsave = 1;
        ++saveg_preview_cache.resends;
        return;
    }
    saveg_preview_cache.resends = 0;
    G_DoSaveGame();
}

static void DoWorldDone()
{
    // The next map is not in the data: back to the title instead of ending
    // the program.
    if (W_CheckNumForName(G_MapLumpName(gameepisode, wminfo.next + 1)) < 0)
    {
        // A player of a network game leaves it instead: the others, whose
        // data holds the map, go on to it without this player; when none
        // holds it, the network game ends for everyone.
        char text[64];
        M_snprintf(text, sizeof(text), "%s is not in the game data", G_MapLumpName(gameepisode, wminfo.next + 1));
        D_GiveUpNetGame(text);
        fprintf(stderr, "G_WorldDone: %s; back to the title.\n", text);
        D_ShowRefusal(text);
        gameaction = ga_nothing;
        AM_Close();
        demosequence = -1;
        advancedemo = 1;
        return;
    }
    qvtabnum = -1;
    gamestate = GS_LEVEL;
    G_RewindReenable();
    gamemap = wminfo.next + 1;
    G_DoLoadLevel();
    gameaction = ga_nothing;
    markpointnum = 0;
}

static void DoScreenShot()
{
    V_ScreenShot();
    if (devparm)
    {
        CT_SetMessage(&players[consoleplayer], DEH_String("screen shot"));
    }
    gameaction = ga_nothing;
}

static void RunGameAction()
{
    switch (gameaction)
    {
    case ga_loadlevel:
        G_DoLoadLevel();
        break;
    case ga_newgame:
    {
        const bool keep = d_keepgame != 0;
        d_keepgame = 0;
        // A map the data does not hold is refused; the game goes on as it
        // was, and so does its recording.
        if (!G_NewGameMapExists(d_episode, d_map))
        {
            G_RefuseMissingMap(G_MapLumpName(d_episode, d_map));
            G_DropPendingRecording();
            gameaction = ga_nothing;
            break;
        }
        if (keep)
        {
            DoNewGameKeepingGame();
        }
        else
        {
            DoNewGame();
        }
        break;
    }
    case ga_loadgame:
        DoLoadGame();
        break;
    case ga_savegame:
        DoSaveGame();
        break;
    case ga_playdemo:
        G_DoPlayDemo();
        break;
    case ga_completed:
        G_DoCompleted();
        break;
    case ga_victory:
        F_StartFinale();
        break;
    case ga_worlddone:
        DoWorldDone();
        break;
    case ga_screenshot:
        DoScreenShot();
        break;
    case ga_rewind:
        G_DoRewind();
        break;
    default:
        // An unknown request would repeat for ever.
        gameaction = ga_nothing;
        break;
    }
}

// ---- A map refused after the first tic ----

// The level is given up as one the data does not hold (the shared rule).
// Nothing may draw or tick the half-built level, so the game stands at the
// title until the next load frees it.

static bool RunEndsOnRefusal()
{
    return singledemo || timingdemo;
}

static void AbandonLevel()
{
    gameaction = ga_nothing;
    AM_Close();
    S_StopAllSound();
    G_RewindClearQueue();
    gamestate = GS_DEMOSCREEN;
    usergame = 0;
}

static bool DemoPlays()
{
    return demoplayback != 0;
}

static void PassOverDemo()
{
    demoplayback = 1;
    G_CheckDemoStatus();
}

static void StartTitle()
{
    demosequence = -1;
    advancedemo = 1;
}

const d_refusal_hooks_t zarn_refusal_hooks = {RunEndsOnRefusal, G_FinishRecordingAtRefusal, M_ShowNotice,
                                              AbandonLevel,     DemoPlays,                  PassOverDemo,
                                              StartTitle};

// ---- Commands of the tic ----

static bool MenuStopsLocalGame()
{
    return menuactive && !demoplayback && !netgame;
}

static void CheckConsistency(int i, const ticcmd_t *cmd)
{
    if (!netgame || netdemo || gametic % ticdup != 0)
    {
        return;
    }
    const int slot = (gametic / ticdup) % BACKUPTICS;
    if (gametic > BACKUPTICS && consistancy[i][slot] != cmd->consistancy)
    {
        I_Error("consistency failure (%i should be %i)", cmd->consistancy, consistancy[i][slot]);
    }
    const mobj_t *mobj = players[i].mobj;
    consistancy[i][slot] = static_cast<uint8_t>(mobj != nullptr ? mobj->x : m_rndindex);
}

static void ReadCommands()
{
    G_CheckRecordableTic(netcmds);
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (!playeringame[i])
        {
            continue;
        }
        ticcmd_t *cmd = &players[i].cmd;
        *cmd = netcmds[i];

        if (demoplayback)
        {
            G_ReadDemoTiccmd(cmd);
        }

        // While a played demo is to be continued by a recording, nothing is
        // written until the recording takes over.
        if (demorecording && !demoplayback)
        {
            if (G_KeyDown(key_demo_quit) || G_KeyDown(key_demo_quit2))
            {
                G_CheckDemoStatus();
            }
            if (demorecording)
            {
                G_WriteDemoTiccmd(cmd);
            }
        }

        if (cmd->forwardmove > TURBOTHRESHOLD)
        {
            turbodetected[i] = 1;
        }
        if ((gametic & 31) == 0 && ((gametic >> 5) % MAXPLAYERS) == i && turbodetected[i])
        {
            snprintf(turbomessage, sizeof(turbomessage), "%s is turbo!", player_names[i]);
            CT_SetMessage(&players[consoleplayer], turbomessage);
            turbodetected[i] = 0;
        }

        CheckConsistency(i, cmd);
    }

    if (demoplayback || demorecording)
    {
        ++defdemotics;
    }

    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (!playeringame[i] || (players[i].cmd.buttons & BT_SPECIAL) == 0)
        {
            continue;
        }
        const ticcmd_t &cmd = players[i].cmd;
        switch (cmd.buttons & BT_SPECIALMASK)
        {
        case BTS_PAUSE:
            paused ^= 1;
            // Music muted by a zero volume stays paused.
            if (paused == 0 && musicVolume != 0)
            {
                S_ResumeSound();
            }
            else
            {
                S_PauseSound();
            }
            break;

        case BTS_SAVEGAME:
            if (demoplayback)
            {
                break;
            }
            if (savedescription[0] == '\0')
            {
                snprintf(savedescription, sizeof(savedescription), "%s", "NET GAME");
            }
            gameaction = ga_savegame;
            // The slot's high bits travel in the second buttons byte.
            savegameslot = ((cmd.buttons & BTS_SAVEMASK) >> BTS_SAVESHIFT) | (cmd.buttons2 << 3);
            if (saveg_preview_cache.resends == 0)
            {
                saveg_preview_cache.valid = 0;
                saveg_preview_cache.requested = 1;
            }
            if (demorecording && paused)
            {
                sendpause = 1;
            }
            break;

        default:
            break;
        }
    }
}

// ---- The tic ----

void G_Ticker()
{
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (playeringame[i] && players[i].player_state == PST_REBORN)
        {
            if (!netgame)
            {
                gameaction = ga_loadlevel;
            }
            else
            {
                RebornInNetGame(i);
            }
        }
    }

    while (gameaction != ga_nothing)
    {
        const int32_t action = gameaction;
        char text[4096];
        if (!I_TryRecoverable(RunGameAction, text, sizeof(text)))
        {
            D_LevelRefused(text, action == ga_playdemo);
        }
    }

    if (!(paused & 2) && !MenuStopsLocalGame())
    {
        ReadCommands();
    }
    else
    {
        ++demostarttic;
    }

    if (oldgamestate == GS_INTERMISSION && gamestate != GS_INTERMISSION)
    {
        WI_ReleasePictures();
    }
    oldgamestate = gamestate;
    oldleveltime = realleveltime;

    switch (gamestate)
    {
    case GS_LEVEL:
        P_Ticker();
        ST_Ticker();
        if (automapactive)
        {
            AM_Ticker();
        }
        G_RewindKeyframe();
        if (netgame)
        {
            CT_ChatTicker();
        }
        if (widget_health || (xhair_draw && xhair_color > 1))
        {
            mobj_t *mobj = players[displayplayer].mobj;
            if (mobj != nullptr)
            {
                P_AimLineAttack(mobj, mobj->angle, WIDGET_AIM_RANGE, 1);
            }
        }
        break;
    case GS_INTERMISSION:
        // Paused, or behind a menu, the intermission stands still; the
        // message timers below still run while the line shows, so a
        // message posted during a pause fades, and one a menu page hides
        // waits for the page to close.
        if (!(paused & 2) && !MenuStopsLocalGame())
        {
            WI_TickIntermission();
        }
        break;
    case GS_FINALE:
        F_TickFinale();
        break;
    case GS_DEMOSCREEN:
        if (--pagetic < 0)
        {
            advancedemo = 1;
        }
        break;
    default:
        break;
    }

    CT_TickMessages();
    MK_RefreshTimeWidgets();
}

// ---- End of the intermission ----

void G_WorldDone()
{
    gameaction = ga_worlddone;
    if (secretexit)
    {
        players[consoleplayer].did_secret = 1;
    }

    if (vexhold)
    {
        if (gamemap == 8)
        {
            F_StartFinale();
        }
        return;
    }

    if (gamemode != mode_commercial)
    {
        if (gamemap == 8 || (gameversion == version_frux && gamemap == 5))
        {
            gameaction = ga_victory;
        }
        return;
    }

    switch (gamemap)
    {
    case 15:
    case 31:
        if (!secretexit)
        {
            break;
        }
        [[fallthrough]];
    case 6:
    case 11:
    case 20:
    case 30:
        F_StartFinale();
        break;
    default:
        break;
    }

    // A set that ends before map 30 ends the game after its last map, as
    // map 30 does, rather than stopping on the missing next one.
    if (gameaction == ga_worlddone)
    {
        char marker[9];
        DEH_snprintf(marker, sizeof(marker), "MAP%02d", wminfo.next + 1);
        if (W_CheckNumForName(marker) < 0)
        {
            char text[64];
            M_snprintf(text, sizeof(text), "%s is not in the game data", marker);
            D_LeaveNetGame(text);
            F_StartLastFinale();
        }
    }
}
