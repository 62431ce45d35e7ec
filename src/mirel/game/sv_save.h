// Mirel hub save game files: stand-ins until they are built (nothing is
// written or read).
// Depends on: nothing yet.
#pragma once

// Saves the game in progress into slot with its description.
void SV_SaveGame(int slot, const char *description);
// Loads slot (forced: even when made with other data).
void SV_LoadGame(int slot, bool forced);
