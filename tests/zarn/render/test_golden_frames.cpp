// Whole frames of the running engine, pinned: the sample IWAD's three
// demos played as timing demos (one tic per frame), and a demo in which the
// player stands partly invisible before a partly invisible monster (fuzz
// on a sprite and on the weapon), each frame hashed after chosen tics as
// the frame display leaves it (view, status bar, heads-up text).
// Every scene is drawn in both colour paths, both detail levels and three
// frame sizes (1x, 2x wide, 6x wide), with translucency, sprite shadows
// and brightmaps on so that every column drawer takes part. The hashes
// were recorded from the renderer before any speed work: a drawer made
// faster must leave every one of them as it is. A few modes draw again
// with 1, 2, 3 and 8 drawing threads and must give the same frames.
//
// Each scene runs in a child copy of this program (the real start-up and
// main loop, SDL's dummy drivers, frames never presented).
// MARL_GOLDEN_DUMP=<dir> writes every hashed frame there as a PNG file.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "d_player.h"
#include "engine_script.h"
#include "g_game.h"
#include "i_video.h"
#include "p_local.h"
#include "p_map.h"
#include "p_mobj.h"
#include "process.h"
#include "r_draw.h"
#include "r_flattexels.h"
#include "r_plane.h"
#include "render_fixture.h"

namespace
{

struct mode_t
{
    const char *name;
    int truecolor;
    int low_detail;
    int resolution;
    int widescreen;
    int threads;  // vid_render_threads: 0 one per processor
    int pinned;   // the column of kGolden its frames must match
    int narrow = 0;  // 1: flats and walls without the many-row (AVX2, AVX-512) steps
};

// The first PINNED modes have their own hashes; the others draw the same
// frames with a set number of drawing threads (1: everything on the
// game's thread), so a frame split into bands of columns in any other way
// must still give the same pixels, and the last ones draw flats and walls
// with the steps every x86-64 processor has instead of the many-row ones
// the processor may have.
const mode_t kModes[] = {
    {"pal_high_1x", 0, 0, 1, 0, 0, 0},   {"pal_low_1x", 0, 1, 1, 0, 0, 1},
    {"tc_high_1x", 1, 0, 1, 0, 0, 2},    {"tc_low_1x", 1, 1, 1, 0, 0, 3},
    {"pal_high_2xw", 0, 0, 2, 3, 0, 4},  {"pal_low_2xw", 0, 1, 2, 3, 0, 5},
    {"tc_high_2xw", 1, 0, 2, 3, 0, 6},   {"tc_low_2xw", 1, 1, 2, 3, 0, 7},
    {"pal_high_6xw", 0, 0, 6, 3, 0, 8},  {"pal_low_6xw", 0, 1, 6, 3, 0, 9},
    {"tc_high_6xw", 1, 0, 6, 3, 0, 10},  {"tc_low_6xw", 1, 1, 6, 3, 0, 11},
    {"tc_high_6xw_1thread", 1, 0, 6, 3, 1, 10}, {"pal_low_2xw_2threads", 0, 1, 2, 3, 2, 5},
    {"tc_low_6xw_3threads", 1, 1, 6, 3, 3, 11}, {"tc_high_2xw_8threads", 1, 0, 2, 3, 8, 6},
    {"tc_high_1x_narrow", 1, 0, 1, 0, 0, 2, 1}, {"pal_low_2xw_narrow", 0, 1, 2, 3, 0, 5, 1},
    {"tc_high_6xw_narrow", 1, 0, 6, 3, 0, 10, 1},
};
constexpr int MODES = static_cast<int>(std::size(kModes));
constexpr int PINNED = 12;

struct scene_t
{
    const char *name;
    std::vector<std::string> args;
    std::vector<int> tics;  // frames hashed: the one drawn after this many tics
};

const scene_t kScenes[] = {
    {"demo1", {"-timedemo", "demo1"}, {40, 150, 400, 700}},
    {"demo2", {"-timedemo", "demo2"}, {60, 300, 600}},
    {"demo3", {"-timedemo", "demo3"}, {60, 300, 600}},
    {"fuzz", {"-timedemo", "still.lmp"}, {12, 24, 40}},
};

// The hash of every frame in every mode (the order of kModes).
struct golden_t
{
    const char *scene;
    int tic;
    uint64_t hash[PINNED];
};

const golden_t kGolden[] = {
    {"demo1",
     40,
     {0x8d7f1ba6f59ce003ull, 0xa4a2ae0ffeb9244aull, 0x935e8d888c17ebd3ull, 0xe497f747ea3b1b3eull,
      0x9f74db30ee8439efull, 0x381f84ae3d735c5bull, 0x97e25b3d0d9a397aull, 0x4d63c9765af2debbull,
      0x9304ac7fda639a41ull, 0x565bbdbf36df6e23ull, 0x399f6d1c9ef8afd8ull, 0x711bc8ac3b70c47bull}},
    {"demo1",
     150,
     {0x4bc2bc40bb48f985ull, 0xe68b1c0d989d9b3dull, 0x115e97a711dfa95aull, 0x6bd27814fe1d5af1ull,
      0x4ccb4f726b3a4b23ull, 0x0f051595cfa7fa6bull, 0xf3dfd25cc4849a66ull, 0x52ff0dac40fb06d3ull,
      0x4555734ac7c1782full, 0xf41ea14d8fd92cb3ull, 0xf2fb8fb6eddb1bd7ull, 0x631a42b678eb8bc7ull}},
    {"demo1",
     400,
     {0x71c6668e1ce4248bull, 0xbf6b819d80b5e8a7ull, 0x33f385df61dd733eull, 0x51f65bc1f01ac1caull,
      0x150e6bcd38cd48c7ull, 0xaa05be42d6a11d0bull, 0x19b323659d5a3c72ull, 0x9a1a49b0928ab3c3ull,
      0x9cbf4b4d660aba0full, 0xcd38d7bc17d0087bull, 0x81a4fb496f0cbb38ull, 0x6196bee64cec1f7full}},
    {"demo1",
     700,
     {0x5146979e213d42a7ull, 0xa21a3bfdb5db93d1ull, 0x6f378b2ddf739ed8ull, 0x39b6eddb4555c9d9ull,
      0xfbc56c586b3614cdull, 0x9b3b7c4006c857afull, 0x957f3ad4b8f0b5e5ull, 0x178d0638e2fa0627ull,
      0x766a56f913e079afull, 0xdeb784951e082d47ull, 0x6947c85113eeaf85ull, 0xdc32ab1a3c5d600bull}},
    {"demo2",
     60,
     {0x6ecff4fb6d7a8559ull, 0x562e0c242ab8b089ull, 0x8c09328d4bceff8aull, 0x4120324af1894794ull,
      0xdd2e217a6e885d48ull, 0xb9f4e868e9e2cf43ull, 0x1a84690c0b0110b2ull, 0x85bf4a6aea9ee8e3ull,
      0x1fd395a113944a7cull, 0x815e8ec30da0ed1full, 0x5b8f1f58406cd6d1ull, 0xf66c8a7ef8e78f4bull}},
    {"demo2",
     300,
     {0x754ee1f9fec2eb5eull, 0xa266ac71397e7432ull, 0x7c98038c2e7a9541ull, 0x9ab0592d32af48e5ull,
      0x25956ed1406cefd7ull, 0x2ffbe7c7a5fc4537ull, 0xfe75911ab4e9955eull, 0x6bb94bc523866c8bull,
      0x4d7c8f627a8f7777ull, 0xaefc61bde22b8867ull, 0xfc84902506d50d3bull, 0x0a9fae278bba88ffull}},
    {"demo2",
     600,
     {0xcc03116f0984d622ull, 0x890cd1c0cee59a5aull, 0x61417e9a705e43c7ull, 0x4fc783743c9515c4ull,
      0x27d493a6ff6dfffbull, 0x565dea7c1105826full, 0xb3d49041f6774971ull, 0x880e3349b4717a37ull,
      0xa8f93810e409d7e3ull, 0xb5a12fcbe028c317ull, 0x2baa09fd1d876df8ull, 0xf045ab615aa7056full}},
    {"demo3",
     60,
     {0x16b7d0f64b401971ull, 0x8b25e6b1d291b7a2ull, 0x88d189813b8520d6ull, 0x0720a287344be01cull,
      0x2ccac99ed695e7d8ull, 0x0d533fe745c43eefull, 0xff3021928e8218e1ull, 0xbde570a3e09a4c9full,
      0x0a3bc5db0d199115ull, 0x3458ee63404622c7ull, 0x175dc8faef9ca6f5ull, 0x09daa80392b73827ull}},
    {"demo3",
     300,
     {0xe9bc173cfa64e52cull, 0x9fe8920646afbb30ull, 0x78fea49d1b93af37ull, 0xcc86ddceb3a2b24cull,
      0x3c9c3cd166120c27ull, 0x1c4fb47c33464b4full, 0xf55063a8bef53a94ull, 0x56ad288f5530260bull,
      0x06077d626925614full, 0xf6966c2d0aca9a87ull, 0x2aaba19366fb301bull, 0xa23ce2bad0bffb87ull}},
    {"demo3",
     600,
     {0x2161cbdee5af2237ull, 0x8b60e50248f7d47full, 0xac25d28af7e4b295ull, 0x6e909549ff624d18ull,
      0x703f7f7e376becbbull, 0xcebb3d3ab77bb113ull, 0xbd8986918176948eull, 0x95ea9dc46e41d797ull,
      0x32a85c894935669bull, 0x87de4b7b2b580b0bull, 0xae832d1cdda3c263ull, 0x1ce71fba5ff075c3ull}},
    {"fuzz",
     12,
     {0xae12514b46c6b137ull, 0xec46d1a23fb51c1bull, 0x1fe19f889c9dd495ull, 0xcfe17f9dc646a18full,
      0x690f89059ab57c6full, 0x0c4ae58294e4cf73ull, 0x14d0433eb768b167ull, 0x2945b21f0b883f8full,
      0x947554359390e005ull, 0x1c26ebff71f2a92full, 0x9ac02e652db0c720ull, 0x3aa72c3ea8152637ull}},
    {"fuzz",
     24,
     {0x0b274c682e59962eull, 0xe414772fd5f3a91full, 0x61c3e1dc43778889ull, 0x5bd8845ecf8de723ull,
      0x9d4be11e8df8967dull, 0xd4dc0d803e666407ull, 0x0d57598589f0b256ull, 0xacefc605626e1b7full,
      0xe4b567754a898821ull, 0x4c32eefee447fd53ull, 0x68230369029ad485ull, 0x0e46406e5e4daa67ull}},
    {"fuzz",
     40,
     {0x082e257e97f1c6daull, 0xa4aa1d75d7da1a93ull, 0x3443901218822f55ull, 0xae31a53c8efff1f3ull,
      0x54138c7751850a30ull, 0x52d9bd336f3f6b57ull, 0xf6758eecdb94a42aull, 0xc7d8014e4f17cc57ull,
      0x1981790f19166989ull, 0x5410172385e0cf4full, 0xe2663af7a699cc4aull, 0x114839301de03333ull}},
};

uint64_t FrameHash(const pixel_t *frame, size_t count)
{
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < count; ++i)
    {
        hash ^= frame[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string Config(const mode_t &m)
{
    return "vid_resolution " + std::to_string(m.resolution) + "\nvid_widescreen " +
           std::to_string(m.widescreen) + "\nvid_truecolor " + std::to_string(m.truecolor) +
           "\ndp_detail_level " + std::to_string(m.low_detail) +
           "\nvid_aspect_ratio_correct 1\nvid_uncapped_fps 0\ndp_screen_size 10\n"
           "vis_translucency 1\nvis_sprite_shadows 1\nvis_brightmaps 1\nvid_render_threads " +
           std::to_string(m.threads) + "\n";
}

// ---- Child side ----

constexpr const char *CHILD = "MARL_GOLDEN_CHILD";

const mode_t *mode;
const scene_t *scene;
size_t next_capture;
int tics_run;

void Capture(int tic)
{
    const uint64_t hash = FrameHash(I_VideoBuffer, static_cast<size_t>(SCREENAREA));
    printf("frame %s %d %s 0x%016llx\n", scene->name, tic, mode->name,
           static_cast<unsigned long long>(hash));
    fflush(stdout);
    if (const char *dump = getenv("MARL_GOLDEN_DUMP"))
    {
        std::vector<pixel_t> frame(I_VideoBuffer, I_VideoBuffer + SCREENAREA);
        WriteFramePNG(std::string(dump) + "/" + scene->name + "_" + std::to_string(tic) + "_" +
                          mode->name + ".png",
                      frame, SCREENWIDTH, SCREENHEIGHT);
    }
}

// A demo of the second level on the hard skill in which the player stands
// still: 13 header bytes, 60 empty tic commands of 4 bytes, the end marker.
void WriteStillDemo(const std::string &path)
{
    std::string demo = {109, 3, 1, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    demo.append(60 * 4, '\0');
    demo.push_back(static_cast<char>(0x80));
    FILE *file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fwrite(demo.data(), 1, demo.size(), file);
    fclose(file);
}

// The fuzz scene: the player stands in the store room of the second level,
// partly invisible, facing the partly invisible monster there.
void PlaceInStoreRoom()
{
    player_t *player = &players[consoleplayer];
    SCRIPT_CHECK(P_TeleportMove(player->mobj, 800 << FRACBITS, 700 << FRACBITS) != 0);
    player->mobj->angle = 0xf2e4051du;
    player->powers[PW_INVISIBILITY] = 2000;
    player->mobj->flags |= MF_SHADOW;
}

// Runs after every tic: by then the frame drawn after the tics before it is
// still in the buffer.
void AfterTic()
{
    ++tics_run;
    if (tics_run == 2 && scene->args[1] == "still.lmp")
    {
        PlaceInStoreRoom();
    }
    if (next_capture < scene->tics.size() && tics_run == scene->tics[next_capture] + 1)
    {
        Capture(scene->tics[next_capture]);
        ++next_capture;
    }
}

TEST(GoldenFramesChild, DrawsItsScene)
{
    const char *spec = getenv(CHILD);
    if (spec == nullptr || !IsScriptChild())
    {
        GTEST_SKIP() << "runs only as the child of GoldenFrames";
    }
    int m = -1, s = -1;
    ASSERT_EQ(sscanf(spec, "%d:%d", &m, &s), 2);
    mode = &kModes[m];
    scene = &kScenes[s];
    script_after_tic_hook = AfterTic;
    std::vector<script_step_t> steps;
    steps.push_back({"every frame hashed", [] { return next_capture == scene->tics.size(); }, nullptr, 0});
    std::vector<std::string> args = scene->args;
    if (args[1] == "still.lmp")
    {
        args[1] = ScriptFolder() + "/still.lmp";
        WriteStillDemo(args[1]);
    }
    args.push_back("-nosound");
    args.push_back("-noblit");
    if (mode->narrow)
    {
        r_flat_wide_rows = 0;
        r_wall_wide_runs = 0;
    }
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

class GoldenFrames : public ::testing::TestWithParam<mode_number_t>
{
};

TEST_P(GoldenFrames, EveryFrameAsRecorded)
{
    const int m = GetParam().m;
    // The scenes of one mode at once.
    std::vector<std::vector<std::string>> envs;
    for (int s = 0; s < static_cast<int>(std::size(kScenes)); ++s)
    {
        envs.push_back({std::string(CHILD) + "=" + std::to_string(m) + ":" + std::to_string(s)});
        if (const char *dump = getenv("MARL_GOLDEN_DUMP"))
        {
            envs.back().push_back(std::string("MARL_GOLDEN_DUMP=") + dump);
        }
    }
    const std::vector<process_result_t> results = RunScriptChildrenAtOnce("GoldenFramesChild.DrawsItsScene", envs);
    for (int s = 0; s < static_cast<int>(std::size(kScenes)); ++s)
    {
        const process_result_t &r = results[s];
        SCOPED_TRACE(kScenes[s].name);
        EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
        // What the child hashed, by tic.
        std::map<int, uint64_t> got;
        std::istringstream lines(r.out);
        std::string line;
        while (std::getline(lines, line))
        {
            char name[32];
            int tic = 0;
            unsigned long long hash = 0;
            if (sscanf(line.c_str(), "frame %31s %d %*s %llx", name, &tic, &hash) == 3 &&
                name == std::string(kScenes[s].name))
            {
                got[tic] = hash;
            }
        }
        for (int tic : kScenes[s].tics)
        {
            const golden_t *g = nullptr;
            for (const golden_t &row : kGolden)
            {
                if (row.scene == std::string(kScenes[s].name) && row.tic == tic)
                {
                    g = &row;
                }
            }
            char text[128];
            snprintf(text, sizeof(text), "frame %s %d %s: 0x%016llx", kScenes[s].name, tic,
                     kModes[m].name, static_cast<unsigned long long>(got[tic]));
            if (g == nullptr)
            {
                ADD_FAILURE() << "no recorded hash for " << text;
                continue;
            }
            EXPECT_EQ(got[tic], g->hash[kModes[m].pinned]) << text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, GoldenFrames, ::testing::ValuesIn(EveryMode()));

}  // namespace
