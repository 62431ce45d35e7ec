// Animated surfaces, scrolling, sky and lightning. Stand-in until they
// are built.
// Depends on: nothing yet.

#include "p_anim.h"

line_t *linespeciallist[MAX_LINESPECIALS];
int16_t numlinespecials;

int32_t Sky1Texture;
int32_t Sky2Texture;
int32_t DoubleSky;
fixed_t Sky1ColumnOffset;
fixed_t Sky2ColumnOffset;
fixed_t Sky1ScrollDelta;
fixed_t Sky2ScrollDelta;

void P_InitFTAnims()
{
}

void P_InitLightning()
{
}
