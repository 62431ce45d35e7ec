// Configuration binding of the Mirel engine: ties every configuration key
// that this engine uses to the variable that holds it. Rows of the shared
// table that only the other engine uses stay unbound, so they are neither
// read from nor written to "marl-mirel.ini".
// Depends on: the configuration table.
#pragma once

// Binds every Mirel key and gives the per-player message keys and the chat
// macros their defaults (start-up, before the file is read).
void D_BindVariables();
