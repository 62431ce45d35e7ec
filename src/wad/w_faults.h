// Faults a loader finds in the records of lumps (a line with an unknown
// special, a thing of an unknown type, a texture too large to draw, a
// patch name no file holds), told in one line per lump rather than one
// per record: the lump and its file, each kind of fault with its first
// instance and how many more there are. A lump's line is given once while
// the files are loaded, so a map read again at each visit (the title loop
// comes round) is not told again. Both engines' level and texture loaders
// use it.
// Depends on: the lump directory (w_wad).
#pragma once

#include <string>

#include "w_wad.h"

// Notes one instance of a fault of lump. kind says what is wrong and what
// the game does instead, for all instances ("textures too large to draw,
// drawn as missing"; the same text is the same kind); instance names the
// first one met ("HUGE, 32767 x 32767").
void W_NoteFault(lumpindex_t lump, const std::string &kind, const std::string &instance);

// Prints, on the error stream, the line of each lump with faults noted
// since the last report or forget, in the order first noted: "who: lump
// NAME of FILE (where): kind (instance, and N more); kind (...)." (where,
// such as the map, only when given); a lump already told is passed over.
// Then forgets them.
void W_ReportFaults(const char *who, const char *where = nullptr);

// One fault met after the load (while the game runs), told at once in the
// form of a report, unless the lump has been told of already.
void W_WarnFault(const char *who, lumpindex_t lump, const char *where, const std::string &kind,
                 const std::string &instance);

// A name of at most max characters from a record, for an instance: bytes
// that are not printable show as \xNN.
std::string W_FaultName(const char *name, size_t max = 8);

// Forgets what was noted (a load given up by a fatal error leaves nothing
// for the next one).
void W_ForgetFaults();
