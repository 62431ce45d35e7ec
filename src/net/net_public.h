// What of this engine's own texts may go to other players: a reason that
// names a file names it by its base name, so that the folders of a player
// (and the user name they carry) stay on that player's machine.
// Depends on: the list of loaded files.
#pragma once

#include <string>

// The text with every file path in it cut to the file's base name: first
// the paths of the files this engine loaded (which may hold spaces), then
// every word that holds a '/' keeps only what follows the last one (marks
// before the path, such as an opening quote, are kept).
std::string NET_PublicText(const char *text);
