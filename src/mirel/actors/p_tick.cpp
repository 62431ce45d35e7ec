// The thinker list: one circular list of every acting record of a level,
// in the order the tic driver runs them.
// Depends on: the thinker header.

#include "d_think.h"

thinker_t thinkercap;

void P_InitThinkers()
{
    thinkercap.prev = thinkercap.next = &thinkercap;
    thinkercap.function = nullptr;
}

void P_AddThinker(thinker_t *thinker)
{
    thinkercap.prev->next = thinker;
    thinker->next = &thinkercap;
    thinker->prev = thinkercap.prev;
    thinkercap.prev = thinker;
}

void P_RemoveThinker(thinker_t *thinker)
{
    thinker->function = P_RemovedMark();
}
