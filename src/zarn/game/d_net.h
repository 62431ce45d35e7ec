// Zarn network game start: connecting to (or starting) a server before the
// subsystems come up, and later agreeing the game settings, registering the
// game's loop interface and copying the agreed settings into the game.
// Without a connection both steps set up an ordinary one-player game.
// What this engine tells a server about its data (net_local_wad_sha1sum
// and the rest) lives with the network client.
#pragma once

#include <cstdint>

#include "net_client.h"
#include "net_defs.h"
#include "sha1.h"
#include "tables.h"

// Extra view angle of a side screen ("-left" 90 degrees, "-right" 270).
extern angle_t viewangleoffset;
// "-solo-net": a one-player game under network rules, without a server.
extern int32_t solonet;

// Before the subsystems start: digests, the exit routine that leaves the
// network game, and the connection named by "-server", "-privateserver",
// "-autojoin" or "-connect"; sets netgame.
void D_ConnectNetGame();

// The network start of the start-up: sets autostart in a network game,
// registers the loop interface, agrees the settings (with the server when
// connected), and copies them into the game's globals with the progress
// lines. Settings that the game cannot use are fatal.
void D_CheckNetGame();

// Ends the program with a clear message when the agreed settings do not fit
// this game: console player outside 0..3, player count outside 1..4, skill
// outside 0..4.
void D_CheckGameSettings(const net_gamesettings_t *settings);
