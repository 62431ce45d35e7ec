// Stand-ins for the sky services declared in d_display.h, until the
// renderer's sky module exists: the sky centre row is only remembered and
// the per-sector sky check finds nothing. Each definition moves to the
// renderer when its real routine is written.
// Depends on: nothing.

#include "d_display.h"

fixed_t skytexturemid;

void R_InitSkyMap()
{
}
