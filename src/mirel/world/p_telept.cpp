// Teleporters and thing spawners. See p_telept.h.
// Depends on: the world records, the thing-id list, position checks and
// moves, the actors, sound, terrain, P_Random.

#include "p_telept.h"

#include "d_player.h"
#include "i_system.h"
#include "info.h"
#include "m_random.h"
#include "p_acs.h"
#include "p_game.h"
#include "p_map.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_terrain.h"
#include "p_world.h"
#include "sounds.h"

// Moves things to map spots and creates new things at them. Spots are found by walking TIDList for
// an id, with the thing itself at the same index of TIDMobj. EV_Teleport picks one of the matching
// spots at random and hands its position to P_Teleport, which makes the move and then settles
// height, view, angle and momentum. The two spawners first turn a script type into a table row,
// then work through the matching spots and report success if at least one new thing could be
// placed.
constexpr int ROW_TELEPORT_FOG = 224;

static void Fog(fixed_t x, fixed_t y, fixed_t z)
{
    mobj_t *fog = P_SpawnMobj(x, y, z, ROW_TELEPORT_FOG);
    S_StartSoundAtVolume(fog, sfx_Teleport, 127);
}

bool P_Teleport(mobj_t *thing, fixed_t x, fixed_t y, angle_t angle, bool useFog)
{
    // The old position and the height above the old floor are saved first because the move
    // overwrites them. The departure fog and flying things need them later.
    const fixed_t oldx = thing->x;
    const fixed_t oldy = thing->y;
    const fixed_t oldz = thing->z;
    const fixed_t aboveFloor = WrapSub(thing->z, thing->floor_z);
    if (!P_TeleportMove(thing, x, y))
    {
        return false;
    }
    player_t *player = thing->player;
    const bool missile = (thing->flags & MF_MISSILE) != 0;
    // The ceiling is read when this is called, after the move, so it is the one at the
    // destination. With a ceiling at 128 and a height of 64, a z of 100 becomes 64.
    auto belowCeiling = [&](fixed_t z) {
        const fixed_t top = WrapSub(thing->ceiling_z, thing->height);
        return z > top ? top : z;
    };
    if (player != nullptr)
    {
        // A flying player keeps the height above the floor: 40 units up over floor 0 becomes z 104
        // over floor 64, if the ceiling allows. On the ground the player lands on the new floor.
        if (player->powers[pw_flight] != 0 && aboveFloor != 0)
        {
            thing->z = belowCeiling(WrapAdd(thing->floor_z, aboveFloor));
            player->view_z = WrapAdd(thing->z, player->view_height);
        }
        else
        {
            thing->z = thing->floor_z;
            player->view_z = WrapAdd(thing->z, player->view_height);
            if (useFog)
            {
                player->look_dir = 0;
            }
        }
    }
    else if (missile)
    {
        thing->z = belowCeiling(WrapAdd(thing->floor_z, aboveFloor));
    }
    else
    {
        thing->z = thing->floor_z;
    }
    const int fine = static_cast<int>(angle >> ANGLETOFINESHIFT);
    if (useFog)
    {
        // Spots and actors stand on the floor, so their fog is raised by 32 units; a missile's fog
        // appears at its own height.
        const fixed_t lift = missile ? 0 : IntToFixed(32);
        Fog(oldx, oldy, WrapAdd(oldz, lift));
        Fog(WrapAdd(x, 20 * finecosine[fine]), WrapAdd(y, 20 * finesine[fine]), WrapAdd(thing->z, lift));
        // The short pause of 18 tics holds the player still on arrival. The speed power does away
        // with it.
        if (player != nullptr && player->powers[pw_speed] == 0)
        {
            thing->reaction_time = 18;
        }
        thing->angle = angle;
    }
    // The clip depends on the new sector, so it is worked out again after z is final: 10 units
    // when standing on non-solid terrain, otherwise 0.
    if ((thing->flags2 & MF2_FLOORCLIP) != 0)
    {
        const sector_t *sec = thing->subsector->sector;
        const int32_t flat = thing->floor_flat != 0 ? thing->floor_flat : sec->floorpic;
        thing->floor_clip = (thing->z == sec->floorheight && TerrainTypes[flat] > FLOOR_SOLID) ? IntToFixed(10) : 0;
    }
    // A missile flies on at its type's full speed in the new direction. Other things stop dead
    // with fog, while a silent teleport keeps their momentum.
    if (missile)
    {
        thing->momx = static_cast<fixed_t>((int64_t{thing->info->speed} * finecosine[fine]) >> 16);
        thing->momy = static_cast<fixed_t>((int64_t{thing->info->speed} * finesine[fine]) >> 16);
    }
    else if (useFog)
    {
        thing->momx = 0;
        thing->momy = 0;
        thing->momz = 0;
    }
    return true;
}

// The k-th (from 1) thing with tid, or null; searching ends at the first
// gone thing with the id.
static mobj_t *FindTID(int tid, int k)
{
    for (int i = 0; TIDList[i] != 0; ++i)
    {
        if (TIDList[i] == tid)
        {
            if (TIDMobj[i] == nullptr)
            {
                return nullptr;
            }
            if (--k == 0)
            {
                return TIDMobj[i];
            }
        }
    }
    return nullptr;
}

// Stops at a gone thing just as FindTID does, so each k from 1 to this count can be found.
static int CountTID(int tid)
{
    int count = 0;
    for (int i = 0; TIDList[i] != 0; ++i)
    {
        if (TIDList[i] == tid)
        {
            if (TIDMobj[i] == nullptr)
            {
                break;
            }
            ++count;
        }
    }
    return count;
}

bool EV_Teleport(int tid, mobj_t *thing, bool useFog)
{
    if (thing == nullptr || (thing->flags2 & MF2_NOTELEPORT) != 0)
    {
        return false;
    }
    const int count = CountTID(tid);
    // Leaving here also keeps the remainder below from dividing by zero. With 3 spots, a random
    // 200 gives 200 % 3 + 1, the third spot.
    if (count == 0)
    {
        return false;
    }
    const int k = P_Random() % count + 1;
    mobj_t *spot = FindTID(tid, k);
    if (spot == nullptr)
    {
        I_Error("Can't find teleport mapspot\n");
    }
    return P_Teleport(thing, spot->x, spot->y, spot->angle, useFog);
}

// The thing-type row of script thing type, or -1 for a type outside the
// table or one that the no-monsters option keeps out.
static int SpawnRow(uint8_t scriptType)
{
    if (scriptType >= ACS_THING_TYPES)
    {
        return -1;
    }
    const int row = TranslateThingType[scriptType];
    if (nomonsters && (mobjinfo[row].flags & MF_COUNTKILL) != 0)
    {
        return -1;
    }
    return row;
}

bool EV_ThingProjectile(const uint8_t *args, bool gravity)
{
    const int row = SpawnRow(args[1]);
    if (row < 0)
    {
        return false;
    }
    // Speeds are in eighths of a unit per tic, so 16 means 2 units. The angle byte has 256 steps
    // to a turn: 64 is a quarter turn, both here and in the shift by 24 below.
    const fixed_t speed = args[3] * 8192;
    const fixed_t vspeed = args[4] * 8192;
    const int fine = args[2] << 5;
    bool result = false;
    for (int i = 0; TIDList[i] != 0; ++i)
    {
        if (TIDList[i] != args[0])
        {
            continue;
        }
        mobj_t *spot = TIDMobj[i];
        if (spot == nullptr)
        {
            break;
        }
        mobj_t *mobj = P_SpawnMobj(spot->x, spot->y, spot->z, row);
        if (mobj->info->see_sound != 0)
        {
            S_StartSoundAtVolume(mobj, mobj->info->see_sound, 127);
        }
        mobj->target = spot;
        mobj->angle = static_cast<angle_t>(args[2]) << 24;
        mobj->momx = static_cast<fixed_t>((int64_t{speed} * finecosine[fine]) >> 16);
        mobj->momy = static_cast<fixed_t>((int64_t{speed} * finesine[fine]) >> 16);
        mobj->momz = vspeed;
        mobj->flags2 |= MF2_DROPPED;
        if (gravity)
        {
            mobj->flags &= ~MF_NOGRAVITY;
            mobj->flags2 |= MF2_LOWGRAVITY;
        }
        // The missile starts half a tic along its path, as 4096 is half of 8192. The move to that
        // same place then tests whether it fits; if not, it explodes and does not count as
        // success.
        mobj->z = WrapAdd(mobj->z, args[4] * 4096);
        mobj->x = WrapAdd(mobj->x, mobj->momx >> 1);
        mobj->y = WrapAdd(mobj->y, mobj->momy >> 1);
        if (!P_TryMove(mobj, mobj->x, mobj->y))
        {
            P_ExplodeMissile(mobj);
        }
        else
        {
            result = true;
        }
    }
    return result;
}

bool EV_ThingSpawn(const uint8_t *args, bool fog)
{
    const int row = SpawnRow(args[1]);
    if (row < 0)
    {
        return false;
    }
    bool result = false;
    for (int i = 0; TIDList[i] != 0; ++i)
    {
        if (TIDList[i] != args[0])
        {
            continue;
        }
        mobj_t *spot = TIDMobj[i];
        if (spot == nullptr)
        {
            break;
        }
        fixed_t z = spot->z;
        if ((mobjinfo[row].flags2 & MF2_FLOATBOB) != 0)
        {
            // Floating things are spawned by their height above the floor, not by an absolute z.
            z = WrapSub(z, spot->floor_z);
        }
        mobj_t *mobj = P_SpawnMobj(spot->x, spot->y, z, row);
        const uint32_t oldFlags = mobj->flags;
        // Checking a position can pick up items that are touched, so the flag is off during this
        // trial and restored afterwards.
        mobj->flags &= ~MF_PICKUP;
        const bool fits = P_CheckPosition(mobj, mobj->x, mobj->y);
        mobj->flags = oldFlags;
        // The position check covers the plan view only, so floor and ceiling are compared here. A
        // thing that does not fit is removed, and the next spot is still tried.
        if (!fits || mobj->z < mobj->floor_z || WrapAdd(mobj->z, mobj->height) > mobj->ceiling_z)
        {
            P_RemoveMobj(mobj);
            continue;
        }
        mobj->angle = static_cast<angle_t>(args[2]) << 24;
        if (fog)
        {
            Fog(spot->x, spot->y, WrapAdd(spot->z, IntToFixed(32)));
        }
        mobj->flags2 |= MF2_DROPPED;
        if ((mobj->flags2 & MF2_FLOATBOB) != 0)
        {
            mobj->special1 = WrapSub(mobj->z, mobj->floor_z);
        }
        result = true;
    }
    return result;
}
