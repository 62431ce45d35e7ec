// Sector movers and light effects: tics per second of a level of 300
// sectors in a row, each with a light effect, a third of them perpetual
// lifts, a third fast crushers and a third blazing doors that are started
// again every few seconds, with a monster standing in every sector for the
// movers to re-fit and crush. The level is built in memory (strips joined
// by two-sided lines, a chain of BSP nodes, the blockmap built from the
// lines); nothing is drawn and no data file is read.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "g_game.h"
#include "info.h"
#include "m_argv.h"
#include "m_random.h"
#include "p_bsp.h"
#include "p_lights.h"
#include "p_local.h"
#include "p_mapdata.h"
#include "p_mobj.h"
#include "p_movers.h"
#include "p_setup.h"
#include "p_tick.h"
#include "z_zone.h"

namespace
{

constexpr int SECTORS = 300;
constexpr int32_t WIDTH = 64;   // units per sector strip
constexpr int32_t DEPTH = 128;

struct level_t
{
    std::vector<vertex_t> vertexes;
    std::vector<sector_t> sectors;
    std::vector<side_t> sides;
    std::vector<line_t> lines;
    std::vector<line_t *> line_lists;
    std::vector<subsector_t> subsectors;
    std::vector<node_t> nodes;
};

level_t level;

// Lines between neighbouring strips (front west, back east), then the
// line lists, one subsector per strip and a chain of vertical partitions.
void BuildLevel()
{
    level = level_t{};
    level.sectors.assign(SECTORS, sector_t{});
    for (int i = 0; i < SECTORS; ++i)
    {
        sector_t &s = level.sectors[static_cast<size_t>(i)];
        s.floor_height = IntToFixed(8 * (i % 3));
        s.ceiling_height = IntToFixed(96 + 8 * (i % 5));
        s.light_level = static_cast<int16_t>(96 + (i * 37) % 150);
        s.tag = static_cast<int16_t>(1 + i % 3);
        s.old_gametic = -1;
        s.sound_origin.x = IntToFixed(i * WIDTH + WIDTH / 2);
        s.sound_origin.y = IntToFixed(DEPTH / 2);
    }

    const int nlines = SECTORS - 1;
    level.vertexes.assign(static_cast<size_t>(2 * nlines), vertex_t{});
    level.lines.assign(static_cast<size_t>(nlines), line_t{});
    level.sides.assign(static_cast<size_t>(2 * nlines), side_t{});
    for (int i = 0; i < nlines; ++i)
    {
        const fixed_t x = IntToFixed((i + 1) * WIDTH);
        vertex_t *v1 = &level.vertexes[static_cast<size_t>(2 * i)];
        vertex_t *v2 = &level.vertexes[static_cast<size_t>(2 * i + 1)];
        v1->x = v1->draw_x = x;
        v1->y = v1->draw_y = IntToFixed(DEPTH);
        v2->x = v2->draw_x = x;
        v2->y = v2->draw_y = 0;
        line_t &ld = level.lines[static_cast<size_t>(i)];
        ld.v1 = v1;
        ld.v2 = v2;
        ld.dy = -IntToFixed(DEPTH);
        ld.flags = ML_TWOSIDED;
        ld.slope_type = ST_VERTICAL;
        ld.side_num[0] = static_cast<uint16_t>(2 * i);
        ld.side_num[1] = static_cast<uint16_t>(2 * i + 1);
        level.sides[static_cast<size_t>(2 * i)].sector = &level.sectors[static_cast<size_t>(i)];
        level.sides[static_cast<size_t>(2 * i + 1)].sector =
            &level.sectors[static_cast<size_t>(i + 1)];
        ld.front_sector = &level.sectors[static_cast<size_t>(i)];
        ld.back_sector = &level.sectors[static_cast<size_t>(i + 1)];
        ld.bbox[BOXLEFT] = ld.bbox[BOXRIGHT] = x;
        ld.bbox[BOXBOTTOM] = 0;
        ld.bbox[BOXTOP] = IntToFixed(DEPTH);
    }

    // Sector i has line i - 1 (west) and line i (east).
    std::vector<size_t> first(SECTORS);
    for (int i = 0; i < SECTORS; ++i)
    {
        first[static_cast<size_t>(i)] = level.line_lists.size();
        if (i > 0)
        {
            level.line_lists.push_back(&level.lines[static_cast<size_t>(i - 1)]);
        }
        if (i < nlines)
        {
            level.line_lists.push_back(&level.lines[static_cast<size_t>(i)]);
        }
        level.sectors[static_cast<size_t>(i)].line_count = (i > 0) + (i < nlines);
    }
    for (int i = 0; i < SECTORS; ++i)
    {
        sector_t &s = level.sectors[static_cast<size_t>(i)];
        s.lines = level.line_lists.data() + first[static_cast<size_t>(i)];
    }

    level.subsectors.assign(SECTORS, subsector_t{});
    for (int i = 0; i < SECTORS; ++i)
    {
        level.subsectors[static_cast<size_t>(i)].sector = &level.sectors[static_cast<size_t>(i)];
    }
    // Node of edge k at index nnodes - 1 - k: the root splits at the first
    // edge; west of an edge (side 1) is the strip's own subsector.
    const int nnodes = SECTORS - 1;
    level.nodes.assign(static_cast<size_t>(nnodes), node_t{});
    for (int k = 0; k < nnodes; ++k)
    {
        node_t &node = level.nodes[static_cast<size_t>(nnodes - 1 - k)];
        node.x = IntToFixed((k + 1) * WIDTH);
        node.dy = IntToFixed(DEPTH);
        node.children[1] = static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(k));
        node.children[0] = k + 1 < nnodes
                               ? nnodes - 2 - k
                               : static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(k + 1));
    }

    vertexes = level.vertexes.data();
    numvertexes = static_cast<int32_t>(level.vertexes.size());
    sectors = level.sectors.data();
    numsectors = SECTORS;
    sides = level.sides.data();
    numsides = static_cast<int32_t>(level.sides.size());
    lines = level.lines.data();
    numlines = nlines;
    subsectors = level.subsectors.data();
    numsubsectors = SECTORS;
    nodes = level.nodes.data();
    numnodes = nnodes;
    rejectmatrix = nullptr;
    P_CreateBlockMap();

    // Blockmap cells each sector's objects can be in (32 units around it).
    for (int i = 0; i < SECTORS; ++i)
    {
        sector_t &s = level.sectors[static_cast<size_t>(i)];
        const auto cell = [](fixed_t v, fixed_t org) { return (v - org) >> MAPBLOCKSHIFT; };
        s.block_box[BOXLEFT] = std::max(cell(IntToFixed(i * WIDTH - 32), bmaporgx), 0);
        s.block_box[BOXRIGHT] =
            std::min(cell(IntToFixed((i + 1) * WIDTH + 32), bmaporgx), bmapwidth - 1);
        s.block_box[BOXBOTTOM] = std::max(cell(IntToFixed(-32), bmaporgy), 0);
        s.block_box[BOXTOP] = std::min(cell(IntToFixed(DEPTH + 32), bmaporgy), bmapheight - 1);
    }
}

line_t TagLine(int16_t tag)
{
    line_t line = level.lines[0];
    line.tag = tag;
    return line;
}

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
    P_ClearActiveCeilings();
    P_ClearActivePlats();
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        playeringame[i] = 0;
        players[i] = player_t{};
    }
    gameskill = 2;
    leveltime = 0;
    M_ClearRandom();

    BuildLevel();
    for (int i = 0; i < SECTORS; ++i)
    {
        sector_t *s = &level.sectors[static_cast<size_t>(i)];
        switch (i % 4)
        {
        case 0:
            P_StartRandomFlicker(s);
            break;
        case 1:
            P_SpawnStrobeFlash(s, FASTDARK, 0);
            break;
        case 2:
            P_StartGlow(s);
            break;
        default:
            P_StartFireFlicker(s);
            break;
        }
        P_SpawnMobj(IntToFixed(i * WIDTH + WIDTH / 2), IntToFixed(DEPTH / 2), ONFLOORZ, MT_TROOP);
    }
    line_t lifts = TagLine(1);
    line_t crushers = TagLine(2);
    EV_DoPlat(&lifts, PLAT_PERPETUAL_RAISE, 0);
    EV_DoCeiling(&crushers, CEILING_FAST_CRUSH_AND_RAISE);
}

void BM_MoverTics(benchmark::State &state)
{
    StartLevel();
    line_t doors = TagLine(3);
    for (auto _ : state)
    {
        if (leveltime % 200 == 0)
        {
            EV_DoDoor(&doors, DOOR_BLAZE_RAISE);
        }
        P_RunThinkers();
        ++leveltime;
    }
    state.SetItemsProcessed(state.iterations());  // tics

    Z_FreeTagRange(PU_LEVEL, PU_LEVSPEC);
    P_ClearThinkers();
    P_ClearActiveCeilings();
    P_ClearActivePlats();
}
BENCHMARK(BM_MoverTics)->Unit(benchmark::kMicrosecond);

}  // namespace
