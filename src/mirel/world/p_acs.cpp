// Scripts of a map. Stand-in until the script interpreter is built.
// Depends on: the lump directory.

#include "p_acs.h"

#include "i_system.h"
#include "w_wad.h"

void P_LoadACScripts(int32_t lump)
{
    if (lump < 0 || lump >= numlumps)
    {
        I_Error("W_CacheLumpNum: %i >= numlumps", lump);
    }
}
