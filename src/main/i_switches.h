// The switches of the command line: the table of those both engines take,
// which with each engine's own is every switch of that engine (its "-help"
// lists them all); the refusal of a switch whose value is missing, empty,
// another switch or one it cannot use; the notes on words of "-warp" and
// "-episode" that the game does not use.
// Depends on: the command line (m_argv.h), the fatal-error path.
#pragma once

#include <span>

#include "m_argv.h"

// Ends the program with one line naming the switch when a switch of the
// shared table or of the engine's own (engine_switches) is given without
// the value it needs, with an empty one or with another switch in its
// place (M_RefuseUnusableSwitchValues). Runs after response files are
// expanded, before any start-up step.
void I_RefuseUnusableSwitchValues(std::span<const switch_t> engine_switches);

// Ends the program with one line naming the switch, its value and what to
// give it when the value of a shared switch that takes a number or a
// window size ("-width", "-display", "-geometry"), or of one of the
// engine's own (count entries of engine_numbers), cannot be used: its
// reader would take it as something else or skip it.
void I_RefuseUnusableValues(const switch_number_t *engine_numbers, int count);

// Prints every switch of the shared table and of engine_switches, sorted
// by name, each with what it takes ("-record NAME"), under a heading line,
// wrapped to the width of a terminal.
void I_PrintSwitchList(std::span<const switch_t> engine_switches);

// On data whose maps have one number each: when the word after the number
// of the "-warp" at position p is one that the switch reads on episode data
// (not a switch), says in one line on the error stream that the warp goes
// to map and that word is not used. Nothing for a player joining a network
// game, whose own warp gives way to the host's.
void I_NoteUnusedWarpWord(int p, const char *map);

// Says in one line on the error stream that "-episode" (at position p) is
// not used on data without episodes, naming the start map, unless this
// engine joins a network game.
void I_NoteUnusedEpisode(int p, const char *map);

// Says in one line on the error stream that the "-warp" at position p is
// not used with "-timedemo", whose run times the whole demo from its
// start; two_words: the warp's second word (episode data) is named too.
void I_NoteWarpUnusedByTimeDemo(int p, bool two_words);
