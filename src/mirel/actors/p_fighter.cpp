// The fighter's weapons: the state actions of this module.
// Stand-in: the actions do nothing until the module is built.
// Depends on: the action signature (p_action.h).

#include "p_action.h"

void A_FPunchAttack(mobj_t *, player_t *, pspdef_t *) {}
void A_FAxeAttack(mobj_t *, player_t *, pspdef_t *) {}
void A_FHammerAttack(mobj_t *, player_t *, pspdef_t *) {}
void A_FHammerThrow(mobj_t *, player_t *, pspdef_t *) {}
void A_FSwordAttack(mobj_t *, player_t *, pspdef_t *) {}
void A_FSwordFlames(mobj_t *, player_t *, pspdef_t *) {}
