// Fuzzes level loading: map lumps from the input, loaded through the whole
// level setup (every node format, built and loaded blockmaps, padded
// reject tables, thing spawning).
//
// Input layout: one control byte, then up to ten map lumps in map order
// (THINGS, LINEDEFS, SIDEDEFS, VERTEXES, SEGS, SSECTORS, NODES, SECTORS,
// REJECT, BLOCKMAP), each a 16-bit little-endian length and its bytes. A
// lump that is missing or empty in the input is taken from a small valid
// room, so that the fuzzer can break one lump at a time and still reach
// the steps after it. Control bits: 1 adds a BEHAVIOR lump (lines in the
// 16-byte format), 2 names the map MAP01 in the 32-map game, 4 passes
// "-blockmap", 8 plays deathmatch, 16 turns monsters off, bits 5..6 pick
// the skill, and 128 compresses the given NODES bytes into a "ZNOD" lump
// (so that the compressed path reaches the stream reader, which random
// bytes would rarely do through a valid zlib stream).
//
// A malformed level ends in a fatal error, which calls exit(); this
// harness takes over exit() while a level loads and returns to the next
// input instead. Everything the loader allocates carries the level tag
// and is freed by the next load.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "d_iwad.h"
#include "exit_trap.h"
#include "g_game.h"
#include "m_argv.h"
#include "p_setup.h"
#include "process.h"
#include "r_data.h"
#include "r_main.h"
#include "scratch_files.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

std::string wad_path;

// The map lumps of a 256-unit room with a player start and a monster, its
// four walls in one subsector: no nodes (one subsector), no blockmap (so
// that the setup builds one), a one-byte reject.
std::vector<std::string> DefaultLumps()
{
    wad_map_t room = MakeSquareRoom(256);
    room.things = {{128, 128, 0, 1, 7}, {64, 64, 90, 3004, 7}};
    return {MakeThings(room.things),    MakeLinedefs(room.linedefs), MakeSidedefs(room.sidedefs),
            MakeVertexes(room.vertexes), room.segs,                  room.ssectors,
            "",                          MakeSectors(room.sectors),  room.reject,
            ""};
}

void Setup()
{
    static char *args[] = {const_cast<char *>("fuzz"), const_cast<char *>("-nogui"), nullptr};
    myargc = 2;
    myargv = args;
    Z_Init();
    wad_path = FuzzPath("level.wad");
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
    std::vector<std::string> lumps = DefaultLumps();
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

    if (control & 128)
    {
        std::string &nodes = lumps[6];
        uLongf packed_size = compressBound(nodes.size());
        std::string packed(packed_size, '\0');
        compress2(reinterpret_cast<Bytef *>(packed.data()), &packed_size,
                  reinterpret_cast<const Bytef *>(nodes.data()), nodes.size(), 6);
        packed.resize(packed_size);
        nodes = "ZNOD" + packed;
    }

    const bool commercial = (control & 2) != 0;
    WadWriter wad;
    AddLevelPictures(wad, {{"WALL", 64, 128}});
    wad.Add(commercial ? "MAP01" : "E1M1");
    for (int i = 0; i < 10; ++i)
    {
        wad.Add(names[i], lumps[static_cast<size_t>(i)]);
    }
    if (control & 1)
    {
        wad.Add("BEHAVIOR", std::string(8, '\0'));
    }

    FuzzWriteFile(wad_path, wad.Build());

    W_Shutdown();
    R_ShutdownData();
    if (W_AddFile(wad_path.c_str()) == nullptr)
    {
        return 0;
    }
    W_GenerateHashTable();
    // Only the picture tables: the colour set-up would dominate every run.
    R_InitFlats();
    R_InitTextures();
    R_InitSpriteLumps();

    static char *args_blockmap[] = {const_cast<char *>("fuzz"), const_cast<char *>("-nogui"),
                                    const_cast<char *>("-blockmap"), nullptr};
    static char *args_plain[] = {const_cast<char *>("fuzz"), const_cast<char *>("-nogui"), nullptr};
    myargv = (control & 4) ? args_blockmap : args_plain;
    myargc = (control & 4) ? 3 : 2;

    gamemode = commercial ? mode_commercial : mode_retail;
    gamemission = commercial ? mission_zarn2 : mission_zarn;
    gameversion = version_zarn_1_9;
    gameskill = (control >> 5) & 3;
    deathmatch = (control & 8) ? 1 : 0;
    nomonsters = (control & 16) ? 1 : 0;
    netgame = 0;
    demoplayback = 0;
    consoleplayer = 0;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        playeringame[i] = i == 0;
        players[i] = player_t{};
    }

    if (setjmp(exit_trap) == 0)
    {
        exit_trap_armed = true;
        P_SetupLevel(1, 1);
        exit_trap_armed = false;

        // The loaded tables must hold together: walk every point lookup
        // the play code will make at the vertexes.
        for (int i = 0; i < numvertexes; ++i)
        {
            R_PointInSubsector(vertexes[i].x, vertexes[i].y);
        }
    }
    return 0;
}
