// Whole frames of the running Mirel engine, pinned: a recorded demo on the
// sample's first map played as a timing demo (one tic per frame), and a
// scripted scene of figures drawn every way a thing can be (opaque with a
// floor shadow, translucent, the other translucency, glowing, colour-
// translated) with the cleric's weapon drawn shadowed. Each frame is hashed
// after chosen tics as the frame display leaves it (view, border, status
// bar, messages). Every scene is drawn in both colour paths, both detail
// levels and three frame sizes (1x, 2x wide, 6x wide). The hashes were
// recorded from the renderer before any speed work: a drawer or a status
// bar made faster must leave every one of them as it is.
//
// Each scene runs in a child copy of this program (the real start-up and
// main loop, SDL's dummy drivers, frames never presented).
// MIREL_RENDER_DUMP=<dir> writes every hashed frame there as a PNG file.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "d_loop.h"
#include "d_player.h"
#include "engine_script.h"
#include "g_game.h"
#include "i_video.h"
#include "info.h"
#include "mirel_render_fixture.h"
#include "p_mobj.h"
#include "process.h"
#include "walk_demo.h"

namespace
{

struct mode_t
{
    const char *name;
    int truecolor;
    int low_detail;
    int resolution;
    int widescreen;
};

const mode_t kModes[] = {
    {"pal_high_1x", 0, 0, 1, 0},  {"pal_low_1x", 0, 1, 1, 0},  {"tc_high_1x", 1, 0, 1, 0},
    {"tc_low_1x", 1, 1, 1, 0},    {"pal_high_2xw", 0, 0, 2, 3}, {"pal_low_2xw", 0, 1, 2, 3},
    {"tc_high_2xw", 1, 0, 2, 3},  {"tc_low_2xw", 1, 1, 2, 3},  {"pal_high_6xw", 0, 0, 6, 3},
    {"pal_low_6xw", 0, 1, 6, 3},  {"tc_high_6xw", 1, 0, 6, 3}, {"tc_low_6xw", 1, 1, 6, 3},
};
constexpr int MODES = static_cast<int>(std::size(kModes));

struct scene_t
{
    const char *name;
    std::vector<int> tics;  // frames hashed: the one drawn after this many tics
};

// "walk" plays the demo below; "figures" warps to the first map and sets
// the figures up in the hall.
const scene_t kScenes[] = {
    {"walk", {20, 100, 260, 420, 500, 620}},
    {"figures", {8, 30}},
};

// The hash of every frame in every mode (the order of kModes).
struct golden_t
{
    const char *scene;
    int tic;
    uint64_t hash[MODES];
};

const golden_t kGolden[] = {
    {"walk", 20, {0x60fcb99ac1ca4e3eull, 0x6263a70a5249f986ull, 0x2df9edaf5302bd3aull,
              0x33aef26390320673ull, 0x50ce69a76d5b216bull, 0xc1a7e0d1b56d8353ull,
              0x419b3adeeaa9f3d6ull, 0x575711d684132dd7ull, 0x26e8375381ada277ull,
              0xd5bc3edb120a77ebull, 0xf3e00927233c0832ull, 0x926687b1152f02ebull}},
    {"walk", 100, {0x8b5780861253d7e2ull, 0x37507f1c41559856ull, 0xad61e2805d968c0full,
              0xb2493c46dc5ba9e4ull, 0xb0d3a4533facb2b7ull, 0xf3e101dee69786abull,
              0xeaf9c094688cca85ull, 0xea82915fedea905bull, 0x55f6f3fe140dd2c7ull,
              0x5adcfb0e4c86f793ull, 0xbd23e696660aed8cull, 0x2ef5a4cee4b5410full}},
    {"walk", 260, {0x8aecdb74ae103186ull, 0x2db0e88c6244a89eull, 0x9f9b55c3b40602b6ull,
              0xd81ff3c31622d363ull, 0x1735c34c78a4e8e3ull, 0x11f7b71cfeb60733ull,
              0x61939e1fae30f012ull, 0xa0ed0aa7fddf684bull, 0xf928910af59e1eb7ull,
              0x30ddb1f132748333ull, 0x3175ee12f859f8eaull, 0xe73530e92ff1c497ull}},
    {"walk", 420, {0x84f23a185a6226faull, 0xc12679fc8c1f4a06ull, 0x75932165e917c932ull,
              0x193edd85607b6842ull, 0x37900859218d7e5full, 0xf839a34a44658a33ull,
              0x4327f59405b55b68ull, 0x594c129dcc0636d7ull, 0x388dc3523cb579f3ull,
              0x77b74fa1f3e19683ull, 0xb68ea7c0d6b1e3e7ull, 0x4f10741f9cf0749full}},
    {"walk", 500, {0x4b0adaeabfa9a9aaull, 0xcadc2bd6f1140deaull, 0xa2488f677582a8caull,
              0xfcd934d2b659c9e6ull, 0x25c5a403cbd25757ull, 0x3c139a0e1d5ebed3ull,
              0x66172de317d84a7bull, 0x610bc47494548757ull, 0x0977d59ec56053bbull,
              0x1336328e2907b173ull, 0x18a2eafb5e027e27ull, 0x137c12474a214edfull}},
    {"walk", 620, {0xeee3371823d4bc12ull, 0xea18cdbda9e8bd0eull, 0xabc602d6b947eacfull,
              0x55822668379bc176ull, 0xa4b3a1f4f5a90ff3ull, 0xc84245cdf89474c3ull,
              0xb56f21d6d8f52905ull, 0xae07704b8c55acafull, 0xaf3e031b44d36d83ull,
              0x9b0f4e33754f2b6bull, 0xd6a778372d5dbd82ull, 0xbaf98478349223d7ull}},
    {"figures", 8, {0x076ab0a32138e0e1ull, 0x0b0898f909b27912ull, 0x2b8d62a6f6437e7bull,
              0xd9fd069df204395aull, 0x453436a320402b52ull, 0x136b3660a6a173cfull,
              0xa13186daba9a606eull, 0x11454ab60a5d1d0bull, 0x977832603c08116dull,
              0xb5238b7768c8277full, 0x93efdb98b7375e53ull, 0x4957209abf513b8bull}},
    {"figures", 30, {0x434a0d53215680b8ull, 0xad8ae42331e7a7ffull, 0x568fcdef5d1745b4ull,
              0x976b59d1b77568bfull, 0x05ff08f4d7db48b1ull, 0x16a73b031cb8a01full,
              0xddacf2ff2e38c7ccull, 0x7af53eaecc55fd4bull, 0xc48958c29b043275ull,
              0x7fddfd08a8952e53ull, 0xfe125972276b5f83ull, 0x05e2246f9b8731dfull}},
};

// The fighter's walk, long enough for every hashed frame.
std::string WalkDemo()
{
    return MirelWalkDemo(35 * 20);
}

// Rewind gives up when a key frame takes too long in real time and says so
// at the top of the screen; a loaded machine must not change the frames.
std::string Config(const mode_t &m)
{
    return "vid_resolution " + std::to_string(m.resolution) + "\nvid_widescreen " +
           std::to_string(m.widescreen) + "\nvid_truecolor " + std::to_string(m.truecolor) +
           "\ndp_detail_level " + std::to_string(m.low_detail) +
           "\nvid_aspect_ratio_correct 1\nvid_graphical_startup 0\nvid_uncapped_fps 0\ndp_screen_size 10\n"
           "vis_translucency 1\nvis_sprite_shadows 1\nvis_brightmaps 1\nrewind_timeout 0\n";
}

// ---- Child side ----

constexpr const char *CHILD = "MIREL_GOLDEN_CHILD";

const mode_t *mode;
const scene_t *scene;
size_t next_capture;
int tics_run;

void Capture(int tic)
{
    const std::vector<pixel_t> frame(I_VideoBuffer, I_VideoBuffer + SCREENAREA);
    printf("frame %s %d %s 0x%016llx\n", scene->name, tic, mode->name,
           static_cast<unsigned long long>(FrameHash(frame)));
    fflush(stdout);
    DumpFrame(std::string(scene->name) + "_" + std::to_string(tic) + "_" + mode->name, frame);
}

// Runs after every tic: by then the frame drawn after the tics before it is
// still in the buffer.
void AfterTic()
{
    ++tics_run;
    if (next_capture < scene->tics.size() && tics_run == scene->tics[next_capture] + 1)
    {
        Capture(scene->tics[next_capture]);
        ++next_capture;
    }
}

// A thing that stays as it was put: its first frame held, never thinking.
void Figure(int type, int x, int y, uint32_t add_flags)
{
    mobj_t *mo = P_SpawnMobj(x << FRACBITS, y << FRACBITS, ONFLOORZ, type);
    mo->angle = ANG90 * 2;
    mo->tics = -1;
    mo->flags |= add_flags;
    mo->flags2 |= MF2_DORMANT;
}

// The figures stand in the hall in front of the player (at 96,144 facing
// east); the cleric's weapon flickers shadowed while invulnerable.
void SetUpFigures()
{
    singletics = 1;
    Figure(MT_ETTIN, 190, 105, 0);  // opaque, with its floor shadow
    Figure(MT_MINOTAUR, 230, 185, 0);  // translucent
    Figure(MT_AXEPUFF_GLOW, 160, 150, 0);  // the other translucency, glowing
    Figure(MT_FIREBALL1, 170, 125, 0);  // glowing
    Figure(MT_PLAYER_MAGE, 200, 150, 2u << MF_TRANSSHIFT);  // colour-translated
    player_t &player = players[consoleplayer];
    player.powers[pw_invulnerability] = 100;  // "& 8" on the hashed tics
}

TEST(MirelGoldenChild, DrawsItsScene)
{
    const char *spec = getenv(CHILD);
    if (spec == nullptr || !IsScriptChild())
    {
        GTEST_SKIP() << "runs only as the child of MirelGolden";
    }
    int m = -1, s = -1;
    ASSERT_EQ(sscanf(spec, "%d:%d", &m, &s), 2);
    mode = &kModes[m];
    scene = &kScenes[s];
    std::vector<script_step_t> steps;
    std::vector<std::string> args;
    if (std::string(scene->name) == "walk")
    {
        const std::string demo = ScriptFolder() + "/walk.lmp";
        std::ofstream(demo, std::ios::binary) << WalkDemo();
        args = {"-timedemo", demo};
        script_after_tic_hook = AfterTic;
    }
    else
    {
        args = {"-warp", "1", "-skill", "3", "-class", "1"};
        steps.push_back({"in the level", [] { return gamestate == GS_LEVEL; },
                         [] {
                             SetUpFigures();
                             script_after_tic_hook = AfterTic;
                         },
                         0});
    }
    steps.push_back({"every frame hashed", [] { return next_capture == scene->tics.size(); }, nullptr, 0});
    args.push_back("-nosound");
    args.push_back("-noblit");
    RunEngineScript(args, std::move(steps), Config(*mode));
}

// ---- Parent side ----

class MirelGolden : public ::testing::TestWithParam<int>
{
};

TEST_P(MirelGolden, EveryFrameAsRecorded)
{
    const int m = GetParam();
    // The scenes of one mode at once.
    std::vector<std::vector<std::string>> envs;
    for (int s = 0; s < static_cast<int>(std::size(kScenes)); ++s)
    {
        envs.push_back({std::string(CHILD) + "=" + std::to_string(m) + ":" + std::to_string(s)});
        if (const char *dump = getenv("MIREL_RENDER_DUMP"))
        {
            envs.back().push_back(std::string("MIREL_RENDER_DUMP=") + dump);
        }
    }
    const std::vector<process_result_t> results = RunScriptChildrenAtOnce("MirelGoldenChild.DrawsItsScene", envs);
    for (int s = 0; s < static_cast<int>(std::size(kScenes)); ++s)
    {
        const process_result_t &r = results[s];
        SCOPED_TRACE(kScenes[s].name);
        EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
        for (const golden_t &g : kGolden)
        {
            if (g.scene != std::string(kScenes[s].name))
            {
                continue;
            }
            char want[128];
            snprintf(want, sizeof(want), "frame %s %d %s 0x%016llx\n", g.scene, g.tic, kModes[m].name,
                     static_cast<unsigned long long>(g.hash[m]));
            EXPECT_NE(r.out.find(want), std::string::npos) << "want " << want << r.out;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, MirelGolden, ::testing::Range(0, MODES),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(kModes[info.param].name);
                         });

}  // namespace
