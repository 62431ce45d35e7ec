// Teleports: a map object that crosses a teleport line is moved to the
// teleport destination standing in a sector tagged like the line, with fog
// where it left and where it arrives.
// Depends on: the level data, the thinker list, map objects, the teleport
// move, the angle tables, the game sound and the game core's globals.

#include "d_iwad.h"
#include "info.h"
#include "p_local.h"
#include "p_map.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_spec.h"
#include "sounds.h"
#include "tables.h"

// The first teleport destination in the list standing in the sector.
static mobj_t *FindDestination(const sector_t *sector)
{
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        if (t->think_fn != P_MobjThinker)
        {
            continue;
        }
        auto *mo = reinterpret_cast<mobj_t *>(t);
        if (mo->type == MT_TELEPORTMAN && mo->subsector->sector == sector)
        {
            return mo;
        }
    }
    return nullptr;
}

bool EV_Teleport(line_t *line, int32_t side, mobj_t *thing)
{
    // Missiles do not teleport, and the way back through a teleporter is
    // free.
    if ((thing->flags & MF_MISSILE) || side == 1)
    {
        return false;
    }

    for (int32_t i = 0; i < numsectors; ++i)
    {
        if (sectors[i].tag != line->tag)
        {
            continue;
        }
        mobj_t *dest = FindDestination(&sectors[i]);
        if (dest == nullptr)
        {
            continue;
        }

        const fixed_t oldx = thing->x;
        const fixed_t oldy = thing->y;
        const fixed_t oldz = thing->z;
        if (!P_TeleportMove(thing, dest->x, dest->y))
        {
            return false;
        }
        if (gameversion != version_vendrix)
        {
            thing->z = thing->floor_z;
        }
        if (thing->player != nullptr)
        {
            thing->player->look_dir = 0;
            thing->player->view_z = WrapAdd(thing->z, thing->player->view_height);
        }

        mobj_t *fog = P_SpawnMobj(oldx, oldy, oldz, MT_TFOG);
        p_special_sound(fog, sfx_telept);
        const uint32_t an = dest->angle >> ANGLETOFINESHIFT;
        fog = P_SpawnMobj(WrapAdd(dest->x, 20 * finecosine[an]),
                          WrapAdd(dest->y, 20 * finesine[an]), thing->z, MT_TFOG);
        p_special_sound(fog, sfx_telept);

        // A teleported player stands still for a moment.
        if (thing->player != nullptr)
        {
            thing->reaction_time = 18;
        }
        thing->angle = dest->angle;
        thing->mom_x = 0;
        thing->mom_y = 0;
        thing->mom_z = 0;
        return true;
    }
    return false;
}
