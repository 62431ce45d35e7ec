// Mirel network-game set-up: whether this run is a network game, the
// connection to its server (or hosting one), and the class this player
// plays (the player name a server is told lives with the network client,
// net_client.h).
// Depends on: the network client, the tic loop's network exit routine,
// the command line.
#pragma once

#include <cstdint>

#include "p_game.h"

extern int32_t solonet;  // "-solo-net": one player under network rules
// netgame and player_class, which the simulation reads: p_game.h, included
// above.

// Decides whether this is a network game and, for one, connects and waits
// for the launch (start-up; fatal when the connection fails).
void D_ConnectNetGame();
