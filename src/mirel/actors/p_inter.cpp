// Pickups, damage, death and poison.
// Stand-in until the module is built: damage lowers health and a thing
// whose health runs out enters its death state as a corpse; touching an
// item does nothing; the item respawn actions do nothing.
// Depends on: the map-object record and routines, the player record.

#include "d_player.h"
#include "p_action.h"
#include "p_mobj.h"

void A_RestoreSpecialThing1(mobj_t *, player_t *, pspdef_t *) {}
void A_RestoreSpecialThing2(mobj_t *, player_t *, pspdef_t *) {}
void A_RestoreArtifact(mobj_t *, player_t *, pspdef_t *) {}

void P_DamageMobj(mobj_t *target, mobj_t *, mobj_t *, int32_t damage)
{
    if (!(target->flags & MF_SHOOTABLE) || target->health <= 0)
    {
        return;
    }
    target->health -= damage;
    if (target->player)
    {
        target->player->health = target->health > 0 ? target->health : 0;
    }
    if (target->health <= 0)
    {
        target->flags &= ~(MF_SHOOTABLE | MF_FLOAT | MF_SKULLFLY);
        target->flags |= MF_CORPSE | MF_DROPOFF;
        target->height >>= 2;
        if (target->player)
        {
            target->player->player_state = PST_DEAD;
        }
        P_SetMobjState(target, target->info->death_state);
    }
}

void P_TouchSpecialThing(mobj_t *, mobj_t *)
{
}

void P_FallingDamage(player_t *player)
{
    P_DamageMobj(player->mo, nullptr, nullptr, 0);
}

void P_PoisonDamage(player_t *, mobj_t *, int32_t, bool)
{
}
