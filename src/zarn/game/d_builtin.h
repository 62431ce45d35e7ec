// Patches built into the program: the table changes that make the game
// tables behave like an emulated executable (version 1.2, the French
// edition of the second game, the Frux conversion). They are ordinary
// patch texts, parsed at start-up when the identification asks for them.
#pragma once

#include "d_iwad.h"

extern const char zarn12_embedded[];
extern const char french_embedded[];
extern const char frux_embedded[];

// The three patches by name ("zarn12.deh", "french.deh", "frux.deh"),
// ended by a row with a null name; handed to the identification.
extern const d_builtin_patch_t zarn_builtin_patches[];
