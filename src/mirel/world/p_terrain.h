// Terrain of floors: the kind of ground each flat is (solid, ice, water,
// lava, sludge), which the thing-floor code reads for splashes, sinking
// and lava damage, and the source object that lava damage comes from.
// Depends on: the flat numbering, the map objects.
#pragma once

#include <cstdint>

#include "p_mobj.h"

enum terraintype_t : int32_t
{
    FLOOR_SOLID = 0,
    FLOOR_ICE = 1,
    FLOOR_LIQUID = 2,  // this kind and the ones after are liquids
    FLOOR_WATER = 3,
    FLOOR_LAVA = 4,
    FLOOR_SLUDGE = 5,
};

// Per flat number (one entry more than the flats); null before P_Init.
extern int32_t *TerrainTypes;
// All zero but its type and secondary flags: the source of lava damage.
extern mobj_t LavaInflictor;

// Play start-up: the terrain of the known liquid and ice flats, and the
// lava damage source.
void P_InitTerrainTypes();
// The terrain under a thing: of its own floor flat, or its sector's when
// it has none.
int32_t P_GetThingFloorType(const mobj_t *thing);
