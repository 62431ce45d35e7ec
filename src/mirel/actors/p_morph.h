// Morphing into the pig and back.
// Depends on: the player record.
#pragma once

struct player_t;
struct mobj_t;

// Turns a pig player back into its class; false when there is no room.
bool P_UndoPlayerMorph(player_t *player);
// Turns a player into the pig; false when refused.
bool P_MorphPlayer(player_t *player);
// Turns a monster into a pig monster; false when refused.
bool P_MorphMonster(mobj_t *actor);
