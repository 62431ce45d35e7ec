// Line specials: whether a thing crossing, using, pushing or hitting a
// line may set off the line's special, the bookkeeping afterwards
// (one-shot lines, switch faces), and the dispatcher that performs a
// special by number with its five argument bytes, for lines, things and
// scripts alike.
// Depends on: the world records, the movers, lights, teleporters, scripts,
// polyobject movers, the actors (damage, states, spawning, inventory), the
// game flow, sound.
#pragma once

#include <cstdint>

#include "p_world.h"

struct mobj_t;

// Sets off line's special for thing on side of it by the activation kind
// (SPAC_*); false when the line's kind differs or the thing may not set
// it off, true otherwise, whatever the special did.
bool P_ActivateLine(line_t *line, mobj_t *mo, int side, int activationType);

// Performs special with args; line, activator may be null. True when the
// special did something.
bool P_ExecuteLineSpecial(int special, uint8_t *args, line_t *line, int side, mobj_t *activator);

