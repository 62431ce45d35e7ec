// Level completion: when a level is left, every player finishes it, the
// next map and its par time are worked out, the intermission record
// wminfo is filled and the intermission starts. Also the optional
// "levelstat.txt" line ("-levelstat") and the capture of each finished
// level for the statistics dump ("-statdump").
// Depends on: the game flow, the players, the status bar, the automap, the
// intermission, string replacement, the statistics dump, the command line.
#pragma once

#include <cstdint>

// Par times in seconds. pars[episode][map] (row 0 and column 0 unused).
extern const int32_t pars[7][10];
// The 32 maps of the commercial game, maps 1..32.
extern const int32_t cpars[32];
// The 9 maps of the Vexhold set.
extern const int32_t npars[9];
// The Frux game, by map 0..5.
extern const int32_t fruxpars[6];
// Par times set by the par section of patch files; 0 means not set.
extern int32_t bex_pars[7][10];
extern int32_t bex_cpars[32];

// The completed action: ends the level and starts the intermission.
void G_DoCompleted();

// Appends the finished level's line to "levelstat.txt" (truncated by the
// first completion of the run).
void G_WriteLevelStat();

// Par time in tics of map map (1-based) of the current game.
int32_t G_ParTime(int map);
// Next map (0-based) after map map (1-based) by the exit taken, or -1 when
// the previous completion's value stays.
int G_NextMap(int map, bool secret);
