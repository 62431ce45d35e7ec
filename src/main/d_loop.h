// The tic loop: builds the local player's tic commands as real time passes,
// hands them to the network client, waits until every player's command for
// a tic is there and runs complete tics through the callbacks the game
// registers. Single play runs the same machinery with one player and no
// network. The game's main loop calls TryRunTics once per frame.
#pragma once

#include <cstdint>

#include "d_ticcmd.h"
#include "net_defs.h"

// The commands of one built tic, indexed by player number.
struct ticdata_t
{
    ticcmd_t cmds[NET_MAXPLAYERS];
    int32_t ingame[NET_MAXPLAYERS];
};

static_assert(sizeof(ticdata_t) == NET_MAXPLAYERS * (24 + 4));

// The game's side of the loop, in this order.
struct loop_interface_t
{
    // Dispatches the queued input events.
    void (*ProcessEvents)();
    // Fills cmd (cleared to zero by the caller) for local tic maketic.
    void (*BuildTiccmd)(ticcmd_t *cmd, int maketic);
    // Runs one game tic for all players: 8 commands and 8 in-game flags.
    void (*RunTic)(ticcmd_t *cmds, int32_t *ingame);
    // Runs one tic of the menus.
    void (*RunMenu)();
};

// What the loop needs of the window and of the game beyond the interface
// above. A member left null does nothing or answers 0, so the loop runs
// headless until the game registers these.
struct loop_hooks_t
{
    // Reads pending window events into the event queue; only once video is up.
    void (*PumpEvents)();
    // Non-zero while the window can be seen.
    int (*ScreenVisible)();
    // Non-zero when the level clock has advanced since the last drawn frame.
    int (*LevelClockAdvanced)();
    // While a network game waits inside a tic (for the server's answer at a
    // map change, or its goodbye): dispatches the queued events to the
    // menus alone, so Escape opens them and the quit key and the window's
    // close button quit, while nothing reaches the game itself.
    void (*WaitEvents)();
    // Draws and shows one frame of the current screen, with the menus and
    // the wait line (D_NetWaitLine).
    void (*DrawFrame)();
    // Shows the console player a message, as the game's own are shown.
    void (*ShowNotice)(const char *text);
};

// The registered game interface (never null; no-ops until registered).
extern const loop_interface_t *loop_interface;

extern ticdata_t ticdata[BACKUPTICS];

extern int32_t maketic;       // local commands built so far (next tic to build)
extern int32_t gametic;       // game tics run so far
extern int32_t ticdup;        // game tics run per built command
extern int32_t lasttime;      // time, in built tics, up to which commands were built
extern int32_t skiptics;      // built tics still to skip (old synchronisation)
extern int32_t oldentertics;  // TryRunTics's time at its previous call, in built tics
extern int32_t offsetms;      // clock adjustment from the network client, 1/65536 ms
extern int32_t recvtic;       // tics for which every player's command has arrived
extern int32_t localplayer;   // this node's player number
extern int32_t local_playeringame[NET_MAXPLAYERS];  // in-game flags of the tic being run
extern int32_t singletics;    // build and run exactly one tic per call, never wait
extern int32_t new_sync;      // latency-driven synchronisation (else the older scheme)

// Configuration: draw interpolated frames between tics; with that, draw
// extra frames only while the level clock runs.
extern int vid_uncapped_fps;
extern int menu_cap_fps;

// Game speed in percent, applied to the tic clock by the network start
// (the game-speed keys change it during play).
extern int game_speed;

// Registers the game's callbacks; null members become no-ops.
void D_RegisterLoopCallbacks(const loop_interface_t *callbacks);
// Registers the window and game hooks; null members become no-ops.
void D_RegisterLoopHooks(const loop_hooks_t *hooks);

// Makes one local command; true when one was made.
bool BuildNewTic();
// Runs the network and builds the commands that real time has made due.
// Nothing happens while singletics is set.
void NetUpdate();
// One pass of the main loop: builds due commands, waits when necessary and
// runs the tics that are ready.
void TryRunTics();
// Called once before the main loop's first pass so that no commands are
// built for the time spent starting up.
void D_StartGameLoop();

// Fills the loop's fields of the settings from the command line: "-dup",
// "-extratics", "-oldsync", and reduced turning for "-shorttics" or for
// "-record" without "-longtics". The game fills the rest.
void D_ReadLoopSettings(net_gamesettings_t *settings);
// Refuses at start-up, with or without a network game, "-nodes" outside 1
// to the clients a server admits, a "-port" that is no port, "-dup" or
// "-extratics" that are no whole numbers, and any of these (or "-connect")
// without a value; in a network game (networked), hosting or joining,
// "-dup" and "-extratics" are also held to their bounds before anything
// connects.
void D_CheckNetSwitches(bool networked);
// Starts the game: in a network game sends the settings to the server,
// waits for its start and takes its settings; then sets the loop up from
// them and applies the game speed. Invalid settings are fatal.
void D_StartNetGame(net_gamesettings_t *settings);
// Exit routine: leaves a network game in an orderly way.
void D_QuitNetGame();
// What the screen says while a network game waits for somebody (a player's
// commands or word, the server's answer or goodbye): whom it waits for and
// how long is left. Null while it does not wait.
const char *D_NetWaitLine();
// A player (or watcher) of a network game whose own data lacks what the
// game needs next (the next map is missing, and the game can go on
// without it: to its end, or staying where it is) tells the server the
// reason and waits for its decision, which it takes for everyone at once
// when every player still in the game has said what its data makes of
// this map change: when this one goes on with the controller's data
// (every player lacks the map), this returns false; otherwise this program
// ends with the server's reason as a fatal error (this one leaves alone
// and the others play on, or the game ends for everyone), which names this
// player's reason once. Without an answer in NET_VERDICT_WAIT ms it ends
// with its own reason. False when not connected to a server, or once the
// server has gone: the caller goes on as a game alone does (and says what
// it says alone).
bool D_LeaveNetGame(const char *reason);
// The same for data that cannot go on with the game at all (the next
// level is missing or refused, and the game would stand at the title):
// the network game ends for this player, alone or (when no player can go
// on) for everyone, each told why; nobody plays on alone. Returns false
// only without a network game, or once the server has gone.
bool D_GiveUpNetGame(const char *reason);
