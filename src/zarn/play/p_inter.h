// Pickups, damage and death: what a player gains by touching an item (with
// its message, count and sound), the ammunition and weapon gifts that
// cheats share, and the one entry for all damage with its thrust, skill and
// armour rules, god and undying modes, pain and infighting, and the kill
// routine that turns the victim into a corpse, counts the kill or frag,
// handles a player's death and drops the victim's item.
// Depends on: map objects, line of sight, weapon sprites, the renderer's
// angle routine, game sound, patch strings, player messages, the automap
// and the game core's globals.
#pragma once

#include <cstdint>

struct mobj_t;
struct player_t;

// ---- Patchable values (patch section "Misc") ----

extern int32_t deh_green_armor_class;  // armour type and hundreds of points of ARM1
extern int32_t deh_blue_armor_class;   // the same for ARM2
extern int32_t deh_max_health;         // limit of health bonuses
extern int32_t deh_max_armor;          // limit of armour bonuses
extern int32_t deh_soulsphere_health;  // health a soulsphere adds
extern int32_t deh_max_soulsphere;     // limit of soulsphere health
extern int32_t deh_megasphere_health;  // health a megasphere sets

// ---- Configuration ----

// The double-barrelled shotgun tears apart monsters it kills point blank.
extern int phys_ssg_tear_monsters;
// Dropped items are tossed up out of the corpse instead of lying on the
// floor.
extern int phys_toss_drop;

// ---- Pickups ----

// special was touched by toucher: gives its gain to the toucher's player,
// shows the message, counts it, removes it and plays its sound. Out of
// reach, dead or player-less touchers and refused pickups leave it in
// place. An unknown pickup sprite is fatal.
void P_TouchSpecialThing(mobj_t *special, mobj_t *toucher);

// Adds clips clip-loads of ammo_type (halved when dropped, doubled on the
// easiest and hardest skills) up to the maximum and switches away from
// the fist or pistol when the pouch was empty. False when nothing was
// added. Type 5 (none) gives nothing; any other type outside 0..3 is fatal.
bool P_GiveAmmo(player_t *player, int32_t ammo_type, int32_t clips, int32_t dropped);

// Gives the weapon and two clips of its ammunition. True when the pickup
// should be taken; in a network game (except the second deathmatch mode)
// a placed weapon is given once and always stays for the others.
bool P_GiveWeapon(player_t *player, int32_t weapon, int32_t dropped);

// ---- Damage and death ----

// Damages target. inflictor is what hits (missile, shooter, blast centre;
// null for sector damage and cheats) and pushes the target away; source
// is blamed for it (null when none) and becomes the target's target.
void P_DamageMobj(mobj_t *target, mobj_t *inflictor, mobj_t *source, int32_t damage);

// Turns target into a corpse killed by source (null when none) with a hit
// of damage: corpse flags, kill and frag counts, a player's death, the
// death state and the dropped item.
void P_KillMobj(mobj_t *source, mobj_t *target, int32_t damage);
