// Line specials. Stand-in until the line specials are built.
// Depends on: nothing yet.

#include "p_spec.h"

bool P_ActivateLine(line_t *, mobj_t *, int, int)
{
    return false;
}
