// Sprite rendering speed: frames of the 3D view of one large square room
// holding 500 things spread across the field of view (several hundred
// visible sprites to project, sort, clip and draw), true colour, wide
// screen, at vid_resolution 1, 2 and 6. The level is built in memory (one
// sector, four walls, no nodes). Reports frames per second.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "bench_grid_wad.h"
#include "d_loop.h"
#include "d_player.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_video.h"
#include "info.h"
#include "level_common.h"
#include "m_argv.h"
#include "p_bsp.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "r_data.h"
#include "r_light.h"
#include "r_main.h"
#include "render_fixture.h"
#include "r_things.h"
#include "v_video.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

constexpr int ROOM = 2048;    // side of the room in map units
constexpr int THINGS = 500;

// A picture of width x height with every fourth column empty (so that
// sprites behind show through) and a solid body.
std::string Picture(int width, int height, int left, int top, uint8_t colour)
{
    constexpr uint8_t EMPTY = 0xFF;  // never one of the body's colours
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        const int x = static_cast<int>(i % static_cast<size_t>(width));
        pixels[i] = x % 4 == 3 ? EMPTY : static_cast<uint8_t>(colour + x % 8);
    }
    return MakePatch(width, height, pixels, EMPTY, left, top);
}

std::string BuildWad()
{
    std::string playpal;
    for (int i = 0; i < 14 * 256; ++i)
    {
        playpal.push_back(static_cast<char>(i * 7));
        playpal.push_back(static_cast<char>(i * 13));
        playpal.push_back(static_cast<char>(i * 29));
    }
    std::string colormap;
    for (int m = 0; m < 34; ++m)
    {
        for (int i = 0; i < 256; ++i)
        {
            colormap.push_back(static_cast<char>(i));
        }
    }
    WadWriter wad(true);
    wad.Add("PLAYPAL", playpal).Add("COLORMAP", colormap);
    AddLevelPictures(wad, {{"WALL", 64, 128}}, {{"POSSA0", Picture(40, 56, 20, 56, 40)}},
                     Picture(64, 128, 0, 0, 100));
    return wad.Build();
}

// The room, its walls and the things, installed in the level globals.
struct room_t
{
    vertex_t vertex[4];
    sector_t sector;
    side_t side[4];
    line_t line[4];
    line_t *linelist[4];
    seg_t seg[4];
    subsector_t sub;
    std::vector<mobj_t> things;
};

void BuildRoom(room_t &room)
{
    // Clockwise, so that the inside is on the right of every wall.
    const int corners[4][2] = {{0, 0}, {0, ROOM}, {ROOM, ROOM}, {ROOM, 0}};
    for (int i = 0; i < 4; ++i)
    {
        room.vertex[i] = {};
        room.vertex[i].x = room.vertex[i].draw_x = corners[i][0] * FRACUNIT;
        room.vertex[i].y = room.vertex[i].draw_y = corners[i][1] * FRACUNIT;
    }
    room.sector = {};
    room.sector.floor_height = 0;
    room.sector.ceiling_height = 256 * FRACUNIT;
    room.sector.floor_pic = 0;
    room.sector.ceiling_pic = 0;
    room.sector.light_level = 192;
    room.sector.old_gametic = -1;
    room.sector.line_count = 4;
    room.sector.lines = room.linelist;
    const int wall = R_TextureNumForName("WALL");
    for (int i = 0; i < 4; ++i)
    {
        vertex_t *v1 = &room.vertex[i];
        vertex_t *v2 = &room.vertex[(i + 1) % 4];
        room.side[i] = {};
        room.side[i].mid_texture = static_cast<int16_t>(wall);
        room.side[i].sector = &room.sector;
        line_t &line = room.line[i];
        line = {};
        line.v1 = v1;
        line.v2 = v2;
        SetLineGeometry(&line);
        line.side_num[0] = static_cast<uint16_t>(i);
        line.side_num[1] = 0xFFFF;
        line.front_sector = &room.sector;
        room.linelist[i] = &line;
        seg_t &seg = room.seg[i];
        seg = {};
        seg.v1 = v1;
        seg.v2 = v2;
        viewx = v1->x;
        viewy = v1->y;
        seg.angle = R_PointToAngleSlope(v2->x, v2->y);
        seg.side_def = &room.side[i];
        seg.line_def = &line;
        seg.front_sector = &room.sector;
    }
    room.sub = {&room.sector, 4, 0};

    vertexes = room.vertex;
    numvertexes = 4;
    sectors = &room.sector;
    numsectors = 1;
    sides = room.side;
    numsides = 4;
    lines = room.line;
    numlines = 4;
    segs = room.seg;
    numsegs = 4;
    subsectors = &room.sub;
    numsubsectors = 1;
    nodes = nullptr;
    numnodes = 0;
    P_SegLengths(false);

    // Rows of things fanning out in front of the eye at (64, ROOM / 2).
    room.things.assign(THINGS, mobj_t{});
    for (int i = 0; i < THINGS; ++i)
    {
        mobj_t &t = room.things[static_cast<size_t>(i)];
        const int depth = 160 + (i / 25) * 80;
        const int across = ((i % 25) - 12) * depth / 14;
        t.x = (64 + depth) * FRACUNIT;
        t.y = (ROOM / 2 + across) * FRACUNIT;
        t.angle = static_cast<angle_t>(i) * 0x13579BDu;
        t.sprite = SPR_POSS;
        t.frame = 0;
        t.flags = MF_SHOOTABLE;
        t.subsector = &room.sub;
        t.sector_next = room.sector.thing_list;
        room.sector.thing_list = &t;
    }
}

void BM_RenderSprites(benchmark::State &state)
{
    static bool loaded = false;
    if (!loaded)
    {
        loaded = true;
        LoadBenchWad(BuildWad());
        Quietly([] { R_InitData(); });
        R_InitSprites();
    }

    const int r = static_cast<int>(state.range(0));
    vid_truecolor = 1;
    SetScreenSize(r, true);
    std::vector<pixel_t> frame(static_cast<size_t>(SCREENAREA));
    room_t room;
    Quietly([&] {
        R_InitColormaps();
        R_InitLightTables();
        V_Init();
        I_VideoBuffer = frame.data();
        dest_screen = I_VideoBuffer;
        R_SetViewSize(11, 0);
        R_ExecuteSetViewSize();
        BuildRoom(room);
    });
    singletics = 1;

    mobj_t mo{};
    mo.x = 64 * FRACUNIT;
    mo.y = (ROOM / 2) * FRACUNIT;
    mo.subsector = &room.sub;
    player_t &player = players[0];
    player = player_t{};
    player.mobj = &mo;
    player.view_z = 41 * FRACUNIT;
    // Looking straight along the rows and a little to either side.
    const angle_t angles[] = {0, 0x08000000u, 0xF8000000u};
    size_t i = 0;
    int64_t sprites_drawn = 0;
    for (auto _ : state)
    {
        mo.angle = angles[i++ % std::size(angles)];
        R_RenderPlayerView(&player);
        sprites_drawn += MKRender.sprites;
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["sprites"] =
        static_cast<double>(sprites_drawn) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    I_VideoBuffer = nullptr;
    dest_screen = nullptr;
    EndTestLevel();
}

BENCHMARK(BM_RenderSprites)->Arg(1)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
