// Fuzzes the save-game loader: a valid save of a small level with
// monsters, a door, a lift, a crusher, light effects and a switch is made
// once; each input then damages a copy of it and the copy is loaded
// through the whole load action, followed by a few tics of the loaded
// world.
//
// Input layout: a 16-bit little-endian length to cut the file to (values
// at or above the file's size keep it whole), then any number of 3-byte
// patches: a 16-bit little-endian offset (taken modulo the file's size)
// and the byte to put there. Starting from a valid file lets the fuzzer
// reach every section instead of stopping at the version text.
//
// A damaged save ends in a fatal error, which calls exit(); this harness
// takes over exit() while a save loads and returns to the next input. The
// next load starts its level anew, which frees whatever the failed one
// left in level memory.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "d_iwad.h"
#include "d_loop.h"
#include "d_main.h"
#include "exit_trap.h"
#include "g_game.h"
#include "g_rewind.h"
#include "g_save.h"
#include "m_argv.h"
#include "m_misc.h"
#include "p_movers.h"
#include "p_saveg.h"
#include "p_setup.h"
#include "p_spec.h"
#include "p_tick.h"
#include "process.h"
#include "r_data.h"
#include "scratch_files.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

std::string wad_path;
std::string base_save;
std::string save_path;

// A 256-unit room (sector 0) with the player and three monsters, and five
// 64-unit rooms north of it in a row: a door (tag 1), a lift (tag 2), a
// crusher (tag 3), a flickering light and a glowing light. No nodes and no
// blockmap (the setup builds one).
WadWriter GameWad()
{
    wad_map_t map = MakeSquareRoom(256);
    map.things = {{128, 128, 0, 1, 7},   {200, 200, 180, 3004, 7}, {40, 200, 0, 3001, 7},
                  {200, 40, 90, 3001, 7}, {180, 128, 0, 2035, 7}};
    struct row_sector_t
    {
        int16_t floor, ceiling, special, tag;
    };
    const row_sector_t row[] = {{0, 0, 0, 1}, {64, 128, 0, 2}, {0, 128, 0, 3}, {0, 128, 1, 0}, {0, 128, 8, 0}};
    const int count = static_cast<int>(std::size(row));

    for (int c = 0; c <= count; ++c)
    {
        map.vertexes.push_back({static_cast<int16_t>(64 * c), 512});
        map.vertexes.push_back({static_cast<int16_t>(64 * c), 576});
    }
    auto side = [&](uint16_t sector, const char *mid) {
        map.sidedefs.push_back({0, 0, "-", "-", mid, sector});
        return static_cast<uint16_t>(map.sidedefs.size() - 1);
    };
    auto line = [&](int v1, int v2, int16_t flags, uint16_t front, uint16_t back) {
        map.linedefs.push_back({static_cast<uint16_t>(v1), static_cast<uint16_t>(v2), flags, 0, 0, front, back});
    };
    auto bottom = [](int c) { return 4 + 2 * c; };
    auto top = [](int c) { return 4 + 2 * c + 1; };
    for (int c = 0; c < count; ++c)
    {
        const auto sector = static_cast<uint16_t>(1 + c);
        map.sectors.push_back({row[c].floor, row[c].ceiling, "FLOOR", "CEIL", 160, row[c].special, row[c].tag});
        line(bottom(c + 1), bottom(c), 1, side(sector, "WALL"), NO_SIDE);
        line(top(c), top(c + 1), 1, side(sector, "WALL"), NO_SIDE);
        if (c == 0)
        {
            line(bottom(0), top(0), 1, side(sector, "WALL"), NO_SIDE);
        }
        else
        {
            const uint16_t front = side(sector, "-");
            const uint16_t back = side(static_cast<uint16_t>(sector - 1), "-");
            line(bottom(c), top(c), 4, front, back);
        }
        if (c == count - 1)
        {
            line(top(count), bottom(count), 1, side(sector, "WALL"), NO_SIDE);
        }
    }
    map.reject = std::string(8, '\0');
    map.blockmap.clear();

    std::string palette;
    for (int i = 0; i < 14 * 768; ++i)
    {
        palette.push_back(static_cast<char>(i * 7));
    }
    std::string colormap;
    for (int i = 0; i < 34 * 256; ++i)
    {
        colormap.push_back(static_cast<char>(i & 0xFF));
    }
    WadWriter wad(true);
    wad.Add("PLAYPAL", palette).Add("COLORMAP", colormap);
    AddLevelPictures(wad, {{"WALL", 64, 128}, {"SKY1", 64, 128}});
    AddMap(wad, "E1M1", map);
    return wad;
}

void Setup()
{
    static char *args[] = {const_cast<char *>("fuzz"), const_cast<char *>("-nogui"), nullptr};
    myargc = 2;
    myargv = args;
    Z_Init();
    wad_path = FuzzPath("game.wad");
    FuzzWriteFile(wad_path, GameWad().Build());
    if (W_AddFile(wad_path.c_str()) == nullptr)
    {
        abort();
    }
    W_GenerateHashTable();
    R_InitData();

    gamemode = mode_retail;
    gamemission = mission_zarn;
    gameversion = version_zarn_1_9;
    rewind_enable = 0;
    precache = 0;
    consoleplayer = 0;
    playeringame[0] = 1;
    static std::string dir = FuzzFolder() + "/";
    savegamedir = dir.data();
    loadgame_prompt = [](const char *, int) {};

    // A level in motion: movers started, monsters awake, a switch timing.
    G_InitNew(2, 1, 1);
    line_t trigger{};
    trigger.front_sector = &sectors[0];
    trigger.tag = 1;
    EV_DoDoor(&trigger, DOOR_NORMAL);
    trigger.tag = 2;
    EV_DoPlat(&trigger, PLAT_DOWN_WAIT_UP_STAY, 0);
    trigger.tag = 3;
    EV_DoCeiling(&trigger, CEILING_CRUSH_AND_RAISE);
    P_StartButton(&lines[0], SWITCH_MIDDLE, 0, 20);
    for (int t = 0; t < 20; ++t)
    {
        players[0].cmd = ticcmd_t{};
        players[0].cmd.buttons = (t % 4) == 0 ? 1 : 0;
        P_Ticker();
    }

    savegameslot = 0;
    M_StringCopy(savedescription, "FUZZ", sizeof(savedescription));
    G_DoSaveGame();
    save_path = P_SaveGameFile(0);
    base_save = ReadWholeFile(save_path);
    if (base_save.empty())
    {
        abort();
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
    if (size < 2)
    {
        return 0;
    }

    std::string bytes = base_save;
    const size_t cut = data[0] | (data[1] << 8);
    for (size_t pos = 2; pos + 3 <= size; pos += 3)
    {
        const size_t offset = (data[pos] | (data[pos + 1] << 8)) % bytes.size();
        bytes[offset] = static_cast<char>(data[pos + 2]);
    }
    if (cut < bytes.size())
    {
        bytes.resize(cut);
    }
    FuzzWriteFile(save_path, bytes);

    M_StringCopy(savename, save_path.c_str(), sizeof(savename));
    gameaction = ga_nothing;
    // A refused file leaves leveltime alone; a loaded one sets it.
    leveltime = -1;
    if (setjmp(exit_trap) == 0)
    {
        exit_trap_armed = true;
        G_DoLoadGame();
        // The loaded world must hold together for a few tics.
        for (int t = 0; t < 3 && leveltime >= 0 && gamestate == GS_LEVEL; ++t)
        {
            players[consoleplayer].cmd = ticcmd_t{};
            P_Ticker();
        }
        exit_trap_armed = false;
    }
    if (save_stream != nullptr)
    {
        fclose(save_stream);
        save_stream = nullptr;
    }
    return 0;
}
