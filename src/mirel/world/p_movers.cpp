// Lists of running ceilings and platforms. Stand-in until the movers are
// built.
// Depends on: nothing.

#include "p_movers.h"

thinker_t *activeceilings[MAXCEILINGS];
thinker_t *activeplats[MAXPLATS];

void P_ClearActiveMovers()
{
    for (thinker_t *&slot : activeceilings)
    {
        slot = nullptr;
    }
    for (thinker_t *&slot : activeplats)
    {
        slot = nullptr;
    }
}
