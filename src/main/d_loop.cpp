// Tic loop and lockstep synchronisation.
//
// Commands are built as the scaled game clock passes (I_GetTime), at most a
// few tics ahead of the game, stored in a ring of BACKUPTICS slots and run
// once every player's command for a tic is there: locally built ones at
// once, the other players' when the network client has delivered them
// (recvtic). Depends on the timer, the network client and server entry
// points, and the game's loop interface and hooks.

#include "d_loop.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "d_iwad.h"
#include "i_system.h"
#include "i_timer.h"
#include "m_argv.h"
#include "net_client.h"
#include "net_sdl.h"
#include "net_server.h"

ticdata_t ticdata[BACKUPTICS];

int32_t maketic;
int32_t gametic;
int32_t ticdup = 1;
int32_t lasttime;
int32_t skiptics;
int32_t oldentertics;
int32_t offsetms;
int32_t recvtic;
int32_t localplayer;
int32_t local_playeringame[NET_MAXPLAYERS];
int32_t singletics;
int32_t new_sync = 1;

int vid_uncapped_fps = 0;
int menu_cap_fps = 0;
int game_speed = 100;

// Old-synchronisation bookkeeping.
static uint32_t frameon;  // wraps harmlessly; only its low bits are used
static int32_t frameskip[4];
static int32_t oldnettics;

// Largest tic duplication accepted: the value travels as one byte, and a
// larger one would run gametic into overflow within hours of play.
static constexpr int MAX_TICDUP = 255;
// Milliseconds a player whose start will be refused waits for the server
// to tell the others and end the start (a host longer: HeldWait). One
// whose data lacks the next map waits NET_VERDICT_WAIT for the server's
// answer.
static constexpr int REFUSAL_WAIT_MS = 5000;

static void NoEvents() {}
static void NoTiccmd(ticcmd_t *, int) {}
static void NoRunTic(ticcmd_t *, int32_t *) {}
static void NoMenu() {}
static void NoPump() {}
static int AnswerNo() { return 0; }
static void NoNotice(const char *) {}

static loop_interface_t registered_interface = {NoEvents, NoTiccmd, NoRunTic, NoMenu};
static loop_hooks_t hooks = {NoPump, AnswerNo, AnswerNo, NoPump, NoPump, NoNotice};

const loop_interface_t *loop_interface = &registered_interface;

void D_RegisterLoopCallbacks(const loop_interface_t *callbacks)
{
    registered_interface.ProcessEvents = callbacks->ProcessEvents ? callbacks->ProcessEvents : NoEvents;
    registered_interface.BuildTiccmd = callbacks->BuildTiccmd ? callbacks->BuildTiccmd : NoTiccmd;
    registered_interface.RunTic = callbacks->RunTic ? callbacks->RunTic : NoRunTic;
    registered_interface.RunMenu = callbacks->RunMenu ? callbacks->RunMenu : NoMenu;
}

void D_RegisterLoopHooks(const loop_hooks_t *new_hooks)
{
    hooks.PumpEvents = new_hooks->PumpEvents ? new_hooks->PumpEvents : NoPump;
    hooks.ScreenVisible = new_hooks->ScreenVisible ? new_hooks->ScreenVisible : AnswerNo;
    hooks.LevelClockAdvanced =
        new_hooks->LevelClockAdvanced ? new_hooks->LevelClockAdvanced : AnswerNo;
    hooks.WaitEvents = new_hooks->WaitEvents ? new_hooks->WaitEvents : NoPump;
    hooks.DrawFrame = new_hooks->DrawFrame ? new_hooks->DrawFrame : NoPump;
    hooks.ShowNotice = new_hooks->ShowNotice ? new_hooks->ShowNotice : NoNotice;
}

// ---- Waiting for somebody ----
//
// A network game that waits (for the commands of a player, for a player's
// word at a map change, for the server's answer or its goodbye) says on
// the screen whom it waits for and how long is left. A wait inside a tic
// keeps the window alive itself: it draws, and its events go to the menus,
// so the player can leave through them, the quit key or the close button.

// A game that has run no tic for this long waits for somebody.
static constexpr int WAIT_LINE_AFTER_MS = 1000;
// The server's count for a player's link runs from its last packet: while
// that is this fresh, the link is alive and no time is given.
static constexpr int LIVE_LINK_MS = NET_CONNECTION_TIMEOUT - 2000;
// A server silent this long may be lost: its own link-loss time is shown.
static constexpr int SERVER_SILENT_MS = 2000;
// Frames drawn per second during a wait inside a tic.
static constexpr int WAIT_FRAME_MS = 1000 / TICRATE;

static std::string wait_line;
// The start of the line as it was last printed on the terminal: each new
// wait, or new players awaited, is printed once, not every count.
static std::string printed_wait;
// Set while a wait inside a tic runs the window: the display's calls of
// NetUpdate then build no command, as the game stands still.
static bool waiting_in_tic = false;
// When the main loop last ran a tic in a network game, while it waits.
static bool stalled = false;
static uint32_t stalled_since;
// The client was in a game: once it closes, this player plays on alone
// and is told why.
static bool connected_in_game = false;
static std::string pending_notice;

const char *D_NetWaitLine()
{
    return wait_line.empty() ? nullptr : wait_line.c_str();
}

static void SetWaitLine(const std::string &line)
{
    wait_line = line;
    const std::string head = line.substr(0, line.find(':'));
    if (!line.empty() && head != printed_wait)
    {
        printf("%s\n", line.c_str());
        fflush(stdout);
    }
    printed_wait = head;
}

// 'a', 'a' and 'b', 'a', 'b' and 'c'.
static std::string NameList(const std::vector<net_awaited_t> &players)
{
    std::string text;
    for (size_t i = 0; i < players.size(); ++i)
    {
        if (i > 0)
            text += i + 1 == players.size() ? " and " : ", ";
        text += "'" + players[i].name + "'";
    }
    return text;
}

// The line of a wait: the players the server says the game waits for,
// else a server gone silent, else what (the wait's own words); then the
// time left until the first bound: the awaited players' links taken for
// lost, the server's, or the wait's own (own_left_ms, -1 for none).
static std::string WaitText(const char *what, int own_left_ms)
{
    std::vector<net_awaited_t> others;
    bool unheard = false;
    int left = -1;
    for (const net_awaited_t &player : NET_CL_Awaited())
    {
        if (!drone && player.player == localplayer)
        {
            unheard = true;
            left = player.ms_left;
            continue;
        }
        others.push_back(player);
        if (player.ms_left < LIVE_LINK_MS && player.ms_left > left)
            left = player.ms_left;
    }
    std::string text;
    if (unheard)
    {
        text = "The server does not hear this player";
    }
    else if (!others.empty())
    {
        text = "Waiting for " + NameList(others);
    }
    else if (NET_CL_ServerSilence() > SERVER_SILENT_MS)
    {
        const int silence = NET_CL_ServerSilence();
        text = "Waiting for the server";
        left = silence < NET_CONNECTION_TIMEOUT ? NET_CONNECTION_TIMEOUT - silence : 0;
    }
    else
    {
        text = what;
    }
    if (own_left_ms >= 0 && (left < 0 || own_left_ms < left))
        left = own_left_ms;
    if (left >= 0)
        text += ": " + std::to_string((left + 999) / 1000) + " s left";
    return text;
}

// One pass of a wait inside a tic: the network runs, and once a frame is
// due the window does too (events to the menus, the menus' tick, a frame
// with the line). A quit, a signal or the window's close ends the program
// from here as anywhere, its exit routines telling the server.
static void WaitPass(const std::string &line)
{
    static uint32_t last_frame;
    if (I_QuitSignalled())
        I_Quit();
    NET_CL_Run();
    NET_SV_Run();
    SetWaitLine(line);
    const uint32_t now = static_cast<uint32_t>(I_GetTimeMS());
    if (now - last_frame >= static_cast<uint32_t>(WAIT_FRAME_MS))
    {
        last_frame = now;
        waiting_in_tic = true;
        hooks.PumpEvents();
        hooks.WaitEvents();
        loop_interface->RunMenu();
        hooks.DrawFrame();
        waiting_in_tic = false;
    }
    I_Sleep(1);
}

// The main loop's own wait: TryRunTics returns while the tics are missing,
// and the frames it then draws carry the line once the wait is long enough.
static void NoteStall(bool waiting)
{
    const uint32_t now = static_cast<uint32_t>(I_GetTimeMS());
    if (!waiting || !net_client_connected)
    {
        if (stalled)
            SetWaitLine("");
        stalled = false;
        return;
    }
    if (!stalled)
    {
        stalled = true;
        stalled_since = now;
    }
    if (now - stalled_since >= static_cast<uint32_t>(WAIT_LINE_AFTER_MS))
        SetWaitLine(WaitText("Waiting for the other players", -1));
}

// Once the client has closed in a game, this player plays on alone: after
// the tic in which the others leave (whose own messages come first), it is
// told why.
static void NoteClosedClient()
{
    if (connected_in_game && !net_client_connected)
    {
        const char *gone = NET_CL_ServerGoneText();
        pending_notice = std::string(gone != nullptr ? gone : "Disconnected from server.") + " You play on alone.";
    }
    // Tics run only once the game has started.
    connected_in_game = net_client_connected;
}

// Game time in tics, moved by the network client's clock adjustment under
// the new synchronisation.
static int GetAdjustedTime()
{
    int now = I_GetTime();

    if (new_sync)
        now += ((offsetms / 65536) * 35) / 1000;

    return now;
}

bool BuildNewTic()
{
    const int gameticdiv = gametic / ticdup;

    hooks.PumpEvents();

    // The menus tick once per attempt, whether or not a command is built.
    loop_interface->ProcessEvents();
    loop_interface->RunMenu();

    if (drone)
        return false;

    const int lead = maketic - gameticdiv;
    if (new_sync)
    {
        if (net_client_connected ? lead > 8 : lead > 2)
            return false;
    }
    else if (lead > 4)
    {
        return false;
    }

    ticcmd_t cmd;
    memset(&cmd, 0, sizeof(cmd));
    loop_interface->BuildTiccmd(&cmd, maketic);

    if (net_client_connected)
        NET_CL_SendTiccmd(&cmd, maketic);

    ticdata_t *slot = &ticdata[maketic % BACKUPTICS];
    slot->cmds[localplayer] = cmd;
    slot->ingame[localplayer] = 1;
    ++maketic;

    return true;
}

void NetUpdate()
{
    if (singletics || waiting_in_tic)
        return;

    if (net_client_connected)
        NET_CL_Run();
    if (server_initialized)
        NET_SV_Run();

    const int nowtime = GetAdjustedTime() / ticdup;
    int newtics = nowtime - lasttime;
    lasttime = nowtime;

    if (newtics < skiptics)
    {
        skiptics -= newtics;
        return;
    }
    newtics -= skiptics;
    skiptics = 0;

    for (int i = 0; i < newtics; ++i)
    {
        if (!BuildNewTic())
            break;
    }
}

void D_StartGameLoop()
{
    lasttime = GetAdjustedTime() / ticdup;
}

// Highest tic count for which every player's command is there.
static int GetLowTic()
{
    int lowtic = maketic;

    if (net_client_connected && (drone || recvtic < lowtic))
        lowtic = recvtic;

    return lowtic;
}

static bool PlayersInGame()
{
    if (!drone)
        return true;

    // A drone runs tics only while somebody plays.
    if (net_client_connected)
    {
        for (int i = 0; i < NET_MAXPLAYERS; ++i)
        {
            if (local_playeringame[i])
                return true;
        }
    }
    return false;
}

// Without a server, nobody but the local player can be in game.
static void SinglePlayerClear(ticdata_t *set)
{
    for (int i = 0; i < NET_MAXPLAYERS; ++i)
    {
        if (i != localplayer)
            set->ingame[i] = 0;
    }
}

// The repeats of a duplicated command must not repeat chat or special
// actions (pause, save).
static void TicdupSquash(ticdata_t *set)
{
    for (ticcmd_t &cmd : set->cmds)
    {
        cmd.chatchar = 0;
        if (cmd.buttons & BT_SPECIAL)
            cmd.buttons = 0;
    }
}

// Old synchronisation: a node that is not the key player drifts towards
// the key player's pace by building one command more, or by skipping one
// when it has been ahead four frames in a row.
static void OldNetSync()
{
    ++frameon;

    int keyplayer = -1;
    for (int i = 0; i < NET_MAXPLAYERS; ++i)
    {
        if (local_playeringame[i])
        {
            keyplayer = i;
            break;
        }
    }

    if (keyplayer < 0 || keyplayer == localplayer)
        return;

    if (maketic <= recvtic)
        --lasttime;

    frameskip[frameon % 4] = recvtic < oldnettics;
    oldnettics = maketic;

    if (frameskip[0] && frameskip[1] && frameskip[2] && frameskip[3])
        skiptics = 1;
}

// With uncapped frames, lets the main loop draw an interpolated frame
// instead of waiting for the next tic.
static bool ShouldDrawInstead()
{
    if (!hooks.ScreenVisible())
        return false;
    if (menu_cap_fps)
        return hooks.LevelClockAdvanced() != 0;
    return gametic != 0;
}

// Said once, when the first tic has run: whatever the start-up asked of the
// game (a level to warp to, a save to load) has been done or refused by
// then, so whoever watches the output knows that the start is over.
static void ReportFirstTic()
{
    static bool reported = false;
    if (!reported)
    {
        reported = true;
        I_MarkFirstTicRun();
        printf("TryRunTics: the game has run its first tic.\n");
        fflush(stdout);
    }
}

void TryRunTics()
{
    const int entertic = I_GetTime() / ticdup;
    const int realtics = entertic - oldentertics;
    oldentertics = entertic;

    if (singletics)
        BuildNewTic();
    else
        NetUpdate();

    int lowtic = GetLowTic();
    const int availabletics = lowtic - gametic / ticdup;

    int counts;
    if (realtics < availabletics - 1)
        counts = realtics + 1;
    else if (realtics <= availabletics)
        counts = realtics;
    else
        counts = availabletics;

    if (!new_sync)
    {
        if (vid_uncapped_fps && counts == 0 && ShouldDrawInstead())
            return;
        if (counts < 1)
            counts = 1;
        if (net_client_connected)
            OldNetSync();
    }
    else if (!vid_uncapped_fps)
    {
        counts = availabletics < 1 ? 1 : availabletics;
    }
    else
    {
        if (counts == 0 && ShouldDrawInstead())
            return;
        if (counts < 1)
            counts = 1;
    }

    // Wait for the commands of every tic to run. Waiting for somebody to be
    // in game is bounded the same way, so a drone without players sleeps
    // and returns instead of spinning here.
    while (!PlayersInGame() || lowtic < gametic / ticdup + counts)
    {
        if (!singletics)
            NetUpdate();

        lowtic = GetLowTic();

        if (lowtic < gametic / ticdup)
            I_Error("TryRunTics: lowtic < gametic");

        if (!PlayersInGame() || lowtic < gametic / ticdup + counts)
        {
            // A stalled network game gives the menus and the screen a
            // chance to run, and the screen says whom it waits for.
            if (I_GetTime() / ticdup - entertic > 4)
            {
                NoteStall(PlayersInGame());
                return;
            }
            I_Sleep(1);
        }
    }
    NoteStall(false);

    while (counts--)
    {
        if (!PlayersInGame())
            return;

        NoteClosedClient();

        ticdata_t *set = &ticdata[(gametic / ticdup) % BACKUPTICS];

        if (!net_client_connected)
            SinglePlayerClear(set);

        for (int i = 0; i < ticdup; ++i)
        {
            if (gametic / ticdup >= lowtic)
                I_Error("gametic>lowtic");

            memcpy(local_playeringame, set->ingame, sizeof(local_playeringame));
            loop_interface->RunTic(set->cmds, set->ingame);
            ++gametic;
            ReportFirstTic();

            TicdupSquash(set);
        }

        if (!pending_notice.empty())
        {
            hooks.ShowNotice(pending_notice.c_str());
            pending_notice.clear();
        }

        if (!singletics)
            NetUpdate();
    }
}

// The number after a switch, or fallback when the switch is absent.
// Text that is no whole number is refused; values beyond int clamp, so
// the settings check below refuses them instead of running with garbage.
static int SwitchNumber(const char *name, int fallback)
{
    const int p = M_CheckParmWithArgs(name, 1);
    if (p == 0)
        return fallback;

    const char *text = myargv[p + 1];
    char *end = nullptr;
    errno = 0;
    const long value = strtol(text, &end, 10);
    if (end == text || *end != '\0')
        I_Error("%s %s: not a whole number", name, text);
    if (value > INT_MAX || (errno == ERANGE && value > 0))
        return INT_MAX;
    if (value < INT_MIN || (errno == ERANGE && value < 0))
        return INT_MIN;
    return static_cast<int>(value);
}

// The text after a switch, null when the switch is absent. A switch that
// ends the command line is refused: it would otherwise be ignored.
static const char *SwitchText(const char *name)
{
    const int p = M_CheckParm(name);
    if (p == 0)
        return nullptr;
    if (p + 1 >= myargc)
        I_Error("%s: no value follows it", name);
    return myargv[p + 1];
}

void D_CheckNetSwitches(bool networked)
{
    if (const char *text = SwitchText("-nodes"))
    {
        char *end = nullptr;
        const long value = strtol(text, &end, 10);
        if (end == text || *end != '\0' || value < 1 || value > MAXNETNODES)
            I_Error("-nodes %s: the players to wait for are a number from 1 to %d", text, MAXNETNODES);
    }
    int port;
    if (const char *text = SwitchText("-port"); text != nullptr && !NET_ParsePort(text, &port))
        I_Error("-port %s: a port is a number from 1 to 65535", text);
    SwitchText("-connect");

    const char *dup_text = SwitchText("-dup");
    const char *extratics_text = SwitchText("-extratics");
    const int ticdup = SwitchNumber("-dup", 1);
    const int extratics = SwitchNumber("-extratics", 1);
    // Alone, the game's own start refuses them with the same bounds.
    if (!networked)
        return;
    if (ticdup < 1 || ticdup > MAX_TICDUP)
        I_Error("-dup %s: the tic duplication is a number from 1 to %d", dup_text, MAX_TICDUP);
    const char *problem = NET_ExtraticsProblem(extratics);
    if (problem != nullptr)
        I_Error("-extratics %s: %s", extratics_text, problem);
}

void D_ReadLoopSettings(net_gamesettings_t *settings)
{
    settings->ticdup = SwitchNumber("-dup", 1);
    settings->extratics = SwitchNumber("-extratics", 1);
    settings->new_sync = !M_ParmExists("-oldsync");
    settings->lowres_turn =
        M_ParmExists("-shorttics") || (M_ParmExists("-record") && !M_ParmExists("-longtics"));
}

// The settings index the command slots and size the loop's work per
// command; refuse any that would not fit before they are used.
static void CheckSettings(const net_gamesettings_t *settings)
{
    if (settings->ticdup < 1 || settings->ticdup > MAX_TICDUP)
        I_Error("D_StartNetGame: invalid ticdup value (%d)", settings->ticdup);
    // The extra tics have the network's bound and reason with or without
    // a network, though alone they do nothing.
    const char *extratics = NET_ExtraticsProblem(settings->extratics);
    if (extratics != nullptr)
        I_Error("D_StartNetGame: invalid extratics value (%d): %s", settings->extratics, extratics);
    if (settings->consoleplayer < 0 || settings->consoleplayer >= NET_MAXPLAYERS)
        I_Error("D_StartNetGame: invalid consoleplayer value (%d)", settings->consoleplayer);
}

// How long this process waits for its server to let its player go after
// the words of an ending game or start: a process that runs the server
// takes it down when it ends, so it waits until the server has let every
// other told player go (it lets this player go last).
static int HeldWait(int remote_wait)
{
    constexpr int HOST_WAIT = NET_TOLD_GRACE + 3000;
    return server_initialized && remote_wait < HOST_WAIT ? HOST_WAIT : remote_wait;
}

// The controller's settings that the server will refuse still go to it:
// the server then tells every player why the start ends, instead of the
// others only losing their connection when this engine leaves. Waits,
// polling, until the server has ended the start (which closes this
// client), it has started a game after all, or a few seconds have passed.
static void WaitForRefusal(const net_gamesettings_t *settings)
{
    NET_CL_StartGame(settings);
    net_gamesettings_t started;
    const uint32_t start = static_cast<uint32_t>(I_GetTimeMS());
    while (net_client_connected && !NET_CL_GetSettings(&started) &&
           static_cast<uint32_t>(I_GetTimeMS()) - start < static_cast<uint32_t>(HeldWait(REFUSAL_WAIT_MS)))
    {
        NET_CL_Run();
        NET_SV_Run();
        I_Sleep(10);
    }
}

// A player whose own data cannot start the game the server started (its
// first map is missing) tells the server, which ends the start for
// everyone with the reason, and ends with that reason itself. The server's
// message names the player; its arrival ends the wait (the client's poll
// then stops the program with it), else a few seconds do.
static void RefuseStart(const char *problem)
{
    fprintf(stderr, "D_StartNetGame: this player cannot start the game: %s.\n", problem);
    NET_CL_RefuseStart(problem);
    const uint32_t start = static_cast<uint32_t>(I_GetTimeMS());
    while (net_client_connected &&
           static_cast<uint32_t>(I_GetTimeMS()) - start < static_cast<uint32_t>(HeldWait(REFUSAL_WAIT_MS)))
    {
        NET_CL_Run();
        NET_SV_Run();
        I_Sleep(10);
    }
    I_Error("Game startup aborted: this player cannot start the game: %s.", problem);
}

static bool LeaveNetGame(const char *reason, bool cannot_go_on)
{
    if (!net_client_connected || !net_client_received_wait_data)
        return false;
    // The server decides, from the words every player still in the game
    // says at this map change, so that this player and the others act
    // alike: every player lacks the same and they go on together, or this
    // player's game ends with the server's reason (it leaves alone, or the
    // game ends for everyone). The game waits meanwhile: no other player
    // gets this player's commands. Told, this player waits on until the
    // server closes the connection, once everyone concerned has the words
    // (the client's poll then ends this program with them): a host
    // leaving earlier would take them with it.
    NET_CL_SendLeaveReason(reason, cannot_go_on);
    const uint32_t start = static_cast<uint32_t>(I_GetTimeMS());
    uint32_t told_at = 0;
    bool told = false;
    while (net_client_connected && !NET_CL_MayGoOn())
    {
        const uint32_t now = static_cast<uint32_t>(I_GetTimeMS());
        if (!told && NET_CL_GameEndReason() != nullptr)
        {
            told = true;
            told_at = now;
        }
        const uint32_t bound = static_cast<uint32_t>(told ? HeldWait(NET_TOLD_GRACE) : NET_VERDICT_WAIT);
        const uint32_t waited = now - (told ? told_at : start);
        if (waited >= bound)
            break;
        const int left = static_cast<int>(bound - waited);
        if (!told)
            WaitPass(WaitText("Waiting for the server's answer", left));
        else if (server_initialized)
            WaitPass(WaitText("Waiting for the other players to have the words", left));
        else
            WaitPass(WaitText("Waiting for the server's goodbye", left));
    }
    SetWaitLine("");
    if (NET_CL_GameEndReason() != nullptr)
        NET_CL_EndWithVerdict();
    // Going on alike, or alone once the server has gone (the client has
    // said that it is disconnected). Data that cannot go on does not stay
    // in the game whatever it is told.
    if (!net_client_connected || (NET_CL_MayGoOn() && !cannot_go_on))
        return false;
    I_Error("%s", reason);
}

bool D_LeaveNetGame(const char *reason)
{
    return LeaveNetGame(reason, false);
}

bool D_GiveUpNetGame(const char *reason)
{
    return LeaveNetGame(reason, true);
}

void D_StartNetGame(net_gamesettings_t *settings)
{
    offsetms = 0;
    recvtic = 0;

    if (net_client_connected)
    {
        // The server refuses settings it cannot start; the controller, whose
        // settings count, says why at once instead of waiting for nothing.
        if (net_client_wait_data.is_controller)
        {
            const char *refusal = NET_SV_CheckSettings(gamemode, gamemission, settings);
            if (refusal != nullptr)
            {
                WaitForRefusal(settings);
                I_Error("D_StartNetGame: the server would refuse these game settings: %s.",
                        refusal);
            }
        }

        NET_CL_StartGame(settings);

        while (!NET_CL_GetSettings(settings))
        {
            // Other players may hold the start for a long while: a quit
            // signal leaves at once, and the exit routines tell the server.
            if (I_QuitSignalled())
                I_Quit();
            NET_CL_Run();
            NET_SV_Run();

            if (!net_client_connected)
                I_Error("%s", NET_CL_LostConnectionReason());

            I_Sleep(100);
        }

        // Every player checks the started game against its own data
        // before its first command, so no peer starts a game another
        // cannot load.
        if (!drone && net_launch_check != nullptr)
        {
            const char *problem = net_launch_check(settings, settings->num_players);
            if (problem != nullptr)
                RefuseStart(problem);
        }
    }

    if (drone)
        settings->consoleplayer = 0;

    CheckSettings(settings);

    localplayer = settings->consoleplayer;
    for (int i = 0; i < NET_MAXPLAYERS; ++i)
        local_playeringame[i] = i < settings->num_players;

    ticdup = settings->ticdup;
    new_sync = settings->new_sync;

    I_SetTimeScale(net_client_connected ? 100 : game_speed);
}

void D_QuitNetGame()
{
    if (server_initialized)
        NET_SV_Shutdown();
    if (net_client_connected)
        NET_CL_Disconnect();
}
