// The play simulation alone: tics per second of a 2048-unit room holding a
// player and a few hundred awake monsters chasing and attacking it. The
// room is built in memory (one sector, four walls, one subsector, the
// blockmap built from the lines), so nothing is drawn and no data file is
// read.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "g_game.h"
#include "info.h"
#include "m_argv.h"
#include "m_random.h"
#include "p_bsp.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_tick.h"
#include "z_zone.h"

namespace
{

constexpr int32_t ROOM = 2048;  // units a side
constexpr int GRID = 18;        // monsters per row and column

// The room's tables; the level globals point into them.
struct room_t
{
    std::vector<vertex_t> vertexes;
    std::vector<sector_t> sectors;
    std::vector<side_t> sides;
    std::vector<line_t> lines;
    std::vector<subsector_t> subsectors;
    std::vector<uint8_t> reject;
};

room_t room;

void AddWall(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const size_t i = room.lines.size();
    line_t line{};
    line.v1 = &room.vertexes[2 * i];
    line.v2 = &room.vertexes[2 * i + 1];
    line.v1->x = line.v1->draw_x = IntToFixed(x1);
    line.v1->y = line.v1->draw_y = IntToFixed(y1);
    line.v2->x = line.v2->draw_x = IntToFixed(x2);
    line.v2->y = line.v2->draw_y = IntToFixed(y2);
    line.dx = line.v2->x - line.v1->x;
    line.dy = line.v2->y - line.v1->y;
    line.side_num[0] = 0;
    line.side_num[1] = 0xFFFF;
    line.front_sector = &room.sectors[0];
    line.bbox[BOXLEFT] = std::min(line.v1->x, line.v2->x);
    line.bbox[BOXRIGHT] = std::max(line.v1->x, line.v2->x);
    line.bbox[BOXBOTTOM] = std::min(line.v1->y, line.v2->y);
    line.bbox[BOXTOP] = std::max(line.v1->y, line.v2->y);
    line.slope_type = line.dx == 0 ? ST_VERTICAL : ST_HORIZONTAL;
    room.lines.push_back(line);
}

// Installs the room as the level and fills it: the player in the middle,
// in god mode, and GRID x GRID imps around it, awake and chasing it.
void StartLevel()
{
    static char *args[] = {const_cast<char *>("bench"), const_cast<char *>("-nogui"), nullptr};
    myargc = 2;
    myargv = args;
    if (mainzone == nullptr)
    {
        Z_Init();
    }
    Z_FreeTagRange(PU_LEVEL, PU_LEVSPEC);
    P_ClearThinkers();

    room = room_t{};
    room.vertexes.resize(8);
    room.sectors.assign(1, sector_t{});
    room.sectors[0].ceiling_height = IntToFixed(256);
    room.sectors[0].light_level = 160;
    room.sides.assign(1, side_t{});
    room.sides[0].sector = &room.sectors[0];
    room.lines.reserve(4);
    AddWall(0, 0, 0, ROOM);
    AddWall(0, ROOM, ROOM, ROOM);
    AddWall(ROOM, ROOM, ROOM, 0);
    AddWall(ROOM, 0, 0, 0);
    room.subsectors.assign(1, subsector_t{&room.sectors[0], 0, 0});
    room.reject.assign(1, 0);

    vertexes = room.vertexes.data();
    numvertexes = static_cast<int32_t>(room.vertexes.size());
    sectors = room.sectors.data();
    numsectors = 1;
    sides = room.sides.data();
    numsides = 1;
    lines = room.lines.data();
    numlines = static_cast<int32_t>(room.lines.size());
    subsectors = room.subsectors.data();
    numsubsectors = 1;
    nodes = nullptr;
    numnodes = 0;
    rejectmatrix = room.reject.data();
    P_CreateBlockMap();

    gameskill = 2;
    leveltime = 0;
    realleveltime = 0;
    M_ClearRandom();
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        playeringame[i] = 0;
        players[i] = player_t{};
    }
    playeringame[0] = 1;
    players[0].player_state = PST_REBORN;
    const mapthing_t start{ROOM / 2, ROOM / 2, 0, 1, 7};
    P_SpawnPlayer(&start);
    players[0].cheat_flags |= CF_GODMODE;
    mobj_t *body = players[0].mobj;

    const int32_t step = ROOM / (GRID + 1);
    for (int row = 1; row <= GRID; ++row)
    {
        for (int col = 1; col <= GRID; ++col)
        {
            mobj_t *imp = P_SpawnMobj(IntToFixed(col * step), IntToFixed(row * step), ONFLOORZ,
                                      MT_TROOP);
            imp->target = body;
            P_SetMobjState(imp, imp->info->see_state);
        }
    }
}

int32_t CountObjects()
{
    int32_t count = 0;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        count += t->think_fn == P_MobjThinker;
    }
    return count;
}

void BM_PlayTics(benchmark::State &state)
{
    StartLevel();
    // The player turns slowly and keeps firing the pistol.
    players[0].cmd.angleturn = 0x100;
    for (auto _ : state)
    {
        players[0].cmd.buttons = BT_ATTACK;
        P_Ticker();
    }
    state.SetItemsProcessed(state.iterations());  // tics
    state.counters["objects"] = CountObjects();

    Z_FreeTagRange(PU_LEVEL, PU_LEVSPEC);
    P_ClearThinkers();
}
BENCHMARK(BM_PlayTics)->Unit(benchmark::kMicrosecond);

}  // namespace
