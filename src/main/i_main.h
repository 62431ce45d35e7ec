// Shared program entry: the steps both engines run before their own start-up.
#pragma once

// Makes standard output line-buffered, installs the quit signals, copies
// the arguments, sets the time locale, turns bare file arguments
// into switches, expands response files and finds the program's folder.
void I_ProgramEntry(int argc, char **argv);

// Turns bare file arguments into switches when every argument is a path
// (files dropped onto the program). Exposed for tests.
void M_AddLooseFiles();
