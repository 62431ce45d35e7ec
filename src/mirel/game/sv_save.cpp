// Mirel hub save game files: stand-ins until they are built.
// Depends on: nothing yet.

#include "sv_save.h"

void SV_SaveGame(int, const char *)
{
}

void SV_LoadGame(int, bool)
{
}
