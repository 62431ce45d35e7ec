// Animated surfaces, scrolling, sky and lightning. Stand-in until they
// are built.
// Depends on: nothing yet.

#include "p_anim.h"

line_t *linespeciallist[MAX_LINESPECIALS];
int16_t numlinespecials;

void P_InitFTAnims()
{
}

void P_InitLightning()
{
}
