// Switches that need a value: one given as the last argument, with none
// after it, is refused at once instead of being skipped by its reader.
// Depends on: the command line (m_argv.h), the fatal-error path.
#pragma once

#include "m_argv.h"

// Ends the program with one line naming the switch and what to give it
// when the command line ends at a switch that needs a value: one of the
// switches the shared layer reads, or one of the engine's own (count
// entries of engine_switches). Runs after response files are expanded.
void I_RefuseSwitchesWithoutValue(const switch_value_t *engine_switches, int count);
