// The pig's snout: the state actions of this module.
// Stand-in: the actions do nothing until the module is built.
// Depends on: the action signature (p_action.h).

#include "p_action.h"
#include "p_morph.h"

void A_SnoutAttack(mobj_t *, player_t *, pspdef_t *) {}

// Turns a pig player back into its class; false when there is no room.
// Stand-in: the morph ends where the pig stands.
bool P_UndoPlayerMorph(player_t *)
{
    return true;
}

// Stand-ins: nothing is morphed.
bool P_MorphPlayer(player_t *)
{
    return false;
}

bool P_MorphMonster(mobj_t *)
{
    return false;
}
