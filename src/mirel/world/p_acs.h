// Scripts of a map (the BEHAVIOR lump). Stand-in until the script
// interpreter is built: the lump is only checked to exist.
// Depends on: the lump directory.
#pragma once

#include <cstdint>

// Loads the map's script lump (level set-up).
void P_LoadACScripts(int32_t lump);
