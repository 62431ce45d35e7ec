// The network game client: connects to a server, sends the local tic
// commands and hands the merged commands of all players to the tic loop.
// Only the entry points and flags the tic loop and the network start use
// exist yet; without a connection they do nothing.
#pragma once

#include "d_ticcmd.h"
#include "net_defs.h"

// True while a connection to a server is open.
extern bool net_client_connected;
// This node only watches: it has no player and builds no commands.
extern bool drone;

// Polls the connection once; nothing unless connected.
void NET_CL_Run();
// Sends the settings to the server as the request to start the game,
// starting the command differences from an all-zero command.
void NET_CL_StartGame(const net_gamesettings_t *settings);
// Hands the local command for tic maketic to the server.
void NET_CL_SendTiccmd(const ticcmd_t *ticcmd, int maketic);
// Copies the settings the server started the game with; false while the
// game has not started.
bool NET_CL_GetSettings(net_gamesettings_t *settings);
// Leaves the game in an orderly way and closes the client.
void NET_CL_Disconnect();
