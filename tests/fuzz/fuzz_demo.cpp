// Fuzzes demo playback: the input is a demo file, played on a small room
// through the play-demo action and the tic function until it ends (at most
// 200 tics), so that the header, the version checks, the record reader, the
// length count and the end of playback all see arbitrary bytes.
//
// Input layout: one control byte, then the demo file. Control bits: 1 sets
// the header's map byte to 1 (so that most headers reach the level and the
// records instead of stopping at an absent map), 2 puts the demo inside the
// WAD instead of a ".lmp" file of its own, 4 plays it as a single demo
// (its end quits), 8 emulates version 1.666 instead of 1.9, 16 passes
// "-strictdemos".
//
// A refused demo or an absent map ends in a fatal error or a quit, which
// calls exit(); this harness takes over exit() while a demo plays and
// returns to the next input instead.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "d_iwad.h"
#include "d_loop.h"
#include "d_zarnloop.h"
#include "exit_trap.h"
#include "g_demo.h"
#include "g_game.h"
#include "m_argv.h"
#include "p_setup.h"
#include "process.h"
#include "r_data.h"
#include "scratch_files.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

std::string wad_path;
std::string demo_path;

// Pictures and flats, then MAP01: a 256-unit room with the starts of
// players 1 and 2 and a monster, its four walls in one subsector, no
// nodes and no blockmap (the setup builds one).
WadWriter GameWad()
{
    WadWriter wad;
    AddLevelPictures(wad, {{"WALL", 64, 128}});
    wad_map_t room = MakeSquareRoom(256);
    room.things = {{128, 128, 0, 1, 7}, {64, 64, 0, 2, 7}, {200, 200, 90, 3004, 7}};
    room.blockmap.clear();
    AddMap(wad, "MAP01", room);
    return wad;
}

void Setup()
{
    Z_Init();
    wad_path = FuzzPath("game.wad");
    demo_path = FuzzPath("fuzzdemo.lmp");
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
    std::string demo(reinterpret_cast<const char *>(data + 1), size - 1);
    if ((control & 1) != 0 && demo.size() > 3)
    {
        demo[static_cast<uint8_t>(demo[0]) < 5 ? 2 : 3] = 1;
    }

    WadWriter wad = GameWad();
    const bool in_wad = (control & 2) != 0;
    if (in_wad)
    {
        wad.Add("FUZZDEMO", demo);
    }
    FuzzWriteFile(wad_path, wad.Build());
    if (!in_wad)
    {
        FuzzWriteFile(demo_path, demo);
    }

    W_Shutdown();
    R_ShutdownData();
    if (W_AddFile(wad_path.c_str()) == nullptr || (!in_wad && W_AddFile(demo_path.c_str()) == nullptr))
    {
        return 0;
    }
    W_GenerateHashTable();
    R_InitFlats();
    R_InitTextures();
    R_InitSpriteLumps();

    static char *args_plain[] = {const_cast<char *>("fuzz"), const_cast<char *>("-nogui"), nullptr};
    static char *args_strict[] = {const_cast<char *>("fuzz"), const_cast<char *>("-nogui"),
                                  const_cast<char *>("-strictdemos"), nullptr};
    myargv = (control & 16) ? args_strict : args_plain;
    myargc = (control & 16) ? 3 : 2;

    static char lump_name[9];
    snprintf(lump_name, sizeof(lump_name), "%s", in_wad ? "FUZZDEMO" : lumpinfo[numlumps - 1]->name);
    lump_name[8] = '\0';
    defdemoname = lump_name;

    gamemode = mode_commercial;
    gamemission = mission_zarn2;
    gameversion = (control & 8) ? version_zarn_1_666 : version_zarn_1_9;
    gamestate = GS_DEMOSCREEN;
    gameaction = ga_playdemo;
    deathmatch = 0;
    netgame = 0;
    netdemo = 0;
    demoplayback = 0;
    demorecording = 0;
    timingdemo = 0;
    singledemo = (control & 4) ? 1 : 0;
    advancedemo = 0;
    consoleplayer = 0;
    displayplayer = 0;
    paused = 0;
    menuactive = 0;
    gametic = 0;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        playeringame[i] = i == 0;
        players[i] = player_t{};
    }

    static ticcmd_t cmds[NET_MAXPLAYERS];
    static int32_t ingame[NET_MAXPLAYERS];
    if (setjmp(exit_trap) == 0)
    {
        exit_trap_armed = true;
        for (int tic = 0; tic < 200 && (tic == 0 || demoplayback); ++tic)
        {
            memset(cmds, 0, sizeof(cmds));
            for (int i = 0; i < NET_MAXPLAYERS; ++i)
            {
                ingame[i] = i < MAXPLAYERS && playeringame[i];
            }
            RunTic(cmds, ingame);
            ++gametic;
        }
        exit_trap_armed = false;
    }
    demoplayback = 0;
    netgame = 0;
    return 0;
}
