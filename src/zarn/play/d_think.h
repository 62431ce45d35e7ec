// Thinkers: everything in a level that acts once per tic (map objects,
// movers, light effects) starts with this header and sits in one circular
// list that the tic driver walks.
#pragma once

#include <cstdint>

struct thinker_t;

// The routine the tic driver calls with the thinker each tic. Think
// routines take the header and cast it to their own record, whose first
// member it is.
using think_t = void (*)(thinker_t *);

struct thinker_t
{
    thinker_t *prev;
    thinker_t *next;
    think_t think_fn;  // null: idle; P_RemovedMark(): freed on the next pass
};

// Marks a removed thinker (all bits set). Its memory stays valid until the
// tic driver's next pass over the list, so pointers held during the tic
// stay usable.
inline think_t P_RemovedMark()
{
    return reinterpret_cast<think_t>(~static_cast<uintptr_t>(0));
}

inline bool P_ThinkerRemoved(const thinker_t *thinker)
{
    return thinker->think_fn == P_RemovedMark();
}
