// Helpers of the Mirel world tests. See mirel_world_fixture.h.

#include "mirel_world_fixture.h"

#include <gtest/gtest.h>

#include "d_main.h"
#include "d_player.h"
#include "g_game.h"
#include "mirel_fixture.h"
#include "mirel_render_fixture.h"
#include "p_mapinfo.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "z_zone.h"

// Brings the engine up for a world test in stages that depend on their order: a WAD is put
// together, the renderer and play data start from it, and a level is loaded out of that data. Bare
// map objects can then be linked into the loaded level. The state lives in the engine's globals,
// so only one level exists at a time.
WadWriter MirelWorldWad(const std::vector<std::pair<std::string, mirel_map_t>> &maps)
{
    WadWriter wad = MirelSample({"MAP01", "MAP02", "MAP03", "MAP04", "MAP05", "THINGS", "LINEDEFS", "SIDEDEFS",
                                 "VERTEXES", "SEGS", "SSECTORS", "NODES", "SECTORS", "REJECT", "BLOCKMAP", "BEHAVIOR"});
    for (const auto &[marker, map] : maps)
    {
        AddMirelMap(wad, marker, map);
    }
    return wad;
}

void StartMirelWorld(const WadWriter &wad, const std::string &path)
{
    StartMirelRenderer(wad, path);
    ::testing::internal::CaptureStdout();
    P_Init();
    ::testing::internal::GetCapturedStdout();
}

std::string SetUpMirelLevel(int map)
{
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        playeringame[i] = i == 0;
        // Each slot is reset, so nothing an earlier level left in a player carries over.
        players[i] = player_t{};
    }
    consoleplayer = displayplayer = 0;
    deathmatch = 0;
    gameskill = 2;
    gamemap = map;
    ::testing::internal::CaptureStdout();
    G_DoLoadLevel();
    return ::testing::internal::GetCapturedStdout();
}

mobj_t *TestThing(int x, int y, int z, int radius, int height, uint32_t flags, uint32_t flags2)
{
    mobj_t *mobj = static_cast<mobj_t *>(Z_Malloc(sizeof(mobj_t), PU_LEVEL, nullptr));
    *mobj = mobj_t{};
    // A type row with no states, sounds, pain chance or mass.
    mobj->type = MT_MAPSPOT;
    mobj->info = &mobjinfo[MT_MAPSPOT];
    mobj->x = x * FRACUNIT;
    mobj->y = y * FRACUNIT;
    mobj->z = z * FRACUNIT;
    mobj->radius = radius * FRACUNIT;
    mobj->height = height * FRACUNIT;
    mobj->flags = static_cast<int32_t>(flags);
    mobj->flags2 = static_cast<int32_t>(flags2);
    mobj->health = 100;
    P_SetThingPosition(mobj);
    // The subsector is known only after P_SetThingPosition has linked the object, so these two
    // reads must follow it.
    mobj->floor_z = mobj->subsector->sector->floorheight;
    mobj->ceiling_z = mobj->subsector->sector->ceilingheight;
    return mobj;
}
