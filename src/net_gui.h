// The wait between connecting and the launch of the game. This plain form
// has no window: it keeps the connection polled, prints the data
// mismatch warnings and, on the controlling client, launches the game
// once "-nodes" players and watchers are present (at once without
// "-nodes"). The text-mode dialog takes its place.
// Depends on: the client, the server, the timer, the command line.
#pragma once

// Returns when the server has launched the game; fatal "Lost connection
// to server" when the connection drops.
void NET_WaitForLaunch();
