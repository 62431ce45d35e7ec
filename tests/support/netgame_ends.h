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
    int exit_tic;           // the tic at which every peer leaves MAP01
    const char *exit_test;  // the gtest filter of the program's exit-routine child
};

// A listen host and a lacker (its data without MAP02, through the relay)
// leave MAP01 together. The server's verdict to the lacker, or its own
// word to the server, is lost with everything else between them for
// 3.5 s: the lacker still ends with the reason as its fatal error, and the
// host is told who left and why and plays MAP02.
void ExpectALostVerdictOrWordStillEndsTheLacker(const netgame_ends_engine_t &e);
// A listen host that records a demo lacks MAP02, and the joiner holds it:
// the game ends for both, and the joiner's link loses everything from its
// verdict on for 9.5 s. The host waits until its server has told the
// joiner, then ends once, with the reason and its demo written; the
// joiner ends with the same reason, alone, and never plays MAP02 alone.
void ExpectAHostEndingTheGameWaitsForItsJoinerAndKeepsItsDemo(const netgame_ends_engine_t &e);
// Two players of a dedicated server, each through a relay of its own, on
// different data that both lack MAP02, leave MAP01 together. Whichever of
// their words reaches the server first, the other held back from 0.8 s to
// several seconds, the outcome is one: the joiner, whose data differs from
// the controller's, leaves with the reason, and the controller goes on
// alone; the game ends for nobody.
void ExpectTwoLackersOnOtherDataEndAlikeInEitherOrder(const netgame_ends_engine_t &e);
// A listen host and a joiner whose add-on damages MAP02 (a sidedef names a
// sector that is not there) leave MAP01 together: the game ends for both
// with one reason naming the controller and the refusal, each says the
// refusal once, with its own path, and nobody plays on alone. The same
// when only the host's copy is damaged and the joiner's, equal in every
// lump size, loads: the joiner is told the reason, which names the add-on
// by its base name only, never the host's folders.
void ExpectARefusedLevelEndsTheGameForEveryPeer(const netgame_ends_engine_t &e);
// A watcher is left alone when the last player of a dedicated server's
// game quits, and when the listen host does: it ends with a fatal error
// that says why, not only that it was disconnected.
void ExpectAWatcherLeftAloneToldWhy(const netgame_ends_engine_t &e);
// A watcher in a dedicated server's waiting room stays when the only
// player there quits, keeps waiting, and watches the game of the next
// player, who launches it.
void ExpectAWatcherLeftInTheWaitingRoomKeepsWaiting(const netgame_ends_engine_t &e);

// A joiner's link to a listen host fails for a second more than the
// link-loss time, some seconds into the game: the host's way only, the
// joiner's way only, or both. Neither player's game stands longer than
// the link-loss time (and a little): the end that hears nothing gives the
// link up and says so, or the server gives up a player on which the game
// stands; the host plays on without the joiner, which plays on alone.
void ExpectALinkLostAnyWayHoldsNobodyLongerThanTheLinkLoss(const netgame_ends_engine_t &e);
// The same with a dedicated server and three players: two lose the
// server's way at once, or one loses it and another quits while the game
// stands on it. The player left stands no longer than the link-loss time.
void ExpectPlayersCutOffTogetherOrLeavingMeanwhileHoldNobodyLonger(const netgame_ends_engine_t &e);

// An error inside an exit routine, while a fatal error ends the program or
// while it quits, skips no routine after it: the demo being recorded is
// written, the settings are saved, the screen is given back, and the
// error's box is shown. The child side is RunExitRoutinesChild.
void ExpectAnErrorInAnExitRoutineSkipsNoRoutineAfterIt(const netgame_ends_engine_t &e);
// The child of the test above: records a game and, a moment into it,
// registers an exit routine that ends in a fatal error, then ends with a
// fatal error of its own (or quits, as the parent says), with the box.
[[noreturn]] void RunExitRoutinesChild();

// A player whose data lacks MAP02 waits at the map change for the word of
// the others, whose link to the server is lost from the server's question
// on (a dedicated server and a listen host; the uplink or the downlink;
// one or two players at once): it says whom it waits for, and each player
// awaited learns within the link-loss time that the server does not hear
// it (or that it hears nothing), takes its link for lost and plays on
// alone; the waiting player goes on without them, or, while the server
// still hears the silent one, ends at its wait's bound with its reason.
void ExpectAWaitForAWordSaysWhomAndEndsInTime(const netgame_ends_engine_t &e);
// The same wait in a real window (Xvfb from first_display, openbox): the
// screen goes on drawing (the line's count changes, the rest stands),
// Escape opens the menu and the quit key with "y" quits at once.
void ExpectTheScreenLivesWhileAWordIsAwaited(const netgame_ends_engine_t &e, int first_display, int last_display);
// A listen host quits: its joiner is told so on the screen, with the words
// the server sends and that it plays on alone, and plays on. The joiner's
// peer prints its message line as "message: TEXT" when it changes
// (MARL_NET_SHOW_MESSAGES).
void ExpectAJoinerToldOnScreenThatTheHostQuit(const netgame_ends_engine_t &e);
