// Colour translations: 256-byte tables that redraw a picture in another
// colour range (message colours, coloured blood, the status bar's
// numbers).
//
// Stand-in: the table of translations exists with its indexes, but no
// translation is built yet; every entry is null, which the drawing code
// takes as "draw in the picture's own colours".
// Depends on: nothing.
#pragma once

#include <cstdint>

// Number of translations and the indexes the game code names.
constexpr int CRMAX = 40;
constexpr int CR_YELLOW = 23;

extern uint8_t *cr[CRMAX];
