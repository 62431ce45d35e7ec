// The player think and the routines it shares: so far the action of the
// speed boots' afterimage.
// Depends on: the map-object record.

#include "p_action.h"
#include "p_mobj.h"

// The afterimage turns from the second translucency to the first and shows
// its owner's sprite.
void A_SpeedFade(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->flags &= ~MF_ALTTRANSLUCENT;
    actor->flags |= MF_SHADOW;
    if (actor->target)
    {
        actor->sprite = actor->target->sprite;
    }
}
