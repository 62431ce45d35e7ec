// Statistics dump of "-statdump": each finished level is captured by level
// completion (at most 32), and the exit routine StatDump writes them all,
// with each player's kills, items, secrets and the frag table, to a file or
// to standard output.
// Depends on: the intermission record, the command line.
#pragma once

#include <cstdint>

#include "wi_stuff.h"

constexpr int MAX_CAPTURES = 32;

extern wminfo_t captured_stats[MAX_CAPTURES];
extern int num_captured_stats;
// Style in which levels are named: 0 episode style (E1M1), 1 map style
// (MAP01), 10 undetermined (worked out from the captures, else both).
extern int32_t discovered_gamemission;

// Copies a finished level's record into the next free capture slot, when
// "-statdump" is on the command line; later levels are not captured.
void StatCopy(const wminfo_t *stats);

// Exit routine (also on fatal errors), registered by the start-up when
// "-statdump" has an argument ("-" for standard output, else a file name).
void StatDump();
