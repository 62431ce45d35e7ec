// The usage text of "-help": the switches a player reaches for first.
#pragma once

// True when the command line asks for the usage ("-help" or "--help").
bool D_UsageRequested();

// Prints the usage to standard output.
void D_PrintUsage();
