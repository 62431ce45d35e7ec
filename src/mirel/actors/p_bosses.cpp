// The class bosses and the sorcerer: the state actions of this module.
// Stand-in: the actions do nothing until the module is built.
// Depends on: the action signature (p_action.h).

#include "p_action.h"

void A_ClassBossHealth(mobj_t *, player_t *, pspdef_t *) {}
void A_FastChase(mobj_t *, player_t *, pspdef_t *) {}
void A_FighterAttack(mobj_t *, player_t *, pspdef_t *) {}
void A_ClericAttack(mobj_t *, player_t *, pspdef_t *) {}
void A_MageAttack(mobj_t *, player_t *, pspdef_t *) {}
void A_SorcSpinBalls(mobj_t *, player_t *, pspdef_t *) {}
void A_SpeedBalls(mobj_t *, player_t *, pspdef_t *) {}
void A_SorcBossAttack(mobj_t *, player_t *, pspdef_t *) {}
void A_SpawnFizzle(mobj_t *, player_t *, pspdef_t *) {}
void A_SorcBallOrbit(mobj_t *, player_t *, pspdef_t *) {}
void A_SorcBallPop(mobj_t *, player_t *, pspdef_t *) {}
void A_SorcFX1Seek(mobj_t *, player_t *, pspdef_t *) {}
void A_SorcFX2Split(mobj_t *, player_t *, pspdef_t *) {}
void A_SorcFX2Orbit(mobj_t *, player_t *, pspdef_t *) {}
void A_SorcFX4Check(mobj_t *, player_t *, pspdef_t *) {}
void A_SorcererBishopEntry(mobj_t *, player_t *, pspdef_t *) {}
void A_SpawnBishop(mobj_t *, player_t *, pspdef_t *) {}
void A_SmokePuffExit(mobj_t *, player_t *, pspdef_t *) {}
