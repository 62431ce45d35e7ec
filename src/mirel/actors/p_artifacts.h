// Player artifacts and the inventory: using an artifact from a slot (the
// effect of each of the fifteen usable artifacts and the puzzle items),
// taking one out with the status bar cursor kept on its artifact, and the
// banishment teleport to a random start.
// Depends on: the player record.
#pragma once

#include <cstdint>

struct player_t;
struct mobj_t;

// Uses one artifact of type if the player has one (none: nothing
// happens); a used one leaves the inventory.
void P_PlayerUseArtifact(player_t *player, int32_t type);
// Applies the effect of artifact type; true when it was used up.
bool P_UseArtifact(player_t *player, int32_t type);
// Takes one artifact from an inventory slot; an emptied slot closes up
// and the console player's cursor stays on its artifact.
void P_PlayerRemoveArtifact(player_t *player, int slot);
// Sends a thing to a random deathmatch start, or to a random player
// start of the players in the game.
void P_TeleportToDeathmatchStarts(mobj_t *victim);
