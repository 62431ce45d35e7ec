// Player artifacts and the inventory. Stand-in until the module is built:
// no artifact is ever used.
// Depends on: the player record.

#include "p_artifacts.h"

bool P_PlayerUseArtifact(player_t *, int32_t)
{
    return false;
}
