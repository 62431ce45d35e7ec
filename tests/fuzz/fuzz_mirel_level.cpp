// Fuzzes Mirel level loading: map lumps from the input, loaded through the
// whole level set-up (classic and extended nodes, loaded and built block
// maps, padded reject tables, things, tagged lines), then a few moves,
// sight checks and traversals over the result.
//
// Input layout: one control byte, then up to ten map lumps in map order
// (THINGS, LINEDEFS, SIDEDEFS, VERTEXES, SEGS, SSECTORS, NODES, SECTORS,
// REJECT, BLOCKMAP), each a 16-bit little-endian length and its bytes. A
// lump that is missing or empty in the input is taken from a small valid
// two-room map, so that one lump at a time can be broken. Control bits: 1
// passes "-blockmap", 2 wraps the NODES bytes as a "XNOD" stream, 4
// deflates them into a "ZNOD" stream, 8 plays deathmatch.
//
// A malformed level ends in a fatal error, which calls exit(); the exit
// trap returns to the next input instead. Everything the loader allocates
// carries the level tag and is freed by the next load.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "d_player.h"
#include "exit_trap.h"
#include "g_game.h"
#include "m_argv.h"
#include "mirel_wad.h"
#include "p_map.h"
#include "p_mapinfo.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_sight.h"
#include "process.h"
#include "r_data.h"
#include "r_geom.h"
#include "scratch_files.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

std::string wad_path;

std::vector<std::string> DefaultLumps()
{
    mirel_plan_t plan = MirelSquareRoomPlan(256);
    plan.rooms[0].x1 = 128;
    plan.rooms.push_back({128, 0, 256, 256, 16, 128, "FLOOR", "CEIL", 160, 0, 0, "WALL"});
    plan.specials = {{0, 1, 0, 121, {3, 0, 0, 0, 0}, ""}};
    plan.things[0].x = 64;
    const mirel_map_t map = BuildMirelMap(plan);
    return {MakeMirelThings(map.things), MakeMirelLinedefs(map.linedefs), MakeSidedefs(map.sidedefs),
            MakeVertexes(map.vertexes),  map.segs,                         map.ssectors,
            map.nodes,                   MakeSectors(map.sectors),         map.reject,
            map.blockmap};
}

void Setup()
{
    static char *args[] = {const_cast<char *>("fuzz"), const_cast<char *>("-nogui"), nullptr};
    myargc = 2;
    myargv = args;
    Z_Init();
    wad_path = FuzzPath("level.wad");
}

std::string Deflate(const std::string &data)
{
    uLongf size = compressBound(data.size());
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.data()),
              data.size(), 6);
    out.resize(size);
    return out;
}

// Moves, looks and traces over the loaded level.
bool Any(intercept_t *)
{
    return true;
}

void Exercise()
{
    for (int i = 0; i < numvertexes; ++i)
    {
        R_PointInSubsector(vertexes[i].x, vertexes[i].y);
    }
    if (numvertexes == 0)
    {
        return;
    }
    mobj_t *things[2];
    for (int k = 0; k < 2; ++k)
    {
        mobj_t *mo = static_cast<mobj_t *>(Z_Malloc(sizeof(mobj_t), PU_LEVEL, nullptr));
        *mo = mobj_t{};
        const vertex_t &v = vertexes[(k * 7) % numvertexes];
        mo->x = WrapAdd(v.x, 3 * FRACUNIT);
        mo->y = WrapAdd(v.y, 5 * FRACUNIT);
        mo->radius = 16 * FRACUNIT;
        mo->height = 56 * FRACUNIT;
        mo->flags = MF_SOLID | MF_SHOOTABLE;
        P_SetThingPosition(mo);
        mo->z = mo->subsector->sector->floorheight;
        things[k] = mo;
    }
    P_CheckSight(things[0], things[1]);
    P_PathTraverse(things[0]->x, things[0]->y, things[1]->x, things[1]->y, PT_ADDLINES | PT_ADDTHINGS, Any);
    for (int step = 0; step < 8; ++step)
    {
        // Vornix vertexes may lie anywhere: the moves wrap as the engine's do.
        P_TryMove(things[0], WrapAdd(things[0]->x, ((step & 1) ? 24 : -8) * FRACUNIT),
                  WrapAdd(things[0]->y, ((step & 2) ? 24 : -8) * FRACUNIT));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = false;
    if (!ready)
    {
        Setup();
        ready = true;
    }
    if (size < 1)
    {
        return 0;
    }
    const uint8_t control = data[0];
    size_t pos = 1;

    static const char *const names[10] = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                                          "SSECTORS", "NODES",  "SECTORS",  "REJECT",   "BLOCKMAP"};
    static const std::vector<std::string> defaults = DefaultLumps();
    std::vector<std::string> lumps = defaults;
    for (int i = 0; i < 10 && pos + 2 <= size; ++i)
    {
        size_t length = data[pos] | (data[pos + 1] << 8);
        pos += 2;
        if (length > size - pos)
        {
            length = size - pos;
        }
        if (length > 0)
        {
            lumps[static_cast<size_t>(i)].assign(reinterpret_cast<const char *>(data + pos), length);
        }
        pos += length;
    }
    if (control & 4)
    {
        lumps[6] = "ZNOD" + Deflate(lumps[6]);
    }
    else if (control & 2)
    {
        lumps[6] = "XNOD" + lumps[6];
    }

    // The colour tables take long to make: once.
    static const std::string playpal = MakePlaypal();
    static const std::string colormap = MakeColormap();
    WadWriter wad(true);
    wad.Add("PLAYPAL", playpal).Add("COLORMAP", colormap).Add("MAPINFO", "map 1 \"Fuzz\"\n");
    AddLevelPictures(wad, {{"WALL", 64, 128}});
    wad.Add("MAP01");
    for (int i = 0; i < 10; ++i)
    {
        wad.Add(names[i], lumps[static_cast<size_t>(i)]);
    }
    wad.Add("BEHAVIOR", EmptyBehavior());
    FuzzWriteFile(wad_path, wad.Build());

    W_Shutdown();
    R_ShutdownData();
    if (W_AddFile(wad_path.c_str()) == nullptr)
    {
        return 0;
    }
    W_GenerateHashTable();
    R_InitFlats();
    R_InitTextures();

    static char *args_blockmap[] = {const_cast<char *>("fuzz"), const_cast<char *>("-nogui"),
                                    const_cast<char *>("-blockmap"), nullptr};
    static char *args_plain[] = {const_cast<char *>("fuzz"), const_cast<char *>("-nogui"), nullptr};
    myargv = (control & 1) ? args_blockmap : args_plain;
    myargc = (control & 1) ? 3 : 2;

    gamemap = 1;
    gameskill = 2;
    deathmatch = (control & 8) ? 1 : 0;
    consoleplayer = 0;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        playeringame[i] = i == 0;
        players[i] = player_t{};
    }

    if (setjmp(exit_trap) == 0)
    {
        exit_trap_armed = true;
        P_Init();
        G_DoLoadLevel();
        Exercise();
        exit_trap_armed = false;
    }
    return 0;
}
