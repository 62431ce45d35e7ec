// Save-game files: the names of the save slots' files.
// Only the file naming exists yet; writing and reading saves come with the
// save-game format.
#pragma once

// Path of a save slot's file: the save folder and "zarnsav%d.sav" with the
// slot plus 10 per save-menu page (the format may be replaced by a patch).
// The buffer belongs to this routine and is reused by the next call.
const char *P_SaveGameFile(int slot);
