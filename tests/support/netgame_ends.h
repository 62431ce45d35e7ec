// How a network game ends for a player when a message is lost or late, or
// when the others leave, for either engine's tests: real engine processes
// over UDP on 127.0.0.1, the players joining through a relay of the
// test's own (udp_relay.h) that drops or holds back their traffic at the
// moment chosen.
//
// Each engine's peer test (its netgame_engine_t's peer_test) runs one peer
// that leaves MAP01 for MAP02 at the tic in MARL_NET_EXIT_AT, as when a
// player crosses an exit line, taken as "MARL_NET_PLAYER_NAME"; it prints
// "in the level" once in the level and "left on map N" just before it
// leaves at its quit tic.
// Depends on: the network peers, the relay, the WAD writer.
#pragma once

#include "netgame_peers.h"

struct netgame_ends_engine_t
{
    netgame_engine_t engine;
    int exit_tic;  // the tic at which every peer leaves MAP01
};

// A listen host and a lacker (its data without MAP02, through the relay)
// leave MAP01 together. The server's verdict to the lacker, or its own
// word to the server, is lost with everything else between them for
// 3.5 s: the lacker still ends with the reason as its fatal error, and the
// host is told who left and why and plays MAP02.
void ExpectALostVerdictOrWordStillEndsTheLacker(const netgame_ends_engine_t &e);
// Two players of a dedicated server, each through a relay of its own, on
// different data that both lack MAP02, leave MAP01 together. Whichever of
// their words reaches the server first (the other held back 800 ms), the
// outcome is one: the joiner, whose data differs from the controller's,
// leaves with the reason, and the controller goes on alone; the game
// ends for nobody.
void ExpectTwoLackersOnOtherDataEndAlikeInEitherOrder(const netgame_ends_engine_t &e);
// A watcher is left alone when the last player of a dedicated server's
// game quits, and when the listen host does: it ends with a fatal error
// that says why, not only that it was disconnected.
void ExpectAWatcherLeftAloneToldWhy(const netgame_ends_engine_t &e);
