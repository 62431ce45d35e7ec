// Game globals put back to known starts for tests, and the lump directory
// replaced by a test WAD.
#pragma once

#include <string>

class WadWriter;

// The game globals that the play simulation reads, put back to one known
// start for tests that drive whole tics: no pause, menu, demo, network game,
// freeze or time limit; skill 2, episode 1 map 1, the level clocks and game
// tic 0; default view, bob and weapon settings; every random stream reset
// (the cosmetic seed to 1); no brain targets; no player in the game.
void ResetPlayState();

// The globals that decide how a game session starts, put back for tests
// that drive the game actions and the tic function: the retail game
// (version 1.9, no variant, no expansion) on the demo screen with no game
// action pending; no deathmatch, network game, demo playback or recording,
// single demo, monster or skill parameters; no menu or pause; player 1
// alone in the game and both at the console and in view; game tic 0 with
// one tic per command; and the tic input cleared.
void ResetGameSession();

// Replaces the lump directory with the WAD written to path: shuts down the
// loaded files and picture tables, starts the zone when needed, adds the
// file and builds the lump hash and the picture tables, with the console
// output dropped. Returns whether the file was added.
bool LoadTestWad(const WadWriter &wad, const std::string &path);
