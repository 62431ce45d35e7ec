// Rendering speed: frames of the 3D view of a generated grid level of
// 40 x 40 rooms of varied heights and light (3280 lines), every fifth room
// under the sky, drawn from a set of viewpoints with walls, floors,
// ceilings and sky, wide screen, true colour, at vid_resolution 1, 2 and 6.
// The second argument is the number of drawing threads (vid_render_threads).
// Reports frames per second and the visplanes and wall runs of a frame.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "bench_grid_wad.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "d_player.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_video.h"
#include "m_argv.h"
#include "m_workers.h"
#include "p_bsp.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "r_data.h"
#include "r_light.h"
#include "r_main.h"
#include "render_fixture.h"
#include "r_sky.h"
#include "r_things.h"
#include "tables.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

namespace
{

constexpr int CELL = BENCH_CELL;

// Rooms of varied floor, ceiling and light, so that most lines between
// them draw an upper or a lower wall; every fifth room under the sky.
bench_room_t VariedRoom(int x, int y)
{
    return {((x + 2 * y) % 3) * 8, 128 + (x % 2) * 24, (x + y) % 5 == 0 ? "F_SKY1" : "CEIL",
            96 + ((x * 7 + y * 3) % 10) * 16};
}

// Loads the grid level's WAD once for the whole program.
void PrepareOnce()
{
    static bool ready = false;
    if (ready)
    {
        return;
    }
    ready = true;

    // Texture 0 is never drawn, so the wall texture comes second.
    LoadBenchGridWad({VariedRoom,
                      "WALL",
                      {{"NOTEX", 8, 8}, {"WALL", 64, 128}, {"SKY1", 256, 128}},
                      {"PLAYA0"}});
    R_InitSprites();
    skyflatnum = R_FlatNumForName("F_SKY1");
    skytexture = R_TextureNumForName("SKY1");
    skytexturemid = 100 * FRACUNIT;
}

void BM_RenderGridLevel(benchmark::State &state)
{
    PrepareOnce();
    const int r = static_cast<int>(state.range(0));
    vid_render_threads = static_cast<int>(state.range(1));
    vid_truecolor = 1;
    SetScreenSize(r, true);
    std::vector<pixel_t> frame(static_cast<size_t>(SCREENAREA));
    Quietly([&] {
        P_SetupLevel(1, 1);
        R_InitColormaps();
        R_InitLightTables();
        P_SegLengths(false);
        V_Init();
        I_VideoBuffer = frame.data();
        dest_screen = I_VideoBuffer;
        R_SetViewSize(11, 0);
        R_ExecuteSetViewSize();
    });
    singletics = 1;

    mobj_t mo{};
    player_t &player = players[0];
    player = player_t{};
    player.mobj = &mo;
    player.view_z = 41 * FRACUNIT;
    // Eyes in a few rooms, looking along the grid and diagonally.
    const struct
    {
        int cx, cy;
        angle_t angle;
    } views[] = {{0, 0, ANG45}, {20, 20, 0}, {5, 30, ANG270 + ANG45}, {39, 39, ANG180 + ANG45}, {30, 2, ANG90}};
    size_t i = 0;
    for (auto _ : state)
    {
        const auto &v = views[i++ % std::size(views)];
        mo.x = (v.cx * CELL + CELL / 2) * FRACUNIT;
        mo.y = (v.cy * CELL + CELL / 2) * FRACUNIT;
        mo.angle = v.angle;
        R_RenderPlayerView(&player);
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Work of the last frame, to tell a faster renderer from a lazier one.
    state.counters["planes"] = MKRender.planes;
    state.counters["segs"] = MKRender.segs;
    I_VideoBuffer = nullptr;
    dest_screen = nullptr;
    singletics = 0;
    vid_render_threads = 0;
}
BENCHMARK(BM_RenderGridLevel)->ArgsProduct({{1, 2, 6}, {1, 4}})->Unit(benchmark::kMillisecond);

}  // namespace
