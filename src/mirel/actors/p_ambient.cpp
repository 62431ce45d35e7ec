// Scenery, effects and artifacts' missiles: the state actions of this
// module.
// Stand-in: the actions do nothing until the module is built.
// Depends on: the action signature (p_action.h).

#include "p_action.h"

void A_HideThing(mobj_t *, player_t *, pspdef_t *) {}
void A_UnHideThing(mobj_t *, player_t *, pspdef_t *) {}
void A_SetShootable(mobj_t *, player_t *, pspdef_t *) {}
void A_UnSetShootable(mobj_t *, player_t *, pspdef_t *) {}
void A_SetAltShadow(mobj_t *, player_t *, pspdef_t *) {}
void A_ThrustBlock(mobj_t *, player_t *, pspdef_t *) {}
void A_NoGravity(mobj_t *, player_t *, pspdef_t *) {}
void A_BellReset1(mobj_t *, player_t *, pspdef_t *) {}
void A_BellReset2(mobj_t *, player_t *, pspdef_t *) {}
void A_BatSpawnInit(mobj_t *, player_t *, pspdef_t *) {}
void A_PoisonShroom(mobj_t *, player_t *, pspdef_t *) {}
void A_CheckTeleRing(mobj_t *, player_t *, pspdef_t *) {}
void A_FlameCheck(mobj_t *, player_t *, pspdef_t *) {}
void A_PoisonBagCheck(mobj_t *, player_t *, pspdef_t *) {}
void A_ContMobjSound(mobj_t *, player_t *, pspdef_t *) {}
void A_ESound(mobj_t *, player_t *, pspdef_t *) {}
void A_LeafSpawn(mobj_t *, player_t *, pspdef_t *) {}
void A_LeafThrust(mobj_t *, player_t *, pspdef_t *) {}
void A_LeafCheck(mobj_t *, player_t *, pspdef_t *) {}
void A_PotteryExplode(mobj_t *, player_t *, pspdef_t *) {}
void A_PotteryChooseBit(mobj_t *, player_t *, pspdef_t *) {}
void A_PotteryCheck(mobj_t *, player_t *, pspdef_t *) {}
void A_CorpseBloodDrip(mobj_t *, player_t *, pspdef_t *) {}
void A_CorpseExplode(mobj_t *, player_t *, pspdef_t *) {}
void A_SoAExplode(mobj_t *, player_t *, pspdef_t *) {}
void A_BridgeInit(mobj_t *, player_t *, pspdef_t *) {}
void A_BridgeOrbit(mobj_t *, player_t *, pspdef_t *) {}
void A_FogSpawn(mobj_t *, player_t *, pspdef_t *) {}
void A_FogMove(mobj_t *, player_t *, pspdef_t *) {}
void A_BatSpawn(mobj_t *, player_t *, pspdef_t *) {}
void A_BatMove(mobj_t *, player_t *, pspdef_t *) {}
void A_ThrustInitUp(mobj_t *, player_t *, pspdef_t *) {}
void A_ThrustInitDn(mobj_t *, player_t *, pspdef_t *) {}
void A_ThrustRaise(mobj_t *, player_t *, pspdef_t *) {}
void A_ThrustLower(mobj_t *, player_t *, pspdef_t *) {}
void A_ThrustImpale(mobj_t *, player_t *, pspdef_t *) {}
void A_PoisonBagInit(mobj_t *, player_t *, pspdef_t *) {}
void A_PoisonBagDamage(mobj_t *, player_t *, pspdef_t *) {}
void A_CheckThrowBomb(mobj_t *, player_t *, pspdef_t *) {}
void A_TeloSpawnA(mobj_t *, player_t *, pspdef_t *) {}
void A_TeloSpawnB(mobj_t *, player_t *, pspdef_t *) {}
void A_TeloSpawnC(mobj_t *, player_t *, pspdef_t *) {}
void A_TeloSpawnD(mobj_t *, player_t *, pspdef_t *) {}
void A_TreeDeath(mobj_t *, player_t *, pspdef_t *) {}
void A_Quake(mobj_t *, player_t *, pspdef_t *) {}
void A_Summon(mobj_t *, player_t *, pspdef_t *) {}
