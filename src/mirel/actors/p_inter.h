// Pickups, damage, death and poison: what touching an item gives a player,
// the mana grant, and the routines every kind of harm goes through. The
// common entry points (P_DamageMobj, P_TouchSpecialThing, P_FallingDamage,
// P_PoisonDamage) are declared with the map objects (p_mobj.h).
// Depends on: the player and map-object records.
#pragma once

#include <cstdint>

struct player_t;
struct mobj_t;

// Mana kinds of P_GiveMana.
constexpr int MANA_BLUE = 0;
constexpr int MANA_GREEN = 1;
// The most mana of one kind a player carries.
constexpr int32_t MAX_MANA = 200;
// The most of one artifact an inventory slot holds.
constexpr int32_t MAX_ARTIFACT_COUNT = 25;

// Gives amount of mana of kind (raised by half on the easiest and hardest
// skills); false when the player already had the most.
bool P_GiveMana(player_t *player, int kind, int32_t amount);
// Puts one artifact into the inventory; false when refused (a full slot,
// or a puzzle item already held in co-operative play). On success runs the
// thing's special and decides its fate (used, dormant or left).
bool TryPickupArtifact(player_t *player, int32_t artifact, mobj_t *thing);

// Kills target, crediting source (either may be a player's body).
void P_KillMobj(mobj_t *source, mobj_t *target);
// Uses quartz flasks and mystic urns from the inventory to cover need
// points of health that a blow is about to take.
void P_AutoUseHealth(player_t *player, int32_t need);
