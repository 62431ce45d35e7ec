// The usage text of "-help": the switches a player reaches for first, then
// every switch of the engine (its table and the shared one); the refusal of
// a switch whose value is missing, empty, another switch or one it cannot
// use.
#pragma once

// True when the command line asks for the usage ("-help" or "--help").
bool D_UsageRequested();

// Prints the usage and the list of every switch to standard output.
void D_PrintUsage();

// Ends the program with one line when a switch is given without the value
// it needs, with an empty one, with another switch in its place, or with
// one it cannot use.
void D_RefuseUnusableSwitches();
