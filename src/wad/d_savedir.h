// The save folder both engines choose at start-up: the folder given with
// "-savedir" (made when missing), else "savegames/<game>/" under the
// configuration folder when that is not the program's own folder, else the
// current folder; with organize set, a subfolder named after the data file
// the maps come from (none in the game's folder for the main file's maps).
// Depends on: the command line, the configuration folder and variables,
// the program folder, the lump directory (the maps' file name).
#pragma once

// Returns the chosen folder, allocated, ending in '/' (or "" for the
// current folder). Unless "-savedir" or "-cdrom" was given, the folder
// before the organizing subfolder is recorded in *config_path (the
// configuration variable that shows it; the recorded value never chooses
// it). Folders that cannot be made are not reported here: saving reports
// them.
char *D_ChooseSaveFolder(const char *game_name, char **config_path, int organize);
