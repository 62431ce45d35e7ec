// Mirel game flow: RunTic in its fixed order (players who left, the title
// sequence, the rebirth check, the game actions, the players' commands
// with the consistency check, the pause and save specials, the inventory
// bar timer, the state tickers, messages and clocks), and the game-speed
// steps.
// Depends on: the tic loop, the player and map-object records, the level
// set-up, hub travel, saves, demos, rewind, the intermission and finale,
// the status bar, the automap, chat, the message slot, the widgets, the
// command builder's inventory state, sound and music, screenshots, the
// save folder.

#include "g_game.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "am_map.h"
#include "ct_chat.h"
#include "ct_message.h"
#include "d_args.h"
#include "d_display.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_net.h"
#include "d_player.h"
#include "d_refused.h"
#include "d_speed.h"
#include "f_finale.h"
#include "g_demo.h"
#include "g_hub.h"
#include "g_rewind.h"
#include "g_ticcmd.h"
#include "i_shot.h"
#include "i_sound.h"
#include "i_system.h"
#include "i_timer.h"
#include "i_video.h"
#include "in_lude.h"
#include "i_pal.h"
#include "m_random.h"
#include "mn_menu.h"
#include "mk_widgets.h"
#include "p_mapinfo.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_tick.h"
#include "p_trace.h"
#include "r_main.h"
#include "s_sound.h"
#include "sb_bar.h"
#include "sv_save.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

gamestate_t gamestate = GS_DEMOSCREEN;
gameaction_t gameaction = ga_nothing;
int32_t gameskill;
int32_t gameepisode = 1;
int32_t gamemap = 1;
int32_t deathmatch;
int32_t timelimit;
int32_t paused;
int32_t usergame;
int32_t GameLoadSlot;
int32_t leveltime;
int32_t realleveltime;
int32_t oldleveltime;

int32_t LeaveMap;
int32_t LeavePosition;
int32_t RebornPosition;

uint8_t consistancy[NET_MAXPLAYERS][BACKUPTICS];
ticcmd_t *netcmds;
mobj_t *aim_probe_target;

int32_t TempSkill;
int32_t TempEpisode = 1;
int32_t TempMap = 1;
int32_t savegameslot;
char savedescription[SAVE_DESCRIPTION_SIZE];
int32_t sendsave;
int32_t OnDeathLoadSlot = -1;
int32_t force_loadgame;
savepreview_t SavePreviewCache;

int32_t advancedemo;
int32_t demosequence = -1;
int32_t pagetic;
const char *pagename = "TITLE";
int demo_internal = 1;

// The title song plays once per run unless the title sequence loops it.
static int32_t title_music_played;
static char player_left_message[80];

static constexpr int SFX_CHAT = 239;
// The user's slots on a page; the live and reborn slots are never a target.
static constexpr int SAVE_SLOTS_PER_PAGE = 6;

// ---- Players who left ----

static void PlayersLeft(const int32_t *ingame)
{
    if (demoplayback)
    {
        return;
    }
    for (int i = 0; i < maxplayers && i < NET_MAXPLAYERS; ++i)
    {
        if (!playeringame[i] || ingame[i])
        {
            continue;
        }
        player_t *console = &players[consoleplayer];
        snprintf(player_left_message, sizeof(player_left_message), "PLAYER %d LEFT THE GAME", i + 1);
        snprintf(console->message, sizeof(console->message), "%s", player_left_message);
        console->message_tics = MESSAGETICS;
        console->message_lock = 1;
        if (players[i].mo != nullptr)
        {
            players[i].mo->interp = 0;
        }
        if (sfxVolume != 0 && !nodrawers)
        {
            S_StartSound(nullptr, SFX_CHAT);
        }
        playeringame[i] = 0;
        // The demo's header names the players of every tic: it ends here.
        if (demorecording)
        {
            char cause[40];
            snprintf(cause, sizeof(cause), "player %d left the game", i + 1);
            G_EndDemoByRule(cause);
        }
    }
}

// ---- Title sequence ----

static void ShowPage(int tics, const char *name)
{
    gamestate = GS_DEMOSCREEN;
    pagetic = tics;
    pagename = name;
}

static void DemoStep(const char *lump)
{
    if (!demo_internal)
    {
        return;
    }
    // Data without this demo: the next tic moves on to the next page.
    if (W_OptionalLump(lump) < 0)
    {
        advancedemo = 1;
        return;
    }
    G_DeferedPlayDemo(lump);
    if (demowarp)
    {
        nodrawers = 1;
        singletics = 1;
    }
}

static void AdvanceTitleSequence()
{
    advancedemo = 0;
    usergame = 0;
    paused = 0;
    gameaction = ga_nothing;
    players[consoleplayer].player_state = PST_LIVE;
    demosequence = (demosequence + 1) % 7;
    switch (demosequence)
    {
    case 0:
        ShowPage(280, "TITLE");
        if (!title_music_played)
        {
            S_StartSongName("mirel", demo_internal != 0);
        }
        title_music_played = demo_internal == 0;
        break;
    case 1:
        ShowPage(210, "TITLE");
        break;
    case 2:
        DemoStep("demo1");
        break;
    case 4:
        DemoStep("demo2");
        break;
    case 6:
        DemoStep("demo3");
        break;
    default:  // 3, 5
        ShowPage(200, "CREDIT");
        break;
    }
}

// ---- Rebirth ----

static void RebirthCheck()
{
    for (int i = 0; i < maxplayers && i < NET_MAXPLAYERS; ++i)
    {
        if (!playeringame[i] || players[i].player_state != PST_REBORN)
        {
            continue;
        }
        if (!demoextend && (demorecording || demoplayback))
        {
            char cause[40];
            snprintf(cause, sizeof(cause), "player %d died", i + 1);
            if (G_EndDemoByRule(cause))
            {
                continue;
            }
        }
        if (netgame)
        {
            G_DoReborn(i);
            continue;
        }
        if (SV_RebornSlotAvailable())
        {
            gameaction = ga_singlereborn;
        }
        else
        {
            gameaction = ga_newgame;
        }
    }
}

// ---- Game actions ----

static void Banner(const char *name)
{
    const patch_t *patch = V_CacheOptionalPatchName(name, PU_CACHE);
    V_DrawPatch(100, 68, patch);
    if (initialized && !noblit)
    {
        I_FinishUpdate();
    }
}

static void DoSaveGame()
{
    if (vid_banners == 1)
    {
        Banner("saveicon");
    }
    // No frame has captured the preview yet: ask again next tic. The save
    // that comes back asks for no new preview (where tics run two to a frame
    // it would never find one taken), and after a second of tics without a
    // frame it is written with what there is.
    if (SavePreviewCache.capture && SavePreviewCache.resends < TICRATE)
    {
        sendsave = 1;
        ++SavePreviewCache.resends;
        return;
    }
    SavePreviewCache.resends = 0;
    // A save that fails leaves the slot's old save and the game goes on.
    const bool saved = SV_SaveGame(savegameslot + savepage * 10, savedescription);
    savedescription[0] = '\0';
    CT_SetMessage(&players[consoleplayer], saved ? "GAME SAVED" : "GAME NOT SAVED");
    R_FillBackScreen();
}

static void DoLeaveMap()
{
    if (vid_banners != 0)
    {
        Banner("teleicon");
    }
    SV_MapTeleport(LeaveMap, LeavePosition);
    RebornPosition = LeavePosition;
    G_RewindEnable();
    gamestate = GS_LEVEL;
}

// The action being run, for a level load that is given up.
static gameaction_t running_action = ga_nothing;

// Runs the pending actions; the ones that start something new end the
// loop so that the tic goes on with the new state at once.
static void RunGameActions()
{
    while (gameaction != ga_nothing)
    {
        const gameaction_t action = gameaction;
        running_action = action;
        gameaction = ga_nothing;
        switch (action)
        {
        case ga_loadlevel:
            G_DoLoadLevel();
            break;
        case ga_initnew:
            if (G_MapMissing(TempMap))
            {
                break;
            }
            G_RewindDiscard();
            G_RewindEnable();
            SV_ClearSlot(SAVE_SLOT_LIVE);
            G_InitNew(TempSkill, TempEpisode, TempMap);
            return;
        case ga_newgame:
            G_DoNewGame();
            return;
        case ga_loadgame:
            if (vid_banners == 1)
            {
                Banner("loadicon");
            }
            G_DoLoadGame();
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
        case ga_leavemap:
            DoLeaveMap();
            return;
        case ga_singlereborn:
            if (SV_LoadGame(SAVE_SLOT_REBORN, false) != LOAD_DONE)
            {
                // The reborn copy is unusable: a new game, as without one.
                gameaction = ga_newgame;
                break;
            }
            SB_SetClassData();
            break;
        case ga_victory:
            F_StartFinale();
            break;
        case ga_screenshot:
            V_ScreenShot();
            return;
        case ga_rewind:
            G_DoRewind();
            return;
        case ga_recordnew:
            G_DoRecordNew();
            return;
        default:
            break;
        }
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
    if (automapactive)
    {
        AM_Stop();
    }
    SN_StopAllSequences();
    S_StopAllSound();
    G_RewindDiscard();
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

const d_refusal_hooks_t mirel_refusal_hooks = {RunEndsOnRefusal, G_FinishRecordingAtRefusal, MN_ShowNotice,
                                               AbandonLevel,     DemoPlays,                  PassOverDemo,
                                               StartTitle};

static void RunGameActionsRecovering()
{
    char text[4096];
    if (!I_TryRecoverable(RunGameActions, text, sizeof(text)))
    {
        D_LevelRefused(text, running_action == ga_playdemo);
    }
    running_action = ga_nothing;
}

// ---- Commands ----

static void ConsistencyCheck(int i)
{
    if (!netgame || netdemo || gametic % ticdup != 0)
    {
        return;
    }
    const int slot = (gametic / ticdup) % BACKUPTICS;
    player_t *p = &players[i];
    if (gametic > BACKUPTICS && p->cmd.consistancy != consistancy[i][slot])
    {
        I_Error("consistency failure (%i should be %i)", p->cmd.consistancy, consistancy[i][slot]);
    }
    consistancy[i][slot] = p->mo != nullptr ? static_cast<uint8_t>(p->mo->x) : static_cast<uint8_t>(m_rndindex);
}

static void PauseSpecial()
{
    paused ^= 1;
    if (music_module == nullptr)
    {
        return;
    }
    if (paused == 0 && music_module->ResumeSong != nullptr)
    {
        music_module->ResumeSong();
    }
    else if (paused == 1 && music_module->PauseSong != nullptr)
    {
        music_module->PauseSong();
    }
}

static void SaveSpecial(uint8_t buttons)
{
    const int slot = (buttons & BTS_SAVEMASK) >> BTS_SAVESHIFT;
    // Slots 6 and 7 are the live game and its reborn copy: a save there
    // would destroy the game in progress on every machine.
    if (slot >= SAVE_SLOTS_PER_PAGE)
    {
        return;
    }
    if (savedescription[0] == '\0')
    {
        snprintf(savedescription, sizeof(savedescription), "%s", netgame ? "NET GAME" : "SAVE GAME");
    }
    gameaction = ga_savegame;
    savegameslot = slot;
    if (SavePreviewCache.resends == 0)
    {
        SavePreviewCache.valid = 0;
        SavePreviewCache.capture = 1;
    }
}

// A local game stands still behind the menus: a page or a help screen, or
// a prompt that paused it (a notice leaves the world running). Its tics
// are then neither taken nor recorded, so that a demo holds the tics the
// world ran and nothing else; its playback, which shows no menu, runs
// them all. The local pause of value 2 holds the tics the same way.
static bool LocalGameHeld()
{
    if (paused & 2)
    {
        return true;
    }
    return !netgame && !demoplayback && (MenuActive || (askforquit && paused));
}

static void PlayersCommands()
{
    if (LocalGameHeld())
    {
        return;
    }
    G_CheckRecordableTic(netcmds);
    for (int i = 0; i < maxplayers && i < NET_MAXPLAYERS; ++i)
    {
        if (!playeringame[i])
        {
            continue;
        }
        player_t *p = &players[i];
        p->cmd = netcmds[i];
        if (demoplayback)
        {
            G_ReadDemoTiccmd(&p->cmd);
        }
        if (demorecording)
        {
            G_WriteDemoTiccmd(&p->cmd);
        }
        ConsistencyCheck(i);
    }
    if (demoplayback || demorecording)
    {
        ++defdemotics;
    }
    for (int i = 0; i < maxplayers && i < NET_MAXPLAYERS; ++i)
    {
        if (!playeringame[i])
        {
            continue;
        }
        const uint8_t buttons = players[i].cmd.buttons;
        if (!(buttons & BT_SPECIAL))
        {
            continue;
        }
        switch (buttons & BT_SPECIALMASK)
        {
        case BTS_PAUSE:
            PauseSpecial();
            break;
        case BTS_SAVEGAME:
            // A demo holds the saves of the player who recorded it; the
            // viewer's slots are not theirs to overwrite.
            if (!demoplayback)
            {
                SaveSpecial(buttons);
            }
            break;
        default:
            break;
        }
    }
}

// ---- Tickers ----

static void InventoryBarTimer()
{
    if (!inventory)
    {
        return;
    }
    if (--inventoryTics <= 0)
    {
        inventory = 0;
        player_t *p = &players[consoleplayer];
        p->ready_artifact = inv_ptr >= 0 && inv_ptr < NUMINVENTORYSLOTS ? p->inventory[inv_ptr].type : 0;
    }
}

// The target display's aim from the display player's body: the thing
// under the crosshair, named with its health in the player's record.
static void AimProbe()
{
    mobj_t *mo = players[displayplayer].mo;
    aim_probe_target = mo != nullptr ? P_TargetTrace(mo) : nullptr;
}

static void LevelTickers()
{
    P_Ticker();
    SB_Ticker();
    const player_t *dp = &players[displayplayer];
    if (dp->mo != nullptr)
    {
        MKWidget.x = dp->mo->x >> FRACBITS;
        MKWidget.y = dp->mo->y >> FRACBITS;
        MKWidget.ang = static_cast<int32_t>(static_cast<double>(dp->mo->angle) * 360.0 / 4294967296.0);
    }
    MKWidget.kills = dp->kill_count;
    if (!xom_spectating)
    {
        if (vis_smooth_palette)
        {
            SB_SmoothPaletteFlash();
        }
        else
        {
            SB_PaletteFlash();
        }
    }
    if (automapactive)
    {
        AM_Ticker();
    }
    G_RewindTicker();
    if (netgame)
    {
        CT_Ticker();
    }
    if (widget_health || (xhair_draw && xhair_color > 1))
    {
        AimProbe();
    }
}

static void StateTickers()
{
    if (gamestate == GS_INTERMISSION && LocalGameHeld())
    {
        return;
    }
    switch (gamestate)
    {
    case GS_LEVEL:
        LevelTickers();
        break;
    case GS_INTERMISSION:
        if (intermission)
        {
            IN_Ticker();
        }
        break;
    case GS_FINALE:
        F_Ticker();
        break;
    case GS_DEMOSCREEN:
        if (--pagetic < 0)
        {
            advancedemo = 1;
        }
        break;
    }

    // A line that a menu page hides keeps its time until the player can
    // read it.
    if (D_MessageLineShown())
    {
        CT_MessageTicker(&players[displayplayer]);
    }
    MK_RefreshClocks(players[consoleplayer].world_timer);
}

void RunTic(ticcmd_t *cmds, int32_t *ingame)
{
    netcmds = cmds;
    PlayersLeft(ingame);
    if (advancedemo)
    {
        AdvanceTitleSequence();
    }
    RebirthCheck();
    RunGameActionsRecovering();
    PlayersCommands();
    InventoryBarTimer();
    oldleveltime = realleveltime;
    StateTickers();
}

// ---- Game speed ----

void G_XOM_ChangeGameSpeed(int direction)
{
    if (netgame)
    {
        CT_SetMessage(&players[consoleplayer], "GAME SPEED NOT AVAILABLE IN MULTIPLAYER");
        return;
    }
    CT_SetMessage(&players[consoleplayer], D_ChangeGameSpeed(direction));
}
