// The state action routines the game tables name, grouped by the module
// that defines them. Every action has the signature of actionf_t (info.h):
// a map-object action receives the object and two nulls, a weapon-sprite
// action no object, the player and its sprite slot.
// Depends on: the action signature.
#pragma once

#include "info.h"

// The player think's action (p_user.cpp).
void A_SpeedFade(mobj_t *actor, player_t *player, pspdef_t *psp);

// The behaviour all monsters share (p_enemy.cpp).
void A_Look(mobj_t *actor, player_t *player, pspdef_t *psp);
// A game table stores the address of such a function, so this declaration is all the table's
// source needs to compile; the linker finds the body in the module. The parameter types must stay
// identical here, in the definition and in actionf_t. C++ tells functions apart by their parameter
// types, so a definition changed on its own becomes a separate overload: the module still
// compiles, and the table's reference to the version declared here then fails at link time.
// Parameter names are not part of the type and may differ.
void A_Chase(mobj_t *actor, player_t *player, pspdef_t *psp);
// The three parameters are plain pointers, so these declarations need only the names mobj_t,
// player_t and pspdef_t, which must already be known when this point is reached; info.h is the
// only header included for that. A module that reads or writes through the pointers needs the full
// definitions of the types as well.
void A_FaceTarget(mobj_t *actor, player_t *player, pspdef_t *psp);

// The weapon framework (p_pspr.cpp).
void A_WeaponReady(mobj_t *actor, player_t *player, pspdef_t *psp);
// When a weapon sprite's state runs an action, actor is null, so the body has to start from player
// and psp. Code that hands actor on to a helper expecting a map object would pass null there, even
// though the call compiles without complaint.
void A_Lower(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_Raise(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_ReFire(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_Light0(mobj_t *actor, player_t *player, pspdef_t *psp);

// The fighter's weapons (p_fighter.cpp).
void A_FPunchAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FAxeAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FHammerAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FHammerThrow(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FSwordAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FSwordFlames(mobj_t *actor, player_t *player, pspdef_t *psp);

// The cleric's weapons and their missiles (p_cleric.cpp).
void A_CMaceAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
// This group mixes two kinds of action, those run by a weapon sprite and those run by a missile in
// the map. The shared signature hides the difference from the compiler: naming a function in a
// state of the other kind still compiles, but the pointer it works from then arrives null. Before
// reusing one of these in another state, check in its body which of the three parameters it uses.
void A_CStaffCheck(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CStaffAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CStaffInitBlink(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CStaffCheckBlink(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CFlameAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CHolyAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CHolyPalette(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CStaffMissileSlither(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CFlamePuff(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CFlameMissile(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CFlameRotate(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CHolySpawnPuff(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CHolyAttack2(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CHolySeek(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CHolyCheckScream(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CHolyTail(mobj_t *actor, player_t *player, pspdef_t *psp);

// The mage's weapons and their missiles (p_mage.cpp).
void A_MWandAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
// As in the cleric's group, weapon-sprite actions and map-object actions stand side by side here
// with the same type, so the kind of state that names a function must be matched to its body by
// hand.
void A_FireConePL1(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_LightningReady(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_MLightningAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_MStaffAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_MStaffPalette(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_ShedShard(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_LightningClip(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_LightningZap(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_ZapMimic(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_LightningRemove(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_LastZap(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_MStaffWeave(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_MStaffTrack(mobj_t *actor, player_t *player, pspdef_t *psp);

// The pig's snout (p_morph.cpp).
void A_SnoutAttack(mobj_t *actor, player_t *player, pspdef_t *psp);

// Respawning items (p_inter.cpp).
void A_RestoreSpecialThing1(mobj_t *actor, player_t *player, pspdef_t *psp);
// An action returns nothing and gets no argument beyond the three pointers. Whatever one step
// leaves for a later one therefore has to be kept in the structures pointed to or in data held
// outside the function, and a sequence split over several actions depends on the states running
// them in the intended order.
void A_RestoreSpecialThing2(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_RestoreArtifact(mobj_t *actor, player_t *player, pspdef_t *psp);

// Pain, death, corpses, freezing, explosions and morphed monsters (p_death.cpp).
void A_Pain(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_Scream(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_NoBlocking(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_QueueCorpse(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_AddPlayerCorpse(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FreeTargMobj(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SkullPop(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CheckSkullFloor(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CheckSkullDone(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CheckBurnGone(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_IceCheckHeadDone(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FreezeDeath(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FreezeDeathChunks(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_IceSetTics(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_Explode(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SetReflective(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_UnSetReflective(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_UnSetInvulnerable(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_BounceCheck(mobj_t *actor, player_t *player, pspdef_t *psp);
// Pig code is spread over two modules: the actions from here to the end of this group are in
// p_death.cpp, while A_SnoutAttack is in p_morph.cpp. A change to how pigs behave may need both.
void A_PigLook(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_PigChase(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_PigAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_PigPain(mobj_t *actor, player_t *player, pspdef_t *psp);

// The class bosses and the sorcerer (p_bosses.cpp).
void A_ClassBossHealth(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FastChase(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FighterAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_ClericAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_MageAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SorcSpinBalls(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SpeedBalls(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SorcBossAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SpawnFizzle(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SorcBallOrbit(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SorcBallPop(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SorcFX1Seek(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SorcFX2Split(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SorcFX2Orbit(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SorcFX4Check(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SorcererBishopEntry(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SpawnBishop(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SmokePuffExit(mobj_t *actor, player_t *player, pspdef_t *psp);

// Scenery, effects and artifacts' missiles (p_ambient.cpp).
void A_HideThing(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_UnHideThing(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SetShootable(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_UnSetShootable(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SetAltShadow(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_ThrustBlock(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_NoGravity(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_BellReset1(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_BellReset2(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_BatSpawnInit(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_PoisonShroom(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CheckTeleRing(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FlameCheck(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_PoisonBagCheck(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_ContMobjSound(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_ESound(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_LeafSpawn(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_LeafThrust(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_LeafCheck(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_PotteryExplode(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_PotteryChooseBit(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_PotteryCheck(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CorpseBloodDrip(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CorpseExplode(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SoAExplode(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_BridgeInit(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_BridgeOrbit(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FogSpawn(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FogMove(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_BatSpawn(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_BatMove(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_ThrustInitUp(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_ThrustInitDn(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_ThrustRaise(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_ThrustLower(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_ThrustImpale(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_PoisonBagInit(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_PoisonBagDamage(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CheckThrowBomb(mobj_t *actor, player_t *player, pspdef_t *psp);
// The signature has no room for a variant number, so each of the four letters is an entry point of
// its own, and a state picks its variant by naming the function. A further variant needs another
// declaration here and another definition in the module.
void A_TeloSpawnA(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_TeloSpawnB(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_TeloSpawnC(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_TeloSpawnD(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_TreeDeath(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_Quake(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_Summon(mobj_t *actor, player_t *player, pspdef_t *psp);

// The monsters' own actions (p_monsters.cpp).
void A_BishopAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_BishopAttack2(mobj_t *actor, player_t *player, pspdef_t *psp);
// This is a free function and neither overrides nor overloads A_Chase, since the names differ. No
// dispatch by monster type takes place through these declarations: the function named in the state
// is the one that runs. To give a monster a different chase, its states must name the other
// function.
void A_BishopChase(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_BishopDecide(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_BishopDoBlur(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_BishopMissileSeek(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_BishopMissileWeave(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_BishopPainBlur(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_BishopPuff(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_BishopSpawnBlur(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CentaurAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CentaurAttack2(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CentaurDefend(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CentaurDropStuff(mobj_t *actor, player_t *player, pspdef_t *psp);
// All these actions share the global namespace, whichever module defines them. A name without a
// monster's prefix, like this one, is therefore taken for the whole program: a second definition
// with the same name and parameters in another module would clash at link time.
void A_CheckFloor(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_DelayGib(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_Demon2Death(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_DemonAttack1(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_DemonAttack2(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_DemonDeath(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_DragonAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_DragonCheckCrash(mobj_t *actor, player_t *player, pspdef_t *psp);
// The declarations of this group are sorted by character code, with digits before capitals and
// capitals before small letters. That is why A_DragonFX2 precedes A_DragonFlap, A_Demon2Death
// precedes A_DemonAttack1, and A_KSpiritRoam precedes A_KoraxBonePop. The order means nothing to
// the compiler; it only helps in finding a name or spotting a missing one.
void A_DragonFX2(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_DragonFlap(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_DragonFlight(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_DragonInitFlight(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_DragonPain(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_DropMace(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_EttinAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FiredAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FiredChase(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FiredRocks(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FiredSplotch(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FloatGib(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_IceGuyAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_IceGuyChase(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_IceGuyDie(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_IceGuyLook(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_IceGuyMissileExplode(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_IceGuyMissilePuff(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_KBolt(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_KBoltRaise(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_KSpiritRoam(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_KoraxBonePop(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_KoraxChase(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_KoraxCommand(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_KoraxDecide(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_KoraxMissile(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_KoraxStep(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_KoraxStep2(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_MinotaurAtk1(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_MinotaurAtk2(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_MinotaurAtk3(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_MinotaurCharge(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_MinotaurChase(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_MinotaurDecide(mobj_t *actor, player_t *player, pspdef_t *psp);
// The digit is part of the name and not an argument, so the three fades are unrelated functions as
// far as the compiler is concerned. Nothing in the declarations makes them run in the order 0, 1,
// 2; only the states that name them can do that.
void A_MinotaurFade0(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_MinotaurFade1(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_MinotaurFade2(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_MinotaurLook(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_MinotaurRoam(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_MntrFloorFire(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SerpentBirthScream(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SerpentChase(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SerpentCheckForAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SerpentChooseAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SerpentDiveSound(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SerpentHeadCheck(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SerpentHeadPop(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SerpentHide(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SerpentHumpDecide(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SerpentLowerHump(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SerpentMeleeAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SerpentMissileAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SerpentRaiseHump(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SerpentSpawnGibs(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SerpentUnHide(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SerpentWalk(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SinkGib(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SmBounce(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_WraithChase(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_WraithFX2(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_WraithFX3(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_WraithInit(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_WraithLook(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_WraithMelee(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_WraithMissile(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_WraithRaise(mobj_t *actor, player_t *player, pspdef_t *psp);
// A new action needs a declaration in the group of its module, a definition there with external
// linkage, and a state that names it. A declaration with no definition behind it goes unnoticed
// until something refers to the function, and then shows up as an unresolved symbol at link time.
// Before removing or renaming an entry, look for its name in the tables as well as in ordinary
// calls, because a table entry uses the function without calling it by name.
void A_WraithRaiseInit(mobj_t *actor, player_t *player, pspdef_t *psp);
