// What of this engine's own texts may go to other players: a reason that
// names a file names it by its base name, so that the folders of a player
// (and the user name they carry) stay on that player's machine.
// Depends on: the list of loaded files.
#pragma once

#include <string>

// The text with every file path in it cut to the file's base name: the
// paths of the files this engine loaded (which may hold spaces), every
// absolute or home path (with the spaces of what it names on this
// machine), and every other word that begins with "./" or "../", or holds
// a '/' and names a file with an extension or a folder that is there. The
// marks around a path, such as quotes and brackets, stay; words that are
// no paths ("and/or", "1/2") stay as written.
std::string NET_PublicText(const char *text);
// The same for a text that a peer wrote on its machine, before it goes on
// to the others: paths are known by their form alone, and nothing of this
// machine's folders is looked at (the peer would learn what is here from
// what becomes of its words).
std::string NET_PublicPeerText(const char *text);
