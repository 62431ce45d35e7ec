// Fuzzes a level in play: map lumps from the input are loaded through the
// whole level setup, the world runs for a few tics with commands from the
// input, and the player's view is drawn once into the largest frame the
// engine makes (six times the classic size, 32:9). A level that loads can
// still break the simulation or the renderer (a node tree too deep for a
// recursive walk, a blockmap that points outside, a sector that no seg
// bounds); this target finds those.
//
// Input layout: one control byte, then up to ten map lumps in map order
// (THINGS, LINEDEFS, SIDEDEFS, VERTEXES, SEGS, SSECTORS, NODES, SECTORS,
// REJECT, BLOCKMAP), each a 24-bit little-endian length and its bytes (a
// missing or empty lump comes from a small valid room); the bytes after
// the lumps are tic commands of 4 bytes (forward, side, turn, buttons), at
// most 8. Control bits: 1 adds a BEHAVIOR lump, 2 names the map MAP01 in
// the 32-map game, 4 passes "-blockmap", 16 turns monsters off, bits 5..6
// pick the skill, 128 compresses the NODES bytes into a "ZNOD" lump.
//
// Each input runs on a thread with a small stack (2 MiB), so that recursion
// as deep as the input can make it shows up as a crash rather than passing
// on the main thread's larger stack. A malformed level ends in a fatal
// error, which calls exit(); this harness takes over exit() on that thread
// and returns to the next input. The map file is marked for reloading, so
// that each level setup reads it anew; everything the level allocates
// carries the level tag and is freed by the next setup.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include <pthread.h>
#include <zlib.h>

#include "d_iwad.h"
#include "d_loop.h"
#include "exit_trap.h"
#include "g_game.h"
#include "i_video.h"
#include "m_argv.h"
#include "p_init.h"
#include "p_setup.h"
#include "p_tick.h"
#include "process.h"
#include "r_data.h"
#include "r_main.h"
#include "scratch_files.h"
#include "v_video.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

std::string resource_path;
std::string map_path;
std::vector<pixel_t> frame;

// The sprites the things of a small level and the player's weapon use, each
// with frames A to Z for all rotations.
const char *const sprite_names[] = {"PLAY", "POSS", "SPOS", "TROO", "SARG", "HEAD", "SKUL", "BAR1",
                                    "BEXP", "PUFF", "BLUD", "BAL1", "BAL2", "TFOG", "IFOG", "MISL",
                                    "PISG", "PISF", "PUNG", "SHTG", "SHTF", "STIM", "MEDI", "CLIP",
                                    "ARM1", "SHEL", "BKEY", "BON1", "TRE1", "COLU"};

std::vector<std::string> DefaultLumps()
{
    wad_map_t room = MakeSquareRoom(256);
    room.things = {{128, 128, 0, 1, 7}, {64, 64, 90, 3004, 7}, {200, 200, 0, 2035, 7}};
    return {MakeThings(room.things),    MakeLinedefs(room.linedefs), MakeSidedefs(room.sidedefs),
            MakeVertexes(room.vertexes), room.segs,                  room.ssectors,
            "",                          MakeSectors(room.sectors),  room.reject,
            ""};
}

std::string MapWad(const std::vector<std::string> &lumps, bool commercial, bool behavior)
{
    static const char *const names[10] = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                                          "SSECTORS", "NODES",  "SECTORS",  "REJECT",   "BLOCKMAP"};
    WadWriter wad;
    wad.Add(commercial ? "MAP01" : "E1M1");
    for (int i = 0; i < 10; ++i)
    {
        wad.Add(names[i], lumps[static_cast<size_t>(i)]);
    }
    if (behavior)
    {
        wad.Add("BEHAVIOR", std::string(8, '\0'));
    }
    return wad.Build();
}

void Setup()
{
    static char *args[] = {const_cast<char *>("fuzz"), const_cast<char *>("-nogui"), nullptr};
    myargc = 2;
    myargv = args;
    Z_Init();
    if (freopen("/dev/null", "w", stdout) == nullptr)
    {
        abort();
    }
    resource_path = FuzzPath("resources.wad");
    map_path = FuzzPath("map.wad");

    WadWriter wad(true);
    wad.Add("PLAYPAL", MakePlaypal()).Add("COLORMAP", MakeColormap());
    std::vector<WadWriter::lump_t> sprites;
    for (const char *name : sprite_names)
    {
        for (char frame_letter = 'A'; frame_letter <= 'Z'; ++frame_letter)
        {
            sprites.push_back({std::string(name) + frame_letter + "0", ""});
        }
    }
    AddLevelPictures(wad, {{"WALL", 64, 128}, {"SKY1", 256, 128}}, sprites);
    FuzzWriteFile(resource_path, wad.Build());
    FuzzWriteFile(map_path, MapWad(DefaultLumps(), false, false));
    const std::string marked = std::string("~") + map_path;
    if (W_AddFile(resource_path.c_str()) == nullptr || W_AddFile(marked.c_str()) == nullptr)
    {
        abort();
    }
    W_GenerateHashTable();

    gamemode = mode_retail;
    gamemission = mission_zarn;
    gameversion = version_zarn_1_9;
    R_Init();
    P_Init();
    skyflatnum = R_FlatNumForName("F_SKY1");
    skytexture = R_TextureNumForName("SKY1");

    // The largest frame: six times the classic size, 32:9.
    vid_resolution = 6;
    vid_widescreen = 5;
    vid_aspect_ratio_correct = 1;
    NONWIDEWIDTH = 320 * vid_resolution;
    SCREENHEIGHT = 200 * vid_resolution;
    SCREENWIDTH = I_ScreenWidthFor(0, 0);
    SCREENAREA = SCREENWIDTH * SCREENHEIGHT;
    WIDESCREENDELTA = ((SCREENWIDTH - NONWIDEWIDTH) / vid_resolution) / 2;
    V_Init();
    frame.assign(static_cast<size_t>(SCREENAREA), 0);
    I_VideoBuffer = frame.data();
    dest_screen = I_VideoBuffer;
    R_SetViewSize(11, 0);
    R_ExecuteSetViewSize();
    singletics = 1;
    precache = 0;
}

struct play_input_t
{
    uint8_t control;
    std::vector<ticcmd_t> tics;
};

// Sets up the level, runs its tics and draws it; on the small thread.
void *Play(void *argument)
{
    const play_input_t *input = static_cast<const play_input_t *>(argument);
    if (setjmp(exit_trap) == 0)
    {
        exit_trap_armed = true;
        P_SetupLevel(1, 1);
        gamestate = GS_LEVEL;
        for (const ticcmd_t &cmd : input->tics)
        {
            players[0].cmd = cmd;
            P_Ticker();
        }
        if (players[0].mobj != nullptr)
        {
            R_RenderPlayerView(&players[0]);
        }
        exit_trap_armed = false;
    }
    return nullptr;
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
    play_input_t input;
    input.control = data[0];
    size_t pos = 1;
    std::vector<std::string> lumps = DefaultLumps();
    for (int i = 0; i < 10 && pos + 3 <= size; ++i)
    {
        size_t length = data[pos] | (data[pos + 1] << 8) | (static_cast<size_t>(data[pos + 2]) << 16);
        pos += 3;
        length = length < size - pos ? length : size - pos;
        if (length > 0)
        {
            lumps[static_cast<size_t>(i)].assign(reinterpret_cast<const char *>(data + pos), length);
        }
        pos += length;
    }
    for (; pos + 4 <= size && input.tics.size() < 8; pos += 4)
    {
        ticcmd_t cmd{};
        cmd.forwardmove = static_cast<int8_t>(data[pos]);
        cmd.sidemove = static_cast<int8_t>(data[pos + 1]);
        cmd.angleturn = static_cast<int16_t>(data[pos + 2] << 8);
        cmd.buttons = data[pos + 3];
        input.tics.push_back(cmd);
    }

    if (input.control & 128)
    {
        std::string &nodes = lumps[6];
        uLongf packed_size = compressBound(nodes.size());
        std::string packed(packed_size, '\0');
        compress2(reinterpret_cast<Bytef *>(packed.data()), &packed_size,
                  reinterpret_cast<const Bytef *>(nodes.data()), nodes.size(), 6);
        packed.resize(packed_size);
        nodes = "ZNOD" + packed;
    }
    const bool commercial = (input.control & 2) != 0;
    FuzzWriteFile(map_path, MapWad(lumps, commercial, (input.control & 1) != 0));

    static char *args_blockmap[] = {const_cast<char *>("fuzz"), const_cast<char *>("-nogui"),
                                    const_cast<char *>("-blockmap"), nullptr};
    static char *args_plain[] = {const_cast<char *>("fuzz"), const_cast<char *>("-nogui"), nullptr};
    myargv = (input.control & 4) ? args_blockmap : args_plain;
    myargc = (input.control & 4) ? 3 : 2;
    gamemode = commercial ? mode_commercial : mode_retail;
    gamemission = commercial ? mission_zarn2 : mission_zarn;
    gameskill = (input.control >> 5) & 3;
    deathmatch = 0;
    nomonsters = (input.control & 16) ? 1 : 0;
    netgame = 0;
    demoplayback = 0;
    consoleplayer = 0;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        playeringame[i] = i == 0;
        players[i] = player_t{};
    }

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 2 << 20);
    pthread_t thread;
    if (pthread_create(&thread, &attr, Play, &input) != 0)
    {
        abort();
    }
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    return 0;
}
