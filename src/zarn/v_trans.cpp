// Colour translations. Stand-in: no translation is built yet (all null).
// Depends on: nothing.

#include "v_trans.h"

uint8_t *cr[CRMAX];
