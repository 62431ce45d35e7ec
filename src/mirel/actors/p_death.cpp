// Pain, death, corpses, freezing, explosions and morphed monsters: the state
// actions of this module.
// Stand-in: the actions do nothing until the module is built.
// Depends on: the action signature (p_action.h).

#include "p_action.h"

void A_Pain(mobj_t *, player_t *, pspdef_t *) {}
void A_Scream(mobj_t *, player_t *, pspdef_t *) {}
void A_NoBlocking(mobj_t *, player_t *, pspdef_t *) {}
void A_QueueCorpse(mobj_t *, player_t *, pspdef_t *) {}
void A_AddPlayerCorpse(mobj_t *, player_t *, pspdef_t *) {}
void A_FreeTargMobj(mobj_t *, player_t *, pspdef_t *) {}
void A_SkullPop(mobj_t *, player_t *, pspdef_t *) {}
void A_CheckSkullFloor(mobj_t *, player_t *, pspdef_t *) {}
void A_CheckSkullDone(mobj_t *, player_t *, pspdef_t *) {}
void A_CheckBurnGone(mobj_t *, player_t *, pspdef_t *) {}
void A_IceCheckHeadDone(mobj_t *, player_t *, pspdef_t *) {}
void A_FreezeDeath(mobj_t *, player_t *, pspdef_t *) {}
void A_FreezeDeathChunks(mobj_t *, player_t *, pspdef_t *) {}
void A_IceSetTics(mobj_t *, player_t *, pspdef_t *) {}
void A_Explode(mobj_t *, player_t *, pspdef_t *) {}
void A_SetReflective(mobj_t *, player_t *, pspdef_t *) {}
void A_UnSetReflective(mobj_t *, player_t *, pspdef_t *) {}
void A_UnSetInvulnerable(mobj_t *, player_t *, pspdef_t *) {}
void A_BounceCheck(mobj_t *, player_t *, pspdef_t *) {}
void A_PigLook(mobj_t *, player_t *, pspdef_t *) {}
void A_PigChase(mobj_t *, player_t *, pspdef_t *) {}
void A_PigAttack(mobj_t *, player_t *, pspdef_t *) {}
void A_PigPain(mobj_t *, player_t *, pspdef_t *) {}
