// Mirel network-game set-up: whether this run is a network game, the
// connection to its server (or hosting one), and the class this player
// plays (the player name a server is told lives with the network client,
// net_client.h).
// Depends on: the network client, the tic loop's network exit routine,
// the command line.
#pragma once

#include <cstdint>

extern int32_t netgame;  // a network game (also "-solo-net")
extern int32_t solonet;  // "-solo-net": one player under network rules
// The class this player asks for: "-class N", else gp_default_class; held
// to the three player classes.
extern int32_t player_class;

// Decides whether this is a network game and, for one, connects and waits
// for the launch (start-up; fatal when the connection fails).
void D_ConnectNetGame();
