// Map objects. Stand-in until the actors' map-object life is built: map
// things record player, deathmatch and polyobject starts and spawn bare
// objects of their type, which are linked into the world but do not think;
// states are entered without actions, damage only lowers health, and
// touching an item does nothing.
// Depends on: zone memory, the game tables, the world's tables and links.

#include "p_mobj.h"

#include "d_player.h"
#include "p_maputl.h"
#include "p_setup.h"
#include "z_zone.h"

void P_MobjThinker(thinker_t *)
{
}

mobj_t *P_SpawnMobj(fixed_t x, fixed_t y, fixed_t z, int32_t type)
{
    mobj_t *mobj = static_cast<mobj_t *>(Z_Malloc(sizeof(mobj_t), PU_LEVEL, nullptr));
    *mobj = mobj_t{};
    const mobjinfo_t *info = &mobjinfo[type];
    mobj->type = type;
    mobj->info = info;
    mobj->x = x;
    mobj->y = y;
    mobj->radius = info->radius;
    mobj->height = info->height;
    mobj->flags = info->flags;
    mobj->flags2 = info->flags2;
    mobj->health = info->spawn_health;
    mobj->state = &states[info->spawn_state];
    mobj->tics = mobj->state->tics;
    mobj->torque_budget = TORQUE_BUDGET;
    P_SetThingPosition(mobj);
    const sector_t *sector = mobj->subsector->sector;
    mobj->floor_z = sector->floorheight;
    mobj->ceiling_z = sector->ceilingheight;
    if (z == ONFLOORZ)
    {
        mobj->z = mobj->floor_z;
    }
    else if (z == ONCEILINGZ || z == FLOATRANDZ)
    {
        mobj->z = mobj->ceiling_z - mobj->height;
    }
    else
    {
        mobj->z = z;
    }
    mobj->thinker.function = P_MobjThinker;
    P_AddThinker(&mobj->thinker);
    return mobj;
}

void P_RemoveMobj(mobj_t *mobj)
{
    P_UnsetThingPosition(mobj);
    P_RemoveThinker(&mobj->thinker);
}

bool P_SetMobjState(mobj_t *mobj, int32_t state)
{
    if (state == 0)
    {
        P_RemoveMobj(mobj);
        return false;
    }
    mobj->state = &states[state];
    mobj->tics = mobj->state->tics;
    return true;
}

void P_DamageMobj(mobj_t *target, mobj_t *, mobj_t *, int32_t damage)
{
    target->health -= damage;
}

void P_TouchSpecialThing(mobj_t *, mobj_t *)
{
}

void P_SpawnMapThing(mapthing_t *mthing)
{
    // Player starts 1 to 4 and 5 to 8 (editor numbers 9100 to 9103); the
    // first argument is the start number.
    int player = -1;
    if (mthing->type >= 1 && mthing->type <= 4)
    {
        player = mthing->type - 1;
    }
    else if (mthing->type >= 9100 && mthing->type <= 9103)
    {
        player = 4 + mthing->type - 9100;
    }
    if (player >= 0)
    {
        const int start = mthing->args[0] < MAX_PLAYER_STARTS ? mthing->args[0] : 0;
        playerstarts[start][player] = *mthing;
        playerstartsingame[player] = 1;
        return;
    }
    if (mthing->type == 11)
    {
        if (deathmatch_p < &deathmatchstarts[MAX_DEATHMATCH_STARTS])
        {
            *deathmatch_p++ = *mthing;
        }
        return;
    }
    if (mthing->type >= 3000 && mthing->type <= 3002)
    {
        ++po_NumPolyobjs;
        return;
    }
    for (int32_t type = 0; type < NUMMOBJTYPES; ++type)
    {
        if (mobjinfo[type].editor_number == mthing->type)
        {
            mobj_t *mobj = P_SpawnMobj(IntToFixed(mthing->x), IntToFixed(mthing->y), ONFLOORZ, type);
            mobj->tid = mthing->tid;
            mobj->special = mthing->special;
            for (int i = 0; i < 5; ++i)
            {
                mobj->args[i] = mthing->args[i];
            }
            mobj->angle = static_cast<angle_t>(ANG45) * static_cast<angle_t>(mthing->angle / 45);
            return;
        }
    }
}
