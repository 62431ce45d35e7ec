// Rendering speed of the Mirel 3D view: frames of the two-room test scene
// (walls, checker floors, ceiling, sky, a masked grating and four sprites,
// one translucent and one colour-translated) drawn while the view turns,
// at vid_resolution 1, 2 and 6 in palette mode and true colour, on one and
// on four drawing threads (the third argument, vid_render_threads), beside
// the rate at which a frame buffer of the same size is merely cleared; and
// a crowd of figures in the same rooms at 6x, drawn with and without the
// run cache of masked columns (the first argument: copying the rows of a
// magnified picture column from the screen column before), on one and four
// threads.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

#include "d_loop.h"
#include "d_settings.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_video.h"
#include "m_workers.h"
#include "mirel_fixture.h"
#include "mirel_render_fixture.h"
#include "mirel_scene.h"
#include "r_data.h"
#include "r_light.h"
#include "r_main.h"
#include "r_sprun.h"
#include "wad_writer.h"
#include "z_zone.h"
#include "d_view.h"
#include "p_anim.h"

namespace
{

struct bench_scene_t
{
    std::unique_ptr<test_frame_t> frame;
    std::unique_ptr<scene_t> scene;
};

std::string WadPath()
{
    // In a folder of the program's own (under TMPDIR), removed at its end.
    static const TempDir dir;
    static const std::string path = dir.file("scene.wad");
    return path;
}

void StartScene(bench_scene_t &b, int r, int truecolor)
{
    SetMirelScreen(r);
    StartMirelRenderer(MirelSceneWad(), WadPath());
    R_InitSprites(scene_sprnames);
    if (truecolor)
    {
        vid_truecolor = truecolor;
        R_InitTrueColormaps("COLORMAP");
        I_InitPALTransMaps();
        R_InitLightTables();
    }
    b.frame = std::make_unique<test_frame_t>();
    setblocks = 11;
    setdetail = 0;
    R_ExecuteSetViewSize();
    b.scene = std::make_unique<scene_t>();
    BuildTwoRooms(*b.scene);
    Sky1Texture = R_TextureNumForName("SKY1");
    Sky2Texture = R_TextureNumForName("SKY2");
    LevelUseFullBright = 1;
    singletics = 1;
    gametic = leveltime = realleveltime = 5;
    oldleveltime = 4;
}

void BM_MirelSceneFrame(benchmark::State &state)
{
    const int r = static_cast<int>(state.range(0));
    const int truecolor = static_cast<int>(state.range(1));
    vid_render_threads = static_cast<int>(state.range(2));
    bench_scene_t b;
    StartScene(b, r, truecolor);
    mobj_t *mo = b.scene->player->mo;
    const angle_t start = mo->angle;
    int step = 0;
    for (auto _ : state)
    {
        // Sweep the view over the east room, where the grating, sky and
        // sprites are.
        mo->angle = mo->old_angle = start + static_cast<angle_t>((step++ % 32) - 16) * (ANG90 / 48);
        R_RenderPlayerView(b.scene->player);
        benchmark::DoNotOptimize(b.frame->pixels.data());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    b.frame.reset();
    vid_truecolor = 0;
    vid_render_threads = 0;
    StopMirelRenderer();
    unlink(WadPath().c_str());
}

// Thirty-six figures in a grid across the lit room, near and far, most of them
// opaque (every fifth colour-translated), and the weapon, seen at 6x from
// the room's west end while the view turns a little.
void BM_MirelSpriteCrowd(benchmark::State &state)
{
    r_masked_run_cache = static_cast<int>(state.range(0));
    vid_render_threads = static_cast<int>(state.range(1));
    bench_scene_t b;
    StartScene(b, 6, 1);
    scene_t &scene = *b.scene;
    int n = 0;
    for (int x = 90; x <= 240; x += 30)
    {
        for (int y = 40; y <= 216; y += 35)
        {
            scene.Thing(x, y + (x / 30) % 3 * 8, 0, SPR_STAT, 0, n++ % 5 == 4 ? 1u << MF_TRANSSHIFT : 0);
        }
    }
    scene.Install();
    state_t weapon{};
    weapon.sprite = SPR_STAT;
    pspdef_t &psp = scene.player->psprites[ps_weapon];
    psp.state = &weapon;
    psp.draw_x = IntToFixed(150);
    psp.draw_y = IntToFixed(120);
    mobj_t *mo = scene.player->mo;
    const angle_t start = mo->angle;
    int step = 0;
    for (auto _ : state)
    {
        mo->angle = mo->old_angle = start + static_cast<angle_t>((step++ % 16) - 8) * (ANG90 / 96);
        R_RenderPlayerView(scene.player);
        benchmark::DoNotOptimize(b.frame->pixels.data());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    psp.state = nullptr;
    b.frame.reset();
    vid_truecolor = 0;
    vid_render_threads = 0;
    r_masked_run_cache = 1;
    StopMirelRenderer();
    unlink(WadPath().c_str());
}

void BM_MirelFrameClear(benchmark::State &state)
{
    const int r = static_cast<int>(state.range(0));
    SetMirelScreen(r);
    std::vector<pixel_t> pixels(static_cast<size_t>(SCREENAREA));
    for (auto _ : state)
    {
        // One memset, the way the engine clears its frame buffer (and the
        // timing demos' clear rate).
        memset(pixels.data(), 0, pixels.size() * sizeof(pixel_t));
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_MirelSceneFrame)
    ->ArgsProduct({{1, 2, 6}, {0, 1}, {1, 4}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MirelSpriteCrowd)
    ->ArgsProduct({{0, 1}, {1, 4}})
    ->ArgNames({"cache", "threads"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MirelFrameClear)->Arg(1)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);
