// Morphing into the pig and back.
// Depends on: the player record.
#pragma once

struct player_t;

// Turns a pig player back into its class; false when there is no room.
bool P_UndoPlayerMorph(player_t *player);
