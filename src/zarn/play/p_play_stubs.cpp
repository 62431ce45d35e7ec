// Stand-ins for routines of play modules that are not built yet (the
// status bar), so that map objects link and run. Each moves
// to its own module when that module is written, and this file shrinks
// with it.
// Depends on: map objects and geometry.

#include "g_game.h"
#include "info.h"
#include "p_local.h"
#include "p_maputl.h"
#include "p_mobj.h"

// ---- Status bar and messages ----

int32_t ultimatemsg;
int32_t st_fullupdate;

void ST_Start()
{
}
