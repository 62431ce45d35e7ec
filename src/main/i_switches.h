// The switches of the command line: the table of those both engines take,
// which with each engine's own is every switch of that engine (its "-help"
// lists them all); the refusal of a switch whose value is missing, empty,
// another switch or one it cannot use.
// Depends on: the command line (m_argv.h), the fatal-error path.
#pragma once

#include <span>

#include "m_argv.h"

// The switches both engines take, with the same meaning and value.
std::span<const switch_t> I_SharedSwitches();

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
