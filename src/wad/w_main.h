// WAD command line and autoload folders: the file options of the command
// line and the start-up steps that add WAD files and patches from them and
// from the per-user autoload folders. Later files override earlier lumps by
// name and later patches override earlier values, so the game's start-up
// calls these in the order of the declarations below, with
// W_ParseCommandLine between W_LoadDehFiles and W_AutoLoadAddOnWADs, and the
// lump hash built before W_LoadAddOnDehackedLumps.
#pragma once

// Configuration "autoload_wad": 0 loads neither "extras.wad" nor any autoload
// folder; any other value loads both game-wide folders (patches and WADs);
// 2 also merges the WADs of one folder per add-on named on the command line.
extern int autoload_wad;
// Configuration "autoload_deh": 2 loads the patches of those per-add-on
// folders.
extern int autoload_deh;
// True when the command line added files (the result of W_ParseCommandLine).
extern bool modifiedgame;

// Loads the files of "-merge", "-nwtmerge", "-af", "-as", "-aa" and "-file",
// in that order. True when any option had a file argument, and whenever
// anything at all follows "-file".
bool W_ParseCommandLine();

// Merges every "*.wad" and "*.lmp" file of folder, sorted by name ignoring
// case.
void W_AutoLoadWADs(const char *folder);

// Unless "-noautoload" or autoload_wad 0: "extras.wad" when it exists (an
// absent one is not mentioned), then the patches and WADs of "zarn-all" (the
// Zarn missions, not the Opalix data nor the sample) and of the folder named
// after the IWAD (D_GameFolderName). Needs gamemission and gamevariant.
void W_AutoLoadGameFolders();

// Loads every patch file named after "-deh".
void W_LoadDehFiles();

// With autoload_wad 2 and no "-noautoload": merges the WADs of the folder
// named after each file argument of "-file", then of "-merge".
void W_AutoLoadAddOnWADs();

// Unless "-nodehlump" or "-nodeh": parses every lump named exactly
// "DEHACKED" after the IWAD's own lumps, errors tolerated. Returns how many.
int W_LoadAddOnDehackedLumps();

// With autoload_deh 2 and no "-noautoload": loads the patches of the same
// per-add-on folders as W_AutoLoadAddOnWADs.
void W_AutoLoadAddOnPatches();
