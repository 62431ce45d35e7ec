// Switches that need a value: one given as the last argument, with none
// after it, is refused at once instead of being skipped by its reader, and
// so is a value that a switch cannot use.
// Depends on: the command line (m_argv.h), the fatal-error path.
#pragma once

#include "m_argv.h"

// Ends the program with one line naming the switch and what to give it
// when the command line ends at a switch that needs a value: one of the
// switches the shared layer reads, or one of the engine's own (count
// entries of engine_switches). Runs after response files are expanded.
void I_RefuseSwitchesWithoutValue(const switch_value_t *engine_switches, int count);

// Ends the program with one line naming the switch, its value and what to
// give it when the value of a shared switch that takes a number or a
// window size ("-width", "-display", "-geometry"), or of one of the
// engine's own (count entries of engine_numbers), cannot be used: its
// reader would take it as something else or skip it.
void I_RefuseUnusableValues(const switch_number_t *engine_numbers, int count);
