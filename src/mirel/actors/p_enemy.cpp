// The behaviour all monsters share.
// Stand-in: the actions do nothing until the module is built.
// Depends on: the action signature (p_action.h).

#include "p_action.h"

void A_Look(mobj_t *, player_t *, pspdef_t *) {}
void A_Chase(mobj_t *, player_t *, pspdef_t *) {}
void A_FaceTarget(mobj_t *, player_t *, pspdef_t *) {}
