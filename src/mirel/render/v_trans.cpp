// Stand-in until the renderer builds its colour translations: every
// translation is null (no recolouring).
// Depends on: nothing.

#include "v_trans.h"

uint8_t *cr[CRMAX];
char *crstr[CR_GENERATED];

void V_InitColorTranslation()
{
}
