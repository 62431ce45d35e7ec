// The pig's snout: the state actions of this module.
// Stand-in: the actions do nothing until the module is built.
// Depends on: the action signature (p_action.h).

#include "p_action.h"

void A_SnoutAttack(mobj_t *, player_t *, pspdef_t *) {}
