// The game server: the hub of a network game. It admits up to 16 clients
// (the game's player limit of them players, the rest watching drones),
// keeps them informed in the waiting room, lets the controller (the oldest
// player) launch the game and fix its settings, starts the game when every
// client is ready, then merges every player's tic commands and sends each
// client the others' commands, with repeats, resends and stall breaking.
// It registers with a master server unless private, and runs alone as the
// dedicated server. It never judges the commands it relays, and no
// client's message ends the program.
// Depends on: packets, contexts and addresses, reliable connections, the
// protocol records, the game tables (valid modes, versions and maps), the
// UDP transport, the timer, the command line.
#pragma once

#include "net_defs.h"

// True while a server runs in this process.
extern bool server_initialized;
// The master server's answers to the registration (for the waiting dialog).
extern bool registered_with_master;
extern bool got_master_response;

// Sets up a server: 16 free slots, waiting for launch, no game chosen.
void NET_SV_Init();
// Starts a transport as server and adds it to the server's context.
void NET_SV_AddModule(net_module_t *module);
// Polls the server once; nothing unless it runs.
void NET_SV_Run();
// Registers with the master server, unless "-privateserver".
void NET_SV_RegisterWithMaster();
// The dedicated server's loop: the log, a server on the UDP transport,
// the registration, then polls every millisecond. Never returns.
[[noreturn]] void NET_SV_RunDedicated();
// Tells the other players that the host (or the server) quits, disconnects
// every client, waits up to 5 seconds for them to leave, and stops the
// server.
void NET_SV_Shutdown();
// True while NET_SV_Shutdown runs: this process's own client then loses
// its server because it leaves, which is no error.
bool NET_SV_ShuttingDown();

// Set by every engine that plays: why its game data cannot start these
// settings for num_players players (the first map is missing or holds
// too few starts, say), or null when it can. A server in such a process
// refuses the controller's settings with this reason like invalid ones;
// every client asks it of the settings the server starts, and one that
// cannot start refuses the start (NET_CL_RefuseStart), which the server
// then ends for everyone. A dedicated server has no game data and does not
// ask it.
extern const char *(*net_launch_check)(const net_gamesettings_t *settings, int num_players);

// True when a message of the server says that the start is aborted: the
// player who gets it ends its start with it, whatever has arrived since.
bool NET_StartAbortedText(const char *text);
// Whether a server's message says that it goes (its host quit, or it shut
// down) to a player whose game has begun, which then plays on alone.
bool NET_ServerGoneText(const char *text);

// Why a game cannot repeat this many earlier commands in every packet, or
// null when it can (0 to 64): the one bound of "-extratics", with or
// without a network.
const char *NET_ExtraticsProblem(int extratics);

// Why the settings cannot start a game of the given mode and mission, or
// null when they can. The controller's client asks this before sending.
const char *NET_SV_CheckSettings(int gamemode, int gamemission,
                                 const net_gamesettings_t *settings);
