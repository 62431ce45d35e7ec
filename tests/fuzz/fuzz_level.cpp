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

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "d_iwad.h"
#include "g_game.h"
#include "m_argv.h"
#include "p_setup.h"
#include "r_data.h"
#include "r_main.h"
#include "w_wad.h"
#include "z_zone.h"

namespace
{

jmp_buf level_failed;
volatile bool loading_level = false;

}  // namespace

// A fatal error while a level loads returns to the harness.
extern "C" void exit(int status) noexcept
{
    if (loading_level)
    {
        loading_level = false;
        longjmp(level_failed, 1);
    }
    using exit_t = void (*)(int);
    static exit_t real_exit = reinterpret_cast<exit_t>(dlsym(RTLD_NEXT, "exit"));
    if (real_exit != nullptr)
    {
        real_exit(status);
    }
    _exit(status);
}

namespace
{

char wad_path[64];

void Put16(std::string &out, int v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string &out, int32_t v)
{
    for (int i = 0; i < 4; ++i)
    {
        out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    }
}

void PutName(std::string &out, const char *name)
{
    char padded[8] = {};
    memcpy(padded, name, strnlen(name, 8));
    out.append(padded, 8);
}

struct lump_t
{
    std::string name;
    std::string data;
};

std::string BuildWad(const std::vector<lump_t> &lumps)
{
    std::string body;
    std::string directory;
    for (const lump_t &lump : lumps)
    {
        Put32(directory, static_cast<int32_t>(12 + body.size()));
        Put32(directory, static_cast<int32_t>(lump.data.size()));
        PutName(directory, lump.name.c_str());
        body += lump.data;
    }
    std::string wad = "PWAD";
    Put32(wad, static_cast<int32_t>(lumps.size()));
    Put32(wad, static_cast<int32_t>(12 + body.size()));
    return wad + body + directory;
}

// A 64 x 64 flat of one colour.
std::string Flat(char colour)
{
    return std::string(4096, colour);
}

// An 8 x 8 column-post picture of one colour.
std::string Patch()
{
    std::string out;
    Put16(out, 8);
    Put16(out, 8);
    Put16(out, 0);
    Put16(out, 0);
    for (int x = 0; x < 8; ++x)
    {
        Put32(out, 8 + 32 + x * 13);
    }
    for (int x = 0; x < 8; ++x)
    {
        out += std::string("\x00\x08\x00", 3) + std::string(8, '\x05') + std::string("\x00\xFF", 2);
    }
    return out;
}

std::vector<lump_t> Resources()
{
    std::string pnames;
    Put32(pnames, 1);
    PutName(pnames, "WALLP");
    std::string textures;
    Put32(textures, 1);
    Put32(textures, 8);
    PutName(textures, "WALL");
    Put32(textures, 0);
    Put16(textures, 64);
    Put16(textures, 128);
    Put32(textures, 0);
    Put16(textures, 1);
    for (int v : {0, 0, 0, 1, 0})
    {
        Put16(textures, v);
    }
    return {{"F_START", ""}, {"FLOOR", Flat(1)},   {"CEIL", Flat(2)},
            {"F_SKY1", Flat(3)}, {"F_END", ""},   {"WALLP", Patch()},
            {"PNAMES", pnames}, {"TEXTURE1", textures}, {"S_START", ""},
            {"S_END", ""}};
}

// The map lumps of a 256-unit room with a player start and a monster, its
// four walls in one subsector.
std::vector<std::string> DefaultLumps()
{
    std::string things;
    for (int v : {128, 128, 0, 1, 7, 64, 64, 90, 3004, 7})
    {
        Put16(things, v);
    }
    std::string lines;
    std::string sides;
    std::string segs;
    const int angles[4] = {0x4000, 0, 0xC000, 0x8000};
    for (int i = 0; i < 4; ++i)
    {
        for (int v : {i, (i + 1) % 4, 1, 0, 0, i, 0xFFFF})
        {
            Put16(lines, v);
        }
        Put16(sides, 0);
        Put16(sides, 0);
        PutName(sides, "-");
        PutName(sides, "-");
        PutName(sides, "WALL");
        Put16(sides, 0);
        for (int v : {i, (i + 1) % 4, angles[i], i, 0, 0})
        {
            Put16(segs, v);
        }
    }
    std::string vertexes;
    for (int v : {0, 0, 0, 256, 256, 256, 256, 0})
    {
        Put16(vertexes, v);
    }
    std::string subsectors;
    Put16(subsectors, 4);
    Put16(subsectors, 0);
    std::string sectors;
    Put16(sectors, 0);
    Put16(sectors, 128);
    PutName(sectors, "FLOOR");
    PutName(sectors, "CEIL");
    for (int v : {160, 0, 0})
    {
        Put16(sectors, v);
    }
    // No nodes (one subsector), no blockmap (built), a one-byte reject.
    return {things, lines, sides, vertexes, segs, subsectors, "", sectors, std::string(1, '\0'), ""};
}

void Setup()
{
    static char *args[] = {const_cast<char *>("fuzz"), const_cast<char *>("-nogui"), nullptr};
    myargc = 2;
    myargv = args;
    Z_Init();
    snprintf(wad_path, sizeof(wad_path), "/tmp/fuzz_level_%d.wad", static_cast<int>(getpid()));
    atexit([] { unlink(wad_path); });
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
    std::vector<lump_t> wad = Resources();
    wad.push_back({commercial ? "MAP01" : "E1M1", ""});
    for (int i = 0; i < 10; ++i)
    {
        wad.push_back({names[i], lumps[static_cast<size_t>(i)]});
    }
    if (control & 1)
    {
        wad.push_back({"BEHAVIOR", std::string(8, '\0')});
    }

    const std::string bytes = BuildWad(wad);
    FILE *f = fopen(wad_path, "wb");
    if (f == nullptr)
    {
        return 0;
    }
    const bool written = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (fclose(f) != 0 || !written)
    {
        return 0;
    }

    W_Shutdown();
    R_ShutdownData();
    if (W_AddFile(wad_path) == nullptr)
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

    if (setjmp(level_failed) == 0)
    {
        loading_level = true;
        P_SetupLevel(1, 1);
        loading_level = false;

        // The loaded tables must hold together: walk every point lookup
        // the play code will make at the vertexes.
        for (int i = 0; i < numvertexes; ++i)
        {
            R_PointInSubsector(vertexes[i].x, vertexes[i].y);
        }
    }
    return 0;
}
