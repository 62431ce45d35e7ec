// The Mirel engine's random table: the 256 bytes behind the simulation and
// menu random streams. Demos and network games depend on every byte.
// Depends on: nothing.
#pragma once

#include <cstdint>

extern const uint8_t rndtable_mirel[256];
