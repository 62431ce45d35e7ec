// The mage's weapons and their missiles: the state actions of this module.
// Stand-in: the actions do nothing until the module is built.
// Depends on: the action signature (p_action.h).

#include "p_action.h"

void A_MWandAttack(mobj_t *, player_t *, pspdef_t *) {}
void A_FireConePL1(mobj_t *, player_t *, pspdef_t *) {}
void A_LightningReady(mobj_t *, player_t *, pspdef_t *) {}
void A_MLightningAttack(mobj_t *, player_t *, pspdef_t *) {}
void A_MStaffAttack(mobj_t *, player_t *, pspdef_t *) {}
void A_MStaffPalette(mobj_t *, player_t *, pspdef_t *) {}
void A_ShedShard(mobj_t *, player_t *, pspdef_t *) {}
void A_LightningClip(mobj_t *, player_t *, pspdef_t *) {}
void A_LightningZap(mobj_t *, player_t *, pspdef_t *) {}
void A_ZapMimic(mobj_t *, player_t *, pspdef_t *) {}
void A_LightningRemove(mobj_t *, player_t *, pspdef_t *) {}
void A_LastZap(mobj_t *, player_t *, pspdef_t *) {}
void A_MStaffWeave(mobj_t *, player_t *, pspdef_t *) {}
void A_MStaffTrack(mobj_t *, player_t *, pspdef_t *) {}
