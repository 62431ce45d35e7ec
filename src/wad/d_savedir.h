// The save folder both engines choose at start-up: the folder given with
// "-savedir" (made when missing), else "savegames/<game>/" under the
// configuration folder when that is not the program's own folder, else the
// current folder; with organize set, a subfolder named after the data file
// the maps come from (none in the game's folder for the main file's maps).
// Depends on: the command line, the configuration folder and variables,
// the program folder, the lump directory (the maps' file name).
#pragma once

#include <string>

// Returns the chosen folder, allocated, ending in '/' (or "" for the
// current folder). Unless "-savedir" or "-cdrom" was given, the folder
// before the organizing subfolder is recorded in *config_path (the
// configuration variable that shows it; the recorded value never chooses
// it). Folders that cannot be made are not reported here: saving reports
// them. *other receives the folder the other setting of organize would
// choose (not made), or "" when both settings choose the same folder.
char *D_ChooseSaveFolder(const char *game_name, char **config_path, int organize, std::string *other);

// The file of a save named name: in folder when it is there, else in other
// when it is there (saves made before the organize option was turned on
// or off), else in folder, where a new save goes. other "" looks in folder
// only.
std::string D_FindSaveFile(const std::string &folder, const std::string &other, const std::string &name);

// The line a save page shows under a slot whose save it found in other,
// the folder of the other organize setting, so that the player knows
// which save the slot holds (an older one shows where a save of the
// folder in use was deleted): "SAVED IN THE SHARED FOLDER" when organize
// is set, else "SAVED IN THE FOLDER OF " and the folder's WAD name, in
// capitals, cut to fit a line.
std::string D_OtherFolderNote(const std::string &other, int organize);
