// Fuzzes the Mirel hub-save loader: a game on a hub map in motion (movers,
// lights, polyobjects, monsters, a script waiting in its delay, sound
// sequences) is saved once into slot 0 of a private save folder; each
// input damages a copy of its game file or of its map file, puts the pair
// in slot 1 and loads it through the load action the menus request, then
// runs a few tics of the loaded game.
//
// Input layout: one control byte, a 16-bit little-endian length to cut the
// chosen file to (values at or above its size keep it whole), then any
// number of 3-byte patches: a 16-bit little-endian offset (taken modulo the
// file's size) and the byte to put there. Control bits: 1 damages the map
// file instead of the game file, 2 forces the load (as the menus do after
// the player accepted a game of other data).
//
// A damaged save ends in a fatal error, which calls exit(); the exit trap
// returns to the next input, which starts from a freshly set-up map.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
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
#include "sv_save.h"

namespace
{

std::string folder;
std::string save_dir;
std::string base_game;
std::string base_map;

ticcmd_t cmds[NET_MAXPLAYERS];
int32_t ingame[NET_MAXPLAYERS];

// A walk with turns, strafes and use presses.
void Tic(int tic)
{
    memset(cmds, 0, sizeof(cmds));
    cmds[0].forwardmove = static_cast<int8_t>(tic % 40 < 30 ? 25 : -20);
    cmds[0].sidemove = static_cast<int8_t>(tic % 16 < 8 ? 8 : -8);
    cmds[0].angleturn = static_cast<int16_t>((tic % 24 < 12 ? 3 : -2) * 256);
    cmds[0].buttons = (tic % 10 == 0) ? BT_USE : 0;
    for (int i = 0; i < NET_MAXPLAYERS; ++i)
    {
        ingame[i] = i < MAXPLAYERS && playeringame[i];
    }
    RunTic(cmds, ingame);
    ++gametic;
}

void NewGame()
{
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        playeringame[i] = i == 0;
        PlayerClass[i] = static_cast<playerclass_t>(i % 3);
        players[i] = player_t{};
    }
    G_StartNewInit();
    G_InitNew(2, 1, 1);
    gamestate = GS_LEVEL;
    gameaction = ga_nothing;
}

std::string Read(const std::string &path)
{
    std::string bytes = ReadWholeFile(path);
    if (bytes.empty())
    {
        fprintf(stderr, "fuzz_mirel_save: %s is empty\n", path.c_str());
        abort();
    }
    return bytes;
}

void Setup()
{
    folder = FuzzFolder();
    save_dir = folder + "/";
    // The engine's own quit clears the slots; the folder, with the live
    // folder of the game, goes with the rest of the fuzzer's files.
    atexit([] {
        SV_ClearSlot(0);
        SV_ClearSlot(1);
        SV_ClearSlot(SAVE_SLOT_LIVE);
        SV_ClearSlot(SAVE_SLOT_REBORN);
    });
    StartFuzzMirelWorld(folder + "/world.wad");
    SavePath = save_dir.data();

    rewind_enable = 0;
    vid_banners = 0;  // nothing is drawn
    precache = 0;
    consoleplayer = displayplayer = 0;
    maxplayers = MAXPLAYERS;
    netgame = deathmatch = 0;
    demoplayback = demorecording = 0;
    MenuActive = 0;
    NewGame();
    for (int t = 0; t < 120; ++t)
    {
        Tic(t);
    }
    SV_SaveGame(0, "FUZZ");
    base_game = Read(SV_GameFileName(0));
    base_map = Read(SV_MapFileName(0, 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = false;
    static bool broken = false;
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
    const bool damage_map = (control & 1) != 0;
    std::string bytes = damage_map ? base_map : base_game;
    const size_t cut = data[1] | (data[2] << 8);
    for (size_t pos = 3; pos + 3 <= size; pos += 3)
    {
        const size_t offset = (data[pos] | (data[pos + 1] << 8)) % bytes.size();
        bytes[offset] = static_cast<char>(data[pos + 2]);
    }
    if (cut < bytes.size())
    {
        bytes.resize(cut);
    }
    FuzzWriteFile(SV_GameFileName(1), damage_map ? base_game : bytes);
    FuzzWriteFile(SV_MapFileName(1, 1), damage_map ? bytes : base_map);

    // A load that failed part way left its map half restored.
    if (broken)
    {
        NewGame();
        broken = false;
    }
    GameLoadSlot = 1;
    savepage = 0;
    force_loadgame = (control & 2) ? 1 : 0;
    MenuActive = 0;
    gameaction = ga_loadgame;
    broken = true;
    // A fatal error jumps out past the destructors of the engine's local
    // containers, which the engine never sees (it exits): what is allocated
    // here is kept out of the leak checks.
    __lsan_disable();
    if (setjmp(exit_trap) == 0)
    {
        exit_trap_armed = true;
        for (int t = 0; t < 4 && gamestate == GS_LEVEL; ++t)
        {
            Tic(t);
        }
        exit_trap_armed = false;
        broken = false;
    }
    __lsan_enable();
    SV_AbortStream();
    return 0;
}
