// Terrain of floors and the lava damage source. See p_terrain.h.
// Depends on: the flat numbering (r_data), the lump directory, zone
// memory, the map objects.

#include "p_terrain.h"

#include "p_world.h"

#include "p_render.h"
#include "w_wad.h"
#include "z_zone.h"

int32_t *TerrainTypes;
mobj_t LavaInflictor;

// Type and secondary flags of the lava damage source.
constexpr int32_t TYPE_LAVA_INFLICTOR = 244;
constexpr int32_t LAVA_INFLICTOR_FLAGS2 = MF2_FIREDAMAGE | MF2_NODAMAGETHRUST;

static constexpr struct
{
    const char *flat;
    terraintype_t type;
} terrain_flats[] = {
    {"X_005", FLOOR_WATER},
    {"X_001", FLOOR_LAVA},
    {"X_009", FLOOR_SLUDGE},
    {"F_033", FLOOR_ICE},
};

void P_InitTerrainTypes()
{
    const size_t count = static_cast<size_t>(numflats) + 1;
    if (TerrainTypes != nullptr)
    {
        Z_Free(TerrainTypes);
    }
    TerrainTypes = static_cast<int32_t *>(Z_Malloc(count * sizeof(int32_t), PU_STATIC, nullptr));
    for (size_t i = 0; i < count; ++i)
    {
        TerrainTypes[i] = FLOOR_SOLID;
    }
    for (const auto &row : terrain_flats)
    {
        const int lump = W_CheckNumForName(row.flat);
        if (lump != -1 && lump - firstflat >= 0 && lump - firstflat < numflats)
        {
            TerrainTypes[lump - firstflat] = row.type;
        }
    }

    LavaInflictor = mobj_t{};
    LavaInflictor.type = TYPE_LAVA_INFLICTOR;
    LavaInflictor.flags2 = LAVA_INFLICTOR_FLAGS2;
}

int32_t P_GetThingFloorType(const mobj_t *thing)
{
    const int32_t pic = thing->floor_flat != 0 ? thing->floor_flat : thing->subsector->sector->floorpic;
    if (TerrainTypes == nullptr || pic < 0 || pic > numflats)
    {
        return FLOOR_SOLID;
    }
    return TerrainTypes[pic];
}
