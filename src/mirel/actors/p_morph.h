// Morphing into the pig and back: players (a pig body for a while, the
// snout as the only weapon) and monsters (a pig monster that remembers its
// old type).
// Depends on: the player and map-object records.
#pragma once

struct player_t;
struct mobj_t;

// Tics a player stays a pig, and the wait before a return that found no
// room is tried again.
constexpr int MORPHTICS = 40 * 35;
constexpr int MORPH_RETRY_TICS = 2 * 35;
// The health ceiling of a pig.
constexpr int MAXMORPHHEALTH = 30;

// Turns a player into the pig; false when refused (invulnerable or
// already a pig).
bool P_MorphPlayer(player_t *player);
// Turns a pig player back into its class; false when there is no room
// (the pig stays and tries again later).
bool P_UndoPlayerMorph(player_t *player);
// Turns a monster into a pig monster; false when refused.
bool P_MorphMonster(mobj_t *actor);
