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
#include <memory>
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
              0x33aef26390320673ull, 0xb42f1302ed49f4fbull, 0xf3a2341ecd47acc3ull,
              0x52ae1560af85aa29ull, 0x01b1489d491fb0dfull, 0xf92fa183239c68b7ull,
              0xd195c8c9598c9763ull, 0xcf54766e2b634db4ull, 0x84aee0b427e2be93ull}},
    {"walk", 100, {0x8b5780861253d7e2ull, 0x37507f1c41559856ull, 0xad61e2805d968c0full,
              0xb2493c46dc5ba9e4ull, 0xffb9540748012a17ull, 0xcc86615d7ce9dea3ull,
              0x2c509fd1855d1ab6ull, 0x0d6ee88496c0f537ull, 0x98923d7f36b56497ull,
              0xedf0d6c918ca592bull, 0x2c5b5f3837f632e7ull, 0xa1460c8b99007eafull}},
    {"walk", 260, {0x8aecdb74ae103186ull, 0x2db0e88c6244a89eull, 0x9f9b55c3b40602b6ull,
              0xd81ff3c31622d363ull, 0x365db38e20cc2ff3ull, 0xe8e0e9cdf53c0fcbull,
              0x3be4641a61599246ull, 0x939d79b0afbc8e3bull, 0x3bf69229ff8a6bd3ull,
              0x542bcd116236fcb3ull, 0xe14b63d6475050eaull, 0xfc7991c24d9a8c03ull}},
    {"walk", 420, {0x84f23a185a6226faull, 0xc12679fc8c1f4a06ull, 0x75932165e917c932ull,
              0x193edd85607b6842ull, 0x40d18af6e0c2cff7ull, 0xf7a419495462b0e3ull,
              0x929704f223c22fd0ull, 0x5c9995b69168e7bfull, 0xa536c610a10b02d3ull,
              0x0f83a82438bcea6bull, 0x4b9429557cae834aull, 0x843f371361456e43ull}},
    {"walk", 500, {0x4b0adaeabfa9a9aaull, 0xcadc2bd6f1140deaull, 0xa2488f677582a8caull,
              0xfcd934d2b659c9e6ull, 0xf34de63fabd1eb07ull, 0x2e5baaea04da57c3ull,
              0xbb00a962f2904563ull, 0x7fa090023597a2bfull, 0xac49f4fd13a82257ull,
              0xc228ddad619ed4d3ull, 0xeecf1149c53726eeull, 0x815b7078e5ff7c03ull}},
    {"walk", 620, {0xeee3371823d4bc12ull, 0xea18cdbda9e8bd0eull, 0xabc602d6b947eacfull,
              0x55822668379bc176ull, 0x22f0cbe4a7f07187ull, 0x2d3203f1d1fc51f3ull,
              0xbd05d7cf78c41565ull, 0xb0862f2c300ec7efull, 0xc6908b4315558923ull,
              0x4d69b67f716cb283ull, 0x9587258b932003d9ull, 0x86cc6476a52c9aebull}},
    {"figures", 8, {0x076ab0a32138e0e1ull, 0x0b0898f909b27912ull, 0x2b8d62a6f6437e7bull,
              0xd9fd069df204395aull, 0x4dc909dabe6803a2ull, 0xcf7f7b25c4617517ull,
              0x3010859958ed76a1ull, 0xfab2f8c93879691full, 0x522e34b71990476dull,
              0x7467a21505f7d5ffull, 0x350b08a2b191fa27ull, 0x150fc72cae493e23ull}},
    {"figures", 30, {0x434a0d53215680b8ull, 0xad8ae42331e7a7ffull, 0x568fcdef5d1745b4ull,
              0x976b59d1b77568bfull, 0x1e0620685c0319b5ull, 0x1b5b1921906de2ffull,
              0x1cc23666b85e1b3cull, 0xd187b143ca2168cbull, 0x83445773e7bdef19ull,
              0x634f9aaa43ebc0b3ull, 0x9ab1a8e9e0ce31d0ull, 0xb2d71ff1783ab3f7ull}},
};

// A demo of the fighter on map 1 at skill 3: walking, strafing, turning,
// looking up and down and swinging in a fixed pattern, in records of six
// bytes, long enough for every hashed frame.
std::string WalkDemo()
{
    constexpr int TICS = 35 * 20;
    std::string demo = {2, 1, 1, 1, 0};
    demo.append(14, '\0');
    for (int tic = 0; tic < TICS; ++tic)
    {
        const int phase = tic / 35;
        demo.push_back(static_cast<char>(phase % 3 == 2 ? 0 : 25));
        demo.push_back(static_cast<char>(phase % 4 == 1 ? 24 : 0));
        demo.push_back(static_cast<char>(phase % 3 == 2 ? (phase % 2 ? 4 : -4) : 0));
        demo.push_back(static_cast<char>(phase % 5 == 4 && tic % 10 == 0 ? 1 : 0));
        demo.push_back(static_cast<char>(phase % 6 == 3 ? (phase % 2 ? 1 : 15) : 0));
        demo.push_back(0);
    }
    demo.push_back(static_cast<char>(0x80));
    return demo;
}

std::string Config(const mode_t &m)
{
    return "vid_resolution " + std::to_string(m.resolution) + "\nvid_widescreen " +
           std::to_string(m.widescreen) + "\nvid_truecolor " + std::to_string(m.truecolor) +
           "\ndp_detail_level " + std::to_string(m.low_detail) +
           "\nvid_aspect_ratio_correct 1\nvid_graphical_startup 0\nvid_uncapped_fps 0\ndp_screen_size 10\n"
           "vis_translucency 1\nvis_sprite_shadows 1\nvis_brightmaps 1\n";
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
    std::vector<std::string> env;
    if (const char *dump = getenv("MIREL_RENDER_DUMP"))
    {
        env.push_back(std::string("MIREL_RENDER_DUMP=") + dump);
    }
    // The scenes of one mode at once, each in its own folder.
    std::vector<std::unique_ptr<TempDir>> dirs;
    std::vector<std::unique_ptr<ChildProcess>> children;
    for (int s = 0; s < static_cast<int>(std::size(kScenes)); ++s)
    {
        dirs.push_back(std::make_unique<TempDir>());
        std::vector<std::string> e = env;
        e.push_back(std::string(CHILD) + "=" + std::to_string(m) + ":" + std::to_string(s));
        children.push_back(StartScriptChild("MirelGoldenChild.DrawsItsScene", *dirs.back(), e));
    }
    for (int s = 0; s < static_cast<int>(std::size(kScenes)); ++s)
    {
        const process_result_t r = children[s]->Wait(240);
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
