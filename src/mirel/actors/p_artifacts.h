// Player artifacts and the inventory.
// Depends on: the player record.
#pragma once

#include <cstdint>

struct player_t;

// Uses one artifact of type from the player's inventory; false when the
// player has none or it had no effect.
bool P_PlayerUseArtifact(player_t *player, int32_t type);
