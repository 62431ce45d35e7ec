// The tic driver of a Mirel level: the thinker list and P_Ticker, which
// runs one game tic (players, time limit, thinkers, world animation).
// Depends on: the thinker header.
#pragma once

#include <cstdint>

#include "d_think.h"

// Freeze mode: only the three class bodies think and leveltime stands still.
extern int32_t xom_freeze;

struct mobj_t;

// Called by P_RemoveMobj: when the thinker pass frees the object, the
// pointers other actors keep to it are cleared.
void P_NoteRemovedMobj(const mobj_t *mobj);

// Called for every map object made (spawned or loaded): until it is freed,
// P_KnownMobj finds it.
void P_NoteNewMobj(const mobj_t *mobj);
// The map object at this address, or null when none is there (a number in
// a general-purpose slot that a damaged save put there, or one that an
// action of another kind's state wrote).
mobj_t *P_KnownMobj(intptr_t address);

// One game tic of the level.
void P_Ticker();
