// Fuzzes the Mirel script lump: the input is a BEHAVIOR lump, loaded as a
// level's scripts would be; then every script of its directory is started
// with the input's first bytes as arguments and the thinkers run for a
// number of tics, over a small world of three tagged sectors joined by
// two-sided lines, so that the line specials the scripts issue act on
// something. A malformed lump or script ends in a fatal error (the exit
// trap returns to the next input); anything else must finish without a
// read outside the lump or the tables.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <unistd.h>

#include "d_think.h"
#include "exit_trap.h"
#include "g_game.h"
#include "m_argv.h"
#include "p_acs.h"
#include "p_movers.h"
#include "p_setup.h"
#include "p_world.h"
#include "process.h"
#include "scratch_files.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

std::string wad_path;
sector_t world_sectors[3];
line_t world_lines[2];
side_t world_sides[4];
vertex_t world_vertexes[2];
line_t *sector_lines[4];

void Setup()
{
    wad_path = FuzzPath("scripts.wad");
    static char *args[] = {const_cast<char *>("fuzz"), const_cast<char *>("-nogui"), nullptr};
    myargv = args;
    myargc = 2;
    Z_Init();
}

// Three sectors (tags 1, 2, 1) in a row; every call starts them afresh.
void MakeWorld()
{
    for (int i = 0; i < 3; ++i)
    {
        sector_t &sec = world_sectors[i];
        memset(static_cast<void *>(&sec), 0, sizeof(sec));
        sec.ceilingheight = 128 << 16;
        sec.floorheight = (i * 16) << 16;
        sec.tag = static_cast<int16_t>(i == 1 ? 2 : 1);
        sec.lightlevel = 160;
        sec.special = static_cast<uint16_t>(i == 0 ? 0 : 26 + (i & 1));
    }
    for (int i = 0; i < 2; ++i)
    {
        line_t &line = world_lines[i];
        memset(static_cast<void *>(&line), 0, sizeof(line));
        line.vertex1 = &world_vertexes[0];
        line.vertex2 = &world_vertexes[1];
        line.flags = ML_TWOSIDED;
        line.sidenum[0] = static_cast<uint16_t>(2 * i);
        line.sidenum[1] = static_cast<uint16_t>(2 * i + 1);
        line.frontsector = &world_sectors[i];
        line.backsector = &world_sectors[i + 1];
        world_sides[2 * i] = side_t{};
        world_sides[2 * i].sector = line.frontsector;
        world_sides[2 * i + 1] = side_t{};
        world_sides[2 * i + 1].sector = line.backsector;
    }
    sector_lines[0] = &world_lines[0];
    sector_lines[1] = &world_lines[0];
    sector_lines[2] = &world_lines[1];
    sector_lines[3] = &world_lines[1];
    world_sectors[0].lines = &sector_lines[0];
    world_sectors[0].linecount = 1;
    world_sectors[1].lines = &sector_lines[1];
    world_sectors[1].linecount = 2;
    world_sectors[2].lines = &sector_lines[3];
    world_sectors[2].linecount = 1;
    sectors = world_sectors;
    numsectors = 3;
    lines = world_lines;
    numlines = 2;
    sides = world_sides;
    numsides = 4;
    TIDList[0] = 0;
    TaggedLines[0] = {&world_lines[0], 1};
    TaggedLineCount = 1;
    po_NumPolyobjs = 0;
}

void RunThinkers()
{
    thinker_t *think = thinkercap.next;
    while (think != &thinkercap)
    {
        thinker_t *next = think->next;
        if (P_ThinkerRemoved(think))
        {
            think->prev->next = think->next;
            think->next->prev = think->prev;
        }
        else if (think->function != nullptr)
        {
            think->function(think);
        }
        think = next;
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
    WadWriter wad;
    wad.Add("BEHAVIOR", std::string(reinterpret_cast<const char *>(data), size));
    FuzzWriteFile(wad_path, wad.Build());
    W_Shutdown();
    Z_FreeTagRange(PU_LEVEL, PU_PURGELEVEL - 1);
    if (W_AddFile(wad_path.c_str()) == nullptr)
    {
        return 0;
    }
    W_GenerateHashTable();
    MakeWorld();
    P_InitThinkers();
    P_ClearActiveMovers();
    gamemap = 1;
    P_ACSInitNewGame();

    if (setjmp(exit_trap) == 0)
    {
        exit_trap_armed = true;
        P_LoadACScripts(0);
        uint8_t args[3] = {};
        memcpy(args, data, size < 3 ? size : 3);
        for (int i = 0; i < ACScriptCount; ++i)
        {
            P_StartACS(ACSInfo[i].number, 0, args, nullptr, &world_lines[0], 0);
        }
        for (int tic = 0; tic < 40; ++tic)
        {
            RunThinkers();
        }
        exit_trap_armed = false;
    }
    return 0;
}
