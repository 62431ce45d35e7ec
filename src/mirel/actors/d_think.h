// Thinkers: everything in a Mirel level that acts once per tic (map
// objects, movers, lights, polyobject movers, scripts) starts with this
// header and sits in one circular list whose head is the sentinel
// thinkercap. The tic driver (p_tick.h) walks the list in order.
// Depends on: nothing.
#pragma once

#include <cstdint>

struct thinker_t;

// The routine the tic driver calls with the thinker each tic. A think
// routine takes the header and casts it to its own record, whose first
// member the header is.
using think_t = void (*)(thinker_t *);

struct thinker_t
{
    thinker_t *prev;
    thinker_t *next;
    think_t function;  // null: kept but not run; P_RemovedMark(): freed by the next pass
};

// The mark of a removed thinker (all bits set). Its memory stays valid
// until the tic driver's next pass frees it, so pointers held during the
// tic stay readable.
inline think_t P_RemovedMark()
{
    return reinterpret_cast<think_t>(~static_cast<uintptr_t>(0));
}

inline bool P_ThinkerRemoved(const thinker_t *thinker)
{
    return thinker->function == P_RemovedMark();
}

// The head of the thinker list.
extern thinker_t thinkercap;

// Empties the list (the level's zone memory holds the records and is freed
// with the level).
void P_InitThinkers();
// Appends a thinker at the end of the list, before the sentinel.
void P_AddThinker(thinker_t *thinker);
// Marks a thinker removed; the next pass of the tic driver unlinks it and
// frees its block.
void P_RemoveThinker(thinker_t *thinker);
