// Player artifacts and the inventory.
// Depends on: the player record.
#pragma once

#include <cstdint>

struct player_t;
struct mobj_t;

// Uses one artifact of type from the player's inventory; false when the
// player has none or it had no effect.
bool P_PlayerUseArtifact(player_t *player, int32_t type);
// Takes one artifact from an inventory slot; an emptied slot closes up.
void P_PlayerRemoveArtifact(player_t *player, int slot);
// Sends a thing to a random deathmatch start.
void P_TeleportToDeathmatchStarts(mobj_t *victim);
