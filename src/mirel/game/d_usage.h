// The usage text of "-help": the switches a player reaches for first; the
// refusal of a switch that ends the command line without its value, or
// whose value cannot be used.
#pragma once

// True when the command line asks for the usage ("-help" or "--help").
bool D_UsageRequested();

// Prints the usage to standard output.
void D_PrintUsage();

// Ends the program with one line when the command line ends at a switch
// that needs a value, or gives a switch a value it cannot use.
void D_RefuseUnusableSwitches();
