// Zarn start-up and main loop.
#pragma once

// The Zarn game's start-up; never returns.
[[noreturn]] void D_ZarnMain();

// Prints "  adding %s\n" and adds the file to the lump directory; true when
// it was added.
bool D_AddFile(const char *path);

// Binds the Zarn rows of the configuration table to their variables.
void D_BindVariables();
