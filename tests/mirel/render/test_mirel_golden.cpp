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
#include <ostream>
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
    {"walk", 20, {0xb54fa9769ed94ae6ull, 0x40f6058d6f25179eull, 0x506d28ef34bf9998ull,
              0xd4ddaac35558c6f7ull, 0x22a2b8320d86d27bull, 0xa33b921b54858ecbull,
              0xb89fffff153d7367ull, 0xb4724e326deea497ull, 0x96499d2dd9f6d66full,
              0x0f56ddccbc3da8fbull, 0xba9afdb6b4dd44edull, 0xc47662a89762f223ull}},
    {"walk", 100, {0x966fd41a27fa17cfull, 0xf4ab4c1820ea7bafull, 0xfed62b925a58658dull,
              0x837479d1f1abdea5ull, 0xad37ff7a5bc6365full, 0x6590551f67f3c923ull,
              0x9ce07e29e32c53ceull, 0x4936692f61781577ull, 0x604afd75756cd22full,
              0x76dda0a2a3ad065bull, 0x620dcfbadc642d0dull, 0x937487f7034768e3ull}},
    {"walk", 260, {0xc9310dee541e24bbull, 0x6606c339d8e74b07ull, 0x49a1c987b40d9af9ull,
              0x3b9900ace7c7ceaeull, 0x4a51039350bf9523ull, 0xd81acbde91cec9c3ull,
              0xe7fb228941c112c8ull, 0xbaf501fdb5995f5full, 0x517c91da54054cbbull,
              0x93baa65c82b17dabull, 0xc726a9860b60863dull, 0xd930ad277bdb49ebull}},
    {"walk", 420, {0x461bb70787059347ull, 0x7786d196021ca393ull, 0xcd0f2bd763347a6dull,
              0x0104e6dd7ab79e93ull, 0xf368477dbe67eafbull, 0x7752a732231b41fbull,
              0x60c71e8facabeff8ull, 0x7984d4be2ed69d83ull, 0xbcbc43f5e076e603ull,
              0x726ed8b092818efbull, 0x570f36770d9848b3ull, 0x6a8c9671bd47c00full}},
    {"walk", 500, {0x4703eff9f8a9d5ffull, 0x27003aa94f593c27ull, 0xfd1a9c64f4a64c34ull,
              0xca5c274b535cdb07ull, 0xa57c1d68876bf01full, 0x10c11a9f421f1d8bull,
              0x87220d40228ce418ull, 0xc092813cae9ed77bull, 0xddd5973c417d290bull,
              0x71d41ace3eba1e9bull, 0x354f154111b7ca92ull, 0x8dc45165b00c64b3ull}},
    {"walk", 620, {0x75b941bbb12c3c47ull, 0x240ee557066c3557ull, 0x44a13267bc46ff7eull,
              0x77a991f4365c778full, 0x158ed34b7b438917ull, 0x742c8bd87d782333ull,
              0x8bb22914235d2508ull, 0x82d8c71b613b4137ull, 0xaa2bd9e4dfe48c3bull,
              0x0c914b29a5bbd843ull, 0xa49ed0c69dd84011ull, 0x18169b9ec8d763afull}},
    {"figures", 8, {0x8008fcd0b8d4ab03ull, 0x24c3bd40d08bbd8eull, 0xc893d4cc74cb94ffull,
              0xc41acd189a6e2abaull, 0x532fbbdc77a497a5ull, 0x0af376b1b9d6c803ull,
              0x28f4c4e22bddd01bull, 0x85d3854a38e553d7ull, 0x21587c175af9af58ull,
              0xfbe93817d785f8fbull, 0xc078e1bcefe31d46ull, 0xb4416b11dde266f7ull}},
    {"figures", 30, {0xbcaaef9c084c7a2full, 0xa4c8fdf5670041fbull, 0x21eee7cfb5b85477ull,
              0x5e9a439579a8428full, 0x4c3f23d59875aa81ull, 0x9120ed5a47073d1bull,
              0xddaa7e988723ecafull, 0x2b2cda1bdafd64b7ull, 0x194fa669574cf7eaull,
              0xa0ac160d9d3c6d83ull, 0x6240174146e6a65full, 0x2279c66ea51ace7bull}},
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

// A mode by its place in kModes; a test case of one prints as the mode's
// name.
struct mode_number_t
{
    int m;
};

void PrintTo(const mode_number_t &mode, std::ostream *os)
{
    *os << kModes[mode.m].name;
}

std::vector<mode_number_t> EveryMode()
{
    std::vector<mode_number_t> modes;
    for (int m = 0; m < MODES; ++m)
    {
        modes.push_back({m});
    }
    return modes;
}

class MirelGolden : public ::testing::TestWithParam<mode_number_t>
{
};

TEST_P(MirelGolden, EveryFrameAsRecorded)
{
    const int m = GetParam().m;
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

INSTANTIATE_TEST_SUITE_P(Modes, MirelGolden, ::testing::ValuesIn(EveryMode()));

}  // namespace
