// Respawning items: the state actions of this module.
// Stand-in: the actions do nothing until the module is built.
// Depends on: the action signature (p_action.h).

#include "p_action.h"

void A_RestoreSpecialThing1(mobj_t *, player_t *, pspdef_t *) {}
void A_RestoreSpecialThing2(mobj_t *, player_t *, pspdef_t *) {}
void A_RestoreArtifact(mobj_t *, player_t *, pspdef_t *) {}
