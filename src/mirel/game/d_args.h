// The Mirel engine's game switches and save folder: HandleArgs reads the
// game switches and loads the files named on the command line, the save
// folder is chosen from "-savedir" or the configuration folder, the video
// layer asks when the mouse may be grabbed, and a closing line is printed
// at a normal exit.
// Depends on: the command line, the WAD loader and autoload folders, the
// configuration folder, the lexer's script switch, the game state read by
// the grab rule.
#pragma once

#include <cstdint>
#include <string>

#include "p_game.h"

// ---- Switches ----

// nomonsters, randomclass and testcontrols, which the simulation reads:
// p_game.h, included above.

extern int32_t respawnparm;  // "-respawn"
extern int32_t kelpic;       // "-kelpic": F1 takes a screenshot in the menus
extern int32_t artiskip;     // "-artiskip"
extern int32_t debugmode;    // "-debug": no graphical start-up screen
extern int32_t demoextend;   // absence of "-nodemoextend"
// Lump name of the demo of "-playdemo" or "-timedemo" (8 characters).
extern char demolumpname[9];
// Its lump when it came from a file, else -1.
extern int32_t demofilelump;

// ---- Save folder ----

// Folder of the save files, ending in '/' (or empty: the current folder).
extern char *SavePath;
// The folder the other setting of organize_savefiles chooses, where saves
// made before the option changed are still found; "" when it is the same.
extern std::string SavePathOther;
// Configuration "savegames_path": the folder in use, recorded in the file.
extern char *SavePathConfig;
// Configuration: a subfolder per maps WAD.
extern int organize_savefiles;

// Game switches, the WAD switches, "-scripts", "-skill", per-file autoload
// folders and the demo file (start-up, once).
void HandleArgs();
// Chooses SavePath; may be called again (the options menu does).
void D_SetSavegameDirectory();
// True when the mouse may be grabbed now.
int D_GrabMouseCallback();
// Exit routine of normal exits: prints the closing line, the game's name
// (the sample's own for the project's sample IWAD).
void D_MirelQuitMessage();
