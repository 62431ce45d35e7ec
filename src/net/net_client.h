// The network game client. Every engine that plays a network game is one,
// the engine that runs the server too: it connects to a server, waits in
// the waiting room until the controller launches the game, sends its
// settings, then sends its own tic commands and hands the merged commands
// of all players to the tic loop as complete tics. It measures its latency
// to keep every player's clock in step, asks for lost tics again,
// acknowledges what has arrived and leaves in an orderly way at exit.
// Depends on: packets, contexts and addresses, reliable connections, the
// protocol records, the tic loop (ticdata, recvtic, offsetms), the server
// (polled while this process runs one), the transports, the timer.
#pragma once

#include <string>
#include <vector>

#include "d_ticcmd.h"
#include "net_defs.h"

// True from the start of a connection attempt until the client closes.
extern bool net_client_connected;
// This node only watches: it has no player and builds no commands.
extern bool drone;
// The last valid waiting-room data, and whether any has arrived since the
// connection was made.
extern net_waitdata_t net_client_wait_data;
extern bool net_client_received_wait_data;
// Connected and waiting for the launch: the waiting dialog runs while set.
extern bool net_waiting_for_launch;
// Why the last connection attempt failed (null after a success).
extern char *net_client_reject_reason;
// What this client told the server about its data.
extern sha1_digest_t net_local_wad_sha1sum;
extern sha1_digest_t net_local_deh_sha1sum;
extern int32_t net_local_is_opalix;
// The files behind this client's digests, as far as it knows them (the
// server sends only its digests): the WAD files in directory order and
// the patch files; the waiting screen names them when a digest differs.
extern std::vector<std::string> net_local_wad_files;
extern std::vector<std::string> net_local_deh_files;
// The player name sent in the connection request (configuration
// "player_name"; the start-up invents one when it is empty).
extern char *net_player_name;

// The network part of an engine's network-game start-up: starts a server
// ("-server", "-privateserver") and joins it through the loopback, or
// finds one ("-autojoin") or resolves one ("-connect"); connects (fatal on
// failure) and waits in the waiting room until the launch. False when the
// command line asks for no network game. "-drone" sets the drone flag of
// the connect data. The game core registers D_QuitNetGame itself.
bool D_InitNetGame(net_connect_data_t *connect_data);
// True when the command line names one of the switches above, that is when
// D_InitNetGame will connect somewhere (or fail trying). Lets an engine
// skip the digests of its connect data in a game without a server.
bool D_NetGameRequested();

// Connects to addr: a connection request every second until the server
// answers, gives up after 5 seconds. False with net_client_reject_reason
// set when it fails.
bool NET_CL_Connect(net_addr_t *addr, const net_connect_data_t *data);
// Polls the connection once; nothing unless connected.
void NET_CL_Run();
// Sends the settings to the server as the request to start the game,
// starting the command differences from an all-zero command.
void NET_CL_StartGame(const net_gamesettings_t *settings);
// Tells the server that this player's data cannot start the game it has
// started, and why; the server then ends the start for everyone.
void NET_CL_RefuseStart(const char *reason);
// Tells the server what this player's data makes of the map change the
// game makes at this tic: it lacks what the game needs next (the next
// map), and why; cannot_go_on when it cannot go on with the game at all
// (the game would stand at the title), else it can go on without it when
// every player lacks it alike. The reason goes out with its file paths cut
// to base names. The server decides once every player still connected
// has said its word and answers: go on (NET_CL_MayGoOn), or the reason
// this player's game ends (NET_CL_GameEndReason), whether it leaves alone
// or the game ends for everyone.
void NET_CL_SendLeaveReason(const char *reason, bool cannot_go_on);
// True once the server has answered the last NET_CL_SendLeaveReason with
// nothing against going on: every player lacks the same alike.
bool NET_CL_MayGoOn();
// The reason the server gave for ending this player's game, or null.
const char *NET_CL_GameEndReason();
// Ends the program with that reason as its fatal error. Where it quotes
// this player's own reason, the reason reads as this engine knows it
// (with its paths); otherwise this player's reason is printed first.
[[noreturn]] void NET_CL_EndWithVerdict();
// What a fatal error says when the connection is lost during the start:
// the server's last message since the launch (why it ended the start), or
// "Lost connection to server".
const char *NET_CL_LostConnectionReason();
// A player the server says the game waits for: its number, its name and
// the milliseconds until the server takes its link for lost.
struct net_awaited_t
{
    int player;
    int ms_left;
    std::string name;
};
// Whom the game waits for, as the server said last, the times counted down
// since; empty when it said nobody, or nothing for a few seconds.
std::vector<net_awaited_t> NET_CL_Awaited();
// Milliseconds since anything came from the server (0 when not connected).
int NET_CL_ServerSilence();
// Once the client has closed in a game this player plays on alone: the
// server's words about its going ("The host '...' quit."), or null when it
// said none (the link was lost).
const char *NET_CL_ServerGoneText();
// Asks the server to launch the game (only the controller's request counts).
void NET_CL_LaunchGame();
// Hands the local command for tic maketic to the server.
void NET_CL_SendTiccmd(const ticcmd_t *ticcmd, int maketic);
// Copies the settings the server started the game with; false while the
// game has not started.
bool NET_CL_GetSettings(net_gamesettings_t *settings);
// Leaves the game in an orderly way and closes the client.
void NET_CL_Disconnect();

// Steps of the tic exchange, open for tests: send tics start..end of the
// send queue; ask for tics start..end again; read a game-data message and
// a waiting-room message (the type already read).
void NET_CL_SendTics(int start, int end);
void NET_CL_SendResendRequest(int start, int end);
void NET_CL_ParseGameData(net_packet_t *packet);
void NET_CL_ParseWaitingData(net_packet_t *packet);
