// The cleric's weapons and their missiles: the state actions of this module.
// Stand-in: the actions do nothing until the module is built.
// Depends on: the action signature (p_action.h).

#include "p_action.h"

void A_CMaceAttack(mobj_t *, player_t *, pspdef_t *) {}
void A_CStaffCheck(mobj_t *, player_t *, pspdef_t *) {}
void A_CStaffAttack(mobj_t *, player_t *, pspdef_t *) {}
void A_CStaffInitBlink(mobj_t *, player_t *, pspdef_t *) {}
void A_CStaffCheckBlink(mobj_t *, player_t *, pspdef_t *) {}
void A_CFlameAttack(mobj_t *, player_t *, pspdef_t *) {}
void A_CHolyAttack(mobj_t *, player_t *, pspdef_t *) {}
void A_CHolyPalette(mobj_t *, player_t *, pspdef_t *) {}
void A_CStaffMissileSlither(mobj_t *, player_t *, pspdef_t *) {}
void A_CFlamePuff(mobj_t *, player_t *, pspdef_t *) {}
void A_CFlameMissile(mobj_t *, player_t *, pspdef_t *) {}
void A_CFlameRotate(mobj_t *, player_t *, pspdef_t *) {}
void A_CHolySpawnPuff(mobj_t *, player_t *, pspdef_t *) {}
void A_CHolyAttack2(mobj_t *, player_t *, pspdef_t *) {}
void A_CHolySeek(mobj_t *, player_t *, pspdef_t *) {}
void A_CHolyCheckScream(mobj_t *, player_t *, pspdef_t *) {}
void A_CHolyTail(mobj_t *, player_t *, pspdef_t *) {}
