// Fuzzes Mirel demo playback: two demos of the hub world are recorded once
// through the recording path (one with short turns, one with long tics);
// each input damages a copy of one of them, which is then played through
// the play-demo action and the tic function until it ends or 160 tics have
// run, so that the header, the extension flags, the player and class bytes,
// the tic count, the record reader and the end of playback all see
// damaged bytes.
//
// Input layout: one control byte, a 16-bit little-endian length to cut the
// demo to (values at or above its size keep it whole), then any number of
// 3-byte patches: a 16-bit little-endian offset (taken modulo the demo's
// size) and the byte to put there. Control bits: 1 damages the long-tics
// demo, 2 puts the demo inside the world's WAD instead of a ".lmp" file of
// its own, 4 plays it as the only demo (its end quits), 8 passes
// "-strictdemos", 16 takes the rest of the input after the control byte
// as the demo itself instead of damaging a recorded one (its map byte
// made 1 unless it names one of the world's two maps), so that whole
// demos of any length, such as the sample's, are played too.
//
// A refused demo, an absent map or a quit ends in exit(); the exit trap
// returns to the next input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sanitizer/lsan_interface.h>
#include <unistd.h>
#include <vector>

#include "d_args.h"
#include "d_display.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_net.h"
#include "d_settings.h"
#include "exit_trap.h"
#include "g_demo.h"
#include "g_hub.h"
#include "g_rewind.h"
#include "mirel_fuzz_world.h"
#include "mn_menu.h"
#include "r_data.h"
#include "sv_save.h"

namespace
{

std::string folder;
std::string wad_path;
std::string demo_path;
std::string base_demos[2];

ticcmd_t cmds[NET_MAXPLAYERS];
int32_t ingame[NET_MAXPLAYERS];

char *args_plain[] = {const_cast<char *>("fuzz"), const_cast<char *>("-nogui"), nullptr};
char *args_strict[] = {const_cast<char *>("fuzz"), const_cast<char *>("-nogui"), const_cast<char *>("-strictdemos"),
                       nullptr};
char *args_long[] = {const_cast<char *>("fuzz"), const_cast<char *>("-nogui"), const_cast<char *>("-longtics"),
                     nullptr};

void UseArgs(char **args)
{
    myargv = args;
    myargc = 0;
    while (args[myargc] != nullptr)
    {
        ++myargc;
    }
}

void Tic(const ticcmd_t &command)
{
    memset(cmds, 0, sizeof(cmds));
    cmds[0] = command;
    for (int i = 0; i < NET_MAXPLAYERS; ++i)
    {
        ingame[i] = i < MAXPLAYERS && playeringame[i];
    }
    RunTic(cmds, ingame);
    ++gametic;
}

void ResetGame()
{
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        playeringame[i] = i == 0;
        PlayerClass[i] = static_cast<playerclass_t>(i % 3);
        players[i] = player_t{};
    }
    consoleplayer = displayplayer = 0;
    netgame = solonet = deathmatch = 0;
    netdemo = 0;
    demoplayback = demorecording = 0;
    singledemo = timingdemo = 0;
    respawnparm = nomonsters = 0;
    advancedemo = 0;
    MenuActive = 0;
    paused = 0;
    gametic = 0;
    gameaction = ga_nothing;
}

// A walk with turns (some finer than a short-tic demo keeps), strafes, use
// presses, looks and an artifact request.
std::string Record(const std::string &name, char **args)
{
    UseArgs(args);
    ResetGame();
    G_RecordDemo(2, 1, 1, (folder + "/" + name).c_str());
    gamestate = GS_LEVEL;
    for (int t = 0; t < 120; ++t)
    {
        ticcmd_t c{};
        c.forwardmove = static_cast<int8_t>(t % 40 < 30 ? 25 : -20);
        c.sidemove = static_cast<int8_t>(t % 16 < 8 ? 8 : -8);
        c.angleturn = static_cast<int16_t>((t % 24 < 12 ? 3 : -2) * 256 + (t % 7) * 19);
        c.buttons = (t % 10 == 0) ? BT_USE : (t % 13 == 0 ? BT_ATTACK : 0);
        c.lookfly = static_cast<uint8_t>(t % 30 == 5 ? 2 : 0);
        c.arti = static_cast<uint8_t>(t == 50 ? 1 : 0);
        Tic(c);
    }
    // The end of a recording writes the file and ends the program (past
    // the destructors of its locals: kept out of the leak checks).
    __lsan_disable();
    if (setjmp(exit_trap) == 0)
    {
        exit_trap_armed = true;
        G_CheckDemoStatus();
        exit_trap_armed = false;
    }
    __lsan_enable();
    const std::string path = G_DemoFileName();
    std::string bytes = ReadWholeFile(path);
    remove(path.c_str());
    if (bytes.size() <= DEMO_HEADER_SIZE)
    {
        fprintf(stderr, "fuzz_mirel_demo: the recording %s was not written\n", path.c_str());
        abort();
    }
    return bytes;
}

void Setup()
{
    folder = FuzzFolder();
    wad_path = folder + "/world.wad";
    demo_path = folder + "/fuzzdemo.lmp";
    static std::string save_dir = folder + "/";
    // The engine's own quit clears the slots; the folder goes with the
    // rest of the fuzzer's files.
    atexit([] {
        SV_ClearSlot(SAVE_SLOT_LIVE);
        SV_ClearSlot(SAVE_SLOT_REBORN);
    });
    StartFuzzMirelWorld(wad_path);
    SavePath = save_dir.data();
    rewind_enable = 0;
    vid_banners = 0;
    maxplayers = MAXPLAYERS;
    demoextend = 1;
    base_demos[0] = Record("short", args_plain);
    base_demos[1] = Record("long", args_long);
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
    if (size < 3)
    {
        return 0;
    }
    const uint8_t control = data[0];
    std::string demo;
    if ((control & 16) != 0)
    {
        demo.assign(reinterpret_cast<const char *>(data + 1), size - 1);
        if (demo[2] != 1 && demo[2] != 2)
        {
            demo[2] = 1;
        }
    }
    else
    {
        demo = base_demos[control & 1];
        const size_t cut = data[1] | (data[2] << 8);
        for (size_t pos = 3; pos + 3 <= size; pos += 3)
        {
            const size_t offset = (data[pos] | (data[pos + 1] << 8)) % demo.size();
            demo[offset] = static_cast<char>(data[pos + 2]);
        }
        if (cut < demo.size())
        {
            demo.resize(cut);
        }
    }

    // The world's WAD and the demo, as "-playdemo" adds them.
    const bool in_wad = (control & 2) != 0;
    static WadWriter world = FuzzMirelWad();
    WadWriter wad = world;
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

    UseArgs((control & 8) ? args_strict : args_plain);
    ResetGame();
    static char lump_name[9];
    snprintf(lump_name, sizeof(lump_name), "%s", in_wad ? "FUZZDEMO" : lumpinfo[numlumps - 1]->name);
    defdemoname = lump_name;
    singledemo = (control & 4) ? 1 : 0;
    gamestate = GS_DEMOSCREEN;
    gameaction = ga_playdemo;

    // A fatal error jumps out past the destructors of the engine's local
    // containers, which the engine never sees (it exits): what is allocated
    // here is kept out of the leak checks.
    __lsan_disable();
    if (setjmp(exit_trap) == 0)
    {
        exit_trap_armed = true;
        for (int tic = 0; tic < 160 && (tic == 0 || demoplayback); ++tic)
        {
            Tic(ticcmd_t{});
        }
        exit_trap_armed = false;
    }
    __lsan_enable();
    demoplayback = 0;
    netgame = solonet = 0;
    SV_AbortStream();
    return 0;
}
