// Rewind: key frames are taken at the configured interval in the pattern
// of full frames and deltas, the queue keeps its depth and never starts
// with a delta, a restore brings back exactly the world recorded at the
// frame's tic (also when it is rebuilt from a delta), the game runs on
// from there as it did before, and damaged or refused images are handled.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ct_chat.h"
#include "d_display.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_zarnloop.h"
#include "g_controls.h"
#include "g_game.h"
#include "g_rewind.h"
#include "g_ticcmd.h"
#include "m_menu.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_saveg.h"
#include "p_setup.h"
#include "play_state.h"
#include "process.h"
#include "r_data.h"
#include "test_args.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "world_checksum.h"
#include "z_zone.h"

namespace
{

// A room with the player, a barrel in the line of fire and three
// monsters; a flickering light in a second sector.
wad_map_t TestMap()
{
    wad_map_t map = MakeSquareRoom(512);
    map.things.push_back({450, 450, 0, 3004, 7});
    map.things.push_back({60, 450, 0, 3001, 7});
    map.things.push_back({450, 60, 0, 3001, 7});
    map.things.push_back({360, 256, 0, 2035, 7});

    const uint16_t v = static_cast<uint16_t>(map.vertexes.size());
    map.vertexes.insert(map.vertexes.end(), {{0, 1024}, {0, 1088}, {64, 1088}, {64, 1024}});
    map.sectors.push_back({0, 128, "FLOOR", "CEIL", 160, 1, 0});
    for (uint16_t i = 0; i < 4; ++i)
    {
        map.sidedefs.push_back({0, 0, "-", "-", "WALL", 1});
        map.linedefs.push_back({static_cast<uint16_t>(v + i), static_cast<uint16_t>(v + (i + 1) % 4), 1,
                                0, 0, static_cast<uint16_t>(map.sidedefs.size() - 1), NO_SIDE});
    }
    map.blockmap = MakeBlockmap(map.vertexes, map.linedefs);
    return map;
}

ticcmd_t Command(int t)
{
    ticcmd_t cmd{};
    cmd.forwardmove = static_cast<int8_t>(((t / 24) % 2) != 0 ? 20 : -20);
    cmd.angleturn = static_cast<int16_t>((t % 90) < 6 ? 640 : ((t % 90) < 12 ? -640 : 0));
    cmd.buttons = (t % 9) == 0 ? BT_ATTACK : 0;
    return cmd;
}

class RewindTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        Reset();
        WadWriter wad(true);
        wad.Add("PLAYPAL", MakePlaypal()).Add("COLORMAP", MakeColormap());
        AddLevelPictures(wad, {{"WALL", 64, 128}});
        AddMap(wad, "E1M1", TestMap());
        ASSERT_TRUE(LoadTestWad(wad, dir.file("game.wad")));
        Quiet([] { G_InitNew(2, 1, 1); });
    }

    void TearDown() override
    {
        G_RewindClearQueue();
        W_Shutdown();
        R_ShutdownData();
        Reset();
    }

    static void Reset()
    {
        ResetGameSession();
        precache = 0;
        ultimatemsg = 0;
        msg_show = 1;
        rewind_enable = 1;
        rewind_interval = 1;
        rewind_depth = 60;
        rewind_timeout = 0;  // the sanitizers make frames slow
        rewind_restoring = 0;
        G_RewindClearQueue();
        G_RewindReenable();
    }

    static void Quiet(const std::function<void()> &f)
    {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        f();
        ::testing::internal::GetCapturedStdout();
        ::testing::internal::GetCapturedStderr();
    }

    // Tics up to (not including) gametic `to`, each with the command of its
    // gametic; the checksum after each goes into sums by gametic.
    void RunTo(int to)
    {
        while (gametic < to)
        {
            ticcmd_t cmds[NET_MAXPLAYERS] = {};
            int32_t ingame[NET_MAXPLAYERS] = {};
            cmds[0] = Command(gametic);
            ingame[0] = 1;
            Quiet([&] { RunTic(cmds, ingame); });
            sums[gametic] = WorldChecksum();
            ++gametic;
        }
    }

    void Rewind()
    {
        Quiet([] { G_DoRewind(); });
    }

    // Frames from oldest to newest: kind and gametic.
    static std::vector<std::pair<int, int>> Frames()
    {
        std::vector<std::pair<int, int>> out;
        for (const keyframe_t *f = G_RewindNewest(); f != nullptr; f = f->older)
        {
            out.insert(out.begin(), {f->kind, f->gametic});
        }
        return out;
    }

    TempDir dir;
    std::map<int, uint64_t> sums;
};

constexpr int F = KEYFRAME_FULL;
constexpr int D = KEYFRAME_DELTA;

TEST_F(RewindTest, FramesFollowThePatternOfFullFramesAndDeltas)
{
    RunTo(35 * 9 + 1);
    const auto frames = Frames();
    // The first frame at once (leveltime 1), then one at every multiple of
    // 35 tics; the second is full because fewer than 35 commands followed
    // the first.
    const std::vector<std::pair<int, int>> expected = {
        {F, 0}, {F, 34}, {D, 69}, {D, 104}, {D, 139}, {F, 174}, {D, 209}, {D, 244}, {D, 279}, {F, 314},
    };
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(G_RewindFrameCount(), 10);
}

TEST_F(RewindTest, IntervalAndDepthAreClamped)
{
    rewind_interval = 0;
    rewind_depth = 5;
    RunTo(35 * 30);
    const auto frames = Frames();
    ASSERT_EQ(frames.size(), 10u) << "a depth below 10 keeps 10";
    EXPECT_EQ(frames.front().first, F) << "the queue never starts with a delta";
    for (size_t i = 1; i < frames.size(); ++i)
    {
        EXPECT_EQ(frames[i].second - frames[i - 1].second, 35);
    }
}

TEST_F(RewindTest, NoFramesWhileOffPausedInAMenuOrInADemo)
{
    const std::vector<std::function<void()>> blockers = {
        [] { rewind_enable = 0; },      [] { paused = 1; },
        [] { menuactive = 1; },         [] { demorecording = 1; },
        [] { disable_rewind = 1; },
    };
    for (const auto &block : blockers)
    {
        G_RewindClearQueue();
        block();
        G_RewindKeyframe();
        EXPECT_EQ(G_RewindFrameCount(), 0);
        Reset();
        gamestate = GS_LEVEL;
    }
}

TEST_F(RewindTest, RestoreBringsBackTheRecordedWorldAndTheGameRunsOnAlike)
{
    RunTo(400);
    const std::map<int, uint64_t> recorded = sums;
    const auto frames = Frames();
    ASSERT_EQ(frames.back().first, D);

    // The newest frame is a delta: rebuilt from the full frame before it.
    const int first = frames.back().second;
    Rewind();
    EXPECT_EQ(WorldChecksum(), recorded.at(first));
    EXPECT_STREQ(players[0].message, "RESTORED KEY FRAME");
    EXPECT_EQ(G_RewindFrameCount(), static_cast<int>(frames.size()) - 1);

    // Again: one frame further back.
    const int second = frames[frames.size() - 2].second;
    Rewind();
    EXPECT_EQ(WorldChecksum(), recorded.at(second));
    EXPECT_EQ(rewind_frames_since_full, 3);
    EXPECT_EQ(rewind_save_cooldown_tics, 35);

    // From there the same commands give the same worlds.
    gametic = second + 1;
    sums.clear();
    RunTo(400);
    for (int t = second + 1; t < 400; ++t)
    {
        ASSERT_EQ(sums.at(t), recorded.at(t)) << "tic " << t;
    }
}

TEST_F(RewindTest, RestoreFromTheIntermissionReturnsToTheLevel)
{
    RunTo(40);
    const int newest = Frames().back().second;
    gamestate = GS_INTERMISSION;
    Rewind();
    EXPECT_EQ(gamestate, GS_LEVEL);
    EXPECT_EQ(WorldChecksum(), sums.at(newest));
}

TEST_F(RewindTest, EmptyQueueSaysSo)
{
    Rewind();
    EXPECT_STREQ(players[0].message, "NO REWIND KEY FRAMES");
}

TEST_F(RewindTest, ClearingWaitsWhileARestoreRuns)
{
    RunTo(40);
    rewind_restoring = 1;
    G_RewindClearQueue();
    EXPECT_EQ(G_RewindFrameCount(), 2);
    rewind_restoring = 0;
    G_RewindClearQueue();
    EXPECT_EQ(G_RewindFrameCount(), 0);
}

TEST_F(RewindTest, RefusedImageLeavesTheFrameOnTheQueue)
{
    RunTo(2);
    const keyframe_t *frame = G_RewindNewest();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->kind, F);
    auto *image = static_cast<char *>(frame->data);
    image[24 + 8] = 'X';  // the version text
    const uint64_t sum = WorldChecksum();
    Rewind();
    EXPECT_EQ(G_RewindFrameCount(), 1);
    EXPECT_EQ(WorldChecksum(), sum);
}

TEST_F(RewindTest, ImageWithoutItsEndMarkerIsFatal)
{
    RunTo(2);
    const keyframe_t *frame = G_RewindNewest();
    ASSERT_NE(frame, nullptr);
    std::string image(static_cast<const char *>(frame->data), frame->size);
    const size_t magic = image.rfind("MKRS");
    ASSERT_NE(magic, std::string::npos);
    // Before the resume block: automap (37 bytes), secret marks, total
    // time, the end marker.
    const size_t eof = magic - 37 - static_cast<size_t>(numsectors) * 2 - 3 - 1;
    ASSERT_EQ(image[eof], SAVEGAME_EOF);
    image[eof] = 0;
    EXPECT_EXIT(G_RewindLoadFullKeyframe(image.data(), image.size()), ::testing::ExitedWithCode(255),
                "Bad rewind key frame");
}

}  // namespace
