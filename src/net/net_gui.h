// The waiting-for-launch dialog: a text-mode window that shows, while a
// connected client waits for the game to be launched, the players that
// have joined with their addresses, how many observers are connected,
// whether this engine's data match the server's and (on the engine that
// runs the server) whether the master server took the registration. The
// controlling player starts the game from it ("Start game" on the space
// key); with "-nodes N" the controller starts it once N players and
// observers are in.
// Depends on: the text-mode library, the client (waiting data, launch,
// polling), the server (polling, master registration), the command line,
// the exit and fatal-error paths.
#pragma once

// Runs the dialog until the server launches the game; fatal "Lost
// connection to server" when the connection drops, and "Cancel" (Esc)
// quits the program. The text screen is shut down before it returns.
void NET_WaitForLaunch();

// The steps of one pass, open for tests: opening the text screen and the
// main window; bringing the windows up to date with the waiting data
// (contents, the start action, the automatic launch, the data check and
// the master-server status); closing everything.
void NET_WaitDialogOpen();
void NET_WaitDialogUpdate();
void NET_WaitDialogClose();

// The window shown while this player's connection request to the server
// at address waits for an answer (none when the text screen cannot open):
// Esc or the window's close button asks to give up. Cancelled pumps its
// events (and redraws it now and then) and says whether the player asked;
// Close takes it down, keeping the text screen for the waiting dialog
// when keep_screen is set (NET_WaitDialogOpen takes the screen over by
// itself).
void NET_ConnectDialogOpen(const char *address);
bool NET_ConnectDialogCancelled();
void NET_ConnectDialogClose(bool keep_screen);
