// The weapon framework: the state actions of this module.
// Stand-in: the actions do nothing until the module is built.
// Depends on: the action signature (p_action.h).

#include "p_action.h"

void A_WeaponReady(mobj_t *, player_t *, pspdef_t *) {}
void A_Lower(mobj_t *, player_t *, pspdef_t *) {}
void A_Raise(mobj_t *, player_t *, pspdef_t *) {}
void A_ReFire(mobj_t *, player_t *, pspdef_t *) {}
void A_Light0(mobj_t *, player_t *, pspdef_t *) {}
