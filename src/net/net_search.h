// The server searches of the command line: "-search" lists the servers a
// master server knows, "-localsearch" those that answer a broadcast on the
// local network, "-query" describes one server. Each prints a listing to
// standard output; the start-up then ends the program.
// Depends on: the query layer (targets and the query loop), addresses, the
// fatal-error path, the game-mode tables.
#pragma once

#include "net_defs.h"

// The listing: a header before the first server, then one line per server
// with its ping, address, players, game and description.
void NET_QueryPrintCallback(net_addr_t *addr, net_querydata_t *data, unsigned int ping,
                            void *user_data);
// The short name the listing gives a game mode and mission.
const char *NET_GameShortName(int gamemode, int gamemission);

// Each returns the number of servers that answered; the master search
// gives -1 (after a warning) when the master server does not resolve.
int NET_MasterQuery();
int NET_LANQuery();
// Fatal when the address does not resolve or the server never answers.
int NET_QueryAddress(const char *address);
