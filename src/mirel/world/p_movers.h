// Sector movers that may be stopped by number: the lists of running
// ceilings and platforms. Stand-in until the movers are built; the level
// set-up clears the lists.
// Depends on: the thinker header.
#pragma once

#include "d_think.h"

constexpr int MAXCEILINGS = 30;
constexpr int MAXPLATS = 7680;
// Running movers; null = a free slot.
extern thinker_t *activeceilings[MAXCEILINGS];
extern thinker_t *activeplats[MAXPLATS];

// Level set-up: every slot free.
void P_ClearActiveMovers();
